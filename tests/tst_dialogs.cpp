/*
 * Drives the fader, the notice dialog and the start dialog as real widgets, with simulated clicks,
 * keys and paints, and compares what they show and store. The dialog tests look up inner widgets
 * by object name, so those names are part of what is tested. The configuration store and the
 * language manager are shared by the whole process: init() puts both into a known English state
 * before a test and cleanup() drops the manager after it. Where a result arrives through the event
 * loop, such as a new translation or a deferred deletion, the tests poll with the QTRY macros;
 * plain comparisons mark results that must be there at once.
 */
#include "base/appinfo.h"
#include "config/configstore.h"
#include "dialogs/dialognotice.h"
#include "dialogs/dialogstart.h"
#include "dialogs/faderwidget.h"
#include "locale/languagemanager.h"

#include "buildconfig.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

namespace {

// Catalogues come from the build tree, so the tests don't depend on an installed copy.
const QString builtCatalogues = QStringLiteral(PARLEVO_BUILD_DIR "/locale");
// CustomizeWindowHint without a title hint gives a window with no title bar, which is why the
// dialog has to offer dragging and a frame itself.
constexpr Qt::WindowFlags startFlags = Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint;

// Searches the whole widget tree below parent. The result is null when the name is unknown or
// belongs to another type, so callers check it with QVERIFY before use; the warning then tells
// which name failed.
template<typename T> T *child(const QWidget &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

QString storedLanguage()
{
    return ConfigStore::instance()->get(MiscLanguage).toString();
}

// The timer is recognised by its interval of 1000 ms, as it is looked up without a name. Changing
// the tick length in the dialog makes this return null.
QTimer *countdownTimer(const DialogNotice &notice)
{
    const QList<QTimer *> timers = notice.findChildren<QTimer *>(Qt::FindDirectChildrenOnly);
    for (QTimer *timer : timers) {
        if (timer->interval() == 1000)
            return timer;
    }
    return nullptr;
}

// Counts direct children only, and includes a fader that is already hidden but not yet deleted.
QList<FaderWidget *> fadersOn(const QWidget *page)
{
    return page->findChildren<FaderWidget *>(Qt::FindDirectChildrenOnly);
}

// Finds the row by the exact text of column 0, the locale code. A failed check returns from this
// helper only; the calling test is marked as failed but runs on.
void clickRow(QTreeWidget *tree, const QString &code)
{
    const QList<QTreeWidgetItem *> rows = tree->findItems(code, Qt::MatchExactly, 0);
    QVERIFY2(!rows.isEmpty(), qPrintable(code));
    const QRect rect = tree->visualItemRect(rows.first());
    // Item views take mouse input on their viewport, and visualItemRect() gives viewport
    // coordinates, so both must be used together.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

// Stands in for the desktop's browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public Q_SLOTS:
    // Called by name through the meta-object system, so it must stay a slot with this name and a
    // QUrl parameter.
    void openUrl(const QUrl &url) { urls << url; }
};

// Qt Test runs the private slots as tests, apart from the reserved names: initTestCase() runs
// once, init() and cleanup() surround every test function and every data row, and a slot ending in
// _data fills the table for its namesake.
class TestDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void faderStepsDownPerPaint_data();
    void faderStepsDownPerPaint();
    void faderFadesOutOnItsOwn();
    void pageChangeClosesPreviousFader();

    void noticeCountsDownAndClosesItself();
    void noticeIsFixedAndStaysOnTop();
    void noticeLinkOpensUrlAndKeepsCounting();
    void noticeRetextsAndKeepsMessage();

    void startIgnoresEscapeAndCloseUntilFinished();
    void startStoresVersionCheckChoice_data();
    void startStoresVersionCheckChoice();
    void startOpensInStoredLanguage_data();
    void startOpensInStoredLanguage();
    void startChoosingLanguageSwitchesAndStores();
    void startMovesWhenDragged();
    void startHasFrameBannerAndNoGap();
};

void TestDialogs::initTestCase()
{
    // Moves the QStandardPaths locations to test directories. It has to come before init() first
    // touches the store.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY2(QFileInfo::exists(builtCatalogues + QStringLiteral("/parlevo-de_DE.qm")),
        "the build makes the German catalogue");
}

void TestDialogs::init()
{
    // Tests leave other languages in the store, so each one, and each data row, starts again from
    // English.
    ConfigStore::instance()->set(MiscLanguage, QStringLiteral("en_UK"));
    LanguageManager::instance()->loadLanguages(builtCatalogues);
}

void TestDialogs::cleanup()
{
    // The next init() then builds a new manager, with no language carried over from this test.
    LanguageManager::destroyInstance();
}

// The step is a tenth of the duration, rounded down and at least 1, and paints counts the alpha
// values from 255 down that stay above zero. For 200 ms the step is 20: the 13th paint has alpha
// 255 - 12 * 20 = 15, and another step would go below zero. For 5 ms and for negative values the
// step is 1, which gives 255 paints ending at alpha 1.
void TestDialogs::faderStepsDownPerPaint_data()
{
    QTest::addColumn<int>("duration"); // 0: keep the default
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("paints");

    QTest::newRow("default 200 ms") << 0 << 20 << 13;
    QTest::newRow("100 ms") << 100 << 10 << 26;
    QTest::newRow("255 ms") << 255 << 25 << 11;
    QTest::newRow("shorter than a tick") << 5 << 1 << 255;
    QTest::newRow("negative") << -40 << 1 << 255;
}

void TestDialogs::faderStepsDownPerPaint()
{
    QFETCH(int, duration);
    QFETCH(int, step);
    QFETCH(int, paints);

    QWidget page;
    QPalette palette = page.palette();
    const QColor pageColor(10, 120, 200);
    palette.setColor(QPalette::Window, pageColor);
    page.setPalette(palette);
    page.resize(40, 30);

    // The fader deletes itself when it is done, so a QPointer is needed to notice that without
    // touching freed memory.
    QPointer<FaderWidget> fader = new FaderWidget(&page);
    if (duration != 0)
        fader->setFadeDuration(duration);
    QCOMPARE(fader->geometry(), QRect(0, 0, 40, 30));
    fader->start();
    // The page is never shown, so isVisible() would be false here; isHidden() tells the fader's
    // own state.
    QVERIFY(!fader->isHidden());

    // Events are not processed in this loop, so only these renders paint the fader.
    QList<QRgb> pixels;
    // The limit of 1000 lies well above the longest row, 255 paints, and ends the loop if the
    // fader never hides.
    while (fader && !fader->isHidden() && pixels.size() < 1000) {
        QImage image(fader->size(), QImage::Format_ARGB32);
        // A transparent image and empty render flags keep the background out, so the pixel's alpha
        // is the fader's own.
        image.fill(Qt::transparent);
        fader->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        pixels << image.pixel(20, 15);
    }
    // The first paint covers the page in its own colour.
    QCOMPARE(QColor::fromRgba(pixels.first()), pageColor);
    QList<int> alphas;
    for (QRgb pixel : pixels)
        alphas << qAlpha(pixel);
    // Must precede the at(1) below: it returns on a mismatch, and every row expects at least 11
    // paints.
    QCOMPARE(alphas.size(), paints);
    QCOMPARE(alphas.first(), 255);
    QCOMPARE(alphas.at(1), 255 - step);
    QCOMPARE(alphas.last(), 255 - (paints - 1) * step);
    // The fader hides at once, but its deletion needs the event loop, which runs for the first
    // time here.
    QTRY_VERIFY(fader.isNull());
}

// Counterpart to the test above: the page is really shown and nothing renders by hand, so the
// fader has to keep its own repaints going until it is gone.
void TestDialogs::faderFadesOutOnItsOwn()
{
    QWidget page;
    page.resize(60, 40);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QPointer<FaderWidget> fader = new FaderWidget(&page);
    fader->start();
    QVERIFY(fader->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(fader.isNull(), 3000);
}

void TestDialogs::pageChangeClosesPreviousFader()
{
    DialogStart dialog(nullptr, startFlags);
    auto *stack = child<QStackedWidget>(dialog, "stackedWidget");
    QVERIFY(stack);
    QWidget *first = stack->widget(0);
    QWidget *second = stack->widget(1);
    QVERIFY(fadersOn(first).isEmpty() && fadersOn(second).isEmpty());

    // Changing the page puts a fader on the page that comes up, sized to cover it.
    stack->setCurrentIndex(1);
    QCOMPARE(fadersOn(second).size(), 1);
    QPointer<FaderWidget> old = fadersOn(second).first();
    QVERIFY(!old->isHidden());
    QCOMPARE(old->size(), second->size());

    stack->setCurrentIndex(0);
    // Going back before the fade ends must hide the old fader immediately; its deletion may follow
    // later.
    QVERIFY(!old || old->isHidden());
    QCOMPARE(fadersOn(first).size(), 1);
    QVERIFY(!fadersOn(first).first()->isHidden());
    QTRY_VERIFY(old.isNull());
}

void TestDialogs::noticeCountsDownAndClosesItself()
{
    DialogNotice notice(nullptr, QPixmap(QStringLiteral(":/img/contribute.png")));
    auto *spinBox = child<QSpinBox>(notice, "spinBox");
    auto *checkBox = child<QCheckBox>(notice, "checkBox");
    QVERIFY(spinBox && checkBox);
    QTimer *timer = countdownTimer(notice);
    QVERIFY(timer && timer->isActive());
    notice.show();
    QCOMPARE(spinBox->value(), 15);

    // One real tick, then the remaining seconds driven by hand.
    QTRY_COMPARE_WITH_TIMEOUT(spinBox->value(), 14, 3000);
    // With the timer stopped, no real tick can come between the manual ones, and the test needn't
    // wait out the other 14 seconds.
    timer->stop();
    checkBox->setChecked(true);
    for (int shown = 13; shown >= 1; --shown) {
        notice.updateInterval();
        QCOMPARE(spinBox->value(), shown);
        QVERIFY(notice.isVisible());
    }
    // The step from 1 to 0 is the one that closes the dialog; the ticked box must survive it.
    notice.updateInterval();
    QCOMPARE(spinBox->value(), 0);
    QVERIFY(!notice.isVisible());
    QVERIFY(!timer->isActive());
    QVERIFY(checkBox->isChecked());
}

void TestDialogs::noticeIsFixedAndStaysOnTop()
{
    DialogNotice notice(nullptr, QPixmap(QStringLiteral(":/img/contribute.png")));
    auto *label = child<QLabel>(notice, "labelAdvice");
    auto *button = child<QPushButton>(notice, "buttonOkay");
    auto *checkBox = child<QCheckBox>(notice, "checkBox");
    QVERIFY(label && button && checkBox);
    // Set before show(), so that the size fixed on showing allows for the wrapped text.
    label->setText(QStringLiteral("<span>A message long enough to wrap over more than one line "
                                  "of the advice box, with a <a href='https://x.example/'>link"
                                  "</a></span>"));
    QCOMPARE(notice.windowTitle(), QStringLiteral("Advice"));
    QVERIFY(notice.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!notice.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));

    notice.show();
    QVERIFY(QTest::qWaitForWindowActive(&notice));
    const QSize shown = notice.size();
    QCOMPARE(notice.minimumSize(), shown);
    QCOMPARE(notice.maximumSize(), shown);
    // Equal minimum and maximum sizes make Qt clamp this request back to the shown size.
    notice.resize(shown + QSize(200, 100));
    QCOMPARE(notice.size(), shown);

    // Focus is only reported for an active window, hence the wait for activation above.
    QCOMPARE(QApplication::focusWidget(), button);
    QTest::keyClick(button, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), checkBox);

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!notice.isVisible());
}

void TestDialogs::noticeLinkOpensUrlAndKeepsCounting()
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "openUrl");
    // Declared after catcher and so destroyed before it: the handler is removed while its receiver
    // still exists, even when a check returns early.
    const auto unset
        = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); });

    DialogNotice notice(nullptr, QPixmap());
    auto *label = child<QLabel>(notice, "labelAdvice");
    QVERIFY(label);
    const QString page = AppInfo::contributeUrl();
    label->setText(QStringLiteral("<a href='%1'>%2</a>").arg(page, AppInfo::shortUrl(page)));
    notice.show();

    // Emitting the signal stands in for a click, so the test needn't know where the link is drawn.
    Q_EMIT label->linkActivated(page);
    QCOMPARE(catcher.urls, QList<QUrl>{ QUrl(page) });
    QVERIFY(notice.isVisible());
    QTimer *timer = countdownTimer(notice);
    QVERIFY(timer && timer->isActive());
}

void TestDialogs::noticeRetextsAndKeepsMessage()
{
    DialogNotice notice(nullptr, QPixmap());
    auto *label = child<QLabel>(notice, "labelAdvice");
    auto *button = child<QPushButton>(notice, "buttonOkay");
    auto *checkBox = child<QCheckBox>(notice, "checkBox");
    QVERIFY(label && button && checkBox);
    const QString message = QStringLiteral("<b>Thank you!</b>");
    label->setText(message);
    notice.show();

    LanguageManager::instance()->setLanguage(QStringLiteral("de_DE"));
    // The language change reaches the dialog as an event, so the first text is polled; once it has
    // changed, the others can be compared directly.
    QTRY_COMPARE(checkBox->text(), QStringLiteral("Diese Meldung nicht mehr anzeigen."));
    QCOMPARE(button->text(), QStringLiteral("Schließen"));
    QCOMPARE(notice.windowTitle(), QStringLiteral("Hinweis"));
    // Only the dialog's own texts are translated again. A message set from outside must stay as it
    // was.
    QCOMPARE(label->text(), message);

    LanguageManager::instance()->setLanguage(QStringLiteral("en_UK"));
    QTRY_COMPARE(checkBox->text(), QStringLiteral("Don't show this message again."));
    QCOMPARE(button->text(), QStringLiteral("Close"));
}

void TestDialogs::startIgnoresEscapeAndCloseUntilFinished()
{
    DialogStart dialog(nullptr, startFlags);
    auto *stack = child<QStackedWidget>(dialog, "stackedWidget");
    auto *next = child<QPushButton>(dialog, "buttonNext");
    QVERIFY(stack && next);
    QVERIFY(dialog.isVisible());
    QCOMPARE(stack->currentIndex(), 0);

    // On both pages Escape and close() are refused without changing the page. The first click on
    // Next then leads to page 1, and the second finishes the dialog, which hides but stays on page
    // 1.
    for (int page = 0; page < 2; ++page) {
        QTest::keyClick(next, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.close());
        QVERIFY(dialog.isVisible());
        QCOMPARE(stack->currentIndex(), page);
        QTest::mouseClick(next, Qt::LeftButton);
    }
    QVERIFY(!dialog.isVisible());
    QCOMPARE(stack->currentIndex(), 1);
}

void TestDialogs::startStoresVersionCheckChoice_data()
{
    QTest::addColumn<bool>("expected");

    QTest::newRow("ticked") << true;
    QTest::newRow("unticked") << false;
}

void TestDialogs::startStoresVersionCheckChoice()
{
#if !PARLEVO_VERSION_CHECK
    QSKIP("built without the version check");
#endif
    QFETCH(bool, expected);
    ConfigStore *store = ConfigStore::instance();
    // Starting from the opposite value makes sure that a match at the end was written by the
    // dialog.
    store->set(VersionCheckAuto, !expected);
    {
        // The inner block matters: the choice is stored when the dialog is destroyed, not when it
        // hides, so the store still holds the old value after the last click.
        DialogStart dialog(nullptr, startFlags);
        auto *next = child<QPushButton>(dialog, "buttonNext");
        auto *option = child<QCheckBox>(dialog, "checkBoxFinal");
        QVERIFY(next && option);
        QTest::mouseClick(next, Qt::LeftButton);
        QVERIFY(option->isVisible());
        // On Linux the user opts in.
        QCOMPARE(option->isChecked(), AppInfo::versionCheckByDefault());
        // The box starts from the default and not from the stored value, so a click is needed only
        // in the row that differs from the default.
        if (option->isChecked() != expected)
            QTest::mouseClick(option, Qt::LeftButton);
        QTest::mouseClick(next, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(store->get(VersionCheckAuto).toBool(), !expected);
    }
    QCOMPARE(store->get(VersionCheckAuto).toBool(), expected);
}

void TestDialogs::startOpensInStoredLanguage_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("nextText");

    QTest::newRow("catalogue exists")
        << QStringLiteral("de_DE") << QStringLiteral("de_DE") << QStringLiteral("&Weiter");
    // A stored language without a catalogue falls back to en_UK, and the fallback also replaces
    // the stored value.
    QTest::newRow("no catalogue") << QStringLiteral("sv_SE") << QStringLiteral("en_UK")
                                  << QStringLiteral("&Next");
}

void TestDialogs::startOpensInStoredLanguage()
{
    QFETCH(QString, stored);
    QFETCH(QString, selected);
    QFETCH(QString, nextText);
    ConfigStore::instance()->set(MiscLanguage, stored);

    DialogStart dialog(nullptr, startFlags);
    auto *list = child<QTreeWidget>(dialog, "listLocale");
    auto *next = child<QPushButton>(dialog, "buttonNext");
    QVERIFY(list && next);
    QVERIFY(list->currentItem());
    QCOMPARE(list->currentItem()->text(0), selected);
    QCOMPARE(storedLanguage(), selected);
    QTRY_COMPARE(next->text(), nextText);
}

void TestDialogs::startChoosingLanguageSwitchesAndStores()
{
#if !PARLEVO_VERSION_CHECK
    QSKIP("built without the version check");
#endif
    DialogStart dialog(nullptr, startFlags);
    auto *list = child<QTreeWidget>(dialog, "listLocale");
    auto *next = child<QPushButton>(dialog, "buttonNext");
    auto *option = child<QCheckBox>(dialog, "checkBoxFinal");
    auto *browser = child<QTextBrowser>(dialog, "textBrowser");
    QVERIFY(list && next && option && browser);
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(list->headerItem()->text(1), QStringLiteral("Language"));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("thank you for your confidence")));

    clickRow(list, QStringLiteral("de_DE"));
    // The store and the browser text change during the click itself, while the headers and buttons
    // follow with the language change event and are polled.
    QCOMPARE(storedLanguage(), QStringLiteral("de_DE"));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Vertrauen")));
    QTRY_COMPARE(list->headerItem()->text(1), QStringLiteral("Sprache"));
    QCOMPARE(list->headerItem()->text(2), QStringLiteral("Land"));
    QCOMPARE(next->text(), QStringLiteral("&Weiter"));
    QCOMPARE(option->text(), QStringLiteral("Automatisch nach neuen Versionen suchen"));

    // The links keep their addresses and show them without the scheme.
    const QString html = browser->toHtml();
    QVERIFY(html.contains(AppInfo::productsUrl()));
    QVERIFY(html.contains(AppInfo::contactUrl()));
    const QString text = browser->toPlainText();
    QVERIFY(text.contains(AppInfo::shortUrl(AppInfo::productsUrl())));
    QVERIFY(text.contains(AppInfo::shortUrl(AppInfo::contactUrl())));
    QVERIFY(!text.contains(QStringLiteral("https:")));

    clickRow(list, QStringLiteral("en_UK"));
    QCOMPARE(storedLanguage(), QStringLiteral("en_UK"));
    QTRY_COMPARE(list->headerItem()->text(1), QStringLiteral("Language"));
    QCOMPARE(next->text(), QStringLiteral("&Next"));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("thank you for your confidence")));
}

void TestDialogs::startMovesWhenDragged()
{
    DialogStart dialog(nullptr, startFlags);
    auto *banner = child<QLabel>(dialog, "labelVersion");
    QVERIFY(banner);
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QPoint before = dialog.pos();
    const QPoint grip(5, 5);

    QTest::mousePress(banner, Qt::LeftButton, {}, grip);
    QTest::mouseMove(banner, grip + QPoint(30, 20));
    QTest::mouseRelease(banner, Qt::LeftButton, {}, grip + QPoint(30, 20));
    // Positions are relative to the banner, so the window must move by exactly the pointer's
    // offset. The move is polled because the window system may apply it later.
    QTRY_COMPARE(dialog.pos(), before + QPoint(30, 20));
}

void TestDialogs::startHasFrameBannerAndNoGap()
{
    DialogStart dialog(nullptr, startFlags);
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *banner = child<QLabel>(dialog, "labelVersion");
    QVERIFY(banner);
    QCOMPARE(banner->pixmap().size(), QPixmap(QStringLiteral(":/img/custom/titlebar.png")).size());
    QVERIFY(!banner->pixmap().isNull());

#if PARLEVO_VERSION_CHECK
    // The check box's icon is a real picture: a missing one would leave a blank before the text.
    auto *box = child<QCheckBox>(dialog, "checkBoxFinal");
    QVERIFY(box);
    QVERIFY(!box->icon().pixmap(box->iconSize()).isNull());
#endif

    // A thin frame of its own, since the window system draws none without a title bar.
    const QImage image = dialog.grab().toImage();
    // The reference pixel lies three rows below the top edge, inside the frame.
    const QColor inside = image.pixelColor(image.width() / 2, 3);
    for (const QPoint &edge : { QPoint(image.width() / 2, 0), QPoint(0, image.height() / 2),
             QPoint(image.width() - 1, image.height() / 2),
             QPoint(image.width() / 2, image.height() - 1) }) {
        // The middle of each edge must be darker than the inside by more than 40 of 255 lightness
        // steps: with 200 inside, an edge may reach 159 at most.
        QVERIFY2(image.pixelColor(edge).lightness() + 40 < inside.lightness(),
            qPrintable(QStringLiteral("%1,%2").arg(edge.x()).arg(edge.y())));
    }
}

// Widgets need a QApplication, which this macro creates. The moc include below it is required
// because classes with Q_OBJECT are defined in a .cpp file.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
