/*
 * Checks LineReader against in-memory bytes and against a device that fails partway through.
 * lines() wraps each row's bytes in a QBuffer and calls next() until it returns false. It copies
 * each QLatin1String view by its size, so NUL bytes survive, and requires failed() to stay false.
 * The other two tests read lineCut() after each line and tell a read error apart from the end of
 * the data.
 */
#include "files/linereader.h"

#include <QBuffer>
#include <QtTest>

namespace {

// Hands out its bytes, then fails as a disk with a bad sector does.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(const QByteArray &bytes) : m_bytes(bytes) {}
    // The size stays 1048576 bytes however much is left, so only the -1 from readData can stop the
    // reader.
    qint64 size() const override { return 1 << 20; }

protected:
    // Copies at most maxSize of the remaining bytes and drops them from the front. Once none
    // remain it returns -1, QIODevice's error result, rather than 0. For "first\n" the first call
    // returns 6 and the next returns -1.
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_bytes.isEmpty())
            return -1;
        const qint64 n = qMin<qint64>(maxSize, m_bytes.size());
        memcpy(data, m_bytes.constData(), size_t(n));
        m_bytes.remove(0, n);
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
};

} // namespace

class TestLineReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qsizetype>("maxLength");
        QTest::addColumn<QList<QByteArray>>("lines");

        const QByteArray long1(1000, 'a'), long2(300, 'b');
        QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n") << qsizetype(0) << QList<QByteArray>{"one", "two"};
        QTest::newRow("LF, last line without end")
            << QByteArray("one\ntwo") << qsizetype(0) << QList<QByteArray>{"one", "two"};
        QTest::newRow("empty lines and stray CRs")
            << QByteArray("\r\n\nthree\r\r\n") << qsizetype(0) << QList<QByteArray>{"", "", "three"};
        // The explicit length 4 is needed because a C string literal would stop at the NUL.
        QTest::newRow("NUL bytes kept") << QByteArray("a\0b\n", 4) << qsizetype(0)
                                        << QList<QByteArray>{QByteArray("a\0b", 3)};
        QTest::newRow("longer than the first buffer, whole")
            << long1 + "\r\n" + long2 << qsizetype(0) << QList<QByteArray>{long1, long2};
        // Limit 600 on a 1000-byte line: the first 600 bytes are the line, the other 400 and the
        // CR LF are skipped, so "next" comes second.
        QTest::newRow("longer than the limit: the rest is skipped")
            << long1 + "\r\nnext\r\n"
            << qsizetype(600) << QList<QByteArray>{long1.left(600), "next"};
        QTest::newRow("limit reached by the line end")
            << QByteArray("abcd\r\nnext\n") << qsizetype(5) << QList<QByteArray>{"abcd", "next"};
        QTest::newRow("nothing") << QByteArray() << qsizetype(0) << QList<QByteArray>{};
    }

    void lines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qsizetype, maxLength);
        QFETCH(QList<QByteArray>, lines);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        LineReader reader(buffer, maxLength);
        QList<QByteArray> read;
        QLatin1String line;
        while (reader.next(&line))
            read.append(QByteArray(line.data(), line.size()));
        QCOMPARE(read, lines);
        QVERIFY(!reader.failed());
    }

    // Which lines were cut: not one whose limit fell on its line end.
    void cutLinesAreTold()
    {
        QByteArray bytes = QByteArray(1000, 'a') + "\r\nabcd\r\n" + QByteArray(600, 'b') + "\r\n";
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        LineReader reader(buffer, 600);
        QList<bool> cut;
        QLatin1String line;
        while (reader.next(&line))
            cut << reader.lineCut();
        // Limit 600: the 1000 a's are cut and "abcd" is not. The 600 b's end exactly at the limit,
        // so they count as whole.
        QCOMPARE(cut, (QList<bool>{true, false, false}));
    }

    // A device that fails after its first line is told apart from one that ended.
    void failingDevice()
    {
        FailingDevice device("first\n");
        // Unbuffered keeps QIODevice's own buffer out of the way, so each read the reader makes
        // reaches readData and sees its -1.
        QVERIFY(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        LineReader reader(device);
        QLatin1String line;
        QVERIFY(reader.next(&line));
        QCOMPARE(QByteArray(line.data(), line.size()), QByteArray("first"));
        QVERIFY(!reader.failed());
        // The -1 after "first\n" makes next() return false with failed() true, unlike the plain
        // end of a QBuffer in lines().
        QVERIFY(!reader.next(&line));
        QVERIFY(reader.failed());
    }
};

QTEST_GUILESS_MAIN(TestLineReader)
#include "tst_linereader.moc"
