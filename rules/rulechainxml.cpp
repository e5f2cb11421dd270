/*
 * Converts a list of rule entries and the chain's options to XML and back. write turns each entry
 * into an element through kindOf and writeEntry, and read takes it back through readEntry, so
 * these three have to agree on kind names, attribute names and value forms. read works in stages:
 * the bounds check, the parser, the root and its version, the options, then the rules. The first
 * stage that fails ends it with a result that holds no entries. Attributes keeps the first bad
 * value of an element for the message.
 */
#include "rules/rulechainxml.h"

#include "rules/changecaseentry.h"
#include "rules/enumerateentry.h"
#include "rules/formatentry.h"
#include "rules/insertmetadataentry.h"
#include "rules/inserttextentry.h"
#include "rules/replaceentry.h"
#include "rules/rulechainbounds.h"
#include "rules/scriptentry.h"
#include "rules/trimentry.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>

namespace RuleChainXml {

namespace {

const QString rootName = QStringLiteral("RuleChain");
const QString ruleName = QStringLiteral("Rule");
const QString optionsName = QStringLiteral("Options");
// The widest positions and lengths the rule pages offer.
constexpr int maxPosition = 512;

QString tr(const char *text)
{
    return QCoreApplication::translate("RuleChainXml", text);
}

QString boolText(bool value)
{
    // The exact spelling counts: Attributes::flag refuses "True" or "1".
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Reads the attributes of one element; the first problem is kept and makes the rule unusable.
class Attributes
{
public:
    explicit Attributes(const QDomElement &element)
        : element(element)
    { }

    // A missing attribute reads as empty text, which is no number, so it fails like a value out of
    // range. The return value stays within the range even then: with 0 to 512, "600" gives 512 and
    // "abc" gives 0, and both set problem.
    int number(const QString &name, int minimum, int maximum)
    {
        bool ok = false;
        const int value = element.attribute(name).toInt(&ok);
        if (!ok || value < minimum || value > maximum)
            fail(name);
        return ok ? qBound(minimum, value, maximum) : minimum;
    }
    bool flag(const QString &name)
    {
        const QString text = element.attribute(name);
        if (text != QLatin1String("true") && text != QLatin1String("false"))
            fail(name);
        return text == QLatin1String("true");
    }
    QString text(const QString &name)
    {
        // A present but empty value passes, so a replacement of "" survives; only a missing
        // attribute fails.
        if (!element.hasAttribute(name))
            fail(name);
        return element.attribute(name);
    }
    // An attribute a later parameter added: its default when the file is older than it.
    bool flagOr(const QString &name, bool defaultValue)
    {
        return element.hasAttribute(name) ? flag(name) : defaultValue;
    }
    int numberOr(const QString &name, int minimum, int maximum, int defaultValue)
    {
        // Only absence gives the default. A present but unusable value still fails, so step="x"
        // refuses the rule instead of counting by 1.
        return element.hasAttribute(name) ? number(name, minimum, maximum) : defaultValue;
    }

    // Empty while every value read so far was usable. readEntry and readOptions also set it
    // themselves, for checks the methods above do not make.
    QString problem;

private:
    void fail(const QString &name)
    {
        // The two-argument arg() fills both places in one pass, so a file value that itself
        // contains "%2" is shown as it is and not filled in.
        if (problem.isEmpty())
            problem
                = tr("the value \"%1\" of %2 cannot be used").arg(element.attribute(name), name);
    }

    QDomElement element;
};

// rule is a handle to a shared node, so the attributes set here land in the element that write
// appends. An entry type with a name in kindOf but no branch here would be stored with its kind
// alone.
void writeEntry(QDomElement &rule, const RuleEntry &entry)
{
    const auto set = [&rule](const char *name, const QString &value) {
        rule.setAttribute(QString::fromLatin1(name), value);
    };
    const auto setNumber
        = [&set](const char *name, int value) { set(name, QString::number(value)); };
    if (const auto *trim = dynamic_cast<const TrimEntry *>(&entry)) {
        setNumber("position", trim->position);
        setNumber("length", trim->length);
        set("fromStart", boolText(trim->fromStart));
    } else if (const auto *replace = dynamic_cast<const ReplaceEntry *>(&entry)) {
        set("search", replace->searchText);
        set("replacement", replace->replaceText);
        set("regExp", boolText(replace->isRegExp));
        set("ignoreCase", boolText(replace->ignoreCase));
    } else if (const auto *insert = dynamic_cast<const InsertTextEntry *>(&entry)) {
        set("text", insert->text);
        setNumber("position", insert->position);
        set("fromStart", boolText(insert->fromStart));
    } else if (const auto *enumerate = dynamic_cast<const EnumerateEntry *>(&entry)) {
        setNumber("start", enumerate->startNumber);
        setNumber("step", enumerate->step);
        setNumber("leadingZeros", enumerate->leadingZeros);
        setNumber("position", enumerate->position);
        set("fromStart", boolText(enumerate->fromStart));
    } else if (const auto *changeCase = dynamic_cast<const ChangeCaseEntry *>(&entry)) {
        // One word stands for three flags: firstLetters wins over upperCase, and anything else is
        // written as "lower". readEntry sets at most one of them.
        const QString mode = changeCase->firstLetters ? QStringLiteral("firstLetters")
            : changeCase->upperCase                   ? QStringLiteral("upper")
                                                      : QStringLiteral("lower");
        set("mode", mode);
        set("ignoreExtension", boolText(changeCase->ignoreExtension));
    } else if (const auto *metadata = dynamic_cast<const InsertMetadataEntry *>(&entry)) {
        // The field is stored as its enumerator's number, so reordering the enumerators would
        // change the meaning of saved files.
        setNumber("field", int(metadata->field));
        set("dateFormat", metadata->dateFormat);
        set("fallback", metadata->fallback);
        // Written only when set, so a chain that does not use them reads as it always has.
        if (metadata->fallbackField)
            setNumber("fallbackField", int(*metadata->fallbackField));
        // 0 is also what readEntry assumes for a missing shiftMinutes, so leaving it out loses
        // nothing.
        if (metadata->shiftMinutes != 0)
            setNumber("shiftMinutes", metadata->shiftMinutes);
        if (metadata->subSeconds)
            set("subSeconds", boolText(true));
        setNumber("position", metadata->position);
        set("fromStart", boolText(metadata->fromStart));
    } else if (const auto *format = dynamic_cast<const FormatEntry *>(&entry)) {
        set("template", format->templateText());
        set("match", format->matchText());
    } else if (const auto *script = dynamic_cast<const ScriptEntry *>(&entry)) {
        set("code", script->code);
        set("fields", boolText(script->withFields));
    }
}

// Reading goes on after a bad value; the check at the end then discards the whole entry. problem
// is set exactly when the result is null, and read relies on that.
std::unique_ptr<RuleEntry> readEntry(const QDomElement &rule, QString &problem)
{
    const QString kind = rule.attribute(QStringLiteral("kind"));
    Attributes in(rule);
    std::unique_ptr<RuleEntry> entry;
    if (kind == QLatin1String("Trim")) {
        auto trim = std::make_unique<TrimEntry>();
        trim->position = in.number(QStringLiteral("position"), 0, maxPosition);
        trim->length = in.number(QStringLiteral("length"), 1, maxPosition);
        trim->fromStart = in.flag(QStringLiteral("fromStart"));
        entry = std::move(trim);
    } else if (kind == QLatin1String("Replace")) {
        auto replace = std::make_unique<ReplaceEntry>();
        replace->searchText = in.text(QStringLiteral("search"));
        replace->replaceText = in.text(QStringLiteral("replacement"));
        replace->isRegExp = in.flag(QStringLiteral("regExp"));
        replace->ignoreCase = in.flagOr(QStringLiteral("ignoreCase"), false);
        entry = std::move(replace);
    } else if (kind == QLatin1String("InsertText")) {
        auto insert = std::make_unique<InsertTextEntry>();
        insert->text = in.text(QStringLiteral("text"));
        insert->position = in.number(QStringLiteral("position"), 0, maxPosition);
        insert->fromStart = in.flag(QStringLiteral("fromStart"));
        entry = std::move(insert);
    } else if (kind == QLatin1String("Enumerate")) {
        auto enumerate = std::make_unique<EnumerateEntry>();
        enumerate->startNumber
            = in.number(QStringLiteral("start"), 0, EnumerateEntry::maxStartNumber);
        // Negative steps are allowed, 0 is within the range, and a rule stored without a step
        // counts by 1.
        enumerate->step = in.numberOr(
            QStringLiteral("step"), -EnumerateEntry::maxStep, EnumerateEntry::maxStep, 1);
        enumerate->leadingZeros = in.number(QStringLiteral("leadingZeros"), 0, 9);
        enumerate->position = in.number(QStringLiteral("position"), 0, maxPosition);
        enumerate->fromStart = in.flag(QStringLiteral("fromStart"));
        entry = std::move(enumerate);
    } else if (kind == QLatin1String("ChangeCase")) {
        auto changeCase = std::make_unique<ChangeCaseEntry>();
        const QString mode = in.text(QStringLiteral("mode"));
        changeCase->firstLetters = mode == QLatin1String("firstLetters");
        changeCase->upperCase = mode == QLatin1String("upper");
        changeCase->lowerCase = mode == QLatin1String("lower");
        // A missing mode was already reported by text(), and the test on problem keeps that
        // message. A present but unknown word such as "title" is reported here.
        if (!changeCase->firstLetters && !changeCase->upperCase && !changeCase->lowerCase
            && in.problem.isEmpty())
            in.problem
                = tr("the value \"%1\" of %2 cannot be used").arg(mode, QStringLiteral("mode"));
        changeCase->ignoreExtension = in.flag(QStringLiteral("ignoreExtension"));
        entry = std::move(changeCase);
    } else if (kind == QLatin1String("InsertMetadata")) {
        auto metadata = std::make_unique<InsertMetadataEntry>();
        // number() returns a value from 0 to fieldCount - 1 even when it fails, so the cast is
        // never given a number outside that range.
        metadata->field = InsertMetadataEntry::Field(
            in.number(QStringLiteral("field"), 0, InsertMetadataEntry::fieldCount - 1));
        metadata->dateFormat = in.text(QStringLiteral("dateFormat"));
        metadata->fallback = in.text(QStringLiteral("fallback"));
        // -1 means no fallback field, both as the default and as a value in the file.
        const int fallbackField = in.numberOr(
            QStringLiteral("fallbackField"), -1, InsertMetadataEntry::fieldCount - 1, -1);
        if (fallbackField >= 0) {
            metadata->fallbackField = InsertMetadataEntry::Field(fallbackField);
            // Being in range is not enough: the fallback has to be a date field. The test on
            // problem keeps an earlier message from being replaced.
            if (!InsertMetadataEntry::isDate(*metadata->fallbackField) && in.problem.isEmpty())
                in.problem
                    = tr("the value \"%1\" of %2 cannot be used")
                          .arg(QString::number(fallbackField), QStringLiteral("fallbackField"));
        }
        metadata->shiftMinutes = in.numberOr(QStringLiteral("shiftMinutes"),
            -InsertMetadataEntry::maxShiftMinutes, InsertMetadataEntry::maxShiftMinutes, 0);
        metadata->subSeconds = in.flagOr(QStringLiteral("subSeconds"), false);
        metadata->position = in.number(QStringLiteral("position"), 0, maxPosition);
        metadata->fromStart = in.flag(QStringLiteral("fromStart"));
        entry = std::move(metadata);
    } else if (kind == QLatin1String("Format")) {
        auto format = std::make_unique<FormatEntry>();
        const QString text = in.text(QStringLiteral("template"));
        // Read without text(), so a rule that lacks match loads with an empty one instead of being
        // refused.
        const QString match = rule.attribute(QStringLiteral("match"));
        format->setTemplate(text, match);
        // The entry judges its own template and match, and the message quotes whichever of the two
        // is at fault.
        if (!format->problem().isEmpty() && in.problem.isEmpty())
            in.problem = tr("the value \"%1\" of %2 cannot be used")
                             .arg(format->problemInMatch() ? match : text,
                                 format->problemInMatch() ? QStringLiteral("match")
                                                          : QStringLiteral("template"));
        entry = std::move(format);
    } else if (kind == QLatin1String("Script")) {
        auto script = std::make_unique<ScriptEntry>();
        script->code = in.text(QStringLiteral("code"));
        script->withFields = in.flagOr(QStringLiteral("fields"), false);
        entry = std::move(script);
    } else {
        problem = tr("the rule kind \"%1\" is unknown").arg(kind);
        return nullptr;
    }
    if (!in.problem.isEmpty()) {
        problem = in.problem;
        return nullptr;
    }
    return entry;
}

// writeOptions and readOptions both go through this mapping, so a word changed here changes for
// both, and files saved with the old word are then refused.
const char *whenTakenText(RuleChainOptions::WhenTaken whenTaken)
{
    switch (whenTaken) {
    case RuleChainOptions::WhenTaken::AddNumber:
        return "number";
    case RuleChainOptions::WhenTaken::LeaveUnchanged:
        return "leave";
    case RuleChainOptions::WhenTaken::MarkConflict:
        break;
    }
    return "conflict";
}

void writeOptions(QDomElement &element, const RuleChainOptions &options)
{
    element.setAttribute(
        QStringLiteral("whenTaken"), QString::fromLatin1(whenTakenText(options.whenTaken)));
    element.setAttribute(QStringLiteral("numberPattern"), options.numberPattern);
    element.setAttribute(QStringLiteral("companions"), boolText(options.companions));
    // A space separates the extensions, so none may contain one: it would be read back as two.
    element.setAttribute(QStringLiteral("sidecars"), options.sidecarExtensions.join(u' '));
}

// Every attribute may be missing (its default then); one that is there must be usable.
RuleChainOptions readOptions(const QDomElement &element, QString &problem)
{
    Attributes in(element);
    RuleChainOptions options;
    // The default is passed as its own word, so a missing attribute goes through the loop as
    // "conflict" and needs no case of its own.
    const QString whenTaken = element.attribute(
        QStringLiteral("whenTaken"), QString::fromLatin1(whenTakenText(options.whenTaken)));
    bool known = false;
    for (const auto value :
        { RuleChainOptions::WhenTaken::MarkConflict, RuleChainOptions::WhenTaken::AddNumber,
            RuleChainOptions::WhenTaken::LeaveUnchanged }) {
        if (whenTaken == QLatin1String(whenTakenText(value))) {
            options.whenTaken = value;
            known = true;
        }
    }
    if (!known)
        in.problem = tr("the value \"%1\" of %2 cannot be used")
                         .arg(whenTaken, QStringLiteral("whenTaken"));
    options.numberPattern
        = element.attribute(QStringLiteral("numberPattern"), options.numberPattern);
    options.companions = in.flagOr(QStringLiteral("companions"), options.companions);
    // Absence keeps the default list, while a present but empty attribute gives an empty list.
    // SkipEmptyParts keeps "" from becoming one empty extension.
    if (element.hasAttribute(QStringLiteral("sidecars")))
        options.sidecarExtensions
            = element.attribute(QStringLiteral("sidecars")).split(u' ', Qt::SkipEmptyParts);
    problem = in.problem;
    return options;
}

// Starts from a fresh result, so entries and options read before the failure are dropped.
ReadResult failed(ReadResult::Status status, const QString &message)
{
    ReadResult result;
    result.status = status;
    result.message = message;
    return result;
}

} // namespace

// A new entry type needs a branch here, in writeEntry and in readEntry; without one here, write
// skips its entries without a message.
QString kindOf(const RuleEntry &entry)
{
    if (dynamic_cast<const TrimEntry *>(&entry))
        return QStringLiteral("Trim");
    if (dynamic_cast<const ReplaceEntry *>(&entry))
        return QStringLiteral("Replace");
    if (dynamic_cast<const InsertTextEntry *>(&entry))
        return QStringLiteral("InsertText");
    if (dynamic_cast<const EnumerateEntry *>(&entry))
        return QStringLiteral("Enumerate");
    if (dynamic_cast<const ChangeCaseEntry *>(&entry))
        return QStringLiteral("ChangeCase");
    if (dynamic_cast<const InsertMetadataEntry *>(&entry))
        return QStringLiteral("InsertMetadata");
    if (dynamic_cast<const FormatEntry *>(&entry))
        return QStringLiteral("Format");
    if (dynamic_cast<const ScriptEntry *>(&entry))
        return QStringLiteral("Script");
    return QString();
}

// The entries are only read, not taken over; none may be null, as each is dereferenced.
QByteArray write(const QList<RuleEntry *> &chain, const RuleChainOptions &options)
{
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
    QDomElement root = document.createElement(rootName);
    root.setAttribute(QStringLiteral("version"), currentVersion);
    document.appendChild(root);
    // The options go in before the rules because read looks for them only in the first child
    // element.
    QDomElement optionsElement = document.createElement(optionsName);
    writeOptions(optionsElement, options);
    root.appendChild(optionsElement);
    for (const RuleEntry *entry : chain) {
        const QString kind = kindOf(*entry);
        if (kind.isEmpty())
            continue;
        QDomElement rule = document.createElement(ruleName);
        rule.setAttribute(QStringLiteral("kind"), kind);
        writeEntry(rule, *entry);
        root.appendChild(rule);
    }
    return document.toByteArray(2);
}

ReadResult read(const QByteArray &bytes)
{
    const QString refusal = RuleChainBounds::refusal(bytes);
    if (!refusal.isEmpty())
        return failed(ReadResult::Broken, refusal);
    QDomDocument document;
    QString parseError;
    int line = 0;
    if (!document.setContent(bytes, &parseError, &line))
        return failed(ReadResult::Broken,
            tr("The file is damaged (line %1: %2).").arg(QString::number(line), parseError));
    const QDomElement root = document.documentElement();
    // The root's name is tested before its version, so other XML is reported as Foreign and not as
    // Broken for lacking a version.
    if (root.tagName() != rootName)
        return failed(ReadResult::Foreign, tr("The file is not a rule chain of Parlevo."));
    bool versionOk = false;
    const int version = root.attribute(QStringLiteral("version")).toInt(&versionOk);
    if (!versionOk || version < 1)
        return failed(ReadResult::Broken, tr("The file is damaged (it has no valid version)."));
    // Decided before any child is looked at, so a newer file is reported as newer even if it holds
    // elements or values unknown here.
    if (version > currentVersion)
        return failed(ReadResult::Newer,
            tr("The rule chain was saved by a newer version of Parlevo (format %1; this version "
               "reads up to %2).")
                .arg(version)
                .arg(currentVersion));
    ReadResult result;
    QDomElement rule = root.firstChildElement();
    // In a version 1 file an Options element is not taken here and is refused by the loop as
    // unknown. A root without children gives a null element with an empty tag name, and the result
    // is an empty chain with the default options.
    if (version >= 2 && rule.tagName() == optionsName) {
        QString problem;
        result.options = readOptions(rule, problem);
        if (!problem.isEmpty())
            return failed(ReadResult::Broken,
                tr("The file is damaged (line %1: %2).")
                    .arg(QString::number(rule.lineNumber()), problem));
        rule = rule.nextSiblingElement();
    }
    // Only elements are visited, so comments and text between the rules are passed over. A second
    // Options element, or one after a rule, is refused here.
    for (; !rule.isNull(); rule = rule.nextSiblingElement()) {
        QString problem;
        std::unique_ptr<RuleEntry> entry
            = rule.tagName() == ruleName ? readEntry(rule, problem) : nullptr;
        if (!entry) {
            // readEntry sets problem whenever it returns null, so an empty one means that the tag
            // itself was not Rule.
            if (problem.isEmpty())
                problem = tr("the element \"%1\" is unknown").arg(rule.tagName());
            return failed(ReadResult::Broken,
                tr("The file is damaged (line %1: %2).")
                    .arg(QString::number(rule.lineNumber()), problem));
        }
        result.entries.push_back(std::move(entry));
    }
    // The status starts as Broken and becomes Ok only here, after the last rule has been taken.
    result.status = ReadResult::Ok;
    return result;
}

ReadResult readFile(const QString &path)
{
    QByteArray bytes;
    const QString refusal = RuleChainBounds::readFile(path, &bytes);
    return refusal.isEmpty() ? read(bytes) : failed(ReadResult::Broken, refusal);
}

} // namespace RuleChainXml
