// Random templates and Match expressions (any length, any nesting of braces, escapes and
// separators) parsed and applied to random names with random fields: no crash, no undefined
// behaviour, no hang, and a template that parses keeps its promises: nothing it makes holds a
// "/" unless its own literal text does.
#include "metadata/contenthashes.h"
#include "metadata/filemetadata.h"
#include "metadata/metadatasource.h"
#include "rules/formatentry.h"

#include <QCoreApplication>
#include <QString>

#include <cstdlib>
#include <limits>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

QString takeText(FuzzedDataProvider &input, size_t maxUnits)
{
    const size_t units = input.ConsumeIntegralInRange<size_t>(0, maxUnits);
    QString text;
    text.reserve(qsizetype(units));
    for (size_t i = 0; i < units && input.remaining_bytes() >= 2; ++i) {
        // Mostly what the template language is made of, sometimes anything at all.
        static const char16_t common[] = { u'{', u'}', u'|', u':', u'?', u'\\', u',', u'=', u'<',
            u'>', u'n', u'a', u'm', u'e', u'x', u't', u'1', u'3', u'-', u'.', u'/', u'é', u'α',
            u'Я', 0xD83D, 0xDE00, u'(', u')', u'+', u'*' };
        const auto pick = input.ConsumeIntegral<uint16_t>();
        text.append(QChar(pick < 0xD000 ? common[pick % std::size(common)] : char16_t(pick)));
    }
    return text;
}

// Fields and hashes of any text; or, at random, still being read.
class RandomSource final : public MetadataSource
{
public:
    explicit RandomSource(FuzzedDataProvider &input)
        : pending(input.ConsumeBool())
    {
        fileFields.cameraMaker = takeText(input, 24);
        fileFields.artist = takeText(input, 24);
        fileFields.title = takeText(input, 24);
        fileFields.track = input.ConsumeIntegral<int>();
        fileFields.width = input.ConsumeIntegral<int>();
        fileFields.size = input.ConsumeIntegral<qint64>();
        fileFields.taken = QDateTime::fromSecsSinceEpoch(
            input.ConsumeIntegralInRange<qint64>(-1'000'000'000'000LL, 1'000'000'000'000LL),
            Qt::UTC);
        if (input.ConsumeBool())
            fileFields.modified = QDateTime::fromSecsSinceEpoch(
                input.ConsumeIntegralInRange<qint64>(-100'000'000'000LL, 100'000'000'000LL),
                Qt::UTC);
        fileFields.takenSubSecondMs = input.ConsumeIntegralInRange<int>(-1, 999);
        fileFields.durationMs
            = input.ConsumeIntegralInRange<qint64>(-1, std::numeric_limits<qint64>::max() / 1000);
        fileHashes.md5 = takeText(input, 40);
        fileHashes.kinds = ContentHashes::allKinds;
    }

    const FileMetadata *fields(const QString &) override { return pending ? nullptr : &fileFields; }
    const FileHashes *hashes(const QString &, int) override
    {
        return pending ? nullptr : &fileHashes;
    }

private:
    bool pending;
    FileMetadata fileFields;
    FileHashes fileHashes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char arg0[] = "fuzz_format";
    static char *argv[] = { arg0, nullptr };
    static QCoreApplication app(argc, argv);

    FuzzedDataProvider input(data, size);
    const QString format = takeText(input, 512);
    const QString match = input.ConsumeBool() ? takeText(input, 48) : QString();
    RandomSource source(input);
    const int row = input.ConsumeIntegral<int>();
    const int folderRow = input.ConsumeIntegral<int>();
    const QString path = takeText(input, 256);
    const QString name = takeText(input, 1024);

    FormatEntry entry;
    entry.setTemplate(format, match);
    if (!entry.problem().isEmpty() && entry.problemPosition() < 0)
        std::abort(); // every refusal says where
    ChainNotes notes;
    const QString original = takeText(input, 64);
    const RuleContext context{ path, &source, original, folderRow };
    const QString made = entry.applyTo(name, row, context, notes);
    if (entry.problem().isEmpty() && made.contains(u'/') && !format.contains(u'/')
        && !name.contains(u'/') && !original.contains(u'/'))
        std::abort();
    return 0;
}
