/*
 * Builds the main window and fills its three status-bar labels (model, firmware and control mode)
 * from the shared parameter database. The labels keep no link to it, so UpdateStatusPanels must
 * run again whenever those values change.
 */
#include "mainform.h"

#include "programstate.h"

#include <QLabel>
#include <QStatusBar>

TMainForm::TMainForm(ProgramState &state, QWidget *parent)
    : QMainWindow(parent), m_state(state), m_modelPanel(new QLabel(this)), m_firmwarePanel(new QLabel(this)),
      m_modePanel(new QLabel(this))
{
    setWindowTitle(state.Db.MainWindowTitle.isEmpty() ? QStringLiteral("KD Series Orvex Software") : state.Db.MainWindowTitle);
    resize(1024, 700);
    // The stretch factors 3, 1 and 0 give spare width three shares to the model, one to the
    // firmware and none to the mode.
    statusBar()->addWidget(m_modelPanel, 3);
    statusBar()->addWidget(m_firmwarePanel, 1);
    statusBar()->addWidget(m_modePanel, 0);
    UpdateStatusPanels();
}

void TMainForm::UpdateStatusPanels()
{
    const ParameterDatabase &db = m_state.Db;
    const DriveModel *model = db.FindModel(db.SelectedKvaCode);
    // An unknown code still shows, through ModelText, instead of an empty panel.
    m_modelPanel->setText(model ? model->Name : ModelText(db.SelectedKvaCode));
    m_firmwarePanel->setText(db.Firmwares.value(db.SoftwareIndex).Name);
    m_modePanel->setText(QLatin1String(ControlModeName(db.ActiveMode)));
}
