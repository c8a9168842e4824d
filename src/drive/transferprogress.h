#pragma once

#include <QObject>
#include <QString>

// The progress of the parameter transfer that runs (one runs at a time), for
// the "Data Transfer" window and kdctl's progress lines. The transfers report
// through it; whoever shows the progress connects to its signals once.
class TransferProgress : public QObject {
    Q_OBJECT
public:
    // abortFlag is the program's transfer abort flag, tested before every register.
    explicit TransferProgress(bool &abortFlag) : m_abortFlag(abortFlag) {}

    bool visible() const { return m_visible; }

    // ---- reported by the transfer
    void show();
    void hide();
    void setInfo(const QString &text);
    void setCount(int count);
    void setBar(int position, const QString &valueText, const QString &nameText);

public slots:
    // "&Abort", closing the window or the "Abort Data Transfer?" answer: the
    // transfer stops before its next register. Ignored when none is shown.
    void abort();

signals:
    void shown();
    void hidden();
    void infoChanged(const QString &text);
    // The number of parameters the transfer plans to move.
    void countChanged(int count);
    // position parameters moved; the last one's value and name.
    void barChanged(int position, const QString &valueText, const QString &nameText);

private:
    bool &m_abortFlag;
    bool m_visible = false;
};
