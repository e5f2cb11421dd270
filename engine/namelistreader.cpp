/*
 * Turns a text or CSV file into numbered lines, each with a new name and, for CSV, the current
 * name. readFile() checks the kind and size of the file and passes its bytes to parse(), which
 * goes through them line by line. The first fault ends the reading with a message for the user, so
 * a list is taken whole or not at all.
 */
#include "engine/namelistreader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

using Result = NameListReader::Result;

Result refused(const QString &message)
{
    // Starts from a fresh result, so lines gathered before the fault are not handed on.
    Result result;
    result.message = message;
    return result;
}

// The separator of a CSV file: a comma, unless the first line has none outside quotes.
char separatorOf(QByteArrayView firstLine)
{
    // Separators inside quotes do not count: for "a,b";c with the quotes as shown, the comma is
    // skipped and the semicolon is chosen. A semicolon goes before a tab when both occur.
    bool quoted = false;
    bool semicolon = false;
    bool tab = false;
    for (const char c : firstLine) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == ',')
            return ',';
        semicolon = semicolon || (!quoted && c == ';');
        tab = tab || (!quoted && c == '\t');
    }
    return semicolon ? ';' : tab ? '\t' : ',';
}

// The fields of one CSV line; false when a quote is left open.
bool splitCsv(const QString &line, QChar separator, QStringList &fields)
{
    fields.clear();
    QString field;
    bool quoted = false;
    // Remembers that the field began with a quote. Once that quote has closed, a further one is
    // plain text, even if the field is still empty.
    bool wasQuoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c != u'"') {
                field.append(c);
            } else if (i + 1 < line.size() && line.at(i + 1) == u'"') {
                // A doubled quote stands for one, and its second half is skipped: "a ""b""",c
                // gives the fields a "b" and c.
                field.append(c);
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == u'"' && (field.isEmpty() && !wasQuoted)) {
            // A quote opens a quoted field only at its start; in the middle, as in 5" disk, it is
            // kept as a character.
            quoted = wasQuoted = true;
        } else if (c == separator) {
            fields.append(field);
            field.clear();
            wasQuoted = false;
        } else {
            field.append(c);
        }
    }
    // The last field has no separator after it. A line that ends in a separator therefore gets an
    // empty last field: "a," has two.
    fields.append(field);
    return !quoted;
}

} // namespace

NameListReader::Format NameListReader::formatOf(const QString &path)
{
    return path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? Format::Csv : Format::Text;
}

NameListReader::Result NameListReader::readFile(const QString &path)
{
    const QFileInfo info(path);
    // A pipe or a device could block the reader or never end.
    if (!info.isFile())
        return refused(tr("%1 is not a regular file.").arg(path));
    if (info.size() > maxFileBytes)
        return refused(tr("The file is larger than %1 MB.").arg(maxFileBytes / (1024 * 1024)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(tr("The file could not be read: %1").arg(file.errorString()));
    // Read one byte more than allowed: a file that grew since it was measured is refused too.
    const QByteArray data = file.read(maxFileBytes + 1);
    if (data.size() > maxFileBytes)
        return refused(tr("The file is larger than %1 MB.").arg(maxFileBytes / (1024 * 1024)));
    if (file.error() != QFileDevice::NoError)
        return refused(tr("The file could not be read: %1").arg(file.errorString()));
    return parse(data, formatOf(path));
}

NameListReader::Result NameListReader::parse(const QByteArray &data, Format format)
{
    QByteArrayView rest(data);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    Result result;
    result.format = format;
    QChar separator;
    QStringList fields;
    int number = 0;
    while (!rest.isEmpty()) {
        qsizetype end = rest.indexOf('\n');
        if (end < 0)
            end = rest.size();
        QByteArrayView bytes = rest.first(end);
        // Without a newline at the end of the data, end is already the full size, and skipping one
        // more would go out of range.
        rest = rest.sliced(std::min(end + 1, rest.size()));
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        // Blank lines count too, so the number in a message is the one an editor shows.
        if (++number > maxLines)
            return refused(tr("The file has more than %1 lines.").arg(maxLines));
        if (bytes.size() > maxLineBytes)
            return refused(tr("Line %1 is longer than %2 bytes.").arg(number).arg(maxLineBytes));
        if (bytes.contains('\0'))
            return refused(tr("Line %1 holds a NUL character.").arg(number));
        // Each line gets its own decoder, so an error belongs to the line just read and can be
        // reported with its number.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(bytes);
        if (decoder.hasError())
            return refused(tr("Line %1 is not valid UTF-8 text.").arg(number));
        if (format == Format::Text) {
            // Blank lines are kept here, because NameListMatch pairs text lines with rows by
            // position: dropping one would shift the names after it to the wrong files.
            result.lines.append({ number, QString(), text });
            continue;
        }
        if (text.trimmed().isEmpty())
            continue;
        // The first line that is not blank settles the separator for the whole file.
        if (separator.isNull())
            separator = QLatin1Char(separatorOf(bytes));
        if (!splitCsv(text, separator, fields))
            return refused(tr("Line %1 has a quote that is not closed.").arg(number));
        if (fields.size() < 2)
            return refused(
                tr("Line %1 has one column; each line needs the current name and the new name.")
                    .arg(number));
        // Columns after the second are ignored.
        result.lines.append({ number, fields.at(0), fields.at(1) });
    }
    // The end of the last line is no line of its own.
    while (format == Format::Text && !result.lines.isEmpty()
        && result.lines.constLast().newName.isEmpty())
        result.lines.removeLast();
    result.ok = true;
    return result;
}
