/*
 * Lets the user write a template and an optional Match expression, and shows at once what they
 * make of one file name. An edit of either field runs check(), which builds a short-lived
 * FormatEntry from both texts, marks the field at fault and writes either the reason or the
 * example. No compiled entry is kept between calls; the page stores just the sample path and row
 * handed to setSample(). The constructor sets no captions, so retranslate() has to run after it to
 * fill the labels, the tips and the field menu.
 */
#include "rules/formatpage.h"

#include "rules/formatentry.h"
#include "rules/pagelayout.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QWhatsThis>

namespace {

// One entry of the Insert Field menu. The description is only marked for translation in the table
// and looked up when the menu is filled, so a change of language needs no new table.
struct MenuField
{
    // Inserted as it stands and read with fromLatin1(), so it has to stay within Latin-1.
    const char *text;
    const char *description;
};

// The Insert Field menu: each field with a line on what it gives.
constexpr MenuField menuFields[] = {
    { "{name}", QT_TRANSLATE_NOOP("Rules", "The name so far, without its extension") },
    { "{ext}", QT_TRANSLATE_NOOP("Rules", "The extension with its dot") },
    { "{original}", QT_TRANSLATE_NOOP("Rules", "The file's name before the rules") },
    { "{folder}", QT_TRANSLATE_NOOP("Rules", "The name of the file's folder") },
    { "{folder:2}", QT_TRANSLATE_NOOP("Rules", "The name of the folder above it") },
    { "{n:3}", QT_TRANSLATE_NOOP("Rules", "A counter of three digits: 001, 002, \u2026") },
    { "{n:2,folder}", QT_TRANSLATE_NOOP("Rules", "A counter that starts again in each folder") },
    { "{n:1,start=10,step=-1}", QT_TRANSLATE_NOOP("Rules", "A counter from 10 down") },
    { "{taken:yyyy-MM-dd}", QT_TRANSLATE_NOOP("Rules", "The date the picture was taken") },
    { "{modified:yyyy-MM-dd}", QT_TRANSLATE_NOOP("Rules", "The date the file was last changed") },
    { "{taken:yyyy-MM-dd,else=modified}",
        QT_TRANSLATE_NOOP("Rules", "The date taken, else the date the file was last changed") },
    { "{taken:yyyy-MM-dd HH.mm,shift=-1:00}",
        QT_TRANSLATE_NOOP("Rules", "The date taken an hour earlier, for a camera's clock") },
    { "{taken:yyyyMMdd_HHmmss_zzz,subsec}",
        QT_TRANSLATE_NOOP("Rules", "The date taken with the camera's fractions of a second") },
    { "{maker}", QT_TRANSLATE_NOOP("Rules", "The camera's maker") },
    { "{model}", QT_TRANSLATE_NOOP("Rules", "The camera's model") },
    { "{width}", QT_TRANSLATE_NOOP("Rules", "The picture's width in pixels") },
    { "{height}", QT_TRANSLATE_NOOP("Rules", "The picture's height in pixels") },
    { "{artist?Unknown}", QT_TRANSLATE_NOOP("Rules", "The artist, or \"Unknown\" when missing") },
    { "{album}", QT_TRANSLATE_NOOP("Rules", "The album") },
    { "{title}", QT_TRANSLATE_NOOP("Rules", "The title") },
    { "{track}", QT_TRANSLATE_NOOP("Rules", "The track number, two digits at least") },
    { "{year}", QT_TRANSLATE_NOOP("Rules", "The year of the recording") },
    { "{size}", QT_TRANSLATE_NOOP("Rules", "The size in bytes") },
    { "{duration}", QT_TRANSLATE_NOOP("Rules", "The length of a video in seconds") },
    { "{md5}", QT_TRANSLATE_NOOP("Rules", "The MD5 hash of the content") },
    { "{sha1}", QT_TRANSLATE_NOOP("Rules", "The SHA-1 hash of the content") },
    { "{sha256:12}", QT_TRANSLATE_NOOP("Rules", "The first 12 characters of the SHA-256 hash") },
    { "{crc32}", QT_TRANSLATE_NOOP("Rules", "The CRC-32 of the content") },
    { "{xxh64}", QT_TRANSLATE_NOOP("Rules", "The fast XXH64 hash of the content") },
    { "{1}", QT_TRANSLATE_NOOP("Rules", "The first group of the Match expression") },
    { "{<name>}", QT_TRANSLATE_NOOP("Rules", "The Match expression's group of that name") },
};

// These belong inside a field, before its "}": with the cursor there, "{name}" becomes
// "{name|upper}". Inserted outside the braces they would be plain text of the new name.
constexpr MenuField menuTransforms[] = {
    { "|upper", QT_TRANSLATE_NOOP("Rules", "In capitals") },
    { "|lower", QT_TRANSLATE_NOOP("Rules", "In small letters") },
    { "|title", QT_TRANSLATE_NOOP("Rules", "Each word with a capital") },
    { "|trim", QT_TRANSLATE_NOOP("Rules", "Without spaces at either end") },
    { "|first:3", QT_TRANSLATE_NOOP("Rules", "The first three characters") },
    { "|last:3", QT_TRANSLATE_NOOP("Rules", "The last three characters") },
    { "|ascii", QT_TRANSLATE_NOOP("Rules", "In plain ASCII letters") },
};

const QString sampleName = QStringLiteral("IMG_4711.JPG");
// Used until setSample() gives a path. It has a folder so that {folder} has something to show,
// here "Holiday 2023".
const QString samplePathText = QStringLiteral("/home/user/Holiday 2023/IMG_4711.JPG");

// An empty reason clears the mark and brings the usual tip back; otherwise the reason takes the
// tip's place.
void markField(QLineEdit *field, const QString &reason, const QString &tip)
{
    // Touched only on a change: a new style sheet lays the page out again.
    if (reason.isEmpty() != field->styleSheet().isEmpty())
        field->setStyleSheet(
            reason.isEmpty() ? QString() : QStringLiteral("QLineEdit{background:#ffd8d8;}"));
    field->setToolTip(reason.isEmpty() ? tip : reason);
    // The colour says nothing to a screen reader, so the reason is given here as well.
    field->setAccessibleDescription(reason);
}

} // namespace

// The default template is in the field before textChanged is connected, so check() does not run
// during construction.
FormatPage::FormatPage(QWidget *parent)
    : RulePage(parent)
    , labelTemplate(Rules::rightAlignedLabel(this))
    , labelMatch(Rules::rightAlignedLabel(this))
    , labelExample(Rules::rightAlignedLabel(this))
    , lineEditTemplate(new QLineEdit(FormatEntry::defaultTemplate(), this))
    , lineEditMatch(new QLineEdit(this))
    , toolButtonInsertField(new QToolButton(this))
    , toolButtonHelp(new QToolButton(this))
    , labelExampleText(new QLabel(this))
{
    // The button has no action of its own; a click opens the menu, which stays empty until
    // fillFieldMenu().
    toolButtonInsertField->setPopupMode(QToolButton::InstantPopup);
    toolButtonInsertField->setMenu(new QMenu(toolButtonInsertField));
    // File names may hold "<" or "&". Without this the label could take such a name for rich text
    // and show it wrongly.
    labelExampleText->setTextFormat(Qt::PlainText);
    labelExampleText->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *grid = new QGridLayout(this);
    Rules::addRow(grid, 0, labelTemplate, lineEditTemplate);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(toolButtonInsertField);
    buttons->addWidget(toolButtonHelp);
    grid->addLayout(buttons, 0, 2);
    Rules::addRow(grid, 1, labelMatch, lineEditMatch);
    Rules::addRow(grid, 2, labelExample, labelExampleText);
    connect(lineEditTemplate, &QLineEdit::textChanged, this, &FormatPage::check);
    connect(lineEditMatch, &QLineEdit::textChanged, this, &FormatPage::check);
    connect(toolButtonHelp, &QToolButton::clicked, this, [this] {
        // Opens the help at the lower left corner of the template field, so that the text being
        // edited stays visible.
        QWhatsThis::showText(lineEditTemplate->mapToGlobal(QPoint(0, lineEditTemplate->height())),
            helpText(), lineEditTemplate);
    });
}

// Compiles the current texts afresh, in the same way as check(), so the answer agrees with the
// marks on the page.
QString FormatPage::problem() const
{
    FormatEntry entry;
    entry.setTemplate(lineEditTemplate->text(), lineEditMatch->text());
    return entry.problem();
}

void FormatPage::setSample(const QString &path, int row)
{
    samplePath = path;
    // A negative row counts as the first one, so that counters in the example begin at their start
    // value.
    sampleRow = row < 0 ? 0 : row;
    check();
}

// Runs after each edit, each new sample and each change of language. Its ChainNotes are dropped,
// since the example has no place for them.
void FormatPage::check()
{
    FormatEntry entry;
    entry.setTemplate(lineEditTemplate->text(), lineEditMatch->text());
    const QString reason = entry.problem();
    // At most one of the two fields gets the reason. The other is passed an empty string, which
    // also takes away a mark left from an earlier edit.
    markField(lineEditTemplate, entry.problemInMatch() ? QString() : reason,
        QCoreApplication::translate(
            "Rules", "The whole new name: text and fields in braces, as in {name} {n:3}{ext}"));
    markField(lineEditMatch, entry.problemInMatch() ? reason : QString(),
        QCoreApplication::translate(
            "Rules", "A regular expression whose groups the template can use as {1} or {<name>}"));
    if (!reason.isEmpty()) {
        // The reason replaces the example, as an entry with a problem would just show the name
        // unchanged.
        labelExampleText->setText(reason);
        return;
    }
    // Without the files' fields here: the example shows the fallbacks in their place.
    const QString path = samplePath.isEmpty() ? samplePathText : samplePath;
    // Without a "/" lastIndexOf() gives -1, and the whole path is the name.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    ChainNotes notes;
    // With a real sample the row within its folder is not known here; -1 makes a counter with the
    // folder option use the plain row instead.
    RuleContext context{ path, nullptr, name, samplePath.isEmpty() ? 0 : -1 };
    // Both texts go into one arg() call. With two calls in a row, a "%2" inside a file name would
    // be taken for a place marker. For the built-in sample, "{name}_{n:3,start=10}{ext}" shows
    // IMG_4711_010.JPG as the new name.
    labelExampleText->setText(
        QStringLiteral("%1 \u2192 %2")
            .arg(name, entry.applyTo(name, samplePath.isEmpty() ? 0 : sampleRow, context, notes)));
}

void FormatPage::insertField(const QString &text)
{
    // insert() replaces selected text, and the resulting textChanged updates the example through
    // check().
    lineEditTemplate->insert(text);
    // The menu took the focus; giving it back lets the user type on right after the field.
    lineEditTemplate->setFocus();
}

void FormatPage::fillFieldMenu()
{
    QMenu *menu = toolButtonInsertField->menu();
    // The menu is filled again on each change of language; without this its entries would be there
    // twice.
    menu->clear();
    for (const MenuField &field : menuFields) {
        const QString text = QString::fromLatin1(field.text);
        QAction *action = menu->addAction(text + QLatin1String("  \u2014  ")
            + QCoreApplication::translate("Rules", field.description));
        // text is captured by value because the action fires long after the loop and its variables
        // are gone.
        connect(action, &QAction::triggered, this, [this, text] { insertField(text); });
    }
    QMenu *transforms = menu->addMenu(QCoreApplication::translate("Rules", "Transforms"));
    for (const MenuField &field : menuTransforms) {
        const QString text = QString::fromLatin1(field.text);
        QAction *action = transforms->addAction(text + QLatin1String("  \u2014  ")
            + QCoreApplication::translate("Rules", field.description));
        connect(action, &QAction::triggered, this, [this, text] { insertField(text); });
    }
}

// Shown by the help button and as the template field's What's This text. It describes the language
// that FormatTemplate parses, so a change to the parser's fields, options or transforms has to be
// made here too.
QString FormatPage::helpText()
{
    return QCoreApplication::translate("Rules",
        "The template is the whole new name. Text stands as it is; fields in braces are "
        "replaced: {name} the name so far without its extension, {ext} its extension, "
        "{original} the name before the rules, {folder} the folder, {folder:2} the one "
        "above it. {n} counts 1, 2, 3, \u2026: {n:3} with three digits, {n:3,start=0,step=-1} "
        "from 0 down, {n:2,folder} again from the start in each folder. The files' fields: "
        "{taken:yyyy-MM-dd}, {modified:yyyy-MM-dd}, {maker}, {model}, {width}, {height}, "
        "{artist}, {album}, {title}, {track}, {year}, {size}, {duration} (a video's length in "
        "seconds); a text after \"?\" stands in when a file lacks the field, as in "
        "{artist?Unknown}. Options follow a date's format after commas: else=modified (or "
        "else=taken) takes the other date when the file lacks this one, shift=-1:30 moves the "
        "date by hours and minutes, subsec gives zzz the camera's fractions of a second, as in "
        "{taken:yyyyMMdd_HHmmss_zzz,subsec,else=modified}. Hashes of the content: "
        "{md5}, {sha1}, {sha256}, {crc32}, {xxh64}; {sha256:8} keeps 8 characters. With a "
        "Match expression, {1} to {9} and {<name>} are its groups; a name that does not "
        "match stays as it is. After \"|\" a field is changed: upper, lower, title, trim, "
        "first:N, last:N, ascii (plain letters), one after another, as in "
        "{artist|ascii|upper}. Write {{ and }} for braces, and \\ before a character that "
        "would end a field.");
}

// Sets the texts that depend on the language. It can be called again at any time and leaves what
// the user typed alone.
void FormatPage::retranslate()
{
    labelTemplate->setText(QCoreApplication::translate("Rules", "Template"));
    labelMatch->setText(QCoreApplication::translate("Rules", "Match"));
    labelExample->setText(QCoreApplication::translate("Rules", "Example"));
    lineEditTemplate->setAccessibleName(QCoreApplication::translate("Rules", "Template"));
    lineEditTemplate->setWhatsThis(helpText());
    lineEditMatch->setAccessibleName(QCoreApplication::translate("Rules", "Match expression"));
    lineEditMatch->setPlaceholderText(QCoreApplication::translate("Rules", "Optional"));
    toolButtonInsertField->setText(QCoreApplication::translate("Rules", "Insert Field"));
    toolButtonInsertField->setAccessibleName(QCoreApplication::translate("Rules", "Insert Field"));
    toolButtonInsertField->setToolTip(
        QCoreApplication::translate("Rules", "Insert a field at the cursor"));
    toolButtonHelp->setText(QStringLiteral("?"));
    toolButtonHelp->setAccessibleName(QCoreApplication::translate("Rules", "Help on templates"));
    toolButtonHelp->setToolTip(QCoreApplication::translate("Rules", "How templates are written"));
    labelExampleText->setAccessibleName(QCoreApplication::translate("Rules", "Example"));
    labelExampleText->setToolTip(
        QCoreApplication::translate("Rules", "What the template makes of the current file's name"));
    fillFieldMenu();
    // Has to run here because check() also sets the tips of both line edits and translates the
    // reason or example line.
    check();
}
