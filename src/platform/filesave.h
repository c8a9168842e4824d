#pragma once

#include <QSaveFile>
#include <QString>

// Saves a user's file whole or not at all, and tells why a save failed in the
// system's words ("No space left on device").
//
// QSaveFile alone is not enough for either: a write that fills the disk
// half-way leaves it saying "Unknown error", cancelling it says "Writing
// canceled by application", and a failure of the last flush inside commit()
// is not noticed at all, so a short file would replace the good one.
class FileSave {
public:
    explicit FileSave(const QString &path) : m_file(path) {}
    FileSave(const FileSave &) = delete;
    FileSave &operator=(const FileSave &) = delete;

    // False with errorString() when the file cannot be created. A name that
    // is a directory, a FIFO or a device is refused, never replaced.
    bool open();
    // False from the first failed write on; later writes do nothing.
    bool write(const QByteArray &bytes);
    // For writers that write to a device themselves (images, PDF); commit()
    // still sees their failures.
    QIODevice &device() { return m_file; }
    // Replaces the named file with what was written; false with
    // errorString() when anything failed, and the named file is unchanged.
    bool commit();
    // Whether a write failed, ours or a writer's on device(); errorString()
    // then says why. A writer that failed without a failed write has its own reason.
    bool writeFailed();
    // Gives up: nothing is written (no reason is kept).
    void cancel();
    // Why it failed: the system's reason where there is one.
    QString errorString() const { return m_error; }
    QString fileName() const { return m_file.fileName(); }

private:
    void failed(int error);

    QSaveFile m_file;
    QString m_error;
    bool m_failed = false;
};
