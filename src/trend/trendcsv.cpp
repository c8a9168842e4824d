#include "trend/trendcsv.h"

#include "platform/filesave.h"

#include <QDateTime>

#include <cmath>

namespace TrendCsv {

QString columnTitle(const Column &column)
{
    return column.unit.trimmed().isEmpty() ? column.name
                                           : column.name + QStringLiteral(" [") + column.unit.trimmed() +
                                                 QLatin1Char(']');
}

QString field(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool write(const QString &path, const QVector<TrendSample> &points, const std::array<Column, TrendChannelCount> &columns,
           QString *error)
{
    FileSave file(path);
    if (!file.open()) {
        *error = file.errorString();
        return false;
    }
    QByteArray out;
    out.reserve(64 + points.size() * 80);
    // The byte order mark makes spreadsheets read the units' characters as UTF-8.
    out += "\xEF\xBB\xBF";
    out += "Time";
    for (const Column &c : columns)
        if (c.used)
            out += ',' + field(columnTitle(c)).toUtf8();
    out += "\r\n";
    for (const TrendSample &s : points) {
        const QDateTime t = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(s.time * 1000)));
        out += t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
        for (int n = 0; n < TrendChannelCount; ++n) {
            if (!columns[size_t(n)].used)
                continue;
            out += ',';
            const double v = s.values[size_t(n)];
            if (!std::isnan(v))
                out += QByteArray::number(v, 'g', 10);
        }
        out += "\r\n";
    }
    if (!file.write(out) || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace TrendCsv
