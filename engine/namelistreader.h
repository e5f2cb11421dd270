#pragma once

#include <QCoreApplication>
#include <QString>
#include <QVector>

// Reads a list of new names the user gives: a text file (one new name a line, in list order) or
// a CSV file (the current name or full path, then the new name). UTF-8 with or without a
// byte-order mark, Windows or Unix line ends; CSV fields may be quoted, with the separator and
// doubled quotes inside. The CSV separator is a comma, or a semicolon or tab where the first line
// holds no comma outside quotes.
//
// The file is untrusted: only a regular file is read, up to a size, line length and line count;
// a NUL byte, invalid UTF-8 or a quote left open refuses the whole file with a message that names
// the line. Nothing is kept of a refused file.
class NameListReader
{
    Q_DECLARE_TR_FUNCTIONS(NameListReader)

public:
    enum class Format { Text, Csv };

    static constexpr qint64 maxFileBytes = 64 * 1024 * 1024;
    static constexpr int maxLineBytes = 32 * 1024;
    static constexpr int maxLines = 500'000;

    struct Line
    {
        int number = 0; // counted from 1, as an editor shows it
        QString current; // CSV: the first column (a name or a path); empty for a text file
        QString newName; // empty for an empty line of a text file
    };
    struct Result
    {
        bool ok = false;
        QString message; // why the file was refused; empty when ok
        Format format = Format::Text;
        QVector<Line> lines; // a text file's empty lines are kept (the row gets no name)
    };

    // A ".csv" file (any letter case) is read as CSV, anything else as text.
    static Result readFile(const QString &path);
    static Format formatOf(const QString &path);
    static Result parse(const QByteArray &data, Format format);
};
