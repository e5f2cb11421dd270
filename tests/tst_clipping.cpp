#include "app/look.h"
#include "config/configkey.h"
#include "config/configstore.h"
#include "locale/languagemanager.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/wraplayout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The widgets that show a text of their own and are seen at the window's present size: where
// one has less room than its text asks for, that text is cut.
QStringList clippedTexts(QWidget *window)
{
    QStringList clipped;
    const auto check = [&](QWidget *widget, const QString &text) {
        if (text.isEmpty() || !widget->isVisibleTo(window))
            return;
        const QSize wanted = widget->sizeHint();
        if (widget->width() < wanted.width() || widget->height() < wanted.height()) {
            clipped.append(u"%1 \"%2\": %3x%4 < %5x%6"_s.arg(widget->objectName(), text)
                               .arg(widget->width())
                               .arg(widget->height())
                               .arg(wanted.width())
                               .arg(wanted.height()));
        }
    };
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        check(button, button->text());
    for (QLabel *label : window->findChildren<QLabel *>()) {
        // A label that wraps its words gets the height its width needs, not its one-line width.
        if (label->wordWrap())
            continue;
        check(label, label->text());
    }
    // A combo box shows one of its items at a time: each of them must fit its field.
    for (QComboBox *combo : window->findChildren<QComboBox *>()) {
        if (combo->isEditable() || !combo->isVisibleTo(window))
            continue;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.subControls = QStyle::SC_All;
        const int room = combo->style()
                             ->subControlRect(
                                 QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                             .width();
        for (int i = 0; i < combo->count(); ++i) {
            const QString text = combo->itemText(i);
            int wanted = combo->fontMetrics().horizontalAdvance(text);
            if (!combo->itemIcon(i).isNull())
                wanted += combo->iconSize().width() + 4;
            if (room < wanted)
                clipped.append(u"%1 item \"%2\": %3 < %4"_s.arg(combo->objectName(), text)
                                   .arg(room)
                                   .arg(wanted));
        }
    }
    return clipped;
}

// Whether a widget's picture holds anything darker than the toolbar's light background.
bool hasInk(const QImage &picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qGray(picture.pixel(x, y)) < 180)
                return true;
        }
    }
    return false;
}

} // namespace

class TestClipping final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void nothingIsClipped_data();
    void nothingIsClipped();
    void minimumSizeFitsASmallScreen_data();
    void minimumSizeFitsASmallScreen();
    void rowWrapsWhereNarrow();
    void smallPageShowsWhole();

private:
    QTemporaryDir dataDir;
};

void TestClipping::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dataDir.isValid());
    QVERIFY(QDir::setCurrent(dataDir.path()));
    ConfigStore::instance()->set(VersionCheckAuto, false);
    // The program's style sheet sets the fonts and paddings the texts are measured with.
    Look::applyLook();
    LanguageManager::instance()->loadLanguages(QStringLiteral(PARLEVO_BUILD_DIR "/locale"));
    QVERIFY(LanguageManager::instance()->findLanguage(u"de_DE"_s));
}

void TestClipping::nothingIsClipped_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("atMinimum");
    for (const QString &language : { u"en_UK"_s, u"de_DE"_s }) {
        QTest::addRow("%s, first-start size", qPrintable(language)) << language << false;
        QTest::addRow("%s, minimum size", qPrintable(language)) << language << true;
    }
}

// Every button, label and check box shows its whole text, at the size of the first start
// (1072 by 605) and at the window's minimum size, in English and in German.
void TestClipping::nothingIsClipped()
{
    QFETCH(QString, language);
    QFETCH(bool, atMinimum);
    LanguageManager::instance()->setLanguage(language);
    MainWindow window;
    window.setupWindow();
    window.resize(atMinimum ? window.minimumSize() : QSize(1072, 605));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (atMinimum)
        QCOMPARE(window.size(), window.minimumSize());
    const QStringList clipped = clippedTexts(&window);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u"\n"_s)));
    // The name filter shows a pattern of two kinds whole.
    auto *filter = window.findChild<QLineEdit *>(u"lineEditFileFilter"_s);
    QVERIFY(filter->width() > filter->fontMetrics().horizontalAdvance(u"*.jpg; *.png"_s) + 8);
    // An action the toolbar has no room for is reached through its extension button, which then
    // shows and draws its arrow.
    auto *toolBar = window.findChild<QToolBar *>(u"toolBar"_s);
    bool overflows = false;
    for (QAction *action : toolBar->actions()) {
        QWidget *button = toolBar->widgetForAction(action);
        overflows = overflows || (action->isVisible() && button && !button->isVisible());
    }
    if (overflows) {
        auto *extension = toolBar->findChild<QWidget *>(u"qt_toolbar_ext_button"_s);
        QVERIFY(extension && extension->isVisible());
        QVERIFY(hasInk(extension->grab().toImage()));
    }
    LanguageManager::instance()->setLanguage(u"en_UK"_s);
}

void TestClipping::minimumSizeFitsASmallScreen_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en_UK") << u"en_UK"_s;
    QTest::newRow("de_DE") << u"de_DE"_s;
}

// A 1280 by 720 screen at a scale of 1.5 is 853 by 480: the window's least size, in English and
// in German, with the explorer dock beside the list, fits its width (and its height but for a
// few pixels).
void TestClipping::minimumSizeFitsASmallScreen()
{
    QFETCH(QString, language);
    LanguageManager::instance()->setLanguage(language);
    MainWindow window;
    window.setupWindow();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
    LanguageManager::instance()->setLanguage(u"en_UK"_s);
    QVERIFY2(least.width() <= 853 && least.height() <= 490,
        qPrintable(u"%1x%2"_s.arg(least.width()).arg(least.height())));
}

// A row of buttons keeps one line while it fits and carries on in a further line where it does
// not, every button at its whole width, the lines one below the other.
void TestClipping::rowWrapsWhereNarrow()
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *row = new QHBoxLayout;
    row->setObjectName(u"row"_s);
    row->addStretch();
    QList<QPushButton *> buttons;
    for (const QString &text : { u"First button"_s, u"Second button"_s, u"Third"_s }) {
        buttons.append(new QPushButton(text, &window));
        row->addWidget(buttons.last());
    }
    column->addLayout(row);
    auto *below = new QPushButton(u"Below"_s, &window);
    column->addWidget(below);
    column->addStretch();
    WrapLayout *wrap = WrapLayout::replaceRow(column, row, Qt::AlignRight);
    QVERIFY(wrap);
    QCOMPARE(wrap->objectName(), u"row"_s);
    QCOMPARE(column->indexOf(wrap), 0);
    QCOMPARE(wrap->count(), 4);

    const auto placeAt = [&](int width) {
        window.resize(width, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        column->activate();
        for (QPushButton *button : buttons)
            QCOMPARE(button->width(), button->sizeHint().width());
    };

    placeAt(wrap->sizeHint().width() + 100);
    QCOMPARE(buttons[1]->y(), buttons[0]->y());
    QCOMPARE(buttons[2]->y(), buttons[0]->y());
    // The stretch takes the spare width, so the buttons end at the right edge.
    QCOMPARE(buttons[2]->geometry().right(), column->contentsRect().right());

    placeAt(buttons[0]->sizeHint().width() + buttons[1]->sizeHint().width() / 2 + 20);
    QVERIFY(buttons[1]->y() >= buttons[0]->geometry().bottom());
    // The lines without the stretch are aligned to the right, as asked.
    QCOMPARE(buttons[1]->geometry().right(), column->contentsRect().right());
    QVERIFY(below->y() > buttons[2]->geometry().bottom());
    QVERIFY(wrap->heightForWidth(window.width()) > wrap->minimumSize().height());
    QVERIFY(wrap->minimumSize().width() >= buttons[1]->sizeHint().width());
}

// The page area is as large as the page shown: at the size of the README's pictures, a page that
// fits the area shows without scroll bars, whatever the size of the largest page.
void TestClipping::smallPageShowsWhole()
{
    LanguageManager::instance()->setLanguage(u"en_UK"_s);
    MainWindow window;
    window.setupWindow();
    window.resize(1180, 680);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *kinds = window.findChild<QComboBox *>(u"comboBoxRules"_s);
    auto *pages = window.findChild<QStackedWidget *>(u"stackedWidgetRules"_s);
    auto *area = window.findChild<QScrollArea *>(u"scrollAreaRulePage"_s);
    int fitting = 0;
    for (int i = 0; i < kinds->count(); ++i) {
        kinds->setCurrentIndex(i);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QSize wanted = pages->currentWidget()->sizeHint();
        if (wanted.width() > area->width() || wanted.height() > area->height())
            continue;
        ++fitting;
        QTRY_VERIFY2(
            !area->horizontalScrollBar()->isVisible() && !area->verticalScrollBar()->isVisible(),
            qPrintable(kinds->currentText()));
    }
    // Most pages are small; the test means nothing if none of them fits.
    QVERIFY(fitting > kinds->count() / 2);
}

QTEST_MAIN(TestClipping)
#include "tst_clipping.moc"
