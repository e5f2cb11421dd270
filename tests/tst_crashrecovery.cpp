// A real process renames a few thousand files with its journal and is killed with SIGKILL in the
// middle; recovery, as the program's start-up runs it, must then settle every file.
#include "engine/journalstore.h"
#include "engine/runrecovery.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

const QString crashProgram = QStringLiteral(PARLEVO_BUILD_DIR "/tests/parlevo-crashrun");

// Shifts, swaps, rotations and plain renames, interleaved so that cycles open all through the run.
QVector<QPair<QString, QString>> renames()
{
    QVector<QPair<QString, QString>> pairs;
    for (int i = 0; i < 1000; ++i) {
        pairs.append({ u"s_%1"_s.arg(i), u"s_%1"_s.arg(i + 1) });
        if (i < 500) {
            pairs.append({ u"wa_%1"_s.arg(i), u"wb_%1"_s.arg(i) });
            pairs.append({ u"wb_%1"_s.arg(i), u"wa_%1"_s.arg(i) });
        }
        if (i < 250) {
            for (int k = 0; k < 3; ++k)
                pairs.append({ u"t_%1_%2"_s.arg(i).arg(k), u"t_%1_%2"_s.arg(i).arg((k + 1) % 3) });
            pairs.append({ u"p_%1"_s.arg(i), u"q_%1"_s.arg(i) });
        }
    }
    return pairs;
}

QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            tree.insert(QFileInfo(path).fileName(), file.readAll());
    }
    return tree;
}

} // namespace

class TestCrashRecovery final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedRunIsRecovered_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("killFromOutside");
        QTest::addColumn<int>("choice");
        for (quint32 seed = 1; seed <= 8; ++seed)
            QTest::addRow("seed %u, %s", seed, seed % 2 ? "undo" : "keep")
                << seed << false
                << int(seed % 2 ? RunRecovery::Choice::Undo : RunRecovery::Choice::Keep);
        QTest::newRow("killed at once") << 0u << false << int(RunRecovery::Choice::Undo);
        for (quint32 seed = 11; seed <= 14; ++seed)
            QTest::addRow("seed %u from outside, %s", seed, seed % 2 ? "undo" : "keep")
                << seed << true
                << int(seed % 2 ? RunRecovery::Choice::Undo : RunRecovery::Choice::Keep);
    }
    void killedRunIsRecovered()
    {
        QFETCH(quint32, seed);
        QFETCH(bool, killFromOutside);
        QFETCH(int, choice);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(u"files"_s);
        const QString journals = dir.filePath(u"journal"_s);
        QDir().mkpath(folder);
        const QVector<QPair<QString, QString>> pairs = renames();
        QByteArray pairText;
        for (const auto &pair : pairs) {
            QFile file(folder + u'/' + pair.first);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(pair.first.toUtf8());
            pairText += pair.first.toUtf8() + '\t' + pair.second.toUtf8() + '\n';
        }
        QFile pairFile(dir.filePath(u"pairs"_s));
        QVERIFY(pairFile.open(QIODevice::WriteOnly));
        pairFile.write(pairText);
        pairFile.close();
        const QMap<QString, QByteArray> before = snapshot(folder);

        // 1000 shift steps, three per swap, four per rotation, one per plain rename.
        const int steps = 1000 + 500 * 3 + 250 * 4 + 250;
        QRandomGenerator random(seed);
        const int killAt = seed == 0 ? 0 : killFromOutside ? -1 : random.bounded(steps + 1);
        QProcess process;
        process.start(
            crashProgram, { folder, pairFile.fileName(), journals, QString::number(killAt) });
        QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
        if (killFromOutside) {
            QVERIFY(process.waitForReadyRead(10000));
            QThread::usleep(random.bounded(20000));
            process.kill();
        }
        QVERIFY(process.waitForFinished(30000));
        if (!killFromOutside)
            QCOMPARE(process.exitStatus(), QProcess::CrashExit);

        RunRecovery recovery{ JournalStore(journals) };
        if (!recovery.findInterrupted()) {
            // Killed before the journal was complete, so before the first step; or after the
            // run's end: the run's thread goes on while the kill is on its way, so a kill meant
            // for one of the last steps can land after the run is written finished.
            const QMap<QString, QByteArray> after = snapshot(folder);
            if (after != before) {
                QCOMPARE(JournalStore(journals).lastUndoable().renamedFiles, pairs.size());
            }
            return;
        }
        QCOMPARE(recovery.totalFiles(), pairs.size());
        recovery.recover(RunRecovery::Choice(choice));
        const QMap<QString, QByteArray> after = snapshot(folder);
        if (RunRecovery::Choice(choice) == RunRecovery::Choice::Undo) {
            QCOMPARE(after, before);
        } else {
            QCOMPARE(after.size(), before.size());
            for (const auto &pair : pairs) {
                const QByteArray content = pair.first.toUtf8();
                QVERIFY2(after.value(pair.first) == content || after.value(pair.second) == content,
                    qPrintable(pair.first));
            }
        }
        for (const QString &name : after.keys())
            QVERIFY2(!name.startsWith(u".parlevo-"_s), qPrintable(name));
        QVERIFY(!RunRecovery(JournalStore(journals)).findInterrupted());
    }
};

QTEST_GUILESS_MAIN(TestCrashRecovery)
#include "tst_crashrecovery.moc"
