// The "Communication Setup" window against the virtual drive on a pseudo-terminal:
// going online, the field rules and their messages, the parity and stop-bit
// coupling, Test, and Cancel.

#include "app/commsetup.h"
#include "link/modbuslink.h"
#include "gui/link/commsetupdialog.h"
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

private:
    std::unique_ptr<CommSetupDialog> openWindow();
    void typeInto(QLineEdit *edit, const QString &text);
    void leave(QLineEdit *edit, QWidget *next);
    QString stored(const char *value) { return m_store->value(CommSettings::Group + QLatin1Char('/') + QLatin1String(value)).toString(); }

    QTemporaryDir m_runtime;
    SimProcess m_sim;
    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> m_store;
    CommSettings m_comm;
    ScriptedUi m_ui;
    std::unique_ptr<ModbusLink> m_link;
};

void TestSerialSetup::initTestCase()
{
    QVERIFY(m_runtime.isValid());
    // kdsim announces its pty in the private runtime folder; keep it to this test.
    qputenv("KD_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    QVERIFY2(m_sim.start({}), "kdsim did not start");
    QVERIFY(!m_sim.ptyPath().isEmpty());
}

void TestSerialSetup::init()
{
    m_sim.command(QStringLiteral("fault off"));
    m_store = std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("kd.ini")), QSettings::IniFormat);
    m_store->clear();
    m_comm = CommSettings();
    m_ui = ScriptedUi();
    m_link = std::make_unique<ModbusLink>(m_comm, m_ui);
}

void TestSerialSetup::cleanup()
{
    m_link.reset();
    m_store.reset();
}

std::unique_ptr<CommSetupDialog> TestSerialSetup::openWindow()
{
    auto w = std::make_unique<CommSetupDialog>(m_comm, *m_link, *m_store, m_ui);
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("the window did not become active");
    return w;
}

void TestSerialSetup::typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

void TestSerialSetup::leave(QLineEdit *edit, QWidget *next)
{
    QVERIFY(edit->hasFocus());
    next->setFocus(Qt::TabFocusReason);
}

void TestSerialSetup::goesOnlineWithTypedDevice()
{
    auto w = openWindow();
    QCOMPARE(w->windowTitle(), QStringLiteral("Communication Setup"));
    QCOMPARE(w->PageControl->currentIndex(), int(CommSetupDialog::SerialPage));
    QVERIFY(!w->PageControl->isTabVisible(CommSetupDialog::TcpPage));
    QCOMPARE(w->BaudBox->currentText(), QStringLiteral("19200"));
    QCOMPARE(w->ParityBox->currentText(), QStringLiteral("Even Parity"));

    w->PortBox->setFocus();
    w->PortBox->lineEdit()->selectAll();
    QTest::keyClicks(w->PortBox->lineEdit(), m_sim.ptyPath());
    w->DriveNetworkRadio->click();
    QTest::mouseClick(w->AcceptBtn, Qt::LeftButton);

    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QVERIFY(m_link->Online());
    QCOMPARE(m_ui.messages.size(), 0);
    QCOMPARE(m_comm.PortName, m_sim.ptyPath());
    QCOMPARE(m_comm.NetworkType, int(CommSettings::DriveNetwork));
    QCOMPARE(stored("PORTNAME"), m_sim.ptyPath());
    QCOMPARE(stored("TYPE"), QStringLiteral("2"));
    QCOMPARE(stored("PARITY"), QStringLiteral("2"));
    QCOMPARE(stored("STOPBITS"), QStringLiteral("1"));
    QCOMPARE(stored("BAUDRATE"), QStringLiteral("2"));
    QCOMPARE(m_link->ReadRegisterQuiet(1, CommSetup::TestRegister).Success, true);
}

void TestSerialSetup::portListOffersAnnouncedDrive()
{
    auto w = openWindow();
    bool found = false;
    for (int i = 0; i < w->PortBox->count(); ++i)
        if (w->PortBox->itemData(i).toString() == m_sim.ptyPath()) {
            found = true;
            QVERIFY2(w->PortBox->itemText(i).contains(QStringLiteral("KD virtual drive (kdsim)")),
                     qPrintable(w->PortBox->itemText(i)));
            // Choosing the listed entry means its device.
            w->PortBox->setCurrentIndex(i);
            QCOMPARE(w->Choices().Port, m_sim.ptyPath());
        }
    QVERIFY(found);
}

void TestSerialSetup::fieldWarnings_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("shown");

    const QString address = QStringLiteral("Address ranges from 1 - MAX_INVERTER_NETWORK");
    const QString response = QStringLiteral("Response delay range 1 - 2000 ms");
    const QString transmission = QStringLiteral("Transmission delay range 0 - 100 ms");
    QTest::newRow("address 0") << "address" << "0" << address << "1";
    QTest::newRow("address 255") << "address" << "255" << address << "1";
    QTest::newRow("address empty") << "address" << "" << address << "1";
    QTest::newRow("address 254") << "address" << "254" << QString() << "254";
    QTest::newRow("response 0") << "response" << "0" << response << "10";
    QTest::newRow("response 2001") << "response" << "2001" << response << "10";
    QTest::newRow("response 2000") << "response" << "2000" << QString() << "2000";
    QTest::newRow("serial transmission 101") << "transmission" << "101" << transmission << "1";
    QTest::newRow("serial transmission 0") << "transmission" << "0" << QString() << "0";
    QTest::newRow("tcp transmission 150") << "tcptransmission" << "150" << transmission << "1";
    QTest::newRow("tcp transmission 100") << "tcptransmission" << "100" << QString() << "100";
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
    auto w = openWindow();
    QLineEdit *edit = field == QLatin1String("address") ? w->AddressEdit
        : field == QLatin1String("response")            ? w->ResponseDelayEdit
        : field == QLatin1String("transmission")        ? w->TransmissionDelayEdit
                                                        : w->TcpTransmissionDelayEdit;
    QWidget *next = field == QLatin1String("tcptransmission") ? static_cast<QWidget *>(w->IpEdit) : w->BaudBox;
    typeInto(edit, typed);
    QCOMPARE(edit->text(), typed);
    leave(edit, next);

    if (warning.isEmpty()) {
        QCOMPARE(m_ui.messages.size(), 0);
        QCOMPARE(m_ui.beeps, 0);
    } else {
        QCOMPARE(m_ui.messages.size(), 1);
        QCOMPARE(m_ui.messages[0].kind, Ui::Warning);
        QCOMPARE(m_ui.messages[0].text, warning);
        QCOMPARE(m_ui.messages[0].buttons, int(Ui::Ok));
        QCOMPARE(m_ui.beeps, 1);
    }
    QCOMPARE(edit->text(), shown);
    // A field's value never reaches the settings before Accept or Test.
    QCOMPARE(m_comm.Address, 1);
    QCOMPARE(m_comm.ResponseDelayMs, 10);
}

void TestSerialSetup::keysOutsideTheFieldsAreDropped()
{
    auto w = openWindow();
    typeInto(w->AddressEdit, QStringLiteral("1a2-"));
    QCOMPARE(w->AddressEdit->text(), QStringLiteral("12"));
    QCOMPARE(m_ui.beeps, 2);
    typeInto(w->ResponseDelayEdit, QStringLiteral("123456"));
    QCOMPARE(w->ResponseDelayEdit->text(), QStringLiteral("1234")); // four digits at most
    // The IP address field takes digits and dots, and drops the rest silently.
    const int beeps = m_ui.beeps;
    typeInto(w->IpEdit, QStringLiteral("10.x0.0.7 "));
    QCOMPARE(w->IpEdit->text(), QStringLiteral("10.0.0.7"));
    QCOMPARE(m_ui.beeps, beeps);
}

void TestSerialSetup::parityAndStopBitsCouple_data()
{
    QTest::addColumn<bool>("onParity"); // the key goes to the parity box, else to the stop-bit box
    QTest::addColumn<int>("startParity");
    QTest::addColumn<int>("startStop");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("parity");
    QTest::addColumn<QString>("stop");

    QTest::newRow("no parity") << true << 2 << 0 << int(Qt::Key_Home) << "No Parity" << "2 Stop Bits";
    QTest::newRow("odd parity") << true << 0 << 1 << int(Qt::Key_Down) << "Odd Parity" << "1 Stop Bit";
    QTest::newRow("even parity") << true << 0 << 1 << int(Qt::Key_End) << "Even Parity" << "1 Stop Bit";
    QTest::newRow("two stop bits") << false << 1 << 0 << int(Qt::Key_Down) << "No Parity" << "2 Stop Bits";
    QTest::newRow("one stop bit") << false << 0 << 1 << int(Qt::Key_Up) << "Even Parity" << "1 Stop Bit";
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
    w->ParityBox->setCurrentIndex(startParity);
    w->StopBitsBox->setCurrentIndex(startStop);
    QComboBox *box = onParity ? w->ParityBox : w->StopBitsBox;
    box->setFocus();
    QTest::keyClick(box, Qt::Key(key));
    QCOMPARE(w->ParityBox->currentText(), parity);
    QCOMPARE(w->StopBitsBox->currentText(), stop);
}

void TestSerialSetup::missingParityShowsEvenAndOneStopBit()
{
    m_store->setValue(CommSettings::Group + QStringLiteral("/STOPBITS"), QStringLiteral("2"));
    m_comm.Parity = CommSettings::NoParity;
    auto w = openWindow();
    QCOMPARE(w->ParityBox->currentText(), QStringLiteral("Even Parity"));
    QCOMPARE(w->StopBitsBox->currentText(), QStringLiteral("1 Stop Bit"));
}

void TestSerialSetup::testReadsTenTimes()
{
    auto w = openWindow();
    w->PortBox->setEditText(m_sim.ptyPath());
    QList<int> bar;
    QList<bool> lights;
    QList<bool> acceptEnabled;
    connect(w->LedBar, &QProgressBar::valueChanged, this, [&](int v) {
        bar << v;
        lights << w->RxLight->property("lit").toBool();
        acceptEnabled << w->AcceptBtn->isEnabled();
    });
    const int before = m_sim.value(QStringLiteral("requests"));
    QTest::mouseClick(w->TestBtn, Qt::LeftButton);

    QCOMPARE(bar, QList<int>({10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    QCOMPARE(lights, QList<bool>(10, true));
    QCOMPARE(acceptEnabled, QList<bool>(10, false));
    QCOMPARE(w->PercentLabel->text(), QStringLiteral("100 %"));
    QCOMPARE(m_sim.value(QStringLiteral("requests")) - before, 10);
    QVERIFY(!w->RxLight->property("lit").toBool());
    QVERIFY(w->AcceptBtn->isEnabled() && w->CancelBtn->isEnabled() && w->PageControl->isEnabled());
    QVERIFY(m_ui.commErrors.isEmpty());
    QVERIFY(m_link->Online());
    // Test keeps the port and the address out of the settings, and saves nothing.
    QVERIFY(m_comm.PortName.isEmpty());
    QVERIFY(m_store->allKeys().isEmpty());
    QVERIFY(w->isVisible());
}

void TestSerialSetup::testStopsAtFirstFailure_data()
{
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
    w->PortBox->setEditText(m_sim.ptyPath());
    if (goodReads == 0)
        QCOMPARE(m_sim.command(QStringLiteral("fault noreply always")), QStringLiteral("OK"));
    else
        connect(w->LedBar, &QProgressBar::valueChanged, this, [&](int v) {
            if (v == goodReads * 10)
                m_sim.command(QStringLiteral("fault noreply always"));
        });
    QTest::mouseClick(w->TestBtn, Qt::LeftButton);

    QCOMPARE(w->PercentLabel->text(), percent);
    QCOMPARE(w->LedBar->value(), goodReads * 10);
    QCOMPARE(m_ui.commErrors.size(), 1); // one error dialog, answered Abort, ends the test
    QVERIFY(!w->RxLight->property("lit").toBool());
    QVERIFY(w->TestBtn->isEnabled());
}

void TestSerialSetup::acceptWithAddressZeroAppliesNothing()
{
    auto w = openWindow();
    w->PortBox->setEditText(m_sim.ptyPath());
    w->AddressEdit->setText(QStringLiteral("0"));
    w->BaudBox->setCurrentIndex(0);
    w->AcceptBtn->click();

    QCOMPARE(m_ui.texts(), QStringList({QStringLiteral("Address ranges from 1 - MAX_INVERTER_NETWORK")}));
    QCOMPARE(m_ui.beeps, 1);
    QVERIFY(!w->isVisible());
    QVERIFY(!m_link->Online());
    // The settings in memory were saved as they were.
    QCOMPARE(stored("ADDRESS"), QStringLiteral("1"));
    QCOMPARE(stored("BAUDRATE"), QStringLiteral("2"));
    QCOMPARE(stored("PORTNAME"), QString());
}

void TestSerialSetup::unopenablePortAsksToIgnore()
{
    const QString missing = m_dir.filePath(QStringLiteral("no-such-tty"));
    auto w = openWindow();
    w->PortBox->setEditText(missing);
    m_ui.answers = {Ui::Ok, Ui::No};
    w->AcceptBtn->click();
    QCOMPARE(m_ui.texts(), QStringList({QStringLiteral("Unable to open the selected Communication port!"),
                                        QStringLiteral("Communication port not opened!, Ignore?")}));
    QCOMPARE(m_ui.messages[1].kind, Ui::Error);
    QCOMPARE(m_ui.messages[1].buttons, int(Ui::Yes | Ui::No));
    QVERIFY(w->isVisible());
    QVERIFY(m_store->allKeys().isEmpty());

    m_ui.answers = {Ui::Ok, Ui::Yes};
    w->AcceptBtn->click();
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QVERIFY(!m_link->Online());
    QCOMPARE(stored("PORTNAME"), missing);
}

void TestSerialSetup::cancelRestoresStoredSettings()
{
    {
        auto w = openWindow();
        w->PortBox->setEditText(m_sim.ptyPath());
        w->AcceptBtn->click();
        QVERIFY(m_link->Online());
    }
    const QStringList keys = m_store->allKeys();
    QMap<QString, QVariant> before;
    for (const QString &k : keys)
        before[k] = m_store->value(k);

    auto w = openWindow();
    QVERIFY(w->OnlineAtShow());
    w->BaudBox->setCurrentIndex(3);
    typeInto(w->AddressEdit, QStringLiteral("7"));
    typeInto(w->ResponseDelayEdit, QStringLiteral("50"));
    w->RtsCheck->setFocus();
    QTest::mouseClick(w->TestBtn, Qt::LeftButton); // no station 7: the test fails
    QCOMPARE(m_ui.commErrors.size(), 1);
    QCOMPARE(m_comm.ResponseDelayMs, 50);

    QTest::mouseClick(w->CancelBtn, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Rejected));
    QCOMPARE(m_comm.ResponseDelayMs, 10);
    QCOMPARE(m_comm.BaudIndex, 2);
    QCOMPARE(m_comm.Address, 1);
    QCOMPARE(w->BaudBox->currentText(), QStringLiteral("19200"));
    QCOMPARE(w->AddressEdit->text(), QStringLiteral("1"));
    // Online before: the stored settings went back on the link.
    QVERIFY(m_link->Online());
    QVERIFY(m_link->ReadRegisterQuiet(1, CommSetup::TestRegister).Success);
    for (const QString &k : keys)
        QCOMPARE(m_store->value(k), before[k]);
    QCOMPARE(m_store->allKeys(), keys);
}

void TestSerialSetup::cancelAfterTestWhileOfflineClosesLink()
{
    auto w = openWindow();
    QVERIFY(!w->OnlineAtShow());
    w->PortBox->setEditText(m_sim.ptyPath());
    QTest::mouseClick(w->TestBtn, Qt::LeftButton);
    QCOMPARE(w->PercentLabel->text(), QStringLiteral("100 %"));
    QVERIFY(m_link->Online());
    QTest::keyClick(w.get(), Qt::Key_Escape); // Escape cancels as the button does
    QVERIFY(!w->isVisible());
    QVERIFY(!m_link->Online());
    QVERIFY(!m_link->PortOpen());
    QVERIFY(m_store->allKeys().isEmpty());
}

void TestSerialSetup::serialTransmissionDelayIsApplied()
{
    m_store->setValue(CommSettings::Group + QStringLiteral("/MEDIUM"), QStringLiteral("1"));
    auto w = openWindow();
    QCOMPARE(w->PageControl->currentIndex(), int(CommSetupDialog::TcpPage));
    w->PageControl->setCurrentIndex(CommSetupDialog::SerialPage);
    w->PortBox->setEditText(m_sim.ptyPath());
    typeInto(w->TransmissionDelayEdit, QStringLiteral("7"));
    typeInto(w->TcpTransmissionDelayEdit, QStringLiteral("42"));
    w->AcceptBtn->click();
    QVERIFY(m_link->Online());
    QCOMPARE(m_comm.Medium, int(CommSettings::SerialLine));
    QCOMPARE(m_comm.RegisterOffset, qint16(0));
    QCOMPARE(m_comm.TransmissionDelayMs, 7);
    QCOMPARE(stored("TRANSMISSION_DELAY"), QStringLiteral("7"));
    QCOMPARE(stored("MEDIUM"), QStringLiteral("0"));
}

QTEST_MAIN(TestSerialSetup)
#include "tst_commsetupdialog.moc"
