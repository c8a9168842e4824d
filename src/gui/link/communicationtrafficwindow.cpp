/*
 * Shows a trace log's lines in a read-only text view and keeps it in step through two log signals.
 * Each added line is appended, and each clear reloads the whole text from the log. The counts
 * label is refreshed after either of these. Pause only sets the log's paused flag, so the view
 * keeps what it already shows. Save writes the log's own text, not the view's, through FileSave,
 * which must open, write and commit in that order.
 */
#include "gui/link/communicationtrafficwindow.h"

#include "link/linktracelog.h"
#include "platform/filesave.h"

#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CommunicationTrafficWindow::CommunicationTrafficWindow(LinkTraceLog &log, QWidget *parent) : QDialog(parent), m_log(log)
{
    setObjectName(QStringLiteral("CommunicationTrafficWindow"));
    setWindowTitle(QStringLiteral("Communication Traffic"));
    setModal(false);

    auto *root = new QVBoxLayout(this);
    m_view = new QPlainTextEdit(this);
    m_view->setObjectName(QStringLiteral("TrafficView"));
    m_view->setReadOnly(true);
    m_view->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Once the view holds more blocks than the log's capacity, it drops its oldest ones. Appending
    // one line at a time therefore never shows more lines than the log can hold.
    m_view->setMaximumBlockCount(log.capacity());
    m_view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    root->addWidget(m_view, 1);

    m_counts = new QLabel(this);
    m_counts->setObjectName(QStringLiteral("CountsLabel"));
    m_counts->setWordWrap(true);
    m_counts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    root->addWidget(m_counts);

    auto *bar = new QHBoxLayout;
    m_pause = new QPushButton(QStringLiteral("&Pause"), this);
    m_pause->setObjectName(QStringLiteral("PauseButton"));
    m_pause->setCheckable(true);
    auto *clear = new QPushButton(QStringLiteral("C&lear"), this);
    clear->setObjectName(QStringLiteral("ClearButton"));
    auto *save = new QPushButton(QStringLiteral("&Save as text..."), this);
    save->setObjectName(QStringLiteral("SaveButton"));
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("StateLabel"));
    // With auto-default off, Enter in this non-modal window does not press Pause, Clear, Save or
    // Close as the default button.
    for (QPushButton *b : {m_pause, clear, save, close})
        b->setAutoDefault(false);
    bar->addWidget(m_pause);
    bar->addWidget(clear);
    bar->addWidget(save);
    bar->addWidget(m_state, 1);
    bar->addWidget(close);
    root->addLayout(bar);

    // The paused state lives in the log, and the label only reports it. Unchecking empties the
    // label.
    connect(m_pause, &QPushButton::toggled, this, [this](bool on) {
        m_log.setPaused(on);
        m_state->setText(on ? QStringLiteral("Paused: the traffic is not recorded meanwhile.") : QString());
    });
    // Clear empties only the log; the view follows through the log's cleared signal, wired below
    // to reload.
    connect(clear, &QPushButton::clicked, this, [this] { m_log.clear(); });
    connect(save, &QPushButton::clicked, this, [this] {
        const QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Save traffic"), QString(),
                                                          QStringLiteral("Text (*.txt)"));
        if (!name.isEmpty())
            saveTo(name);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(&m_log, &LinkTraceLog::lineAdded, this, &CommunicationTrafficWindow::onLine);
    // Reloading on the log's cleared signal also covers clears made outside this window, not just
    // those from its own button.
    connect(&m_log, &LinkTraceLog::cleared, this, &CommunicationTrafficWindow::reload);
    // This runs after the toggled connection, so a log that is already paused checks the button
    // and sets the label too. When the log is not paused the state does not change, nothing is
    // emitted, and the label stays empty.
    m_pause->setChecked(m_log.paused());
    reload();
    resize(720, 420);
}

void CommunicationTrafficWindow::reload()
{
    // The whole text is replaced at once. The cursor is then moved to the end so that the newest
    // line is in view.
    m_view->setPlainText(m_log.lines().join(QLatin1Char('\n')));
    m_view->moveCursor(QTextCursor::End);
    refreshCounts();
}

void CommunicationTrafficWindow::onLine(const QString &line)
{
    m_view->appendPlainText(line);
    refreshCounts();
}

void CommunicationTrafficWindow::refreshCounts()
{
    m_counts->setText(m_log.countsText());
}

void CommunicationTrafficWindow::saveTo(const QString &fileName)
{
    FileSave save(fileName);
    // The && chain stops at the first step that fails. errorString then describes that step,
    // whether it is open, write or commit.
    if (save.open() && save.write(m_log.text().toUtf8()) && save.commit())
        m_state->setText(QStringLiteral("Saved to %1.").arg(QDir::toNativeSeparators(fileName)));
    else
        m_state->setText(QStringLiteral("Not saved: %1").arg(save.errorString()));
}
