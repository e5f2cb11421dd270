#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class ListWidgetFiles;
class MainWindow;

// The real main window over a folder of files, for the tests that drive it. A test class derives
// from it and calls setUpData() in initTestCase(), openWindow() in init() and closeWindow() in
// cleanup(): every test then starts with a fresh window, shown and active, and an empty folder,
// while the program's settings and journal stay in a data folder of the test executable's own.
// The calls report their failures through QVERIFY.
class WindowFixture
{
protected:
    WindowFixture();
    ~WindowFixture();
    WindowFixture(const WindowFixture &) = delete;
    WindowFixture &operator=(const WindowFixture &) = delete;

    void setUpData();
    void openWindow();
    // Closes the window, removes the folder and the runs the journal holds.
    void closeWindow();

    ListWidgetFiles *list() const;
    // The names of the folder's files, in name order.
    QStringList names() const;
    // Chooses the Replace rule, fills in its search (a regular expression when asked) and its
    // replacement, and adds it to the active rules.
    void addReplace(const QString &search, const QString &replacement, bool regExp = false);

    QTemporaryDir dataDir;
    std::unique_ptr<QTemporaryDir> files;
    std::unique_ptr<MainWindow> window;
};
