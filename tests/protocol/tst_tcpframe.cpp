// MODBUS/TCP framing and reply judgement.
#include "protocol/tcpframe.h"

#include <QtTest>

namespace {

QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

const QString kP = QStringLiteral("A-02: Acceleration time\r");

} // namespace

class TestTcpFrame : public QObject {
    Q_OBJECT
private slots:
    void requests()
    {
        // Register 3250 goes out as 3249: the TCP register offset is applied by the engine.
        QCOMPARE(TcpFrame::BuildReadRequest(quint16(3250 - 1)), Hex("00 00 00 00 00 06 00 03 0C B1 00 01"));
        QCOMPARE(TcpFrame::BuildWriteRequest(0xFA51, 0x1234), Hex("00 00 00 00 00 06 00 06 FA 51 12 34"));
    }

    void judgeRead_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<bool>("arrived");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("good") << Hex("00 00 00 00 00 05 00 03 02 12 34") << true << QString() << 0x1234;
        QTest::newRow("unit id not examined") << Hex("00 00 00 00 00 05 11 03 02 00 07") << true << QString() << 7;
        QTest::newRow("no reply") << QByteArray() << false
                                  << "Timeout: No message received from the KD Series Drive!" << 0;
        QTest::newRow("short") << Hex("00 00 00 00 00 05 00 03 02 12") << true
                               << "Not enough data received from the KD Series Drive!" << 0;
        QTest::newRow("exception to a read") << Hex("00 00 00 00 00 03 00 83 02") << true
                                             << "Not enough data received from the KD Series Drive!" << 0;
        QTest::newRow("transaction id") << Hex("00 01 00 00 00 05 00 03 02 12 34") << true
                                        << "MODBUS/TCP transaction ID incorrect!" << 0;
        QTest::newRow("protocol") << Hex("00 00 00 01 00 05 00 03 02 12 34") << true
                                  << "MODBUS/TCP protocol number incorrect!" << 0;
        QTest::newRow("length") << Hex("00 00 00 00 00 06 00 03 02 12 34") << true
                                << "MODBUS/TCP response length incorrect!" << 0;
        QTest::newRow("length high") << Hex("00 00 00 00 01 05 00 03 02 12 34") << true
                                     << "MODBUS/TCP response length incorrect!" << 0;
        QTest::newRow("function") << Hex("00 00 00 00 00 05 00 04 02 12 34") << true
                                  << "MODBUS/TCP Function number incorrect!" << 0;
        QTest::newRow("byte count") << Hex("00 00 00 00 00 05 00 03 03 12 34") << true
                                    << "MODBUS/TCP Number of Bytes incorrect!" << 0;
    }
    void judgeRead()
    {
        QFETCH(QByteArray, received);
        QFETCH(bool, arrived);
        QFETCH(QString, text);
        QFETCH(int, value);
        const ReplyJudgement j
            = TcpFrame::JudgeReadReply(received, arrived ? ReplyTiming::BytesArrived : ReplyTiming::NoReply);
        QCOMPARE(j.Text, text);
        QCOMPARE(j.IsGood(), text.isEmpty());
        QCOMPARE(int(j.Value), value);
    }

    void judgeWrite_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<bool>("arrived");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ignorable");
        const int good = ReplyJudgement::Good, fail = ReplyJudgement::Failure, exc = ReplyJudgement::DriveException;
        QTest::newRow("good") << Hex("00 00 00 00 00 06 00 06 01 F3 00 64") << true << good << QString() << false;
        QTest::newRow("no reply") << QByteArray() << false << fail
                                  << "Timeout: No message received from the KD Series Drive!" << false;
        QTest::newRow("exception 3") << Hex("00 00 00 00 00 03 00 86 03") << true << exc
                                     << kP + " Write-in Upper/lower Limit Error" << true;
        QTest::newRow("exception 2 is success") << Hex("00 00 00 00 00 03 00 86 02") << true << good << QString()
                                                << false;
        QTest::newRow("ten bytes") << Hex("00 00 00 00 00 06 00 06 01 F3") << true << fail
                                   << "Not enough data received from the KD Series Drive!" << true;
        QTest::newRow("transaction id") << Hex("01 00 00 00 00 06 00 06 01 F3 00 64") << true << fail
                                        << "MODBUS/TCP transaction ID incorrect!" << false;
        QTest::newRow("protocol") << Hex("00 00 01 00 00 06 00 06 01 F3 00 64") << true << fail
                                  << "MODBUS/TCP protocol number incorrect!" << false;
        QTest::newRow("length") << Hex("00 00 00 00 00 05 00 06 01 F3 00 64") << true << fail
                                << "MODBUS/TCP response length incorrect!" << false;
        QTest::newRow("function") << Hex("00 00 00 00 00 06 00 03 01 F3 00 64") << true << fail
                                  << "MODBUS/TCP Function number incorrect!" << false;
        QTest::newRow("register") << Hex("00 00 00 00 00 06 00 06 01 F4 00 64") << true << fail
                                  << "Parameter register number received does not match!" << false;
        QTest::newRow("other value echoed") << Hex("00 00 00 00 00 06 00 06 01 F3 00 65") << true << fail
                                            << "MODBUS/TCP dataword length incorrect!" << false;
    }
    void judgeWrite()
    {
        QFETCH(QByteArray, received);
        QFETCH(bool, arrived);
        QFETCH(int, outcome);
        QFETCH(QString, text);
        QFETCH(bool, ignorable);
        const ReplyJudgement j = TcpFrame::JudgeWriteReply(
            0x01F3, 100, received, arrived ? ReplyTiming::BytesArrived : ReplyTiming::NoReply, kP);
        QCOMPARE(int(j.Result), outcome);
        QCOMPARE(j.Text, text);
        QCOMPARE(j.Ignorable, ignorable);
    }
};

QTEST_APPLESS_MAIN(TestTcpFrame)
#include "tst_tcpframe.moc"
