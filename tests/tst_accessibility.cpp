/*
 * Builds the main window and the dialogs and checks what keyboard and screen reader users depend
 * on: accessible names, tooltips, their translation and the tab order. Each test gets its windows
 * from build() by class name and inspects the live widgets. Faults in names and tips are gathered
 * into one message, so a single run reports them together. The windows share the process-wide
 * ConfigStore and LanguageManager, which are prepared before the first test and destroyed after
 * the last.
 */
#include "config/configstore.h"
#include "dialogs/dialogeditnames.h"
#include "dialogs/dialogimportnames.h"
#include "dialogs/dialognotice.h"
#include "dialogs/dialogsettings.h"
#include "dialogs/dialogstart.h"
#include "engine/namelistmatch.h"
#include "locale/languagemanager.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/progressdialog.h"

#include "buildconfig.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString builtCatalogues = QStringLiteral(PARLEVO_BUILD_DIR "/locale");

// Qt's own parts of a widget (a spin box's editor, a combo box's popup list, a tab bar's scroll
// arrows) are named and reached through the widget they belong to.
bool isPartOfAnother(const QWidget *widget)
{
    // Only the direct parent is looked at, and a null parent simply fails the casts. The popup's
    // container is a private Qt class, so it is matched by name; the container and its direct
    // children both count as parts.
    const QWidget *parent = widget->parentWidget();
    return qobject_cast<const QAbstractSpinBox *>(parent) || qobject_cast<const QComboBox *>(parent)
        || qobject_cast<const QTabBar *>(parent) || widget->inherits("QComboBoxPrivateContainer")
        || (parent && parent->inherits("QComboBoxPrivateContainer"));
}

// Gives text such as: QToolButton "name" in MainWindow. The class comes from the meta-object, so a
// class without Q_OBJECT appears as its nearest base that has it.
QString describe(const QWidget *widget)
{
    return QString::fromLatin1(widget->metaObject()->className()) + u" \""_s + widget->objectName()
        + u"\" in "_s + QString::fromLatin1(widget->window()->metaObject()->className());
}

// Every widget below top that can take the keyboard focus, shown or on a hidden page.
QList<QWidget *> focusableWidgets(QWidget *top)
{
    QList<QWidget *> found;
    const QList<QWidget *> children = top->findChildren<QWidget *>();
    for (QWidget *widget : children) {
        // Wheel and click focus count here too, while the tab order test asks for Qt::TabFocus.
        if (widget->focusPolicy() != Qt::NoFocus && !isPartOfAnother(widget))
            found.append(widget);
    }
    return found;
}

// Push buttons, tool buttons and lists say what they do when the pointer rests on them; check
// boxes and radio buttons say it in their own text.
bool needsToolTip(const QWidget *widget)
{
    return qobject_cast<const QPushButton *>(widget) || qobject_cast<const QToolButton *>(widget)
        || qobject_cast<const QAbstractItemView *>(widget);
}

// Asks the accessibility interface, not the widget's property, so a name Qt derives from a
// button's text counts as well. A widget without an interface yields an empty name, which
// everyFocusableWidgetIsNamed() reports as missing.
QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name).trimmed() : QString();
}

// Marks every text of the program's own catalogue contexts, to see which names are translated.
class MarkingTranslator final : public QTranslator
{
public:
    // No catalogue is loaded, so the base class would answer true, and installTranslator() would
    // then send no language change: the windows would keep their old texts.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // QObject also begins with Q but is let through to be marked. The null string tells Qt
        // that this translator has no entry.
        if (qstrncmp(context, "Q", 1) == 0 && qstrcmp(context, "QObject") != 0)
            return QString(); // Qt's own texts
        return u"\u00bb"_s + QString::fromUtf8(sourceText);
    }
};

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void everyFocusableWidgetIsNamed_data();
    void everyFocusableWidgetIsNamed();
    void fileListButtonsHaveTheirOwnNames();
    void namesAndTipsAreTranslated();
    void tabOrderFollowsTheLayout_data();
    void tabOrderFollowsTheLayout();

private:
    std::unique_ptr<QWidget> build(const QString &which);

    // The current folder for the whole run, so relative paths end up here; it is deleted with the
    // test object.
    QTemporaryDir dataDir;
};

void TestAccessibility::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dataDir.isValid());
    QVERIFY(QDir::setCurrent(dataDir.path()));
    ConfigStore::instance()->set(VersionCheckAuto, false);
    LanguageManager::instance()->loadLanguages(builtCatalogues);
}

void TestAccessibility::cleanupTestCase()
{
    // The reverse of the order in which initTestCase() first uses them.
    LanguageManager::destroyInstance();
    ConfigStore::destroyInstance();
}

// Returns the window unshown and owned by the caller. A name without a branch of its own, as
// "DialogNotice" is, ends at the last line.
std::unique_ptr<QWidget> TestAccessibility::build(const QString &which)
{
    if (which == u"MainWindow") {
        auto window = std::make_unique<MainWindow>();
        window->setupWindow();
        return window;
    }
    if (which == u"DialogSettings")
        return std::make_unique<DialogSettings>(nullptr);
    if (which == u"DialogStart")
        return std::make_unique<DialogStart>(nullptr, Qt::CustomizeWindowHint);
    if (which == u"ProgressDialog")
        return std::make_unique<ProgressDialog>(nullptr);
    if (which == u"DialogEditNames")
        return std::make_unique<DialogEditNames>(
            QStringList{ u"a.jpg"_s }, QStringList{ u"b.jpg"_s }, nullptr);
    // The match pairs nothing: 0 matched plus 1 left over makes up the single line, and likewise
    // the single file.
    if (which == u"DialogImportNames")
        return std::make_unique<DialogImportNames>(u"names.csv"_s, QStringList{ u"x,y"_s },
            QVector<int>{ 1 }, NameListMatch{ { -1 }, { 0 }, { 0 }, 0 }, QStringList{ u"a.jpg"_s },
            nullptr);
    return std::make_unique<DialogNotice>(nullptr, QPixmap(u":/img/contribute.png"_s));
}

void TestAccessibility::everyFocusableWidgetIsNamed_data()
{
    QTest::addColumn<QString>("which");
    for (const char *which :
        { "MainWindow", "DialogSettings", "DialogStart", "DialogNotice", "ProgressDialog",
            "DialogEditNames", "DialogImportNames" })
        QTest::newRow(which) << QString::fromLatin1(which);
}

void TestAccessibility::everyFocusableWidgetIsNamed()
{
    QFETCH(QString, which);
    const std::unique_ptr<QWidget> top = build(which);
    const QList<QWidget *> widgets = focusableWidgets(top.get());
    // Without widgets the loop would find nothing missing and the test would pass.
    QVERIFY(!widgets.isEmpty());
    QStringList missing;
    for (QWidget *widget : widgets) {
        if (accessibleName(widget).isEmpty())
            missing << describe(widget) + u": no accessible name"_s;
        if (needsToolTip(widget) && widget->toolTip().trimmed().isEmpty())
            missing << describe(widget) + u": no tooltip"_s;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
}

// Both lists have Up, Remove, Down and Clear buttons, so a name such as "Up" alone would not tell
// a listener which list it acts on.
void TestAccessibility::fileListButtonsHaveTheirOwnNames()
{
    const std::unique_ptr<QWidget> window = build(u"MainWindow"_s);
    QStringList names;
    for (const char *name : { "listWidgetFiles", "buttonFileListUp", "buttonFileListRemove",
             "buttonFileListDown", "buttonFileListClear", "buttonRuleListUp",
             "buttonRuleListRemove", "buttonRuleListDown", "buttonRuleListClear" }) {
        auto *widget = window->findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(widget, name);
        names << accessibleName(widget);
    }
    // The set drops repeats: if two of the nine widgets shared a name, it would hold 8 against 9.
    QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());
}

void TestAccessibility::namesAndTipsAreTranslated()
{
    // The windows are built before the translator is installed, so a text set once and not renewed
    // on a language change is caught too.
    const std::unique_ptr<QWidget> window = build(u"MainWindow"_s);
    const std::unique_ptr<QWidget> settings = build(u"DialogSettings"_s);
    const std::unique_ptr<QWidget> editNames = build(u"DialogEditNames"_s);
    const std::unique_ptr<QWidget> importNames = build(u"DialogImportNames"_s);
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // QApplication posts the language change to the top-level windows; it has to be delivered
    // before the texts are read.
    QCoreApplication::processEvents();
    QStringList untranslated;
    for (QWidget *top : { window.get(), settings.get(), editNames.get(), importNames.get() }) {
        for (QWidget *widget : focusableWidgets(top)) {
            // Reads the property here, so only names set explicitly are checked; empty ones are
            // left to everyFocusableWidgetIsNamed().
            const QString name = widget->accessibleName();
            if (!name.isEmpty() && !name.startsWith(u'\u00bb'))
                untranslated << describe(widget) + u" name "_s + name;
            const QString tip = widget->toolTip();
            if (!tip.isEmpty() && !tip.startsWith(u'\u00bb'))
                untranslated << describe(widget) + u" tooltip "_s + tip;
        }
    }
    // Comes before the check, because a failing QVERIFY2 leaves the function at once.
    QCoreApplication::removeTranslator(&translator);
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(u'\n')));
}

void TestAccessibility::tabOrderFollowsTheLayout_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QStringList>("expected");
    // These must come in this order, with anything another part of the window adds allowed
    // between them; "field" is a rule page's field.
    QTest::newRow("main window") << u"MainWindow"_s
                                 << QStringList{ u"comboBoxRules"_s, u"field"_s, u"buttonAddRule"_s,
                                        u"treeWidgetRules"_s, u"buttonRuleListUp"_s,
                                        u"buttonRuleListRemove"_s, u"buttonRuleListDown"_s,
                                        u"buttonRuleListClear"_s, u"lineEditFileFilter"_s,
                                        u"listWidgetFiles"_s, u"buttonFileListUp"_s,
                                        u"buttonFileListRemove"_s, u"buttonFileListDown"_s,
                                        u"buttonFileListClear"_s, u"buttonPreview"_s,
                                        u"buttonRename"_s, u"tableWidgetLog"_s,
                                        u"checkBoxSaveLog"_s, u"checkBoxDebug"_s };
    QTest::newRow("settings") << u"DialogSettings"_s
                              << QStringList{ u"listWidget"_s, u"checkBoxEnableAutoStart"_s,
                                     u"checkBoxMinimizeOnStart"_s, u"checkBoxDisableSplash"_s,
                                     u"checkBoxRestoreLayout"_s, u"checkBoxRestoreGeometry"_s,
                                     u"checkBoxMinimizeToTrayicon"_s, u"pushButton"_s,
                                     u"pushButton_2"_s };
    QStringList welcome{ u"textBrowser"_s, u"buttonNext"_s };
#if PARLEVO_VERSION_CHECK
    // Position 1 puts the check box between the two others: textBrowser, checkBoxFinal,
    // buttonNext.
    welcome.insert(1, u"checkBoxFinal"_s);
#endif
    QTest::newRow("first start, welcome page") << u"DialogStart"_s << welcome;
}

void TestAccessibility::tabOrderFollowsTheLayout()
{
    QFETCH(QString, which);
    QFETCH(QStringList, expected);
    // Has to precede build(), since setTabOrder() warns while a window is being set up, for
    // instance when its two widgets are in different windows.
    QTest::failOnWarning(QRegularExpression(u"setTabOrder"_s));
    const std::unique_ptr<QWidget> top = build(which);
    // Moves the first-start dialog on by one page; windows without this button are left as they
    // are.
    if (auto *next = top->findChild<QPushButton *>(u"buttonNext"_s))
        next->click();
    // The walk below skips widgets that are not visible, so the window must really be on screen.
    top->show();
    QVERIFY(QTest::qWaitForWindowExposed(top.get()));
    QStringList chain;
    QWidget *widget = top.get();
    // The focus chain is a ring that leads back to the window itself, which ends the walk; the
    // limit of 500 keeps it finite in any case.
    for (int step = 0; step < 500; ++step) {
        widget = widget->nextInFocusChain();
        if (widget == top.get())
            break;
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled()
            && !isPartOfAnother(widget))
            chain << (widget->objectName().isEmpty() ? u"field"_s : widget->objectName());
    }
    // Each search starts just behind the last hit, so extra widgets may come between but none may
    // step back. For A then B, the chain A, x, B gives 0 and 2; in the chain B, A the search for B
    // starts at 2 and gives -1.
    qsizetype at = 0;
    for (const QString &name : expected) {
        at = chain.indexOf(name, at);
        QVERIFY2(at >= 0, qPrintable(name + u" out of order in: "_s + chain.join(u", "_s)));
        ++at;
    }
}

// Creates the application object that widgets need before running the tests; the include after it
// is required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
