// Random file names (any UTF-16, lone surrogates, very long) through random chains of all five
// rule kinds with the parameters their pages allow: no crash, no undefined behaviour, and the
// rename guard lets no result through that would leave the file's folder. The same bytes are read
// as a chain file too: refused or read within its limits, never a crash.
#include "engine/filerenamer.h"
#include "rules/changecaseentry.h"
#include "rules/enumerateentry.h"
#include "rules/inserttextentry.h"
#include "rules/replaceentry.h"
#include "rules/rulechainxml.h"
#include "rules/trimentry.h"

#include <QCoreApplication>
#include <QString>

#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

QString takeText(FuzzedDataProvider &input, size_t maxUnits)
{
    const size_t units = input.ConsumeIntegralInRange<size_t>(0, maxUnits);
    QString text;
    text.reserve(qsizetype(units));
    for (size_t i = 0; i < units && input.remaining_bytes() >= 2; ++i) {
        // Mostly characters that rules and guards care about, sometimes anything at all.
        static const char16_t common[] = { u'a', u'B', u'.', u'/', u'\\', u' ', u'1', u'é', u'α',
            u'Я', 0xD83D, 0xDE00, u'_', u'-', u'(', u'*' };
        const auto pick = input.ConsumeIntegral<uint16_t>();
        text.append(QChar(pick < 0xC000 ? common[pick % std::size(common)] : char16_t(pick)));
    }
    return text;
}

QString applyOne(FuzzedDataProvider &input, const QString &name, int row)
{
    switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0: {
        TrimEntry entry;
        entry.position = input.ConsumeIntegralInRange(0, 512);
        entry.length = input.ConsumeIntegralInRange(1, 512);
        entry.fromStart = input.ConsumeBool();
        return entry.applyTo(name);
    }
    case 1: {
        ReplaceEntry entry;
        entry.isRegExp = input.ConsumeBool();
        entry.ignoreCase = input.ConsumeBool();
        entry.searchText = takeText(input, 12);
        entry.replaceText = takeText(input, 12);
        return entry.applyTo(name);
    }
    case 2: {
        InsertTextEntry entry;
        entry.text = takeText(input, 16);
        entry.position = input.ConsumeIntegralInRange(0, 512);
        entry.fromStart = input.ConsumeBool();
        return entry.applyTo(name);
    }
    case 3: {
        EnumerateEntry entry;
        entry.leadingZeros = input.ConsumeIntegralInRange(0, 9);
        entry.startNumber = input.ConsumeIntegralInRange(0, EnumerateEntry::maxStartNumber);
        entry.step
            = input.ConsumeIntegralInRange(-EnumerateEntry::maxStep, EnumerateEntry::maxStep);
        entry.position = input.ConsumeIntegralInRange(0, 512);
        entry.fromStart = input.ConsumeBool();
        return entry.applyTo(name, row);
    }
    default: {
        ChangeCaseEntry entry;
        const int mode = input.ConsumeIntegralInRange(0, 2);
        entry.firstLetters = mode == 0;
        entry.upperCase = mode == 1;
        entry.lowerCase = mode == 2;
        entry.ignoreExtension = input.ConsumeBool();
        return entry.applyTo(name);
    }
    }
}

bool leavesFolder(const QString &name, QChar separator)
{
    return name.contains(u'/') || name.contains(separator) || name == u"." || name == u"..";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char arg0[] = "fuzz_chain";
    static char *argv[] = { arg0, nullptr };
    static QCoreApplication app(argc, argv);

    RuleChainXml::read(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));

    FuzzedDataProvider input(data, size);
    const int row = input.ConsumeIntegralInRange(0, 10'000'000);
    const int steps = input.ConsumeIntegralInRange(0, 6);
    QString name = takeText(input, 1024);
    for (int step = 0; step < steps && input.remaining_bytes() > 0; ++step)
        name = applyOne(input, name, row);

    if (FileRenamer::isPlainName(name, FileRenamer::NameRules::Posix) && leavesFolder(name, u'/'))
        std::abort();
    if (FileRenamer::isPlainName(name, FileRenamer::NameRules::Windows)
        && leavesFolder(name, u'\\'))
        std::abort();
    return 0;
}
