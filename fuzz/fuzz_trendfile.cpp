// The trend file reader (.KDO) on any bytes: the structure pass and, when it
// accepts the file, the sample pass, as loading a recording does them.

#include "fuzzui.h"
#include "trend/trendfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// The reader works on files: each input is written to the same scratch file,
// in memory where the system offers it (a disk would flush every rewrite).
const QString &scratchPath()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/kd-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/kd-fuzz-XXXXXX"));
    static const QString path = dir.filePath(QStringLiteral("input.KDO"));
    return path;
}

} // namespace

// NOLINTNEXTLINE(readability-identifier-naming): libFuzzer calls it by this name
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    {
        QFile file(scratchPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    FuzzUi ui;
    TrendFileReader reader(ui);
    TrendFileData header;
    if (!reader.readTrendFile(scratchPath(), &header))
        return 0;
    // A file of more data lines than a recording has is refused, not cut.
    if (header.dataLines < 0 || header.dataLines > TrendFileWriter::MaxDataLines)
        std::abort();
    QVector<TrendSample> samples;
    const bool loaded = reader.loadTrendFile(scratchPath(), header, &samples);
    // A refused load hands back nothing; an accepted one every sample the
    // first pass counted, in time order.
    if (!loaded && !samples.isEmpty())
        std::abort();
    if (loaded && samples.size() != header.dataLines)
        std::abort();
    for (qsizetype i = 1; i < samples.size(); ++i)
        if (samples[i].time < samples[i - 1].time)
            std::abort();
    return 0;
}
