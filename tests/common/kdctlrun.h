#pragma once

// Runs kdctl (the binary KD_KDCTL names) to its end: the exit status (-1 when
// it crashed or did not end within two minutes) and what it printed.

#include <QProcess>
#include <QStringList>

struct KdctlResult {
    int code = -1;
    QString out, err;
};

inline KdctlResult runKdctl(const QStringList &args)
{
    QProcess p;
    p.start(qEnvironmentVariable("KD_KDCTL"), args);
    KdctlResult r;
    if (!p.waitForFinished(120000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
