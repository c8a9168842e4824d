#pragma once

#include <QDialog>
#include <QHash>

struct ProgramState;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSettings;
class QTabWidget;
class Ui;

// "Program Properties": edits the program options in the settings store.
// The window works on the store; accepting writes every control, reads the
// options back into the program's settings and passes the ones the parameter
// database mirrors on to it. Messages go through the Ui port.
class ProgramPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    // Page indices of PageControl; PageLayout is hidden.
    enum Page { PageDrive = 0, PageStartup, PageEdit, PageKeypad, PageLayout, PageCount };

    ProgramPropertiesDialog(ProgramState &state, QSettings &store, Ui &ui, QWidget *parent = nullptr);

    // Fills the window from the store (run by every showing).
    void prepareToShow();
    // Steps through the visible pages, wrapping around.
    void nextPage();
    void previousPage();

    QTabWidget *pageControl;
    QRadioButton *motor50HzRadio; // L24
    QRadioButton *motor60HzRadio; // its partner, the opposite choice
    QLineEdit *nodesEdit;         // NSC
    QPushButton *acceptBtn;
    QPushButton *cancelBtn;
    QPushButton *helpBtn;
    QPushButton *nextPageBtn; // "P&age"
    QPushButton *prevPageBtn; // "&Page"

signals:
    // "&Help": the help topic to open.
    void helpRequested(const QString &topic);
    // Accepting a changed "Standard software" and answering Yes: the drive
    // selection is to be opened (before this window closes).
    void driveSelectionRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The option's check box ("L1".."L60", also its objectName); nullptr for
    // codes without one.
    QCheckBox *check(const QString &code) const { return m_checks.value(code); }
    QCheckBox *addCheck(QWidget *page, const char *code);
    void standardSoftwareToggled(bool on);
    void startupQuestionsToggled(bool on);
    void visualSetupToggled(bool on);
    void onNodesEditFinished();
    void onAcceptClicked();
    void stepPage(int direction);

    ProgramState &m_state;
    QSettings &m_store;
    Ui &m_ui;
    QHash<QString, QCheckBox *> m_checks;
    bool m_filling = false;
    bool m_standardAtShow = true;
};
