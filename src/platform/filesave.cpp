#include "platform/filesave.h"

#include "platform/userfile.h"

#include <QFileInfo>

#include <cerrno>

bool FileSave::open()
{
    m_failed = false;
    m_error.clear();
    const QFileInfo target(m_file.fileName());
    if (target.exists() && !target.isFile()) {
        m_failed = true;
        m_error = target.isDir() ? FileReason::Directory : FileReason::NotRegular;
        return false;
    }
    if (m_file.open(QIODevice::WriteOnly))
        return true;
    m_failed = true;
    m_error = m_file.errorString();
    return false;
}

bool FileSave::write(const QByteArray &bytes)
{
    if (m_failed || !m_file.isOpen())
        return false;
    errno = 0;
    if (m_file.write(bytes) == bytes.size())
        return true;
    failed(errno);
    return false;
}

void FileSave::failed(int error)
{
    m_failed = true;
    // The code of the write that failed is the reason. Without one (a writer
    // that wrote on its own), the device is asked to write the rest again: a
    // write that stopped half-way left it without words, the retry has them.
    if (error != 0) {
        m_error = qt_error_string(error);
        return;
    }
    m_file.flush();
    m_error = m_file.errorString();
}

bool FileSave::writeFailed()
{
    if (!m_failed && m_file.isOpen() && m_file.error() != QFileDevice::NoError)
        failed(0);
    return m_failed;
}

bool FileSave::commit()
{
    if (!m_file.isOpen())
        return false;
    writeFailed();
    // The last bytes are flushed here, where a failure is seen; commit() would
    // take the short file for a whole one.
    if (!m_failed) {
        errno = 0;
        if (!m_file.flush())
            failed(errno);
    }
    if (m_failed) {
        cancel();
        return false;
    }
    if (m_file.commit())
        return true;
    m_error = m_file.errorString();
    return false;
}

void FileSave::cancel()
{
    if (!m_file.isOpen())
        return;
    // Cancelled, commit() only removes the temporary file.
    m_file.cancelWriting();
    m_file.commit();
}
