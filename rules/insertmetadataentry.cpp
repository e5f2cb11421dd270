/*
 * Turns one field of a file's metadata into text that can stand in a file name and inserts it into
 * the name. applyTo() chooses between the placeholder, the field's text and the fallback text.
 * fieldText() makes the text; dates pass through dateOf(), which applies the sub-seconds and the
 * clock shift, and then formatDate(), which writes them from pieces that compileFormat() prepared
 * or hands them to QDateTime. The compiled format is kept in the entry and not compared with
 * dateFormat again, so dateFormat has to be settled before the first date is written.
 */
#include "rules/insertmetadataentry.h"

#include "metadata/filemetadata.h"
#include "metadata/metadatasource.h"
#include "rules/inserttextentry.h"

#include <QCoreApplication>

#include <cstdlib>
#include <utility>

std::unique_ptr<RuleEntry> InsertMetadataEntry::clone() const
{
    return std::make_unique<InsertMetadataEntry>(*this);
}

QString InsertMetadataEntry::fieldName(Field field)
{
    // Indexed by the enum's value, so the order must follow Field. A field added to the enum
    // without a name here would leave a null pointer at the end of the array. The strings are only
    // marked for translation here and are translated at each call, so a change of language takes
    // effect.
    static const char *const names[fieldCount] = {
        QT_TRANSLATE_NOOP("Rules", "Date taken"),
        QT_TRANSLATE_NOOP("Rules", "Camera maker"),
        QT_TRANSLATE_NOOP("Rules", "Camera model"),
        QT_TRANSLATE_NOOP("Rules", "Width"),
        QT_TRANSLATE_NOOP("Rules", "Height"),
        QT_TRANSLATE_NOOP("Rules", "Artist"),
        QT_TRANSLATE_NOOP("Rules", "Album"),
        QT_TRANSLATE_NOOP("Rules", "Title"),
        QT_TRANSLATE_NOOP("Rules", "Track number"),
        QT_TRANSLATE_NOOP("Rules", "Year"),
        QT_TRANSLATE_NOOP("Rules", "Date modified"),
        QT_TRANSLATE_NOOP("Rules", "Size in bytes"),
        QT_TRANSLATE_NOOP("Rules", "Duration in seconds"),
    };
    // A number outside the enum, cast to Field, gives a null string instead of a read past the
    // array.
    const int index = int(field);
    return index >= 0 && index < fieldCount ? QCoreApplication::translate("Rules", names[index])
                                            : QString();
}

bool InsertMetadataEntry::isDate(Field field)
{
    return field == Field::DateTaken || field == Field::Modified;
}

QString InsertMetadataEntry::pendingText()
{
    return QStringLiteral("\u2026");
}

// Swaps characters one for one, so the length stays the same. Without this, a "/" in an artist's
// name would act as a folder separator. On Windows "12:30" becomes "12_30"; elsewhere it stays as
// it is.
QString InsertMetadataEntry::safeForName(QString text)
{
#ifdef Q_OS_WIN
    static const QString forbidden = QStringLiteral("/<>:\"\\|?*");
#else
    static const QString forbidden = QStringLiteral("/");
#endif
    for (QChar &character : text) {
        if (character.unicode() < 0x20 || character.unicode() == 0x7f
            || forbidden.contains(character))
            character = QLatin1Char('_');
    }
    return text;
}

// Splits the format from left to right: "yyyy-MM" gives y with width 4, the literal "-" and M with
// width 2. On false, parts holds only the pieces before the trouble and must not be used.
bool InsertMetadataEntry::compileFormat(const QString &format, std::vector<DatePart> &parts)
{
    // Extends the last piece when that is literal text too, so neighbouring characters and quoted
    // text share one piece.
    const auto literal = [&parts](const QString &text) {
        if (parts.empty() || parts.back().letter != 0)
            parts.push_back(DatePart());
        parts.back().text += text;
    };
    const qsizetype size = format.size();
    for (qsizetype i = 0; i < size;) {
        const char16_t letter = format.at(i).unicode();
        if (letter == u'\'') {
            QString text;
            qsizetype end = i + 1;
            // Two quotes in a row stand for one quote character. This is checked first, as the
            // second would otherwise close an empty quotation.
            if (end < size && format.at(end) == u'\'') {
                literal(QStringLiteral("'"));
                i += 2;
                continue;
            }
            // Collects up to the closing quote. For a doubled quote the text takes one, and end
            // moves past both: once in the branch and once in the loop.
            for (; end < size; ++end) {
                if (format.at(end) != u'\'')
                    text += format.at(end);
                else if (end + 1 < size && format.at(end + 1) == u'\'')
                    text += format.at(end++);
                else
                    break;
            }
            if (end >= size)
                return false; // an open quote: left to QDateTime
            literal(text);
            i = end + 1;
            continue;
        }
        if (!format.at(i).isLetter()) {
            literal(format.at(i));
            ++i;
            continue;
        }
        int run = 1;
        while (i + run < size && format.at(i + run) == format.at(i))
            ++run;
        // Only runs written as plain numbers are taken. MMM is a month's name, and h depends on
        // whether AM/PM stands elsewhere in the format, so these are left to QDateTime, as are
        // other lengths such as yyy or a single z.
        const bool numeric = (run <= 2 && QStringView(u"dMHms").contains(QChar(letter)))
            || (letter == u'y' && (run == 2 || run == 4)) || (letter == u'z' && run == 3);
        if (!numeric)
            return false;
        parts.push_back(DatePart{ letter, run, QString() });
        i += run;
    }
    return true;
}

QString InsertMetadataEntry::formatDate(const QDateTime &date) const
{
    // Compiled on the first call. A failure is remembered too, in formatCompiles, so a format
    // meant for QDateTime is not parsed again for each name.
    if (!compiledFormat) {
        compiledFormat.emplace();
        formatCompiles = compileFormat(dateFormat, *compiledFormat);
    }
    const QDate day = date.date();
    // The digits buffer below holds four characters, enough for the years 0 to 9999.
    if (!formatCompiles || day.year() < 0 || day.year() > 9999)
        return date.toString(dateFormat);
    const QTime time = date.time();
    QString text;
    text.reserve(dateFormat.size() + 8);
    for (const DatePart &part : *compiledFormat) {
        int value = 0;
        int width = part.width;
        switch (part.letter) {
        case 0:
            text += part.text;
            continue;
        case u'y':
            value = width == 2 ? day.year() % 100 : day.year();
            break;
        case u'M':
            value = day.month();
            break;
        case u'd':
            value = day.day();
            break;
        case u'H':
            value = time.hour();
            break;
        case u'm':
            value = time.minute();
            break;
        case u's':
            value = time.second();
            break;
        default: // zzz
            value = time.msec();
            break;
        }
        // The digits come out last first, so they are stored backwards and read from the end. The
        // do loop gives 0 a digit as well. Minute 5 with width 2 becomes "05", with width 1 "5";
        // 42 stays "42" with either.
        char digits[4];
        int count = 0;
        do {
            digits[count++] = char('0' + value % 10);
            value /= 10;
        } while (value > 0 && count < 4);
        for (int pad = count; pad < width; ++pad)
            text += QLatin1Char('0');
        while (count > 0)
            text += QLatin1Char(digits[--count]);
    }
    return text;
}

QDateTime InsertMetadataEntry::dateOf(Field date, const FileMetadata &fields) const
{
    QDateTime value;
    if (date == Field::DateTaken) {
        value = fields.taken;
        // Replaces the milliseconds rather than adding to them: a time ending in .200 with a
        // sub-second value of 350 moves by 150 ms to .350. A negative sub-second value leaves the
        // time alone.
        if (subSeconds && value.isValid() && fields.takenSubSecondMs >= 0)
            value = value.addMSecs(fields.takenSubSecondMs - value.time().msec());
    } else if (date == Field::Modified && fields.modified.isValid()) {
        value = fields.modified.toLocalTime();
    }
    // The wall-clock dates are kept as UTC, so a shift never meets a change of daylight time.
    return value.isValid() && shiftMinutes != 0 ? value.addSecs(qint64(shiftMinutes) * 60) : value;
}

QString InsertMetadataEntry::fieldText(const FileMetadata &fields) const
{
    // Zero counts as missing for the width, the height and the year.
    const auto number = [](qint64 value) { return value > 0 ? QString::number(value) : QString(); };
    if (isDate(field)) {
        // The shift is applied inside dateOf(), so a date taken from fallbackField is shifted too.
        QDateTime date = dateOf(field, fields);
        if (!date.isValid() && fallbackField && isDate(*fallbackField))
            date = dateOf(*fallbackField, fields);
        return date.isValid() ? safeForName(formatDate(date)) : QString();
    }
    QString text;
    switch (field) {
    case Field::DateTaken:
    case Field::Modified:
        break;
    case Field::CameraMaker:
        text = fields.cameraMaker;
        break;
    case Field::CameraModel:
        text = fields.cameraModel;
        break;
    case Field::Width:
        text = number(fields.width);
        break;
    case Field::Height:
        text = number(fields.height);
        break;
    case Field::Artist:
        text = fields.artist;
        break;
    case Field::Album:
        text = fields.album;
        break;
    case Field::Title:
        text = fields.title;
        break;
    case Field::Track:
        // Pads to two digits so that names sort by track: 7 gives "07", while 123 stays whole.
        text = fields.track > 0 ? QStringLiteral("%1").arg(fields.track, 2, 10, QLatin1Char('0'))
                                : QString();
        break;
    case Field::Year:
        text = number(fields.year);
        break;
    case Field::Size:
        // An empty file still has a size, so 0 is written and only a negative value counts as
        // missing.
        text = fields.size >= 0 ? QString::number(fields.size) : QString();
        break;
    case Field::Duration:
        // Rounds to the nearest second: 1499 ms gives 1 and 1500 ms gives 2. A negative duration
        // counts as missing.
        text = fields.durationMs >= 0 ? QString::number((fields.durationMs + 500) / 1000)
                                      : QString();
        break;
    }
    return safeForName(std::move(text));
}

QString InsertMetadataEntry::applyTo(
    QString name, const RuleContext &context, ChainNotes &notes) const
{
    const FileMetadata *fields
        = context.metadata ? context.metadata->fields(context.path) : nullptr;
    QString text;
    // A source that returns no fields means they are still being read. Having no source at all is
    // treated like a file that lacks the field, so the name gets the fallback and is not marked as
    // pending.
    if (context.metadata && !fields) {
        notes.pending = true;
        text = pendingText();
    } else {
        text = fields ? fieldText(*fields) : QString();
        if (text.isEmpty()) {
            // The chosen field is the one reported, even when fallbackField was tried as well, and
            // a name already in the list is not added twice.
            const QString missing = fieldName(field);
            if (!notes.missing.contains(missing))
                notes.missing.append(missing);
            // The fallback is free text, so it is filtered like a field's value. An empty one
            // inserts nothing.
            text = safeForName(fallback);
        }
    }
    return InsertTextEntry::insertInto(std::move(name), text, position, fromStart);
}

QString InsertMetadataEntry::describe() const
{
    QString text = fieldName(field);
    if (isDate(field))
        text += QLatin1Char(' ') + dateFormat;
    if (isDate(field) && fallbackField)
        text += QLatin1String(" / ")
            + QCoreApplication::translate("Rules", "else %1").arg(fieldName(*fallbackField));
    if (!fallback.isEmpty())
        text += QStringLiteral(" / '%1'").arg(fallback);
    if (isDate(field) && shiftMinutes != 0) {
        // Split from the absolute value so that neither part carries a sign: -90 gives 1 hour and
        // 30 minutes, where dividing -90 itself would give -1 and -30.
        const int minutes = std::abs(shiftMinutes);
        text += QStringLiteral(" / %1%2:%3")
                    .arg(shiftMinutes < 0 ? u'-' : u'+')
                    .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                    .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }
    if (isDate(field) && subSeconds)
        text += QLatin1String(" / ") + QCoreApplication::translate("Rules", "sub-seconds");
    const QString direction = fromStart ? QCoreApplication::translate("Rules", "Start")
                                        : QCoreApplication::translate("Rules", "End");
    return text + QLatin1String(" / ") + QCoreApplication::translate("Rules", "Position")
        + QLatin1Char(' ') + QString::number(position) + QLatin1String(" / ") + direction;
}
