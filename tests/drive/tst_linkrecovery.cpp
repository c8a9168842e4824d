// The drive vanishing in the middle of a read-all, over a pseudo-terminal and
// over TCP: the read says so, the link goes offline, the next Go Online works,
// and the cycles leave no file descriptor behind.
#include "drivefixture.h"

#include <QDir>
#include <QtTest>

namespace {

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

} // namespace

class TestLinkRecovery : public QObject {
    Q_OBJECT
    QTemporaryDir m_settingsDir;

private slots:
    void initTestCase() { DriveFixture::isolateSettings(m_settingsDir.path()); }

    void recoverAfterTheDriveVanishes_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::newRow("pty") << false;
        QTest::newRow("tcp") << true;
    }

    void recoverAfterTheDriveVanishes()
    {
        QFETCH(bool, tcp);
        DriveFixture fx;
        if (tcp) {
            QVERIFY(fx.sim.start({QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0")}));
            QVERIFY(fx.state.db.buildAll());
            fx.state.db.setFlashDirectory(fx.flashDir.path());
            fx.state.settings.showScanResults = false;
            fx.state.comm.medium = CommSettings::ModbusTcp;
            fx.state.comm.registerOffset = -1; // MODBUS/TCP numbers registers from 0
            fx.state.comm.ipAddress = fx.sim.tcpHost();
            fx.state.comm.tcpPort = fx.sim.tcpPort();
            fx.state.comm.responseDelayMs = 20;
            fx.state.comm.transmissionDelayMs = 0;
            fx.state.createLink(fx.ui);
            fx.state.link->openLink();
        } else {
            QVERIFY(fx.start({}));
        }
        QVERIFY(fx.state.link->online());
        // Registers the drive refuses are skipped, as the program's option allows.
        fx.state.settings.ignoreParameterErrors = true;
        const quint16 port = fx.sim.tcpPort();

        int descriptors = -1;
        for (int cycle = 0; cycle < 3; ++cycle) {
            fx.ui.messages.clear();
            fx.ui.barHook = [&](int position) {
                if (position == 25)
                    fx.sim.stop();
            };
            QVERIFY(!fx.state.parameterTransfer(fx.ui).readAll(ControlMode::VF));
            QVERIFY(!fx.ui.messages.isEmpty());
            QCOMPARE(fx.ui.messages.last().id, MessageId::ReadStopped);
            QVERIFY2(fx.ui.messages.last().text.startsWith(
                         QStringLiteral("The drive stopped answering while the parameters were read: 25 of ")),
                     qPrintable(fx.ui.messages.last().text));
            QVERIFY(!fx.state.link->online());

            // The drive is back (a new pseudo-terminal, or the same TCP port): Go Online works.
            fx.ui.barHook = nullptr;
            if (tcp) {
                QVERIFY(fx.sim.start({QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:%1").arg(port)}));
            } else {
                QVERIFY(fx.sim.start({QStringLiteral("--pty")}));
                fx.state.comm.portName = fx.sim.ptyPath();
            }
            fx.state.link->openLink();
            QVERIFY(fx.state.link->online());
            QVERIFY(fx.state.parameterTransfer(fx.ui).readAll(ControlMode::VF));
            // The first cycle may open what stays open (the kdsim control pipes are
            // counted while it runs); later cycles must not add any.
            if (descriptors < 0)
                descriptors = openDescriptors();
            else
                QCOMPARE(openDescriptors(), descriptors);
        }
    }
};

QTEST_GUILESS_MAIN(TestLinkRecovery)
#include "tst_linkrecovery.moc"
