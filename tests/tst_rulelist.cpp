/*
 * Drives a real MainWindow with simulated keys and clicks and checks that the rule chooser, the
 * stacked pages, the rule tree, the rule chain and the file list stay in step. The helpers find
 * widgets by object name, and the tests build on them: pick a kind, fill its page, press Add, then
 * compare the tree with ruleChain(). init() gives each test a fresh window and cleanup() deletes
 * it, so rules do not carry over from one test or data row to the next.
 */
#include "config/configkey.h"
#include "config/configstore.h"
#include "mainwindow/mainwindow.h"
#include "rules/ruleentry.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A German-like catalogue for context "Rules" whose names sort in another order than the
// English ones.
class RulesTranslator final : public QTranslator
{
public:
    // A QTranslator with no loaded file counts as empty, and installTranslator() would then return
    // false and send no LanguageChange event.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        static const QHash<QString, QString> texts = {
            { u"Trim"_s, u"Kürzen"_s },
            { u"Replace"_s, u"Ersetzen"_s },
            { u"Insert Text"_s, u"Einfügen"_s },
            { u"Enumerate"_s, u"Nummerieren"_s },
            { u"Change Case"_s, u"Schreibweise"_s },
            { u"Insert Metadata"_s, u"Metadaten"_s },
            { u"Start"_s, u"Anfang"_s },
            { u"Position"_s, u"Stelle"_s },
            { u"Length"_s, u"Länge"_s },
            { u"Lowercase letters"_s, u"Kleinbuchstaben"_s },
        };
        if (qstrcmp(context, "Rules") != 0)
            return QString();
        // Format and Script are not in the table, so value() gives a null string for them. Qt
        // takes that as no translation, and they stay English.
        return texts.value(QString::fromUtf8(sourceText));
    }
};

const QStringList englishOrder = { u"Change Case"_s, u"Enumerate"_s, u"Format"_s,
    u"Insert Metadata"_s, u"Insert Text"_s, u"Replace"_s, u"Script"_s, u"Trim"_s };

} // namespace

class TestRuleList final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void chooserListsKindsByName();
    void choosingKindShowsItsPage_data();
    void choosingKindShowsItsPage();
    void addCapturesThePage_data();
    void addCapturesThePage();
    void addAppendsAndKeepsSelection();
    void listActions_data();
    void listActions();
    void deleteKeyRemovesCurrentRule();
    void fileListFollowsTheChain();
    void languageChangeKeepsShownKind();

private:
    // The lookup covers the whole window and gives null when no child has both the type and the
    // object name.
    template<typename T> T *widget(const QString &name) const
    {
        return window->findChild<T *>(name);
    }
    QWidget *currentPage() const;
    void chooseKind(const QString &kind);
    void fillPage(const QStringList &inputs);
    void addInsertEntries(const QString &letters);
    void clickRow(int row);
    void clickButton(const QString &name);
    int currentRow() const;
    QString treeOrder() const;

    // Lives as long as the test object, because initTestCase() makes it the working directory for
    // the whole run.
    QTemporaryDir dataDir;
    MainWindow *window = nullptr;
    // A member, so that cleanup() can still take it out when a test stops halfway at a failed
    // check.
    RulesTranslator translator;
};

// Runs once before the first window is built. Test mode moves the standard paths away from the
// user's own files, and the temporary working directory catches files with relative paths.
void TestRuleList::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dataDir.isValid());
    QVERIFY(QDir::setCurrent(dataDir.path()));
    ConfigStore::instance()->set(VersionCheckAuto, false);
}

void TestRuleList::init()
{
    window = new MainWindow;
    window->setupWindow();
    window->show();
    window->activateWindow();
    // Keyboard focus needs an active window; deleteKeyRemovesCurrentRule() waits for the tree to
    // have it.
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Runs after failed tests too. Removing a translator that is not installed does nothing, so no
// test has to tell whether it used one.
void TestRuleList::cleanup()
{
    QCoreApplication::removeTranslator(&translator);
    delete window;
    window = nullptr;
}

QWidget *TestRuleList::currentPage() const
{
    return widget<QStackedWidget>(u"stackedWidgetRules"_s)->currentWidget();
}

// Steps through the chooser with the keyboard until the kind shows.
void TestRuleList::chooseKind(const QString &kind)
{
    auto *chooser = widget<QComboBox>(u"comboBoxRules"_s);
    // Home goes to the first kind, so the walk down can reach each kind whatever was shown before.
    QTest::keyClick(chooser, Qt::Key_Home);
    // The bound ends the loop for an unknown kind; the check below then fails. That failure leaves
    // only this helper, and the calling test goes on.
    for (int step = 0; step < chooser->count() && chooser->currentText() != kind; ++step)
        QTest::keyClick(chooser, Qt::Key_Down);
    QCOMPARE(chooser->currentText(), kind);
}

// Each input is "Label=value" for the field that the label names, "regexp" for the tool button,
// or the text of a button to click.
void TestRuleList::fillPage(const QStringList &inputs)
{
    QWidget *page = currentPage();
    for (const QString &input : inputs) {
        // The first equals sign splits the input, so a value may hold further ones. Without one,
        // or with one in front, the input names a button.
        const qsizetype equals = input.indexOf(u'=');
        if (equals > 0) {
            const QString labelText = input.left(equals);
            const QString value = input.mid(equals + 1);
            QWidget *field = nullptr;
            for (const QLabel *label : page->findChildren<QLabel *>())
                if (label->text() == labelText)
                    field = label->buddy();
            QVERIFY2(field, qPrintable(labelText));
            // The typed text must replace the old value: with 0 in the box and no selection,
            // typing 2 would add a digit to it. A field of another type gets the keys as they are;
            // Ar in the metadata field selects Artist.
            if (auto *spinBox = qobject_cast<QSpinBox *>(field))
                spinBox->selectAll();
            else if (auto *lineEdit = qobject_cast<QLineEdit *>(field))
                lineEdit->selectAll();
            QTest::keyClicks(field, value);
            continue;
        }
        QAbstractButton *button = nullptr;
        if (input == u"regexp")
            button = page->findChild<QToolButton *>();
        for (QAbstractButton *candidate : page->findChildren<QAbstractButton *>())
            if (candidate->text() == input)
                button = candidate;
        QVERIFY2(button, qPrintable(input));
        // A radio button that takes the spare width reacts only near its indicator and text.
        const QPoint nearIndicator(std::min(8, button->width() / 2), button->height() / 2);
        // The min() keeps the point inside a narrow button: at a width of 10 the click lands at x
        // 5, not 8.
        QTest::mouseClick(button, Qt::LeftButton, {}, nearIndicator);
    }
}

// Adds one Insert Text rule per letter, at position 0 from the start as long as the page has its
// initial values. An empty string adds nothing and still switches the chooser.
void TestRuleList::addInsertEntries(const QString &letters)
{
    chooseKind(u"Insert Text"_s);
    for (const QChar letter : letters) {
        fillPage({ u"Text="_s + letter });
        clickButton(u"buttonAddRule"_s);
    }
}

void TestRuleList::clickRow(int row)
{
    auto *tree = widget<QTreeWidget>(u"treeWidgetRules"_s);
    // The rectangle is in viewport coordinates, so the click goes to the viewport and not to the
    // tree itself. The row must exist.
    const QRect rect = tree->visualItemRect(tree->topLevelItem(row));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
}

void TestRuleList::clickButton(const QString &name)
{
    auto *button = widget<QAbstractButton>(name);
    QVERIFY2(button, qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

int TestRuleList::currentRow() const
{
    // With no current item the index is invalid and its row is -1, the value that the tests use
    // for no selection.
    return widget<QTreeWidget>(u"treeWidgetRules"_s)->currentIndex().row();
}

// The inserted letters of the chain's entries as the tree lists them, or a note when the tree
// and the chain disagree.
QString TestRuleList::treeOrder() const
{
    auto *tree = widget<QTreeWidget>(u"treeWidgetRules"_s);
    const QList<RuleEntry *> &chain = window->ruleChain();
    if (tree->topLevelItemCount() != chain.size())
        return u"tree and chain differ in size"_s;
    QString order;
    for (int row = 0; row < chain.size(); ++row) {
        const QString properties = tree->topLevelItem(row)->text(1);
        if (properties != chain.at(row)->description())
            return u"tree and chain differ in row "_s + QString::number(row);
        // Properties such as 'A' / Position 0 / Start begin with a quote, so the character at
        // index 1 is the letter. This works for one-letter Insert Text rules.
        order += properties.mid(1, 1);
    }
    return order;
}

void TestRuleList::chooserListsKindsByName()
{
    auto *chooser = widget<QComboBox>(u"comboBoxRules"_s);
    QStringList texts;
    for (int i = 0; i < chooser->count(); ++i)
        texts.append(chooser->itemText(i));
    QCOMPARE(texts, englishOrder);
    // Change Case comes first in the chooser, yet its page has index 2 in the stack, so the two
    // indexes must not be mixed up.
    QCOMPARE(chooser->currentIndex(), 0);
    QCOMPARE(currentPage()->metaObject()->className(), "ChangeCasePage");
}

// The tag of a row is the kind to choose; pageIndex is the place in the stack, not in the sorted
// chooser.
void TestRuleList::choosingKindShowsItsPage_data()
{
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<QByteArray>("pageClass");
    QTest::newRow("Replace") << 0 << QByteArray("ReplacePage");
    QTest::newRow("Trim") << 1 << QByteArray("TrimPage");
    QTest::newRow("Change Case") << 2 << QByteArray("ChangeCasePage");
    QTest::newRow("Insert Text") << 3 << QByteArray("InsertTextPage");
    QTest::newRow("Enumerate") << 4 << QByteArray("EnumeratePage");
    QTest::newRow("Insert Metadata") << 5 << QByteArray("InsertMetadataPage");
}

void TestRuleList::choosingKindShowsItsPage()
{
    QFETCH(int, pageIndex);
    QFETCH(QByteArray, pageClass);
    // Start from the far end, so every kind is reached by a real change of the chooser.
    chooseKind(u"Trim"_s);
    chooseKind(u"Change Case"_s);
    chooseKind(QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(widget<QStackedWidget>(u"stackedWidgetRules"_s)->currentIndex(), pageIndex);
    QCOMPARE(QByteArray(currentPage()->metaObject()->className()), pageClass);
}

// Rows marked initial give no inputs and so pin the values a fresh page starts with.
void TestRuleList::addCapturesThePage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("properties");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");

    QTest::newRow("trim, initial")
        << u"Trim"_s << QStringList() << u"0 - 1 / Start"_s << u"abc"_s << 0 << u"bc"_s;
    // The last five characters, defgh, go; position 2 does not move the cut here.
    QTest::newRow("trim") << u"Trim"_s << QStringList{ u"Position=2"_s, u"Length=5"_s, u"End"_s }
                          << u"2 - 5 / End"_s << u"abcdefgh"_s << 0 << u"abc"_s;
    QTest::newRow("replace, initial")
        << u"Replace"_s << QStringList() << u"'' - ''"_s << u"abc"_s << 0 << u"abc"_s;
    QTest::newRow("replace, plain")
        << u"Replace"_s << QStringList{ u"Replace what=."_s, u"Replace with=_"_s } << u"'.' - '_'"_s
        << u"a.b"_s << 0 << u"a_b"_s;
    QTest::newRow("replace, regexp")
        << u"Replace"_s
        << QStringList{ u"Replace what=^IMG_(\\d+)"_s, u"Replace with=\\1_photo"_s, u"regexp"_s }
        << u"'^IMG_(\\d+)' - '\\1_photo'"_s << u"IMG_0042.jpg"_s << 0 << u"0042_photo.jpg"_s;
    QTest::newRow("insert, initial") << u"Insert Text"_s << QStringList()
                                     << u"'' / Position 0 / Start"_s << u"abc"_s << 0 << u"abc"_s;
    QTest::newRow("insert") << u"Insert Text"_s
                            << QStringList{ u"Text=_x"_s, u"Position=4"_s, u"End"_s }
                            << u"'_x' / Position 4 / End"_s << u"photo.jpg"_s << 0
                            << u"photo_x.jpg"_s;
    QTest::newRow("enumerate, initial")
        << u"Enumerate"_s << QStringList() << u"Start Number 0 / Position 0 / Start"_s << u"a"_s
        << 10 << u"10a"_s;
    QTest::newRow("enumerate, zeros")
        << u"Enumerate"_s << QStringList{ u"Start Number=1"_s, u"Leading Zeros=2"_s }
        << u"Start Number 1 / Position 0 / Start"_s << u"a.jpg"_s << 2 << u"003a.jpg"_s;
    QTest::newRow("enumerate, end")
        << u"Enumerate"_s << QStringList{ u"Position=4"_s, u"End"_s }
        << u"Start Number 0 / Position 4 / End"_s << u"photo.jpg"_s << 1 << u"photo1.jpg"_s;
    QTest::newRow("case, initial") << u"Change Case"_s << QStringList() << u"Lowercase letters"_s
                                   << u"IMG.JPG"_s << 0 << u"img.JPG"_s;
    // The box for the extension starts checked, so this click clears it and the extension changes
    // too.
    QTest::newRow("case, upper with extension")
        << u"Change Case"_s << QStringList{ u"Uppercase letters"_s, u"Ignore File Extension"_s }
        << u"Uppercase letters"_s << u"a.txt"_s << 0 << u"A.TXT"_s;
    QTest::newRow("case, first letters")
        << u"Change Case"_s << QStringList{ u"Uppercase first letter of each word"_s }
        << u"Uppercase first letter of each word"_s << u"my file.txt"_s << 0 << u"My File.txt"_s;
    // Without a file behind the name every field is missing, so the fallback goes in.
    QTest::newRow("metadata, initial")
        << u"Insert Metadata"_s << QStringList()
        << u"Date taken yyyy-MM-dd_HHmmss / Position 0 / Start"_s << u"abc"_s << 0 << u"abc"_s;
    // Two characters from the end of abcd is between ab and cd. The slash in the fallback becomes
    // an underscore in the name, while the tree shows it as typed.
    QTest::newRow("metadata, artist")
        << u"Insert Metadata"_s
        << QStringList{ u"Field=Ar"_s, u"If missing=a/b"_s, u"Position=2"_s, u"End"_s }
        << u"Artist / 'a/b' / Position 2 / End"_s << u"abcd"_s << 0 << u"aba_bcd"_s;
}

void TestRuleList::addCapturesThePage()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, inputs);
    QFETCH(QString, properties);
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(QString, expected);

    chooseKind(kind);
    fillPage(inputs);
    clickButton(u"buttonAddRule"_s);
    // The page keeps its values, so a second Add makes the same rule again.
    clickButton(u"buttonAddRule"_s);

    auto *tree = widget<QTreeWidget>(u"treeWidgetRules"_s);
    QCOMPARE(tree->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(tree->topLevelItem(i)->text(0), kind);
        QCOMPARE(tree->topLevelItem(i)->text(1), properties);
        // The two entries are tried one by one on the same name, not as a chain, so the second
        // must not differ from the first.
        QCOMPARE(window->ruleChain().at(i)->apply(name, row), expected);
    }
}

void TestRuleList::addAppendsAndKeepsSelection()
{
    addInsertEntries(u"AB"_s);
    QCOMPARE(currentRow(), -1);
    clickRow(0);
    addInsertEntries(u"C"_s);
    QCOMPARE(treeOrder(), u"ABC"_s);
    QCOMPARE(currentRow(), 0);
}

// Removing makes the row above current, or the new first row when the first one went: row 2 of ABC
// leads to row 1, and row 0 stays 0. Moving keeps the moved entry current, so B going up from row
// 1 ends at row 0. A move past an edge, or a remove or move without a current row, changes
// nothing.
void TestRuleList::listActions_data()
{
    QTest::addColumn<QString>("entries");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedRow");

    const QString remove = u"buttonRuleListRemove"_s;
    const QString up = u"buttonRuleListUp"_s;
    const QString down = u"buttonRuleListDown"_s;
    const QString clear = u"buttonRuleListClear"_s;
    QTest::newRow("remove only entry") << u"A"_s << 0 << remove << QString() << -1;
    QTest::newRow("remove first of three") << u"ABC"_s << 0 << remove << u"BC"_s << 0;
    QTest::newRow("remove middle of three") << u"ABC"_s << 1 << remove << u"AC"_s << 0;
    QTest::newRow("remove last of three") << u"ABC"_s << 2 << remove << u"AB"_s << 1;
    QTest::newRow("remove without current row") << u"ABC"_s << -1 << remove << u"ABC"_s << -1;
    QTest::newRow("down first of two") << u"AB"_s << 0 << down << u"BA"_s << 1;
    QTest::newRow("up second of two") << u"AB"_s << 1 << up << u"BA"_s << 0;
    QTest::newRow("up middle of three") << u"ABC"_s << 1 << up << u"BAC"_s << 0;
    QTest::newRow("down middle of three") << u"ABC"_s << 1 << down << u"ACB"_s << 2;
    QTest::newRow("up on first row") << u"AB"_s << 0 << up << u"AB"_s << 0;
    QTest::newRow("down on last row") << u"AB"_s << 1 << down << u"AB"_s << 1;
    QTest::newRow("up without current row") << u"AB"_s << -1 << up << u"AB"_s << -1;
    QTest::newRow("down without current row") << u"AB"_s << -1 << down << u"AB"_s << -1;
    QTest::newRow("clear") << u"ABC"_s << 1 << clear << QString() << -1;
    QTest::newRow("clear empty list") << QString() << -1 << clear << QString() << -1;
}

void TestRuleList::listActions()
{
    QFETCH(QString, entries);
    QFETCH(int, row);
    QFETCH(QString, button);

    addInsertEntries(entries);
    if (row >= 0)
        clickRow(row);
    QCOMPARE(currentRow(), row);
    clickButton(button);
    QTEST(treeOrder(), "expected");
    QTEST(currentRow(), "expectedRow");
}

void TestRuleList::deleteKeyRemovesCurrentRule()
{
    addInsertEntries(u"ABC"_s);
    clickRow(1);
    auto *tree = widget<QTreeWidget>(u"treeWidgetRules"_s);
    // Focus arrives through the event loop, and the key reaches the tree as a user's would only
    // once it has focus.
    QTRY_VERIFY(tree->hasFocus());
    QTest::keyClick(tree, Qt::Key_Delete);
    QCOMPARE(treeOrder(), u"AC"_s);
    QCOMPARE(currentRow(), 0);
}

void TestRuleList::fileListFollowsTheChain()
{
    QFile file(dataDir.filePath(u"f.txt"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    window->acquireFiles(file.fileName());
    auto *files = widget<QListWidget>(u"listWidgetFiles"_s);
    QCOMPARE(files->count(), 1);
    auto *preview = widget<QPushButton>(u"buttonPreview"_s);
    clickButton(u"buttonPreview"_s);
    QVERIFY(preview->isChecked());

    addInsertEntries(u"A"_s);
    QCOMPARE(files->item(0)->text(), u"Af.txt"_s);
    addInsertEntries(u"B"_s);
    // B works on the name that A has already changed and also inserts at the front: f.txt, Af.txt,
    // BAf.txt.
    QCOMPARE(files->item(0)->text(), u"BAf.txt"_s);
    clickRow(1);
    // B moves ahead of A and stays current, so the Remove below takes B and leaves A.
    clickButton(u"buttonRuleListUp"_s);
    QCOMPARE(files->item(0)->text(), u"ABf.txt"_s);
    clickButton(u"buttonRuleListRemove"_s);
    QCOMPARE(files->item(0)->text(), u"Af.txt"_s);
    clickButton(u"buttonRuleListClear"_s);
    QCOMPARE(files->item(0)->text(), u"f.txt"_s);

    addInsertEntries(u"C"_s);
    QCOMPARE(files->item(0)->text(), u"Cf.txt"_s);
    // Unchecked without a refresh, as the rename run does: the next Add still refreshes.
    preview->setChecked(false);
    addInsertEntries(u"D"_s);
    // C and D are both in the chain, but with the preview off the list shows the plain file name.
    QCOMPARE(files->item(0)->text(), u"f.txt"_s);
}

void TestRuleList::languageChangeKeepsShownKind()
{
    chooseKind(u"Trim"_s);
    clickButton(u"buttonAddRule"_s);
    chooseKind(u"Change Case"_s);
    clickButton(u"buttonAddRule"_s);
    chooseKind(u"Trim"_s);
    // Row 1 is the Change Case rule while the chooser shows Trim, so selection and chooser are
    // checked apart from each other.
    clickRow(1);

    auto *chooser = widget<QComboBox>(u"comboBoxRules"_s);
    auto *pages = widget<QStackedWidget>(u"stackedWidgetRules"_s);
    auto *tree = widget<QTreeWidget>(u"treeWidgetRules"_s);
    // A lambda, so that QTRY_COMPARE reads the texts afresh on each retry.
    const auto chooserTexts = [chooser] {
        QStringList texts;
        for (int i = 0; i < chooser->count(); ++i)
            texts.append(chooser->itemText(i));
        return texts;
    };

    QVERIFY(QCoreApplication::installTranslator(&translator));
    QTRY_COMPARE(chooserTexts(),
        QStringList({ u"Einfügen"_s, u"Ersetzen"_s, u"Format"_s, u"Kürzen"_s, u"Metadaten"_s,
            u"Nummerieren"_s, u"Schreibweise"_s, u"Script"_s }));
    // Trim moves from index 7 to index 3 under its translated name; the chooser has to follow the
    // kind, not the index.
    QCOMPARE(chooser->currentText(), u"Kürzen"_s);
    QCOMPARE(pages->currentIndex(), 1);
    QCOMPARE(tree->topLevelItem(0)->text(0), u"Kürzen"_s);
    // The properties are worked out anew in the new language, not kept from the time of adding.
    QCOMPARE(tree->topLevelItem(0)->text(1), u"0 - 1 / Anfang"_s);
    QCOMPARE(tree->topLevelItem(1)->text(0), u"Schreibweise"_s);
    QCOMPARE(tree->topLevelItem(1)->text(1), u"Kleinbuchstaben"_s);
    QCOMPARE(currentRow(), 1);
    QStringList labels;
    for (const QLabel *label : pages->currentWidget()->findChildren<QLabel *>())
        labels.append(label->text());
    QVERIFY2(labels.contains(u"Stelle"_s) && labels.contains(u"Länge"_s),
        qPrintable(labels.join(u", ")));

    QCoreApplication::removeTranslator(&translator);
    QTRY_COMPARE(chooserTexts(), englishOrder);
    QCOMPARE(chooser->currentText(), u"Trim"_s);
    QCOMPARE(pages->currentIndex(), 1);
    QCOMPARE(tree->topLevelItem(0)->text(1), u"0 - 1 / Start"_s);
    QCOMPARE(currentRow(), 1);
}

QTEST_MAIN(TestRuleList)
#include "tst_rulelist.moc"
