// RTU framing: the CRC, the two requests and the judgement of their replies.
#include "params/parameterdatabase.h"
#include "protocol/rtuframe.h"

#include <QtTest>

namespace {

// Turns spaced hex text such as "01 03" into bytes; the spaces are removed before parsing.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Appends the CRC, low byte first.
QByteArray withCrc(QByteArray body)
{
    const quint16 crc = RtuFrame::crc16(body);
    // The CRC of 01 03 0C B2 00 01 is 0x7D27, so the frame gains 27 and then 7D.
    body.append(char(crc & 0xFF));
    body.append(char(crc >> 8));
    return body;
}

// The eight-byte read request for register 3250 from station 1. In echo mode it stands in front of
// the reply as the line's copy of the request.
const QByteArray kEcho = hex("01 03 0C B2 00 01 27 7D");
// A register description in describeRegister's "code: name\r" form; write exception texts begin
// with it.
const QString kP = QStringLiteral("F-01: Frequency reference\r");

} // namespace

// Tests the frame builders and the two reply judges against fixed byte frames; every case
// addresses station 1 unless a row says otherwise.
class TestRtuFrame : public QObject {
    Q_OBJECT
private slots:
    // Each body is followed by its expected CRC as sent, low byte first.
    void crcVectors_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("crc");
        QTest::newRow("read 3303") << hex("01 03 0C E7 00 01") << hex("37 6D");
        QTest::newRow("read 3250") << hex("01 03 0C B2 00 01") << hex("27 7D");
        QTest::newRow("write 64082") << hex("01 06 FA 52 00 01") << hex("D9 03");
        QTest::newRow("published") << hex("01 03 00 00 00 0A") << hex("C5 CD");
    }
    void crcVectors()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, crc);
        const quint16 c = RtuFrame::crc16(body);
        // The two bytes are compared one by one, so a swapped byte order fails.
        QCOMPARE(quint8(c & 0xFF), quint8(crc[0]));
        QCOMPARE(quint8(c >> 8), quint8(crc[1]));
    }

    // A read frame is station, function 3, register high then low, count 1, CRC; 3303 is 0x0CE7. A
    // write uses function 6 and the value in place of the count; 64082 is 0xFA52.
    void requests()
    {
        QCOMPARE(RtuFrame::buildReadRequest(1, 3303), hex("01 03 0C E7 00 01 37 6D"));
        QCOMPARE(RtuFrame::buildReadRequest(1, 3250), hex("01 03 0C B2 00 01 27 7D"));
        QCOMPARE(RtuFrame::buildWriteRequest(1, 64082, 1), hex("01 06 FA 52 00 01 D9 03"));
        // Station 254 and a value with four distinct nibbles show both 16-bit fields sent high
        // byte first.
        const QByteArray w = RtuFrame::buildWriteRequest(254, 0x1234, 0xABCD);
        QCOMPARE(w.left(6), hex("FE 06 12 34 AB CD"));
        QCOMPARE(w, withCrc(hex("FE 06 12 34 AB CD")));
    }

    // The good reply is station 1, function 3, byte count 2 and 0x04D2 = 1234, seven bytes with
    // its CRC.
    void judgeRead_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<bool>("arrived");
        QTest::addColumn<bool>("echo");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");

        const QByteArray good = withCrc(hex("01 03 02 04 D2"));
        QTest::newRow("good") << good << true << false << QString() << 1234;
        // Bytes after the seventh are not read.
        QTest::newRow("extra bytes ignored") << good + hex("55 AA 01") << true << false << QString() << 1234;
        QTest::newRow("no reply") << QByteArray() << false << false
                                  << "Timeout: No message received from the KD Series Drive!" << 0;
        // Six of the seven bytes are too few.
        QTest::newRow("short") << good.left(6) << true << false << "Not enough data received from the KD Series Drive!"
                               << 0;
        QTest::newRow("other station, right CRC")
            << withCrc(hex("02 03 02 04 D2")) << true << false << "Station number returned does not match!" << 0;
        // This frame's CRC is wrong too, yet the station text is reported, so the station is
        // checked before the CRC.
        QTest::newRow("station before CRC")
            << hex("02 03 02 04 D2 00 00") << true << false << "Station number returned does not match!" << 0;
        QTest::newRow("function") << withCrc(hex("01 04 02 04 D2")) << true << false
                                  << "Function number returned does not match!" << 0;
        QTest::newRow("byte count") << withCrc(hex("01 03 04 04 D2")) << true << false
                                    << "Number of Bytes Received does not match!" << 0;
        QByteArray badCrc = good;
        // Flipping the lowest bit of the CRC's high byte leaves length and header intact.
        badCrc[6] = char(badCrc[6] ^ 0x01);
        QTest::newRow("crc") << badCrc << true << false << "Received CRC does not match!" << 0;
        // In echo mode the reply is looked for after the eight echoed bytes.
        QTest::newRow("echo good") << kEcho + good << true << true << QString() << 1234;
        QTest::newRow("echo not compared")
            << hex("00 00 00 00 00 00 00 00") + good << true << true << QString() << 1234;
        // Seven bytes cannot hold both the echo and the reply.
        QTest::newRow("echo missing") << good << true << true << "Not enough data received from the KD Series Drive!"
                                      << 0;
        // The CRC is checked on the reply that starts at byte 8, after the echo.
        QTest::newRow("echo crc from byte 8") << kEcho + badCrc << true << true << "Received CRC does not match!" << 0;
    }
    // The arrived flag picks ReplyTiming::BytesArrived or NoReply; a row is good exactly when its
    // text is empty, and failing rows expect a value of 0.
    void judgeRead()
    {
        QFETCH(QByteArray, received);
        QFETCH(bool, arrived);
        QFETCH(bool, echo);
        QFETCH(QString, text);
        QFETCH(int, value);
        const ReplyJudgement j =
            RtuFrame::judgeReadReply(1, received, arrived ? ReplyTiming::BytesArrived : ReplyTiming::NoReply, echo);
        QCOMPARE(j.text, text);
        QCOMPARE(j.isGood(), text.isEmpty());
        QCOMPARE(int(j.value), value);
    }

    // The kind of fault beside the text, as a caller without a dialog acts on it.
    void faultKinds_data()
    {
        // Exception replies carry the function with 0x80 added, 0x83 for a read and 0x86 for a
        // write, and the exception code in the third byte.
        QTest::addColumn<bool>("read");
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<bool>("echo");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        const QString notEnough = QStringLiteral("Not enough data received from the KD Series Drive!");
        const QByteArray good = withCrc(hex("01 03 02 04 D2"));
        QTest::newRow("read good") << true << good << false << int(ReplyFault::None) << 0 << QString();
        QTest::newRow("read no reply") << true << QByteArray() << false << int(ReplyFault::NoReply) << 0
                                       << "Timeout: No message received from the KD Series Drive!";
        QTest::newRow("read short") << true << good.left(6) << false << int(ReplyFault::BadReply) << 0 << notEnough;
        // The drive has no such register: the read fails, and says why by its kind.
        QTest::newRow("read exception 2")
            << true << withCrc(hex("01 83 02")) << false << int(ReplyFault::RegisterMissing) << 2 << notEnough;
        QTest::newRow("read exception 2 after echo")
            << true << kEcho + withCrc(hex("01 83 02")) << true << int(ReplyFault::RegisterMissing) << 2 << notEnough;
        // Other codes on a read keep their number but count as a bad reply.
        QTest::newRow("read exception 4")
            << true << withCrc(hex("01 83 04")) << false << int(ReplyFault::BadReply) << 4 << notEnough;
        // An exception from another station keeps no code.
        QTest::newRow("read exception of another station")
            << true << withCrc(hex("02 83 02")) << false << int(ReplyFault::BadReply) << 0 << notEnough;
        // Without a valid CRC the exception is not recognised and the code stays 0.
        QTest::newRow("read exception with bad crc")
            << true << hex("01 83 02 00 00") << false << int(ReplyFault::BadReply) << 0 << notEnough;
        QTest::newRow("write exception 3")
            << false << withCrc(hex("01 86 03")) << false << int(ReplyFault::DriveException) << 3
            << kP + " Write-in Upper/lower Limit Error";
        // A write's code 2 has no text, so a caller without a dialog acts on the fault kind alone.
        QTest::newRow("write exception 2")
            << false << withCrc(hex("01 86 02")) << false << int(ReplyFault::RegisterMissing) << 2 << QString();
    }
    void faultKinds()
    {
        QFETCH(bool, read);
        QFETCH(QByteArray, received);
        QFETCH(bool, echo);
        QFETCH(int, fault);
        QFETCH(int, code);
        QFETCH(QString, text);
        // An empty frame is judged as no reply, any bytes as having arrived.
        const ReplyTiming timing = received.isEmpty() ? ReplyTiming::NoReply : ReplyTiming::BytesArrived;
        // Writes are judged against register 0x0102, with kP as the description in their texts.
        const ReplyJudgement j = read ? RtuFrame::judgeReadReply(1, received, timing, echo)
                                      : RtuFrame::judgeWriteReply(1, 0x0102, received, timing, echo, kP);
        QCOMPARE(int(j.fault), fault);
        QCOMPARE(j.exceptionCode, code);
        QCOMPARE(j.text, text);
    }

    void judgeWrite_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<bool>("arrived");
        QTest::addColumn<bool>("echo");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ignorable");

        // A write reply echoes the request, so the request itself serves as the good reply; it
        // writes 500 to 0x0102.
        const QByteArray req = RtuFrame::buildWriteRequest(1, 0x0102, 500);
        const int good = ReplyJudgement::Good, fail = ReplyJudgement::Failure, exc = ReplyJudgement::DriveException;
        QTest::newRow("good") << req << true << false << good << QString() << false;
        // With no expected value passed in, the echoed 7 is not compared with 500.
        QTest::newRow("other value echoed")
            << withCrc(hex("01 06 01 02 00 07")) << true << false << good << QString() << false;
        QTest::newRow("no reply") << QByteArray() << false << false << fail
                                  << "Timeout: No message received from the KD Series Drive!" << false;
        QTest::newRow("exception 3") << withCrc(hex("01 86 03")) << true << false << exc
                                     << kP + " Write-in Upper/lower Limit Error" << true;
        // Station 0x77 and a zero CRC still give an exception: a five-byte frame with function
        // 0x86 is taken as one by its length and function.
        QTest::newRow("exception by length and function")
            << hex("77 86 03 00 00") << true << false << exc << kP + " Write-in Upper/lower Limit Error" << true;
        // A read's exception that came late is not this write's answer.
        QTest::newRow("a read's exception")
            << withCrc(hex("01 83 02")) << true << false << fail << "Function number returned does not match!" << false;
        // Code 2 on a write counts as Good, although faultKinds shows its fault kind as
        // RegisterMissing.
        QTest::newRow("exception 2 is success")
            << withCrc(hex("01 86 02")) << true << false << good << QString() << false;
        // Short frames are failures marked ignorable, as the exception rows with texts are, unlike
        // mismatched headers or CRC.
        QTest::newRow("too few") << req.left(6) << true << false << fail
                                 << "Not enough data received from the KD Series Drive!" << true;
        QTest::newRow("four bytes") << req.left(4) << true << false << fail
                                    << "Not enough data received from the KD Series Drive!" << true;
        QTest::newRow("station") << withCrc(hex("03 06 01 02 01 F4")) << true << false << fail
                                 << "Station number returned does not match!" << false;
        QTest::newRow("function") << withCrc(hex("01 03 01 02 01 F4")) << true << false << fail
                                  << "Function number returned does not match!" << false;
        // 0x0103 differs from the written 0x0102.
        QTest::newRow("register") << withCrc(hex("01 06 01 03 01 F4")) << true << false << fail
                                  << "Parameter register number received does not match!" << false;
        QByteArray badCrc = req;
        // Flips bit 4 of the CRC's high byte, the frame's last byte.
        badCrc[7] = char(badCrc[7] ^ 0x10);
        QTest::newRow("crc") << badCrc << true << false << fail << "Received CRC does not match!" << false;
        // In echo mode the reply follows the eight echoed request bytes.
        QTest::newRow("echo good") << req + req << true << true << good << QString() << false;
        QTest::newRow("echo exception") << req + withCrc(hex("01 86 07")) << true << true << exc
                                        << kP + " Write-in Error reported by the KD Series Drive!" << true;
        // Only the echo arrived, so the reply itself is missing.
        QTest::newRow("echo missing") << req << true << true << fail
                                      << "Not enough data received from the KD Series Drive!" << true;
    }
    void judgeWrite()
    {
        QFETCH(QByteArray, received);
        QFETCH(bool, arrived);
        QFETCH(bool, echo);
        QFETCH(int, outcome);
        QFETCH(QString, text);
        QFETCH(bool, ignorable);
        const ReplyJudgement j = RtuFrame::judgeWriteReply(
            1, 0x0102, received, arrived ? ReplyTiming::BytesArrived : ReplyTiming::NoReply, echo, kP);
        QCOMPARE(int(j.result), outcome);
        QCOMPARE(j.text, text);
        QCOMPARE(j.ignorable, ignorable);
    }

    // Told the value it wrote, the engine refuses a reply that echoes another:
    // that reply answers an earlier write of the register, one that came late.
    void writeReplyWithAnotherValue()
    {
        // Passing 500 as the written value turns on the value check that the judgeWrite rows leave
        // off.
        const QByteArray other = withCrc(hex("01 06 01 02 00 07"));
        const ReplyJudgement j = RtuFrame::judgeWriteReply(1, 0x0102, other, ReplyTiming::BytesArrived, false, kP, 500);
        QCOMPARE(j.text, QStringLiteral("Value returned does not match the value written!"));
        QVERIFY(RtuFrame::judgeWriteReply(1, 0x0102, RtuFrame::buildWriteRequest(1, 0x0102, 500),
                                          ReplyTiming::BytesArrived, false, kP, 500)
                    .isGood());
    }

    // The description comes first, then one space; codes 4 and 255 fall back to the short-data
    // text.
    void exceptionTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << "P Function Error reported by the KD Series Drive!";
        QTest::newRow("3") << 3 << "P Write-in Upper/lower Limit Error";
        QTest::newRow("7") << 7 << "P Write-in Error reported by the KD Series Drive!";
        QTest::newRow("0x71") << 0x71 << "P CRC Error reported by the KD Series Drive!";
        QTest::newRow("0x72") << 0x72 << "P Parity Error reported by the KD Series Drive!";
        QTest::newRow("0x73") << 0x73 << "P Framing/Overrun Error reported by the KD Series Drive!";
        QTest::newRow("4") << 4 << "P Not enough data received from the KD Series Drive!";
        QTest::newRow("255") << 255 << "P Not enough data received from the KD Series Drive!";
    }
    void exceptionTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(exceptionText(code, QStringLiteral("P")), text);
    }

    void describesRegisters()
    {
        ParameterDatabase db;
        QVERIFY(db.buildAll());
        QVERIFY(db.count() > 1);
        const ParameterDefinition &first = db.entry(1);
        QCOMPARE(describeRegister(&db, first.Register), first.code + ": " + first.name + "\r");
        // The first entry in list order wins when registers repeat.
        for (int n = 2; n <= db.count(); ++n) {
            const ParameterDefinition &e = db.entry(n);
            // firstWith ends as the lowest entry number sharing e's register; the search reaches n
            // itself at worst, so it is never 0.
            int firstWith = 0;
            for (int m = 1; m <= db.count() && !firstWith; ++m)
                if (db.entry(m).Register == e.Register)
                    firstWith = m;
            QCOMPARE(describeRegister(&db, e.Register),
                     db.entry(firstWith).code + ": " + db.entry(firstWith).name + "\r");
        }
        // Finds the smallest register number from 1 up that no table entry uses; the loop breaks
        // before incrementing once a number is free.
        quint16 unused = 1;
        for (bool taken = true; taken; ++unused) {
            taken = false;
            for (const ParameterDefinition &d : db.table())
                taken = taken || d.Register == unused;
            if (!taken)
                break;
        }
        QCOMPARE(describeRegister(&db, unused), QStringLiteral("??"));
        const ReplyJudgement j = RtuFrame::judgeWriteReply(
            1, unused, withCrc(hex("01 86 03")), ReplyTiming::BytesArrived, false, describeRegister(&db, unused));
        QCOMPARE(j.text, QStringLiteral("?? Write-in Upper/lower Limit Error"));
    }
};

// Runs the test functions without creating an application object.
QTEST_APPLESS_MAIN(TestRtuFrame)
#include "tst_rtuframe.moc"
