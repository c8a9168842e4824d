#pragma once

#include <QDialog>

#include <array>

class LinkTraceLog;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Communication Traffic": every request and reply on the line as the link
// reports them to its trace log, with the counters per kind; Pause, Clear
// and Save as text. It shows the log's last lines; the log bounds them.
class CommunicationTrafficWindow : public QDialog {
    Q_OBJECT
public:
    explicit CommunicationTrafficWindow(LinkTraceLog &log, QWidget *parent = nullptr);

    QPlainTextEdit *view() const { return m_view; }
    QLabel *countsLabel() const { return m_counts; }
    QPushButton *pauseButton() const { return m_pause; }
    void saveTo(const QString &fileName);

private:
    void reload();
    void onLine(const QString &line);
    void refreshCounts();

    LinkTraceLog &m_log;
    QPlainTextEdit *m_view = nullptr;
    QLabel *m_counts = nullptr;
    QLabel *m_state = nullptr;
    QPushButton *m_pause = nullptr;
};
