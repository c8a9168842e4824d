// kdctl's parameter commands as scripts use them: search, set with good and
// refused values, diff, report, and reset-drive against kdsim.

#include "kdctlrun.h"
#include "simprocess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Gives an empty array when the file cannot be opened, so a comparison against a missing report or
// project fails as a test check instead of aborting the run.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A project to change: partial.KDS (N400P75, ACC=12.5, project information).
QString copyOfProject(const QTemporaryDir &dir, const QString &name)
{
    QString path = dir.filePath(name);
    // QFile::copy does not overwrite an existing file, so the old copy is removed first; without
    // it a second call with the same name would leave the earlier, possibly changed, file in
    // place.
    QFile::remove(path);
    QFile::copy(QStringLiteral(KD_TEST_DATA "/kds/partial.KDS"), path);
    // The copy takes the permissions of the test data, which may lack write access; owner read and
    // write lets kdctl set rewrite it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

} // namespace

class TestKdctlEdit : public QObject {
    Q_OBJECT

private slots:
    void search();
    void setTakesOrRefuses_data();
    void setTakesOrRefuses();
    void diffListsTheDifferences();
    void reportOfAProject();
    void resetDrive();
};

void TestKdctlEdit::search()
{
    // Each word given as its own argument must appear in every result line, and each line has five
    // tab-separated cells: id, code, name, value and unit, as the NCR line below shows.
    const KdctlResult r = runKdctl({"search", "motor", "current"});
    QCOMPARE(r.code, 0);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    for (const QString &line : lines) {
        const QStringList cells = line.split('\t');
        QCOMPARE(cells.size(), 5);
        QVERIFY2(line.contains("motor", Qt::CaseInsensitive) && line.contains("current", Qt::CaseInsensitive),
                 qPrintable(line));
    }
    QVERIFY(lines.contains("32-04\tNCR\tNominal motor current\t1.6\tA"));
    // The same as one text joined by "+".
    QCOMPARE(runKdctl({"search", "Motor+Current"}).out, r.out);

    // No match gives exit code 1, nothing on standard output and the message on standard error.
    const KdctlResult none = runKdctl({"search", "no such words"});
    QCOMPARE(none.code, 1);
    QVERIFY(none.out.isEmpty());
    QCOMPARE(none.err.trimmed(), QStringLiteral("No parameters found that match the entered search criteria!"));
}

void TestKdctlEdit::setTakesOrRefuses_data()
{
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("printed"); // standard output, or the message on standard error
    QTest::newRow("number") << QStringList{"DEC=7.5"} << 0 << "DEC=7.5";
    // 7.55 is stored and printed as 7.6, the one decimal the limit texts such as 999.0 also show.
    QTest::newRow("rounded as the editors round") << QStringList{"DEC=7.55"} << 0 << "DEC=7.6";
    // A list parameter takes either the option number or the option text, and both are printed as
    // number:text.
    QTest::newRow("list by number") << QStringList{"BFR=0"} << 0 << "BFR=000:50Hz IEC";
    QTest::newRow("list by text") << QStringList{"BFR=60Hz NEMA"} << 0 << "BFR=001:60Hz NEMA";
    QTest::newRow("at the limit") << QStringList{"DEC=999"} << 0 << "DEC=999.0";
    QTest::newRow("outside the limits") << QStringList{"DEC=1000"} << 1
                                        << "kdctl set: DEC: 1000 is outside the limits 0.1 to 999.0 sec";
    QTest::newRow("not a number") << QStringList{"DEC=fast"} << 1 << "kdctl set: DEC: 'fast' is not a number";
    QTest::newRow("no such option") << QStringList{"BFR=7"} << 1
                                    << "kdctl set: BFR: '7' is no option; the options are 000:50Hz IEC, 001:60Hz NEMA";
    QTest::newRow("unknown code") << QStringList{"XYZ=1"} << 1 << "kdctl set: XYZ: no such parameter in this table";
    // A single refused assignment stops the whole command, so DEC=5 is not stored either; the else
    // branch checks the file byte for byte.
    QTest::newRow("one refused, none taken")
        << QStringList{"DEC=5", "ACC=-1"} << 1 << "kdctl set: ACC: -1 is outside the limits 0.1 to 999.0 sec";
}

void TestKdctlEdit::setTakesOrRefuses()
{
    QFETCH(QStringList, assignments);
    QFETCH(int, code);
    QFETCH(QString, printed);
    QTemporaryDir dir;
    const QString file = copyOfProject(dir, QStringLiteral("p.KDS"));
    // Kept so that the refusing cases can prove the file was left exactly as it was.
    const QByteArray before = contents(file);
    const KdctlResult r = runKdctl(QStringList{"set", file} + assignments);
    QCOMPARE(r.code, code);
    if (code == 0) {
        QCOMPARE(r.out.trimmed(), printed);
        // The file holds it, with its project information kept.
        const KdctlResult shown = runKdctl({"show", file, "--csv"});
        QCOMPARE(shown.code, 0);
        // For "BFR=001:60Hz NEMA" this gives key "BFR" and value "001"; for "DEC=7.6" it gives
        // "DEC" and "7.6".
        const QString key = printed.section('=', 0, 0);
        const QString value = printed.section('=', 1).section(':', 0, 0);
        bool found = false;
        for (const QString &line : shown.out.split('\n'))
            if (line.section(',', 3, 3) == key) {
                found = true;
                // Compared as text or as whole numbers, so a list value printed as "001" also
                // matches a CSV cell holding "1".
                QVERIFY2(line.section(',', 6, 6) == value || line.section(',', 6, 6).toInt() == value.toInt(),
                         qPrintable(line));
            }
        QVERIFY(found);
        // "Pump station 4" is part of the project information in partial.KDS, so finding it shows
        // set kept that information.
        QVERIFY(contents(file).contains("Pump station 4"));
    } else {
        QVERIFY2(r.err.contains(printed), qPrintable(r.err));
        QVERIFY(r.err.contains("nothing was changed"));
        QCOMPARE(contents(file), before);
    }
}

void TestKdctlEdit::diffListsTheDifferences()
{
    QTemporaryDir dir;
    const QString a = copyOfProject(dir, QStringLiteral("a.KDS"));
    const QString b = copyOfProject(dir, QStringLiteral("b.KDS"));
    // Two copies of one project give exit code 0 and no output.
    const KdctlResult same = runKdctl({"diff", a, b});
    QCOMPARE(same.code, 0);
    QVERIFY(same.out.isEmpty());
    QCOMPARE(runKdctl({"set", b, "BFR=0"}).code, 0);
    // A copy of A saved again as it was, then one value changed.
    QCOMPARE(runKdctl({"set", a, "ACC=12.5"}).code, 0);
    QCOMPARE(runKdctl({"set", b, "ACC=12.5"}).code, 0);
    const KdctlResult differ = runKdctl({"diff", a, b});
    QCOMPARE(differ.code, 1);
    // Cells are id, code, name, the value in the first file, the value in the second, then an
    // empty cell.
    QCOMPARE(differ.out, QStringLiteral("32-01\tBFR\tStandard motor frequency\t001:60Hz NEMA\t000:50Hz IEC\t\n"));
    // A file that does not exist gives exit code 2, apart from the 1 that means differences were
    // found.
    QCOMPARE(runKdctl({"diff", a, dir.filePath("missing.KDS")}).code, 2);
}

void TestKdctlEdit::reportOfAProject()
{
    QTemporaryDir dir;
    const QString project = copyOfProject(dir, QStringLiteral("p.KDS"));
    const QString out = dir.filePath("report.html");
    // The report lists only modified parameters, and the path of the written file is echoed on
    // standard output.
    const KdctlResult r = runKdctl({"report", project, "--kind", "modified", "--format", "html", "--out", out});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out.trimmed(), out);
    const QString html = QString::fromUtf8(contents(out));
    for (const char *text :
         {"Modified Parameters", "Pump station 4", "[ Settings: Ramp ]", "Acceleration ramp time", "12.5"})
        QVERIFY2(html.contains(QLatin1String(text)), text);
    // DEC is not changed in partial.KDS, so the modified report leaves it out.
    QVERIFY(!html.contains("Deceleration ramp time"));
    // Images: one per page.
    const KdctlResult images = runKdctl({"report", project, "--kind", "program", "--format", "png", "--out", out});
    // The png request with the .html output path exits with 2; the gif run below succeeds and
    // prints more than one path.
    QCOMPARE(images.code, 2);
    const KdctlResult gif =
        runKdctl({"report", project, "--kind", "program", "--format", "gif", "--out", dir.filePath("r.gif")});
    QCOMPARE(gif.code, 0);
    QVERIFY(gif.out.split('\n', Qt::SkipEmptyParts).size() > 1);
}

void TestKdctlEdit::resetDrive()
{
    SimProcess sim;
    QVERIFY(sim.start({"--pty"}));
    // Register 9001 is the one the acceleration ramp time uses; its value is noted before it is
    // set to 77, so the reset can be checked against it.
    const int accDefault = sim.value("get 1 9001");
    QVERIFY(sim.command("set 1 9001 77").startsWith("OK"));
    const QStringList line = {"--port", sim.ptyPath(), "--response-delay", "20"};
    // Without --yes nothing is sent.
    const int before = sim.value("requests");
    KdctlResult r = runKdctl(QStringList{"reset-drive", "--scope", "settings"} + line);
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains("--yes"));
    QCOMPARE(sim.value("requests"), before);
    // Scope "everything" is refused with exit code 2.
    QCOMPARE(runKdctl(QStringList{"reset-drive", "--scope", "everything", "--yes"} + line).code, 2);
    r = runKdctl(QStringList{"reset-drive", "--scope", "settings", "--yes"} + line);
    QCOMPARE(r.code, 0);
    // After the settings reset, register 64082 reads 4 and register 9001 is back at its value from
    // before the change to 77.
    QCOMPARE(sim.value("get 1 64082"), 4);
    QCOMPARE(sim.value("get 1 9001"), accDefault);
}

QTEST_GUILESS_MAIN(TestKdctlEdit)
#include "tst_kdctl_edit.moc"
