#include "app/application.h"

#include "mainwindow/mainwindow.h"

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

Application::~Application()
{
    delete mainWindow;
}

void Application::init()
{
    mainWindow = new MainWindow();
    mainWindow->setupWindow();
    mainWindow->show();
}
