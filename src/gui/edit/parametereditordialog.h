#pragma once

#include <QDialog>
#include <QVector>

class ParameterEditor;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QuickSetup;
struct EditContext;

// "KD Series Drive Parameters": the window of the group editor (TGroupPRM),
// the single-parameter editor (TGroupPRM2) and the quick setup's step editor
// (TGroupWizard). Its pages and rows come from a ParameterEditor, which holds
// every rule; the window binds the controls and calls it.
class ParameterEditorDialog : public QDialog {
    Q_OBJECT
public:
    ParameterEditorDialog(ParameterEditor &editor, EditContext &context, QWidget *parent = nullptr);
    ~ParameterEditorDialog() override;

    // The step editor's final step runs the quick setup's two endings.
    void setQuickSetup(QuickSetup *quickSetup) { m_quickSetup = quickSetup; }
    // The window whose size the editor takes when shown.
    void setSizeSource(QWidget *window) { m_sizeSource = window; }

    // Builds the controls of the editor's pages (after FillControls) and
    // selects a page: the given one, else the highlighted parameter's, else the first.
    void buildControls(int page = -1);
    // Shown modally; true when closed by OK or a final step.
    bool execute();

    // ---- the window's actions
    void onOkClicked();
    void onCancelClicked();
    void onTransmitClicked(int page, int row);
    void onTransmitPageClicked();
    void onTransmitGroupClicked();
    void onFirstPageClicked();
    void onPreviousPageClicked();
    void onNextPageClicked();
    void onLastPageClicked();
    void onNextStepClicked();
    void onBackStepClicked();
    void onGo1Clicked();
    void onGo2Clicked();
    void onPrintClicked();

signals:
    // The window's help topic, to be opened by the main window's help.
    void helpRequested(const QString &topic);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct RowWidgets {
        int page = 0;
        int row = 0;
        QToolButton *transmit = nullptr;
        QLabel *label = nullptr;
        QLineEdit *edit = nullptr;
        QComboBox *list = nullptr;
        QLabel *unit = nullptr;
        QLabel *limits = nullptr;
    };
    QWidget *buildPage(int page);
    void buildButtons();
    void refreshRows();
    void showPage();
    void showNote(const QString &text);
    // The button of the bar or the final step with this objectName.
    QPushButton *button(const QString &objectName) const;
    QPushButton *addButton(const QString &text, const char *name, void (ParameterEditorDialog::*slot)());

    ParameterEditor &m_editor;
    EditContext &m_context;
    QuickSetup *m_quickSetup = nullptr;
    QWidget *m_sizeSource = nullptr;
    QVector<RowWidgets> m_rows;
    QLabel *m_banner = nullptr;
    QStackedWidget *m_stack = nullptr;
    QTabWidget *m_tabs = nullptr;
    QWidget *m_finalStep = nullptr;
    QLabel *m_note = nullptr;
    QWidget *m_buttonBar = nullptr;
    QList<QPushButton *> m_buttons;
    bool m_refreshing = false;
};
