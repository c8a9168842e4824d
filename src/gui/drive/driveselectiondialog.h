#pragma once

#include "drive/drivediscovery.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QPushButton;

// "Selection": manual choice of firmware and model, or the automatic scan.
class DriveSelectionDialog : public QDialog {
    Q_OBJECT
public:
    DriveSelectionDialog(DriveSelection &selection, QWidget *parent = nullptr);

    // Opens a help topic by name; without it "&help" is disabled.
    static std::function<void(const QString &topic)> helpOpener;

    void onScanClicked();
    void onAcceptClicked();
    void onCancelClicked();

public slots:
    void reject() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();
    DriveSelection &m_sel;
    QComboBox *m_firmware;
    QComboBox *m_model;
    QPushButton *m_scan, *m_accept, *m_cancel, *m_help;
    int m_handlers = 0; // a button's handler is running (its message boxes take the focus)
};
