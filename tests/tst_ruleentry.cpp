/*
 * Checks with a small rule kind of its own that a chain passes a name from entry to entry, and
 * that an entry gets its name, description and result from the kind its rule pointer names. The
 * kind and the entries live on the stack of the test, and an entry without a kind has to give
 * empty strings.
 */
#include "rules/rizevavule.h"
#include "rules/ruleentry.h"

#include <QtTest>

namespace {

// A kind that appends its marker and the row, so the order of the chain shows in the result.
class MarkerRule final : public RizevaVule
{
public:
    QString name() const override { return QStringLiteral("Marker"); }
    RuleEntry *createEntry(RulePage *) const override { return nullptr; }
    QString describe(const RuleEntry &) const override { return QStringLiteral("marks"); }
    RulePage *createPage(QWidget *) const override { return nullptr; }
    QString apply(const RuleEntry &entry, QString name, int index) const override
    {
        // The cast is unchecked, so this kind may only be given entries of type MarkerEntry.
        return name + static_cast<const MarkerEntry &>(entry).marker + QString::number(index);
    }

    struct MarkerEntry final : RuleEntry
    {
        QString marker;
    };
};

} // namespace

class TestRuleEntry final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chainFeedsEachEntryIntoTheNext();
    void entryWithoutKindYieldsEmptyTexts();
};

void TestRuleEntry::chainFeedsEachEntryIntoTheNext()
{
    MarkerRule kind;
    MarkerRule::MarkerEntry first;
    first.rule = &kind;
    first.marker = QStringLiteral("-a");
    MarkerRule::MarkerEntry second;
    second.rule = &kind;
    second.marker = QStringLiteral("-b");

    QCOMPARE(Rules::applyChain({}, QStringLiteral("x.txt"), 3), QStringLiteral("x.txt"));
    // The first entry makes x-a3 and the second turns that into x-a3-b3; both get row 3.
    QCOMPARE(Rules::applyChain({&first, &second}, QStringLiteral("x"), 3), QStringLiteral("x-a3-b3"));
    QCOMPARE(first.name(), QStringLiteral("Marker"));
    QCOMPARE(first.description(), QStringLiteral("marks"));
}

void TestRuleEntry::entryWithoutKindYieldsEmptyTexts()
{
    MarkerRule::MarkerEntry orphan;
    QVERIFY(orphan.name().isEmpty());
    QVERIFY(orphan.description().isEmpty());
    QVERIFY(orphan.apply(QStringLiteral("a.txt"), 0).isEmpty());
}

QTEST_GUILESS_MAIN(TestRuleEntry)
#include "tst_ruleentry.moc"
