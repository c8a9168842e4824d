// MODBUS/TCP framing and reply judgement.
#include "protocol/tcpframe.h"

#include <QtTest>

namespace {

// Turns spaced hex such as "00 03 0C" into raw bytes; the blanks are stripped first, so each frame
// below can be written byte by byte.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Parameter label given to judgeWriteReply; the write table expects it at the front of a
// drive-exception text, followed by a space and the exception's description.
const QString kP = QStringLiteral("A-02: Acceleration time\r");

} // namespace

class TestTcpFrame : public QObject {
    Q_OBJECT
private slots:
    // Both requests are twelve bytes: zero transaction and protocol IDs, length 6 for the six
    // bytes that follow, unit 0, then function 3 or 6. 3249 is 0x0CB1, so the read ends in "0C B1
    // 00 01", the last word asking for one register.
    void requests()
    {
        // Register 3250 goes out as 3249: the TCP register offset is applied by the engine.
        QCOMPARE(TcpFrame::buildReadRequest(quint16(3250 - 1)), hex("00 00 00 00 00 06 00 03 0C B1 00 01"));
        // Function 6 writes a single register: address 0xFA51 and value 0x1234 follow the function
        // byte, high byte first.
        QCOMPARE(TcpFrame::buildWriteRequest(0xFA51, 0x1234), hex("00 00 00 00 00 06 00 06 FA 51 12 34"));
    }

    // Each row is a reply to a read of one register: transaction, protocol, length, unit, function
    // 3, byte count 2, then the value word. A failing row expects its message and a value of 0.
    void judgeRead_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<bool>("arrived");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("good") << hex("00 00 00 00 00 05 00 03 02 12 34") << true << QString() << 0x1234;
        // A nonzero unit byte (0x11) is still accepted, and the value word 00 07 gives 7.
        QTest::newRow("unit id not examined") << hex("00 00 00 00 00 05 11 03 02 00 07") << true << QString() << 7;
        // An empty buffer with NoReply gives the timeout text rather than the short-data one.
        QTest::newRow("no reply") << QByteArray() << false << "Timeout: No message received from the KD Series Drive!"
                                  << 0;
        // Ten bytes, one short of the eleven that a one-register reply needs.
        QTest::newRow("short") << hex("00 00 00 00 00 05 00 03 02 12") << true
                               << "Not enough data received from the KD Series Drive!" << 0;
        // A nine-byte exception frame (function 0x83, code 2) gets the short-data text here;
        // readExceptionKinds checks how its fault is classified.
        QTest::newRow("exception to a read")
            << hex("00 00 00 00 00 03 00 83 02") << true << "Not enough data received from the KD Series Drive!" << 0;
        // Each of these rows breaks one field of an otherwise good frame, so its message names
        // that field.
        QTest::newRow("transaction id") << hex("00 01 00 00 00 05 00 03 02 12 34") << true
                                        << "MODBUS/TCP transaction ID incorrect!" << 0;
        QTest::newRow("protocol") << hex("00 00 00 01 00 05 00 03 02 12 34") << true
                                  << "MODBUS/TCP protocol number incorrect!" << 0;
        // Only length 5 fits a one-register reply. Length 6 fails, and so does 0x0105, so the high
        // byte of the field is compared too.
        QTest::newRow("length") << hex("00 00 00 00 00 06 00 03 02 12 34") << true
                                << "MODBUS/TCP response length incorrect!" << 0;
        QTest::newRow("length high") << hex("00 00 00 00 01 05 00 03 02 12 34") << true
                                     << "MODBUS/TCP response length incorrect!" << 0;
        QTest::newRow("function") << hex("00 00 00 00 00 05 00 04 02 12 34") << true
                                  << "MODBUS/TCP Function number incorrect!" << 0;
        // Byte count 3 with a two-byte value is refused even though all eleven bytes arrived.
        QTest::newRow("byte count") << hex("00 00 00 00 00 05 00 03 03 12 34") << true
                                    << "MODBUS/TCP Number of Bytes incorrect!" << 0;
    }
    void judgeRead()
    {
        QFETCH(QByteArray, received);
        QFETCH(bool, arrived);
        QFETCH(QString, text);
        QFETCH(int, value);
        const ReplyJudgement j =
            TcpFrame::judgeReadReply(received, arrived ? ReplyTiming::BytesArrived : ReplyTiming::NoReply);
        QCOMPARE(j.text, text);
        // isGood() must agree with an empty text, so every failing row has to carry a message.
        QCOMPARE(j.isGood(), text.isEmpty());
        QCOMPARE(int(j.value), value);
    }

    // An exception reply to a read: the drive's "no such register" is told apart.
    void readExceptionKinds()
    {
        // Function 0x83 with code 2 becomes RegisterMissing. Any other code, such as 4, is a plain
        // BadReply, but both keep their code.
        const ReplyJudgement missing =
            TcpFrame::judgeReadReply(hex("00 00 00 00 00 03 00 83 02"), ReplyTiming::BytesArrived);
        QCOMPARE(int(missing.fault), int(ReplyFault::RegisterMissing));
        QCOMPARE(missing.exceptionCode, 2);
        QVERIFY(!missing.isGood());
        const ReplyJudgement other =
            TcpFrame::judgeReadReply(hex("00 00 00 00 00 03 00 83 04"), ReplyTiming::BytesArrived);
        QCOMPARE(int(other.fault), int(ReplyFault::BadReply));
        QCOMPARE(other.exceptionCode, 4);
        // With length 4 instead of 3 the frame counts as a bad header, so no exception code is
        // recorded (0).
        const ReplyJudgement badHeader =
            TcpFrame::judgeReadReply(hex("00 00 00 00 00 04 00 83 02"), ReplyTiming::BytesArrived);
        QCOMPARE(int(badHeader.fault), int(ReplyFault::BadReply));
        QCOMPARE(badHeader.exceptionCode, 0);
    }

    // Each row is a reply to writing 100 (0x0064) to register 0x01F3; a good reply echoes the
    // twelve-byte request.
    void judgeWrite_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<bool>("arrived");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ignorable");
        // The outcome column holds ReplyJudgement's enum values as ints, so they fit a QTest
        // column.
        const int good = ReplyJudgement::Good, fail = ReplyJudgement::Failure, exc = ReplyJudgement::DriveException;
        QTest::newRow("good") << hex("00 00 00 00 00 06 00 06 01 F3 00 64") << true << good << QString() << false;
        QTest::newRow("no reply") << QByteArray() << false << fail
                                  << "Timeout: No message received from the KD Series Drive!" << false;
        // Exception 3 is a drive exception. Its text is the parameter label plus the limit
        // message, and it is marked ignorable.
        QTest::newRow("exception 3") << hex("00 00 00 00 00 03 00 86 03") << true << exc
                                     << kP + " Write-in Upper/lower Limit Error" << true;
        // Exception code 2 to a write is judged Good, unlike the same code to a read.
        QTest::newRow("exception 2 is success")
            << hex("00 00 00 00 00 03 00 86 02") << true << good << QString() << false;
        // A ten-byte reply fails but is ignorable, while the header mismatches below are not.
        QTest::newRow("ten bytes") << hex("00 00 00 00 00 06 00 06 01 F3") << true << fail
                                   << "Not enough data received from the KD Series Drive!" << true;
        QTest::newRow("transaction id") << hex("01 00 00 00 00 06 00 06 01 F3 00 64") << true << fail
                                        << "MODBUS/TCP transaction ID incorrect!" << false;
        QTest::newRow("protocol") << hex("00 00 01 00 00 06 00 06 01 F3 00 64") << true << fail
                                  << "MODBUS/TCP protocol number incorrect!" << false;
        QTest::newRow("length") << hex("00 00 00 00 00 05 00 06 01 F3 00 64") << true << fail
                                << "MODBUS/TCP response length incorrect!" << false;
        QTest::newRow("function") << hex("00 00 00 00 00 06 00 03 01 F3 00 64") << true << fail
                                  << "MODBUS/TCP Function number incorrect!" << false;
        // Register 0x01F4 instead of 0x01F3 fails with the register mismatch text.
        QTest::newRow("register") << hex("00 00 00 00 00 06 00 06 01 F4 00 64") << true << fail
                                  << "Parameter register number received does not match!" << false;
        // The right register with value 0x0065 instead of 0x0064 fails with the dataword text.
        QTest::newRow("other value echoed") << hex("00 00 00 00 00 06 00 06 01 F3 00 65") << true << fail
                                            << "MODBUS/TCP dataword length incorrect!" << false;
    }
    void judgeWrite()
    {
        QFETCH(QByteArray, received);
        QFETCH(bool, arrived);
        QFETCH(int, outcome);
        QFETCH(QString, text);
        QFETCH(bool, ignorable);
        // Register 0x01F3 and value 100 must match the frames in the table; kP goes into the
        // drive-exception text.
        const ReplyJudgement j = TcpFrame::judgeWriteReply(
            0x01F3, 100, received, arrived ? ReplyTiming::BytesArrived : ReplyTiming::NoReply, kP);
        QCOMPARE(int(j.result), outcome);
        QCOMPARE(j.text, text);
        QCOMPARE(j.ignorable, ignorable);
    }
};

// No application object is created; the frames are judged without one.
QTEST_APPLESS_MAIN(TestTcpFrame)
#include "tst_tcpframe.moc"
