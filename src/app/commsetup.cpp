#include "app/commsetup.h"

#include "link/linktransport.h"
#include "link/modbuslink.h"
#include "link/portlist.h"
#include "core/ui.h"

#include <QSettings>

const QString CommSetup::PortNotOpenedQuestion = QStringLiteral("Communication port not opened!, Ignore?");

namespace {

struct FieldRule {
    int Lo, Hi;
    const char *Warning;
};

FieldRule RuleOf(CommSetup::Field field)
{
    switch (field) {
    case CommSetup::AddressField: return {1, 254, "Address ranges from 1 - MAX_INVERTER_NETWORK"};
    case CommSetup::ResponseDelayField: return {1, 2000, "Response delay range 1 - 2000 ms"};
    case CommSetup::TransmissionDelayField: break;
    }
    return {0, 100, "Transmission delay range 0 - 100 ms"};
}

// The field's number, or -1 when the text is not one (the fields hold digits only).
int NumberOf(const QString &text)
{
    if (text.isEmpty() || text.size() > 9)
        return -1;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    return text.toInt();
}

// The field's value when valid, else the fallback.
int ValueOr(CommSetup::Field field, const QString &text, int fallback)
{
    return CommSetup::FieldValid(field, text) ? NumberOf(text) : fallback;
}

} // namespace

bool CommSetup::FieldValid(Field field, const QString &text)
{
    const FieldRule rule = RuleOf(field);
    const int n = NumberOf(text);
    return n >= rule.Lo && n <= rule.Hi;
}

QString CommSetup::FieldWarning(Field field)
{
    return QString::fromLatin1(RuleOf(field).Warning);
}

int CommSetup::StopBitsForParity(int parity)
{
    return parity == CommSettings::NoParity ? 2 : 1;
}

int CommSetup::ParityForStopBits(int stopBits)
{
    return stopBits == 2 ? CommSettings::NoParity : CommSettings::EvenParity;
}

CommSetup::CommSetup(CommSettings &settings, ModbusLink &link, Ui &ui, QSettings &store)
    : m_settings(settings), m_link(link), m_ui(ui), m_store(store)
{
}

CommSetupChoices CommSetup::Show()
{
    m_settings.Load_baud(m_store);
    m_onlineAtShow = m_link.Online();
    return ChoicesFromSettings();
}

CommSetupChoices CommSetup::ChoicesFromSettings() const
{
    CommSetupChoices c;
    // The reserved media have no page: they show the serial one.
    c.Medium = m_settings.Medium == CommSettings::ModbusTcp ? CommSettings::ModbusTcp : CommSettings::SerialLine;
    c.NetworkType = m_settings.NetworkType;
    c.Port = m_settings.PortDevice();
    c.BaudIndex = m_settings.BaudIndex;
    c.Parity = m_settings.Parity;
    // The parity shown decides the stop bits, so a character always has eleven bits.
    c.StopBits = StopBitsForParity(m_settings.Parity);
    c.DataBits = m_settings.DataBits;
    c.Address = QString::number(m_settings.Address);
    c.ResponseDelay = QString::number(m_settings.ResponseDelayMs);
    c.SerialTransmissionDelay = QString::number(m_settings.TransmissionDelayMs);
    c.TcpTransmissionDelay = c.SerialTransmissionDelay;
    c.IpAddress = m_settings.IpAddress;
    c.RtsControl = m_settings.RtsControl;
    c.EchoBack = m_settings.EchoBack;
    return c;
}

bool CommSetup::CheckField(Field field, QString &text)
{
    if (FieldValid(field, text))
        return true;
    m_ui.beep();
    m_ui.warn(FieldWarning(field));
    switch (field) {
    case AddressField: text = QString::number(m_settings.Address); break;
    case ResponseDelayField: text = QString::number(m_settings.ResponseDelayMs); break;
    case TransmissionDelayField: text = QString::number(m_settings.TransmissionDelayMs); break;
    }
    return false;
}

void CommSetup::SelectMedium(int medium)
{
    Q_UNUSED(medium);
    // The port facility changes between serial and socket operation: the open
    // link goes first. Test and Accept open it again on the medium chosen.
    if (m_link.PortOpen() || m_link.Online()) {
        m_link.CloseLink();
        m_link.Delay(20);
    }
}

void CommSetup::SetEchoBack(bool on)
{
    m_settings.EchoBack = on;
}

void CommSetup::RtsControlClicked()
{
    if (m_link.PortOpen() && m_link.Transport())
        m_link.Transport()->flush();
}

void CommSetup::TakeDelays(const CommSetupChoices &c, int medium)
{
    // The link's reply time-out follows ResponseDelayMs directly.
    m_settings.ResponseDelayMs = ValueOr(ResponseDelayField, c.ResponseDelay, 10);
    m_settings.TransmissionDelayMs = ValueOr(TransmissionDelayField, c.TransmissionDelayFor(medium), 10);
}

void CommSetup::ReopenLink()
{
    if (m_link.PortOpen() || m_link.Online()) {
        m_link.CloseLink();
        m_link.Delay(20);
    }
    m_link.OpenLink();
}

bool CommSetup::AskIgnoreClosedPort()
{
    return m_ui.ask(Ui::Error, PortNotOpenedQuestion, Ui::Yes | Ui::No) == Ui::Yes;
}

bool CommSetup::Apply(CommSetupChoices &c, bool *addressRejected)
{
    if (addressRejected)
        *addressRejected = false;
    if (c.Medium == CommSettings::ModbusTcp) {
        m_settings.Medium = CommSettings::ModbusTcp;
        m_settings.RegisterOffset = -1;
        TakeDelays(c, CommSettings::ModbusTcp);
        m_settings.IpAddress = c.IpAddress;
    } else {
        m_settings.Medium = CommSettings::SerialLine;
        m_settings.RegisterOffset = 0;
        if (!FieldValid(AddressField, c.Address)) {
            // Nothing is applied; the settings in memory stay as they are.
            m_ui.beep();
            m_ui.warn(FieldWarning(AddressField));
            c.Address = QString::number(m_settings.Address);
            if (addressRejected)
                *addressRejected = true;
            return true;
        }
        m_settings.BaudIndex = qBound(0, c.BaudIndex, 3);
        m_settings.Address = NumberOf(c.Address);
        m_settings.RtsControl = c.RtsControl;
        m_settings.EchoBack = c.EchoBack;
        m_settings.Parity = qBound(0, c.Parity, 2);
        m_settings.PortName = c.Port.trimmed();
        m_settings.Port = PortIndexForDevice(m_settings.PortName);
        m_settings.StopBits = c.StopBits == 2 ? 2 : 1;
        m_settings.DataBits = c.DataBits == 7 ? 7 : 8;
        TakeDelays(c, CommSettings::SerialLine);
    }
    ReopenLink();
    return m_link.Online() || AskIgnoreClosedPort();
}

bool CommSetup::Accept(CommSetupChoices &c)
{
    m_settings.NetworkType = (c.NetworkType >= 0 && c.NetworkType <= 2) ? c.NetworkType : 0;
    m_settings.EchoBack = c.EchoBack;
    if (!Apply(c, nullptr))
        return false;
    m_settings.Save_baud(m_store);
    return true;
}

int CommSetup::Test(CommSetupChoices &c, const std::function<void(int)> &progress,
                    const std::function<void(bool)> &lights)
{
    if (progress)
        progress(0);
    const int medium = c.Medium == CommSettings::ModbusTcp ? CommSettings::ModbusTcp : CommSettings::SerialLine;
    m_settings.StopBits = c.StopBits == 2 ? 2 : 1;
    m_settings.DataBits = c.DataBits == 7 ? 7 : 8;
    m_settings.RtsControl = c.RtsControl;
    m_settings.EchoBack = c.EchoBack;
    TakeDelays(c, medium);
    // An address outside 1..254 would read another station (or broadcast): it is
    // refused as on leaving the field, and the address in memory is used.
    CheckField(AddressField, c.Address);
    const int station = NumberOf(c.Address);

    // The port opens with the port, rate, parity and IP address chosen here;
    // they are not kept in the settings until Accept.
    m_settings.Medium = medium;
    m_settings.RegisterOffset = medium == CommSettings::ModbusTcp ? -1 : 0;
    const CommSettings kept = m_settings;
    m_settings.BaudIndex = qBound(0, c.BaudIndex, 3);
    m_settings.Parity = qBound(0, c.Parity, 2);
    m_settings.PortName = c.Port.trimmed();
    m_settings.Port = PortIndexForDevice(m_settings.PortName);
    m_settings.IpAddress = c.IpAddress;
    ReopenLink();
    m_settings.BaudIndex = kept.BaudIndex;
    m_settings.Parity = kept.Parity;
    m_settings.PortName = kept.PortName;
    m_settings.Port = kept.Port;
    m_settings.IpAddress = kept.IpAddress;

    int good = 0;
    if (m_link.Online()) {
        if (lights)
            lights(true);
        for (int i = 1; i <= TestReads; ++i) {
            if (!m_link.ReadRegister(station, TestRegister))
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

bool CommSetup::Cancel(CommSetupChoices &c)
{
    m_settings.Load_baud(m_store);
    c = ChoicesFromSettings();
    if (m_onlineAtShow) {
        // The stored settings go back on the link, on the stored medium.
        if (!Apply(c, nullptr))
            return false;
        m_settings.Medium = c.Medium;
        m_settings.NetworkType = c.NetworkType;
        m_settings.EchoBack = c.EchoBack;
    } else if (m_link.PortOpen() || m_link.Online()) {
        // Test opened it while the program was offline.
        m_link.CloseLink();
    }
    return true;
}
