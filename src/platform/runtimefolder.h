#pragma once

// The program's private runtime folder and the announcements of virtual drives
// (kdsim) that live in it, so that the port list can offer a running kdsim.

#include <QList>
#include <QString>

// $KD_RUNTIME_DIR when set; else $XDG_RUNTIME_DIR/kdorvex when XDG_RUNTIME_DIR is usable;
// else <temp>/kdorvex-<uid>. Created with mode 0700. Empty when the folder is a link,
// is not ours, or can be read or written by others.
QString privateRuntimeFolder();

struct VirtualDriveAnnouncement {
    QString device;
    QString description;
    qint64 pid = 0;
};

// Writes kdsim-<pid>.port (line 1 the device, line 2 the description), mode 0600.
bool announceVirtualDrive(const QString &device, const QString &description);
// Removes this process's announcement.
void withdrawVirtualDrive();
// Every announcement whose process is still alive; stale files are deleted.
QList<VirtualDriveAnnouncement> announcedVirtualDrives();
