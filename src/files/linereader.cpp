/*
 * Reads one line at a time into a single buffer that is reused and grown as needed. The buffer
 * doubles from 256 bytes, and a maxLength caps it at maxLength + 1. When a line would pass that
 * cap, skipRestOfLine() throws away the rest of it. Line ends are removed before the line is
 * handed out.
 */
#include "files/linereader.h"

#include <QIODevice>

namespace {
constexpr qsizetype FirstBufferSize = 256;
}

LineReader::LineReader(QIODevice &device, qsizetype maxLength) : m_device(device), m_maxLength(maxLength)
{}

bool LineReader::next(QLatin1String *line)
{
    m_cut = false;
    if (m_device.atEnd())
        return false;
    qsizetype length = 0;
    for (;;) {
        // readLine() wants room for one byte and its terminating zero.
        if (m_buffer.size() - length < 2) {
            if (m_maxLength > 0 && length >= m_maxLength) {
                m_cut = skipRestOfLine();
                break;
            }
            // With maxLength 100 and an empty buffer, the size becomes min(max(0, 256), 101) =
            // 101, so readLine() takes at most 100 bytes and the next check cuts the line.
            qsizetype grown = qMax(m_buffer.size() * 2, FirstBufferSize);
            if (m_maxLength > 0)
                grown = qMin(grown, m_maxLength + 1);
            m_buffer.resize(grown);
        }
        const qint64 n = m_device.readLine(m_buffer.data() + length, m_buffer.size() - length);
        if (n <= 0) {
            if (length > 0)
                break;
            // Only a negative result with nothing read marks the device as failed.
            m_failed = n < 0;
            return false;
        }
        length += n;
        // A last line without a newline also ends the read here.
        if (m_buffer.at(length - 1) == '\n' || m_device.atEnd())
            break;
    }
    while (length > 0 && (m_buffer.at(length - 1) == '\n' || m_buffer.at(length - 1) == '\r'))
        --length;
    *line = QLatin1String(m_buffer.constData(), length);
    return true;
}

bool LineReader::skipRestOfLine()
{
    char chunk[4096];
    bool skipped = false;
    while (!m_device.atEnd()) {
        const qint64 n = m_device.readLine(chunk, sizeof chunk);
        for (qint64 i = 0; i < n && !skipped; ++i)
            skipped = chunk[i] != '\r' && chunk[i] != '\n';
        if (n <= 0 || chunk[n - 1] == '\n')
            break;
    }
    return skipped;
}
