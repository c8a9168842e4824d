#pragma once

#include "edit/quicksetup.h"

#include <QDialog>

#include <functional>

// "Wizard results..." (TWizardView): the four actions after the quick setup,
// each a picture and a link, and "&Close". Created for each use.
class WizardResultsDialog : public QDialog {
    Q_OBJECT
public:
    // Runs an action; the window stays open for the next one.
    WizardResultsDialog(std::function<void(QuickSetup::ResultAction)> run, QWidget *parent = nullptr);

signals:
    // The window's help topic, to be opened by the main window's help.
    void helpRequested(const QString &topic);

private:
    std::function<void(QuickSetup::ResultAction)> m_run;
};
