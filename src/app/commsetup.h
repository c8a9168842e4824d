#pragma once

#include "link/commsettings.h"

#include <QString>

#include <functional>

class ModbusLink;
class QSettings;
class Ui;

// What the communication setup shows and the user edits. Text fields are kept
// as typed; the rules below decide what reaches CommSettings.
struct CommSetupChoices {
    int medium = CommSettings::SerialLine;       // the page: serial line, MODBUS/TCP or RTU over TCP
    int networkType = CommSettings::SingleDrive; // the connection type
    QString port;                                // the device, chosen or typed
    int baudIndex = 2;
    int stopBits = 1;
    int parity = CommSettings::EvenParity;
    int dataBits = 8;
    QString address;
    QString responseDelay;
    QString serialTransmissionDelay; // serial page
    QString tcpTransmissionDelay;    // Ethernet page
    QString rtuTcpTransmissionDelay; // RTU over TCP page
    QString ipAddress;
    QString rtuTcpHost; // the gateway
    QString rtuTcpPort;
    bool rtsControl = false;
    bool echoBack = false;

    QString transmissionDelayFor(int onMedium) const
    {
        return onMedium == CommSettings::ModbusTcp    ? tcpTransmissionDelay
               : onMedium == CommSettings::RtuOverTcp ? rtuTcpTransmissionDelay
                                                      : serialTransmissionDelay;
    }
};

// The rules of the "Communication Setup" window: field validation, the parity
// and stop-bit coupling, and what Accept, Test and Cancel do to the settings,
// the link and the settings store. The window only binds controls to a
// CommSetupChoices and calls these.
class CommSetup {
public:
    enum Field { AddressField, ResponseDelayField, TransmissionDelayField, GatewayPortField };

    static const QString PortNotOpenedQuestion; // "Communication port not opened!, Ignore?"
    static constexpr int TestReads = 10;

    // Whether the text is a valid value of the field, and the warning when not.
    static bool fieldValid(Field field, const QString &text);
    static QString fieldWarning(Field field);
    // A character always has eleven bits: parity and stop bits follow each other.
    static int stopBitsForParity(int parity);
    static int parityForStopBits(int stopBits);

    CommSetup(CommSettings &settings, ModbusLink &link, Ui &ui, QSettings &store);

    // Showing the window: loads the settings, remembers whether the link is
    // online now (for Cancel) and returns the choices to show.
    CommSetupChoices show();
    // The choices the in-memory settings give.
    CommSetupChoices choicesFromSettings() const;
    bool onlineAtShow() const { return m_onlineAtShow; }

    // Validates a field on entering or leaving it. Invalid: a beep, the field's
    // warning, and `text` shows the in-memory setting again.
    bool checkField(Field field, QString &text);

    // Switching pages selects the medium: an open link closes first.
    void selectMedium(int medium);
    void setEchoBack(bool on);
    // RTS control clicked: an open port drops what it holds.
    void rtsControlClicked();

    // Accept. True when the window is to close; false when the user refused to
    // go on without an open port (nothing saved). `choices` may be corrected
    // (an invalid address shows the in-memory one again).
    bool accept(CommSetupChoices &choices);

    // Test: up to ten reads of register 3017 on the address in the field.
    // `progress` gets 0 at the start and i*10 after the i-th good read; `lights`
    // the state of the Rx/Tx lights. Returns the number of good reads.
    int test(CommSetupChoices &choices, const std::function<void(int percent)> &progress,
             const std::function<void(bool on)> &lights);

    // Cancel. `choices` shows the stored settings again. True when the window is
    // to close.
    bool cancel(CommSetupChoices &choices);

private:
    // Applies the choices to the link for their medium (Accept's steps, and
    // Cancel's re-apply). False when the port did not open and the user did not
    // ignore that.
    bool apply(CommSetupChoices &choices, bool *addressRejected);
    void reopenLink();
    bool askIgnoreClosedPort();
    void takeDelays(const CommSetupChoices &choices, int medium);

    CommSettings &m_settings;
    ModbusLink &m_link;
    Ui &m_ui;
    QSettings &m_store;
    bool m_onlineAtShow = false;
};
