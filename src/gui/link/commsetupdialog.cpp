/*
 * Builds the modal "Communication Setup" dialog with three pages (serial RS485, MODBUS/TCP, RTU
 * over a TCP gateway) and a test strip, and leaves every decision to the CommSetup object m_setup.
 * On each non-spontaneous show, m_setup.show() supplies the stored choices, which fill copies into
 * the controls; choices() reads them back for Accept and Test, and showCorrected writes back the
 * address and gateway port afterwards. An event filter on the number fields drops unwanted keys
 * and validates a field when focus moves inside the window. The serial and gateway pages share
 * connection type, address and response delay, which are carried across on page switches, and
 * m_filling mutes these reactions while fill runs.
 */
#include "gui/link/commsetupdialog.h"

#include "app/programstate.h"
#include "core/ui.h"
#include "link/commsettings.h"
#include "link/modbuslink.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

const QString CommSetupDialog::HelpTopic = QStringLiteral("Establish_Communication");

namespace {

// A right-aligned field limited to digits characters, with a validator that holds pasted text to
// digits as well; the hint, when given, becomes tool and status tip.
QLineEdit *numberEdit(QWidget *parent, int digits, const QString &hint = QString())
{
    auto *edit = new QLineEdit(parent);
    edit->setMaxLength(digits);
    // Pasted text is held to digits too; typed keys are filtered with a beep.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setAlignment(Qt::AlignRight);
    const QFontMetrics fm(edit->font());
    // The width fits at least four digits plus one, plus 16 pixels of frame; digits 3 gives room
    // for five zeros, and digits 5 for six.
    edit->setFixedWidth(fm.horizontalAdvance(QString(qMax(digits, 4) + 1, QLatin1Char('0'))) + 16);
    if (!hint.isEmpty()) {
        edit->setToolTip(hint);
        edit->setStatusTip(hint);
    }
    return edit;
}

// "Transmission Delay: [   ] ms." as one row of a form.
QWidget *withUnit(QWidget *parent, QWidget *field, const QString &unit)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field);
    layout->addWidget(new QLabel(unit, row));
    layout->addStretch(1);
    return row;
}

// A round indicator whose size follows the font; the diameter is kept as a property so setLights
// can derive the border radius from it.
QLabel *light(QWidget *parent)
{
    auto *light = new QLabel(parent);
    // Three quarters of the line height, at least 10 pixels: a 16-pixel line gives 12, an 12-pixel
    // line gives 10 instead of 9.
    const int d = qMax(10, QFontMetrics(light->font()).height() * 3 / 4);
    light->setFixedSize(d, d);
    light->setProperty("lightDiameter", d);
    return light;
}

} // namespace

CommSetupDialog::CommSetupDialog(CommSettings &settings, ModbusLink &link, QSettings &store, Ui &ui, QWidget *parent)
    : QDialog(parent), m_setup(settings, link, ui, store), m_ui(ui)
{
    setObjectName(QStringLiteral("TSerialsetup"));
    setWindowTitle(QStringLiteral("Communication Setup"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    pageControl = new QTabWidget(this);

    // ---- "Serial MODBUS RS485"
    auto *serial = new QWidget(pageControl);

    auto *typeGroup = new QGroupBox(QStringLiteral(" Connection Type "), serial);
    directLinkRadio = new QRadioButton(QStringLiteral("Direct link - MODBUS RS485 Single Drive"), typeGroup);
    driveNetworkRadio = new QRadioButton(QStringLiteral("Drive Network - MODBUS RS485 Multidrop"), typeGroup);
    rs422Radio = new QRadioButton(QStringLiteral("RS422 (4-Wire)"), typeGroup);
    // The RS422 button stays in the group under its id though hidden, so a stored RS422 type is
    // still checked by fill and read back by choices().
    rs422Radio->setVisible(false);
    m_connectionType = new QButtonGroup(this);
    m_connectionType->addButton(directLinkRadio, CommSettings::SingleDrive);
    m_connectionType->addButton(rs422Radio, CommSettings::Rs422);
    m_connectionType->addButton(driveNetworkRadio, CommSettings::DriveNetwork);
    auto *typeLayout = new QVBoxLayout(typeGroup);
    typeLayout->addWidget(directLinkRadio);
    typeLayout->addWidget(driveNetworkRadio);
    typeLayout->addWidget(rs422Radio);

    auto *netGroup = new QGroupBox(QStringLiteral(" HMI/MODBUS Network "), serial);
    portBox = new QComboBox(netGroup);
    portBox->setEditable(true);
    portBox->setInsertPolicy(QComboBox::NoInsert);
    portBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    portBox->setMinimumContentsLength(32);
    portBox->lineEdit()->setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));
    baudBox = new QComboBox(netGroup);
    // The box index matches the position in CommSettings::BaudRates; fill and choices exchange
    // that index, not the rate itself.
    for (int rate : CommSettings::BaudRates)
        baudBox->addItem(QString::number(rate));
    stopBitsBox = new QComboBox(netGroup);
    stopBitsBox->addItems({QStringLiteral("1 Stop Bit"), QStringLiteral("2 Stop Bits")});
    parityBox = new QComboBox(netGroup);
    parityBox->addItems({QStringLiteral("No Parity"), QStringLiteral("Odd Parity"), QStringLiteral("Even Parity")});
    dataFormatBox = new QComboBox(netGroup);
    dataFormatBox->addItems({QStringLiteral("8 Bits"), QStringLiteral("7 Bits")});
    // Hidden, yet fill sets it and choices reads it, so the stored data bit count passes through
    // unchanged.
    dataFormatBox->setVisible(false);
    addressEdit = numberEdit(netGroup, 3, QStringLiteral("Address used for Test Communications Option"));
    auto *note = new QLabel(
        QStringLiteral("Requires input power to be cycled when changes are made to the MODBUS Network parameters."),
        netGroup);
    note->setWordWrap(true);
    QFont noteFont = note->font();
    noteFont.setItalic(true);
    note->setFont(noteFont);
    auto *netForm = new QFormLayout;
    netForm->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    netForm->addRow(QStringLiteral("Communications Port"), portBox);
    netForm->addRow(QStringLiteral("Baud Rate Setting"), baudBox);
    netForm->addRow(QStringLiteral("Stop Bit Selection"), stopBitsBox);
    netForm->addRow(QStringLiteral("Parity Selection"), parityBox);
    netForm->addRow(QStringLiteral("Modbus Address"), withUnit(netGroup, addressEdit, QString()));
    auto *netLayout = new QVBoxLayout(netGroup);
    netLayout->addLayout(netForm);
    netLayout->addWidget(note);
    netLayout->addStretch(1);

    auto *timingGroup = new QGroupBox(QStringLiteral(" Connection Timing  "), serial);
    responseDelayEdit = numberEdit(timingGroup, 4);
    transmissionDelayEdit = numberEdit(timingGroup, 3);
    auto *timingForm = new QFormLayout(timingGroup);
    timingForm->addRow(QStringLiteral("Response Delay:"),
                       withUnit(timingGroup, responseDelayEdit, QStringLiteral("ms.")));
    timingForm->addRow(QStringLiteral("Transmission Delay:"),
                       withUnit(timingGroup, transmissionDelayEdit, QStringLiteral("ms.")));

    rtsCheck = new QCheckBox(QStringLiteral("RTS Control"), serial);
    rtsCheck->setToolTip(QStringLiteral("Check when using an additional RS232 converter"));
    echoCheck = new QCheckBox(QStringLiteral("Echo Back"), serial);
    echoCheck->setToolTip(QStringLiteral("Software handles echo back information"));

    auto *right = new QVBoxLayout;
    right->addWidget(timingGroup);
    right->addWidget(rtsCheck);
    right->addWidget(echoCheck);
    right->addStretch(1);
    auto *serialGrid = new QGridLayout(serial);
    serialGrid->addWidget(typeGroup, 0, 0, 1, 2);
    serialGrid->addWidget(netGroup, 1, 0);
    serialGrid->addLayout(right, 1, 1);
    serialGrid->setColumnStretch(0, 3);
    serialGrid->setColumnStretch(1, 2);
    serialGrid->setRowStretch(2, 1);
    pageControl->addTab(serial, QStringLiteral("Serial MODBUS RS485"));

    // ---- "Ethernet MODBUS/TCP"
    auto *tcp = new QWidget(pageControl);
    auto *setupGroup = new QGroupBox(QStringLiteral(" Setup "), tcp);
    ipEdit = new QLineEdit(setupGroup);
    ipEdit->setMaxLength(15);
    ipEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), ipEdit));
    ipEdit->setFixedWidth(QFontMetrics(ipEdit->font()).horizontalAdvance(QStringLiteral("000.000.000.0000")) + 16);
    auto *setupForm = new QFormLayout(setupGroup);
    setupForm->addRow(QStringLiteral("IP Address:"), ipEdit);
    auto *tcpTimingGroup = new QGroupBox(QStringLiteral(" Connection Timing  "), tcp);
    tcpTransmissionDelayEdit = numberEdit(tcpTimingGroup, 3);
    auto *tcpTimingForm = new QFormLayout(tcpTimingGroup);
    tcpTimingForm->addRow(QStringLiteral("Transmission Delay:"),
                          withUnit(tcpTimingGroup, tcpTransmissionDelayEdit, QStringLiteral("ms.")));
    auto *tcpLayout = new QVBoxLayout(tcp);
    tcpLayout->addWidget(setupGroup);
    tcpLayout->addWidget(tcpTimingGroup);
    tcpLayout->addStretch(1);
    pageControl->addTab(tcp, QStringLiteral("Ethernet MODBUS/TCP"));

    // ---- "MODBUS RTU over TCP": a serial device server or gateway passes
    // RTU frames between a TCP connection and its line.
    auto *rtuTcp = new QWidget(pageControl);
    auto *gatewayGroup = new QGroupBox(QStringLiteral(" Gateway "), rtuTcp);
    rtuHostEdit = new QLineEdit(gatewayGroup);
    // 253 characters is the longest DNS name; the validator admits letters, digits, dots, colons
    // and hyphens, enough for names and IPv4 or IPv6 addresses.
    rtuHostEdit->setMaxLength(253);
    rtuHostEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9.:-]*")), rtuHostEdit));
    rtuHostEdit->setPlaceholderText(QStringLiteral("192.168.1.10 or gateway.local"));
    rtuHostEdit->setToolTip(QStringLiteral("Host name or IP address of the serial device server or gateway"));
    rtuHostEdit->setMinimumWidth(QFontMetrics(rtuHostEdit->font()).horizontalAdvance(QString(30, QLatin1Char('0'))));
    rtuPortEdit = numberEdit(gatewayGroup, 5, QStringLiteral("TCP port on which the gateway passes RTU frames"));
    auto *gatewayForm = new QFormLayout(gatewayGroup);
    gatewayForm->addRow(QStringLiteral("Host:"), rtuHostEdit);
    gatewayForm->addRow(QStringLiteral("Port:"), withUnit(gatewayGroup, rtuPortEdit, QString()));

    auto *rtuTypeGroup = new QGroupBox(QStringLiteral(" Connection Type "), rtuTcp);
    rtuDirectLinkRadio = new QRadioButton(QStringLiteral("Direct link - MODBUS RS485 Single Drive"), rtuTypeGroup);
    rtuDriveNetworkRadio = new QRadioButton(QStringLiteral("Drive Network - MODBUS RS485 Multidrop"), rtuTypeGroup);
    m_rtuConnectionType = new QButtonGroup(this);
    m_rtuConnectionType->addButton(rtuDirectLinkRadio, CommSettings::SingleDrive);
    m_rtuConnectionType->addButton(rtuDriveNetworkRadio, CommSettings::DriveNetwork);
    auto *rtuTypeLayout = new QVBoxLayout(rtuTypeGroup);
    rtuTypeLayout->addWidget(rtuDirectLinkRadio);
    rtuTypeLayout->addWidget(rtuDriveNetworkRadio);

    auto *rtuNetGroup = new QGroupBox(QStringLiteral(" HMI/MODBUS Network "), rtuTcp);
    rtuAddressEdit = numberEdit(rtuNetGroup, 3, QStringLiteral("Address used for Test Communications Option"));
    auto *rtuNetForm = new QFormLayout(rtuNetGroup);
    rtuNetForm->addRow(QStringLiteral("Modbus Address"), withUnit(rtuNetGroup, rtuAddressEdit, QString()));
    auto *rtuNote = new QLabel(QStringLiteral("The gateway's own line settings (baud rate, parity, stop bits) are "
                                              "made on the gateway."),
                               rtuNetGroup);
    rtuNote->setWordWrap(true);
    rtuNote->setFont(noteFont);
    rtuNetForm->addRow(rtuNote);

    auto *rtuTimingGroup = new QGroupBox(QStringLiteral(" Connection Timing  "), rtuTcp);
    rtuResponseDelayEdit = numberEdit(rtuTimingGroup, 4);
    rtuTransmissionDelayEdit = numberEdit(rtuTimingGroup, 3);
    auto *rtuTimingForm = new QFormLayout(rtuTimingGroup);
    rtuTimingForm->addRow(QStringLiteral("Response Delay:"),
                          withUnit(rtuTimingGroup, rtuResponseDelayEdit, QStringLiteral("ms.")));
    rtuTimingForm->addRow(QStringLiteral("Transmission Delay:"),
                          withUnit(rtuTimingGroup, rtuTransmissionDelayEdit, QStringLiteral("ms.")));

    auto *rtuGrid = new QGridLayout(rtuTcp);
    rtuGrid->addWidget(gatewayGroup, 0, 0);
    rtuGrid->addWidget(rtuTypeGroup, 0, 1);
    rtuGrid->addWidget(rtuNetGroup, 1, 0);
    rtuGrid->addWidget(rtuTimingGroup, 1, 1);
    rtuGrid->setColumnStretch(0, 3);
    rtuGrid->setColumnStretch(1, 2);
    rtuGrid->setRowStretch(2, 1);
    pageControl->addTab(rtuTcp, QStringLiteral("MODBUS RTU over TCP"));

    // ---- the test strip
    rxLight = light(this);
    txLight = light(this);
    ledBar = new QProgressBar(this);
    ledBar->setRange(0, 100);
    ledBar->setValue(0);
    ledBar->setTextVisible(false);
    // Each chunk is half a line height wide, at least 6 pixels, and the bar two chunks tall, so it
    // reads as a row of LEDs; an 18-pixel line height gives 9-pixel chunks and an 18-pixel minimum
    // height.
    const int segment = qMax(6, QFontMetrics(font()).height() / 2);
    ledBar->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid palette(mid); background: #102010;"
                                         " padding: 2px; min-height: %1px; }"
                                         "QProgressBar::chunk { background: #30d040; width: %2px; margin-right: 2px; }")
                              .arg(segment * 2)
                              .arg(segment));
    percentLabel = new QLabel(QStringLiteral("0 %"), this);
    percentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    percentLabel->setMinimumWidth(QFontMetrics(percentLabel->font()).horizontalAdvance(QStringLiteral("100 %")) + 8);
    testBtn = new QPushButton(QStringLiteral("&Test"), this);
    testBtn->setToolTip(QStringLiteral("Click here to test communication"));
    auto *strip = new QHBoxLayout;
    strip->addWidget(rxLight);
    strip->addWidget(new QLabel(QStringLiteral("Rx"), this));
    strip->addSpacing(6);
    strip->addWidget(txLight);
    strip->addWidget(new QLabel(QStringLiteral("Tx"), this));
    strip->addSpacing(10);
    strip->addWidget(ledBar, 1);
    strip->addWidget(percentLabel);
    strip->addWidget(testBtn);
    // The lights start off; they must exist first because setLights reads their lightDiameter
    // property.
    setLights(false);

    helpBtn = new QPushButton(QStringLiteral("&Help"), this);
    cancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    acceptBtn = new QPushButton(QStringLiteral("&Accept"), this);
    // With auto-default off everywhere, Enter only triggers Accept, never Test, Help or Cancel.
    for (QPushButton *b : {testBtn, helpBtn, cancelBtn, acceptBtn})
        b->setAutoDefault(false);
    acceptBtn->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(helpBtn);
    buttons->addStretch(1);
    buttons->addWidget(cancelBtn);
    buttons->addWidget(acceptBtn);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pageControl, 1);
    layout->addLayout(strip);
    layout->addLayout(buttons);

    // These fields get key filtering and focus validation from eventFilter; the IP field gets only
    // the filtering, and the gateway host field relies on its validator alone.
    for (QLineEdit *edit : {addressEdit, responseDelayEdit, transmissionDelayEdit, tcpTransmissionDelayEdit, ipEdit,
                            rtuPortEdit, rtuAddressEdit, rtuResponseDelayEdit, rtuTransmissionDelayEdit})
        edit->installEventFilter(this);

    // activated fires only on user choices, so when one box sets the other the change does not
    // trigger a call back.
    connect(parityBox, &QComboBox::activated, this, &CommSetupDialog::paritySelected);
    connect(stopBitsBox, &QComboBox::activated, this, &CommSetupDialog::stopBitsSelected);
    // Echo and RTS go to m_setup as soon as they are clicked, not on Accept.
    connect(echoCheck, &QCheckBox::clicked, this, [this](bool on) { m_setup.setEchoBack(on); });
    connect(rtsCheck, &QCheckBox::clicked, this, [this] { m_setup.rtsControlClicked(); });
    // This also fires from fill's setCurrentIndex, where m_filling makes pageChanged return at
    // once.
    connect(pageControl, &QTabWidget::currentChanged, this, &CommSetupDialog::pageChanged);
    connect(testBtn, &QPushButton::clicked, this, &CommSetupDialog::onTestClicked);
    connect(acceptBtn, &QPushButton::clicked, this, &CommSetupDialog::onAcceptClicked);
    connect(cancelBtn, &QPushButton::clicked, this, &CommSetupDialog::onCancelClicked);
    connect(helpBtn, &QPushButton::clicked, this, [this] { emit helpRequested(HelpTopic); });
}

// Returns false at once without a link, or while another setup dialog is visible, so only one runs
// at a time; otherwise it reports whether the dialog closed by Accept.
bool CommSetupDialog::execute(ProgramState &state, QSettings &store, Ui &ui, QWidget *parent,
                              const std::function<void(const QString &topic)> &help)
{
    if (!state.link)
        return false;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<CommSetupDialog *>(w) && w->isVisible())
            return false;
    CommSetupDialog window(state.comm, *state.link, store, ui, parent);
    // The dialog is the connection's context, so the help hook is dropped with it.
    if (help)
        connect(&window, &CommSetupDialog::helpRequested, &window, help);
    return window.exec() == QDialog::Accepted;
}

void CommSetupDialog::showEvent(QShowEvent *event)
{
    // Only shows the program asks for refill the controls; a spontaneous show from the window
    // system keeps what was typed.
    if (!event->spontaneous())
        prepareToShow();
    QDialog::showEvent(event);
}

void CommSetupDialog::prepareToShow()
{
    const CommSetupChoices c = m_setup.show();
    // The Ethernet page is offered only when MODBUS/TCP is the stored medium.
    pageControl->setTabVisible(TcpPage, c.medium == CommSettings::ModbusTcp);
    // The test strip starts empty on each show, whatever the last test reached.
    ledBar->setValue(0);
    percentLabel->setText(QStringLiteral("0 %"));
    fill(c);
}

void CommSetupDialog::fillPortList(const QString &device)
{
    // m_ports is kept so choices() can turn the shown port text back into a device for storing.
    m_ports = availablePorts();
    portBox->clear();
    for (const PortChoice &p : m_ports) {
        portBox->addItem(p.label, p.device);
        // The full label also goes into the tooltip, since a long one may not fit the box.
        portBox->setItemData(portBox->count() - 1, p.label, Qt::ToolTipRole);
    }
    // Items carry the device path as data, so the stored device is found by path, not by label.
    const int at = portBox->findData(device);
    if (at >= 0)
        portBox->setCurrentIndex(at);
    else
        portBox->setEditText(device); // a typed path, or a port that is not there now
    // Show the start of a long label: the device path matters more than the description.
    portBox->lineEdit()->setCursorPosition(0);
}

namespace {
// Any medium other than MODBUS/TCP and RTU over TCP, serial included, maps to the serial page.
CommSetupDialog::Page pageOf(int medium)
{
    switch (medium) {
    case CommSettings::ModbusTcp: return CommSetupDialog::TcpPage;
    case CommSettings::RtuOverTcp: return CommSetupDialog::RtuTcpPage;
    default: return CommSetupDialog::SerialPage;
    }
}

// The inverse of pageOf: any page other than the two TCP ones means the serial line.
int mediumOfPage(int page)
{
    switch (page) {
    case CommSetupDialog::TcpPage: return CommSettings::ModbusTcp;
    case CommSetupDialog::RtuTcpPage: return CommSettings::RtuOverTcp;
    default: return CommSettings::SerialLine;
    }
}
} // namespace

void CommSetupDialog::fill(const CommSetupChoices &c)
{
    // Held for the whole fill so pageChanged and validateField ignore the signals and focus events
    // that these programmatic changes cause.
    m_filling = true;
    pageControl->setCurrentIndex(pageOf(c.medium));
    // m_rtuPage records which of the serial and gateway pages last held the shared fields; a TCP
    // medium counts as serial, and both pages receive the same values below anyway.
    m_rtuPage = pageOf(c.medium) == RtuTcpPage ? RtuTcpPage : SerialPage;
    if (QAbstractButton *b = m_connectionType->button(c.networkType))
        b->setChecked(true);
    // The RS422 choice is not offered behind a gateway: no choice shows then.
    m_rtuConnectionType->setExclusive(false);
    // An exclusive group does not let its checked button be cleared, hence exclusivity is off
    // around this loop and restored afterwards.
    for (QAbstractButton *b : m_rtuConnectionType->buttons())
        b->setChecked(m_rtuConnectionType->id(b) == c.networkType);
    m_rtuConnectionType->setExclusive(true);
    fillPortList(c.port);
    // Out-of-range stored values are clamped: a baud index of 7 shows the fourth rate, a parity of
    // -1 shows No Parity.
    baudBox->setCurrentIndex(qBound(0, c.baudIndex, 3));
    parityBox->setCurrentIndex(qBound(0, c.parity, 2));
    // A stored 2 selects "2 Stop Bits"; any other value shows one stop bit.
    stopBitsBox->setCurrentIndex(c.stopBits == 2 ? 1 : 0);
    dataFormatBox->setCurrentIndex(c.dataBits == 7 ? 1 : 0);
    addressEdit->setText(c.address);
    responseDelayEdit->setText(c.responseDelay);
    transmissionDelayEdit->setText(c.serialTransmissionDelay);
    tcpTransmissionDelayEdit->setText(c.tcpTransmissionDelay);
    ipEdit->setText(c.ipAddress);
    rtuHostEdit->setText(c.rtuTcpHost);
    rtuPortEdit->setText(c.rtuTcpPort);
    rtuAddressEdit->setText(c.address);
    rtuResponseDelayEdit->setText(c.responseDelay);
    rtuTransmissionDelayEdit->setText(c.rtuTcpTransmissionDelay);
    rtsCheck->setChecked(c.rtsControl);
    echoCheck->setChecked(c.echoBack);
    m_filling = false;
}

CommSetupChoices CommSetupDialog::choices() const
{
    CommSetupChoices c;
    // The medium follows the page on view, not the stored medium.
    c.medium = mediumOfPage(pageControl->currentIndex());
    const bool gateway = c.medium == CommSettings::RtuOverTcp;
    // With RS422 stored, the gateway page has no button checked, so checkedId is -1 and
    // SingleDrive is used.
    const int type = gateway ? m_rtuConnectionType->checkedId() : m_connectionType->checkedId();
    c.networkType = type >= 0 ? type : CommSettings::SingleDrive;
    // The shown port text, typed or chosen, is resolved against the list built by fillPortList.
    c.port = deviceForPortText(m_ports, portBox->currentText());
    c.baudIndex = qMax(0, baudBox->currentIndex());
    c.stopBits = stopBitsBox->currentIndex() == 1 ? 2 : 1;
    c.parity = qMax(0, parityBox->currentIndex());
    c.dataBits = dataFormatBox->currentIndex() == 1 ? 7 : 8;
    // Address and response delay come from the gateway fields only on the gateway page; the serial
    // and TCP pages both use the serial fields.
    c.address = gateway ? rtuAddressEdit->text() : addressEdit->text();
    c.responseDelay = gateway ? rtuResponseDelayEdit->text() : responseDelayEdit->text();
    // Each page keeps its own transmission delay, and all three are read whatever page is on view.
    c.serialTransmissionDelay = transmissionDelayEdit->text();
    c.tcpTransmissionDelay = tcpTransmissionDelayEdit->text();
    c.rtuTcpTransmissionDelay = rtuTransmissionDelayEdit->text();
    c.ipAddress = ipEdit->text();
    c.rtuTcpHost = rtuHostEdit->text();
    c.rtuTcpPort = rtuPortEdit->text();
    c.rtsControl = rtsCheck->isChecked();
    c.echoBack = echoCheck->isChecked();
    return c;
}

// Choosing a parity sets the stop bits CommSetup pairs with it; setCurrentIndex does not emit
// activated, so stopBitsSelected is not called in turn.
void CommSetupDialog::paritySelected(int index)
{
    stopBitsBox->setCurrentIndex(CommSetup::stopBitsForParity(index) == 2 ? 1 : 0);
}

// The reverse of paritySelected: the stop bit count (1 or 2, from the box index) picks the parity.
void CommSetupDialog::stopBitsSelected(int index)
{
    parityBox->setCurrentIndex(CommSetup::parityForStopBits(index == 1 ? 2 : 1));
}

// Copies connection type, address and response delay from the RTU page left to the one entered.
// With RS422 checked on the serial page, the gateway group has no button for that id and keeps its
// own choice.
void CommSetupDialog::carrySharedFields(int fromPage, int toPage)
{
    if (fromPage == toPage)
        return;
    const bool toGateway = toPage == RtuTcpPage;
    QButtonGroup *from = toGateway ? m_connectionType : m_rtuConnectionType;
    QButtonGroup *to = toGateway ? m_rtuConnectionType : m_connectionType;
    if (QAbstractButton *b = to->button(from->checkedId()))
        b->setChecked(true);
    (toGateway ? rtuAddressEdit : addressEdit)->setText((toGateway ? addressEdit : rtuAddressEdit)->text());
    (toGateway ? rtuResponseDelayEdit : responseDelayEdit)
        ->setText((toGateway ? responseDelayEdit : rtuResponseDelayEdit)->text());
}

void CommSetupDialog::pageChanged(int index)
{
    if (m_filling)
        return;
    // What was typed on the last RTU page (serial or gateway) shows on the other.
    if (index == SerialPage || index == RtuTcpPage) {
        // Carrying from m_rtuPage rather than the tab just left means that going serial, then TCP,
        // then gateway still brings the serial values across.
        carrySharedFields(m_rtuPage, index);
        m_rtuPage = index;
    }
    // Every page change, the TCP page included, tells m_setup the new medium.
    m_setup.selectMedium(mediumOfPage(index));
}

// Picks the CommSetup field from the edit; any edit not named, the TCP transmission delay
// included, counts as a transmission delay. checkField gets the text by reference, and on failure
// its text is written back into the edit. m_validating blocks a nested validation from focus
// events while checkField runs, and skipped calls report success.
bool CommSetupDialog::validateField(QLineEdit *edit)
{
    if (m_validating || m_filling)
        return true;
    const CommSetup::Field field = edit == addressEdit || edit == rtuAddressEdit ? CommSetup::AddressField
                                   : edit == responseDelayEdit || edit == rtuResponseDelayEdit
                                       ? CommSetup::ResponseDelayField
                                   : edit == rtuPortEdit ? CommSetup::GatewayPortField
                                                         : CommSetup::TransmissionDelayField;
    QString text = edit->text();
    m_validating = true;
    const bool ok = m_setup.checkField(field, text);
    m_validating = false;
    if (!ok)
        edit->setText(text);
    return ok;
}

bool CommSetupDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Backspace, keys without printable text and Control or Alt shortcuts pass through, so
        // editing keys and copy and paste keep working.
        if (key->key() == Qt::Key_Backspace || text.isEmpty() || !text.at(0).isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            break;
        const bool ip = edit == ipEdit;
        bool allowed = true;
        // Every character of the key text must be a digit, or a dot in the IP field.
        for (QChar ch : text)
            allowed = allowed && ((ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || (ip && ch == QLatin1Char('.')));
        if (allowed)
            break;
        // A dropped key beeps, except in the IP field, where it is dropped silently.
        if (!ip)
            m_ui.beep();
        return true; // dropped
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // Only moves between the controls of this window count, not a message
        // box or another window taking the focus for a while.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // The IP field is never validated here, and nothing is checked while the dialog is hidden.
        if (edit != ipEdit && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible())
            validateField(edit);
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void CommSetupDialog::setLights(bool on)
{
    for (QLabel *light : {rxLight, txLight}) {
        // Half the stored diameter as border radius makes the square label a circle; the lit
        // property records the state shown.
        const int r = light->property("lightDiameter").toInt() / 2;
        light->setStyleSheet(
            QStringLiteral("QLabel { border-radius: %1px; border: 1px solid #404040; background: %2; }")
                .arg(r)
                .arg(on ? QStringLiteral("#30e040") : QStringLiteral("#2a3a2a")));
        light->setProperty("lit", on);
    }
}

void CommSetupDialog::setTesting(bool testing)
{
    // The pages and the four buttons are disabled while testing, and m_testing also makes Accept,
    // Cancel and the frame's close do nothing.
    m_testing = testing;
    for (QWidget *w : std::initializer_list<QWidget *>{pageControl, acceptBtn, cancelBtn, helpBtn, testBtn})
        w->setEnabled(!testing);
}

void CommSetupDialog::onAcceptClicked()
{
    if (m_testing)
        return;
    CommSetupChoices c = choices();
    // m_setup.accept gets the choices by reference; the address and gateway port are shown again
    // whether or not the dialog closes.
    const bool close = m_setup.accept(c);
    showCorrected(c);
    if (close)
        accept();
}

// Writes c's address into the current page's address field (the serial one unless the gateway page
// is on view) and its gateway port.
void CommSetupDialog::showCorrected(const CommSetupChoices &c)
{
    (pageControl->currentIndex() == RtuTcpPage ? rtuAddressEdit : addressEdit)->setText(c.address);
    rtuPortEdit->setText(c.rtuTcpPort);
}

void CommSetupDialog::onTestClicked()
{
    if (m_testing)
        return;
    setTesting(true);
    ledBar->setValue(0);
    percentLabel->setText(QStringLiteral("0 %"));
    CommSetupChoices c = choices();
    // test returns once the test is over, reporting progress in percent and the Rx/Tx light state
    // through the two callbacks; the controls stay disabled until then.
    m_setup.test(
        c,
        [this](int percent) {
            ledBar->setValue(percent);
            percentLabel->setText(QString::number(percent) + QStringLiteral(" %"));
        },
        [this](bool on) { setLights(on); });
    showCorrected(c);
    setTesting(false);
    testBtn->setFocus();
}

void CommSetupDialog::onCancelClicked()
{
    if (m_testing)
        return;
    // cancel fills c with the values to show; fill puts them back even when m_setup keeps the
    // dialog open.
    CommSetupChoices c;
    const bool close = m_setup.cancel(c);
    fill(c);
    // The base reject is called directly, because this class's reject leads back into
    // onCancelClicked.
    if (close)
        QDialog::reject();
}

// Escape and QDialog's own close path end up here, so m_setup decides on every cancel whether the
// dialog closes.
void CommSetupDialog::reject()
{
    onCancelClicked();
}

void CommSetupDialog::closeEvent(QCloseEvent *event)
{
    // The frame's close button cancels; during a test it waits for the test.
    if (m_testing) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event); // runs reject()
}
