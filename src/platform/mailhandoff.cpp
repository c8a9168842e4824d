/*
 * Turns a name-value list into an xdg-email argument list and runs that program as a child
 * QProcess, reporting the result once through finished(). arguments() is static and pure, so it
 * can be checked without starting anything. open() builds the process and wires its failure and
 * exit signals, and finish() is the single exit that clears the running process and emits. Only
 * one hand-off runs at a time: m_process is set by open() and cleared by finish().
 */
#include "mailhandoff.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

// xdg-email's exit status when no mail client can be found.
constexpr int ExitNoTool = 3;

// The first pair whose name matches, ignoring case, wins; a missing field gives an empty string,
// which every caller treats as absent.
QString fieldValue(const MailFields &fields, const QString &name)
{
    for (const auto &[key, value] : fields) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

} // namespace

MailHandoff::MailHandoff(QObject *parent) : MailHandoff(QStringLiteral("xdg-email"), parent)
{}

MailHandoff::MailHandoff(const QString &program, QObject *parent) : QObject(parent), m_program(program)
{}

QStringList MailHandoff::arguments(const MailFields &fields)
{
    // Qt hands arguments over as UTF-8 on every desktop we run on.
    QStringList args{QStringLiteral("--utf8")};
    QStringList addresses;
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    for (const QString &part : fieldValue(fields, QStringLiteral("to")).split(separators)) {
        const QString address = part.trimmed();
        if (address.isEmpty())
            continue;
        // xdg-email takes a bare address only when it looks like one; anything
        // else must come as an option or the call fails as a syntax error.
        if (address.contains(QLatin1Char('@')) && !address.startsWith(QLatin1Char('-')))
            addresses << address;
        else
            args << QStringLiteral("--to") << address;
    }
    for (const char *option : {"cc", "bcc"}) {
        for (const QString &part : fieldValue(fields, QLatin1String(option)).split(separators)) {
            if (!part.trimmed().isEmpty())
                args << QStringLiteral("--") + QLatin1String(option) << part.trimmed();
        }
    }
    // xdg-email rejects an option with an empty value, so empty fields are left out.
    const QString subject = fieldValue(fields, QStringLiteral("subject"));
    if (!subject.isEmpty())
        args << QStringLiteral("--subject") << subject;
    const QString body = fieldValue(fields, QStringLiteral("body"));
    if (!body.isEmpty())
        args << QStringLiteral("--body") << body;
    // Every field whose name starts with "attachment" is attached, in list order, so "attachment0"
    // and "attachment7" both count.
    for (const auto &[key, value] : fields) {
        if (key.startsWith(QLatin1String("attachment"), Qt::CaseInsensitive) && !value.isEmpty())
            args << QStringLiteral("--attach") << value;
    }
    return args + addresses;
}

bool MailHandoff::open(const MailFields &fields)
{
    if (m_process)
        return false;
    m_process = new QProcess(this);
    m_process->setProgram(m_program);
    m_process->setArguments(arguments(fields));
    // The mail program reads nothing from this program's standard input.
    m_process->setStandardInputFile(QProcess::nullDevice());
    QProcess *process = m_process;
    // Each handler compares its process with m_process, so a signal that arrives after finish()
    // has already run for that process is ignored.
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && process == m_process)
            finish(MailOutcome::NoMailProgram, process->errorString());
    });
    connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
        if (process != m_process)
            return;
        const QString complaint = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
        const bool exited = status == QProcess::NormalExit;
        if (exited && code == 0)
            finish(MailOutcome::Opened, QString());
        else if (exited && code == ExitNoTool)
            finish(MailOutcome::NoMailProgram, complaint);
        else
            finish(MailOutcome::Failed, complaint);
    });
    m_process->start();
    return true;
}

// m_process is cleared before the signal is emitted, so a slot may call open() again at once;
// deleteLater keeps the process alive while its own signal is still being delivered.
void MailHandoff::finish(MailOutcome outcome, const QString &detail)
{
    QProcess *process = m_process;
    m_process = nullptr;
    process->deleteLater();
    emit finished(outcome, detail);
}
