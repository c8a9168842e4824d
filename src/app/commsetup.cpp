#include "app/commsetup.h"
#include "protocol/driveregisters.h"

#include "core/ui.h"
#include "link/linktransport.h"
#include "link/modbuslink.h"
#include "link/portlist.h"

#include <QSettings>

const QString CommSetup::PortNotOpenedQuestion = QStringLiteral("Communication port not opened!, Ignore?");

namespace {

struct FieldRule {
    int lo, hi;
    const char *warning;
};

FieldRule ruleOf(CommSetup::Field field)
{
    switch (field) {
    case CommSetup::AddressField: return {1, 254, "Address ranges from 1 - MAX_INVERTER_NETWORK"};
    case CommSetup::ResponseDelayField: return {1, 2000, "Response delay range 1 - 2000 ms"};
    case CommSetup::GatewayPortField: return {1, 65535, "Gateway port range 1 - 65535"};
    case CommSetup::TransmissionDelayField: break;
    }
    return {0, 100, "Transmission delay range 0 - 100 ms"};
}

// The field's number, or -1 when the text is not one (the fields hold digits only).
int numberOf(const QString &text)
{
    if (text.isEmpty() || text.size() > 9)
        return -1;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    return text.toInt();
}

// The field's value when valid, else the fallback.
int valueOr(CommSetup::Field field, const QString &text, int fallback)
{
    return CommSetup::fieldValid(field, text) ? numberOf(text) : fallback;
}

// The medium a choice names; the reserved media have no page and mean the serial line.
int mediumOf(int choice)
{
    return choice == CommSettings::ModbusTcp || choice == CommSettings::RtuOverTcp ? choice : CommSettings::SerialLine;
}

} // namespace

bool CommSetup::fieldValid(Field field, const QString &text)
{
    const FieldRule rule = ruleOf(field);
    const int n = numberOf(text);
    return n >= rule.lo && n <= rule.hi;
}

QString CommSetup::fieldWarning(Field field)
{
    return QString::fromLatin1(ruleOf(field).warning);
}

int CommSetup::stopBitsForParity(int parity)
{
    return parity == CommSettings::NoParity ? 2 : 1;
}

int CommSetup::parityForStopBits(int stopBits)
{
    return stopBits == 2 ? CommSettings::NoParity : CommSettings::EvenParity;
}

CommSetup::CommSetup(CommSettings &settings, ModbusLink &link, Ui &ui, QSettings &store)
    : m_settings(settings), m_link(link), m_ui(ui), m_store(store)
{}

CommSetupChoices CommSetup::show()
{
    m_settings.loadBaud(m_store);
    m_onlineAtShow = m_link.online();
    return choicesFromSettings();
}

CommSetupChoices CommSetup::choicesFromSettings() const
{
    CommSetupChoices c;
    // The reserved media have no page: they show the serial one.
    c.medium = mediumOf(m_settings.medium);
    c.networkType = m_settings.networkType;
    c.port = m_settings.portDevice();
    c.baudIndex = m_settings.baudIndex;
    c.parity = m_settings.parity;
    // The parity shown decides the stop bits, so a character always has eleven bits.
    c.stopBits = stopBitsForParity(m_settings.parity);
    c.dataBits = m_settings.dataBits;
    c.address = QString::number(m_settings.address);
    c.responseDelay = QString::number(m_settings.responseDelayMs);
    c.serialTransmissionDelay = QString::number(m_settings.transmissionDelayMs);
    c.tcpTransmissionDelay = c.serialTransmissionDelay;
    c.rtuTcpTransmissionDelay = c.serialTransmissionDelay;
    c.ipAddress = m_settings.ipAddress;
    c.rtuTcpHost = m_settings.rtuTcpHost;
    c.rtuTcpPort = QString::number(m_settings.rtuTcpPort);
    c.rtsControl = m_settings.rtsControl;
    c.echoBack = m_settings.echoBack;
    return c;
}

bool CommSetup::checkField(Field field, QString &text)
{
    if (fieldValid(field, text))
        return true;
    m_ui.beep();
    m_ui.warn(MessageId::CommSettingInvalid, fieldWarning(field));
    switch (field) {
    case AddressField: text = QString::number(m_settings.address); break;
    case ResponseDelayField: text = QString::number(m_settings.responseDelayMs); break;
    case TransmissionDelayField: text = QString::number(m_settings.transmissionDelayMs); break;
    case GatewayPortField: text = QString::number(m_settings.rtuTcpPort); break;
    }
    return false;
}

void CommSetup::selectMedium(int medium)
{
    Q_UNUSED(medium);
    // The port facility changes between serial and socket operation: the open
    // link goes first. Test and Accept open it again on the medium chosen.
    if (m_link.portOpen() || m_link.online()) {
        m_link.closeLink();
        m_link.delay(20);
    }
}

void CommSetup::setEchoBack(bool on)
{
    m_settings.echoBack = on;
}

void CommSetup::rtsControlClicked()
{
    if (m_link.portOpen() && m_link.transport())
        m_link.transport()->flush();
}

void CommSetup::takeDelays(const CommSetupChoices &c, int medium)
{
    // The link's reply time-out follows ResponseDelayMs directly.
    m_settings.responseDelayMs = valueOr(ResponseDelayField, c.responseDelay, 10);
    m_settings.transmissionDelayMs = valueOr(TransmissionDelayField, c.transmissionDelayFor(medium), 10);
}

void CommSetup::reopenLink()
{
    if (m_link.portOpen() || m_link.online()) {
        m_link.closeLink();
        m_link.delay(20);
    }
    m_link.openLink();
}

bool CommSetup::askIgnoreClosedPort()
{
    return m_ui.ask(MessageId::PortNotOpenedQuestion, Ui::Error, PortNotOpenedQuestion, Ui::Yes | Ui::No) == Ui::Yes;
}

bool CommSetup::apply(CommSetupChoices &c, bool *addressRejected)
{
    if (addressRejected)
        *addressRejected = false;
    if (c.medium == CommSettings::ModbusTcp) {
        m_settings.medium = CommSettings::ModbusTcp;
        m_settings.registerOffset = -1;
        takeDelays(c, CommSettings::ModbusTcp);
        m_settings.ipAddress = c.ipAddress;
    } else {
        // The serial line, or RTU over TCP: the same frames to the same
        // stations, through a gateway's line.
        const int medium = mediumOf(c.medium);
        m_settings.medium = medium;
        m_settings.registerOffset = CommSettings::registerOffsetFor(medium);
        if (!fieldValid(AddressField, c.address)) {
            // Nothing is applied; the settings in memory stay as they are.
            m_ui.beep();
            m_ui.warn(MessageId::CommSettingInvalid, fieldWarning(AddressField));
            c.address = QString::number(m_settings.address);
            if (addressRejected)
                *addressRejected = true;
            return true;
        }
        if (medium == CommSettings::RtuOverTcp && !checkField(GatewayPortField, c.rtuTcpPort)) {
            // As with the address: nothing is applied.
            if (addressRejected)
                *addressRejected = true;
            return true;
        }
        m_settings.rtuTcpHost = c.rtuTcpHost.trimmed();
        m_settings.rtuTcpPort = static_cast<quint16>(valueOr(GatewayPortField, c.rtuTcpPort, m_settings.rtuTcpPort));
        m_settings.baudIndex = qBound(0, c.baudIndex, 3);
        m_settings.address = numberOf(c.address);
        m_settings.rtsControl = c.rtsControl;
        m_settings.echoBack = c.echoBack;
        m_settings.parity = qBound(0, c.parity, 2);
        m_settings.portName = c.port.trimmed();
        m_settings.port = portIndexForDevice(m_settings.portName);
        m_settings.stopBits = c.stopBits == 2 ? 2 : 1;
        m_settings.dataBits = c.dataBits == 7 ? 7 : 8;
        takeDelays(c, medium);
    }
    reopenLink();
    return m_link.online() || askIgnoreClosedPort();
}

bool CommSetup::accept(CommSetupChoices &c)
{
    m_settings.networkType = (c.networkType >= 0 && c.networkType <= 2) ? c.networkType : 0;
    m_settings.echoBack = c.echoBack;
    if (!apply(c, nullptr))
        return false;
    m_settings.saveBaud(m_store);
    return true;
}

int CommSetup::test(CommSetupChoices &c, const std::function<void(int)> &progress,
                    const std::function<void(bool)> &lights)
{
    if (progress)
        progress(0);
    const int medium = mediumOf(c.medium);
    m_settings.stopBits = c.stopBits == 2 ? 2 : 1;
    m_settings.dataBits = c.dataBits == 7 ? 7 : 8;
    m_settings.rtsControl = c.rtsControl;
    m_settings.echoBack = c.echoBack;
    takeDelays(c, medium);
    // An address outside 1..254 would read another station (or broadcast): it is
    // refused as on leaving the field, and the address in memory is used.
    checkField(AddressField, c.address);
    const int station = numberOf(c.address);

    // The port opens with the port, rate, parity and IP address chosen here;
    // they are not kept in the settings until Accept.
    m_settings.medium = medium;
    m_settings.registerOffset = CommSettings::registerOffsetFor(medium);
    const CommSettings kept = m_settings;
    m_settings.baudIndex = qBound(0, c.baudIndex, 3);
    m_settings.parity = qBound(0, c.parity, 2);
    m_settings.portName = c.port.trimmed();
    m_settings.port = portIndexForDevice(m_settings.portName);
    m_settings.ipAddress = c.ipAddress;
    m_settings.rtuTcpHost = c.rtuTcpHost.trimmed();
    m_settings.rtuTcpPort =
        static_cast<quint16>(fieldValid(GatewayPortField, c.rtuTcpPort) ? numberOf(c.rtuTcpPort) : kept.rtuTcpPort);
    reopenLink();
    m_settings.baudIndex = kept.baudIndex;
    m_settings.parity = kept.parity;
    m_settings.portName = kept.portName;
    m_settings.port = kept.port;
    m_settings.ipAddress = kept.ipAddress;
    m_settings.rtuTcpHost = kept.rtuTcpHost;
    m_settings.rtuTcpPort = kept.rtuTcpPort;

    int good = 0;
    if (m_link.online()) {
        if (lights)
            lights(true);
        for (int i = 1; i <= TestReads; ++i) {
            if (!m_link.readRegister(station, DriveRegister::CommTest))
                break;
            good = i;
            if (progress)
                progress(i * 10);
        }
        if (lights)
            lights(false);
    }
    return good;
}

bool CommSetup::cancel(CommSetupChoices &c)
{
    m_settings.loadBaud(m_store);
    c = choicesFromSettings();
    if (m_onlineAtShow) {
        // The stored settings go back on the link, on the stored medium.
        if (!apply(c, nullptr))
            return false;
        m_settings.medium = c.medium;
        m_settings.networkType = c.networkType;
        m_settings.echoBack = c.echoBack;
    } else if (m_link.portOpen() || m_link.online()) {
        // Test opened it while the program was offline.
        m_link.closeLink();
    }
    return true;
}
