/*
 * Checks a settings store that keeps values under dotted names and saves them as nested XML
 * elements. Before each test, init() enters a new temporary folder and points a new store at a
 * file there; reloaded() opens a second store on that file, so what it returns has passed through
 * the disk. Many tests write a file by hand, load it, and compare the value, the copy kept beside
 * it, the log and the notices for the user. Reading the log or the notices empties them, so the
 * place of those calls among load() and save() matters.
 */
#include "base/applog.h"
#include "config/configkey.h"
#include "config/configstore.h"
#include "config/settingsfile.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray repeated(const QByteArray &piece, int count)
{
    QByteArray bytes;
    bytes.reserve(piece.size() * count);
    for (int i = 0; i < count; ++i)
        bytes += piece;
    return bytes;
}

// A settings file whose value sits below levels elements (the root not counted).
QByteArray nested(int levels)
{
    return "<Settings>" + repeated("<a>", levels) + "x" + repeated("</a>", levels) + "</Settings>";
}

// The attributes get different names, a0, a1 and so on, because XML refuses an element that has
// the same attribute twice, and the number of attributes is what the callers want to test.
QByteArray withAttributes(int count)
{
    QByteArray attributes;
    for (int i = 0; i < count; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    return "<Settings><Misc" + attributes + "><Language>de_DE</Language></Misc></Settings>";
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The messages the store wrote to the log since the last call.
QStringList loggedMessages()
{
    QStringList messages;
    // The part before the first bar is dropped and later bars stay in the message. Tests also call
    // this function just before the step they watch, to throw away older lines.
    for (const QString &line : AppLog::instance()->takePending())
        messages.append(line.section(u'|', 1));
    return messages;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so no row sees
// the files, store or log of another.
class TestConfigStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void roundTrip_data();
    void roundTrip();
    void fileLayout();
    void sharedPrefixesShareElements_data();
    void sharedPrefixesShareElements();
    void emptyValueReadsAsAbsentAfterReload();
    void secondWriteLeavesOneText();
    void idAttribute_data();
    void idAttribute();
    void load_data();
    void load();
    void hostileFile_data();
    void hostileFile();
    void withinLimits_data();
    void withinLimits();
    void notRegularFile_data();
    void notRegularFile();
    void onlyOneKeptCopy();
    void brokenFileThatCannotBeKeptIsNotReplaced();
    void saveWritesOnlyWhatReadsBack();
    void leftoverTemporariesRemoved();
    void readsCreateNothing();
    void unregisteredIdRefused();
    void badNameRefused_data();
    void badNameRefused();
    void unwritableCharactersKeepFileReadable();
    void failedSaveKeepsPreviousFile();
    void saveCannotOpen_data();
    void saveCannotOpen();

private:
    QString settingsPath() const { return dir->filePath(QStringLiteral("config/global.xml")); }
    QString keptPath() const { return settingsPath() + u".bad"_s; }
    QString keptNotice() const;
    QString saveNotice(const QString &path) const;
    std::unique_ptr<ConfigStore> reloaded() const;
    void writeSettingsFile(const QByteArray &content) const;

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ConfigStore> store;
    QString startDir;
};

void TestConfigStore::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    startDir = QDir::currentPath();
}

// The store works in the current directory (its construction makes "config" there).
void TestConfigStore::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QVERIFY(QDir::setCurrent(dir->path()));
    store = std::make_unique<ConfigStore>();
    QVERIFY(QFileInfo(dir->filePath(QStringLiteral("config"))).isDir());
    store->setFilePath(settingsPath());
}

// Dropping the log discards lines that a test did not read. The current directory moves back
// before the folder is deleted, so the process does not stand in a folder that is gone.
void TestConfigStore::cleanup()
{
    store.reset();
    AppLog::destroyInstance();
    QDir::setCurrent(startDir);
    dir.reset();
}

// This text and the one below are compared word for word, so a change of wording in the store has
// to be made here too.
QString TestConfigStore::keptNotice() const
{
    return u"The settings file could not be read and was replaced by the defaults; the old file "
           u"was kept as "_s
        + QDir::toNativeSeparators(keptPath()) + u'.';
}

QString TestConfigStore::saveNotice(const QString &path) const
{
    return u"The settings could not be saved to "_s + QDir::toNativeSeparators(path)
        + u"; the changes made while the program ran are lost."_s;
}

// No value is set on the new store, so what it returns comes from the file or is the caller's
// default. Its load() can also move an unreadable file aside, which onlyOneKeptCopy() relies on.
std::unique_ptr<ConfigStore> TestConfigStore::reloaded() const
{
    auto other = std::make_unique<ConfigStore>();
    other->setFilePath(settingsPath());
    other->load();
    return other;
}

// A failed check in here returns from this helper alone; the calling test is marked as failed but
// goes on.
void TestConfigStore::writeSettingsFile(const QByteArray &content) const
{
    QFile file(settingsPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// The text column is the form a value has in the file. The integer 1 under the opacity name stays
// "1" and gets no decimals.
void TestConfigStore::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("bool") << ConfigKeys::name(LogSave) << QVariant(true) << u"true"_s;
    QTest::newRow("double") << ConfigKeys::name(WindowOpacity) << QVariant(0.85) << u"0.85"_s;
    QTest::newRow("integer") << ConfigKeys::name(WindowOpacity) << QVariant(1) << u"1"_s;
    QTest::newRow("hex bytes") << ConfigKeys::name(WindowGeometryData)
                               << QVariant(QByteArray("01d9d0cb00")) << u"01d9d0cb00"_s;
    QTest::newRow("non-ASCII text") << ConfigKeys::name(VersionCheckSkip)
                                    << QVariant(u"Grüße ✓ <&> \"x\""_s) << u"Grüße ✓ <&> \"x\""_s;
    QTest::newRow("key without id") << ConfigKeys::supportUsHint() << QVariant(false) << u"false"_s;
}

// The file holds no types, so a bool or a double comes back as a QString and the reader has to
// convert it. The default "absent" would show that the name was not found.
void TestConfigStore::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QFETCH(QString, text);

    store->setValue(name, value);
    QVERIFY(store->save());
    const QVariant read = reloaded()->getValue(name, u"absent"_s);
    QCOMPARE(read.typeId(), QMetaType::QString);
    QCOMPARE(read.toString(), text);
}

// Pins the file byte for byte: the version, the comment, two blanks of indentation a level, and
// elements in the order in which they were first set.
void TestConfigStore::fileLayout()
{
    store->set(WindowLayoutData, QByteArray("0a"));
    store->set(WindowLayoutRestore, true);
    store->setValue(ConfigKeys::showTrayiconHint(), false);
    QVERIFY(store->save());

    QFile file(settingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
        QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                   "<Settings version=\"1.2.0.5\">\n"
                   "  <!--here you can find the global settings-->\n"
                   "  <Window>\n"
                   "    <Layout>\n"
                   "      <Data>0a</Data>\n"
                   "      <Restore>true</Restore>\n"
                   "    </Layout>\n"
                   "  </Window>\n"
                   "  <ShowTrayiconHint>false</ShowTrayiconHint>\n"
                   "</Settings>\n"));
}

void TestConfigStore::sharedPrefixesShareElements_data()
{
    QTest::addColumn<bool>("dataFirst");
    QTest::newRow("Data first") << true;
    QTest::newRow("Restore first") << false;
}

// In the second row Layout is made for Restore, then Opacity joins Window, and Data comes last.
// The store has to find the existing Window and Layout again and not add a second pair.
void TestConfigStore::sharedPrefixesShareElements()
{
    QFETCH(bool, dataFirst);
    if (dataFirst)
        store->set(WindowLayoutData, u"ff"_s);
    store->set(WindowLayoutRestore, true);
    store->set(WindowOpacity, 0.5);
    if (!dataFirst)
        store->set(WindowLayoutData, u"ff"_s);

    QDomDocument parsed;
    QVERIFY(parsed.setContent(store->toXml()));
    const QDomElement root = parsed.documentElement();
    QCOMPARE(root.elementsByTagName(u"Window"_s).size(), 1);
    QCOMPARE(root.elementsByTagName(u"Layout"_s).size(), 1);
    const QDomElement layout = root.firstChildElement(u"Window"_s).firstChildElement(u"Layout"_s);
    QCOMPARE(layout.firstChildElement(u"Data"_s).text(), u"ff"_s);
    QCOMPARE(layout.firstChildElement(u"Restore"_s).text(), u"true"_s);
    QCOMPARE(store->get(WindowOpacity).toString(), u"0.5"_s);
}

// An empty string leaves no text in the element, so the read finds nothing and hands back the
// default as it was given: an int 7, not the text "7".
void TestConfigStore::emptyValueReadsAsAbsentAfterReload()
{
    store->set(MiscLanguage, QString());
    QVERIFY(store->save());
    const QVariant read = reloaded()->get(MiscLanguage, 7);
    QCOMPARE(read.typeId(), QMetaType::Int);
    QCOMPARE(read.toInt(), 7);
}

// Window is a value and the parent of Opacity at once. Setting it again has to replace its own
// text node and leave the child element alone.
void TestConfigStore::secondWriteLeavesOneText()
{
    store->set(WindowOpacity, 0.5);
    store->setValue(u"Window"_s, u"first"_s);
    store->setValue(u"Window"_s, u"second"_s);
    store->set(WindowOpacity, 0.75);
    QVERIFY(store->save());

    QDomDocument parsed;
    QFile file(settingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(parsed.setContent(&file));
    const QDomElement window = parsed.documentElement().firstChildElement(u"Window"_s);
    const QDomElement opacity = window.firstChildElement(u"Opacity"_s);
    QCOMPARE(opacity.childNodes().size(), 1);
    QCOMPARE(opacity.text(), u"0.75"_s);
    int texts = 0;
    // The file's indentation is not counted, because QDomDocument by default drops text nodes of
    // nothing but white space.
    for (QDomNode node = window.firstChild(); !node.isNull(); node = node.nextSibling())
        texts += node.isText() ? 1 : 0;
    QCOMPARE(texts, 1);
    QCOMPARE(reloaded()->getValue(u"Window"_s).toString(), u"second"_s);
}

void TestConfigStore::idAttribute_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("itemId");
    QTest::addColumn<QString>("expected");

    const QByteArray handEdited
        = "<Settings><Misc><IsFirstStart id=\"a\">false</IsFirstStart></Misc></Settings>";
    QTest::newRow("id hides the value")
        << handEdited << u"Misc.IsFirstStart"_s << QString() << u"absent"_s;
    QTest::newRow("matching id reads it")
        << handEdited << u"Misc.IsFirstStart"_s << u"a"_s << u"false"_s;
    // The search for id 2 has to pass Item 1, which has the wrong id, and Other 2, which has the
    // wrong name, before it reaches "two". A read without an id does not match elements that carry
    // one.
    const QByteArray list = "<Settings><List><Item id=\"1\">one</Item><Other id=\"2\">x</Other>"
                            "<Item id=\"2\">two</Item></List></Settings>";
    QTest::newRow("id of a later sibling") << list << u"List.Item"_s << u"2"_s << u"two"_s;
    QTest::newRow("no such id") << list << u"List.Item"_s << u"3"_s << u"absent"_s;
    QTest::newRow("plain read of ids") << list << u"List.Item"_s << QString() << u"absent"_s;
    QTest::newRow("no text child")
        << QByteArray("<Settings><Misc><Language><x/></Language></Misc></Settings>")
        << u"Misc.Language"_s << QString() << u"absent"_s;
}

void TestConfigStore::idAttribute()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(QString, itemId);
    QFETCH(QString, expected);

    writeSettingsFile(content);
    store->load();
    QCOMPARE(store->getValue(name, u"absent"_s, itemId).toString(), expected);
}

// "kept" is the value set before load(), so seeing it means that load() left the store's values
// alone. Tag names are case-sensitive, so settings and SETTINGS are refused and moved aside. An
// empty or missing file is no error and leaves no copy.
void TestConfigStore::load_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("keptAside");

    const QByteArray value = "<Misc><Language>de_DE</Language></Misc>";
    QTest::newRow("exact root") << true << "<Settings>" + value + "</Settings>" << u"de_DE"_s
                                << false;
    QTest::newRow("declaration and comment before the root")
        << true << "<?xml version=\"1.0\"?>\n<!-- hand-made -->\n<Settings>" + value + "</Settings>"
        << u"de_DE"_s << false;
    QTest::newRow("root in lower case")
        << true << "<settings>" + value + "</settings>" << u"kept"_s << true;
    QTest::newRow("root in upper case")
        << true << "<SETTINGS>" + value + "</SETTINGS>" << u"kept"_s << true;
    QTest::newRow("not XML") << true << QByteArray("<Settings><Misc>de_DE") << u"kept"_s << true;
    QTest::newRow("empty file") << true << QByteArray() << u"kept"_s << false;
    QTest::newRow("no file") << false << QByteArray() << u"kept"_s << false;
}

void TestConfigStore::load()
{
    QFETCH(bool, fileExists);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QFETCH(bool, keptAside);

    if (fileExists)
        writeSettingsFile(content);
    store->set(MiscLanguage, u"kept"_s);
    store->load();
    QCOMPARE(store->get(MiscLanguage).toString(), expected);
    QCOMPARE(QFileInfo::exists(keptPath()), keptAside);
    QCOMPARE(store->takeNotices(), keptAside ? QStringList{ keptNotice() } : QStringList());

    // Saving works after each outcome, as a refused file is already out of the way. The new root
    // carries a version although none of the loaded files had one.
    QVERIFY(store->save());
    QDomDocument saved;
    QFile file(settingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(saved.setContent(&file));
    QCOMPARE(saved.documentElement().tagName(), u"Settings"_s);
    QCOMPARE(saved.documentElement().attribute(u"version"_s), u"1.2.0.5"_s);
}

// The names cover a missing branch, a path that goes on below a value, an empty part and an empty
// name. Comparing the whole XML shows that a lookup adds no elements on its way down.
void TestConfigStore::readsCreateNothing()
{
    store->set(WindowOpacity, 1);
    const QByteArray before = store->toXml();
    for (const QString &name : { u"Window.Layout.Data"_s, u"Window.Opacity.Deeper"_s,
             u"Misc.Language"_s, u"Window..Opacity"_s, QString() }) {
        QCOMPARE(store->getValue(name, u"absent"_s).toString(), u"absent"_s);
    }
    QCOMPARE(store->get(VersionCheckSkip, u"0.0.0.0"_s).toString(), u"0.0.0.0"_s);
    QCOMPARE(store->toXml(), before);
}

// Qt Test fails a test when an announced message does not come, so the ignoreMessage() lines also
// check that the id is reported. They must stand before the call. set() then changes nothing, and
// get() returns the caller's default.
void TestConfigStore::unregisteredIdRefused()
{
    const QByteArray before = store->toXml();
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u": 9$"_s));
    store->set(ConfigKey(9), u"x"_s);
    QCOMPARE(store->toXml(), before);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u": 16$"_s));
    QCOMPARE(store->get(ConfigKey(16), u"fallback"_s).toString(), u"fallback"_s);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u": -1$"_s));
    QCOMPARE(store->get(ConfigKey(-1), 3).toInt(), 3);
}

void TestConfigStore::badNameRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("empty part") << u"Window..Opacity"_s;
    QTest::newRow("trailing dot") << u"Window."_s;
    QTest::newRow("leading digit") << u"Misc.1st"_s;
    QTest::newRow("blank") << u"Misc.Is First"_s;
    QTest::newRow("markup") << u"Misc.<b>"_s;
    // Nine parts are one more than SettingsFile::maxNameParts; withinLimits_data() reads a value
    // at that depth with a name of eight.
    QTest::newRow("deeper than a file may nest") << u"A.B.C.D.E.F.G.H.I"_s;
}

// A name that is no element name would make the saved file unreadable and lose every setting.
void TestConfigStore::badNameRefused()
{
    QFETCH(QString, name);
    store->set(MiscLanguage, u"de_DE"_s);
    const QByteArray before = store->toXml();
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u"^settings name refused"_s));
    store->setValue(name, u"x"_s);
    QCOMPARE(store->toXml(), before);
    QVERIFY(store->save());
    QCOMPARE(reloaded()->get(MiscLanguage).toString(), u"de_DE"_s);
}

void TestConfigStore::unwritableCharactersKeepFileReadable()
{
    store->set(MiscLanguage, u"de_DE"_s);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u"VersionCheck.Skip"_s));
    // XML 1.0 allows neither U+0001 nor U+FFFF, not even as a character reference. Both are
    // dropped and the rest stays, which gives 1.2; written as they are, they would cost the
    // language setting too, as the file would not load.
    store->set(VersionCheckSkip, QString(u"1."_s + QChar(0x1) + u"2"_s + QChar(0xFFFF)));
    QVERIFY(store->save());
    const auto other = reloaded();
    QCOMPARE(other->get(MiscLanguage).toString(), u"de_DE"_s);
    QCOMPARE(other->get(VersionCheckSkip).toString(), u"1.2"_s);
}

// The limit on file size holds for root too, so the write really fails in every environment.
void TestConfigStore::failedSaveKeepsPreviousFile()
{
    const QByteArray previous = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                "<Settings version=\"1.2.0.4\">\n"
                                "  <Misc>\n    <Language>fr_FR</Language>\n  </Misc>\n"
                                "</Settings>\n";
    writeSettingsFile(previous);
    store->load();
    store->set(WindowGeometryData, QByteArray(4096, 'a'));

    loggedMessages();
    rlimit original{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &original), 0);
    rlimit small = original;
    small.rlim_cur = 1024;
    // Passing the file size limit raises SIGXFSZ, whose default action ends the process. With the
    // signal ignored the write returns an error instead. The value of 4,096 bytes cannot fit into
    // 1,024.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The results are checked after the limit and the handler are restored, because a failing
    // QVERIFY returns at once and would leave the limit in force for later tests. Just the soft
    // limit was lowered, so raising it again needs no privileges.
    const bool saved = store->save();
    const bool savedAgain = store->save();
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(!saved);
    QVERIFY(!savedAgain);
    // Logged whether debug lines are kept or not, and told once however often it fails.
    const QString line = u"could not save all data in: "_s + settingsPath();
    QCOMPARE(loggedMessages(), QStringList({ line, line }));
    QCOMPARE(store->takeNotices(), QStringList{ saveNotice(settingsPath()) });
    QVERIFY(store->takeNotices().isEmpty());

    QFile file(settingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), previous);
    // Hidden files are listed too, so a temporary file left by the failed writes would show.
    QCOMPARE(QDir(dir->filePath(u"config"_s)).entryList(QDir::Files | QDir::Hidden),
        QStringList{ u"global.xml"_s });
}

void TestConfigStore::saveCannotOpen_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::newRow("parent is a file") << u"plain/global.xml"_s;
    QTest::newRow("target is a folder") << u"folder"_s;
    QTest::newRow("no path") << QString();
}

void TestConfigStore::saveCannotOpen()
{
    QFETCH(QString, relativePath);
    QFile plain(dir->filePath(u"plain"_s));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QVERIFY(QDir(dir->path()).mkdir(u"folder"_s));

    const QString path = relativePath.isEmpty() ? QString() : dir->filePath(relativePath);
    store->setFilePath(path);
    store->set(MiscLanguage, u"de_DE"_s);
    loggedMessages();
    // Without a path there is no file to lose: a debug line only.
    if (path.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, "could not save: ");
    QVERIFY(!store->save());
    QCOMPARE(loggedMessages(),
        path.isEmpty() ? QStringList() : QStringList{ u"could not save: "_s + path });
    QCOMPARE(
        store->takeNotices(), path.isEmpty() ? QStringList() : QStringList{ saveNotice(path) });
    // Both obstacles must come through the failed save as they were: the folder still a folder,
    // the plain file still empty.
    QVERIFY(QFileInfo(dir->filePath(u"folder"_s)).isDir());
    QCOMPARE(QFileInfo(dir->filePath(u"plain"_s)).size(), 0);
}

// Several rows are built from the limits in SettingsFile and move with them. The row that is too
// large once saved has about 1,020,000 bytes as written here, under the limit of 1,048,576. Its
// 5,000 small elements sit at level 8 and get a line break and 16 blanks each: 5,000 times 17 is
// 85,000 bytes more, which is over the limit.
void TestConfigStore::hostileFile_data()
{
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("4,200 levels deep (35 KB)") << nested(4200);
    QTest::newRow("100,000 levels deep") << nested(100000);
    QTest::newRow("one level deeper than a name reaches") << nested(SettingsFile::maxNameParts + 1);
    QTest::newRow("60,000 attributes") << withAttributes(60000);
    QTest::newRow("one attribute too many") << withAttributes(SettingsFile::maxAttributes + 1);
    QTest::newRow("too many elements")
        << "<Settings>" + repeated("<a/>", SettingsFile::maxNodes) + "</Settings>";
    QTest::newRow("over 1 MiB") << "<Settings><Misc><Language>de_DE</Language></Misc><!--"
            + QByteArray(int(SettingsFile::maxSize), '-') + "--></Settings>";
    // Indented by two a level, the small elements need 85 KB more.
    QTest::newRow("over 1 MiB once saved") << "<Settings>" + repeated("<b>", 7)
            + repeated("<a/>", 5000) + repeated("</b>", 7) + "<Misc><Language>"
            + QByteArray(1000000, 'x') + "</Language></Misc></Settings>";
    // The DOM's writer took seconds for these.
    QTest::newRow("1 MiB of references") << "<Settings><Misc><Language>" + repeated("&lt;", 250000)
            + "</Language></Misc></Settings>";
    // Neither place passes the limit by itself. With a limit of 100, 51 references in the text and
    // 50 quotes in the attribute make 101. The quotes stand unescaped between single quotes here,
    // but count because they need escaping once the value is written between double quotes.
    QTest::newRow("one reference too many") << "<Settings><Misc><Language>"
            + QByteArray(SettingsFile::maxEscapedCharacters / 2 + 1, '<').replace("<", "&lt;")
            + "</Language><Layout a='" + QByteArray(SettingsFile::maxEscapedCharacters / 2, '"')
            + "'/></Misc></Settings>";
    // When a document names an external document type, XML does not make an undeclared entity a
    // well-formedness error, so a parser may pass over it. The file must still be refused and not
    // loaded with a gap.
    QTest::newRow("entity reference with an external document type")
        << QByteArray("<!DOCTYPE Settings SYSTEM \"settings.dtd\">"
                      "<Settings><Misc><Language>&ent;</Language></Misc></Settings>");
    // This entity is declared and would simply give de_DE, yet the test expects the default: a
    // file that uses entities of its own is refused however short they are.
    QTest::newRow("entity of the document type")
        << QByteArray("<!DOCTYPE Settings [<!ENTITY ent \"de_DE\">]>"
                      "<Settings><Misc><Language>&ent;</Language></Misc></Settings>");
    QTest::newRow("undeclared entity")
        << QByteArray("<Settings><Misc><Language>&ent;</Language></Misc></Settings>");
    // l0 has two characters and each further level repeats the one before ten times, so l9 would
    // grow to a billion copies, 2,000,000,000 characters, from a file of less than 1,000.
    QTest::newRow("billion laughs")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE Settings [<!ENTITY l0 \"ha\">"
                      "<!ENTITY l1 \"&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;\">"
                      "<!ENTITY l2 \"&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;\">"
                      "<!ENTITY l3 \"&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;\">"
                      "<!ENTITY l4 \"&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;\">"
                      "<!ENTITY l5 \"&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;\">"
                      "<!ENTITY l6 \"&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;\">"
                      "<!ENTITY l7 \"&l6;&l6;&l6;&l6;&l6;&l6;&l6;&l6;&l6;&l6;\">"
                      "<!ENTITY l8 \"&l7;&l7;&l7;&l7;&l7;&l7;&l7;&l7;&l7;&l7;\">"
                      "<!ENTITY l9 \"&l8;&l8;&l8;&l8;&l8;&l8;&l8;&l8;&l8;&l8;\">]>"
                      "<Settings><Misc><Language>&l9;</Language></Misc></Settings>");
    QTest::newRow("external entity")
        << QByteArray("<!DOCTYPE Settings [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                      "<Settings><Misc><Language>&x;</Language></Misc></Settings>");
}

// Each file is refused whole: the defaults are used, the file is kept aside byte for byte, the
// log and the user hear of it once, and the next save writes a file that reads back.
void TestConfigStore::hostileFile()
{
    QFETCH(QByteArray, content);
    writeSettingsFile(content);
    loggedMessages();

    store->load();
    QCOMPARE(store->get(MiscLanguage, u"default"_s).toString(), u"default"_s);
    QCOMPARE(fileBytes(keptPath()), content);
    // The file is moved, not copied, so the save below finds the path free.
    QVERIFY(!QFileInfo::exists(settingsPath()));
    const QStringList logged = loggedMessages();
    QCOMPARE(logged.size(), 1);
    QVERIFY2(logged.front().startsWith(u"settings file could not be read ("_s)
            && logged.front().endsWith(u"the defaults are used; kept as "_s + keptPath()),
        qPrintable(logged.front()));
    QCOMPARE(store->takeNotices(), QStringList{ keptNotice() });
    QVERIFY(store->takeNotices().isEmpty());

    store->set(MiscLanguage, u"fr_FR"_s);
    QVERIFY(store->save());
    const auto other = reloaded();
    QCOMPARE(other->get(MiscLanguage).toString(), u"fr_FR"_s);
    QVERIFY(other->takeNotices().isEmpty());
    QCOMPARE(fileBytes(keptPath()), content);
}

// Counterparts of hostileFile_data(): depth, attributes and references at the limit itself and not
// one above it, so the two tables together fix where each boundary lies.
void TestConfigStore::withinLimits_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("as deep as the longest name")
        << nested(SettingsFile::maxNameParts) << u"a.a.a.a.a.a.a.a"_s << u"x"_s;
    QTest::newRow("as many attributes as allowed")
        << withAttributes(SettingsFile::maxAttributes) << u"Misc.Language"_s << u"de_DE"_s;
    // The reference &#65; is A in decimal and &#x42; is B in hexadecimal, so the whole text reads
    // a&b<AB.
    QTest::newRow("predefined entities and character references") << QByteArray(
        "<Settings><Misc><Language>a&amp;b&lt;&#65;&#x42;</Language></Misc>"
        "</Settings>") << u"Misc.Language"_s << u"a&b<AB"_s;
    QTest::newRow("as many references as allowed")
        << "<Settings><Misc><Language>" + repeated("&lt;", SettingsFile::maxEscapedCharacters)
            + "</Language></Misc></Settings>"
        << u"Misc.Language"_s << QString(SettingsFile::maxEscapedCharacters, u'<');
    // Inside a comment or a CDATA section, a document type or an equals sign is plain text, so the
    // checks on markup must not react to it.
    QTest::newRow("CDATA and markup in comments")
        << QByteArray("<Settings><!-- <!DOCTYPE x> a=b --><Misc><Language><![CDATA[<!x=>]]>"
                      "</Language></Misc></Settings>")
        << u"Misc.Language"_s << u"<!x=>"_s;
}

void TestConfigStore::withinLimits()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(QString, expected);

    writeSettingsFile(content);
    store->load();
    QCOMPARE(store->getValue(name, u"absent"_s).toString(), expected);
    QVERIFY(!QFileInfo::exists(keptPath()));
    QVERIFY(store->takeNotices().isEmpty());
    // Whatever was loaded is saved as a file that loads with the same value.
    QVERIFY(store->save());
    // In the row with the most references, saving escapes the same number of characters again, so
    // the saved file is at the limit too and still has to load.
    QCOMPARE(reloaded()->getValue(name, u"absent"_s).toString(), expected);
}

void TestConfigStore::notRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << u"fifo"_s;
    QTest::newRow("folder") << u"folder"_s;
    QTest::newRow("dangling link") << u"link"_s;
}

// A FIFO would block the start in the read; none of these is read at all.
void TestConfigStore::notRegularFile()
{
    QFETCH(QString, kind);
    const QByteArray path = QFile::encodeName(settingsPath());
    if (kind == u"fifo"_s)
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    else if (kind == u"folder"_s)
        QVERIFY(QDir().mkdir(settingsPath()));
    else
        QVERIFY(QFile::link(dir->filePath(u"nowhere"_s), settingsPath()));

    store->load();
    QCOMPARE(store->takeNotices(), QStringList{ keptNotice() });
    // exists() follows a link and is false for a dangling one, so the moved link has to be found
    // with isSymLink().
    QVERIFY(QFileInfo(keptPath()).exists() || QFileInfo(keptPath()).isSymLink());
    QVERIFY(store->save());
    QVERIFY(QFileInfo(settingsPath()).isFile());
}

void TestConfigStore::onlyOneKeptCopy()
{
    writeSettingsFile("first broken");
    store->load();
    QCOMPARE(fileBytes(keptPath()), QByteArray("first broken"));
    writeSettingsFile("second broken");
    // Called for its load() alone: a fresh store, as at the next start of the program, meets the
    // second broken file and replaces the first kept copy with it.
    reloaded();
    QCOMPARE(fileBytes(keptPath()), QByteArray("second broken"));
    QCOMPARE(QDir(dir->filePath(u"config"_s)).entryList(QDir::Files | QDir::Hidden),
        QStringList{ u"global.xml.bad"_s });
}

// A folder holding a file in the way of the kept copy: the move fails, for root too.
void TestConfigStore::brokenFileThatCannotBeKeptIsNotReplaced()
{
    // mkpath() turns the kept path itself into a folder with something in it, which a rename of
    // the settings file cannot replace.
    QVERIFY(QDir().mkpath(keptPath() + u"/inside"_s));
    writeSettingsFile("broken");
    loggedMessages();
    store->load();
    QVERIFY(store->takeNotices().isEmpty());
    QVERIFY(loggedMessages().front().endsWith(
        u"it could not be kept as "_s + keptPath() + u" and is not replaced"_s));

    // The store still knows that the file on disk was not read and could not be moved, so it
    // refuses to write over it. load() gave the user no notice; the failed save does.
    QVERIFY(!store->save());
    QCOMPARE(fileBytes(settingsPath()), QByteArray("broken"));
    QCOMPARE(store->takeNotices(), QStringList{ saveNotice(settingsPath()) });

    // Once the way is free, the next save keeps the file first.
    QVERIFY(QDir(keptPath()).removeRecursively());
    QVERIFY(store->save());
    QCOMPARE(fileBytes(keptPath()), QByteArray("broken"));
    // The notice about the kept file comes now and not at load(), because this is when the move
    // succeeds.
    QCOMPARE(store->takeNotices(), QStringList{ keptNotice() });
}

// A value too large for the file to be read back: the save is refused, the old file stays.
void TestConfigStore::saveWritesOnlyWhatReadsBack()
{
    store->set(MiscLanguage, u"de_DE"_s);
    QVERIFY(store->save());
    const QByteArray previous = fileBytes(settingsPath());
    // The value alone is as large as the limit, so the markup around it takes the file over. The
    // earlier file must stay byte for byte, and the log line gives the reason in brackets.
    store->set(WindowLayoutData, QByteArray(int(SettingsFile::maxSize), 'a'));
    loggedMessages();
    QVERIFY(!store->save());
    QCOMPARE(fileBytes(settingsPath()), previous);
    const QStringList logged = loggedMessages();
    QCOMPARE(logged.size(), 1);
    QVERIFY2(logged.front().startsWith(
                 u"could not save: "_s + settingsPath() + u" (it would not read back: "_s),
        qPrintable(logged.front()));
    QCOMPARE(store->takeNotices(), QStringList{ saveNotice(settingsPath()) });
}

// A leftover is removed when its name is that of the settings file, a dot and six characters, and
// when it is old enough. Ab12Cd fits and is an hour old. fresh1 has six characters but is new, as
// the file of a save still under way would be; toolong has seven, and other.xml belongs to another
// file.
void TestConfigStore::leftoverTemporariesRemoved()
{
    const QString config = dir->filePath(u"config"_s);
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    const QStringList names{ u"global.xml.Ab12Cd"_s, u"global.xml.fresh1"_s,
        u"global.xml.toolong"_s, u"other.xml.Ab12Cd"_s };
    for (const QString &name : names) {
        QFile file(config + u'/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(name == u"global.xml.fresh1"_s
            || file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    writeSettingsFile("<Settings/>");
    store->load();
    QStringList expected{ u"global.xml"_s, u"global.xml.fresh1"_s, u"global.xml.toolong"_s,
        u"other.xml.Ab12Cd"_s };
    QCOMPARE(QDir(config).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

// The store needs no window, so a QCoreApplication is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestConfigStore)
#include "tst_configstore.moc"
