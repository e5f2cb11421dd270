#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class MainWindow;
class QWidget;

// One scripted session with the real program, for the README's pictures. Sets the application up
// the way start-up does (without the first-start dialog and the splash), drops a folder of sample
// photos on the file list, adds a Replace and an Enumerate rule, switches the preview on and
// writes mainwindow.png, and the window at its least size as mainwindow-small.png; then the same
// two in German (mainwindow-de.png, mainwindow-de-small.png); then, in English again, opens the
// settings dialog (settings.png) and the first-start dialog (firststart.png, and its second page
// as firststart-welcome.png).
//
// Needs the application object with its identity set, and HOME and the XDG folders pointing at a
// throw-away folder: the settings and the data directory are written there.
class ScreenshotSession
{
public:
    // outputDir receives the pictures; localeDir is the catalogue folder to list (empty: the one
    // the program itself would use).
    ScreenshotSession(const QString &outputDir, const QString &localeDir);
    ~ScreenshotSession();
    ScreenshotSession(const ScreenshotSession &) = delete;
    ScreenshotSession &operator=(const ScreenshotSession &) = delete;

    // Runs the whole session; returns whether every picture was written. Throws like
    // AppPaths::setupDataDirectory when the data directory cannot be used.
    bool run();

private:
    void setUpApplication();
    bool createMainWindow();
    QString createSamplePhotos();
    bool dropFolder(const QString &folder);
    bool addReplaceRule();
    bool addEnumerateRule();
    bool chooseRule(const QString &name);
    void clickAddRule();
    bool writeMainWindow();
    bool previewShows(const QString &firstName) const;
    bool writeLeastSize(const QString &fileName);
    bool writeInGerman();
    bool writeSettingsDialog();
    bool writeFirstStartDialog();
    QString outputPath(const QString &fileName) const;

    QString pictureDir;
    QString catalogueDir;
    QTemporaryDir sampleRoot;
    std::unique_ptr<MainWindow> window;
    QtMessageHandler previousHandler = nullptr;
    bool handlerInstalled = false;
};
