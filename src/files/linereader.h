#pragma once

#include <QByteArray>
#include <QLatin1String>

class QIODevice;

// Reads a text file line by line into one buffer kept for the whole file. A
// new buffer for every line (what QIODevice::readLine() hands out) costs more
// than the reading itself.
class LineReader {
public:
    // maxLength > 0: of a longer line only that many bytes are kept and the
    // rest is skipped, so any file reads in bounded memory. 0: every line whole.
    explicit LineReader(QIODevice &device, qsizetype maxLength = 0);

    // The next physical line without its line end (LF, CR LF, trailing CRs),
    // valid until the next call. False at the end of the device or when it
    // fails (see failed()).
    bool next(QLatin1String *line);

    // Whether the device failed before its end.
    bool failed() const { return m_failed; }
    // Whether the line last handed out was longer than maxLength and cut.
    bool lineCut() const { return m_cut; }

private:
    // True when more than the line end was skipped.
    bool skipRestOfLine();

    QIODevice &m_device;
    qsizetype m_maxLength;
    QByteArray m_buffer;
    bool m_failed = false;
    bool m_cut = false;
};
