/*
 * Drives the settings dialog with simulated mouse clicks and checks what follows in its widgets,
 * the configuration store, the autostart entry on disk and the addresses passed to the desktop.
 * Modal boxes block the code that opens them, so a test first arms a polling timer that will find
 * the box, record it and close it, and only then clicks. Some tests open the dialog through the
 * main window's action, others build it directly without a parent. The tests share the ConfigStore
 * singleton, one temporary directory, the autostart folder and a URL recorder; init() and
 * cleanup() bring these back to a known state around each data row.
 */
#include "base/appinfo.h"
#include "config/configstore.h"
#include "dialogs/dialogsettings.h"
#include "dialogs/faderwidget.h"
#include "locale/languagemanager.h"
#include "mainwindow/mainwindow.h"
#include "platform/platform.h"

#include "buildconfig.h"
#if PARLEVO_VERSION_CHECK
#include "update/versioncheck.h"
#endif

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// What a test saw of a message box before closing it.
struct SeenBox
{
    // Stays false when no box appeared, so tests check it as well as the other fields, which would
    // then hold only defaults.
    bool seen = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QStringList buttonTexts;
    // Set only for a box with exactly one button; with none or several it stays false.
    bool closeButtonLooksRight = false;
};

// Watches for the next modal widget of type T (other than `except`), hands it to `handle` and
// stops. The polling timer keeps running inside the modal box's own event loop.
template<typename T>
void onNextModal(QObject *context, std::function<void(T *)> handle, QWidget *except = nullptr)
{
    // The context is also the parent, which lets cleanup() find and delete a watcher that is still
    // waiting. The lambda captures by value because this function returns long before the timer
    // fires.
    auto *timer = new QTimer(context);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, context, [timer, handle, except] {
        // The cast gives null both when nothing is modal and when the modal widget has another
        // type; either way the timer simply tries again 10 ms later.
        auto *widget = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!widget || widget == except || !widget->isVisible())
            return;
        // Stopped before the handler runs, because the handler may spin the event loop and a
        // second tick would handle the same widget twice. Deletion is deferred since this code
        // runs inside the timer's own signal.
        timer->stop();
        timer->deleteLater();
        handle(widget);
    });
    timer->start();
}

// Copies what the test needs before closing, as the box may be gone once the blocked call returns.
// Closing it is what lets that call return.
void recordAndClose(SeenBox *seen, QMessageBox *box)
{
    seen->seen = true;
    seen->icon = box->icon();
    seen->title = box->windowTitle();
    seen->text = box->text();
    const QList<QAbstractButton *> buttons = box->buttons();
    for (QAbstractButton *button : buttons)
        seen->buttonTexts << button->text();
    if (buttons.size() == 1) {
        QAbstractButton *button = buttons.first();
        // The button must have the Ok role whatever its label says; validationBox() separately
        // expects the label "Close".
        seen->closeButtonLooksRight = box->standardButton(button) == QMessageBox::Ok
            && !button->icon().isNull() && button->iconSize() == QSize(24, 24);
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        // With no button or a choice of several, the box is dismissed without picking an answer.
        box->reject();
    }
}

// Clicks the box's indicator; the middle of a wide check box is outside its clickable part.
void clickBox(QCheckBox *box)
{
    // A failed check here returns from this helper only; the calling test carries on after it.
    QVERIFY(box);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Depends on the test mode set in initTestCase(), which moves this location away from the user's
// real configuration.
QString autoStartFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/parlevo.desktop");
}

// The name earlier versions wrote the entry under.
QString legacyAutoStartFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/velomark-basic.desktop");
}

// Returns the raw text after "key=" on the first matching line, with escapes left in place. A
// missing file, a missing key and an empty value all give an empty string, and group headers are
// not looked at.
QString entryValue(const QString &path, const char *key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    // Including the "=" makes the match exact: "Name=" does not match a line such as
    // "Name[de]=...".
    const QString prefix = QLatin1String(key) + QLatin1Char('=');
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return QString();
}

// Compares as the line stands in the file, so the quoting tests can see each backslash.
QString execLine(const QString &path)
{
    return entryValue(path, "Exec");
}

// Writes a minimal entry, with exec taken as it is and no quoting added. It has no Icon line,
// which lets autoStartExistingEntry() tell a rewritten entry from one that was only renamed.
void writeEntry(const QString &exec, const QString &path = autoStartFile())
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(
        "[Desktop Entry]\nType=Application\nName=Velomark Basic\nExec=" + exec.toUtf8() + "\n");
}

// Turns every text of one context into "T:" + source, to see which texts are set again.
class MarkingTranslator final : public QTranslator
{
public:
    // A null string means "not found" to Qt, so texts of other contexts fall back to their source
    // text.
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "DialogSettings") != 0)
            return QString();
        return QStringLiteral("T:") + QString::fromUtf8(sourceText);
    }
    // No catalogue is loaded, so the base class would report itself empty, and Qt sends no
    // language change event when an empty translator is installed.
    bool isEmpty() const override { return false; }
};

} // namespace

// Receives the addresses handed to the desktop's default handler.
class UrlRecorder final : public QObject
{
    Q_OBJECT

public:
    // Kept in the order of opening and cleared by init(), so a test sees only its own addresses.
    QList<QUrl> urls;

public Q_SLOTS:
    // Qt calls this by the name "open" given in initTestCase(), so it has to remain a slot with
    // that name and a QUrl parameter.
    void open(const QUrl &url) { urls << url; }
};

// Qt Test runs the private slots in the order declared, with init() and cleanup() around each row
// of a "_data" table. A test therefore must not rely on settings or entries left by an earlier
// one.
class TestDialogSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void optionsLoadWithTheirDefaults_data();
    void optionsLoadWithTheirDefaults();
    void saveAndCancel_data();
    void saveAndCancel();
    void languageChosenThenCancelledStays();

    void autoStartClickOnAndOff();
    void autoStartExistingEntry_data();
    void autoStartExistingEntry();
    void autoStartUnwritableFolder();
    void autoStartExecQuoting_data();
    void autoStartExecQuoting();

    void validationBox_data();
    void validationBox();
    void buttonsOpenTheirTargets_data();
    void buttonsOpenTheirTargets();
    void checkNowKeepsDialogOpen();
    void versionCheckOnlyWhenBuilt();
    void pageChangeFadesInThePage();
    void languageChangeSetsTextsAgain();

private:
    std::unique_ptr<MainWindow> makeWindow();
    // Opens the dialog through the window's settings action; `act` runs while it is shown.
    void runFromWindow(MainWindow *window, const std::function<void(DialogSettings *)> &act);

    // Holds the settings file and the catalogue folder, and serves as the working directory during
    // the run.
    QTemporaryDir dataDir;
    QString localeDir;
    // Registered with QDesktopServices by address, so it has to live as long as links can be
    // opened.
    UrlRecorder recorder;
};

void TestDialogSettings::initTestCase()
{
    // Has to come before anything asks for the autostart path: the tests write and delete entries
    // there, and without test mode they would touch the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dataDir.isValid());
    QVERIFY(QDir::setCurrent(dataDir.path()));
    // One catalogue that fails to load still lists its language and stores its code.
    localeDir = dataDir.path() + QStringLiteral("/locale");
    QVERIFY(QDir().mkpath(localeDir));
    // The code in this file name, "de_DE", is the row that languageChosenThenCancelledStays()
    // looks for.
    QFile catalogue(localeDir + QStringLiteral("/parlevo-de_DE.qm"));
    QVERIFY(catalogue.open(QIODevice::WriteOnly));
    catalogue.close();
    // Loaded once for the whole run; init() resets the store but not the languages.
    LanguageManager::instance()->loadLanguages(localeDir);
    // With these three schemes handled here, clicking a link or folder button records the address
    // instead of starting a browser or file manager.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
}

void TestDialogSettings::init()
{
    // A fresh, empty store for every test.
    ConfigStore::destroyInstance();
    // The old file is removed before the new store is given its path, so values saved by the
    // previous row cannot be read back.
    const QString settingsFile = dataDir.path() + QStringLiteral("/config/global.xml");
    QFile::remove(settingsFile);
    ConfigStore::instance()->setFilePath(settingsFile);
    recorder.urls.clear();
}

void TestDialogSettings::cleanup()
{
    // Watchers that found nothing must not act on the next test's boxes.
    qDeleteAll(findChildren<QTimer *>());
    // autoStartUnwritableFolder() leaves a regular file where this folder belongs. It must go too,
    // or later tests could not create their entries.
    const QString folder = QFileInfo(autoStartFile()).path();
    QFile::remove(autoStartFile());
    QFile::remove(legacyAutoStartFile());
    if (QFileInfo(folder).isFile())
        QFile::remove(folder);
}

std::unique_ptr<MainWindow> TestDialogSettings::makeWindow()
{
    auto window = std::make_unique<MainWindow>();
    // A local address on which the version check is expected to fail, so results do not depend on
    // the network. It is set before setupWindow(), so a check started there would use it as well.
    window->setUpdateUrl(QStringLiteral("http://127.0.0.1:1/"));
    window->setupWindow();
    return window;
}

void TestDialogSettings::runFromWindow(
    MainWindow *window, const std::function<void(DialogSettings *)> &act)
{
    // Set by the watcher and tested at the end, so an action that opens no settings dialog fails
    // the test instead of passing without running act.
    bool ran = false;
    onNextModal<DialogSettings>(this, [&](DialogSettings *dialog) {
        ran = true;
        act(dialog);
        if (dialog->isVisible())
            dialog->reject(); // a failed check must not leave the test hanging
    });
    // The watcher is already armed at this point, because trigger() does not return until the
    // modal dialog is closed.
    auto *action = window->findChild<QAction *>(QStringLiteral("actionGlobalSettings"));
    QVERIFY(action);
    action->trigger();
    QVERIFY(ran);
}

void TestDialogSettings::optionsLoadWithTheirDefaults_data()
{
    QTest::addColumn<bool>("store");
    // The order must match the keys[] and boxes[] arrays in the test, which are read by the same
    // index.
    QTest::addColumn<QList<bool>>("checked"); // tray, splash, auto, layout, geometry, on start

    // Missing keys: tray, splash and minimise-on-start off; restores on; the version check on
    // except on Linux, where the user opts in.
#ifdef Q_OS_LINUX
    const bool versionCheck = false;
#else
    const bool versionCheck = true;
#endif
    QTest::newRow("missing") << false
                             << QList<bool>{ false, false, versionCheck, true, true, false };
    // Opposite to the defaults, so a box that ignored its stored key would be noticed. The
    // exception is the version check on Linux, which is false in both rows.
    QTest::newRow("stored") << true << QList<bool>{ true, true, false, false, false, true };
}

void TestDialogSettings::optionsLoadWithTheirDefaults()
{
#if !PARLEVO_VERSION_CHECK
    QSKIP("built without the version check");
#endif
    QFETCH(bool, store);
    QFETCH(QList<bool>, checked);
    const ConfigKey keys[] = { MiscMinimizeToTrayIcon, MiscDisableSplashScreen, VersionCheckAuto,
        WindowLayoutRestore, WindowGeometryRestore, MiscMinimizeOnStart };
    const char *boxes[] = { "checkBoxMinimizeToTrayicon", "checkBoxDisableSplash", "checkBoxFinal",
        "checkBoxRestoreLayout", "checkBoxRestoreGeometry", "checkBoxMinimizeOnStart" };
    // For the "missing" row nothing is written, and the store is still as empty as init() left it.
    if (store) {
        for (int i = 0; i < 6; ++i)
            ConfigStore::instance()->set(keys[i], checked.at(i));
    }
    DialogSettings dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Global Settings"));
    for (int i = 0; i < 6; ++i)
        QCOMPARE(
            dialog.findChild<QCheckBox *>(QLatin1String(boxes[i]))->isChecked(), checked.at(i));
}

void TestDialogSettings::saveAndCancel_data()
{
    // An empty expected string stands for a key that is absent from the store.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("expected"); // tray, splash, auto, layout, geometry, on start

    // Stored before: tray true, splash false, auto false; the other three missing. The test
    // clicks tray, splash and minimise-on-start.
    QTest::newRow("Cancel") << QStringLiteral("pushButton_2")
                            << QStringList{ QStringLiteral("true"), QStringLiteral("false"),
                                   QStringLiteral("false"), QString(), QString(), QString() };
    // The clicks turn tray from true to false, splash from false to true and minimise-on-start
    // from its default false to true. The version check keeps its stored false, and the two
    // restore options are written with their default true although nobody touched them.
    QTest::newRow("Save") << QStringLiteral("pushButton")
                          << QStringList{ QStringLiteral("false"), QStringLiteral("true"),
                                 QStringLiteral("false"), QStringLiteral("true"),
                                 QStringLiteral("true"), QStringLiteral("true") };
}

void TestDialogSettings::saveAndCancel()
{
#if !PARLEVO_VERSION_CHECK
    QSKIP("built without the version check");
#endif
    QFETCH(QString, button);
    QFETCH(QStringList, expected);
    auto window = makeWindow();
    ConfigStore *store = ConfigStore::instance();
    // Stored before the dialog opens, since it takes the state of its boxes from the store at that
    // time.
    store->set(MiscMinimizeToTrayIcon, true);
    store->set(MiscDisableSplashScreen, false);
    store->set(VersionCheckAuto, false);

    runFromWindow(window.get(), [&](DialogSettings *dialog) {
        for (const char *name :
            { "checkBoxMinimizeToTrayicon", "checkBoxDisableSplash", "checkBoxMinimizeOnStart" })
            clickBox(dialog->findChild<QCheckBox *>(QLatin1String(name)));
        QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
    });

    const ConfigKey keys[] = { MiscMinimizeToTrayIcon, MiscDisableSplashScreen, VersionCheckAuto,
        WindowLayoutRestore, WindowGeometryRestore, MiscMinimizeOnStart };
    for (int i = 0; i < 6; ++i) {
        // An invalid value becomes an empty string, which keeps a missing key apart from a stored
        // false, read as "false".
        const QVariant value = store->get(keys[i]);
        QCOMPARE(value.isValid() ? value.toString() : QString(), expected.at(i));
    }
}

// A click on a language row is stored at once, without Save, so Cancel does not bring the old code
// back.
void TestDialogSettings::languageChosenThenCancelledStays()
{
    // The window is set up before the unknown code goes into the store, leaving the dialog as the
    // one under test.
    auto window = makeWindow();
    // A code without a row: the list falls back to English, which must not be stored.
    ConfigStore::instance()->set(MiscLanguage, QStringLiteral("xx_XX"));
    runFromWindow(window.get(), [&](DialogSettings *dialog) {
        QCOMPARE(ConfigStore::instance()->get(MiscLanguage).toString(), QStringLiteral("xx_XX"));
        auto *pages = dialog->findChild<QListWidget *>(QStringLiteral("listWidget"));
        // The language page has to be shown first: the tree on it must be visible before its row
        // can be clicked.
        QTest::mouseClick(
            pages->viewport(), Qt::LeftButton, {}, pages->visualItemRect(pages->item(2)).center());
        auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("listLocale"));
        QVERIFY(tree->isVisible());
        const QList<QTreeWidgetItem *> rows
            = tree->findItems(QStringLiteral("de_DE"), Qt::MatchExactly, 0);
        QCOMPARE(rows.size(), 1);
        QTest::mouseClick(
            tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(rows.first()).center());
        // Checked while the dialog is still open, which shows that the click itself stored the
        // code.
        QCOMPARE(ConfigStore::instance()->get(MiscLanguage).toString(), QStringLiteral("de_DE"));
        QTest::mouseClick(
            dialog->findChild<QPushButton *>(QStringLiteral("pushButton_2")), Qt::LeftButton);
    });
    QCOMPARE(ConfigStore::instance()->get(MiscLanguage).toString(), QStringLiteral("de_DE"));
}

void TestDialogSettings::autoStartClickOnAndOff()
{
    // The dialog registers the program without any argument, so the line is just the path.
    const QString expectedExec = QCoreApplication::applicationFilePath();
    QVERIFY2(!QCoreApplication::applicationFilePath().contains(QLatin1Char(' ')),
        "the expected Exec below assumes a path without blanks");
    DialogSettings dialog(nullptr);
    dialog.show();
    auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("checkBoxEnableAutoStart"));
    QVERIFY(!box->isChecked());

    SeenBox on;
    // Armed before the click, because clickBox() does not return until the message box has been
    // closed.
    onNextModal<QMessageBox>(this, [&](QMessageBox *b) { recordAndClose(&on, b); });
    clickBox(box);
    QVERIFY(on.seen);
    QCOMPARE(on.text, QStringLiteral("The command completed successfully."));
    QCOMPARE(on.icon, QMessageBox::Information);
    QCOMPARE(execLine(autoStartFile()), expectedExec);
    QCOMPARE(entryValue(autoStartFile(), "Name"), QStringLiteral("Parlevo"));
    QCOMPARE(entryValue(autoStartFile(), "Icon"), QStringLiteral("parlevo"));
    QCOMPARE(entryValue(autoStartFile(), "Comment"), QStringLiteral("Rename many files at once"));
    QVERIFY(box->isChecked());

    SeenBox off;
    // A watcher serves one box only, so the second click needs its own.
    onNextModal<QMessageBox>(this, [&](QMessageBox *b) { recordAndClose(&off, b); });
    clickBox(box);
    QVERIFY(off.seen);
    QCOMPARE(off.icon, QMessageBox::Information);
    QVERIFY(!QFile::exists(autoStartFile()));
    QVERIFY(!box->isChecked());
}

// Each row is an entry that exists before the dialog opens. Whether the box starts checked and
// whether an old file is moved are separate matters: with the old argument the entry is moved, yet
// the box is off.
void TestDialogSettings::autoStartExistingEntry_data()
{
    QTest::addColumn<QString>("exec");
    QTest::addColumn<bool>("initiallyOn");
    QTest::addColumn<bool>("legacyName"); // written under the name of earlier versions
    QTest::addColumn<bool>("moved"); // ... and taken as this program's: moved to the new name

    const QString own = QCoreApplication::applicationFilePath();
    QTest::newRow("another copy") << QStringLiteral("/opt/other/parlevo") << false << false
                                  << false;
    // The path is matched without regard to letter case, so an upper-case copy of it still counts
    // as this program.
    QTest::newRow("other letter case") << own.toUpper() << true << false << false;
    // An entry of an earlier version passed an argument that nothing reads: rewritten without.
    QTest::newRow("with the old argument")
        << own + QStringLiteral(" -auto") << false << false << false;
    QTest::newRow("old name") << own << true << true << true;
    QTest::newRow("old name with the old argument")
        << own + QStringLiteral(" -auto") << false << true << true;
    // An entry under the old name that starts some other program is left where it is.
    QTest::newRow("old name, another program")
        << QStringLiteral("/opt/other/velomark") << false << true << false;
}

void TestDialogSettings::autoStartExistingEntry()
{
    QFETCH(QString, exec);
    QFETCH(bool, initiallyOn);
    QFETCH(bool, legacyName);
    QFETCH(bool, moved);
    // Has to be on disk before the dialog is built, because the state of the box and the move to
    // the new name are checked before any click.
    writeEntry(exec, legacyName ? legacyAutoStartFile() : autoStartFile());
    DialogSettings dialog(nullptr);
    dialog.show();
    auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("checkBoxEnableAutoStart"));
    QCOMPARE(box->isChecked(), initiallyOn);
    if (legacyName) {
        QCOMPARE(QFile::exists(legacyAutoStartFile()), !moved);
        QCOMPARE(QFile::exists(autoStartFile()), moved);
        if (moved) {
            // Moving keeps the Exec line unchanged, including an old argument; only the later
            // click writes it anew.
            QCOMPARE(execLine(autoStartFile()), exec);
            // writeEntry() put no Icon line in, so finding one shows that the entry was completed
            // and not merely renamed.
            QCOMPARE(entryValue(autoStartFile(), "Icon"), QStringLiteral("parlevo"));
        }
    }

    SeenBox seen;
    onNextModal<QMessageBox>(this, [&](QMessageBox *b) { recordAndClose(&seen, b); });
    clickBox(box);
    QVERIFY(seen.seen);
    // The click flips whatever state was found: an entry that was on is deleted, and one that was
    // off ends up with this program's plain path.
    QCOMPARE(box->isChecked(), !initiallyOn);
    if (initiallyOn)
        QVERIFY(!QFile::exists(autoStartFile()));
    else
        QCOMPARE(execLine(autoStartFile()), QCoreApplication::applicationFilePath());
}

void TestDialogSettings::autoStartUnwritableFolder()
{
    // A regular file where the folder should be: cannot be written, not even as root.
    const QString folder = QFileInfo(autoStartFile()).path();
    // rmdir() removes the folder only if it is empty. If anything else were left in it, creating
    // the blocking file below would fail and stop the test there.
    QDir().rmdir(folder);
    QDir().mkpath(QFileInfo(folder).path());
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    DialogSettings dialog(nullptr);
    dialog.show();
    auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("checkBoxEnableAutoStart"));
    SeenBox seen;
    onNextModal<QMessageBox>(this, [&](QMessageBox *b) { recordAndClose(&seen, b); });
    clickBox(box);
    QVERIFY(seen.seen);
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.text,
        QStringLiteral("The command failed to execute.\nMake sure you can write to your "
                       "autostart folder."));
    // After a failure the box returns to unchecked, so it keeps showing the real state.
    QVERIFY(!box->isChecked());
    // The blocking file must survive: the program may not replace it to make room for a folder.
    QVERIFY(QFileInfo(folder).isFile());
}

void TestDialogSettings::autoStartExecQuoting_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec"); // as the line stands in the file

    QTest::newRow("plain") << QStringLiteral("/usr/bin/parlevo")
                           << QStringLiteral("/usr/bin/parlevo -auto");
    // A blank puts the whole path in quotes, while the argument stays outside them.
    QTest::newRow("blank") << QStringLiteral("/opt/My Apps/parlevo")
                           << QStringLiteral("\"/opt/My Apps/parlevo\" -auto");
    // Inside quotes "$" takes a backslash, which the file's string escaping doubles.
    QTest::newRow("dollar") << QStringLiteral("/opt/a$b/parlevo")
                            << QStringLiteral("\"/opt/a\\\\$b/parlevo\" -auto");
    // Each double quote in the path gets a backslash, doubled again by the string escaping, so the
    // file holds two backslashes before it. The apostrophe needs nothing inside double quotes.
    QTest::newRow("quote") << QStringLiteral("/opt/it's \"x\"/parlevo")
                           << QStringLiteral("\"/opt/it's \\\\\"x\\\\\"/parlevo\" -auto");
    // A percent sign starts a field code in Exec lines, so it is doubled: "100%" becomes "100%%".
    // It does not call for quotes.
    QTest::newRow("percent") << QStringLiteral("/opt/100%/parlevo")
                             << QStringLiteral("/opt/100%%/parlevo -auto");
}

// Calls Platform directly with made-up paths, which need not exist. Besides the written line it
// checks the way back: autoStartEnabled() must recognise the escaped entry as the given program.
void TestDialogSettings::autoStartExecQuoting()
{
    QFETCH(QString, program);
    QFETCH(QString, exec);
    QVERIFY(Platform::setAutoStart(true, program, QStringLiteral("-auto")));
    QCOMPARE(execLine(autoStartFile()), exec);
    QVERIFY(Platform::autoStartEnabled(program, QStringLiteral("-auto")));
    // One extra letter at the end makes it a different program, so matching only the start of the
    // path would fail here.
    QVERIFY(!Platform::autoStartEnabled(program + QStringLiteral("x"), QStringLiteral("-auto")));
    QVERIFY(Platform::setAutoStart(false, program, QStringLiteral("-auto")));
    QVERIFY(!Platform::autoStartEnabled(program, QStringLiteral("-auto")));
}

void TestDialogSettings::validationBox_data()
{
    QTest::addColumn<bool>("isOkay");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("text");

    QTest::newRow("okay") << true << int(QMessageBox::Information)
                          << QStringLiteral("The command completed successfully.");
    QTest::newRow("failed") << false << int(QMessageBox::Warning)
                            << QStringLiteral("The command failed to execute.\nMake sure you "
                                              "can write to your autostart folder.");
}

void TestDialogSettings::validationBox()
{
    QFETCH(bool, isOkay);
    QFETCH(int, icon);
    QFETCH(QString, text);
    DialogSettings dialog(nullptr);
    SeenBox seen;
    onNextModal<QMessageBox>(this, [&](QMessageBox *b) { recordAndClose(&seen, b); });
    // Returns only after the watcher has closed the box; the dialog itself need not be shown for
    // this.
    dialog.showValidationBox(isOkay);
    QVERIFY(seen.seen);
    QCOMPARE(int(seen.icon), icon);
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.title, AppInfo::applicationName());
    // Together with the role check in recordAndClose(), this asks for a single Ok button
    // relabelled "Close".
    QCOMPARE(seen.buttonTexts, QStringList{ QStringLiteral("Close") });
    QVERIFY(seen.closeButtonLooksRight);
}

void TestDialogSettings::buttonsOpenTheirTargets_data()
{
    // The row in the dialog's page list on which the button is found.
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("url");

    QTest::newRow("website") << 4 << QStringLiteral("buttonInfoWebsite") << AppInfo::websiteUrl();
    QTest::newRow("feedback") << 4 << QStringLiteral("buttonInfoFeedback") << AppInfo::contactUrl();
    QTest::newRow("donate") << 3 << QStringLiteral("pushButtonDonate") << AppInfo::donateUrl();
    QTest::newRow("program folder")
        << 4 << QStringLiteral("buttonInfoAppDir")
        << QUrl::fromLocalFile(QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath())
               .toString();
    // The temporary path may run through symbolic links, so the expected address is built from the
    // resolved path.
    QTest::newRow("data folder")
        << 4 << QStringLiteral("buttonInfoAppDataDir")
        << QUrl::fromLocalFile(QFileInfo(dataDir.path()).canonicalFilePath()).toString();
}

void TestDialogSettings::buttonsOpenTheirTargets()
{
    QFETCH(int, page);
    QFETCH(QString, button);
    QFETCH(QString, url);
    DialogSettings dialog(nullptr);
    dialog.show();
    // The button's page has to be the current one, or the click would go to a hidden widget.
    dialog.findChild<QListWidget *>(QStringLiteral("listWidget"))->setCurrentRow(page);
    QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);
    // Compares the whole list, so opening a second address would fail as well.
    QCOMPARE(recorder.urls, QList<QUrl>{ QUrl(url) });
    QVERIFY(dialog.isVisible());
}

void TestDialogSettings::checkNowKeepsDialogOpen()
{
#if !PARLEVO_VERSION_CHECK
    QSKIP("built without the version check");
#else
    auto window = makeWindow();
    // Whatever box the failed check ends with is closed; the settings dialog stays.
    auto *closer = new QTimer(this);
    // As a child of the test object, this timer is deleted by cleanup() if the test returns early;
    // otherwise the test deletes it at the end.
    closer->setInterval(20);
    bool dialogStayedOpen = false;
    runFromWindow(window.get(), [&](DialogSettings *dialog) {
        QTest::mouseClick(
            dialog->findChild<QPushButton *>(QStringLiteral("pushButtonUpdate")), Qt::LeftButton);
        // The check belongs to the main window and not to the dialog, so closing the dialog does
        // not destroy it.
        auto *check = window->findChild<VersionCheck *>();
        QVERIFY(check);
        QCOMPARE(check->parent(), window.get());
        // The dialog is the connection's context, so the lambda cannot run with a dialog that has
        // been destroyed.
        connect(closer, &QTimer::timeout, dialog, [dialog] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal != dialog)
                modal->close();
        });
        closer->start();
        // The check object disappears when the check is over. Waiting here keeps events running,
        // so the closer can dismiss its box; after 15 seconds the test gives up.
        QTRY_VERIFY_WITH_TIMEOUT(!window->findChild<VersionCheck *>(), 15000);
        // Noted before reject() below closes the dialog on purpose. If the wait fails, the flag
        // stays false and the test fails after the dialog has closed.
        dialogStayedOpen = dialog->isVisible();
        closer->stop();
        dialog->reject();
    });
    QVERIFY(dialogStayedOpen);
    delete closer;
#endif
}

void TestDialogSettings::pageChangeFadesInThePage()
{
    DialogSettings dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *pages = dialog.findChild<QListWidget *>(QStringLiteral("listWidget"));
    auto *stack = dialog.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    QCOMPARE(pages->currentRow(), 0);
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("stackedWidgetPage1"));
    // The first page appears without a fade; only a change of page creates one.
    QVERIFY(!dialog.findChild<FaderWidget *>());

    // Listed by row, starting with row 1. The object names do not follow the row numbers: row 1
    // shows "stackedWidgetPage3" and row 3 shows "page_2".
    const char *names[]
        = { "stackedWidgetPage3", "stackedWidgetPage4", "page_2", "stackedWidgetPage5" };
    for (int row = 1; row <= 4; ++row) {
        QTest::mouseClick(pages->viewport(), Qt::LeftButton, {},
            pages->visualItemRect(pages->item(row)).center());
        QCOMPARE(stack->currentWidget()->objectName(), QLatin1String(names[row - 1]));
        // Looked up straight after the click, while the fade is still there. It must be a child of
        // the new page.
        const auto *fader = stack->currentWidget()->findChild<FaderWidget *>();
        QVERIFY(fader);
        QVERIFY(fader->isVisible());
    }
}

void TestDialogSettings::languageChangeSetsTextsAgain()
{
    DialogSettings dialog(nullptr);
    dialog.show();
    // If a check below returns early, the destructor of QTranslator takes it off the application,
    // so later tests get plain texts again.
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // Qt posts the language change to the windows, so the first comparison waits for it. Once the
    // title has changed, the other texts can be compared directly.
    QTRY_COMPARE(dialog.windowTitle(), QStringLiteral("T:Global Settings"));
    QCOMPARE(dialog.findChild<QListWidget *>(QStringLiteral("listWidget"))->item(4)->text(),
        QStringLiteral("T:Info"));
    auto *autoStart = dialog.findChild<QCheckBox *>(QStringLiteral("checkBoxEnableAutoStart"));
    QCOMPARE(autoStart->text(), QStringLiteral("T:Load on system start-up"));
    QCOMPARE(autoStart->toolTip(),
        QStringLiteral("T:Starts the program when you log in, through an entry in your autostart "
                       "folder"));
    QCOMPARE(dialog.findChild<QTreeWidget *>(QStringLiteral("listLocale"))->headerItem()->text(2),
        QStringLiteral("T:Country"));
    QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("pushButton"))->text(),
        QStringLiteral("T:Save"));
    // The version is filled in by code, so setting the texts again must not leave the label
    // without it.
    QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("labelInfoVersion"))
                ->text()
                .contains(AppInfo::applicationVersion()));
    // Removing the translator is a language change too and must bring the source text back.
    QCoreApplication::removeTranslator(&translator);
    QTRY_COMPARE(dialog.windowTitle(), QStringLiteral("Global Settings"));
}

// A build without the version check offers neither its option nor its button, and saving the
// options writes no setting of it.
void TestDialogSettings::versionCheckOnlyWhenBuilt()
{
    // The macro must be defined as a number such as 0 or 1, since it is used both here and in #if.
    const bool built = PARLEVO_VERSION_CHECK;
    DialogSettings dialog(nullptr);
    // The dialog is not shown in this test, so isVisible() would be false in either build.
    // isVisibleTo() asks whether the widget would appear along with the dialog.
    QCOMPARE(dialog.findChild<QCheckBox *>(QStringLiteral("checkBoxFinal"))->isVisibleTo(&dialog),
        built);
    QCOMPARE(
        dialog.findChild<QPushButton *>(QStringLiteral("pushButtonUpdate"))->isVisibleTo(&dialog),
        built);
    dialog.saveOptions();
    QCOMPARE(ConfigStore::instance()->get(VersionCheckAuto).isValid(), built);
    // Proves that saving did write options, so a missing version check key is not just the result
    // of nothing being saved.
    QVERIFY(ConfigStore::instance()->get(WindowLayoutRestore).isValid());
}

// The classes with Q_OBJECT are defined in this source file, so the moc output has to be included
// after them.
QTEST_MAIN(TestDialogSettings)
#include "tst_dialogsettings.moc"
