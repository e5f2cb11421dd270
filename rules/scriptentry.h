#pragma once

#include "rules/ruleentry.h"

#include <QString>
#include <QVariantMap>

struct FileMetadata;
struct ScriptInput;

// A rule written as a short JavaScript function body: it gets the name so far (name, and split at
// the last dot into stem and ext), the row (index), the place among the files of its folder
// (folderIndex), the folder, the original name and, when asked for, the file's fields, and
// returns the new name as a text. It runs through ScriptEngine: sandboxed, with a time budget.
// A script that does not compile, throws, returns no text or runs over its time leaves the name
// as it was and says why in the chain's notes.
class ScriptEntry final : public RuleEntry
{
public:
    // The copy shares nothing: each thread compiles the script in its own engine.
    std::unique_ptr<RuleEntry> clone() const override;

    QString applyTo(
        const QString &name, int index, const RuleContext &context, ChainNotes &notes) const;
    // All names in one request to the script's engine; as applyTo on each.
    void applyToAll(std::vector<ChainItem> &items) const override;
    bool appliesInOneGo() const override { return true; }
    // The script's first line that is not empty, shortened, and " / Fields" (translated in
    // context "Rules") when it gets the fields.
    QString describe() const;

    // The fields as the script sees them (the object "fields"): texts, numbers, and dates as ISO
    // 8601 texts; a field the file lacks is left out.
    static QVariantMap fieldValues(const FileMetadata &fields);

    QString code = QStringLiteral("return name;");
    bool withFields = false;

private:
    // False, with the notes saying so, when the file's fields are not read yet.
    bool inputFor(const QString &name, int index, const RuleContext &context, ChainNotes &notes,
        ScriptInput *input) const;
};
