// The "Communication Setup" window against the virtual drive on a pseudo-terminal:
// going online, the field rules and their messages, the parity and stop-bit
// coupling, Test, and Cancel; and RTU frames over TCP to kdsim's gateway server.

#include "app/commsetup.h"
#include "drive/uiretrypolicy.h"
#include "gui/link/commsetupdialog.h"
#include "link/modbuslink.h"
#include "protocol/driveregisters.h"
#include "scriptedui.h"
#include "simprocess.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// One kdsim process, started in initTestCase, serves every test; init rebuilds the settings file,
// the in-memory settings, the scripted UI and the link before each test, so no test sees another's
// state.
class TestSerialSetup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void goesOnlineWithTypedDevice();
    void portListOffersAnnouncedDrive();
    void fieldWarnings_data();
    void fieldWarnings();
    void keysOutsideTheFieldsAreDropped();
    void parityAndStopBitsCouple_data();
    void parityAndStopBitsCouple();
    void missingParityShowsEvenAndOneStopBit();
    void testReadsTenTimes();
    void testStopsAtFirstFailure_data();
    void testStopsAtFirstFailure();
    void acceptWithAddressZeroAppliesNothing();
    void unopenablePortAsksToIgnore();
    void cancelRestoresStoredSettings();
    void cancelAfterTestWhileOfflineClosesLink();
    void serialTransmissionDelayIsApplied();
    void goesOnlineThroughRtuGateway();
    void fitsSmallScreenOnEveryPage();

private:
    std::unique_ptr<CommSetupDialog> openWindow();
    void typeInto(QLineEdit *edit, const QString &text);
    void leave(QLineEdit *edit, QWidget *next);
    // A key that is absent reads back as an empty QString, which the PORTNAME check after a
    // refused Accept relies on.
    QString stored(const char *value)
    {
        return m_store->value(CommSettings::Group + QLatin1Char('/') + QLatin1String(value)).toString();
    }

    // m_sim is declared after m_runtime, so it is destroyed first and the announcing folder still
    // exists while m_sim is torn down.
    QTemporaryDir m_runtime;
    SimProcess m_sim;
    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> m_store;
    CommSettings m_comm;
    ScriptedUi m_ui;
    // m_policy is built from m_ui once; init assigns a fresh ScriptedUi into that same m_ui object
    // rather than creating a new one.
    UiRetryPolicy m_policy{m_ui};
    // Rebuilt in init from m_comm and m_policy, and released in cleanup.
    std::unique_ptr<ModbusLink> m_link;
};

void TestSerialSetup::initTestCase()
{
    // KD_RUNTIME_DIR must be set before m_sim.start so the kdsim process inherits it and announces
    // its pty there.
    QVERIFY(m_runtime.isValid());
    // kdsim announces its pty in the private runtime folder; keep it to this test.
    qputenv("KD_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    QVERIFY2(m_sim.start({}), "kdsim did not start");
    QVERIFY(!m_sim.ptyPath().isEmpty());
}

void TestSerialSetup::init()
{
    // Clears any fault an earlier test left on the drive, such as the "fault noreply always" set
    // by testStopsAtFirstFailure.
    m_sim.command(QStringLiteral("fault off"));
    // The file path is the same for every test; clear() empties it, and the tests that check
    // allKeys().isEmpty() rely on that.
    m_store = std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("kd.ini")), QSettings::IniFormat);
    m_store->clear();
    // m_comm is reset before the link is built from it in the next lines.
    m_comm = CommSettings();
    m_ui = ScriptedUi();
    m_link = std::make_unique<ModbusLink>(m_comm, m_policy);
}

void TestSerialSetup::cleanup()
{
    // The link is released before the store; init creates both again.
    m_link.reset();
    m_store.reset();
}

// The window works on this test's settings, link, store and scripted UI; if it never becomes
// active only a warning is printed, and the tests that depend on focus may then fail.
std::unique_ptr<CommSetupDialog> TestSerialSetup::openWindow()
{
    auto w = std::make_unique<CommSetupDialog>(m_comm, *m_link, *m_store, m_ui);
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("the window did not become active");
    return w;
}

// Select all then Backspace clears the field, and keyClicks types one character at a time, so the
// field's key filtering and beeps apply as they would for a user.
void TestSerialSetup::typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Moving focus to next is what triggers the field's check on leaving; a failing QVERIFY here
// returns only from this helper.
void TestSerialSetup::leave(QLineEdit *edit, QWidget *next)
{
    QVERIFY(edit->hasFocus());
    next->setFocus(Qt::TabFocusReason);
}

void TestSerialSetup::goesOnlineWithTypedDevice()
{
    auto w = openWindow();
    QCOMPARE(w->windowTitle(), QStringLiteral("Communication Setup"));
    // With no MEDIUM stored the window opens on the serial page and the MODBUS/TCP page is hidden.
    QCOMPARE(w->pageControl->currentIndex(), int(CommSetupDialog::SerialPage));
    QVERIFY(!w->pageControl->isTabVisible(CommSetupDialog::TcpPage));
    QCOMPARE(w->baudBox->currentText(), QStringLiteral("19200"));
    QCOMPARE(w->parityBox->currentText(), QStringLiteral("Even Parity"));

    w->portBox->setFocus();
    w->portBox->lineEdit()->selectAll();
    // The port box is editable, so a device path typed into its line edit is used even though it
    // is not one of the listed entries.
    QTest::keyClicks(w->portBox->lineEdit(), m_sim.ptyPath());
    w->driveNetworkRadio->click();
    QTest::mouseClick(w->acceptBtn, Qt::LeftButton);

    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QVERIFY(m_link->online());
    QCOMPARE(m_ui.messages.size(), 0);
    QCOMPARE(m_comm.portName, m_sim.ptyPath());
    QCOMPARE(m_comm.networkType, int(CommSettings::DriveNetwork));
    QCOMPARE(stored("PORTNAME"), m_sim.ptyPath());
    // The store holds indices, not texts: TYPE 2 for the drive network, PARITY 2 for Even Parity,
    // and BAUDRATE 2, which the window shows as 19200.
    QCOMPARE(stored("TYPE"), QStringLiteral("2"));
    QCOMPARE(stored("PARITY"), QStringLiteral("2"));
    QCOMPARE(stored("STOPBITS"), QStringLiteral("1"));
    QCOMPARE(stored("BAUDRATE"), QStringLiteral("2"));
    // A quiet read of station 1 shows the accepted settings really reach kdsim over the pty.
    QCOMPARE(m_link->readRegisterQuiet(1, DriveRegister::CommTest).success, true);
}

void TestSerialSetup::portListOffersAnnouncedDrive()
{
    auto w = openWindow();
    bool found = false;
    // Each listed port carries its device path as item data and a description as its text.
    for (int i = 0; i < w->portBox->count(); ++i)
        if (w->portBox->itemData(i).toString() == m_sim.ptyPath()) {
            found = true;
            QVERIFY2(w->portBox->itemText(i).contains(QStringLiteral("KD virtual drive (kdsim)")),
                     qPrintable(w->portBox->itemText(i)));
            // Choosing the listed entry means its device.
            w->portBox->setCurrentIndex(i);
            QCOMPARE(w->choices().port, m_sim.ptyPath());
        }
    QVERIFY(found);
}

// field selects the line edit in fieldWarnings, typed is what is entered, warning is the expected
// message (empty for none), and shown is the field's text after leaving; for example "address 0"
// warns and falls back to "1".
void TestSerialSetup::fieldWarnings_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("shown");

    const QString address = QStringLiteral("Address ranges from 1 - MAX_INVERTER_NETWORK");
    const QString response = QStringLiteral("Response delay range 1 - 2000 ms");
    const QString transmission = QStringLiteral("Transmission delay range 0 - 100 ms");
    QTest::newRow("address 0") << "address"
                               << "0" << address << "1";
    QTest::newRow("address 255") << "address"
                                 << "255" << address << "1";
    QTest::newRow("address empty") << "address"
                                   << "" << address << "1";
    // Each range is probed on both sides of its limit: address 254 passes and 255 fails, response
    // delay 2000 passes and 2001 fails, transmission delay 0 passes and 101 fails, and gateway
    // port 65535 is the last valid value, since 65536 fails.
    QTest::newRow("address 254") << "address"
                                 << "254" << QString() << "254";
    QTest::newRow("response 0") << "response"
                                << "0" << response << "10";
    QTest::newRow("response 2001") << "response"
                                   << "2001" << response << "10";
    QTest::newRow("response 2000") << "response"
                                   << "2000" << QString() << "2000";
    QTest::newRow("serial transmission 101") << "transmission"
                                             << "101" << transmission << "1";
    QTest::newRow("serial transmission 0") << "transmission"
                                           << "0" << QString() << "0";
    QTest::newRow("tcp transmission 150") << "tcptransmission"
                                          << "150" << transmission << "1";
    QTest::newRow("tcp transmission 100") << "tcptransmission"
                                          << "100" << QString() << "100";
    const QString gatewayPort = QStringLiteral("Gateway port range 1 - 65535");
    QTest::newRow("gateway port 0") << "gatewayport"
                                    << "0" << gatewayPort << "502";
    QTest::newRow("gateway port 65536") << "gatewayport"
                                        << "65536" << gatewayPort << "502";
    QTest::newRow("gateway port 4001") << "gatewayport"
                                       << "4001" << QString() << "4001";
    QTest::newRow("gateway address 255") << "gatewayaddress"
                                         << "255" << address << "1";
    QTest::newRow("gateway response 0") << "gatewayresponse"
                                        << "0" << response << "10";
    QTest::newRow("gateway transmission 101") << "gatewaytransmission"
                                              << "101" << transmission << "1";
}

void TestSerialSetup::fieldWarnings()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    QFETCH(QString, shown);

    // The Ethernet page is offered only when MODBUS/TCP is stored.
    if (field == QLatin1String("tcptransmission"))
        m_store->setValue(CommSettings::Group + QStringLiteral("/MEDIUM"), QStringLiteral("1"));
    // The TCP transmission field exists only on the MODBUS/TCP page, which needs MEDIUM 1 stored
    // before the window opens.
    auto w = openWindow();
    const bool gateway = field.startsWith(QLatin1String("gateway"));
    // The gateway fields sit on the RTU over TCP page, which must be current for them to take
    // focus.
    if (gateway)
        w->pageControl->setCurrentIndex(CommSetupDialog::RtuTcpPage);
    const QMap<QString, QLineEdit *> edits{{"address", w->addressEdit},
                                           {"response", w->responseDelayEdit},
                                           {"transmission", w->transmissionDelayEdit},
                                           {"tcptransmission", w->tcpTransmissionDelayEdit},
                                           {"gatewayport", w->rtuPortEdit},
                                           {"gatewayaddress", w->rtuAddressEdit},
                                           {"gatewayresponse", w->rtuResponseDelayEdit},
                                           {"gatewaytransmission", w->rtuTransmissionDelayEdit}};
    QLineEdit *edit = edits.value(field);
    QVERIFY(edit);
    // next lies on the same page as the field, so focus can move to it and the leave check fires.
    QWidget *next = field == QLatin1String("tcptransmission") ? static_cast<QWidget *>(w->ipEdit)
                    : gateway                                 ? static_cast<QWidget *>(w->rtuHostEdit)
                                                              : w->baudBox;
    typeInto(edit, typed);
    // The typed text is shown unchanged before leaving, because the range is checked when focus
    // leaves, not per key.
    QCOMPARE(edit->text(), typed);
    leave(edit, next);

    if (warning.isEmpty()) {
        QCOMPARE(m_ui.messages.size(), 0);
        QCOMPARE(m_ui.beeps, 0);
    } else {
        // A refused value gives exactly one warning with only an Ok button, and one beep.
        QCOMPARE(m_ui.messages.size(), 1);
        QCOMPARE(m_ui.messages[0].kind, Ui::Warning);
        QCOMPARE(m_ui.messages[0].text, warning);
        QCOMPARE(m_ui.messages[0].buttons, int(Ui::Ok));
        QCOMPARE(m_ui.beeps, 1);
    }
    QCOMPARE(edit->text(), shown);
    // A field's value never reaches the settings before Accept or Test.
    QCOMPARE(m_comm.address, 1);
    QCOMPARE(m_comm.responseDelayMs, 10);
}

// The address field keeps digits only and beeps once for each other key: in "1a2-" the "a" and "-"
// are dropped, giving "12" and two beeps.
void TestSerialSetup::keysOutsideTheFieldsAreDropped()
{
    auto w = openWindow();
    typeInto(w->addressEdit, QStringLiteral("1a2-"));
    QCOMPARE(w->addressEdit->text(), QStringLiteral("12"));
    QCOMPARE(m_ui.beeps, 2);
    typeInto(w->responseDelayEdit, QStringLiteral("123456"));
    QCOMPARE(w->responseDelayEdit->text(), QStringLiteral("1234")); // four digits at most
    // The IP address field takes digits and dots, and drops the rest silently.
    const int beeps = m_ui.beeps;
    typeInto(w->ipEdit, QStringLiteral("10.x0.0.7 "));
    QCOMPARE(w->ipEdit->text(), QStringLiteral("10.0.0.7"));
    QCOMPARE(m_ui.beeps, beeps);
}

// The combo indices are 0 No Parity, 1 Odd, 2 Even and 0 one stop bit, 1 two; the rows show that
// No Parity forces two stop bits, Odd or Even forces one, two stop bits force No Parity, and one
// stop bit forces Even Parity.
void TestSerialSetup::parityAndStopBitsCouple_data()
{
    QTest::addColumn<bool>("onParity"); // the key goes to the parity box, else to the stop-bit box
    QTest::addColumn<int>("startParity");
    QTest::addColumn<int>("startStop");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("parity");
    QTest::addColumn<QString>("stop");

    QTest::newRow("no parity") << true << 2 << 0 << int(Qt::Key_Home) << "No Parity"
                               << "2 Stop Bits";
    QTest::newRow("odd parity") << true << 0 << 1 << int(Qt::Key_Down) << "Odd Parity"
                                << "1 Stop Bit";
    QTest::newRow("even parity") << true << 0 << 1 << int(Qt::Key_End) << "Even Parity"
                                 << "1 Stop Bit";
    QTest::newRow("two stop bits") << false << 1 << 0 << int(Qt::Key_Down) << "No Parity"
                                   << "2 Stop Bits";
    QTest::newRow("one stop bit") << false << 0 << 1 << int(Qt::Key_Up) << "Even Parity"
                                  << "1 Stop Bit";
}

void TestSerialSetup::parityAndStopBitsCouple()
{
    QFETCH(bool, onParity);
    QFETCH(int, startParity);
    QFETCH(int, startStop);
    QFETCH(int, key);
    QFETCH(QString, parity);
    QFETCH(QString, stop);

    auto w = openWindow();
    w->parityBox->setCurrentIndex(startParity);
    w->stopBitsBox->setCurrentIndex(startStop);
    QComboBox *box = onParity ? w->parityBox : w->stopBitsBox;
    box->setFocus();
    // A key on the focused combo changes its index as a user would, which sets off the coupling to
    // the other box.
    QTest::keyClick(box, Qt::Key(key));
    QCOMPARE(w->parityBox->currentText(), parity);
    QCOMPARE(w->stopBitsBox->currentText(), stop);
}

void TestSerialSetup::missingParityShowsEvenAndOneStopBit()
{
    // Memory says No Parity and the store says two stop bits, but with no PARITY stored the window
    // shows Even Parity and, through the coupling, one stop bit.
    m_store->setValue(CommSettings::Group + QStringLiteral("/STOPBITS"), QStringLiteral("2"));
    m_comm.parity = CommSettings::NoParity;
    auto w = openWindow();
    QCOMPARE(w->parityBox->currentText(), QStringLiteral("Even Parity"));
    QCOMPARE(w->stopBitsBox->currentText(), QStringLiteral("1 Stop Bit"));
}

void TestSerialSetup::testReadsTenTimes()
{
    auto w = openWindow();
    w->portBox->setEditText(m_sim.ptyPath());
    QList<int> bar;
    QList<bool> lights;
    QList<bool> acceptEnabled;
    // The slot records the light and the Accept button at each bar step; Test runs to its end
    // inside the mouse click, since the results are checked right after it.
    connect(w->ledBar, &QProgressBar::valueChanged, this, [&](int v) {
        bar << v;
        lights << w->rxLight->property("lit").toBool();
        acceptEnabled << w->acceptBtn->isEnabled();
    });
    // kdsim counts the requests it serves, so the difference shows exactly ten reads were sent.
    const int before = m_sim.value(QStringLiteral("requests"));
    QTest::mouseClick(w->testBtn, Qt::LeftButton);

    QCOMPARE(bar, QList<int>({10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    QCOMPARE(lights, QList<bool>(10, true));
    QCOMPARE(acceptEnabled, QList<bool>(10, false));
    QCOMPARE(w->percentLabel->text(), QStringLiteral("100 %"));
    QCOMPARE(m_sim.value(QStringLiteral("requests")) - before, 10);
    QVERIFY(!w->rxLight->property("lit").toBool());
    QVERIFY(w->acceptBtn->isEnabled() && w->cancelBtn->isEnabled() && w->pageControl->isEnabled());
    QVERIFY(m_ui.commErrors.isEmpty());
    // Test brings the link online even though nothing is applied to the settings or stored.
    QVERIFY(m_link->online());
    // Test keeps the port and the address out of the settings, and saves nothing.
    QVERIFY(m_comm.portName.isEmpty());
    QVERIFY(m_store->allKeys().isEmpty());
    QVERIFY(w->isVisible());
}

void TestSerialSetup::testStopsAtFirstFailure_data()
{
    // The bar moves ten per good read, so goodReads 3 ends the bar at 30 and the label at "30 %".
    QTest::addColumn<int>("goodReads"); // reads before the drive falls silent
    QTest::addColumn<QString>("percent");
    QTest::newRow("silent from the start") << 0 << "0 %";
    QTest::newRow("silent after three") << 3 << "30 %";
}

void TestSerialSetup::testStopsAtFirstFailure()
{
    QFETCH(int, goodReads);
    QFETCH(QString, percent);

    auto w = openWindow();
    w->portBox->setEditText(m_sim.ptyPath());
    if (goodReads == 0)
        QCOMPARE(m_sim.command(QStringLiteral("fault noreply always")), QStringLiteral("OK"));
    else
        connect(w->ledBar, &QProgressBar::valueChanged, this, [&](int v) {
            if (v == goodReads * 10)
                m_sim.command(QStringLiteral("fault noreply always"));
        });
    QTest::mouseClick(w->testBtn, Qt::LeftButton);

    QCOMPARE(w->percentLabel->text(), percent);
    QCOMPARE(w->ledBar->value(), goodReads * 10);
    QCOMPARE(m_ui.commErrors.size(), 1); // one error dialog, answered Abort, ends the test
    QVERIFY(!w->rxLight->property("lit").toBool());
    QVERIFY(w->testBtn->isEnabled());
}

void TestSerialSetup::acceptWithAddressZeroAppliesNothing()
{
    auto w = openWindow();
    // Address 0 is set directly, without leaving the field, so the range check happens on Accept
    // instead.
    w->portBox->setEditText(m_sim.ptyPath());
    w->addressEdit->setText(QStringLiteral("0"));
    w->baudBox->setCurrentIndex(0);
    w->acceptBtn->click();

    QCOMPARE(m_ui.texts(), QStringList({QStringLiteral("Address ranges from 1 - MAX_INVERTER_NETWORK")}));
    QCOMPARE(m_ui.beeps, 1);
    QVERIFY(!w->isVisible());
    QVERIFY(!m_link->online());
    // The settings in memory were saved as they were.
    QCOMPARE(stored("ADDRESS"), QStringLiteral("1"));
    QCOMPARE(stored("BAUDRATE"), QStringLiteral("2"));
    QCOMPARE(stored("PORTNAME"), QString());
}

void TestSerialSetup::unopenablePortAsksToIgnore()
{
    // A path inside the test's folder that does not exist, so opening it fails.
    const QString missing = m_dir.filePath(QStringLiteral("no-such-tty"));
    auto w = openWindow();
    w->portBox->setEditText(missing);
    // Scripted answers are used in order: Ok for the "unable to open" message, then No to the
    // Ignore question, which keeps the window open and stores nothing.
    m_ui.answers = {Ui::Ok, Ui::No};
    w->acceptBtn->click();
    QCOMPARE(m_ui.texts(), QStringList({QStringLiteral("Unable to open the selected Communication port!"),
                                        QStringLiteral("Communication port not opened!, Ignore?")}));
    QCOMPARE(m_ui.messages[1].kind, Ui::Error);
    QCOMPARE(m_ui.messages[1].buttons, int(Ui::Yes | Ui::No));
    QVERIFY(w->isVisible());
    QVERIFY(m_store->allKeys().isEmpty());

    // Answering Yes to Ignore accepts the window with the link offline and stores the port that
    // could not be opened.
    m_ui.answers = {Ui::Ok, Ui::Yes};
    w->acceptBtn->click();
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QVERIFY(!m_link->online());
    QCOMPARE(stored("PORTNAME"), missing);
}

void TestSerialSetup::cancelRestoresStoredSettings()
{
    {
        // The inner block goes online and stores the settings, and its window is destroyed before
        // the snapshot below.
        auto w = openWindow();
        w->portBox->setEditText(m_sim.ptyPath());
        w->acceptBtn->click();
        QVERIFY(m_link->online());
    }
    // Every stored key and value is recorded so that Cancel can be shown to leave the store
    // exactly as it was.
    const QStringList keys = m_store->allKeys();
    QMap<QString, QVariant> before;
    for (const QString &k : keys)
        before[k] = m_store->value(k);

    auto w = openWindow();
    // onlineAtShow records whether the link was online when the window opened, and Cancel acts on
    // that.
    QVERIFY(w->onlineAtShow());
    w->baudBox->setCurrentIndex(3);
    typeInto(w->addressEdit, QStringLiteral("7"));
    typeInto(w->responseDelayEdit, QStringLiteral("50"));
    w->rtsCheck->setFocus();
    // Test applies the edited fields to m_comm before reading, which the response delay of 50
    // shows even though station 7 fails.
    QTest::mouseClick(w->testBtn, Qt::LeftButton); // no station 7: the test fails
    QCOMPARE(m_ui.commErrors.size(), 1);
    QCOMPARE(m_comm.responseDelayMs, 50);

    // Cancel puts m_comm and the fields back to the stored values and, since the link was online
    // at show, reconnects it with those settings.
    QTest::mouseClick(w->cancelBtn, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Rejected));
    QCOMPARE(m_comm.responseDelayMs, 10);
    QCOMPARE(m_comm.baudIndex, 2);
    QCOMPARE(m_comm.address, 1);
    QCOMPARE(w->baudBox->currentText(), QStringLiteral("19200"));
    QCOMPARE(w->addressEdit->text(), QStringLiteral("1"));
    // Online before: the stored settings went back on the link.
    QVERIFY(m_link->online());
    QVERIFY(m_link->readRegisterQuiet(1, DriveRegister::CommTest).success);
    for (const QString &k : keys)
        QCOMPARE(m_store->value(k), before[k]);
    QCOMPARE(m_store->allKeys(), keys);
}

void TestSerialSetup::cancelAfterTestWhileOfflineClosesLink()
{
    auto w = openWindow();
    // The link was offline when the window opened; Test brings it online, and Cancel closes both
    // the link and the port again.
    QVERIFY(!w->onlineAtShow());
    w->portBox->setEditText(m_sim.ptyPath());
    QTest::mouseClick(w->testBtn, Qt::LeftButton);
    QCOMPARE(w->percentLabel->text(), QStringLiteral("100 %"));
    QVERIFY(m_link->online());
    QTest::keyClick(w.get(), Qt::Key_Escape); // Escape cancels as the button does
    QVERIFY(!w->isVisible());
    QVERIFY(!m_link->online());
    QVERIFY(!m_link->portOpen());
    QVERIFY(m_store->allKeys().isEmpty());
}

void TestSerialSetup::serialTransmissionDelayIsApplied()
{
    // MEDIUM 1 makes the window open on the MODBUS/TCP page; switching to the serial page and
    // accepting stores MEDIUM 0.
    m_store->setValue(CommSettings::Group + QStringLiteral("/MEDIUM"), QStringLiteral("1"));
    auto w = openWindow();
    QCOMPARE(w->pageControl->currentIndex(), int(CommSetupDialog::TcpPage));
    w->pageControl->setCurrentIndex(CommSetupDialog::SerialPage);
    w->portBox->setEditText(m_sim.ptyPath());
    typeInto(w->transmissionDelayEdit, QStringLiteral("7"));
    // The 42 typed on the TCP page is not applied, because the serial page is the one accepted, so
    // the serial value 7 is kept.
    typeInto(w->tcpTransmissionDelayEdit, QStringLiteral("42"));
    w->acceptBtn->click();
    QVERIFY(m_link->online());
    QCOMPARE(m_comm.medium, int(CommSettings::SerialLine));
    QCOMPARE(m_comm.registerOffset, qint16(0));
    QCOMPARE(m_comm.transmissionDelayMs, 7);
    QCOMPARE(stored("TRANSMISSION_DELAY"), QStringLiteral("7"));
    QCOMPARE(stored("MEDIUM"), QStringLiteral("0"));
}

void TestSerialSetup::goesOnlineThroughRtuGateway()
{
    SimProcess gateway;
    // A second kdsim serves station 3 over RTU over TCP; port 0 lets it pick a free port, which
    // rtuTcpHost and rtuTcpPort report.
    QVERIFY(gateway.start({"--stations", "3", "--rtu-tcp", "127.0.0.1:0"}));
    // Puts 4660 in register 3017 of station 3, which the read through the link must return after
    // Accept.
    QVERIFY(gateway.command(QStringLiteral("set 3 3017 4660")).startsWith(QLatin1String("OK")));
    {
        auto w = openWindow();
        // The gateway's page is always offered; it shares the address with the serial page.
        QVERIFY(w->pageControl->isTabVisible(CommSetupDialog::RtuTcpPage));
        QCOMPARE(w->pageControl->tabText(CommSetupDialog::RtuTcpPage), QStringLiteral("MODBUS RTU over TCP"));
        // The address and the drive network choice made on the serial page show up on the gateway
        // page, which starts with port 502.
        typeInto(w->addressEdit, QStringLiteral("3"));
        w->driveNetworkRadio->click();
        w->pageControl->setCurrentIndex(CommSetupDialog::RtuTcpPage);
        QCOMPARE(w->rtuAddressEdit->text(), QStringLiteral("3"));
        QVERIFY(w->rtuDriveNetworkRadio->isChecked());
        QCOMPARE(w->rtuPortEdit->text(), QStringLiteral("502"));
        typeInto(w->rtuHostEdit, gateway.rtuTcpHost());
        typeInto(w->rtuPortEdit, QString::number(gateway.rtuTcpPort()));
        // The direct link choice is stored as TYPE 0 and gives networkType SingleDrive.
        w->rtuDirectLinkRadio->click();

        QTest::mouseClick(w->testBtn, Qt::LeftButton);
        QCOMPARE(w->percentLabel->text(), QStringLiteral("100 %"));
        QVERIFY(m_ui.commErrors.isEmpty());

        QTest::mouseClick(w->acceptBtn, Qt::LeftButton);
        QCOMPARE(w->result(), int(QDialog::Accepted));
    }
    QVERIFY(m_link->online());
    QCOMPARE(m_ui.messages.size(), 0);
    QCOMPARE(m_comm.medium, int(CommSettings::RtuOverTcp));
    QCOMPARE(m_comm.registerOffset, qint16(0));
    QCOMPARE(m_comm.networkType, int(CommSettings::SingleDrive));
    QCOMPARE(m_comm.address, 3);
    const RegisterRead r = m_link->readRegister(3, DriveRegister::CommTest);
    QVERIFY(r.success);
    QCOMPARE(r.value, quint16(4660));
    QCOMPARE(stored("MEDIUM"), QStringLiteral("1"));
    QCOMPARE(stored("RTU_TCP"), QStringLiteral("1"));
    QCOMPARE(stored("RTU_TCP_HOST"), gateway.rtuTcpHost());
    QCOMPARE(stored("RTU_TCP_PORT"), QString::number(gateway.rtuTcpPort()));
    QCOMPARE(stored("TYPE"), QStringLiteral("0"));

    // Shown again on the gateway's page with what was stored.
    auto w = openWindow();
    QCOMPARE(w->pageControl->currentIndex(), int(CommSetupDialog::RtuTcpPage));
    QCOMPARE(w->rtuHostEdit->text(), gateway.rtuTcpHost());
    QCOMPARE(w->rtuPortEdit->text(), QString::number(gateway.rtuTcpPort()));
    QCOMPARE(w->rtuAddressEdit->text(), QStringLiteral("3"));
    QVERIFY(w->rtuDirectLinkRadio->isChecked());
    QTest::mouseClick(w->cancelBtn, Qt::LeftButton);
    QVERIFY(m_link->online());
    // The link is closed here, while the gateway process is still alive; it is destroyed when the
    // function returns.
    m_link->closeLink();
}

void TestSerialSetup::fitsSmallScreenOnEveryPage()
{
    // What a 1024x768 screen leaves a window, less its frame and a task bar.
    const QSize room(1016, 700);
    // MEDIUM 1 is stored so that the MODBUS/TCP page is shown and can be measured along with the
    // other two.
    m_store->setValue(CommSettings::Group + QStringLiteral("/MEDIUM"), QStringLiteral("1"));
    auto w = openWindow();
    for (int page : {CommSetupDialog::SerialPage, CommSetupDialog::TcpPage, CommSetupDialog::RtuTcpPage}) {
        w->pageControl->setCurrentIndex(page);
        // adjustSize shrinks the window to the current page's size hint, and processEvents lets
        // the layout settle before it is measured.
        w->adjustSize();
        QApplication::processEvents();
        QVERIFY2(w->width() <= room.width() && w->height() <= room.height(),
                 qPrintable(QStringLiteral("page %1: %2x%3").arg(page).arg(w->width()).arg(w->height())));
        // Every button the page shows lies inside the window.
        const QRect inside(QPoint(0, 0), w->size());
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            if (b->isVisible())
                QVERIFY2(inside.contains(QRect(b->mapTo(w.get(), QPoint(0, 0)), b->size())), qPrintable(b->text()));
    }
}

QTEST_MAIN(TestSerialSetup)
#include "tst_commsetupdialog.moc"
