#pragma once

#include <QApplication>
#include <QStringList>

class MainWindow;
class QTimer;
class SingleInstance;

// The application object: init() is the start-up sequence, the destructor the shutdown sequence
// (save the settings, delete the main window, then the languages, the log and the settings store).
class Application final : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Application)

public:
    Application(int &argc, char **argv);
    ~Application() override;

    // Sets the program's name, version, organisation and domain on the application.
    static void setIdentity();

    // Chooses the data directory, loads the settings, starts the log, applies the look and
    // brings up the main window (with the first-start dialog on the first start). Throws the
    // portable-mode message (a const char*) when the data directory cannot be used.
    void init();

    MainWindow *window() const { return mainWindow; }

    // Files and folders to add once the window is up (the command line's paths).
    void setStartPaths(const QStringList &paths);
    // Takes the instance over; init() makes it listen before the settings are loaded, and the
    // paths of later starts are added to the list and raise the window.
    void setSingleInstance(SingleInstance *instance);

private:
    void receivePaths(const QStringList &paths);
    void deliverPaths();

    void startLog();
    void setWidgetStyle();
    void createMainWindow();
    void runFirstStart();
    void finishStart();

    MainWindow *mainWindow = nullptr;
    SingleInstance *singleInstance = nullptr;
    QStringList pendingPaths;
    bool raisePending = false;
    bool windowReady = false;
    QTimer *deliveryTimer = nullptr;
    QtMessageHandler previousHandler = nullptr;
    bool handlerInstalled = false;
};
