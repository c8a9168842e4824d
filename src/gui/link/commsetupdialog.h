#pragma once

#include "app/commsetup.h"
#include "link/portlist.h"

#include <QDialog>

struct ProgramState;
class CommSettings;
class ModbusLink;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSettings;
class QTabWidget;
class Ui;

// "Communication Setup": edits, tests and applies the communication settings.
// Accepting is how the program goes online. The rules live in CommSetup; this
// window binds its controls to them. Messages go through the Ui port.
class CommSetupDialog : public QDialog {
    Q_OBJECT
public:
    enum Page { SerialPage = 0, TcpPage = 1 };

    CommSetupDialog(CommSettings &settings, ModbusLink &link, QSettings &store, Ui &ui, QWidget *parent = nullptr);

    // Shows the window modally for the program: true when the user accepted.
    // Only one communication setup is open at a time: a send that finds the
    // link closed while this window tests does not stack a second one.
    static bool Execute(ProgramState &state, QSettings &store, Ui &ui, QWidget *parent = nullptr);

    static const QString HelpTopic; // "Establish_Communication"

    // Loads the settings and fills the controls (run by every showing).
    void FormShow();
    void OKBTNClick();
    void TestComClick();
    void CANCELClick();

    // The choices as the controls show them.
    CommSetupChoices Choices() const;
    bool OnlineAtShow() const { return m_setup.OnlineAtShow(); }

    QTabWidget *PageControl;
    QRadioButton *DirectLinkRadio;
    QRadioButton *DriveNetworkRadio;
    QRadioButton *Rs422Radio; // hidden
    QComboBox *PortBox;       // editable: a device path may be typed
    QComboBox *BaudBox;
    QComboBox *StopBitsBox;
    QComboBox *ParityBox;
    QComboBox *DataFormatBox; // hidden
    QLineEdit *AddressEdit;
    QLineEdit *ResponseDelayEdit;
    QLineEdit *TransmissionDelayEdit;    // serial page
    QCheckBox *RtsCheck;
    QCheckBox *EchoCheck;
    QLineEdit *IpEdit;
    QLineEdit *TcpTransmissionDelayEdit; // Ethernet page
    QLabel *RxLight;
    QLabel *TxLight;
    QProgressBar *LedBar;
    QLabel *PercentLabel;
    QPushButton *TestBtn;
    QPushButton *HelpBtn;
    QPushButton *CancelBtn;
    QPushButton *AcceptBtn;

signals:
    // "&Help": the help topic to open.
    void helpRequested(const QString &topic);

public slots:
    // Escape and the window frame cancel, as "&Cancel" does.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Fill(const CommSetupChoices &choices);
    void FillPortList(const QString &device);
    void SetLights(bool on);
    void SetTesting(bool testing);
    void ParitySelected(int index);
    void StopBitsSelected(int index);
    void PageChanged(int index);
    bool ValidateField(QLineEdit *edit);

    CommSetup m_setup;
    Ui &m_ui;
    QList<PortChoice> m_ports;
    QButtonGroup *m_connectionType;
    bool m_filling = false;
    bool m_validating = false;
    bool m_testing = false;
};
