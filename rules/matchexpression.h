#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A regular expression (Perl syntax, as QRegularExpression takes it) matched against a name with
// a bound on its work: an expression that backtracks without end on some names gives up on those
// after a fixed number of steps and says so, instead of holding the thread for minutes.
//
// Compiled once; match() may be called from several threads at once.
class MatchExpression
{
public:
    enum class Outcome {
        Matched,
        NoMatch,
        GaveUp, // the step limit was reached
    };
    // A group's place in the subject: start and length in UTF-16 units; start -1 when the group
    // took no part in the match.
    struct Span
    {
        qsizetype start = -1;
        qsizetype length = 0;
    };

    // An empty pattern makes an expression that is not valid, with no error.
    explicit MatchExpression(const QString &pattern, bool ignoreCase = false);
    ~MatchExpression();
    MatchExpression(const MatchExpression &) = delete;
    MatchExpression &operator=(const MatchExpression &) = delete;

    bool isValid() const { return code != nullptr; }
    // Why the pattern does not compile, for the user, and where (a character offset from 0).
    const QString &errorText() const { return error; }
    qsizetype errorOffset() const { return offset; }
    // The number of capturing groups, and the number of the group of that name (-1 for none).
    int groupCount() const { return groups; }
    int groupNumber(const QString &name) const;

    // Looks for the first match in subject; spans receives group 0 (the whole match) and every
    // group after it when there is one.
    Outcome match(const QString &subject, std::vector<Span> &spans) const;

    // The steps one match may take; far above what any sound expression needs on a file name.
    static constexpr unsigned stepLimit = 200'000;

private:
    struct Code;
    Code *code = nullptr;
    QString error;
    qsizetype offset = -1;
    int groups = 0;
    QStringList names; // by group number, empty for groups without a name
};
