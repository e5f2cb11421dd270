#include "platform/platform.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

QString autoStartFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart");
}

// Named after the program, as its desktop entry is; the desktop's list of startup programs shows
// the Name, Icon and Comment inside it.
QString autoStartFile()
{
    return autoStartFolder() + QStringLiteral("/parlevo.desktop");
}

// Where versions before wrote the entry.
QString legacyAutoStartFile()
{
    return autoStartFolder() + QStringLiteral("/velomark-basic.desktop");
}

// One argument of an Exec line: quoted when it holds a reserved character, with the characters
// that stay special inside double quotes escaped by a backslash. A literal "%" is written "%%" so
// that it is not taken for a field code.
QString quoteExecArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString text = argument;
    text.replace(QLatin1Char('%'), QStringLiteral("%%"));
    const bool needsQuotes = text.isEmpty()
        || std::any_of(text.cbegin(), text.cend(), [](QChar c) { return reserved.contains(c); });
    if (!needsQuotes)
        return text;
    QString quoted;
    for (const QChar c : std::as_const(text)) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
            || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A desktop entry string value: backslashes and control characters escaped.
QString escapeStringValue(const QString &value)
{
    QString text;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            text += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            text += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            text += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            text += QStringLiteral("\\r");
        else
            text += c;
    }
    return text;
}

// The Exec value as it stands in the file.
QString expectedExec(const QString &program, const QString &arguments)
{
    QString exec = quoteExecArgument(program);
    if (!arguments.isEmpty())
        exec += QLatin1Char(' ') + arguments;
    return escapeStringValue(exec);
}

// The raw Exec value of the "Desktop Entry" group; null when the file or the key is missing.
QString readExec(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inMainGroup || equals < 0)
            continue;
        if (line.left(equals).trimmed() == QLatin1String("Exec"))
            return line.mid(equals + 1).trimmed();
    }
    return QString();
}

bool writeEntry(const QString &path, const QString &exec)
{
    // Comment in English, and in the interface's language when it has another text.
    const QString comment = QStringLiteral("Rename many files at once");
    const QString translated
        = QCoreApplication::translate("AutoStart", "Rename many files at once");
    const QString language = QLocale().name();
    if (!QDir().mkpath(autoStartFolder())) {
        qDebug() << "cannot create the autostart folder" << autoStartFolder();
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qDebug() << "cannot write" << path << file.errorString();
        return false;
    }
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=Parlevo\nIcon=parlevo\n")
        + QStringLiteral("Comment=") + comment + QLatin1Char('\n');
    if (translated != comment)
        text += QStringLiteral("Comment[%1]=%2\n").arg(language, escapeStringValue(translated));
    text += QStringLiteral("Exec=") + exec + QLatin1Char('\n');
    file.write(text.toUtf8());
    if (!file.commit()) {
        qDebug() << "cannot write" << path << file.errorString();
        return false;
    }
    return true;
}

// An entry an earlier version wrote for this program (whatever its arguments) moves to the new
// name, keeping its command, unless there is one under the new name already. Another program's
// entry of that name is left alone.
void moveLegacyEntry(const QString &program)
{
    const QString legacy = legacyAutoStartFile();
    const QString exec = readExec(legacy);
    if (exec.isNull() || QFile::exists(autoStartFile()))
        return;
    const QString ours = expectedExec(program, QString()).toLower();
    const QString lower = exec.toLower();
    if (lower != ours && !lower.startsWith(ours + QLatin1Char(' ')))
        return;
    if (writeEntry(autoStartFile(), exec) && !QFile::remove(legacy))
        qDebug() << "cannot remove" << legacy;
}

} // namespace

namespace Platform {

bool autoStartEnabled(const QString &program, const QString &arguments)
{
    moveLegacyEntry(program);
    const QString exec = readExec(autoStartFile());
    return !exec.isNull() && exec.toLower() == expectedExec(program, arguments).toLower();
}

bool setAutoStart(bool on, const QString &program, const QString &arguments)
{
    moveLegacyEntry(program);
    const QString path = autoStartFile();
    if (on)
        return writeEntry(path, expectedExec(program, arguments));
    if (!QFile::exists(path))
        return true;
    if (!QFile::remove(path)) {
        qDebug() << "cannot remove" << path;
        return false;
    }
    return true;
}

} // namespace Platform
