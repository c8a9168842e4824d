#pragma once

#include "app/commsetup.h"
#include "link/portlist.h"

#include <QDialog>

#include <functional>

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
    enum Page { SerialPage = 0, TcpPage = 1, RtuTcpPage = 2 };

    CommSetupDialog(CommSettings &settings, ModbusLink &link, QSettings &store, Ui &ui, QWidget *parent = nullptr);

    // Shows the window modally for the program: true when the user accepted.
    // Only one communication setup is open at a time: a send that finds the
    // link closed while this window tests does not stack a second one.
    // help, when set, opens the topic that "&Help" asks for.
    static bool execute(ProgramState &state, QSettings &store, Ui &ui, QWidget *parent = nullptr,
                        const std::function<void(const QString &topic)> &help = {});

    static const QString HelpTopic; // "Establish_Communication"

    // Loads the settings and fills the controls (run by every showing).
    void prepareToShow();
    void onAcceptClicked();
    void onTestClicked();
    void onCancelClicked();

    // The choices as the controls show them.
    CommSetupChoices choices() const;
    bool onlineAtShow() const { return m_setup.onlineAtShow(); }

    QTabWidget *pageControl;
    QRadioButton *directLinkRadio;
    QRadioButton *driveNetworkRadio;
    QRadioButton *rs422Radio; // hidden
    QComboBox *portBox;       // editable: a device path may be typed
    QComboBox *baudBox;
    QComboBox *stopBitsBox;
    QComboBox *parityBox;
    QComboBox *dataFormatBox; // hidden
    QLineEdit *addressEdit;
    QLineEdit *responseDelayEdit;
    QLineEdit *transmissionDelayEdit; // serial page
    QCheckBox *rtsCheck;
    QCheckBox *echoCheck;
    QLineEdit *ipEdit;
    QLineEdit *tcpTransmissionDelayEdit; // Ethernet page
    // "MODBUS RTU over TCP": the gateway, and the fields of the serial page
    // that also hold behind a gateway (they follow each other between the pages).
    QLineEdit *rtuHostEdit;
    QLineEdit *rtuPortEdit;
    QRadioButton *rtuDirectLinkRadio;
    QRadioButton *rtuDriveNetworkRadio;
    QLineEdit *rtuAddressEdit;
    QLineEdit *rtuResponseDelayEdit;
    QLineEdit *rtuTransmissionDelayEdit;
    QLabel *rxLight;
    QLabel *txLight;
    QProgressBar *ledBar;
    QLabel *percentLabel;
    QPushButton *testBtn;
    QPushButton *helpBtn;
    QPushButton *cancelBtn;
    QPushButton *acceptBtn;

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
    void fill(const CommSetupChoices &choices);
    // The fields that Accept or Test set back to the settings in memory.
    void showCorrected(const CommSetupChoices &choices);
    void fillPortList(const QString &device);
    void setLights(bool on);
    void setTesting(bool testing);
    void paritySelected(int index);
    void stopBitsSelected(int index);
    void pageChanged(int index);
    // Carries the connection type, address and response delay from one RTU page
    // (the serial one or the gateway's) to the other.
    void carrySharedFields(int fromPage, int toPage);
    bool validateField(QLineEdit *edit);

    CommSetup m_setup;
    Ui &m_ui;
    QList<PortChoice> m_ports;
    QButtonGroup *m_connectionType;
    QButtonGroup *m_rtuConnectionType;
    int m_rtuPage = SerialPage; // the RTU page shown last
    bool m_filling = false;
    bool m_validating = false;
    bool m_testing = false;
};
