#pragma once

#include "rules/insertmetadataentry.h"
#include "rules/matchexpression.h"
#include "rules/rulecontext.h"

#include <QString>

#include <memory>
#include <vector>

// A whole file name written as a template: literal text and fields in braces, each field
// optionally followed by a fallback and transforms:
//
//     {field[:value][?fallback][|transform[:count]]...}
//
// "{{" and "}}" stand for single braces outside a field; inside one, "\" takes the next
// character as it is. The fields are the name so far without and with its extension, the
// original name, the folders, a counter, the files' fields, content hashes and the groups of a
// Match expression; the README lists them with their values.
//
// A template is parsed once, when it is made; evaluate() is then cheap, const and safe to call
// from several threads at once.
class FormatTemplate
{
public:
    explicit FormatTemplate(const QString &text = QString());
    ~FormatTemplate();
    FormatTemplate(FormatTemplate &&) noexcept;
    FormatTemplate &operator=(FormatTemplate &&) noexcept;

    bool isValid() const { return error.isEmpty(); }
    // Why the template does not parse, translated in context "Rules"; and the character offset
    // (from 0) where the trouble is.
    const QString &errorText() const { return error; }
    qsizetype errorPosition() const { return errorAt; }

    // Looks the groups the template uses up in the expression (null: there is none). A number
    // or a name the expression lacks, or any group without an expression, makes the template
    // invalid with the reason.
    void bindGroups(const MatchExpression *expression);

    // The new name for a file whose name so far is name (with its extension) in this row.
    // groups are the spans of the Match expression in name (null without one). A field whose
    // value is still being read gets a placeholder and sets notes.pending; a file field the file
    // lacks is named in notes.missing and gets its fallback.
    QString evaluate(const QString &name, int row, const RuleContext &context,
        const std::vector<MatchExpression::Span> *groups, ChainNotes &notes) const;

    // Whether a field reads the file's fields or content, and the hashes it needs
    // (ContentHashes::Kind flags).
    bool readsFileFields() const { return readsFields; }
    int hashKinds() const { return hashes; }

private:
    enum class Kind { Literal, Name, Extension, Original, Folder, Counter, Metadata, Hash, Group };
    enum class Transform { Upper, Lower, Title, Trim, First, Last, Ascii };
    struct Step
    {
        Transform transform = Transform::Upper;
        int count = 0;
    };
    struct Part
    {
        Kind kind = Kind::Literal;
        QString text; // the literal, or the name of a group
        qsizetype at = 0; // where the field starts in the template
        int number = 0; // folder level, group number, hash kind or characters kept of it
        int cut = 0; // characters of a hash kept, 0 for all
        int width = 1; // of a counter
        qint64 start = 1;
        qint64 step = 1;
        bool perFolder = false;
        std::shared_ptr<const InsertMetadataEntry> field; // writes a file field
        bool hasFallback = false;
        QString fallback;
        std::vector<Step> steps;
    };

    void parse(const QString &text);
    bool parseField(const QString &body, qsizetype at, Part &part);
    // rawValue still holds the field's escapes.
    bool parseHead(const QString &head, const QString &rawValue, bool hasValue, Part &part);
    // The date format and the options after it: else=taken|modified, shift=[+-]H[:MM], subsec.
    bool parseDate(const QString &rawValue, InsertMetadataEntry &entry, qsizetype at);
    bool parseSteps(const QStringList &steps, Part &part);
    bool fail(const QString &message, qsizetype at);
    QString valueOf(const Part &part, QStringView stem, const QString &name, int row,
        const RuleContext &context, const std::vector<MatchExpression::Span> *groups,
        ChainNotes &notes, bool &pending) const;

    std::vector<Part> parts;
    QString error;
    qsizetype errorAt = -1;
    bool readsFields = false;
    int hashes = 0;
};
