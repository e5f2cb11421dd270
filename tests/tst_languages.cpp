/*
 * Tests how LanguageManager lists translation catalogues, installs the chosen one and shows the
 * choice in a tree widget and the main window. initTestCase fills one temporary folder with small
 * catalogues that the tests only read; init empties the stored language before each test and
 * cleanup drops the manager after it, so a test loads its own list. The usual path is to store a
 * code or call setLanguage, run loadLanguages on a folder, and read the outcome through
 * greeting(), which shows the catalogue in force. Two tests load the catalogues of the build
 * instead, to check real German texts and Qt's own.
 */
#include "config/configstore.h"
#include "locale/languagemanager.h"
#include "mainwindow/mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLibraryInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

const QString fixtures = QStringLiteral(PARLEVO_FIXTURES_DIR "/languages");
const QString builtCatalogues = QStringLiteral(PARLEVO_BUILD_DIR "/locale");

// The fixture catalogues translate "greeting" in context "Probe" to "catalogue A" or "catalogue B".
QString greeting()
{
    // translate() hands back the source text when no installed translator knows it, so the plain
    // word "greeting" means that no probe catalogue is in force.
    return QCoreApplication::translate("Probe", "greeting");
}

QString storedLanguage()
{
    return ConfigStore::instance()->get(MiscLanguage).toString();
}

void storeLanguage(const QString &code)
{
    ConfigStore::instance()->set(MiscLanguage, code);
}

QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared. A slot ending in _data
// fills the table for the test of the same name, which then runs once for each row, with init and
// cleanup around every row.
class TestLanguages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void listsCataloguesByNameIgnoringCase();
    void setLanguageReplacesTranslator_data();
    void setLanguageReplacesTranslator();
    void duplicateCodeLoadsFirstListedCatalogue();
    void loadingAppliesStoredLanguage_data();
    void loadingAppliesStoredLanguage();
    void missingFolderListsEnglishOnly();
    void folderBesideProgramIsUsed();
    void fillListSelectsStoredLanguage_data();
    void fillListSelectsStoredLanguage();
    void fillListShowsFlagsAndSizesCodeColumn();
    void germanCatalogueRetextsMainWindow();
    void closestLanguage_data();
    void closestLanguage();
    void qtCatalogueFollowsLanguage();

private:
    // Filled once in initTestCase and shared by the tests, which must leave it as it is: the row
    // numbers and the count of 9 depend on what it holds. It is deleted with the test object.
    QTemporaryDir localeFolder;
    // File name in the fixture folder -> what its catalogue makes of "greeting".
    QMap<QString, QString> greetingOf;
};

void TestLanguages::initTestCase()
{
    // Test mode moves the standard writable paths to locations of their own, so it has to be on
    // before anything asks for one.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(localeFolder.isValid());
    const QString a = fixtures + QStringLiteral("/probe-a.qm");
    const QString b = fixtures + QStringLiteral("/probe-b.qm");
    // The names cover the shapes a code is cut from: a prefix, no prefix, a dot in the prefix, and
    // one code twice. The two pt_PT names differ only in case, so the temporary folder has to be
    // on a case-sensitive file system; QFile::copy returns false when the target exists.
    const QList<std::pair<QString, QString>> catalogues = {
        { QStringLiteral("a-de_DE.qm"), a },
        { QStringLiteral("B-fr_FR.qm"), b },
        { QStringLiteral("it_IT.qm"), b },
        { QStringLiteral("my.app-nl_NL.qm"), a },
        { QStringLiteral("Probe-pt_PT.qm"), a },
        { QStringLiteral("probe-pt_PT.qm"), b },
        { QStringLiteral("x-en_EN.qm"), a },
    };
    for (const auto &[name, source] : catalogues) {
        QVERIFY(QFile::copy(source, localeFolder.filePath(name)));
        greetingOf.insert(
            name, source == a ? QStringLiteral("catalogue A") : QStringLiteral("catalogue B"));
    }
    // Has the name of a catalogue but not its content: it is listed as pl_PL, yet selecting it
    // installs nothing.
    QFile broken(localeFolder.filePath(QStringLiteral("broken-pl_PL.qm")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("this is not a catalogue");
    broken.close();
    QFile notes(localeFolder.filePath(QStringLiteral("notes.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();
    QImage flag(16, 10, QImage::Format_RGB32);
    flag.fill(Qt::red);
    QVERIFY(flag.save(localeFolder.filePath(QStringLiteral("de_DE.png"))));
}

void TestLanguages::init()
{
    // loadLanguages applies the stored code, so a code left by the previous test would install a
    // catalogue here unasked.
    storeLanguage(QString());
}

void TestLanguages::cleanup()
{
    // Runs after failed tests too. The next call of instance() starts with a new manager, without
    // the list loaded here.
    LanguageManager::destroyInstance();
}

void TestLanguages::listsCataloguesByNameIgnoringCase()
{
    LanguageManager *manager = LanguageManager::instance();
    manager->loadLanguages(localeFolder.path());
    const QList<LanguageEntry> &list = manager->languageList();
    // The built-in English entry, the seven probe files and the broken one: 1 + 7 + 1 = 9. The
    // text file and the flag image add none.
    QCOMPARE(list.size(), 9);

    const LanguageEntry &english = list.first();
    QCOMPARE(english.code, QStringLiteral("en_UK"));
    QCOMPARE(english.languageName, QStringLiteral("English"));
    QCOMPARE(english.countryName, QStringLiteral("United Kingdom"));
    QCOMPARE(english.iconPath, QStringLiteral(":/img/lang_en.png"));
    QVERIFY(english.fileName.isEmpty());

    // A case-sensitive order would put "B-fr_FR.qm" before "a-de_DE.qm"; the two pt_PT names
    // are equal when case is ignored, so their order is the listing's own.
    const QStringList expectedNames = {
        QStringLiteral("a-de_de.qm"),
        QStringLiteral("b-fr_fr.qm"),
        QStringLiteral("broken-pl_pl.qm"),
        QStringLiteral("it_it.qm"),
        QStringLiteral("my.app-nl_nl.qm"),
        QStringLiteral("probe-pt_pt.qm"),
        QStringLiteral("probe-pt_pt.qm"),
        QStringLiteral("x-en_en.qm"),
    };
    const QStringList expectedCodes = {
        QStringLiteral("de_DE"),
        QStringLiteral("fr_FR"),
        QStringLiteral("pl_PL"),
        QStringLiteral("it_IT"),
        QStringLiteral("nl_NL"),
        QStringLiteral("pt_PT"),
        QStringLiteral("pt_PT"),
        QStringLiteral("en_EN"),
    };
    // Names are compared in lower case because either pt_PT file may come first. Entry 0 is
    // English, so expected name i belongs to entry i + 1: "it_it.qm" at i = 3 is entry 4.
    for (int i = 0; i < expectedNames.size(); ++i) {
        const LanguageEntry &entry = list.at(i + 1);
        QCOMPARE(entry.fileName.toLower(), expectedNames.at(i));
        QCOMPARE(entry.code, expectedCodes.at(i));
        QCOMPARE(entry.iconPath,
            localeFolder.path() + QLatin1Char('/') + entry.code + QStringLiteral(".png"));
    }
    QVERIFY(list.at(6).fileName != list.at(7).fileName);

    QCOMPARE(list.at(1).languageName, QStringLiteral("German"));
    QCOMPARE(list.at(1).countryName, QStringLiteral("Germany"));
    QCOMPARE(list.at(5).languageName, QStringLiteral("Dutch"));
    QCOMPARE(list.at(5).countryName, QStringLiteral("Netherlands"));
    QCOMPARE(manager->localeFolder(), localeFolder.path());
}

void TestLanguages::setLanguageReplacesTranslator_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");

    const QString untranslated = QStringLiteral("greeting");
    QTest::newRow("prefixed name") << QStringLiteral("de_DE") << QStringLiteral("catalogue A");
    QTest::newRow("name without dash") << QStringLiteral("it_IT") << QStringLiteral("catalogue B");
    QTest::newRow("dot before the dash")
        << QStringLiteral("nl_NL") << QStringLiteral("catalogue A");
    // x-en_EN.qm holds catalogue A, so the untranslated word shows that the file is listed but not
    // installed.
    QTest::newRow("en_EN installs none") << QStringLiteral("en_EN") << untranslated;
    // The previous catalogue has to go even when the new one fails to load.
    QTest::newRow("catalogue does not load") << QStringLiteral("pl_PL") << untranslated;
    QTest::newRow("built-in English") << QStringLiteral("en_UK") << untranslated;
    QTest::newRow("unlisted code") << QStringLiteral("xx_XX") << untranslated;
    QTest::newRow("letter case counts") << QStringLiteral("DE_de") << untranslated;
}

void TestLanguages::setLanguageReplacesTranslator()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    LanguageManager *manager = LanguageManager::instance();
    manager->loadLanguages(localeFolder.path());

    // Start from another installed catalogue, so that a translator left in place shows.
    manager->setLanguage(QStringLiteral("fr_FR"));
    QCOMPARE(greeting(), QStringLiteral("catalogue B"));

    manager->setLanguage(code);
    QCOMPARE(greeting(), expected);
    // The code is stored even when no catalogue came of it: after xx_XX the store holds xx_XX.
    QCOMPARE(storedLanguage(), code);
}

void TestLanguages::duplicateCodeLoadsFirstListedCatalogue()
{
    LanguageManager *manager = LanguageManager::instance();
    manager->loadLanguages(localeFolder.path());
    // A reference to the manager's own list, since the test below compares the address of an entry
    // with the one findLanguage returns.
    const QList<LanguageEntry> &list = manager->languageList();
    // Which pt_PT file comes first is not fixed, so the test finds it in the list and takes the
    // expected text from greetingOf.
    const auto first = std::find_if(list.cbegin(), list.cend(),
        [](const LanguageEntry &entry) { return entry.code == QLatin1String("pt_PT"); });
    QVERIFY(first != list.cend());
    QCOMPARE(manager->findLanguage(QStringLiteral("pt_PT")), &*first);

    manager->setLanguage(QStringLiteral("pt_PT"));
    QCOMPARE(greeting(), greetingOf.value(first->fileName));
}

void TestLanguages::loadingAppliesStoredLanguage_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");

    QTest::newRow("listed") << QStringLiteral("fr_FR") << QStringLiteral("catalogue B");
    QTest::newRow("en_EN") << QStringLiteral("en_EN") << QStringLiteral("greeting");
    QTest::newRow("unlisted") << QStringLiteral("sv_SE") << QStringLiteral("greeting");
    QTest::newRow("nothing stored") << QString() << QStringLiteral("greeting");
}

void TestLanguages::loadingAppliesStoredLanguage()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    // Has to come before loadLanguages, which reads the stored code and installs its catalogue
    // without a call of setLanguage.
    storeLanguage(stored);

    LanguageManager::instance()->loadLanguages(localeFolder.path());
    QCOMPARE(greeting(), expected);
    // Loading leaves the stored code alone, even one it cannot find, such as sv_SE.
    QCOMPARE(storedLanguage(), stored);
}

void TestLanguages::missingFolderListsEnglishOnly()
{
    storeLanguage(QStringLiteral("de_DE"));
    LanguageManager *manager = LanguageManager::instance();
    manager->loadLanguages(localeFolder.filePath(QStringLiteral("missing")));

    QCOMPARE(manager->languageList().size(), 1);
    QCOMPARE(manager->languageList().first().code, QStringLiteral("en_UK"));
    QCOMPARE(greeting(), QStringLiteral("greeting"));
    QVERIFY(!manager->findLanguage(QStringLiteral("de_DE")));
}

// Calls loadLanguages without a folder, so that the manager looks for one itself and finds
// "locale" next to the test program.
void TestLanguages::folderBesideProgramIsUsed()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/locale");
    // The guard below removes this folder with all its content, so the test stops if one is
    // already there.
    QVERIFY2(!QFileInfo::exists(beside), qPrintable(beside));
    QVERIFY(QDir().mkpath(beside));
    // Runs on each way out, also when a QVERIFY returns early; a folder left behind would stop the
    // next run at the check above.
    const auto removeFolder = qScopeGuard([&beside] { QDir(beside).removeRecursively(); });
    QVERIFY(QFile::copy(
        fixtures + QStringLiteral("/probe-b.qm"), beside + QStringLiteral("/parlevo-sv_SE.qm")));
    storeLanguage(QStringLiteral("sv_SE"));

    LanguageManager *manager = LanguageManager::instance();
    manager->loadLanguages();
    QCOMPARE(manager->localeFolder(), beside);
    QCOMPARE(manager->languageList().size(), 2);
    QCOMPARE(greeting(), QStringLiteral("catalogue B"));
}

void TestLanguages::fillListSelectsStoredLanguage_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expectedRow");

    // Rows: en_UK, de_DE, fr_FR, pl_PL, it_IT, nl_NL, pt_PT, pt_PT, en_EN.
    QTest::newRow("listed") << QStringLiteral("fr_FR") << 2;
    QTest::newRow("first of two") << QStringLiteral("pt_PT") << 6;
    QTest::newRow("en_EN") << QStringLiteral("en_EN") << 8;
    // With no exact match the list falls back to the built-in English in row 0.
    QTest::newRow("letter case counts") << QStringLiteral("FR_fr") << 0;
    QTest::newRow("unlisted") << QStringLiteral("sv_SE") << 0;
    QTest::newRow("nothing stored") << QString() << 0;
}

void TestLanguages::fillListSelectsStoredLanguage()
{
    QFETCH(QString, stored);
    QFETCH(int, expectedRow);
    LanguageManager *manager = LanguageManager::instance();
    manager->loadLanguages(localeFolder.path());
    // Set after loading, when no catalogue is in force: fillList goes by the code in the store at
    // the time of its call.
    storeLanguage(stored);

    QTreeWidget tree;
    tree.setColumnCount(3);
    tree.setSelectionMode(QAbstractItemView::SingleSelection);
    // Connected before the list is filled, to count the signals of the filling itself. Exactly one
    // is expected, also when row 0 is the one selected.
    QSignalSpy selectionChanged(&tree, &QTreeWidget::itemSelectionChanged);
    manager->fillList(&tree);

    QCOMPARE(tree.topLevelItemCount(), 9);
    QTreeWidgetItem *current = tree.currentItem();
    QVERIFY(current);
    QCOMPARE(tree.indexOfTopLevelItem(current), expectedRow);
    QCOMPARE(tree.selectedItems(), QList<QTreeWidgetItem *>{ current });
    QCOMPARE(selectionChanged.count(), 1);
    // Selecting a row only reports it; switching is the dialog's business.
    QCOMPARE(storedLanguage(), stored);
}

void TestLanguages::fillListShowsFlagsAndSizesCodeColumn()
{
    LanguageManager *manager = LanguageManager::instance();
    manager->loadLanguages(localeFolder.path());
    QTreeWidget tree;
    tree.setColumnCount(3);
    QFont font = tree.font();
    // The code column's width is worked out from the point size, so the size is fixed here and
    // does not depend on the desktop's font.
    font.setPointSize(10);
    tree.setFont(font);
    manager->fillList(&tree);

    const QTreeWidgetItem *german = tree.topLevelItem(1);
    QCOMPARE(german->text(0), QStringLiteral("de_DE"));
    QCOMPARE(german->text(1), QStringLiteral("German"));
    QCOMPARE(german->text(2), QStringLiteral("Germany"));
    QVERIFY(!german->icon(0).isNull());
    QVERIFY(tree.topLevelItem(2)->icon(0).isNull()); // fr_FR has no flag
    QVERIFY(!tree.topLevelItem(0)->icon(0).isNull());

    // The longest language name is "Portuguese": (10 + 4) * 10 pt.
    QCOMPARE(tree.columnWidth(0), 140);
}

void TestLanguages::germanCatalogueRetextsMainWindow()
{
    QVERIFY2(QFileInfo::exists(builtCatalogues + QStringLiteral("/parlevo-de_DE.qm")),
        "the build makes the German catalogue");
    LanguageManager *manager = LanguageManager::instance();
    manager->loadLanguages(builtCatalogues);
    QVERIFY(manager->findLanguage(QStringLiteral("de_DE")));

    MainWindow window;
    window.setupWindow();
    auto *combo = window.findChild<QComboBox *>(QStringLiteral("comboBoxRules"));
    auto *pages = window.findChild<QStackedWidget *>(QStringLiteral("stackedWidgetRules"));
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("tabWidgetMain"));
    auto *ruleTree = window.findChild<QTreeWidget *>(QStringLiteral("treeWidgetRules"));
    auto *logTable = window.findChild<QTableWidget *>(QStringLiteral("tableWidgetLog"));
    auto *explorer = window.findChild<QDockWidget *>(QStringLiteral("dockWidgetExplorer"));
    auto *activeRules = window.findChild<QGroupBox *>(QStringLiteral("groupBox_3"));
    auto *fileList = window.findChild<QGroupBox *>(QStringLiteral("groupBox"));
    auto *add = window.findChild<QPushButton *>(QStringLiteral("buttonAddRule"));
    auto *preview = window.findChild<QPushButton *>(QStringLiteral("buttonPreview"));
    auto *rename = window.findChild<QPushButton *>(QStringLiteral("buttonRename"));
    QVERIFY(combo && pages && tabs && ruleTree && logTable && explorer && activeRules && fileList
        && add && preview && rename);
    QVERIFY(logTable->horizontalHeaderItem(0) && logTable->horizontalHeaderItem(1));

    // Show the Enumerate page (page 4) and add one rule of it.
    combo->setCurrentIndex(combo->findData(4));
    // The page is chosen by the data of the combo box item, not by its row, because the rows move
    // with the language.
    QCOMPARE(pages->currentIndex(), 4);
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(ruleTree->topLevelItemCount(), 1);

    manager->setLanguage(QStringLiteral("de_DE"));
    // Widgets get the language change through the event loop, so the first compare waits. The
    // plain compares after it rely on the whole window having been retexted by then.
    QTRY_COMPARE(tabs->tabText(0), QStringLiteral("Regeln"));
    QCOMPARE(activeRules->title(), QStringLiteral("Aktive Regeln"));
    QCOMPARE(fileList->title(), QStringLiteral("Dateiliste"));
    QCOMPARE(add->text(), QStringLiteral("Hinzufügen"));
    QCOMPARE(preview->text(), QStringLiteral("Vorschau"));
    QCOMPARE(rename->text(), QStringLiteral("Umbenennen"));
    QCOMPARE(logTable->horizontalHeaderItem(0)->text(), QStringLiteral("Zeit"));
    QCOMPARE(logTable->horizontalHeaderItem(1)->text(), QStringLiteral("Meldung"));
    QCOMPARE(explorer->windowTitle(), QStringLiteral("Datei-Explorer"));
    QCOMPARE(ruleTree->headerItem()->text(0), QStringLiteral("Regel"));
    QCOMPARE(ruleTree->headerItem()->text(1), QStringLiteral("Eigenschaften"));
    // The row was made in English, so its text has to be set anew and not only used for later
    // rules.
    QCOMPARE(ruleTree->topLevelItem(0)->text(0), QStringLiteral("Nummerieren"));
    // Sorted by the German names. Enumerate moves from row 1 in English to row 4 here, while it
    // stays selected and its page stays 4.
    QCOMPARE(comboTexts(combo),
        QStringList({ QStringLiteral("Ersetzen"), QStringLiteral("Groß-/Kleinschreibung"),
            QStringLiteral("Kürzen"), QStringLiteral("Metadaten einfügen"),
            QStringLiteral("Nummerieren"), QStringLiteral("Skript"),
            QStringLiteral("Text einfügen"), QStringLiteral("Vorlage") }));
    QCOMPARE(combo->currentText(), QStringLiteral("Nummerieren"));
    QCOMPARE(pages->currentIndex(), 4);
    // The undo texts the window makes itself follow too.
    auto *redo = window.findChild<QAction *>(QStringLiteral("actionRedo"));
    auto *undoButton = window.findChild<QWidget *>(QStringLiteral("toolButtonUndoLastRun"));
    QVERIFY(redo && undoButton);
    QCOMPARE(redo->text(), QStringLiteral("Wiederholen"));
    QCOMPARE(window.findChild<QWidget *>(QStringLiteral("toolButtonRedo"))->accessibleName(),
        QStringLiteral("Wiederholen"));
    QCOMPARE(undoButton->accessibleName(), QStringLiteral("Letzten Lauf rückgängig machen"));

    // The built-in entry has no catalogue, so each text has to come back as its source string.
    manager->setLanguage(QStringLiteral("en_UK"));
    QTRY_COMPARE(tabs->tabText(0), QStringLiteral("Rules"));
    QCOMPARE(activeRules->title(), QStringLiteral("Active Rules"));
    QCOMPARE(rename->text(), QStringLiteral("Rename"));
    QCOMPARE(logTable->horizontalHeaderItem(1)->text(), QStringLiteral("Message"));
    QCOMPARE(explorer->windowTitle(), QStringLiteral("File Explorer"));
    QCOMPARE(ruleTree->topLevelItem(0)->text(0), QStringLiteral("Enumerate"));
    QCOMPARE(comboTexts(combo),
        QStringList(
            { QStringLiteral("Change Case"), QStringLiteral("Enumerate"), QStringLiteral("Format"),
                QStringLiteral("Insert Metadata"), QStringLiteral("Insert Text"),
                QStringLiteral("Replace"), QStringLiteral("Script"), QStringLiteral("Trim") }));
    QCOMPARE(combo->currentText(), QStringLiteral("Enumerate"));
    QCOMPARE(pages->currentIndex(), 4);
    QCOMPARE(redo->text(), QStringLiteral("Redo"));
}

// Covers the three outcomes: a listed code comes back as it is, another country of a listed
// language gives that language's first entry, and a name without a match is returned unchanged.
void TestLanguages::closestLanguage_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("listed") << QStringLiteral("de_DE") << QStringLiteral("de_DE");
    QTest::newRow("Austria") << QStringLiteral("de_AT") << QStringLiteral("de_DE");
    QTest::newRow("Switzerland") << QStringLiteral("de_CH") << QStringLiteral("de_DE");
    QTest::newRow("Belgian French") << QStringLiteral("fr_BE") << QStringLiteral("fr_FR");
    QTest::newRow("Brazil, first of two") << QStringLiteral("pt_BR") << QStringLiteral("pt_PT");
    QTest::newRow("no catalogue of the language")
        << QStringLiteral("es_ES") << QStringLiteral("es_ES");
    QTest::newRow("C locale") << QStringLiteral("C") << QStringLiteral("C");
}

void TestLanguages::closestLanguage()
{
    QFETCH(QString, localeName);
    QFETCH(QString, expected);
    LanguageManager *manager = LanguageManager::instance();
    manager->loadLanguages(localeFolder.path());
    QCOMPARE(manager->closestLanguage(localeName), expected);
}

void TestLanguages::qtCatalogueFollowsLanguage()
{
    // Qt keeps the texts of its own dialogs and edit menus in catalogues apart from the program's;
    // the skip covers systems that do not have them.
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(qtFolder + QStringLiteral("/qtbase_de.qm")))
        QSKIP("Qt's German catalogue is not installed (Debian: qt6-translations-l10n)");
    LanguageManager *manager = LanguageManager::instance();
    manager->loadLanguages(builtCatalogues);

    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    const auto undo = [] { return QCoreApplication::translate("QLineEdit", "&Undo"); };
    manager->setLanguage(QStringLiteral("de_DE"));
    QCOMPARE(cancel(), QStringLiteral("Abbrechen"));
    // Only a difference is asked for, which leaves the exact German wording to Qt.
    QVERIFY2(undo() != QStringLiteral("&Undo"), qPrintable(undo()));
    // The program's own catalogue still wins for its own texts.
    QCOMPARE(QCoreApplication::translate("DialogSettings", "Global Settings"),
        QStringLiteral("Globale Einstellungen"));

    // Qt's catalogue has to go along with the program's, or its dialogs would stay German.
    manager->setLanguage(QStringLiteral("en_UK"));
    QCOMPARE(cancel(), QStringLiteral("Cancel"));
    QCOMPARE(undo(), QStringLiteral("&Undo"));
}

// Creates the application object the widgets need and runs the tests. The .moc file is included
// after it because a Q_OBJECT class in a .cpp file needs its generated code compiled in the same
// file.
QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
