// Diagnostics' read cycle on a drive whose replies come late for a while:
// every word it shows is the drive's own, or the run ends with "Communication
// failed no Status Report Available"; started again once the drive answers in
// time, it reads every word right. One kdsim per line serves every row.

#include "drivefixture.h"
#include "hmi/diagnosticscontroller.h"
#include "hmi/diagnosticstexts.h"
#include "hmi/diagnosticsvalues.h"
#include "slowline.h"

#include <QtTest>

#include <map>
#include <memory>

namespace {

using V = DiagnosticsValues;

// The word each entry's register holds: distinct and never 0, so that a word
// still 0 is one not read yet in this run.
int heldWord(int entry)
{
    return 1000 + 37 * entry;
}

// One diagnostics window on the line for one row, with a check of its words after every read.
struct Diagnostics {
    explicit Diagnostics(SlowLine &line) : l(line)
    {
        ProgramState &s = l.state;
        DiagnosticsContext c{s.comm, s.network, l.ui, s.db.size(), s.link.get(), s.scheduler.get(), nullptr, nullptr};
        d = std::make_unique<DiagnosticsController>(c, false);
        d->open();
        QObject::connect(d.get(), &DiagnosticsController::refreshed, d.get(), [this] { check(); });
        QObject::connect(d.get(), &DiagnosticsController::cycleCompleted, d.get(), [this] { ++cycles; });
        QObject::connect(d.get(), &DiagnosticsController::loopFinished, d.get(), [this] { ++finished; });
    }

    void check()
    {
        for (int e = 1; e <= V::EntryCount; ++e) {
            const int word = d->values().word(e);
            if (word != 0 && word != heldWord(e))
                wrong << QStringLiteral("entry %1 (register %2) showed %3, the drive holds %4")
                             .arg(e)
                             .arg(V::registerOf(e))
                             .arg(word)
                             .arg(heldWord(e));
        }
    }

    bool stop()
    {
        if (!d->loopActive())
            return true;
        d->stop();
        return QTest::qWaitFor([this] { return !d->loopActive(); }, 20000);
    }

    SlowLine &l;
    std::unique_ptr<DiagnosticsController> d;
    int cycles = 0, finished = 0;
    QStringList wrong;
};

} // namespace

class TestSlowDiagnostics : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;
    std::map<int, std::unique_ptr<SlowLine>> m_lines;

    SlowLine *line(SlowLineKind kind)
    {
        std::unique_ptr<SlowLine> &l = m_lines[int(kind)];
        if (l)
            return l.get();
        l = std::make_unique<SlowLine>();
        if (!l->start(kind))
            return nullptr;
        bool ok = true;
        for (int e = 1; e <= V::EntryCount; ++e)
            ok = ok && l->hold(V::registerOf(e), heldWord(e));
        return ok ? l.get() : nullptr;
    }

private slots:
    void initTestCase() { DriveFixture::isolateSettings(m_settings.path()); }
    void cleanupTestCase() { m_lines.clear(); }

    void slowReplies_data()
    {
        SlowRows::addColumns();
        SlowRows::addGrid(SlowLineKind::Rtu);
        SlowRows::addGrid(SlowLineKind::Echo);
        SlowRows::addGrid(SlowLineKind::Tcp);
    }

    void slowReplies()
    {
        QFETCH(int, line);
        QFETCH(int, lateMs);
        QFETCH(int, run);
        SlowLine *l = this->line(SlowLineKind(line));
        QVERIFY(l);
        QString why;
        QVERIFY2(l->settle(V::registerOf(1), &why), qPrintable(why));
        l->ui.messages.clear();
        l->ui.commErrors.clear();

        Diagnostics diag(*l);
        QVERIFY(diag.d->start());
        QVERIFY(QTest::qWaitFor([&] { return diag.cycles >= 1 || diag.finished; }, 20000));
        QVERIFY2(diag.wrong.isEmpty(), qPrintable(diag.wrong.join(QLatin1Char('\n'))));
        QCOMPARE(diag.finished, 0);

        // The slow period, from the next reply (the status word) on.
        QVERIFY(l->slowPeriod(lateMs, run, [&] { return diag.finished > 0; }));
        if (diag.finished > 0) {
            // The run ended as designed: with its message, and Start works again.
            QCOMPARE(l->ui.messages.size(), 1);
            QCOMPARE(l->ui.messages.last().id, MessageId::DiagnosticsCommFailed);
            QCOMPARE(l->ui.messages.last().text, DiagnosticsText::CommFailed);
            QVERIFY2(l->settle(V::registerOf(1), &why), qPrintable(why));
            QVERIFY(diag.d->start());
        } else {
            QVERIFY(l->ui.messages.isEmpty());
        }
        // Every word right again once the drive answers in time.
        const int cycles = diag.cycles;
        QVERIFY(QTest::qWaitFor([&] { return diag.cycles >= cycles + 1 || diag.finished > 1; }, 30000));
        QVERIFY(diag.stop());
        QVERIFY2(diag.wrong.isEmpty(), qPrintable(diag.wrong.join(QLatin1Char('\n'))));
        QVERIFY(diag.cycles >= cycles + 1);
        for (int e = 1; e <= V::EntryCount; ++e)
            QCOMPARE(int(diag.d->values().word(e)), heldWord(e));
        QVERIFY(l->ui.commErrors.isEmpty());
        QCOMPARE(l->state.scheduler->pollsInsideTransaction(), 0);
    }
};

QTEST_MAIN(TestSlowDiagnostics)
#include "tst_slowdiagnostics.moc"
