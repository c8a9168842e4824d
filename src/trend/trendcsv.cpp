/*
 * Builds the CSV text of the chart samples in memory and writes it through FileSave, which is
 * opened, written and then committed. A header field is quoted only when the separator is a comma
 * and the title holds a comma, quote or line break. Values are rounded to two decimals and then
 * trimmed.
 */
#include "trend/trendcsv.h"

#include "platform/filesave.h"

#include <QDateTime>

#include <cmath>

namespace TrendCsv {

QString columnTitle(const Column &column)
{
    // The trimmed unit decides, so a unit of only blanks gives the bare name.
    return column.unit.trimmed().isEmpty()
               ? column.name
               : column.name + QStringLiteral(" [") + column.unit.trimmed() + QLatin1Char(']');
}

QString field(const QString &text)
{
    // A text without any of the four characters is returned as is; otherwise embedded quotes are
    // doubled, so a"b becomes "a""b".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// NaN gives an empty field, leaving a blank cell. 12.504 gives 12.5 and 12.00 gives 12. A value
// that rounds to minus zero may print as -0, which becomes 0.
QByteArray number(double value)
{
    if (std::isnan(value))
        return {};
    // Two decimals, as the trend file keeps them, without trailing zeros.
    QByteArray text = QByteArray::number(std::round(value * 100) / 100, 'f', 2);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    if (text == "-0")
        text = "0";
    return text;
}

QByteArray table(const QVector<TrendSample> &points, const std::array<Column, TrendChannelCount> &columns,
                 char separator)
{
    QByteArray out;
    out.reserve(64 + points.size() * 64);
    out += "Time";
    for (const Column &c : columns)
        if (c.used)
            out += separator + (separator == ',' ? field(columnTitle(c)) : columnTitle(c)).toUtf8();
    out += "\r\n";
    for (const TrendSample &s : points) {
        // Sample times are seconds since the epoch; they are rounded to whole milliseconds here.
        const QDateTime t = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(s.time * 1000)));
        out += t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
        for (int n = 0; n < TrendChannelCount; ++n) {
            // Unused channels are skipped both in the header and in every row, so the values stay
            // under their titles.
            if (!columns[size_t(n)].used)
                continue;
            out += separator;
            out += number(s.values[size_t(n)]);
        }
        out += "\r\n";
    }
    return out;
}

bool write(const QString &path, const QVector<TrendSample> &points,
           const std::array<Column, TrendChannelCount> &columns, QString *error)
{
    FileSave file(path);
    if (!file.open()) {
        *error = file.errorString();
        return false;
    }
    // The byte order mark makes spreadsheets read the units' characters as UTF-8.
    const QByteArray out = "\xEF\xBB\xBF" + table(points, columns);
    // A failed write and a failed commit both report the file's error text. error is written
    // without a null check, so callers must pass a valid pointer.
    if (!file.write(out) || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace TrendCsv
