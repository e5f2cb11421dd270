#pragma once

#include <QApplication>

class MainWindow;

// The application object: init() is the start-up sequence, the destructor the shutdown sequence.
class Application final : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Application)

public:
    Application(int &argc, char **argv);
    ~Application() override;

    // Throws the portable-mode message (const char*) when the data directory cannot be used.
    void init();

    MainWindow *window() const { return mainWindow; }

private:
    MainWindow *mainWindow = nullptr;
};
