// "--version" of the three programs: the version the program reports
// everywhere, printed without needing a display or a drive; and kdorvex's
// "--startup-time", which starts the program as usual up to its main window.

#include "core/programsettings.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TestProgramVersions : public QObject {
    Q_OBJECT
private slots:
    void version_data();
    void version();
    void startupTime();
};

// Each row names the environment variable that holds one built program's path and the name that
// program prints before its version.
void TestProgramVersions::version_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QString>("name");
    QTest::newRow("kdorvex") << QByteArray("KD_KDORVEX") << "kdorvex";
    QTest::newRow("kdctl") << QByteArray("KD_KDCTL") << "kdctl";
    QTest::newRow("kdsim") << QByteArray("KD_KDSIM") << "kdsim";
}

void TestProgramVersions::version()
{
    QFETCH(QByteArray, variable);
    QFETCH(QString, name);
    // An unset or empty variable fails at once, with the variable's name as the message, instead
    // of starting an empty program.
    const QString program = qEnvironmentVariable(variable.constData());
    QVERIFY2(!program.isEmpty(), variable.constData());
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // kdorvex must answer before it looks for a display.
    env.remove(QStringLiteral("DISPLAY"));
    // The Wayland variable and any forced platform are removed too, so no display of any kind is
    // left for the program to find.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(env);
    process.start(program, {QStringLiteral("--version")});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // Standard output must be exactly one line: the row's name, a space and the shared version,
    // e.g. "kdctl 0.02.00\n"; any other printed text fails it.
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardOutput()),
             name + QLatin1Char(' ') + ProgramSettings::ProgramVersion + QLatin1Char('\n'));
    // Pins the constant itself: the compare above holds for any value, so a new release number
    // also needs this line changed.
    QCOMPARE(ProgramSettings::ProgramVersion, QStringLiteral("0.02.00"));
}

void TestProgramVersions::startupTime()
{
    QTemporaryDir settings;
    QVERIFY(settings.isValid());
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KD_SETTINGS_DIR"), settings.path());
    process.setProcessEnvironment(env);
    process.start(qEnvironmentVariable("KD_KDORVEX"), {QStringLiteral("--startup-time")});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    // The whole output must be one line such as "main window shown after 412 ms\n"; on a mismatch
    // the output itself becomes the failure message.
    QVERIFY2(QRegularExpression(QStringLiteral("^main window shown after \\d+ ms\n$")).match(out).hasMatch(),
             qPrintable(out));
}

QTEST_GUILESS_MAIN(TestProgramVersions)
#include "tst_programversions.moc"
