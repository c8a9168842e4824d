/*
 * result() hides QDialog::result and returns the code stored by this window's own button handlers.
 */
#pragma once

#include <QDialog>

class QLabel;

// "Drive Connected?": 2 "&Yes", 1 "&No", 0 closed otherwise.
class DriveConnectedDialog : public QDialog {
    Q_OBJECT
public:
    DriveConnectedDialog(const QString &text, const QString &note, QWidget *parent = nullptr);
    int result() const { return m_result; }

private:
    int m_result = 0;
};
