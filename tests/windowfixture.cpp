/*
 * Opens and closes the main window for tests and works its rule form through the real widgets,
 * found by object name and grid position. The data folder lasts as long as the fixture, whereas
 * openWindow() and closeWindow() replace the window and its file folder.
 */
#include "windowfixture.h"

#include "config/configkey.h"
#include "config/configstore.h"
#include "mainwindow/listwidgetfiles.h"
#include "mainwindow/mainwindow.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

WindowFixture::WindowFixture() = default;

// Defined here because deleting the window needs the full MainWindow type, which the header just
// declares.
WindowFixture::~WindowFixture() = default;

void WindowFixture::setUpData()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dataDir.isValid());
    QVERIFY(QDir::setCurrent(dataDir.path()));
    ConfigStore::instance()->set(VersionCheckAuto, false);
}

void WindowFixture::openWindow()
{
    files = std::make_unique<QTemporaryDir>();
    QVERIFY(files->isValid());
    window = std::make_unique<MainWindow>();
    window->setupWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void WindowFixture::closeWindow()
{
    // The window goes first, while the folder it may still refer to exists.
    window.reset();
    files.reset();
    QDir(dataDir.filePath(u"journal"_s)).removeRecursively();
}

ListWidgetFiles *WindowFixture::list() const
{
    return window->findChild<ListWidgetFiles *>(u"listWidgetFiles"_s);
}

QStringList WindowFixture::names() const
{
    return QDir(files->path()).entryList(QDir::Files, QDir::Name);
}

void WindowFixture::addReplace(const QString &search, const QString &replacement, bool regExp)
{
    auto *chooser = window->findChild<QComboBox *>(u"comboBoxRules"_s);
    chooser->setCurrentIndex(chooser->findText(u"Replace"_s));
    auto *pages = window->findChild<QStackedWidget *>(u"stackedWidgetRules"_s);
    // The page is looked up after the rule is chosen. Column 1 holds the search in row 0 and the
    // replacement in row 1; the regular expression button is in row 0, column 2.
    auto *grid = qobject_cast<QGridLayout *>(pages->currentWidget()->layout());
    QVERIFY(grid);
    qobject_cast<QLineEdit *>(grid->itemAtPosition(0, 1)->widget())->setText(search);
    qobject_cast<QLineEdit *>(grid->itemAtPosition(1, 1)->widget())->setText(replacement);
    qobject_cast<QToolButton *>(grid->itemAtPosition(0, 2)->widget())->setChecked(regExp);
    QTest::mouseClick(window->findChild<QPushButton *>(u"buttonAddRule"_s), Qt::LeftButton);
}
