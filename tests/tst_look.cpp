#include "app/look.h"
#include "app/splashframe.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// What a dark desktop colour scheme hands the program: light text on dark backgrounds, for the
// application and, as a platform theme does, for single widget classes.
QPalette darkPalette()
{
    QPalette dark(QColor(0xee, 0xee, 0xee), QColor(0x2a, 0x2a, 0x2a));
    for (const auto role : { QPalette::Base, QPalette::AlternateBase, QPalette::Window,
             QPalette::Button, QPalette::ToolTipBase }) {
        dark.setColor(role, QColor(0x20, 0x20, 0x20));
    }
    for (const auto role : { QPalette::Text, QPalette::WindowText, QPalette::ButtonText,
             QPalette::ToolTipText, QPalette::PlaceholderText }) {
        dark.setColor(role, QColor(0xf0, 0xf0, 0xf0));
    }
    return dark;
}

// Lightness of a colour laid on white, so a half-transparent placeholder counts as it shows.
int shownLightness(const QColor &colour)
{
    const double alpha = colour.alphaF();
    return int(colour.lightness() * alpha + 255 * (1 - alpha));
}

} // namespace

class TestLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void darkSchemeDoesNotLeakIn_data();
    void darkSchemeDoesNotLeakIn();
    void paletteKeepsTheProgramsColours();
    void themeChangeDoesNotBringTheDesktopBack();
    void disabledControlsLookDisabled_data();
    void disabledControlsLookDisabled();
    void splashIsPaintedWhileExposed();
};

void TestLook::darkSchemeDoesNotLeakIn_data()
{
    QTest::addColumn<QString>("widgetClass");
    QTest::newRow("radio button") << u"QRadioButton"_s;
    QTest::newRow("check box") << u"QCheckBox"_s;
    QTest::newRow("label") << u"QLabel"_s;
    QTest::newRow("list") << u"QListWidget"_s;
    QTest::newRow("table (log)") << u"QTableWidget"_s;
    QTest::newRow("tree (explorer)") << u"QTreeView"_s;
    QTest::newRow("line edit") << u"QLineEdit"_s;
}

void TestLook::darkSchemeDoesNotLeakIn()
{
    QFETCH(QString, widgetClass);
    const QPalette dark = darkPalette();
    QApplication::setPalette(dark);
    for (const char *name : { "QAbstractButton", "QRadioButton", "QCheckBox", "QLabel",
             "QAbstractItemView", "QLineEdit" })
        QApplication::setPalette(dark, name);
    Look::applyLook();

    std::unique_ptr<QWidget> widget;
    if (widgetClass == u"QRadioButton")
        widget = std::make_unique<QRadioButton>(u"Radio"_s);
    else if (widgetClass == u"QCheckBox")
        widget = std::make_unique<QCheckBox>(u"Check"_s);
    else if (widgetClass == u"QLabel")
        widget = std::make_unique<QLabel>(u"Label"_s);
    else if (widgetClass == u"QListWidget")
        widget = std::make_unique<QListWidget>();
    else if (widgetClass == u"QTableWidget")
        widget = std::make_unique<QTableWidget>(2, 2);
    else if (widgetClass == u"QTreeView")
        widget = std::make_unique<QTreeView>();
    else
        widget = std::make_unique<QLineEdit>();
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget.get()));

    // Every colour text is drawn with is dark, and every background it is drawn on is light.
    const QPalette palette = widget->palette();
    for (const auto group : { QPalette::Active, QPalette::Inactive }) {
        for (const auto role :
            { QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText }) {
            QVERIFY2(palette.color(group, role).lightness() < 100,
                qPrintable(u"text role %1 group %2"_s.arg(role).arg(group)));
        }
        for (const auto role : { QPalette::Window, QPalette::Base, QPalette::AlternateBase,
                 QPalette::Button, QPalette::ToolTipBase }) {
            QVERIFY2(palette.color(group, role).lightness() > 200,
                qPrintable(u"background role %1 group %2"_s.arg(role).arg(group)));
        }
        QVERIFY(shownLightness(palette.color(group, QPalette::PlaceholderText)) < 200);
        // Selected rows: light text on a darker highlight.
        QVERIFY(palette.color(group, QPalette::HighlightedText).lightness()
            > palette.color(group, QPalette::Highlight).lightness());
    }
    // Disabled text stays readable but greyer than the background it sits on.
    QVERIFY(palette.color(QPalette::Disabled, QPalette::Text).lightness()
        < palette.color(QPalette::Disabled, QPalette::Base).lightness());
}

void TestLook::paletteKeepsTheProgramsColours()
{
    QApplication::setPalette(darkPalette());
    Look::applyLook();
    const QPalette palette = QApplication::palette();
    QCOMPARE(palette.color(QPalette::Active, QPalette::Window), QColor(0xfbfbfb));
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::Window), QColor(0xeeeeee));
    QCOMPARE(palette.color(QPalette::Active, QPalette::Highlight), QColor(0x8a9aa7));
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::Button), QColor(0xd8d8d8));
    QCOMPARE(palette.color(QPalette::Active, QPalette::Link), QColor(0x5a8026));
    QVERIFY(qApp->styleSheet().startsWith(u"QGroupBox,QPushButton,QToolButton{"_s));
}

void TestLook::themeChangeDoesNotBringTheDesktopBack()
{
    Look::applyLook();
    QRadioButton radio(u"Radio"_s);
    radio.show();
    QVERIFY(QTest::qWaitForWindowExposed(&radio));
    // What Qt does when the desktop switches its scheme: the theme's class palettes come back,
    // and every widget hears of the change.
    QApplication::setPalette(darkPalette(), "QRadioButton");
    QTRY_VERIFY(radio.palette().color(QPalette::WindowText).lightness() > 200);
    QEvent change(QEvent::ThemeChange);
    QApplication::sendEvent(&radio, &change);
    QTRY_VERIFY(radio.palette().color(QPalette::WindowText).lightness() < 100);
    QCOMPARE(radio.palette().color(QPalette::Active, QPalette::Window), QColor(0xfbfbfb));
}

void TestLook::disabledControlsLookDisabled_data()
{
    QTest::addColumn<QString>("widgetClass");
    QTest::newRow("push button") << u"QPushButton"_s;
    QTest::newRow("tool button") << u"QToolButton"_s;
    QTest::newRow("check box") << u"QCheckBox"_s;
    QTest::newRow("label") << u"QLabel"_s;
}

// Under the program's style sheet, the text of a disabled control is drawn clearly paler than
// the same control's enabled text (the sheet's colours once hid the palette's disabled group).
void TestLook::disabledControlsLookDisabled()
{
    QFETCH(QString, widgetClass);
    Look::applyLook();
    const auto make = [&widgetClass]() -> std::unique_ptr<QWidget> {
        if (widgetClass == u"QPushButton")
            return std::make_unique<QPushButton>(u"MMMM Load"_s);
        if (widgetClass == u"QToolButton") {
            auto button = std::make_unique<QToolButton>();
            button->setText(u"MMMM Load"_s);
            return button;
        }
        if (widgetClass == u"QCheckBox")
            return std::make_unique<QCheckBox>(u"MMMM Load"_s);
        return std::make_unique<QLabel>(u"MMMM Load"_s);
    };
    // The darkest pixel of the widget is its text.
    const auto darkest = [](QWidget *widget) {
        const QImage image = widget->grab().toImage();
        int least = 255;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                least = std::min(least, image.pixelColor(x, y).lightness());
        }
        return least;
    };
    const std::unique_ptr<QWidget> enabled = make();
    const std::unique_ptr<QWidget> disabled = make();
    disabled->setEnabled(false);
    enabled->show();
    disabled->show();
    QVERIFY(QTest::qWaitForWindowExposed(enabled.get()));
    QVERIFY(QTest::qWaitForWindowExposed(disabled.get()));
    const int shown = darkest(enabled.get());
    const int greyed = darkest(disabled.get());
    QVERIFY2(greyed > shown + 60, qPrintable(u"enabled %1, disabled %2"_s.arg(shown).arg(greyed)));
}

void TestLook::splashIsPaintedWhileExposed()
{
    // Records whether the splash's content reached an exposed window before it went away.
    struct Watcher : QObject
    {
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            auto *frame = qobject_cast<SplashFrame *>(watched);
            if (frame && event->type() == QEvent::Show) {
                ++shows;
                connect(frame, &SplashFrame::painted, this, [this] { ++paints; });
            }
            return false;
        }
        int shows = 0;
        int paints = 0;
    } watcher;
    qApp->installEventFilter(&watcher);
    QPixmap picture(120, 60);
    picture.fill(Qt::green);
    showSplash(u"Version: 1\nNotice"_s, picture);
    qApp->removeEventFilter(&watcher);
    QCOMPARE(watcher.shows, 1);
    QCOMPARE(watcher.paints, 1);

    // A frame that is never exposed ends the wait at its bound instead of hanging the start.
    SplashFrame hidden(picture, nullptr, Qt::Widget);
    QVERIFY(!hidden.waitUntilPainted(50));
}

QTEST_MAIN(TestLook)
#include "tst_look.moc"
