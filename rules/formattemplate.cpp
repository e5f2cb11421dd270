/*
 * Compiles a template text into a list of parts and builds new names from it. parse() cuts the
 * text into literals and fields; parseField() splits a field into its head, fallback and
 * transforms, and parseHead(), parseDate() and parseSteps() check these. The first problem is kept
 * with its position and empties the parts, after which evaluate() returns names unchanged.
 * Templates with groups need bindGroups() after parsing, since it checks the groups and turns
 * their names into numbers. evaluate() is const and walks the parts for each file, telling values
 * still being read apart from missing ones through ChainNotes.
 */
#include "rules/formattemplate.h"

#include "metadata/contenthashes.h"
#include "metadata/filemetadata.h"
#include "metadata/metadatasource.h"
#include "rules/changecaseentry.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <utility>

namespace {

// Bounds that keep one field from making a name of a gigabyte.
constexpr int maxWidth = 255;
// Levels past the root are allowed here and give an empty text in folderOf().
constexpr int maxFolderLevel = 255;
// Together these keep start + step * row far inside 64 bits: 1,000,000 times the largest int row
// is about 2.1e15, while qint64 reaches about 9.2e18.
constexpr qint64 maxStart = 999'999'999;
constexpr qint64 maxStep = 1'000'000;

// Names are compared whole and with case, so {Taken} is unknown.
struct FieldName
{
    const char *name;
    InsertMetadataEntry::Field field;
};

// The short names of the files' fields.
constexpr FieldName metadataFields[] = {
    { "taken", InsertMetadataEntry::Field::DateTaken },
    { "modified", InsertMetadataEntry::Field::Modified },
    { "maker", InsertMetadataEntry::Field::CameraMaker },
    { "model", InsertMetadataEntry::Field::CameraModel },
    { "width", InsertMetadataEntry::Field::Width },
    { "height", InsertMetadataEntry::Field::Height },
    { "artist", InsertMetadataEntry::Field::Artist },
    { "album", InsertMetadataEntry::Field::Album },
    { "title", InsertMetadataEntry::Field::Title },
    { "track", InsertMetadataEntry::Field::Track },
    { "year", InsertMetadataEntry::Field::Year },
    { "size", InsertMetadataEntry::Field::Size },
    { "duration", InsertMetadataEntry::Field::Duration },
};

// The kinds are flags: parseHead() ORs those a template uses into hashes, and valueOf() asks for
// that set.
struct HashName
{
    const char *name;
    ContentHashes::Kind kind;
};

constexpr HashName hashFields[] = {
    { "md5", ContentHashes::Md5 },
    { "sha1", ContentHashes::Sha1 },
    { "sha256", ContentHashes::Sha256 },
    { "crc32", ContentHashes::Crc32 },
    { "xxh64", ContentHashes::Xxh64 },
};

// Spaces around the number are allowed. value is overwritten even when the result is false, so a
// caller must not use it then.
bool parseNumber(const QString &text, qint64 minimum, qint64 maximum, qint64 &value)
{
    bool ok = false;
    value = text.trimmed().toLongLong(&ok);
    return ok && value >= minimum && value <= maximum;
}

// The number with zeros after its sign up to width characters in all.
void appendZeroFilled(QString &out, qint64 number, int width)
{
    const QString digits = QString::number(number < 0 ? -number : number);
    if (number < 0)
        out += QLatin1Char('-');
    // The sign counts towards the width: -5 with width 3 gives "-05". A number longer than the
    // width is written in full.
    for (qsizetype pad = digits.size() + (number < 0 ? 1 : 0); pad < width; ++pad)
        out += QLatin1Char('0');
    out += digits;
}

// Code points, so that a cut never splits a pair of surrogates.
qsizetype unitsOfFirst(QStringView text, int count)
{
    // Returns UTF-16 units, not characters: for an emoji followed by "ab", a count of 2 gives 3
    // units. A lone surrogate counts as one, and a count beyond the end gives the whole size.
    qsizetype at = 0;
    for (int taken = 0; taken < count && at < text.size(); ++taken)
        at += at + 1 < text.size() && text.at(at).isHighSurrogate()
                && text.at(at + 1).isLowSurrogate()
            ? 2
            : 1;
    return at;
}

qsizetype unitsOfLast(QStringView text, int count)
{
    // Walks back from the end by the same rule; the result is the length to hand to right().
    qsizetype at = text.size();
    for (int taken = 0; taken < count && at > 0; ++taken)
        at -= at >= 2 && text.at(at - 1).isLowSurrogate() && text.at(at - 2).isHighSurrogate() ? 2
                                                                                               : 1;
    return text.size() - at;
}

// ICU's transliterators are not safe to share between threads: one for each.
QString toAscii(const QString &text)
{
    // Built at the first use in each thread. A failure is remembered as null, and the thread then
    // goes on without transliteration.
    thread_local const std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> created(icu::Transliterator::createInstance(
            icu::UnicodeString(u"Any-Latin; Latin-ASCII"), UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(created) : nullptr;
    }();
    QString result;
    if (transliterator) {
        // The text is changed in place and may grow, as when one letter becomes two, so the result
        // is read back with the new length.
        icu::UnicodeString unicode(
            reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
        transliterator->transliterate(unicode);
        result = QString(reinterpret_cast<const QChar *>(unicode.getBuffer()), unicode.length());
    } else {
        result = text;
    }
    // What no Latin letters stand for (symbols, emoji) is not left as it was.
    for (QChar &character : result) {
        // Works on UTF-16 units, so an emoji made of two surrogates becomes two underscores.
        // Without a transliterator, accented letters end up as "_" here too.
        if (character.unicode() > 0x7e)
            character = QLatin1Char('_');
    }
    return result;
}

// The folder level steps above the file in path ("/a/b/c.txt": 1 is "b", 2 is "a").
QString folderOf(const QString &path, int level)
{
    // For "/a/b/c.txt" end is 4; level 2 moves it to 2 and the name between the slashes at 0 and 2
    // is "a". Level 3 moves it to 0, which gives an empty text. The loop stops at 0 because
    // lastIndexOf() takes a start of -1 as the last character and would search from the end again.
    qsizetype end = path.lastIndexOf(QLatin1Char('/'));
    for (int step = 1; step < level && end > 0; ++step)
        end = path.lastIndexOf(QLatin1Char('/'), end - 1);
    if (end <= 0)
        return QString();
    const qsizetype start = path.lastIndexOf(QLatin1Char('/'), end - 1) + 1;
    return path.mid(start, end - start);
}

// Splits the field's text at each separator that no "\" takes as it is; keepEscapes leaves the
// escapes in the pieces for a later split.
QStringList splitField(const QString &body, QChar separator, bool keepEscapes)
{
    // Begins with one empty piece, so the result has at least one entry and callers can use
    // first() without a check. Two separators in a row give an empty piece between them.
    QStringList pieces(QString{});
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar character = body.at(i);
        // A "\" at the very end has nothing to protect and stands for itself.
        if (character == u'\\' && i + 1 < body.size()) {
            if (keepEscapes)
                pieces.last() += character;
            pieces.last() += body.at(++i);
        } else if (character == separator) {
            pieces.append(QString());
        } else {
            pieces.last() += character;
        }
    }
    return pieces;
}

// Takes away one layer of escapes, turning "\\" into "\". It must run once on a piece and after
// the last split, or an escaped separator would be seen as a real one.
QString unescaped(const QString &text)
{
    return splitField(text, QChar(0), false).join(QString());
}

// "+1", "-1:30", "0:45" or "-0:45" as minutes; false for anything else or beyond the bound.
bool parseShift(const QString &text, int &minutes)
{
    // At most four digits of hours keep the sum small: 9999 * 60 + 59 is 599,999, well within an
    // int.
    static const QRegularExpression shape(QStringLiteral("^([+-]?)(\\d{1,4})(?::(\\d\\d))?$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return false;
    const int hours = match.captured(2).toInt();
    const int rest = match.hasCaptured(3) ? match.captured(3).toInt() : 0;
    if (rest > 59)
        return false;
    const int total = hours * 60 + rest;
    if (total > InsertMetadataEntry::maxShiftMinutes)
        return false;
    // The sign is matched apart from the hours and applied to the total. "-1:30" gives -90, and
    // "-0:45" gives -45, where a sign read with the hours would be lost in the 0.
    minutes = match.captured(1) == QLatin1String("-") ? -total : total;
    return true;
}

} // namespace

// Does not throw on a bad template; the problem is left in error and errorAt.
FormatTemplate::FormatTemplate(const QString &text)
{
    parse(text);
}

FormatTemplate::~FormatTemplate() = default;
FormatTemplate::FormatTemplate(FormatTemplate &&) noexcept = default;
FormatTemplate &FormatTemplate::operator=(FormatTemplate &&) noexcept = default;

// Keeps the first message, so a general one added further up does not hide the exact one. It
// returns false so that parsers can end with "return fail(...)". Because it empties parts, a
// caller looping over them must leave at once.
bool FormatTemplate::fail(const QString &message, qsizetype at)
{
    if (error.isEmpty()) {
        error = message;
        errorAt = at;
    }
    parts.clear();
    return false;
}

void FormatTemplate::parse(const QString &text)
{
    const qsizetype size = text.size();
    QString literal;
    // Turns the text gathered so far into a part of its own. The kind is not set, so this relies
    // on a new Part being a Literal. The clear() makes literal usable again after the move.
    const auto flush = [this, &literal] {
        if (literal.isEmpty())
            return;
        Part part;
        part.text = std::move(literal);
        parts.push_back(std::move(part));
        literal.clear();
    };
    for (qsizetype i = 0; i < size; ++i) {
        const QChar character = text.at(i);
        if (character == u'}') {
            // "a}}b" gives "a}b"; a single "}" outside a field is an error, not text.
            if (i + 1 < size && text.at(i + 1) == u'}') {
                literal += character;
                ++i;
                continue;
            }
            fail(QCoreApplication::translate(
                     "Rules", "A \"}\" closes no field; write \"}}\" for a brace."),
                i);
            return;
        }
        if (character != u'{') {
            literal += character;
            continue;
        }
        // Checked before a field is begun, so "{{name}}" gives the text "{name}" and no field.
        if (i + 1 < size && text.at(i + 1) == u'{') {
            literal += character;
            ++i;
            continue;
        }
        // The field runs to the first "}" that no "\" takes as it is.
        QString body;
        qsizetype end = i + 1;
        for (; end < size && text.at(end) != u'}'; ++end) {
            if (text.at(end) == u'{') {
                fail(QCoreApplication::translate(
                         "Rules", "A field cannot hold \"{\"; write \"\\{\" for a brace in it."),
                    end);
                return;
            }
            // The "\" is kept in body along with the character it protects, because parseField()
            // still has to split at "|", "?" and ":" and must know which of them are escaped.
            // Taking both at once also means that "\}" does not end the field and "\{" is no
            // error.
            if (text.at(end) == u'\\' && end + 1 < size)
                body += text.at(end++);
            body += text.at(end);
        }
        if (end >= size) {
            fail(QCoreApplication::translate(
                     "Rules", "The field is not closed: a \"}\" is missing."),
                i);
            return;
        }
        // The text before the field has to become a part first, or it would land behind the field
        // in the new name.
        flush();
        Part part;
        // Set before parsing, as parseHead() and parseSteps() report their problems at this
        // offset.
        part.at = i;
        if (!parseField(body, i, part))
            return;
        parts.push_back(std::move(part));
        // Leaves i on the closing "}", which the loop's increment then passes.
        i = end;
    }
    flush();
}

// Splits at "|" first, then "?", then ":", keeping the escapes until each piece is final.
// "taken:HH:mm?none|upper" gives the step "upper", the fallback "none", the name "taken" and the
// value "HH:mm".
bool FormatTemplate::parseField(const QString &body, qsizetype at, Part &part)
{
    QStringList steps = splitField(body, u'|', true);
    QString head = steps.takeFirst();
    const QStringList withFallback = splitField(head, u'?', true);
    if (withFallback.size() > 1) {
        part.hasFallback = true;
        // Only the first "?" divides; later ones belong to the fallback, so "artist?a?b" falls
        // back to "a?b" before safeForName().
        part.fallback = unescaped(withFallback.mid(1).join(QLatin1Char('?')));
        part.fallback = InsertMetadataEntry::safeForName(part.fallback);
    }
    const QStringList withValue = splitField(withFallback.first(), u':', true);
    const QString name = withValue.first().trimmed();
    // Kept apart from the value itself, so that "{name:}" is refused while "{name}" is accepted.
    const bool hasValue = withValue.size() > 1;
    const QString rawValue = withValue.mid(1).join(QLatin1Char(':'));
    if (name.isEmpty())
        return fail(QCoreApplication::translate("Rules", "The field has no name."), at);
    if (!parseHead(unescaped(name), rawValue, hasValue, part)) {
        const QString value = unescaped(rawValue);
        // parseHead() returns false without a message for a bad folder level, as in {folder:0}.
        // The general message is for that case; a more exact one already set stays.
        if (error.isEmpty())
            fail(QCoreApplication::translate(
                     "Rules", "The value \"%1\" cannot be used for the field \"%2\".")
                     .arg(value, name),
                at);
        errorAt = at;
        return false;
    }
    return parseSteps(steps, part);
}

bool FormatTemplate::parseHead(
    const QString &head, const QString &rawValue, bool hasValue, Part &part)
{
    const QString value = unescaped(rawValue);
    qint64 number = 0;
    // True when the field has no value; otherwise it records the error and gives false, so it can
    // end a branch directly.
    const auto noValue = [&] {
        return !hasValue
            || fail(
                QCoreApplication::translate("Rules", "The field \"%1\" takes no value.").arg(head),
                part.at);
    };
    if (head == QLatin1String("name")) {
        part.kind = Kind::Name;
        return noValue();
    }
    if (head == QLatin1String("ext")) {
        part.kind = Kind::Extension;
        return noValue();
    }
    if (head == QLatin1String("original")) {
        part.kind = Kind::Original;
        return noValue();
    }
    if (head == QLatin1String("folder")) {
        part.kind = Kind::Folder;
        part.number = 1;
        if (hasValue && !parseNumber(value, 1, maxFolderLevel, number))
            return false;
        part.number = hasValue ? int(number) : 1;
        return true;
    }
    if (head == QLatin1String("n")) {
        part.kind = Kind::Counter;
        // The options may come in any order, and a repeated one overrides the earlier.
        // "3,start=10,step=-1" gives 010 for row 0 and 009 for row 1. Without a value the list is
        // empty and the defaults of Part hold.
        const QStringList options = hasValue ? value.split(QLatin1Char(',')) : QStringList();
        for (const QString &option : options) {
            const QString trimmed = option.trimmed();
            if (trimmed == QLatin1String("folder")) {
                part.perFolder = true;
            } else if (trimmed.startsWith(QLatin1String("start="))) {
                if (!parseNumber(trimmed.mid(6), -maxStart, maxStart, part.start))
                    return fail(QCoreApplication::translate("Rules",
                                    "The counter's start must be a whole number from %1 to %2.")
                                    .arg(-maxStart)
                                    .arg(maxStart),
                        part.at);
            } else if (trimmed.startsWith(QLatin1String("step="))) {
                if (!parseNumber(trimmed.mid(5), -maxStep, maxStep, part.step))
                    return fail(QCoreApplication::translate("Rules",
                                    "The counter's step must be a whole number from %1 to %2.")
                                    .arg(-maxStep)
                                    .arg(maxStep),
                        part.at);
            } else if (parseNumber(trimmed, 1, maxWidth, number)) {
                part.width = int(number);
            } else {
                return fail(QCoreApplication::translate("Rules",
                                "The counter's option \"%1\" is unknown; use a width, start=, "
                                "step= or folder.")
                                .arg(trimmed),
                    part.at);
            }
        }
        return true;
    }
    if (!head.isEmpty() && std::all_of(head.cbegin(), head.cend(), [](QChar c) {
            return c >= u'0' && c <= u'9';
        })) {
        part.kind = Kind::Group;
        // This only bounds the number itself; whether the expression has that group is checked in
        // bindGroups().
        if (!parseNumber(head, 0, 99, number))
            return fail(
                QCoreApplication::translate("Rules", "There is no group %1.").arg(head), part.at);
        part.number = int(number);
        return noValue();
    }
    if (head.size() > 2 && head.startsWith(u'<') && head.endsWith(u'>')) {
        part.kind = Kind::Group;
        // -1 marks a group known by name until bindGroups() puts its number here. The name waits
        // in text.
        part.number = -1;
        part.text = head.mid(1, head.size() - 2);
        return noValue();
    }
    for (const FieldName &field : metadataFields) {
        if (head != QLatin1String(field.name))
            continue;
        part.kind = Kind::Metadata;
        auto entry = std::make_shared<InsertMetadataEntry>();
        entry->field = field.field;
        if (InsertMetadataEntry::isDate(field.field)) {
            if (!parseDate(rawValue, *entry, part.at))
                return false;
        } else if (!noValue()) {
            return false;
        }
        // Written once here, so the date format is compiled before threads share the entry.
        FileMetadata sample;
        // Both dates are filled in so that fieldText() has a date to format, whichever one the
        // field uses. The text it returns is not needed.
        sample.taken = sample.modified = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
        entry->fieldText(sample);
        part.field = std::move(entry);
        readsFields = true;
        return true;
    }
    for (const HashName &hash : hashFields) {
        if (head != QLatin1String(hash.name))
            continue;
        part.kind = Kind::Hash;
        // number holds the hash kind for this kind of part, and valueOf() casts it back.
        part.number = hash.kind;
        if (hasValue && !parseNumber(value, 1, 64, number))
            return fail(QCoreApplication::translate(
                            "Rules", "The hash \"%1\" can be cut to 1 to 64 characters.")
                            .arg(head),
                part.at);
        // 0 means the whole hash, which is why a cut of 0 is not accepted from the template.
        part.cut = hasValue ? int(number) : 0;
        readsFields = true;
        hashes |= hash.kind;
        return true;
    }
    return fail(
        QCoreApplication::translate("Rules", "The field \"%1\" is unknown.").arg(head), part.at);
}

bool FormatTemplate::parseDate(
    const QString &rawValue, InsertMetadataEntry &entry, qsizetype partAt)
{
    // The options follow the date format after commas; a comma that starts no option belongs
    // to the format ("d MMM, yyyy"), and "\\," keeps one there in any case.
    QStringList pieces = splitField(rawValue, u',', true);
    // Reads from the end and stops at the first piece that is no option. For
    // "yyyyMMdd,subsec,else=modified" it takes else, then subsec, and leaves "yyyyMMdd". With "d
    // MMM, yyyy" it stops at once and the join restores the comma. If an option is repeated, the
    // one further left is read last and wins.
    while (!pieces.isEmpty()) {
        const QString option = unescaped(pieces.last()).trimmed();
        if (option == QLatin1String("subsec")) {
            entry.subSeconds = true;
        } else if (option.startsWith(QLatin1String("else="))) {
            const QString other = option.mid(5).trimmed();
            if (other == QLatin1String("taken"))
                entry.fallbackField = InsertMetadataEntry::Field::DateTaken;
            else if (other == QLatin1String("modified"))
                entry.fallbackField = InsertMetadataEntry::Field::Modified;
            else
                return fail(QCoreApplication::translate("Rules",
                                "A date can fall back only to \"taken\" or \"modified\", not "
                                "to \"%1\".")
                                .arg(other),
                    partAt);
        } else if (option.startsWith(QLatin1String("shift="))) {
            if (!parseShift(option.mid(6).trimmed(), entry.shiftMinutes))
                return fail(QCoreApplication::translate("Rules",
                                "The clock shift \"%1\" is not hours and minutes from -%2:59 "
                                "to +%2:59, as in \"shift=-1:30\".")
                                .arg(option.mid(6).trimmed())
                                .arg(InsertMetadataEntry::maxShiftMinutes / 60),
                    partAt);
        } else {
            break;
        }
        pieces.removeLast();
    }
    const QString format = unescaped(pieces.join(QLatin1Char(',')));
    // Covers {taken} as well as a field with options alone, such as {taken:subsec}.
    entry.dateFormat = !format.isEmpty() ? format : QStringLiteral("yyyy-MM-dd");
    return true;
}

// Checks the transforms and stores them in the order written, which evaluate() follows:
// "first:3|upper" cuts before it changes the case.
bool FormatTemplate::parseSteps(const QStringList &steps, Part &part)
{
    for (const QString &text : steps) {
        // This is the last split of the text, so the escapes can go now.
        const QStringList pieces = splitField(text, u':', false);
        const QString name = pieces.first().trimmed();
        Step step;
        bool counted = false;
        if (name == QLatin1String("upper"))
            step.transform = Transform::Upper;
        else if (name == QLatin1String("lower"))
            step.transform = Transform::Lower;
        else if (name == QLatin1String("title"))
            step.transform = Transform::Title;
        else if (name == QLatin1String("trim"))
            step.transform = Transform::Trim;
        else if (name == QLatin1String("ascii"))
            step.transform = Transform::Ascii;
        else if (name == QLatin1String("first") || name == QLatin1String("last")) {
            step.transform = name == QLatin1String("first") ? Transform::First : Transform::Last;
            counted = true;
        } else
            return fail(
                QCoreApplication::translate("Rules", "The transform \"%1\" is unknown.").arg(name),
                part.at);
        qint64 count = 0;
        // A count of 0 is allowed and gives an empty text; a missing or second value is refused.
        if (counted && (pieces.size() != 2 || !parseNumber(pieces.at(1), 0, maxWidth * 4, count)))
            return fail(QCoreApplication::translate("Rules",
                            "The transform \"%1\" needs a number of characters, as in \"%1:3\".")
                            .arg(name),
                part.at);
        if (!counted && pieces.size() > 1)
            return fail(QCoreApplication::translate("Rules", "The transform \"%1\" takes no value.")
                            .arg(name),
                part.at);
        step.count = int(count);
        part.steps.push_back(step);
    }
    return true;
}

// Has to run after parsing and before evaluate() when the template has groups. Problems are
// reported at the field's offset in the template, even when it is the expression that lacks the
// group.
void FormatTemplate::bindGroups(const MatchExpression *expression)
{
    for (Part &part : parts) {
        if (part.kind != Kind::Group)
            continue;
        if (!expression) {
            fail(QCoreApplication::translate("Rules", "Groups need a Match expression."), part.at);
            return;
        }
        if (part.number < 0) {
            // Looked up once here, so that evaluating a file needs only the number.
            part.number = expression->groupNumber(part.text);
            if (part.number < 0) {
                fail(QCoreApplication::translate(
                         "Rules", "The Match expression has no group named \"%1\".")
                         .arg(part.text),
                    part.at);
                return;
            }
        } else if (part.number > expression->groupCount()) {
            fail(QCoreApplication::translate("Rules", "The Match expression has no group %1.")
                     .arg(part.number),
                part.at);
            return;
        }
    }
}

// Gives the raw value of one part, before fallback, transforms and safeForName(). An empty result
// may be a missing value, which is noted for file fields and hashes; pending means that the value
// is not known yet.
QString FormatTemplate::valueOf(const Part &part, QStringView stem, const QString &name, int row,
    const RuleContext &context, const std::vector<MatchExpression::Span> *groups, ChainNotes &notes,
    bool &pending) const
{
    // A field used twice in the template is named once in the notes.
    const auto missing = [&notes](const QString &what) {
        if (!notes.missing.contains(what))
            notes.missing.append(what);
    };
    switch (part.kind) {
    case Kind::Literal:
        return part.text;
    case Kind::Name:
        return stem.toString();
    case Kind::Extension:
        // stem is the beginning of name, so the rest is the extension with its dot, or nothing.
        return name.mid(stem.size());
    case Kind::Original:
        return context.originalName;
    case Kind::Folder:
        return folderOf(context.path, part.number);
    case Kind::Counter: {
        // A negative folderRow means that the row within the folder is not known; the counter then
        // runs over all rows.
        const int place = part.perFolder && context.folderRow >= 0 ? context.folderRow : row;
        QString out;
        appendZeroFilled(out, part.start + part.step * qint64(place), part.width);
        return out;
    }
    case Kind::Group: {
        // Without a match there are no groups. A name left unbound at -1 becomes a huge size_t and
        // ends here too, instead of reading outside the vector.
        if (!groups || size_t(part.number) >= groups->size())
            return QString();
        const MatchExpression::Span span = groups->at(size_t(part.number));
        // A negative start marks a group that took no part in the match. Spans are offsets into
        // name, so they must come from a match on this same name.
        return span.start < 0 ? QString() : name.mid(span.start, span.length);
    }
    case Kind::Metadata: {
        const FileMetadata *fields
            = context.metadata ? context.metadata->fields(context.path) : nullptr;
        // A source without an answer yet means pending, while no source at all means missing, so a
        // preview without one shows fallbacks and does not wait.
        if (context.metadata && !fields) {
            pending = true;
            return QString();
        }
        const QString text = fields ? part.field->fieldText(*fields) : QString();
        if (text.isEmpty())
            missing(InsertMetadataEntry::fieldName(part.field->field));
        return text;
    }
    case Kind::Hash: {
        // Asks for all the hashes the template uses, not just this part's, so each hash part makes
        // the same request.
        const FileHashes *found
            = context.metadata ? context.metadata->hashes(context.path, hashes) : nullptr;
        if (context.metadata && !found) {
            pending = true;
            return QString();
        }
        const auto kind = ContentHashes::Kind(part.number);
        QString text = found ? ContentHashes::digest(*found, kind) : QString();
        if (text.isEmpty())
            missing(QCoreApplication::translate("Rules", "its %1 hash")
                        .arg(ContentHashes::displayName(kind)));
        else if (part.cut > 0)
            text.truncate(part.cut);
        return text;
    }
    }
    return QString();
}

// Joins the parts in order to make the new name. groups may be null, in which case group parts are
// empty.
QString FormatTemplate::evaluate(const QString &name, int row, const RuleContext &context,
    const std::vector<MatchExpression::Span> *groups, ChainNotes &notes) const
{
    if (!isValid())
        return name;
    // A leading dot starts a hidden name, not an extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "archive.tar.gz" gives the stem "archive.tar"; ".profile" and a name without a dot are all
    // stem. The view points into name and is valid only as long as name is.
    const QStringView stem = dot > 0 ? QStringView(name).left(dot) : QStringView(name);
    QString out;
    out.reserve(name.size() + 16);
    for (const Part &part : parts) {
        // The common fields go straight into the name.
        if (part.steps.empty() && !part.hasFallback) {
            // Without transforms or a fallback these four kinds need no value of their own, so
            // valueOf() and safeForName() are skipped.
            if (part.kind == Kind::Literal) {
                out += part.text;
                continue;
            }
            if (part.kind == Kind::Name) {
                out += stem;
                continue;
            }
            if (part.kind == Kind::Extension) {
                out += QStringView(name).mid(stem.size());
                continue;
            }
            if (part.kind == Kind::Counter) {
                // The same sum as in valueOf(). Both must change together, or {n} and {n|trim}
                // would count differently.
                const int place
                    = part.perFolder && context.folderRow >= 0 ? context.folderRow : row;
                appendZeroFilled(out, part.start + part.step * qint64(place), part.width);
                continue;
            }
        }
        bool pending = false;
        QString value = valueOf(part, stem, name, row, context, groups, notes, pending);
        if (pending) {
            notes.pending = true;
            // Neither the fallback nor the transforms apply to the placeholder: the value may
            // still arrive, so it must not look missing.
            out += InsertMetadataEntry::pendingText();
            continue;
        }
        if (value.isEmpty() && part.hasFallback)
            value = part.fallback;
        // The fallback is already in place and is transformed like a real value:
        // {artist?unknown|upper} gives "UNKNOWN". A value that becomes empty only through a
        // transform does not bring the fallback in.
        for (const Step &step : part.steps) {
            switch (step.transform) {
            case Transform::Upper:
                value = value.toUpper();
                break;
            case Transform::Lower:
                value = value.toLower();
                break;
            case Transform::Title:
                // Lowered first, so that capitals inside a word do not stay.
                value = ChangeCaseEntry::upperFirstLetters(value.toLower());
                break;
            case Transform::Trim:
                value = value.trimmed();
                break;
            case Transform::First:
                value.truncate(unitsOfFirst(value, step.count));
                break;
            case Transform::Last:
                value = value.right(unitsOfLast(value, step.count));
                break;
            case Transform::Ascii:
                value = toAscii(value);
                break;
            }
        }
        // Comes after the transforms because these can bring in new characters, as ascii does.
        // Literal text is what the user wrote and goes in as it is.
        out += part.kind == Kind::Literal ? value : InsertMetadataEntry::safeForName(value);
    }
    return out;
}
