/*
 * Passes open requests to the Windows shell, shows fatal errors and resets the task-bar progress
 * through COM. The strings for the shell go through fixed buffers that shellOpen zeroes before
 * copyToBuffer fills them.
 */
#include "platform/desktop.h"

#include <QWidget>

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <shobjidl.h>

#include <cstdio>

namespace Desktop {

namespace {

// The shell takes at most 259 characters per string, in zero-filled buffers of 260.
void copyToBuffer(const QString &text, wchar_t (&buffer)[MAX_PATH])
{
    // toWCharArray writes no terminator; the cut leaves the buffer's last zero in place to end the
    // string.
    text.left(MAX_PATH - 1).toWCharArray(buffer);
}

} // namespace

bool shellOpen(const QString &path, const QString &parameters)
{
    wchar_t file[MAX_PATH] = {};
    wchar_t arguments[MAX_PATH] = {};
    copyToBuffer(path, file);
    copyToBuffer(parameters, arguments);
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", file, arguments, nullptr, SW_SHOW);
    // The returned handle is really a number: above 32 means success, anything lower is an error
    // code.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

void showFatalError(const QString &text)
{
    const QByteArray message = text.toLocal8Bit();
    std::fprintf(stderr, "%s\n", message.constData());
    const QByteArray caption = fatalErrorCaption().toLocal8Bit();
    MessageBoxA(nullptr, message.constData(), caption.constData(), MB_ICONERROR);
}

QString fatalErrorCaption()
{
    return QStringLiteral("We are sorry, but an error has occurred!");
}

void clearTaskbarProgress(QWidget *window)
{
    if (!window)
        return;
    ITaskbarList3 *taskbar = nullptr;
    const HRESULT created = CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
        IID_ITaskbarList3, reinterpret_cast<void **>(&taskbar));
    // Creation also fails when COM is not initialised on this thread; the button then stays as it
    // is.
    if (FAILED(created) || !taskbar)
        return;
    if (SUCCEEDED(taskbar->HrInit()))
        taskbar->SetProgressState(reinterpret_cast<HWND>(window->winId()), TBPF_NOPROGRESS);
    // Reached also when HrInit fails, so the reference from CoCreateInstance is always given back.
    taskbar->Release();
}

} // namespace Desktop
