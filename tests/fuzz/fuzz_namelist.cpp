// Any bytes as a name list, read as text and as CSV and matched to a few rows: no crash, no
// undefined behaviour, a refused list has a message, and every line is matched or reported.
#include "engine/namelistmatch.h"
#include "engine/namelistreader.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char arg0[] = "fuzz_namelist";
    static char *argv[] = { arg0, nullptr };
    static QCoreApplication app(argc, argv);
    static const QStringList paths{ QStringLiteral("/d/a.jpg"), QStringLiteral("/d/b.jpg"),
        QStringLiteral("/e/a.jpg"), QStringLiteral("/d/\u00e9 \"x\",y.jpg") };

    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const NameListReader::Format format :
        { NameListReader::Format::Text, NameListReader::Format::Csv }) {
        const NameListReader::Result list = NameListReader::parse(bytes, format);
        if (!list.ok) {
            if (list.message.isEmpty() || !list.lines.isEmpty())
                std::abort();
            continue;
        }
        const NameListMatch match = NameListMatch::of(list.lines, list.format, paths);
        if (match.matched + match.unmatchedLines.size() != list.lines.size()
            || match.matched + match.rowsWithoutLine.size() != paths.size())
            std::abort();
    }
    return 0;
}
