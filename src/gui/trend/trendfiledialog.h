#pragma once

#include <QDialog>

// "Trend File": play back the last recording or open a trend file from disk.
class TrendFileDialog : public QDialog {
    Q_OBJECT
public:
    enum Choice { Cancelled = 0, LastRecording = 1, FromDisk = 2 };
    explicit TrendFileDialog(QWidget *parent = nullptr);
    Choice choice() const { return m_choice; }

private:
    Choice m_choice = Cancelled;
};
