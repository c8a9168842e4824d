/*
 * Tests kdctl's table, flash-check and help commands by running the binary named in KD_KDCTL and
 * checking its exit status, standard output and standard error. Every test starts a fresh process
 * through run() and reads the result only after the process has ended. JSON and CSV tables are
 * parsed and counted, and bad selections are table-driven against an expected status and message.
 * Flash files are copied into a temporary directory under the decimal firmware number that the
 * --firmware option maps to.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// kdctl as service staff and scripts use it: exit status, output and messages.
class TestKdctlTable : public QObject {
    Q_OBJECT

    struct Result {
        int code;
        QString out;
        QString err;
    };

    // Waits up to 60 s. A process still running then gives -1 with empty output. A crash also
    // gives -1 but keeps whatever output was collected.
    static Result run(const QStringList &args)
    {
        QProcess p;
        p.start(qEnvironmentVariable("KD_KDCTL"), args);
        if (!p.waitForFinished(60000))
            return {-1, {}, {}};
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

private Q_SLOTS:
    void jsonTableOfASelection()
    {
        const Result r = run({"table", "--model", "N4007P5", "--mode", "FLPG", "--json"});
        QCOMPARE(r.code, 0);
        const QJsonObject root = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(root.value("model").toString(), QStringLiteral("N4007P5"));
        QCOMPARE(root.value("mode").toString(), QStringLiteral("FLPG"));
        const QJsonArray entries = root.value("entries").toArray();
        // This model and control mode select 294 table entries.
        QCOMPARE(entries.size(), 294);
        const QJsonObject ith = entries.at(6).toObject();
        QCOMPARE(ith.value("code").toString(), QStringLiteral("ITH"));
        QCOMPARE(ith.value("value").toString(), QStringLiteral("14.0")); // Imot of KD410
        // 1.2 x 17.6 = 21.12, shown with one decimal as 21.1.
        QCOMPARE(ith.value("max").toString(), QStringLiteral("21.1"));   // 1.2 x 17.6 A
        const QJsonObject tbr = entries.at(entries.size() - 1).toObject();
        // The last entry carries an "available" key, which the test checks for without checking
        // its value.
        QVERIFY(tbr.contains("available"));
        QCOMPARE(entries.at(1).toObject().value("options").toArray().size(), 2);
    }

    void csvAndUnavailableEntries()
    {
        const Result r = run({"table", "--csv"});
        QCOMPARE(r.code, 0);
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        // 295 lines are the header plus the 294 entries. SkipEmptyParts drops the empty piece that
        // follows the final newline.
        QCOMPARE(lines.size(), 295);
        QVERIFY(lines.first().startsWith("entry,id,register,code,name,unit,value,default,min,max"));
        int unavailable = 0;
        for (const QString &line : lines)
            unavailable += line.contains(",W2-") && line.contains(",no,");
        QCOMPARE(unavailable, 5); // the serial-link settings belong to no software
    }

    void badSelections_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("model") << QStringList{"table", "--model", "XX00P37"} << 2 << "unknown drive model 'XX00P37'";
        QTest::newRow("mode") << QStringList{"table", "--mode", "SVC"} << 2 << "unknown control mode 'SVC'";
        QTest::newRow("firmware text") << QStringList{"table", "--firmware", "abc"} << 2
                                       << "'abc' is not a firmware number";
        // 0x1301 is 4865 (4096 + 3*256 + 1). The message names the decimal number and the file it
        // looked for, with status 1 rather than the 2 given for malformed arguments.
        QTest::newRow("no flash file")
            << QStringList{"table", "--firmware", "0x1301", "--flash-dir", "/nonexistent"} << 1
            << "firmware 4865 is not built in and there is no flash file /nonexistent/4865.KDF";
        QTest::newRow("command") << QStringList{"frobnicate"} << 2 << "unknown command 'frobnicate'";
    }
    void badSelections()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        const Result r = run(args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    void firmwareFromItsFlashFile()
    {
        QTemporaryDir dir;
        // The file is saved as 4865.KDF, the name that firmware 0x1301 looks up in the flash
        // directory.
        QVERIFY(QFile::copy(QStringLiteral(KD_TEST_DATA "/flash/good.KDF"), dir.filePath("4865.KDF")));
        Result r = run({"table", "--firmware", "0x1301", "--flash-dir", dir.path(), "--csv"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(",A1-03,10402,TDC1,Auto DC injection time 1,s,0.5,0.5,0.0,30.0,"));

        // QFile::copy does not overwrite an existing file, so the good file is removed before the
        // faulty one takes its name.
        QFile::remove(dir.filePath("4865.KDF"));
        QVERIFY(QFile::copy(QStringLiteral(KD_TEST_DATA "/flash/e06_min_max.KDF"), dir.filePath("4865.KDF")));
        r = run({"table", "--firmware", "4865", "--flash-dir", dir.path()});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains("Range check Error in line : 8, flash file not loaded!"));
        QVERIFY(r.err.contains("NOT POSSIBLE TO ACTIVATE SELECTED FLASH FILE!"));
        QVERIFY(r.out.isEmpty());
    }

    void flashCheck()
    {
        Result r = run({"flash-check", KD_TEST_DATA "/flash/good.KDF"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains("loads"));
        r = run({"flash-check", KD_TEST_DATA "/flash/e02_too_many.KDF"});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains("e02_too_many.KDF To many variables in Parameter line 8 Error, flash file not loaded!"));
        // A path that does not exist must give status 1 and a file error.
        r = run({"flash-check", "/nonexistent.KDF"});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains("FILE ERROR!"));
    }

    void helpExplainsEveryCommand()
    {
        // --help exits with 0 and prints the usage of each command on stdout.
        const Result r = run({"--help"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains("kdctl table [--model CODE]"));
        QVERIFY(r.out.contains("kdctl flash-check FILE"));
    }
};

QTEST_GUILESS_MAIN(TestKdctlTable)
#include "tst_kdctl_table.moc"
