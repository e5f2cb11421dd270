#include "engine/renamejournal.h"

#include "engine/filerenamer.h"

#include <QDir>

#include <algorithm>
#include <climits>
#include <limits>

namespace {

using Move = RenamePlan::Move;

constexpr char magic[] = "parlevo-journal";

// FNV-1a: fast over megabytes, and enough to tell a damaged or foreign file from ours.
quint64 checksum(const char *data, qsizetype size)
{
    quint64 hash = 0xcbf29ce484222325ULL;
    for (qsizetype i = 0; i < size; ++i) {
        hash ^= quint8(data[i]);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

void appendNumber(QByteArray &out, qint64 value)
{
    char digits[24];
    int at = int(sizeof digits);
    const bool negative = value < 0;
    quint64 rest = negative ? quint64(0) - quint64(value) : quint64(value);
    do {
        digits[--at] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative)
        digits[--at] = '-';
    out.append(digits + at, qsizetype(sizeof digits) - at);
}

void appendHex(QByteArray &out, quint64 value)
{
    static const char hex[] = "0123456789abcdef";
    char digits[16];
    for (int i = 15; i >= 0; --i, value >>= 4)
        digits[i] = hex[value & 15];
    out.append(digits, 16);
}

// Names are mostly ASCII without anything to escape: those are copied as they are.
void appendText(QByteArray &out, const QString &text)
{
    const ushort *chars = text.utf16();
    const qsizetype size = text.size();
    bool plain = true;
    for (qsizetype i = 0; i < size && plain; ++i)
        plain = chars[i] < 0x80 && chars[i] != u'\t' && chars[i] != u'\n' && chars[i] != u'\r'
            && chars[i] != u'\\';
    if (plain) {
        const qsizetype at = out.size();
        out.resize(at + size);
        char *to = out.data() + at;
        for (qsizetype i = 0; i < size; ++i)
            to[i] = char(chars[i]);
        return;
    }
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '\t': out.append("\\t", 2); break;
        case '\n': out.append("\\n", 2); break;
        case '\r': out.append("\\r", 2); break;
        case '\\': out.append("\\\\", 2); break;
        default: out.append(c);
        }
    }
}

void appendIdentity(QByteArray &out, const Platform::FileIdentity &identity)
{
    if (!identity.valid) {
        out.append('-');
        return;
    }
    appendNumber(out, qint64(identity.device));
    out.append(':');
    appendNumber(out, qint64(identity.inode));
}

char moveCode(Move move)
{
    switch (move) {
    case Move::Direct: return 'D';
    case Move::ToTemporary: return 'T';
    case Move::FromTemporary: return 'F';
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
        const qsizetype end = data.indexOf('\n', at);
        if (end < 0)
            return false;
        fields.clear();
        qsizetype from = at;
        for (qsizetype i = at; i <= end; ++i) {
            if (i == end || data.at(i) == '\t') {
                fields.append(QByteArrayView(data.constData() + from, i - from));
                from = i + 1;
            }
        }
        at = end + 1;
        return true;
    }
    qsizetype lineBegin() const { return lineStart; }
    // Lines left at most: a count above it cannot be true.
    qsizetype bytesLeft() const { return data.size() - at; }

    QVector<QByteArrayView> fields;

private:
    const QByteArray &data;
    qsizetype at = 0;
    qsizetype lineStart = 0;
};

bool toNumber(QByteArrayView field, qint64 &value, qint64 min, qint64 max)
{
    if (field.isEmpty() || field.size() > 20)
        return false;
    bool ok = false;
    value = field.toLongLong(&ok);
    return ok && value >= min && value <= max;
}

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
        case 't': raw.append('\t'); break;
        case 'n': raw.append('\n'); break;
        case 'r': raw.append('\r'); break;
        case '\\': raw.append('\\'); break;
        default: return false;
        }
    }
    text = QString::fromUtf8(raw);
    return true;
}

bool toIdentity(QByteArrayView field, Platform::FileIdentity &identity)
{
    identity = {};
    if (field == "-")
        return true;
    const qsizetype colon = field.indexOf(':');
    qint64 device = 0;
    qint64 inode = 0;
    if (colon < 0 || !toNumber(field.first(colon), device, 0, std::numeric_limits<qint64>::max())
        || !toNumber(field.sliced(colon + 1), inode, 0, std::numeric_limits<qint64>::max()))
        return false;
    identity = { quint64(device), quint64(inode), true };
    return true;
}

bool isName(const QString &name)
{
    return FileRenamer::isPlainName(name, FileRenamer::NameRules::Posix);
}

// "<key>\t<count>", a count no larger than the lines that could follow.
bool readCount(Reader &reader, const char *key, qint64 &count)
{
    return reader.next() && reader.fields.size() == 2 && reader.fields.at(0) == key
        && toNumber(reader.fields.at(1), count, 0, std::min<qint64>(reader.bytesLeft() / 2, INT_MAX));
}

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

bool readEnd(QByteArrayView bits, QByteArrayView renamed, QByteArrayView sum, const char *begin,
    const char *end, int steps, std::vector<bool> &done)
{
    qint64 count = 0;
    bool ok = false;
    if (bits.size() != steps || !toNumber(renamed, count, 0, steps)
        || sum.toULongLong(&ok, 16) != checksum(begin, end - begin) || !ok || sum.size() != 16)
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

QByteArray RenameJournal::planText() const
{
    const QVector<RenamePlan::Item> &items = plan.items();
    const QVector<RenamePlan::Step> &steps = plan.steps();
    QByteArray out;
    out.reserve(256 + steps.size() * 24 + items.size() * 64);
    out.append(magic).append('\t');
    appendNumber(out, formatVersion);
    out.append(kind == Kind::Undo ? "\nkind\tundo\nstarted\t" : "\nkind\trun\nstarted\t");
    appendNumber(out, startedMs);
    out.append("\nreverts\t");
    appendText(out, reverts);

    // Folders once each: the items of a run mostly share a few.
    QHash<QString, int> folderIndex;
    QVector<int> folderOf(items.size(), -1);
    QByteArray folderLines;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const RenamePlan::Item &item = items.at(i);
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
        folderLines.append("f\t");
        appendText(folderLines, item.folder);
        folderLines.append('\t');
        appendIdentity(folderLines, item.folderIdentity);
        folderLines.append('\n');
    }
    out.append("\nfolders\t");
    appendNumber(out, folderIndex.size());
    out.append('\n').append(folderLines);

    out.append("items\t");
    appendNumber(out, items.size());
    out.append('\n');
    for (qsizetype i = 0; i < items.size(); ++i) {
        const RenamePlan::Item &item = items.at(i);
        out.append("i\t");
        appendNumber(out, folderOf[i]);
        out.append('\t');
        appendText(out, item.oldName);
        out.append('\t');
        appendText(out, item.temporaryName);
        out.append('\t');
        appendText(out, item.newName);
        out.append('\t');
        appendIdentity(out, i < identities.size() ? identities.at(i) : Platform::FileIdentity());
        out.append('\n');
    }

    out.append("steps\t");
    appendNumber(out, steps.size());
    out.append('\n');
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const RenamePlan::Step &step = steps.at(i);
        out.append("s\t");
        appendNumber(out, step.item);
        out.append('\t').append(moveCode(step.move)).append(step.continuesCycle ? '1' : '0');
        out.append('\t');
        if (i < revertedSteps.size())
            appendNumber(out, revertedSteps.at(i));
        else
            out.append('-');
        out.append('\n');
    }
    const quint64 sum = checksum(out.constData(), out.size());
    out.append("plan\t");
    appendHex(out, sum);
    out.append('\n');
    return out;
}

QByteArray RenameJournal::endText(const RenamePlan &plan, const std::vector<bool> &done)
{
    QByteArray out;
    out.reserve(qsizetype(done.size()) + 64);
    out.append("done\t");
    appendNumber(out, renamedFiles(plan, done));
    out.append('\t');
    for (const bool stepDone : done)
        out.append(stepDone ? '1' : '0');
    const quint64 sum = checksum(out.constData(), out.size());
    out.append('\t');
    appendHex(out, sum);
    out.append("\nfinished\t");
    appendNumber(out, renamedFiles(plan, done));
    out.append('\n');
    return out;
}

QByteArray RenameJournal::undoneText()
{
    return QByteArrayLiteral("undone\n");
}

int RenameJournal::renamedFiles(const RenamePlan &plan, const std::vector<bool> &done)
{
    int renamed = 0;
    const QVector<RenamePlan::Step> &steps = plan.steps();
    for (qsizetype i = 0; i < steps.size() && size_t(i) < done.size(); ++i)
        renamed += done[size_t(i)] && steps.at(i).move != Move::ToTemporary;
    return renamed;
}

bool RenameJournal::parse(const QByteArray &text, RenameJournal &journal, QString *error)
{
    journal = RenameJournal();
    Reader reader(text);
    if (!reader.next() || reader.fields.size() != 2 || reader.fields.at(0) != magic)
        return fail(error, QStringLiteral("not a journal"));
    if (reader.fields.at(1) != QByteArray::number(formatVersion))
        return fail(error,
            QStringLiteral("unknown version %1").arg(QString::fromUtf8(reader.fields.at(1).first(std::min<qsizetype>(20, reader.fields.at(1).size())))));
    qint64 number = 0;
    if (!reader.next() || reader.fields.size() != 2 || reader.fields.at(0) != "kind"
        || (reader.fields.at(1) != "run" && reader.fields.at(1) != "undo"))
        return fail(error, QStringLiteral("no kind"));
    journal.kind = reader.fields.at(1) == "undo" ? Kind::Undo : Kind::Run;
    if (!reader.next() || reader.fields.size() != 2 || reader.fields.at(0) != "started"
        || !toNumber(reader.fields.at(1), journal.startedMs, 0, std::numeric_limits<qint64>::max()))
        return fail(error, QStringLiteral("no start time"));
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
    if (std::find(itemState.begin(), itemState.end(), quint8(Parked)) != itemState.end()
        || std::find(itemState.begin(), itemState.end(), quint8(Unmoved)) != itemState.end())
        return fail(error, QStringLiteral("an item without its steps"));

    const qsizetype planEnd = reader.next() ? reader.lineBegin() : -1;
    bool ok = false;
    if (planEnd < 0 || reader.fields.size() != 2 || reader.fields.at(0) != "plan"
        || reader.fields.at(1).size() != 16
        || reader.fields.at(1).toULongLong(&ok, 16) != checksum(text.constData(), planEnd) || !ok)
        return fail(error, QStringLiteral("plan checksum does not match"));
    journal.plan = RenamePlan(std::move(items), std::move(steps));

    // The end records; anything cut off or unknown ends the reading there.
    std::vector<bool> pendingDone;
    bool hasPending = false;
    while (reader.next()) {
        const QVector<QByteArrayView> &fields = reader.fields;
        if (fields.size() == 4 && fields.at(0) == "done") {
            const char *begin = text.constData() + reader.lineBegin();
            hasPending = readEnd(fields.at(2), fields.at(1), fields.at(3), begin,
                fields.at(2).data() + fields.at(2).size(), int(stepCount), pendingDone);
            if (!hasPending)
                break;
        } else if (fields.size() == 2 && fields.at(0) == "finished" && hasPending) {
            journal.done = std::move(pendingDone);
            journal.state = State::Finished;
            hasPending = false;
        } else if (fields.size() == 1 && fields.at(0) == "undone"
            && journal.state == State::Finished) {
            journal.state = State::Undone;
        } else {
            break;
        }
    }
    return true;
}
