#include "gui/link/commsetupdialog.h"

#include "link/commsettings.h"
#include "link/modbuslink.h"
#include "app/programstate.h"
#include "core/ui.h"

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

QLineEdit *NumberEdit(QWidget *parent, int digits, const QString &hint = QString())
{
    auto *edit = new QLineEdit(parent);
    edit->setMaxLength(digits);
    // Pasted text is held to digits too; typed keys are filtered with a beep.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setAlignment(Qt::AlignRight);
    const QFontMetrics fm(edit->font());
    edit->setFixedWidth(fm.horizontalAdvance(QString(qMax(digits, 4) + 1, QLatin1Char('0'))) + 16);
    if (!hint.isEmpty()) {
        edit->setToolTip(hint);
        edit->setStatusTip(hint);
    }
    return edit;
}

// "Transmission Delay: [   ] ms." as one row of a form.
QWidget *WithUnit(QWidget *parent, QWidget *field, const QString &unit)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field);
    layout->addWidget(new QLabel(unit, row));
    layout->addStretch(1);
    return row;
}

QLabel *Light(QWidget *parent)
{
    auto *light = new QLabel(parent);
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

    PageControl = new QTabWidget(this);

    // ---- "Serial MODBUS RS485"
    auto *serial = new QWidget(PageControl);

    auto *typeGroup = new QGroupBox(QStringLiteral(" Connection Type "), serial);
    DirectLinkRadio = new QRadioButton(QStringLiteral("Direct link - MODBUS RS485 Single Drive"), typeGroup);
    DriveNetworkRadio = new QRadioButton(QStringLiteral("Drive Network - MODBUS RS485 Multidrop"), typeGroup);
    Rs422Radio = new QRadioButton(QStringLiteral("RS422 (4-Wire)"), typeGroup);
    Rs422Radio->setVisible(false);
    m_connectionType = new QButtonGroup(this);
    m_connectionType->addButton(DirectLinkRadio, CommSettings::SingleDrive);
    m_connectionType->addButton(Rs422Radio, CommSettings::Rs422);
    m_connectionType->addButton(DriveNetworkRadio, CommSettings::DriveNetwork);
    auto *typeLayout = new QVBoxLayout(typeGroup);
    typeLayout->addWidget(DirectLinkRadio);
    typeLayout->addWidget(DriveNetworkRadio);
    typeLayout->addWidget(Rs422Radio);

    auto *netGroup = new QGroupBox(QStringLiteral(" HMI/MODBUS Network "), serial);
    PortBox = new QComboBox(netGroup);
    PortBox->setEditable(true);
    PortBox->setInsertPolicy(QComboBox::NoInsert);
    PortBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    PortBox->setMinimumContentsLength(32);
    PortBox->lineEdit()->setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));
    BaudBox = new QComboBox(netGroup);
    for (int rate : CommSettings::BaudRates)
        BaudBox->addItem(QString::number(rate));
    StopBitsBox = new QComboBox(netGroup);
    StopBitsBox->addItems({QStringLiteral("1 Stop Bit"), QStringLiteral("2 Stop Bits")});
    ParityBox = new QComboBox(netGroup);
    ParityBox->addItems({QStringLiteral("No Parity"), QStringLiteral("Odd Parity"), QStringLiteral("Even Parity")});
    DataFormatBox = new QComboBox(netGroup);
    DataFormatBox->addItems({QStringLiteral("8 Bits"), QStringLiteral("7 Bits")});
    DataFormatBox->setVisible(false);
    AddressEdit = NumberEdit(netGroup, 3, QStringLiteral("Address used for Test Communications Option"));
    auto *note = new QLabel(
        QStringLiteral("Requires input power to be cycled when changes are made to the MODBUS Network parameters."), netGroup);
    note->setWordWrap(true);
    QFont noteFont = note->font();
    noteFont.setItalic(true);
    note->setFont(noteFont);
    auto *netForm = new QFormLayout;
    netForm->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    netForm->addRow(QStringLiteral("Communications Port"), PortBox);
    netForm->addRow(QStringLiteral("Baud Rate Setting"), BaudBox);
    netForm->addRow(QStringLiteral("Stop Bit Selection"), StopBitsBox);
    netForm->addRow(QStringLiteral("Parity Selection"), ParityBox);
    netForm->addRow(QStringLiteral("Modbus Address"), WithUnit(netGroup, AddressEdit, QString()));
    auto *netLayout = new QVBoxLayout(netGroup);
    netLayout->addLayout(netForm);
    netLayout->addWidget(note);
    netLayout->addStretch(1);

    auto *timingGroup = new QGroupBox(QStringLiteral(" Connection Timing  "), serial);
    ResponseDelayEdit = NumberEdit(timingGroup, 4);
    TransmissionDelayEdit = NumberEdit(timingGroup, 3);
    auto *timingForm = new QFormLayout(timingGroup);
    timingForm->addRow(QStringLiteral("Response Delay:"), WithUnit(timingGroup, ResponseDelayEdit, QStringLiteral("ms.")));
    timingForm->addRow(QStringLiteral("Transmission Delay:"),
                       WithUnit(timingGroup, TransmissionDelayEdit, QStringLiteral("ms.")));

    RtsCheck = new QCheckBox(QStringLiteral("RTS Control"), serial);
    RtsCheck->setToolTip(QStringLiteral("Check when using an additional RS232 converter"));
    EchoCheck = new QCheckBox(QStringLiteral("Echo Back"), serial);
    EchoCheck->setToolTip(QStringLiteral("Software handles echo back information"));

    auto *right = new QVBoxLayout;
    right->addWidget(timingGroup);
    right->addWidget(RtsCheck);
    right->addWidget(EchoCheck);
    right->addStretch(1);
    auto *serialGrid = new QGridLayout(serial);
    serialGrid->addWidget(typeGroup, 0, 0, 1, 2);
    serialGrid->addWidget(netGroup, 1, 0);
    serialGrid->addLayout(right, 1, 1);
    serialGrid->setColumnStretch(0, 3);
    serialGrid->setColumnStretch(1, 2);
    serialGrid->setRowStretch(2, 1);
    PageControl->addTab(serial, QStringLiteral("Serial MODBUS RS485"));

    // ---- "Ethernet MODBUS/TCP"
    auto *tcp = new QWidget(PageControl);
    auto *setupGroup = new QGroupBox(QStringLiteral(" Setup "), tcp);
    IpEdit = new QLineEdit(setupGroup);
    IpEdit->setMaxLength(15);
    IpEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), IpEdit));
    IpEdit->setFixedWidth(QFontMetrics(IpEdit->font()).horizontalAdvance(QStringLiteral("000.000.000.0000")) + 16);
    auto *setupForm = new QFormLayout(setupGroup);
    setupForm->addRow(QStringLiteral("IP Address:"), IpEdit);
    auto *tcpTimingGroup = new QGroupBox(QStringLiteral(" Connection Timing  "), tcp);
    TcpTransmissionDelayEdit = NumberEdit(tcpTimingGroup, 3);
    auto *tcpTimingForm = new QFormLayout(tcpTimingGroup);
    tcpTimingForm->addRow(QStringLiteral("Transmission Delay:"),
                          WithUnit(tcpTimingGroup, TcpTransmissionDelayEdit, QStringLiteral("ms.")));
    auto *tcpLayout = new QVBoxLayout(tcp);
    tcpLayout->addWidget(setupGroup);
    tcpLayout->addWidget(tcpTimingGroup);
    tcpLayout->addStretch(1);
    PageControl->addTab(tcp, QStringLiteral("Ethernet MODBUS/TCP"));

    // ---- the test strip
    RxLight = Light(this);
    TxLight = Light(this);
    LedBar = new QProgressBar(this);
    LedBar->setRange(0, 100);
    LedBar->setValue(0);
    LedBar->setTextVisible(false);
    const int segment = qMax(6, QFontMetrics(font()).height() / 2);
    LedBar->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid palette(mid); background: #102010;"
                                         " padding: 2px; min-height: %1px; }"
                                         "QProgressBar::chunk { background: #30d040; width: %2px; margin-right: 2px; }")
                              .arg(segment * 2)
                              .arg(segment));
    PercentLabel = new QLabel(QStringLiteral("0 %"), this);
    PercentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PercentLabel->setMinimumWidth(QFontMetrics(PercentLabel->font()).horizontalAdvance(QStringLiteral("100 %")) + 8);
    TestBtn = new QPushButton(QStringLiteral("&Test"), this);
    TestBtn->setToolTip(QStringLiteral("Click here to test communication"));
    auto *strip = new QHBoxLayout;
    strip->addWidget(RxLight);
    strip->addWidget(new QLabel(QStringLiteral("Rx"), this));
    strip->addSpacing(6);
    strip->addWidget(TxLight);
    strip->addWidget(new QLabel(QStringLiteral("Tx"), this));
    strip->addSpacing(10);
    strip->addWidget(LedBar, 1);
    strip->addWidget(PercentLabel);
    strip->addWidget(TestBtn);
    SetLights(false);

    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    AcceptBtn = new QPushButton(QStringLiteral("&Accept"), this);
    for (QPushButton *b : {TestBtn, HelpBtn, CancelBtn, AcceptBtn})
        b->setAutoDefault(false);
    AcceptBtn->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(HelpBtn);
    buttons->addStretch(1);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(AcceptBtn);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addLayout(strip);
    layout->addLayout(buttons);

    for (QLineEdit *edit : {AddressEdit, ResponseDelayEdit, TransmissionDelayEdit, TcpTransmissionDelayEdit, IpEdit})
        edit->installEventFilter(this);

    connect(ParityBox, &QComboBox::activated, this, &CommSetupDialog::ParitySelected);
    connect(StopBitsBox, &QComboBox::activated, this, &CommSetupDialog::StopBitsSelected);
    connect(EchoCheck, &QCheckBox::clicked, this, [this](bool on) { m_setup.SetEchoBack(on); });
    connect(RtsCheck, &QCheckBox::clicked, this, [this] { m_setup.RtsControlClicked(); });
    connect(PageControl, &QTabWidget::currentChanged, this, &CommSetupDialog::PageChanged);
    connect(TestBtn, &QPushButton::clicked, this, &CommSetupDialog::TestComClick);
    connect(AcceptBtn, &QPushButton::clicked, this, &CommSetupDialog::OKBTNClick);
    connect(CancelBtn, &QPushButton::clicked, this, &CommSetupDialog::CANCELClick);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { emit helpRequested(HelpTopic); });
}

bool CommSetupDialog::Execute(ProgramState &state, QSettings &store, Ui &ui, QWidget *parent)
{
    if (!state.Link)
        return false;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<CommSetupDialog *>(w) && w->isVisible())
            return false;
    CommSetupDialog window(state.Comm, *state.Link, store, ui, parent);
    return window.exec() == QDialog::Accepted;
}

void CommSetupDialog::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void CommSetupDialog::FormShow()
{
    const CommSetupChoices c = m_setup.Show();
    // The Ethernet page is offered only when MODBUS/TCP is the stored medium.
    PageControl->setTabVisible(TcpPage, c.Medium == CommSettings::ModbusTcp);
    LedBar->setValue(0);
    PercentLabel->setText(QStringLiteral("0 %"));
    Fill(c);
}

void CommSetupDialog::FillPortList(const QString &device)
{
    m_ports = AvailablePorts();
    PortBox->clear();
    for (const PortChoice &p : m_ports) {
        PortBox->addItem(p.Label, p.Device);
        PortBox->setItemData(PortBox->count() - 1, p.Label, Qt::ToolTipRole);
    }
    const int at = PortBox->findData(device);
    if (at >= 0)
        PortBox->setCurrentIndex(at);
    else
        PortBox->setEditText(device); // a typed path, or a port that is not there now
    // Show the start of a long label: the device path matters more than the description.
    PortBox->lineEdit()->setCursorPosition(0);
}

void CommSetupDialog::Fill(const CommSetupChoices &c)
{
    m_filling = true;
    PageControl->setCurrentIndex(c.Medium == CommSettings::ModbusTcp ? TcpPage : SerialPage);
    if (QAbstractButton *b = m_connectionType->button(c.NetworkType))
        b->setChecked(true);
    FillPortList(c.Port);
    BaudBox->setCurrentIndex(qBound(0, c.BaudIndex, 3));
    ParityBox->setCurrentIndex(qBound(0, c.Parity, 2));
    StopBitsBox->setCurrentIndex(c.StopBits == 2 ? 1 : 0);
    DataFormatBox->setCurrentIndex(c.DataBits == 7 ? 1 : 0);
    AddressEdit->setText(c.Address);
    ResponseDelayEdit->setText(c.ResponseDelay);
    TransmissionDelayEdit->setText(c.SerialTransmissionDelay);
    TcpTransmissionDelayEdit->setText(c.TcpTransmissionDelay);
    IpEdit->setText(c.IpAddress);
    RtsCheck->setChecked(c.RtsControl);
    EchoCheck->setChecked(c.EchoBack);
    m_filling = false;
}

CommSetupChoices CommSetupDialog::Choices() const
{
    CommSetupChoices c;
    c.Medium = PageControl->currentIndex() == TcpPage ? CommSettings::ModbusTcp : CommSettings::SerialLine;
    const int type = m_connectionType->checkedId();
    c.NetworkType = type >= 0 ? type : CommSettings::SingleDrive;
    c.Port = DeviceForPortText(m_ports, PortBox->currentText());
    c.BaudIndex = qMax(0, BaudBox->currentIndex());
    c.StopBits = StopBitsBox->currentIndex() == 1 ? 2 : 1;
    c.Parity = qMax(0, ParityBox->currentIndex());
    c.DataBits = DataFormatBox->currentIndex() == 1 ? 7 : 8;
    c.Address = AddressEdit->text();
    c.ResponseDelay = ResponseDelayEdit->text();
    c.SerialTransmissionDelay = TransmissionDelayEdit->text();
    c.TcpTransmissionDelay = TcpTransmissionDelayEdit->text();
    c.IpAddress = IpEdit->text();
    c.RtsControl = RtsCheck->isChecked();
    c.EchoBack = EchoCheck->isChecked();
    return c;
}

void CommSetupDialog::ParitySelected(int index)
{
    StopBitsBox->setCurrentIndex(CommSetup::StopBitsForParity(index) == 2 ? 1 : 0);
}

void CommSetupDialog::StopBitsSelected(int index)
{
    ParityBox->setCurrentIndex(CommSetup::ParityForStopBits(index == 1 ? 2 : 1));
}

void CommSetupDialog::PageChanged(int index)
{
    if (m_filling)
        return;
    m_setup.SelectMedium(index == TcpPage ? CommSettings::ModbusTcp : CommSettings::SerialLine);
}

bool CommSetupDialog::ValidateField(QLineEdit *edit)
{
    if (m_validating || m_filling)
        return true;
    const CommSetup::Field field = edit == AddressEdit ? CommSetup::AddressField
        : edit == ResponseDelayEdit                    ? CommSetup::ResponseDelayField
                                                       : CommSetup::TransmissionDelayField;
    QString text = edit->text();
    m_validating = true;
    const bool ok = m_setup.CheckField(field, text);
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
        if (key->key() == Qt::Key_Backspace || text.isEmpty() || !text.at(0).isPrint()
            || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            break;
        const bool ip = edit == IpEdit;
        bool allowed = true;
        for (QChar ch : text)
            allowed = allowed && ((ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || (ip && ch == QLatin1Char('.')));
        if (allowed)
            break;
        if (!ip)
            m_ui.beep();
        return true; // dropped
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // Only moves between the controls of this window count, not a message
        // box or another window taking the focus for a while.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (edit != IpEdit && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible())
            ValidateField(edit);
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void CommSetupDialog::SetLights(bool on)
{
    for (QLabel *light : {RxLight, TxLight}) {
        const int r = light->property("lightDiameter").toInt() / 2;
        light->setStyleSheet(QStringLiteral("QLabel { border-radius: %1px; border: 1px solid #404040; background: %2; }")
                                 .arg(r)
                                 .arg(on ? QStringLiteral("#30e040") : QStringLiteral("#2a3a2a")));
        light->setProperty("lit", on);
    }
}

void CommSetupDialog::SetTesting(bool testing)
{
    m_testing = testing;
    for (QWidget *w : std::initializer_list<QWidget *>{PageControl, AcceptBtn, CancelBtn, HelpBtn, TestBtn})
        w->setEnabled(!testing);
}

void CommSetupDialog::OKBTNClick()
{
    if (m_testing)
        return;
    CommSetupChoices c = Choices();
    const bool close = m_setup.Accept(c);
    AddressEdit->setText(c.Address);
    if (close)
        accept();
}

void CommSetupDialog::TestComClick()
{
    if (m_testing)
        return;
    SetTesting(true);
    LedBar->setValue(0);
    PercentLabel->setText(QStringLiteral("0 %"));
    CommSetupChoices c = Choices();
    m_setup.Test(
        c,
        [this](int percent) {
            LedBar->setValue(percent);
            PercentLabel->setText(QString::number(percent) + QStringLiteral(" %"));
        },
        [this](bool on) { SetLights(on); });
    AddressEdit->setText(c.Address);
    SetTesting(false);
    TestBtn->setFocus();
}

void CommSetupDialog::CANCELClick()
{
    if (m_testing)
        return;
    CommSetupChoices c;
    const bool close = m_setup.Cancel(c);
    Fill(c);
    if (close)
        QDialog::reject();
}

void CommSetupDialog::reject()
{
    CANCELClick();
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
