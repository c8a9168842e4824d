/*
 * Checks how the serial transport and the link word a port that cannot be opened. lostText and
 * openErrorText are checked on fixed inputs, and on Linux a pseudo-terminal with mode 000 is
 * opened for real. openFailure opens the device the way the link does. linkWarning goes through
 * ModbusLink::openLink with a RecordingUi that keeps each message text. When the test runs as
 * root, openFailureWithoutRoot forks a child that drops to uid and gid 65534, runs either function
 * and sends its result back through a pipe, so the permission bits count; a test skips when the
 * device opens anyway.
 */
#include "core/ui.h"
#include "drive/uiretrypolicy.h"
#include "link/commsettings.h"
#include "link/modbuslink.h"
#include "link/serialtransport.h"

#include <QtTest>

#ifdef Q_OS_LINUX
#include <grp.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// Worded for /dev/ttyUSB0, the path openErrorText is called with. The live tests put the
// pseudo-terminal's name in its place before comparing.
const QString DialoutText =
    QStringLiteral("Permission denied: this user may not open /dev/ttyUSB0. On Linux serial ports belong to the "
                   "\"dialout\" group: add the user to it (sudo usermod -aG dialout $USER), then log out and in "
                   "again.");

#ifdef Q_OS_LINUX
// Opens the device as the serial link does; the reason when it cannot, or
// empty when it can.
QString openFailure(const QString &device)
{
    CommSettings settings;
    settings.portName = device;
    SerialTransport transport;
    QString error;
    // Closing after a successful open releases the device. The empty string is the "could open"
    // answer the callers test for.
    if (transport.open(settings, &error)) {
        transport.close();
        return QString();
    }
    return error;
}

// The messages the link shows when the program opens the device.
class RecordingUi : public Ui {
public:
    QStringList texts;
    using Ui::ask;
    // Records every text and answers Ok when the buttons include it, otherwise NoButton, so
    // openLink's warning returns without a person.
    Button ask(MessageId, Kind, const QString &text, int buttons) override
    {
        texts << text;
        return buttons & Ok ? Ok : NoButton;
    }
    // Here, communication errors abort and the setup page reports that it was not opened.
    Button reportCommError(const QString &, bool) override { return Abort; }
    void beep() override {}
    bool openCommunicationSetup() override { return false; }
};

QString linkWarning(const QString &device)
{
    CommSettings settings;
    settings.portName = device;
    RecordingUi ui;
    UiRetryPolicy policy(ui);
    ModbusLink link(settings, policy);
    link.openLink();
    // Empty once online; otherwise every text shown, joined by '|', so a second message would show
    // up in the comparison.
    return link.online() ? QString() : ui.texts.join(QLatin1Char('|'));
}

// The same in a child process that has given up root, so the permission bits
// count as they do for an engineer's account. Empty when the child could open
// the device or could not give up root.
QString openFailureWithoutRoot(const QString &device, QString (*attempt)(const QString &) = openFailure)
{
    // The child's result comes back through this pipe, since the child runs in another process.
    int out[2];
    if (pipe(out) != 0)
        return QString();
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        const gid_t nogroup = 65534;
        const uid_t nobody = 65534;
        // setgroups and setgid need root, so they must come before setuid. Any failure exits with
        // 2, which the parent turns into an empty result and so into a skip.
        if (setgroups(0, nullptr) != 0 || setgid(nogroup) != 0 || setuid(nobody) != 0)
            _exit(2);
        const QByteArray text = attempt(device).toUtf8();
        // An empty result writes zero bytes and still counts as written, so the parent gets the
        // empty "could open" answer.
        const bool written = write(out[1], text.constData(), size_t(text.size())) == text.size();
        _exit(written ? 0 : 3);
    }
    // The parent closes its write end so that read sees end of file once the child exits.
    close(out[1]);
    QByteArray text;
    char buffer[512];
    ssize_t n = 0;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, n);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Only a child that exited with 0 hands over its text; a signal, or exit 2 or 3, gives an
    // empty result.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? QString::fromUtf8(text) : QString();
}
#endif

} // namespace

class TestSerialPermission : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A port that vanishes while open is said in the program's words, the
    // system's reason after them.
    void lostPortText()
    {
        QCOMPARE(SerialTransport::lostText(QStringLiteral("Inappropriate ioctl for device")),
                 QStringLiteral("the serial port was unplugged or lost (Inappropriate ioctl for device)"));
        QCOMPARE(SerialTransport::lostText(QString()), QStringLiteral("the serial port was unplugged or lost"));
    }

    void openErrorText_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("accessible");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("text");

        // Both of the first two rows report PermissionError, and accessible is what separates
        // them: a port the user may not open gets the dialout remedy, while a port another program
        // holds locked does not.
        QTest::newRow("no permission") << int(QSerialPort::PermissionError) << false
                                       << QStringLiteral("Permission denied") << DialoutText;
        QTest::newRow("held by another program")
            << int(QSerialPort::PermissionError) << true << QStringLiteral("Permission error while locking the device")
            << QStringLiteral("/dev/ttyUSB0 could not be opened (Permission error while locking the device). "
                              "Another program may be using it.");
        // Other errors pass the system's reason through unchanged.
        QTest::newRow("no such device") << int(QSerialPort::DeviceNotFoundError) << false
                                        << QStringLiteral("No such file or directory")
                                        << QStringLiteral("No such file or directory");
        QTest::newRow("other failure") << int(QSerialPort::OpenError) << true
                                       << QStringLiteral("Device is already open")
                                       << QStringLiteral("Device is already open");
    }

    void openErrorText()
    {
        QFETCH(int, error);
        QFETCH(bool, accessible);
        QFETCH(QString, reason);
        QFETCH(QString, text);
#ifndef Q_OS_LINUX
        if (error == QSerialPort::PermissionError && !accessible)
            QSKIP("the dialout remedy is given on Linux only");
#endif
        QCOMPARE(SerialTransport::openErrorText(static_cast<QSerialPort::SerialPortError>(error),
                                                QStringLiteral("/dev/ttyUSB0"), accessible, reason),
                 text);
    }

#ifdef Q_OS_LINUX
    // A pseudo-terminal with mode 000 exists, but nobody but root may open it.
    void portWithoutPermissionNamesTheRemedy()
    {
        int master = -1, slave = -1;
        char name[128];
        // openpty gives a real terminal device, whose node chmod can set to mode 000.
        QCOMPARE(openpty(&master, &slave, name, nullptr, nullptr), 0);
        const QString device = QString::fromLocal8Bit(name);
        QCOMPARE(chmod(name, 0), 0);

        // Root ignores mode bits, so as root the open runs in a child that has given up root.
        const QString reason = geteuid() == 0 ? openFailureWithoutRoot(device) : openFailure(device);
        // Both ends stay open through the attempt, so the device node exists while it is opened.
        close(slave);
        close(master);
        if (reason.isEmpty())
            QSKIP("the device opened in spite of its mode: this account overrides file permissions");
        QCOMPARE(reason, QString(DialoutText).replace(QStringLiteral("/dev/ttyUSB0"), device));
    }

    // The program's warning carries the same remedy (the command line prints it too).
    void linkWarningNamesTheRemedy()
    {
        int master = -1, slave = -1;
        char name[128];
        QCOMPARE(openpty(&master, &slave, name, nullptr, nullptr), 0);
        const QString device = QString::fromLocal8Bit(name);
        QCOMPARE(chmod(name, 0), 0);
        const QString warning = geteuid() == 0 ? openFailureWithoutRoot(device, linkWarning) : linkWarning(device);
        close(slave);
        close(master);
        if (warning.isEmpty())
            QSKIP("the device opened in spite of its mode: this account overrides file permissions");
        // openLink's warning is the plain port text, two carriage returns, then the transport's
        // reason, all as one message.
        QCOMPARE(warning, UiRetryPolicy::PortOpenFailedText + QStringLiteral("\r\r") +
                              QString(DialoutText).replace(QStringLiteral("/dev/ttyUSB0"), device));
    }

    // A missing port gets the plain warning: there is nothing to grant.
    void missingPortPlainWarning()
    {
        // The transport's reason is not appended here, unlike in the permission case.
        QCOMPARE(linkWarning(QStringLiteral("/dev/kd-no-such-port")), UiRetryPolicy::PortOpenFailedText);
    }

    // A port that does not exist keeps the system's reason.
    void missingPortKeepsTheReason()
    {
        const QString reason = openFailure(QStringLiteral("/dev/kd-no-such-port"));
        QVERIFY(!reason.isEmpty());
        QVERIFY2(!reason.contains(QLatin1String("dialout")), qPrintable(reason));
    }
#endif
};

QTEST_GUILESS_MAIN(TestSerialPermission)
#include "tst_serialpermission.moc"
