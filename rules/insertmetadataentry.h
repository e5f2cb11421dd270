#pragma once

#include "rules/ruleentry.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QDateTime;
struct FileMetadata;

// Inserts one field of the file (the date a photo was taken, an audio file's artist, ...) into
// the name, where the Insert Text rule would insert its text. A file that lacks a date field may
// get another date field instead (fallbackField); one that lacks the field gets the fallback
// text; one whose fields are still being read gets a placeholder for now.
class InsertMetadataEntry final : public RuleEntry
{
public:
    std::unique_ptr<RuleEntry> clone() const override;

    // The order is that of the page's chooser.
    enum class Field {
        DateTaken,
        CameraMaker,
        CameraModel,
        Width,
        Height,
        Artist,
        Album,
        Title,
        Track,
        Year,
        Modified,
        Size,
        Duration,
    };
    static constexpr int fieldCount = int(Field::Duration) + 1;
    // A clock shift of at most this many minutes either way (a camera set a year off).
    static constexpr int maxShiftMinutes = 9999 * 60 + 59;

    // The field's name, translated in context "Rules".
    static QString fieldName(Field field);
    static bool isDate(Field field);
    // The text in place of fields that are still being read.
    static QString pendingText();
    // The text with every character that cannot stand in a file name here ("/", control
    // characters, and on Windows also <>:"\|?*) replaced by "_".
    static QString safeForName(QString text);

    // The field's text for these fields, made safe for a name: dates in dateFormat (QDateTime's
    // syntax) after the clock shift, the track number with at least two digits, the duration in
    // whole seconds, numbers in decimal. A date field the file lacks is replaced by fallbackField
    // when that is set. Empty when the file lacks the field.
    QString fieldText(const FileMetadata &fields) const;
    // The name with the field's text, the fallback or the placeholder inserted; notes learns of
    // a pending or missing field.
    QString applyTo(QString name, const RuleContext &context, ChainNotes &notes) const;
    // The field's name, the date format for dates, the fallback field, the fallback in quotes
    // when there is one, the clock shift and the sub-seconds when set, then "Position p / " and
    // the direction, translated in context "Rules".
    QString describe() const;

    Field field = Field::DateTaken;
    QString dateFormat = QStringLiteral("yyyy-MM-dd_HHmmss");
    QString fallback;
    // For a date field: the date field written in its place when the file lacks it.
    std::optional<Field> fallbackField;
    // Added to the dates before they are written (a camera whose clock was wrong); may be negative.
    int shiftMinutes = 0;
    // The camera's fractions of a second in the date taken's milliseconds (zzz), for bursts.
    bool subSeconds = false;
    int position = 0;
    bool fromStart = true;

private:
    // One piece of a date format: a field letter written with width characters (at least), or,
    // for the letter 0, literal text.
    struct DatePart
    {
        char16_t letter = 0;
        int width = 0;
        QString text;
    };
    // The date in dateFormat, as QDateTime writes it. The numeric formats are compiled once and
    // written directly, at a fraction of QDateTime's cost for each of many thousand names; any
    // format with names of days or months, AM/PM or time zones goes to QDateTime.
    QString formatDate(const QDateTime &date) const;
    // The date field's value with the sub-seconds and the clock shift; null when the file lacks it.
    QDateTime dateOf(Field date, const FileMetadata &fields) const;
    static bool compileFormat(const QString &format, std::vector<DatePart> &parts);
    mutable std::optional<std::vector<DatePart>> compiledFormat;
    mutable bool formatCompiles = false;
};
