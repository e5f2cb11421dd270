#include "app/look.h"
#include "config/configkey.h"
#include "config/configstore.h"
#include "locale/languagemanager.h"
#include "mainwindow/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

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
    return clipped;
}

} // namespace

class TestClipping final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void nothingIsClipped_data();
    void nothingIsClipped();
    void minimumSizeFitsASmallScreen();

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
    LanguageManager::instance()->setLanguage(u"en_UK"_s);
}

// A 1280 by 720 screen at a scale of 1.5 is 853 by 480: the window's least size, in English,
// with the explorer dock beside the list, fits its width (and its height but for a few pixels).
void TestClipping::minimumSizeFitsASmallScreen()
{
    LanguageManager::instance()->setLanguage(u"en_UK"_s);
    MainWindow window;
    window.setupWindow();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
    QVERIFY2(least.width() <= 853 && least.height() <= 490,
        qPrintable(u"%1x%2"_s.arg(least.width()).arg(least.height())));
}

QTEST_MAIN(TestClipping)
#include "tst_clipping.moc"
