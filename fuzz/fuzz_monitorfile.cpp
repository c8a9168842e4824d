// The monitor file reader (.KDM) on any bytes, split into lines as reading a
// file does: whatever it says is said once, and an accepted file's item lines
// hold what two characters can: -9 to 99 (a channel given a negative entry is
// left as it was when the file is applied).

#include "monitor/monitorfile.h"

#include <QList>
#include <QPair>

#include <cstdint>
#include <cstdlib>

// NOLINTNEXTLINE(readability-identifier-naming): libFuzzer calls it by this name
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines)
        while (line.endsWith('\r'))
            line.chop(1);

    QList<QPair<int, QString>> said;
    MonitorFileReader reader([&said](MessageId id, int, const QString &text, int) {
        const QPair<int, QString> message(int(id), text);
        // The reader looks at a file twice; a problem is told once.
        if (said.contains(message))
            std::abort();
        said.append(message);
    });
    MonitorFileContent content;
    if (!reader.readLines(lines, &content))
        return 0;
    auto twoCharacters = [](int v) { return v >= -9 && v <= 99; };
    for (int n = 0; n < MonitorFileData::ChannelCount; ++n)
        if (!twoCharacters(content.signalIndexes[size_t(n)]) || !twoCharacters(content.meterTypes[size_t(n)]))
            std::abort();
    return 0;
}
