#pragma once

#include "core/messageid.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class Ui;

// What a monitor file keeps: per channel the signal's list entry, the node
// list entry and the meter type, and the titles and node texts for a reader.
struct MonitorFileData {
    static constexpr int ChannelCount = 4;
    std::array<QString, ChannelCount> signalTitles;
    std::array<QString, ChannelCount> nodeTexts;
    std::array<int, ChannelCount> signalIndexes{};
    std::array<int, ChannelCount> nodeIndexes{};
    std::array<int, ChannelCount> meterTypes{};
    QString catalogueCode; // the drive model's seven characters
    quint16 firmwareNumber = 0;
};

// What a successful reading found.
struct MonitorFileContent {
    std::array<int, MonitorFileData::ChannelCount> signalIndexes{};
    std::array<int, MonitorFileData::ChannelCount> meterTypes{};
    bool hasMeterTypes = false;
    quint32 kvaCode = 0;
    int firmwareNumber = 0;
};

// The lines of a monitor file, in order, without line ends.
QStringList monitorFileLines(const MonitorFileData &data, const QString &dateText);

// Writes the file as a whole (CR LF, Latin-1); a failed write leaves an
// existing file as it was. False with the system's reason in `error`.
bool writeMonitorFile(const QString &path, const MonitorFileData &data, QString *error = nullptr);

// Reads and validates a monitor file; every refusal is told through `report`
// (id, kind, text, buttons) in the order the checks meet them. Nothing is
// returned unless the whole file is sound.
class MonitorFileReader {
public:
    using Report = std::function<void(MessageId id, int kind, const QString &text, int buttons)>;
    explicit MonitorFileReader(Report report) : m_report(std::move(report)) {}
    // The port's boxes.
    static Report reportTo(Ui &ui);

    bool read(const QString &path, MonitorFileContent *content);
    // The same on lines already in memory (CR LF or LF split).
    bool readLines(const QList<QByteArray> &lines, MonitorFileContent *content);

private:
    bool pass(const QList<QByteArray> &lines, MonitorFileContent *content);
    Report m_report;
};

// The fixed layout of a signal, node or meter line: "S1= 5;S2=12;..." for
// values 0..99; false when the line does not keep it.
QString monitorItemLine(QChar letter, const std::array<int, MonitorFileData::ChannelCount> &values);
bool parseMonitorItemLine(const QString &line, QChar letter, std::array<int, MonitorFileData::ChannelCount> *values);
