#pragma once

#include "edit/quicksetup.h"

#include <QDialog>

class QPushButton;

// "Setup Wizard Selection" (TQSetupSelection): offline or online quick setup.
// Created for each use; showing it resets the choice to cancel.
class SetupWizardSelectionDialog : public QDialog {
    Q_OBJECT
public:
    explicit SetupWizardSelectionDialog(QWidget *parent = nullptr);

    QuickSetup::Choice choice() const { return m_choice; }
    static QuickSetup::Choice ask(QWidget *parent, const std::function<void(const QString &)> &help = {});

signals:
    // The window's help topic, to be opened by the main window's help.
    void helpRequested(const QString &topic);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void choose(QuickSetup::Choice choice);

    QuickSetup::Choice m_choice = QuickSetup::Choice::Cancel;
    QPushButton *m_offline;
    QPushButton *m_online;
    QPushButton *m_cancel;
};
