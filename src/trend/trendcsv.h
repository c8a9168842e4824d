#pragma once

#include "trend/trendfile.h"

#include <QString>
#include <QVector>

#include <array>

// The samples of the chart as comma-separated values, for spreadsheets: a
// header row "Time" and one column per drawn signal titled with its name and
// unit, then one row per data point with its time stamp
// ("yyyy-MM-dd HH:mm:ss.zzz", local time) and the engineering values.
namespace TrendCsv {

struct Column {
    bool used = false; // the channel has a signal
    QString name;
    QString unit;
};

// The header row's title of a column: "Output Frequency [Hz]".
QString columnTitle(const Column &column);
// A field quoted where the format needs it.
QString field(const QString &text);
// A value as the recording holds it, in its shortest form: 50.9, -9.3, 12.
// The recorder keeps two decimals; what lies beyond them is the binary
// fraction's noise, not a measurement.
QByteArray number(double value);
// The header row and the data rows, the fields apart by `separator`.
QByteArray table(const QVector<TrendSample> &points, const std::array<Column, TrendChannelCount> &columns,
                 char separator = ',');
// Writes the file as a whole (a failed write leaves an existing file as it was).
bool write(const QString &path, const QVector<TrendSample> &points,
           const std::array<Column, TrendChannelCount> &columns, QString *error);

} // namespace TrendCsv
