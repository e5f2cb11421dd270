/*
 * Wraps PCRE2 so that a pattern is compiled once and then matched with bounded work. The
 * constructor leaves either a compiled pattern with its limits and group names, or a null code
 * pointer, which every later step checks. Each match allocates its own result data and only reads
 * the shared pattern and context, which is what lets threads match at the same time.
 */
#include "rules/matchexpression.h"

// Must come before the include: it selects the 16-bit functions, so QString data passes without
// conversion and offsets are QString positions.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>

namespace {

// Keeps the length unchanged. A valid pair is stepped over as a whole, otherwise its low half
// would be taken for a lone one on the next round; the units a, D800, b become a, FFFD, b.
QString withoutLoneSurrogates(const QString &text)
{
    QString result = text;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar unit = text.at(i);
        if (unit.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (unit.isSurrogate())
            result[i] = QChar::ReplacementCharacter;
    }
    return result;
}

} // namespace

struct MatchExpression::Code
{
    pcre2_code *pattern = nullptr;
    pcre2_match_context *context = nullptr;
};

MatchExpression::MatchExpression(const QString &pattern, bool ignoreCase)
{
    if (pattern.isEmpty())
        return;
    int errorCode = 0;
    PCRE2_SIZE errorAt = 0;
    const uint32_t options = PCRE2_UTF | (ignoreCase ? PCRE2_CASELESS : 0u);
    pcre2_code *compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()),
        PCRE2_SIZE(pattern.size()), options, &errorCode, &errorAt, nullptr);
    if (!compiled) {
        PCRE2_UCHAR buffer[256];
        // A length of zero or less means no message could be fetched, and the bare error number is
        // shown instead.
        const int length = pcre2_get_error_message(errorCode, buffer, 256);
        error = length > 0 ? QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), length)
                           : QString::number(errorCode);
        offset = qsizetype(errorAt);
        return;
    }
    // The limit counts the steps of the interpreter and of the compiled code alike.
    pcre2_jit_compile(compiled, PCRE2_JIT_COMPLETE);
    code = new Code{ compiled, pcre2_match_context_create(nullptr) };
    pcre2_set_match_limit(code->context, stepLimit);
    pcre2_set_depth_limit(code->context, 10'000);

    uint32_t count = 0;
    pcre2_pattern_info(compiled, PCRE2_INFO_CAPTURECOUNT, &count);
    groups = int(count);
    // One empty string for each group, including group 0, makes the list index equal the group
    // number. For "(?<year>\d+)-(\d+)" the list ends up as "", "year", "".
    for (int group = 0; group <= groups; ++group)
        names.append(QString());
    uint32_t nameCount = 0;
    uint32_t entrySize = 0;
    PCRE2_SPTR table = nullptr;
    pcre2_pattern_info(compiled, PCRE2_INFO_NAMECOUNT, &nameCount);
    pcre2_pattern_info(compiled, PCRE2_INFO_NAMEENTRYSIZE, &entrySize);
    pcre2_pattern_info(compiled, PCRE2_INFO_NAMETABLE, &table);
    for (uint32_t i = 0; i < nameCount && table; ++i) {
        // Each entry: the group number in the first unit, then the name ending in a zero.
        const PCRE2_SPTR entry = table + size_t(i) * entrySize;
        const int number = int(entry[0]);
        if (number >= 0 && number <= groups)
            names[number] = QString::fromUtf16(reinterpret_cast<const char16_t *>(entry + 1));
    }
}

MatchExpression::~MatchExpression()
{
    if (!code)
        return;
    pcre2_match_context_free(code->context);
    pcre2_code_free(code->pattern);
    delete code;
}

// An empty name is ruled out first, since it would otherwise find the empty entry of group 0.
int MatchExpression::groupNumber(const QString &name) const
{
    return name.isEmpty() ? -1 : int(names.indexOf(name));
}

MatchExpression::Outcome MatchExpression::match(
    const QString &subject, std::vector<Span> &spans) const
{
    spans.clear();
    if (!code)
        return Outcome::NoMatch;
    pcre2_match_data *data = pcre2_match_data_create_from_pattern(code->pattern, nullptr);
    if (!data)
        return Outcome::GaveUp;
    // Names from the file system may hold lone surrogates, which the matcher refuses: they are
    // matched as U+FFFD, one unit for one, so the spans still fit the subject.
    const QString checked = withoutLoneSurrogates(subject);
    // The UTF check is skipped, so the subject must be the cleaned copy; malformed UTF-16 here
    // would be undefined behaviour.
    const int result = pcre2_match(code->pattern, reinterpret_cast<PCRE2_SPTR>(checked.utf16()),
        PCRE2_SIZE(checked.size()), 0, PCRE2_NO_UTF_CHECK, data, code->context);
    Outcome outcome = Outcome::NoMatch;
    if (result > 0 || result == 0) {
        outcome = Outcome::Matched;
        const PCRE2_SIZE *vector = pcre2_get_ovector_pointer(data);
        spans.resize(size_t(groups) + 1);
        // A positive result is one more than the highest group that took part. Matching "(a)|(b)"
        // against "a" returns 2: groups 0 and 1 are filled, and group 2 keeps start -1.
        const int filled = result == 0 ? groups + 1 : std::min(result, groups + 1);
        for (int group = 0; group < filled; ++group) {
            const PCRE2_SIZE start = vector[2 * group];
            const PCRE2_SIZE end = vector[2 * group + 1];
            if (start != PCRE2_UNSET && end >= start)
                spans[size_t(group)] = Span{ qsizetype(start), qsizetype(end - start) };
        }
    } else if (result != PCRE2_ERROR_NOMATCH) {
        // Every error other than a plain mismatch ends here, the depth limit included.
        outcome = Outcome::GaveUp;
    }
    pcre2_match_data_free(data);
    return outcome;
}
