// A write in which the drive reports registers it does not have (exception 2):
// the write goes on and stores, and the transfer counts and names what the
// drive left out.
#include "drive/parametertransfer.h"
#include "drivefixture.h"

#include <QtTest>

namespace {

// Arms the virtual drive's "no such register" for the first `count` writes,
// as the transfer starts (the status read before it is answered as usual).
class MissingArm : public QObject {
public:
    MissingArm(DriveFixture &fx, int count)
    {
        connect(&fx.state.transfer.progress, &TransferProgress::countChanged, this,
                [&fx, count] { fx.sim.command(QStringLiteral("fault exception 2 %1").arg(count)); });
    }
};

} // namespace

class TestTransferMissing : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_settingsDir;

private slots:
    void initTestCase() { DriveFixture::isolateSettings(m_settingsDir.path()); }

    void writeAllNamesMissingRegisters_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("listed"); // the message box lists at most a screenful
        QTest::newRow("two") << 2 << 2;
        QTest::newRow("more than a screenful") << 15 << 11;
    }
    void writeAllNamesMissingRegisters()
    {
        QFETCH(int, count);
        QFETCH(int, listed);
        DriveFixture fx;
        QVERIFY(fx.start({}));
        const MissingArm arm(fx, count);
        ScriptedUi &ui = fx.ui;
        ParameterTransfer t = fx.state.parameterTransfer(ui);
        QVERIFY(t.writeAll(WriteAllKind::All));
        QCOMPARE(fx.stores(), 1);
        const QVector<int> sent = t.missingEntries() + t.writtenEntries();
        QCOMPARE(t.missingEntries().size(), count);
        QCOMPARE(t.writtenEntries().size(), sent.size() - count);
        QStringList names;
        for (int n : t.missingEntries()) {
            const ParameterDefinition &e = fx.state.db.entry(n);
            names << entryId(e) + QLatin1Char(' ') + e.name + QStringLiteral(" (register %1)").arg(e.Register);
        }
        QCOMPARE(t.missingTexts(), names);
        QStringList shown = names.mid(0, listed);
        if (listed < count)
            shown << QStringLiteral("and %1 more").arg(count - listed);
        QCOMPARE(ui.messages.last().id, MessageId::RegistersMissing);
        QCOMPARE(ui.messages.last().kind, Ui::Information);
        QCOMPARE(ui.messages.last().text, QStringLiteral("%1 of %2 parameters were written. The drive has no register "
                                                         "for the other %3 and left them out:\r%4")
                                              .arg(sent.size() - count)
                                              .arg(sent.size())
                                              .arg(count)
                                              .arg(shown.join(QLatin1Char('\r'))));
    }

    // One parameter, as the editors write it.
    void writeOneNamesTheMissingRegister()
    {
        DriveFixture fx;
        QVERIFY(fx.start({}));
        const MissingArm arm(fx, 1);
        ScriptedUi &ui = fx.ui;
        fx.state.settings.confirmDriveParameterChange = false;
        int acc = 0;
        for (int n = 1; n <= fx.state.db.count() && acc == 0; ++n)
            if (fx.state.db.entry(n).code == QLatin1String("ACC"))
                acc = n;
        QVERIFY(acc > 0);
        ParameterTransfer t = fx.state.parameterTransfer(ui);
        QVERIFY(t.writeOne(acc));
        QCOMPARE(t.missingEntries(), QVector<int>{acc});
        QCOMPARE(ui.messages.last().id, MessageId::RegistersMissing);
        QCOMPARE(ui.messages.last().text,
                 QStringLiteral("The drive has no register for this parameter and left it out: 11-00 Acceleration "
                                "ramp time (register 9001)"));
    }

    // A drive that has every register: no message after the write.
    void writeAllWithEveryRegisterSaysNothing()
    {
        DriveFixture fx;
        QVERIFY(fx.start({}));
        ParameterTransfer t = fx.state.parameterTransfer(fx.ui);
        QVERIFY(t.writeAll(WriteAllKind::All));
        QVERIFY(t.missingEntries().isEmpty());
        QVERIFY(!t.writtenEntries().isEmpty());
        QVERIFY(fx.ui.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTransferMissing)
#include "tst_transfermissing.moc"
