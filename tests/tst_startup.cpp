/*
 * Starts the application inside the test process and checks what a user would find: the window,
 * the log, modal notices, the splash picture and the settings file left behind. Tests that need
 * the whole program prepare a data folder, construct Application, attach their watchers and only
 * then call init(), because splash and dialogs appear during that call. Destroying the application
 * is a step of its own, after which the saved XML is read back. Two further tests exercise the
 * splash code alone under a plain QApplication. One application object may exist at a time, so
 * each test owns its own.
 */
#include "base/appinfo.h"
#include "app/application.h"
#include "base/applog.h"
#include "app/splashframe.h"
#include "config/configkey.h"
#include "config/configstore.h"
#include "mainwindow/mainwindow.h"

#include <QDialog>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// QApplication keeps a reference to argc and uses argv for its whole life, so both live at file
// scope, where they outlast every application the tests build.
int savedArgc = 0;
char **savedArgv = nullptr;

// Notes every SplashFrame that is shown, at the moment it is shown.
class SplashWatcher : public QObject
{
public:
    // Installed on the application object, this sees the events of its widgets before they do.
    // Returning false lets each event go on to its receiver, so watching changes nothing.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->inherits("SplashFrame")) {
            auto *frame = static_cast<QWidget *>(watched);
            sizes.append(frame->size());
            flags.append(frame->windowFlags());
        }
        return false;
    }

    // Both lists grow together: entry i of each describes the same showing.
    QList<QSize> sizes;
    QList<Qt::WindowFlags> flags;
};

// Drops what stands before the first bar and keeps everything after it, later bars included:
// "a|b|c" becomes "b|c". The lines are only read, so they stay queued.
QStringList loggedMessages()
{
    QStringList messages;
    for (const QString &line : AppLog::instance()->pendingLines())
        messages.append(line.section(u'|', 1));
    return messages;
}

// The messages of the window's log table, newest first, once every queued line is in it: its
// timer also ticks inside modal boxes.
QStringList shownMessages(MainWindow *window)
{
    window->onTimeout();
    const auto *table = window->findChild<QTableWidget *>(u"tableWidgetLog"_s);
    QStringList messages;
    // Column 1 holds the message text, and each row needs an item there because it is
    // dereferenced.
    for (int row = 0; row < table->rowCount(); ++row)
        messages.append(table->item(row, 1)->text());
    return messages;
}

// Whether wanted appears in messages in this order, each matched by its start.
bool containsInOrder(const QStringList &messages, const QStringList &wanted)
{
    // Index of the next wanted entry. A message advances it by one at most, and unmatched messages
    // are passed over: wanted {A, B} against A, x, B moves it 0, 1, 1, 2, which equals the size.
    // An empty wanted list counts as found.
    qsizetype next = 0;
    for (const QString &message : messages) {
        if (next < wanted.size() && message.startsWith(wanted.at(next)))
            ++next;
    }
    return next == wanted.size();
}

// A file that cannot be opened gives the same empty array as an empty file; a later XML parse or
// comparison with real content then fails the test.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Clicks through whatever modal window start-up or closing shows, and records the texts of the
// settings notices among them.
class ModalCloser : public QObject
{
public:
    // Modal boxes run their own event loop, in which this timer keeps ticking while the code that
    // opened the box is blocked. Construct it after the application, whose event dispatcher timers
    // need, and before the call that may open a box.
    ModalCloser()
    {
        connect(&poll, &QTimer::timeout, this, &ModalCloser::closeModal);
        poll.start(10);
    }

    QStringList notices;

private:
    void closeModal()
    {
        // Null when nothing modal is open; both casts then give null and the tick does nothing.
        QWidget *modal = QApplication::activeModalWidget();
        // QMessageBox is itself a QDialog, so it has to be tested first, or its text would go
        // unrecorded.
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (box->objectName() == u"settings_notice"_s)
                notices.append(box->text());
            // Relies on the box having an Ok button, since button() returns null for one that is
            // absent.
            box->button(QMessageBox::Ok)->click();
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            dialog->done(QDialog::Accepted);
        }
    }

    QTimer poll;
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void laterStart_data();
    void laterStart();
    void firstStart();
    void brokenSettingsFileKeptAndTold();
    void failedSaveToldAtClose();
    void splashFrameDrawsTextAboveMargins();
    void splashPauseServesEventLoop();

private:
    // The caller gets an application that has its identity but has not run init(), leaving room to
    // install event filters. Ownership passes to the test, which resets the pointer to trigger
    // shutdown at a chosen moment.
    std::unique_ptr<Application> startApplication();
    QString settingsPath() const { return dataDir + u"/config/global.xml"_s; }

    // Set anew before each test, whereas startDir is taken once before the first.
    QString dataDir;
    QString startDir;
};

void TestStartup::initTestCase()
{
    // Must precede every path lookup: it redirects the standard locations to test folders, so the
    // recursive removal in init() does not reach the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    startDir = QDir::currentPath();
}

void TestStartup::init()
{
    // The generic location contains no organisation or application name, so it can be asked for
    // before any application has set its identity.
    dataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + u"/Wendrix/Parlevo"_s;
    // Also succeeds when the folder does not exist, as on the very first run.
    QVERIFY(QDir(dataDir).removeRecursively());
}

void TestStartup::cleanup()
{
    // The application makes the data folder its working directory; going back keeps the next test
    // from starting inside a folder that init() is about to delete.
    QDir::setCurrent(startDir);
}

std::unique_ptr<Application> TestStartup::startApplication()
{
    auto app = std::make_unique<Application>(savedArgc, savedArgv);
    Application::setIdentity();
    return app;
}

void TestStartup::laterStart_data()
{
    // The first two columns are XML fragments spliced into the settings file; the other three are
    // the window state expected from them. Empty fragments leave the settings at their defaults.
    QTest::addColumn<QByteArray>("misc");
    QTest::addColumn<QByteArray>("window");
    QTest::addColumn<bool>("stayOnTop");
    QTest::addColumn<bool>("minimized");
    QTest::addColumn<double>("opacity");

    QTest::newRow("defaults") << QByteArray() << QByteArray() << false << false << 1.0;
    QTest::newRow("stay on top") << QByteArray() << QByteArray("<StayOnTop>true</StayOnTop>")
                                 << true << false << 1.0;
    QTest::newRow("minimise on start") << QByteArray("<MinimizeOnStart>true</MinimizeOnStart>")
                                       << QByteArray() << false << true << 1.0;
    QTest::newRow("stored opacity")
        << QByteArray() << QByteArray("<Opacity>0.5</Opacity>") << false << false << 0.5;
}

void TestStartup::laterStart()
{
    QFETCH(QByteArray, misc);
    QFETCH(QByteArray, window);
    QFETCH(bool, stayOnTop);
    QFETCH(bool, minimized);
    QFETCH(double, opacity);

    QVERIFY(QDir().mkpath(dataDir + u"/config"_s));
    QFile file(settingsPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The two fixed entries keep the first-start dialog and the splash away, so init() can run
    // without anyone clicking.
    file.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Settings>\n"
               "<Misc><IsFirstStart>false</IsFirstStart>"
               "<DisableSplashScreen>true</DisableSplashScreen>"
        + misc + "</Misc>\n<Window>" + window + "</Window>\n</Settings>\n");
    // Closing flushes the buffered text to disk before the application reads it.
    file.close();

    auto app = startApplication();
    SplashWatcher splashes;
    app->installEventFilter(&splashes);
    app->init();
    // Taken straight after init(), before the event loop runs again and the window's timer can
    // move the queued lines into its table.
    const QStringList messages = loggedMessages();

    MainWindow *mainWindow = app->window();
    QVERIFY(mainWindow);
    // The system reports the working directory with symbolic links resolved, hence the canonical
    // form on the expected side.
    QCOMPARE(QDir::currentPath(), QFileInfo(dataDir).canonicalFilePath());
    QCOMPARE(mainWindow->windowTitle(), u"Parlevo"_s);
    // Task bars and compositors match the window with the desktop entry by these two.
    QCOMPARE(QGuiApplication::desktopFileName(), u"parlevo"_s);
    QVERIFY(!mainWindow->windowIcon().isNull());
    // actualSize() may return less than was asked for but not more, so equality shows that the
    // icon offers the full 256 pixels.
    QCOMPARE(mainWindow->windowIcon().actualSize(QSize(256, 256)), QSize(256, 256));
    for (const QString &name : { u"listWidgetFiles"_s, u"buttonRename"_s, u"tableWidgetLog"_s })
        QVERIFY2(mainWindow->findChild<QWidget *>(name), qPrintable(name));
    const Qt::WindowFlags titleBar = Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint
        | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint;
    QCOMPARE(mainWindow->windowFlags() & titleBar, titleBar);
    QCOMPARE(mainWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint), stayOnTop);
    // Qt keeps the opacity in 255 steps.
    QVERIFY2(qAbs(mainWindow->windowOpacity() - opacity) <= 1.0 / 255,
        qPrintable(QString::number(mainWindow->windowOpacity())));
    QVERIFY(splashes.sizes.isEmpty());

    QVERIFY2(containsInOrder(messages,
                 { u"Parlevo started"_s, u"App version 1.2.0.5"_s, u"OS version "_s,
                     u"running in 64-bit mode"_s, u"widget style set: "_s, u"languages loaded"_s,
                     u"initialization complete"_s }),
        qPrintable(messages.join(u'\n')));
    // The style depends on the plugins installed on the machine, so the expected log line is
    // chosen at run time.
    const bool hasPlastique = QStyleFactory::keys().contains(u"plastique"_s, Qt::CaseInsensitive);
    QVERIFY(messages.contains(
        hasPlastique ? u"widget style set: plastique"_s : u"widget style set: Fusion"_s));
    QCOMPARE(QApplication::palette().color(QPalette::Active, QPalette::Window), QColor(0xfbfbfb));
    QVERIFY(qApp->styleSheet().startsWith(u"QGroupBox,QPushButton,QToolButton{"_s));

    // The offscreen platform activates every window it shows, so only the minimising shows.
    if (minimized) {
        QVERIFY(mainWindow->isMinimized() || !mainWindow->isVisible());
    } else {
        QVERIFY(mainWindow->isVisible());
        QVERIFY(!mainWindow->isMinimized());
        // Activation arrives through the event loop, so it is retried rather than checked once.
        QTRY_VERIFY(mainWindow->isActiveWindow());
    }

    // Shutdown writes the settings, so the file is read only after this.
    app.reset();
    QVERIFY(!ConfigStore::hasInstance());
    // Sends a message once the application is gone: a handler still installed could bring the
    // settings store back to life, which the next check would notice.
    qDebug() << "after shutdown";
    QVERIFY2(!ConfigStore::hasInstance(), "the message handler outlived the application");

    QDomDocument saved;
    QVERIFY(saved.setContent(fileBytes(settingsPath())));
    const QDomElement root = saved.documentElement();
    QCOMPARE(root.attribute(u"version"_s), u"1.2.0.5"_s);
    QCOMPARE(
        root.firstChildElement(u"Misc"_s).firstChildElement(u"IsFirstStart"_s).text(), u"false"_s);
}

void TestStartup::firstStart()
{
    auto app = startApplication();
    SplashWatcher splashes;
    app->installEventFilter(&splashes);

    // The first-start dialog runs modally inside init(); it is found and clicked through here.
    bool dialogSeen = false;
    // Starts as true so that it can pass only if the dialog was seen and the window found hidden.
    bool windowVisibleDuringDialog = true;
    bool splashBeforeDialog = false;
    QPoint windowPos;
    QSize windowSize;
    Qt::WindowFlags dialogFlags;
    int ticks = 0;
    QTimer poll;
    poll.setInterval(10);
    // Runs in the dialog's own event loop while init() is blocked. It captures locals by
    // reference, which holds because the timer is stopped and destroyed within this function.
    connect(&poll, &QTimer::timeout, &poll, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->inherits("DialogStart"))
            return;
        // Only the first sighting is recorded, before any click can change the state.
        if (!dialogSeen) {
            dialogSeen = true;
            splashBeforeDialog = !splashes.sizes.isEmpty();
            windowVisibleDuringDialog = app->window() && app->window()->isVisible();
            windowPos = app->window() ? app->window()->pos() : QPoint();
            windowSize = app->window() ? app->window()->size() : QSize();
            dialogFlags = dialog->windowFlags();
        }
        // After 300 ticks, about three seconds, the dialog is closed directly, so that init()
        // returns instead of hanging the test. Until then each tick presses the button once, page
        // by page.
        if (++ticks > 300) {
            dialog->done(QDialog::Accepted);
            return;
        }
        if (auto *next = dialog->findChild<QPushButton *>(u"buttonNext"_s))
            next->click();
    });
    poll.start();
    app->init();
    poll.stop();

    QVERIFY(dialogSeen);
    QVERIFY(!windowVisibleDuringDialog);
    QVERIFY(!splashBeforeDialog);
    QVERIFY(dialogFlags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(dialogFlags.testFlag(Qt::CustomizeWindowHint));
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() == 1) {
        // Window centre on screen centre, both as ((left + right) / 2, (top + bottom) / 2).
        const QRect screen = screens.front()->geometry();
        const QPoint screenCentre(
            (screen.left() + screen.right()) / 2, (screen.top() + screen.bottom()) / 2);
        // The offset of the centre from the window's corner, using QRect's inclusive edges. On an
        // 800 by 600 screen at the origin the centre is (399, 299); a 401 by 301 window has offset
        // (200, 150) and so belongs at (199, 149).
        const QPoint windowCentre((windowSize.width() - 1) / 2, (windowSize.height() - 1) / 2);
        QCOMPARE(windowPos, screenCentre - windowCentre);
    }

    const QSize splashPicture = QPixmap(u":/img/custom/splash.png"_s).size();
    // One entry means the splash was shown exactly once, at the picture's own size.
    QCOMPARE(splashes.sizes, QList<QSize>{ splashPicture });
    QVERIFY(splashes.flags.front().testFlag(Qt::FramelessWindowHint));
    QVERIFY(splashes.flags.front().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(app->window()->isVisible());

    app.reset();
    const QByteArray bytes = fileBytes(settingsPath());
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"));
    QDomDocument saved;
    QVERIFY(saved.setContent(bytes));
    const QDomElement root = saved.documentElement();
    QCOMPARE(root.tagName(), u"Settings"_s);
    QCOMPARE(root.attribute(u"version"_s), u"1.2.0.5"_s);
    QVERIFY(root.firstChild().isComment());
    QCOMPARE(root.firstChild().toComment().data(), u"here you can find the global settings"_s);
    // The dialog's language list may have replaced the system locale's name by now.
    QVERIFY(!root.firstChildElement(u"Misc"_s).firstChildElement(u"Language"_s).text().isEmpty());
}

// Nested far deeper than the store writes: once a crash at every close.
void TestStartup::brokenSettingsFileKeptAndTold()
{
    QVERIFY(QDir().mkpath(dataDir + u"/config"_s));
    // Well-formed XML, 4200 levels deep and 29421 bytes long, so it is the depth that is tested
    // and not a syntax error.
    const QByteArray broken = "<Settings>" + QByteArray("<a>").repeated(4200)
        + QByteArray("</a>").repeated(4200) + "</Settings>";
    QFile file(settingsPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(broken);
    file.close();

    auto app = startApplication();
    // Has to exist before init(), which would otherwise wait on the notice forever. It outlives
    // app.reset() too, so a notice at shutdown would be counted.
    ModalCloser closer;
    app->init();
    QVERIFY(app->window()->isVisible());
    const QString kept = settingsPath() + u".bad"_s;
    QCOMPARE(closer.notices,
        QStringList{ u"The settings file could not be read and was replaced by the defaults; "
                     u"the old file was kept as "_s
            + QDir::toNativeSeparators(kept) + u'.' });
    QCOMPARE(fileBytes(kept), broken);
    QVERIFY(
        containsInOrder(shownMessages(app->window()), { u"settings file could not be read ("_s }));

    app.reset();
    QDomDocument saved;
    QVERIFY(saved.setContent(fileBytes(settingsPath())));
    QCOMPARE(saved.documentElement().tagName(), u"Settings"_s);
    // The count is still one: the save at shutdown succeeded and raised no second notice.
    QCOMPARE(closer.notices.size(), 1);
}

// A file where the folder "config" belongs: every save fails, and closing the window says so.
void TestStartup::failedSaveToldAtClose()
{
    QVERIFY(QDir().mkpath(dataDir));
    QFile blocker(dataDir + u"/config"_s);
    // Opening for writing creates the empty file that occupies the folder's name.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    auto app = startApplication();
    ModalCloser closer;
    app->init();
    QVERIFY(closer.notices.isEmpty());
    // Returns only after the notice has been clicked away. The window object survives closing, so
    // its log table can still be read below.
    app->window()->close();
    QCOMPARE(closer.notices,
        QStringList{ u"The settings could not be saved to "_s
            + QDir::toNativeSeparators(settingsPath())
            + u"; the changes made while the program ran are lost."_s });
    QVERIFY(shownMessages(app->window()).contains(u"could not save: "_s + settingsPath()));
    app.reset();
    // Destroying the application after the window was closed must not tell the user a second time.
    QCOMPARE(closer.notices.size(), 1);
    QVERIFY(QFileInfo(dataDir + u"/config"_s).isFile());
}

void TestStartup::splashFrameDrawsTextAboveMargins()
{
    QApplication app(savedArgc, savedArgv);
    if (QFontDatabase::families().isEmpty())
        QSKIP("no fonts installed to draw the splash text with");

    const QColor background(0xc0, 0xff, 0xc0);
    // A third of the frame's size in each direction, so the corner checks below fail unless the
    // picture is stretched.
    QPixmap picture(100, 40);
    picture.fill(background);
    SplashFrame frame(picture, nullptr, Qt::Widget);
    frame.setFixedSize(300, 120);
    frame.setText(u"Version: 1.2.0.5\nNotice"_s);
    frame.setTextColor(Qt::black);
    // grab() renders the widget without showing it.
    const QImage image = frame.grab().toImage();
    QCOMPARE(image.size(), QSize(300, 120));

    // The picture is scaled over the whole frame.
    QCOMPARE(image.pixelColor(0, 0), background);
    QCOMPARE(image.pixelColor(299, 119), background);

    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The background has a grey value of 223 and the text is black, so 100 separates them;
            // pale edge pixels of the glyphs are left out. The union becomes the bounding box of
            // all dark pixels.
            if (qGray(image.pixel(x, y)) < 100)
                ink |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY(!ink.isEmpty());
    // Right and bottom aligned in the frame less 28 pixels right and 20 pixels below.
    const QFontMetrics metrics(frame.font());
    // The limit 272 is 300 less 28. The last dark column may lie from 264 to 271, which leaves
    // room for the blank edge of a glyph.
    QVERIFY2(ink.right() < 272 && ink.right() >= 272 - 8, qPrintable(QString::number(ink.right())));
    // The limit 100 is 120 less 20. The last line, "Notice", has no descenders, so its ink ends
    // about a descent higher, with 6 pixels to spare.
    QVERIFY2(ink.bottom() < 100 && ink.bottom() >= 100 - metrics.descent() - 6,
        qPrintable(QString::number(ink.bottom())));
    // Ink taller than one line shows that the line break in the text was honoured.
    QVERIFY(ink.height() > metrics.height());
}

void TestStartup::splashPauseServesEventLoop()
{
    QApplication app(savedArgc, savedArgv);
    // A timer due as soon as the splash has painted fires while the splash is still up: the pause
    // runs the event loop (the window behind repaints) rather than sleeping through it.
    struct Watcher : QObject
    {
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            auto *frame = qobject_cast<SplashFrame *>(watched);
            if (frame && event->type() == QEvent::Show) {
                connect(frame, &SplashFrame::painted, this, [this, frame] {
                    // A zero timer fires only when control returns to an event loop. Had the pause
                    // slept, it would fire later, in the wait after showSplash(), with the frame
                    // no longer shown.
                    QTimer::singleShot(0, this, [this, frame] {
                        // The pointer is looked up among the living top-level widgets before it is
                        // dereferenced, because the frame may have been destroyed by then.
                        firedWhileShown
                            = QApplication::topLevelWidgets().contains(frame) && frame->isVisible();
                        fired = true;
                    });
                });
            }
            return false;
        }
        bool fired = false;
        bool firedWhileShown = false;
    } watcher;
    app.installEventFilter(&watcher);
    QPixmap picture(120, 60);
    picture.fill(Qt::green);
    showSplash(u"Version: 1"_s, picture);
    app.removeEventFilter(&watcher);
    // Waits for the timer even if it comes late, so that the next check tells a late firing from
    // none at all.
    QTRY_VERIFY(watcher.fired);
    QVERIFY(watcher.firedWhileShown);
}

// Written by hand because QTEST_MAIN would create an application of its own, which would collide
// with the ones the tests construct.
int main(int argc, char **argv)
{
    savedArgc = argc;
    savedArgv = argv;
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
