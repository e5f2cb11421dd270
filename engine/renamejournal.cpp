/*
 * Turns a rename plan into lines of tab-separated fields and reads them back. planText() writes
 * the plan's records and closes them with a checksum; endText(), detourText() and undoneText()
 * make the records that follow it. parse() walks through the same order with one Reader, refuses
 * the text if the plan part is off, and passes over bad records after it. parkedItems() needs no
 * intact plan and picks out the item lines that read well. Writing and reading share the field
 * order, the escapes and formatVersion, so a change on one side needs its match on the other.
 */
#include "engine/renamejournal.h"

#include "engine/filerenamer.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>

namespace {

using Move = RenamePlan::Move;

constexpr char magic[] = "parlevo-journal";

// FNV-1a over 64-bit words (the last one padded with zeros): fast over megabytes, and enough to
// tell a damaged or foreign file from ours.
quint64 checksum(const char *data, qsizetype size)
{
    // 20 bytes make two whole words and one of the last 4 bytes with zeros behind them. memcpy
    // reads the words from any address, aligned or not.
    quint64 hash = 0xcbf29ce484222325ULL;
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, 8);
        hash = (hash ^ word) * 0x100000001b3ULL;
    }
    if (i < size) {
        quint64 word = 0;
        std::memcpy(&word, data + i, size_t(size - i));
        hash = (hash ^ word) * 0x100000001b3ULL;
    }
    return hash ^ (hash >> 29);
}

// Appends to a buffer sized beforehand, through a plain pointer: a journal of 100,000 steps is
// written before the first of them, so every nanosecond per field counts.
class Writer
{
public:
    explicit Writer(QByteArray &buffer)
        : out(buffer)
    { }
    // Cuts the buffer to what was written.
    void finish() { out.resize(at); }

    // Room for at least bytes more.
    void reserve(qsizetype bytes)
    {
        // Doubling at least keeps the copying small however often a short buffer must grow: with
        // 90 of 100 bytes written, a need of 24 gives 200.
        if (out.size() - at < bytes)
            out.resize(std::max(out.size() * 2, at + bytes));
    }
    // Neither this put() nor the next checks for room: a missing reserve() before them writes past
    // the buffer's end.
    void put(char c) { out.data()[at++] = c; }
    void put(const char *text, qsizetype size)
    {
        std::memcpy(out.data() + at, text, size_t(size));
        at += size;
    }
    template<qsizetype N> void put(const char (&literal)[N]) { put(literal, N - 1); }
    void rewind(qsizetype size) { at = size; }
    qsizetype size() const { return at; }
    const char *data() const { return out.constData(); }

private:
    QByteArray &out;
    qsizetype at = 0;
};

void appendNumber(Writer &out, qint64 value)
{
    // A qint64 takes 19 digits and a sign at most. They are filled in from the right, since the
    // remainders give the last digit first.
    char digits[24];
    int at = int(sizeof digits);
    const bool negative = value < 0;
    // Negated as unsigned, because the smallest qint64 has no positive counterpart and negating it
    // as signed would overflow.
    quint64 rest = negative ? quint64(0) - quint64(value) : quint64(value);
    do {
        digits[--at] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative)
        digits[--at] = '-';
    out.reserve(24);
    out.put(digits + at, qsizetype(sizeof digits) - at);
}

void appendHex(Writer &out, quint64 value)
{
    static const char hex[] = "0123456789abcdef";
    char digits[16];
    // Fixed width, leading zeros included: toHex() takes no other length, and toIdentity() finds
    // its colon by position.
    for (int i = 15; i >= 0; --i, value >>= 4)
        digits[i] = hex[value & 15];
    out.reserve(16);
    out.put(digits, 16);
}

// Names are mostly ASCII without anything to escape: those are copied as they are.
void appendText(Writer &out, const QString &text)
{
    const QChar *chars = text.constData();
    const qsizetype size = text.size();
    out.reserve(size);
    const qsizetype start = out.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i].unicode();
        // A raw tab or line feed would split the field or the line for Reader, and a raw backslash
        // would read as the start of an escape.
        if (c >= 0x80 || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\\') {
            // Again from the field's start, the slow way.
            out.rewind(start);
            const QByteArray utf8 = text.toUtf8();
            // An escape turns one byte into two, so twice the size is the worst case. The UTF-8
            // bytes of a non-ASCII character are all 0x80 or above and can't be mistaken for one
            // to escape.
            out.reserve(utf8.size() * 2);
            for (const char b : utf8) {
                switch (b) {
                case '\t':
                    out.put("\\t");
                    break;
                case '\n':
                    out.put("\\n");
                    break;
                case '\r':
                    out.put("\\r");
                    break;
                case '\\':
                    out.put("\\\\");
                    break;
                default:
                    out.put(b);
                }
            }
            return;
        }
        out.put(char(c));
    }
}

void appendIdentity(Writer &out, const Platform::FileIdentity &identity)
{
    out.reserve(1);
    if (!identity.valid) {
        out.put('-');
        return;
    }
    appendHex(out, identity.device);
    out.reserve(1);
    out.put(':');
    appendHex(out, identity.inode);
}

char moveCode(Move move)
{
    switch (move) {
    case Move::Direct:
        return 'D';
    case Move::ToTemporary:
        return 'T';
    case Move::FromTemporary:
        return 'F';
    }
    return 'D';
}

// Reads a journal line by line and field by field; every accessor fails softly.
class Reader
{
public:
    explicit Reader(const QByteArray &text)
        : data(text)
    { }

    // The next complete line, split into fields; false at the end or at a cut-off line.
    bool next()
    {
        lineStart = at;
        // A line without its line feed counts as cut off and is not handed out; at stays where it
        // is, so position() still points to the start of that line.
        const qsizetype end = data.indexOf('\n', at);
        if (end < 0)
            return false;
        fields.clear();
        const char *text = data.constData();
        qsizetype from = at;
        for (qsizetype i = at; i <= end; ++i) {
            if (i == end || text[i] == '\t') {
                if (!fields.append(QByteArrayView(text + from, i - from)))
                    break;
                from = i + 1;
            }
        }
        at = end + 1;
        return true;
    }
    qsizetype lineBegin() const { return lineStart; }
    // Where the next line starts.
    qsizetype position() const { return at; }
    // Lines left at most: a count above it cannot be true.
    qsizetype bytesLeft() const { return data.size() - at; }

    // A line's fields; no record has more than six, so a longer line reads as seven.
    struct Fields
    {
        // The views point into the journal's text and copy nothing: they are good as long as that
        // text lives unchanged, but next() puts others in their place.
        QByteArrayView views[7];
        int count = 0;

        void clear() { count = 0; }
        bool append(QByteArrayView view)
        {
            if (count == 7)
                return false;
            views[count++] = view;
            return true;
        }
        int size() const { return count; }
        const QByteArrayView &at(int i) const { return views[i]; }
    };
    Fields fields;

private:
    const QByteArray &data;
    qsizetype at = 0;
    qsizetype lineStart = 0;
};

// A decimal number without sign or leading zeros, within [min, max] (min >= 0).
bool toNumber(QByteArrayView field, qint64 &value, qint64 min, qint64 max)
{
    // Eighteen digits stay below the qint64 limit of about 9.2 * 10^18, so the sum below can't
    // overflow. Refusing leading zeros leaves one spelling for each number.
    if (field.isEmpty() || field.size() > 18 || (field.size() > 1 && field.at(0) == '0'))
        return false;
    qint64 number = 0;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    value = number;
    return value >= min && value <= max;
}

// Sixteen lower-case hexadecimal digits.
bool toHex(QByteArrayView field, quint64 &value)
{
    if (field.size() != 16)
        return false;
    value = 0;
    for (const char c : field) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return false;
        value = value << 4 | quint64(digit);
    }
    return true;
}

// Undoes appendText(). A backslash at the field's end, or before a character other than t, n, r or
// a backslash, fails the field instead of being passed through.
bool toText(QByteArrayView field, QString &text)
{
    if (!field.contains('\\')) {
        text = QString::fromUtf8(field);
        return true;
    }
    QByteArray raw;
    raw.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field.at(i) != '\\') {
            raw.append(field.at(i));
            continue;
        }
        if (++i == field.size())
            return false;
        switch (field.at(i)) {
        case 't':
            raw.append('\t');
            break;
        case 'n':
            raw.append('\n');
            break;
        case 'r':
            raw.append('\r');
            break;
        case '\\':
            raw.append('\\');
            break;
        default:
            return false;
        }
    }
    text = QString::fromUtf8(raw);
    return true;
}

// A '-' succeeds with an invalid identity, so callers that need a known file must look at valid as
// well.
bool toIdentity(QByteArrayView field, Platform::FileIdentity &identity)
{
    identity = {};
    if (field == "-")
        return true;
    quint64 device = 0;
    quint64 inode = 0;
    if (field.size() != 33 || field.at(16) != ':' || !toHex(field.first(16), device)
        || !toHex(field.sliced(17), inode))
        return false;
    identity = { device, inode, true };
    return true;
}

bool isName(const QString &name)
{
    return FileRenamer::isPlainName(name, FileRenamer::NameRules::Posix);
}

// "<key>\t<count>", a count no larger than the lines that could follow.
bool readCount(Reader &reader, const char *key, qint64 &count)
{
    // A record takes at least two bytes, so 100 bytes left allow a count of 50 at most. parse()
    // sizes its vectors by the count, and a damaged one must not make it ask for gigabytes.
    return reader.next() && reader.fields.size() == 2 && reader.fields.at(0) == key
        && toNumber(
            reader.fields.at(1), count, 0, std::min<qint64>(reader.bytesLeft() / 2, INT_MAX));
}

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// The sum covers the bytes from begin up to end, which the caller sets to the start of the line
// and the end of the bits, as endText() summed them. On false, done may be half filled and must
// not be used.
bool readEnd(QByteArrayView bits, QByteArrayView renamed, QByteArrayView sum, const char *begin,
    const char *end, int steps, std::vector<bool> &done)
{
    qint64 count = 0;
    quint64 expected = 0;
    if (bits.size() != steps || !toNumber(renamed, count, 0, steps) || !toHex(sum, expected)
        || expected != checksum(begin, end - begin))
        return false;
    done.assign(size_t(steps), false);
    for (int i = 0; i < steps; ++i) {
        if (bits.at(i) != '0' && bits.at(i) != '1')
            return false;
        done[size_t(i)] = bits.at(i) == '1';
    }
    return true;
}

} // namespace

// Writes the records in the order parse() demands: version, kind, start, reverts, folders, items,
// steps, checksum. Most literals begin with the line feed that closes the record before, so a
// record added between them must keep to that.
QByteArray RenameJournal::planText() const
{
    const QVector<RenamePlan::Item> &items = plan.items();
    const QVector<RenamePlan::Step> &steps = plan.steps();
    QByteArray buffer(256 + steps.size() * 24 + items.size() * 80, Qt::Uninitialized);
    Writer out(buffer);
    out.reserve(64);
    out.put(magic);
    out.put('\t');
    appendNumber(out, formatVersion);
    out.reserve(32);
    if (kind == Kind::Undo)
        out.put("\nkind\tundo\nstarted\t");
    else
        out.put("\nkind\trun\nstarted\t");
    appendNumber(out, startedMs);
    out.reserve(16);
    out.put("\nreverts\t");
    appendText(out, reverts);

    // Folders once each: the items of a run mostly share a few.
    QHash<QString, int> folderIndex;
    QVector<int> folderOf(items.size(), -1);
    // The first item of each folder, in the order of the folder numbers; its folder text and
    // identity are written for the whole folder.
    QVector<int> folderItems;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const RenamePlan::Item &item = items.at(i);
        // Saves the hash lookup for a neighbour in the same folder. Folders A, A, B, A get the
        // numbers 0, 0, 1, 0.
        if (i > 0 && item.folder == items.at(i - 1).folder) {
            folderOf[i] = folderOf[i - 1];
            continue;
        }
        const auto found = folderIndex.constFind(item.folder);
        if (found != folderIndex.constEnd()) {
            folderOf[i] = found.value();
            continue;
        }
        folderOf[i] = int(folderIndex.size());
        folderIndex.insert(item.folder, folderOf[i]);
        folderItems.append(int(i));
    }
    out.reserve(16);
    out.put("\nfolders\t");
    appendNumber(out, folderItems.size());
    for (const int first : std::as_const(folderItems)) {
        out.reserve(4);
        out.put("\nf\t");
        appendText(out, items.at(first).folder);
        out.reserve(1);
        out.put('\t');
        appendIdentity(out, items.at(first).folderIdentity);
    }

    out.reserve(16);
    out.put("\nitems\t");
    appendNumber(out, items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const RenamePlan::Item &item = items.at(i);
        out.reserve(4);
        out.put("\ni\t");
        appendNumber(out, folderOf[i]);
        out.reserve(1);
        out.put('\t');
        appendText(out, item.oldName);
        out.reserve(1);
        out.put('\t');
        appendText(out, item.temporaryName);
        out.reserve(1);
        out.put('\t');
        appendText(out, item.newName);
        out.reserve(1);
        out.put('\t');
        // identities may be shorter than the items; the rest are written as unknown.
        appendIdentity(out, i < identities.size() ? identities.at(i) : Platform::FileIdentity());
    }

    out.reserve(16);
    out.put("\nsteps\t");
    appendNumber(out, steps.size());
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const RenamePlan::Step &step = steps.at(i);
        out.reserve(4);
        out.put("\ns\t");
        appendNumber(out, step.item);
        out.reserve(4);
        out.put('\t');
        out.put(moveCode(step.move));
        out.put(step.continuesCycle ? '1' : '0');
        out.put('\t');
        // parse() wants a number here for each step of an undo and '-' for each step of a run, so
        // an undo needs revertedSteps filled for all its steps.
        if (i < revertedSteps.size()) {
            appendNumber(out, revertedSteps.at(i));
        } else {
            out.reserve(1);
            out.put('-');
        }
    }
    out.reserve(1);
    out.put('\n');
    // Taken with the last step's line feed already in and before "plan" is written: parse() sums
    // the bytes up to the start of the plan line, and the two must agree.
    const quint64 sum = checksum(out.data(), out.size());
    out.reserve(8);
    out.put("plan\t");
    appendHex(out, sum);
    out.reserve(1);
    out.put('\n');
    out.finish();
    return buffer;
}

// The group counts for parse() once its "finished" line is whole, so that line must stay last: a
// group cut off earlier leaves the journal's state as it was.
QByteArray RenameJournal::endText(
    const RenamePlan &plan, const std::vector<bool> &done, const QString &settledUndo)
{
    QByteArray buffer(qsizetype(done.size()) + 96 + settledUndo.size() * 8, Qt::Uninitialized);
    const int renamed = renamedFiles(plan, done);
    {
        Writer out(buffer);
        out.put("done\t");
        appendNumber(out, renamed);
        out.reserve(qsizetype(done.size()) + 1);
        out.put('\t');
        for (const bool stepDone : done)
            out.put(stepDone ? '1' : '0');
        // Summed before the tab that follows the bits, because readEnd() is given the end of the
        // bits as its end.
        const quint64 sum = checksum(out.data(), out.size());
        out.reserve(1);
        out.put('\t');
        appendHex(out, sum);
        if (!settledUndo.isEmpty()) {
            out.reserve(16);
            out.put("\nsettled\t");
            appendText(out, settledUndo);
        }
        out.reserve(16);
        out.put("\nfinished\t");
        appendNumber(out, renamed);
        out.reserve(1);
        out.put('\n');
        out.finish();
    }
    return buffer;
}

// Item 3 gives "via", 3 and the name as three fields. parse() takes the record at any place after
// the plan, but only for a name that starts with ".parlevo-".
QByteArray RenameJournal::detourText(int item, const QString &temporaryName)
{
    QByteArray buffer(32 + temporaryName.size() * 8, Qt::Uninitialized);
    Writer out(buffer);
    out.reserve(4);
    out.put("via\t");
    appendNumber(out, item);
    out.reserve(1);
    out.put('\t');
    appendText(out, temporaryName);
    out.reserve(1);
    out.put('\n');
    out.finish();
    return buffer;
}

QByteArray RenameJournal::undoneText()
{
    return QByteArrayLiteral("undone\n");
}

// Works line by line without the counts or the checksum, so it can find items even in a text that
// parse() refuses. In return it asks more of an item than parse() does: a valid folder identity, a
// valid file identity and a temporary name are all required.
QVector<RenameJournal::Parked> RenameJournal::parkedItems(const QByteArray &text)
{
    QVector<Parked> parked;
    QVector<QString> folders;
    QVector<Platform::FileIdentity> folderIdentities;
    Reader reader(text);
    while (reader.next()) {
        const Reader::Fields &fields = reader.fields;
        if (fields.size() == 3 && fields.at(0) == "f") {
            QString folder;
            Platform::FileIdentity identity;
            // A bad folder record still takes its place in the list: dropping it would shift the
            // numbers of the folders after it and lead items to the wrong folder. Its invalid
            // identity rules its own items out below.
            if (!toText(fields.at(1), folder) || !QDir::isAbsolutePath(folder)
                || !toIdentity(fields.at(2), identity))
                identity = {};
            folders.append(folder);
            folderIdentities.append(identity);
            continue;
        }
        if (fields.size() != 6 || fields.at(0) != "i")
            continue;
        Parked found;
        RenamePlan::Item &item = found.item;
        qint64 folder = 0;
        // With no folder read yet the upper limit is -1 and every number fails, so folders.at()
        // stays in range.
        if (!toNumber(fields.at(1), folder, 0, qint64(folders.size()) - 1)
            || !folderIdentities.at(folder).valid || !toText(fields.at(2), item.oldName)
            || !isName(item.oldName) || !toText(fields.at(3), item.temporaryName)
            || !isName(item.temporaryName) || !toText(fields.at(4), item.newName)
            || !isName(item.newName) || !toIdentity(fields.at(5), found.identity)
            || !found.identity.valid)
            continue;
        item.folder = folders.at(folder);
        item.folderIdentity = folderIdentities.at(folder);
        parked.append(found);
    }
    return parked;
}

// A step to a temporary name is not yet a rename; the file counts with its later step. Swapping a
// and b takes three steps (a parked, b moved, a moved on) and counts 2. Steps beyond the end of
// done count as not done.
int RenameJournal::renamedFiles(const RenamePlan &plan, const std::vector<bool> &done)
{
    int renamed = 0;
    const QVector<RenamePlan::Step> &steps = plan.steps();
    for (qsizetype i = 0; i < steps.size() && size_t(i) < done.size(); ++i)
        renamed += done[size_t(i)] && steps.at(i).move != Move::ToTemporary;
    return renamed;
}

// Refuses the text at the first record of the plan that doesn't fit; journal is then partly filled
// and must not be used. Once the plan's checksum agrees the result is true, whatever the records
// after it look like.
bool RenameJournal::parse(const QByteArray &text, RenameJournal &journal, QString *error)
{
    journal = RenameJournal();
    Reader reader(text);
    if (!reader.next() || reader.fields.size() != 2 || reader.fields.at(0) != magic)
        return fail(error, QStringLiteral("not a journal"));
    // Compared as text, so a version with a leading zero fails too. The message takes 20 bytes at
    // most from a field that could be of any length.
    if (reader.fields.at(1) != QByteArray::number(formatVersion))
        return fail(error,
            QStringLiteral("unknown version %1")
                .arg(QString::fromUtf8(reader.fields.at(1).first(
                    std::min<qsizetype>(20, reader.fields.at(1).size())))));
    qint64 number = 0;
    if (!reader.next() || reader.fields.size() != 2 || reader.fields.at(0) != "kind"
        || (reader.fields.at(1) != "run" && reader.fields.at(1) != "undo"))
        return fail(error, QStringLiteral("no kind"));
    journal.kind = reader.fields.at(1) == "undo" ? Kind::Undo : Kind::Run;
    if (!reader.next() || reader.fields.size() != 2 || reader.fields.at(0) != "started"
        || !toNumber(reader.fields.at(1), journal.startedMs, 0, std::numeric_limits<qint64>::max()))
        return fail(error, QStringLiteral("no start time"));
    // An undo must have a name here and a run must not: comparing the two bools refuses both
    // mixtures.
    if (!reader.next() || reader.fields.size() != 2 || reader.fields.at(0) != "reverts"
        || !toText(reader.fields.at(1), journal.reverts)
        || (journal.kind == Kind::Undo) != !journal.reverts.isEmpty()
        || (!journal.reverts.isEmpty() && !isName(journal.reverts)))
        return fail(error, QStringLiteral("bad reverts record"));

    qint64 folderCount = 0;
    if (!readCount(reader, "folders", folderCount))
        return fail(error, QStringLiteral("bad folder count"));
    QVector<QString> folders(folderCount);
    QVector<Platform::FileIdentity> folderIdentities(folderCount);
    for (qint64 i = 0; i < folderCount; ++i) {
        // Only the cleaned spelling of an absolute path passes: /a/../b and /a/ are refused.
        if (!reader.next() || reader.fields.size() != 3 || reader.fields.at(0) != "f"
            || !toText(reader.fields.at(1), folders[i]) || !QDir::isAbsolutePath(folders[i])
            || QDir::cleanPath(folders[i]) != folders[i]
            || !toIdentity(reader.fields.at(2), folderIdentities[i]))
            return fail(error, QStringLiteral("bad folder record %1").arg(i));
    }

    qint64 itemCount = 0;
    if (!readCount(reader, "items", itemCount))
        return fail(error, QStringLiteral("bad item count"));
    QVector<RenamePlan::Item> items(itemCount);
    journal.identities.resize(itemCount);
    for (qint64 i = 0; i < itemCount; ++i) {
        RenamePlan::Item &item = items[i];
        // Without folders the limit is -1, so an item fails. An empty temporary name is fine and
        // means a direct move, while the old and new names must differ.
        if (!reader.next() || reader.fields.size() != 6 || reader.fields.at(0) != "i"
            || !toNumber(reader.fields.at(1), number, 0, folderCount - 1)
            || !toText(reader.fields.at(2), item.oldName) || !isName(item.oldName)
            || !toText(reader.fields.at(3), item.temporaryName)
            || (!item.temporaryName.isEmpty() && !isName(item.temporaryName))
            || !toText(reader.fields.at(4), item.newName) || !isName(item.newName)
            || item.newName == item.oldName
            || !toIdentity(reader.fields.at(5), journal.identities[i]))
            return fail(error, QStringLiteral("bad item record %1").arg(i));
        item.folder = folders.at(number);
        item.folderIdentity = folderIdentities.at(number);
    }

    qint64 stepCount = 0;
    if (!readCount(reader, "steps", stepCount))
        return fail(error, QStringLiteral("bad step count"));
    QVector<RenamePlan::Step> steps(stepCount);
    journal.revertedSteps.fill(-1, journal.kind == Kind::Undo ? stepCount : 0);
    // Every item moves once, or is parked and then moved on: nothing else can be undone safely.
    enum : quint8 { Unmoved, Parked, Moved };
    std::vector<quint8> itemState(size_t(itemCount), Unmoved);
    for (qint64 i = 0; i < stepCount; ++i) {
        RenamePlan::Step &step = steps[i];
        if (!reader.next() || reader.fields.size() != 4 || reader.fields.at(0) != "s"
            || !toNumber(reader.fields.at(1), number, 0, itemCount - 1)
            || reader.fields.at(2).size() != 2)
            return fail(error, QStringLiteral("bad step record %1").arg(i));
        step.item = int(number);
        const char move = reader.fields.at(2).at(0);
        const char continues = reader.fields.at(2).at(1);
        quint8 &state = itemState[size_t(number)];
        const bool parks = !items.at(number).temporaryName.isEmpty();
        // An item with a temporary name must go T and then F, one without must go D. A second D
        // for the same item, or an F before its T, meets the wrong state and is refused.
        if (move == 'D' && state == Unmoved && !parks) {
            step.move = Move::Direct;
            state = Moved;
        } else if (move == 'T' && state == Unmoved && parks) {
            step.move = Move::ToTemporary;
            state = Parked;
        } else if (move == 'F' && state == Parked) {
            step.move = Move::FromTemporary;
            state = Moved;
        } else {
            return fail(error, QStringLiteral("bad step record %1").arg(i));
        }
        if (continues != '0' && continues != '1')
            return fail(error, QStringLiteral("bad step record %1").arg(i));
        step.continuesCycle = continues == '1';
        const QByteArrayView reverted = reader.fields.at(3);
        if (journal.kind == Kind::Undo) {
            if (!toNumber(reverted, number, 0, INT_MAX))
                return fail(error, QStringLiteral("bad step record %1").arg(i));
            journal.revertedSteps[i] = int(number);
        } else if (reverted != "-") {
            return fail(error, QStringLiteral("bad step record %1").arg(i));
        }
    }
    // A T without its F would leave a file under its temporary name even after a complete run.
    if (std::find(itemState.begin(), itemState.end(), quint8(Parked)) != itemState.end()
        || std::find(itemState.begin(), itemState.end(), quint8(Unmoved)) != itemState.end())
        return fail(error, QStringLiteral("an item without its steps"));

    const qsizetype planEnd = reader.next() ? reader.lineBegin() : -1;
    quint64 expected = 0;
    if (planEnd < 0 || reader.fields.size() != 2 || reader.fields.at(0) != "plan"
        || !toHex(reader.fields.at(1), expected) || expected != checksum(text.constData(), planEnd))
        return fail(error, QStringLiteral("plan checksum does not match"));
    journal.plan = RenamePlan(std::move(items), std::move(steps));

    // The end records. A group counts once its "finished" is read; a record that does not read
    // is passed over, so a damaged byte costs that record and no other.
    journal.recordsEnd = reader.position();
    // A done record waits here until its finished line arrives. A group cut off or damaged in
    // between leaves the last complete one in force.
    std::vector<bool> pendingDone;
    QStringList pendingSettled;
    bool hasPending = false;
    while (reader.next()) {
        const Reader::Fields &fields = reader.fields;
        if (fields.size() == 4 && fields.at(0) == "done") {
            const char *begin = text.constData() + reader.lineBegin();
            // A bad done record also drops a good one still waiting, so the settled and finished
            // lines that follow it are not joined to older bits.
            hasPending = readEnd(fields.at(2), fields.at(1), fields.at(3), begin,
                fields.at(2).data() + fields.at(2).size(), int(stepCount), pendingDone);
            pendingSettled.clear();
        } else if (fields.size() == 2 && fields.at(0) == "settled" && hasPending) {
            QString name;
            if (toText(fields.at(1), name) && isName(name))
                pendingSettled.append(name);
        } else if (fields.size() == 2 && fields.at(0) == "finished" && hasPending
            && journal.state != State::Undone) {
            // With several groups the last one's bits win, while the settled names of all of them
            // add up. After an undone record no group counts any more.
            journal.done = std::move(pendingDone);
            journal.settledUndos += pendingSettled;
            pendingSettled.clear();
            journal.state = State::Finished;
            hasPending = false;
            // Moves on past complete groups and undone records alone, so the end of the last one
            // stays known when a torn or unknown line follows.
            journal.recordsEnd = reader.position();
        } else if (fields.size() == 3 && fields.at(0) == "via") {
            // A detour counts at once, without waiting for a finished line, so it is known even if
            // the run was cut short.
            Detour detour;
            qint64 item = 0;
            if (toNumber(fields.at(1), item, 0, itemCount - 1)
                && toText(fields.at(2), detour.temporaryName) && isName(detour.temporaryName)
                && detour.temporaryName.startsWith(QLatin1String(".parlevo-"))) {
                detour.item = int(item);
                journal.detours.append(detour);
            }
        } else if (fields.size() == 1 && fields.at(0) == "undone"
            && journal.state == State::Finished) {
            // Needs a finished group before it: an undone record on its own changes nothing.
            journal.state = State::Undone;
            journal.recordsEnd = reader.position();
        }
    }
    return true;
}
