#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>

#include <array>
#include <functional>

#include "core/messageid.h"

class Ui;

constexpr int TrendChannelCount = 6;
using TrendValues = std::array<double, TrendChannelCount>;

// What the header of a trend file says about the recording.
struct TrendFileHeader {
    QString catalogueCode; // seven characters, e.g. M200P37
    quint16 firmwareNumber = 0;
    std::array<QString, TrendChannelCount> signalTexts; // the channel lists' entries
    std::array<int, TrendChannelCount> signalIndexes{}; // 0-based list entries
};

// The scaling lines written before the first data line.
struct TrendFileScaling {
    std::array<bool, TrendChannelCount> selected{}; // the list has a selection
    TrendValues zero{};
    TrendValues full{};
    std::array<QString, TrendChannelCount> units;
};

// Writes a trend file line by line: the header when recording starts, the
// scaling lines with the first data line, then one data line per written
// cycle. 8-bit text, CR LF.
class TrendFileWriter {
public:
    static constexpr int MaxDataLines = 100000;
    static constexpr qint64 FlushIntervalMs = 1000;
    enum class LineResult { Written, Full, Error };

    ~TrendFileWriter();

    // Creates or truncates the file and writes the header (lines 1 to 25).
    bool writeHeader(const QString &path, const TrendFileHeader &header, const QString &dateText);
    // One data line; the scaling lines first when it is the first.
    LineResult writeLine(const TrendValues &values, const QTime &time, const TrendFileScaling &scaling);
    // False when the file could not be closed cleanly (it then counts as open).
    bool close();

    bool isOpen() const { return m_file.isOpen(); }
    int samplesWritten() const { return m_samples; }
    // Why the last write, flush or close failed, in the system's words.
    QString errorString() const { return m_error; }

    static QByteArray signalsLine(const std::array<int, TrendChannelCount> &indexes);
    static QByteArray scalingLine(char letter, const TrendValues &values,
                                  const std::array<bool, TrendChannelCount> &selected);
    static QByteArray unitsLine(const std::array<QString, TrendChannelCount> &units);
    static QByteArray dataLine(const TrendValues &values, const QTime &time);

private:
    bool put(const QByteArray &line);
    bool flushed();
    bool failed(); // keeps the reason; always false

    QFile m_file;
    QString m_error;
    int m_samples = 0;
    QElapsedTimer m_sinceFlush;
};

// What the first pass of the reader found.
struct TrendFileData {
    int firmwareNumber = 0;
    quint32 kvaCode = 0;
    bool hasFirmware = false, hasDriveType = false, hasSignals = false, hasUnits = false, hasScaleActive = false,
         hasMinimum = false, hasMaximum = false;
    std::array<int, TrendChannelCount> signalIndexes{};
    TrendValues minimum{};
    TrendValues maximum{};
    std::array<QString, TrendChannelCount> units;
    std::array<bool, TrendChannelCount> scaleActive{};
    // The user agreed to take the file's special scaling.
    bool activateScaling = false;
    int dataLines = 0;
    bool millisecondStamps = false;
    QStringList infoLines;
};

// One data point of a recording: time in seconds since the epoch (local
// clock) and the six values.
struct TrendSample {
    double time = 0;
    TrendValues values{};
};

// Reads trend files in two passes: the first checks the structure and reads
// the header sections, the second the samples. Lines are cut at a bounded
// length, so no file makes the reader allocate without bound.
class TrendFileReader {
public:
    static constexpr qsizetype MaxLineLength = 1024;

    explicit TrendFileReader(Ui &ui) : m_ui(ui) {}

    // Called after every line with its number (and the total in the second
    // pass); false aborts the read.
    std::function<bool(int line, int total)> progress;
    // Closes the caller's load window before a message.
    std::function<void()> beforeMessage;

    // First pass, with the messages of every fault. Fails on abort as well.
    bool readTrendFile(const QString &path, TrendFileData *data);
    // Second pass: the samples of the data lines, stamped on the date of the
    // file's modification time. False (and no samples) when the times cannot
    // be read or decrease, or on abort.
    bool loadTrendFile(const QString &path, const TrendFileData &data, QVector<TrendSample> *samples);
    bool aborted() const { return m_abort; }

private:
    void message(MessageId id, int kind, const QString &text);
    // "TREND RECORDER DATA FILE ERROR!" with the path and the reason.
    void fileError(const QString &path, const QString &reason);
    bool lineError(const QString &text, int lineNo);

    Ui &m_ui;
    bool m_abort = false;
};

// Fixed positions of the data line.
namespace TrendDataLine {
constexpr int MinimumLength = 72;
constexpr int LengthWithSeconds = 84;
constexpr int LengthWithMilliseconds = 88;
constexpr int TimeStart = 75;
// Checks positions 0..71 and reads the six values; false when they do not match.
bool parseValues(const char *line, qsizetype length, TrendValues *values);
} // namespace TrendDataLine
