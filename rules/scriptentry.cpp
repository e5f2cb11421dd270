/*
 * Prepares what a script gets to know about a file, has the script engine run it and puts the
 * answer back as the file's name. Naming one file and naming many both build their input through
 * inputFor(), so a script sees the same values either way. A file whose fields are still to be
 * read is skipped and marked as pending, and a script that fails leaves the name alone and adds
 * its reason to the notes.
 */
#include "rules/scriptentry.h"

#include "metadata/filemetadata.h"
#include "metadata/metadatasource.h"
#include "rules/scriptengine.h"

#include <QCoreApplication>

namespace {

// Lines of a description: a Properties column shows one line of a few words.
constexpr qsizetype describedLength = 60;

// Two script entries that fail for the same reason leave one sentence in the file's notes.
void noteProblem(ChainNotes &notes, const QString &problem)
{
    if (!notes.problems.contains(problem))
        notes.problems.append(problem);
}

} // namespace

std::unique_ptr<RuleEntry> ScriptEntry::clone() const
{
    return std::make_unique<ScriptEntry>(*this);
}

bool ScriptEntry::inputFor(const QString &name, int index, const RuleContext &context,
    ChainNotes &notes, ScriptInput *input) const
{
    input->name = name;
    input->index = index;
    input->folderIndex = context.folderRow >= 0 ? context.folderRow : index;
    const qsizetype slash = context.path.lastIndexOf(QLatin1Char('/'));
    // "/a/b.txt" gives "/a". For "/b.txt" the slash is at 0, and one character is kept so that the
    // root stays "/". A path without a slash gives an empty folder.
    input->folder = slash >= 0 ? context.path.left(slash > 0 ? slash : 1) : QString();
    input->original = context.originalName.isNull() ? name : context.originalName;
    if (withFields) {
        input->withFields = true;
        // Without a source the script still runs, with no values among its fields.
        if (context.metadata) {
            const FileMetadata *fields = context.metadata->fields(context.path);
            // The name comes again once the fields are read.
            if (!fields) {
                notes.pending = true;
                return false;
            }
            input->fields = fieldValues(*fields);
        }
    }
    return true;
}

QString ScriptEntry::applyTo(
    const QString &name, int index, const RuleContext &context, ChainNotes &notes) const
{
    ScriptEngine::Input input;
    if (!inputFor(name, index, context, notes, &input))
        return name;
    ScriptEngine::Result result = ScriptEngine::forThisThread().run(code, input);
    if (!result.ok) {
        noteProblem(notes, result.error);
        return name;
    }
    return result.name;
}

void ScriptEntry::applyToAll(std::vector<ChainItem> &items) const
{
    // Without a kind, an entry names nothing (RuleEntry::apply).
    if (!rule) {
        RuleEntry::applyToAll(items);
        return;
    }
    std::vector<ScriptEngine::Input> inputs;
    // The item each input came from, at the same position. If the second of three items is
    // pending, there are two inputs and asked[1] is the third item. The pointers hold because
    // items is not resized here.
    std::vector<ChainItem *> asked;
    inputs.reserve(items.size());
    asked.reserve(items.size());
    for (ChainItem &item : items) {
        ScriptEngine::Input input;
        if (!inputFor(item.name, item.row, item.context, item.notes, &input))
            continue;
        inputs.push_back(std::move(input));
        asked.push_back(&item);
    }
    if (inputs.empty())
        return;
    std::vector<ScriptEngine::Result> results = ScriptEngine::forThisThread().runAll(code, inputs);
    for (size_t i = 0; i < asked.size(); ++i) {
        if (results[i].ok)
            asked[i]->name = std::move(results[i].name);
        else
            noteProblem(asked[i]->notes, results[i].error);
    }
}

QString ScriptEntry::describe() const
{
    QString line;
    for (const QString &text : code.split(QLatin1Char('\n'))) {
        line = text.trimmed();
        if (!line.isEmpty())
            break;
    }
    // A line of 80 characters keeps 59 and the ellipsis, 60 in all; the mark for the fields comes
    // on top. Code with only blank lines gives an empty line here.
    if (line.size() > describedLength)
        line = line.left(describedLength - 1) + QChar(0x2026);
    if (withFields)
        line += QStringLiteral(" / ") + QCoreApplication::translate("Rules", "Fields");
    return line;
}

QVariantMap ScriptEntry::fieldValues(const FileMetadata &fields)
{
    QVariantMap values;
    const auto text = [&values](const char *key, const QString &value) {
        if (!value.isEmpty())
            values.insert(QString::fromLatin1(key), value);
    };
    // The value that means "missing" differs by field: 0 for a width or a track, but -1 for the
    // size, because an empty file really has size 0. Numbers go in as double, the number type of
    // JavaScript, which is exact for whole numbers up to 2^53.
    const auto number = [&values](const char *key, qint64 value, qint64 missing) {
        if (value != missing)
            values.insert(QString::fromLatin1(key), double(value));
    };
    if (fields.taken.isValid())
        values.insert(QStringLiteral("dateTaken"), fields.taken.toString(Qt::ISODate));
    text("cameraMaker", fields.cameraMaker);
    text("cameraModel", fields.cameraModel);
    number("width", fields.width, 0);
    number("height", fields.height, 0);
    text("artist", fields.artist);
    text("album", fields.album);
    text("title", fields.title);
    number("track", fields.track, 0);
    number("year", fields.year, 0);
    if (fields.modified.isValid())
        values.insert(QStringLiteral("modified"), fields.modified.toString(Qt::ISODate));
    number("size", fields.size, -1);
    return values;
}
