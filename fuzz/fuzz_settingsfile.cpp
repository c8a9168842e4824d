// The drive settings file reader (.KDS projects, .KDB backups) on any bytes:
// both reads of a load, verifying and then applying, as the program does them.

#include "files/projectinfo.h"
#include "files/settingsfile.h"
#include "files/tableactivation.h"
#include "fuzzui.h"
#include "params/parameterdatabase.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

// The program as it starts: built-in tables, default model, activated. Built
// once; every input gets its own copy.
const ParameterDatabase &startingDatabase()
{
    static const ParameterDatabase db = [] {
        ParameterDatabase d;
        FuzzUi ui;
        if (!d.buildAll() || !activateParameterTable(d, ui))
            std::abort();
        return d;
    }();
    return db;
}

// What a read may leave in an entry: the value it had, or one it may hold.
bool incomingIsSound(const ParameterDatabase &db, const ParameterDatabase &before, int n)
{
    const ParameterDefinition &e = db.entry(n);
    const float incoming = db.values().incoming(n);
    if (incoming == before.values().incoming(n) || incoming == db.values().value(n, db.activeMode()))
        return true;
    if (!inRange(e, incoming))
        return false;
    return !e.isList() || e.options.find(static_cast<int>(roundToInt(incoming)));
}

} // namespace

// NOLINTNEXTLINE(readability-identifier-naming): libFuzzer calls it by this name
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const ParameterDatabase &start = startingDatabase();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    ParameterDatabase db = start;
    ProjectInfo project;
    FuzzUi ui;
    SettingsReadMemory memory;
    for (const bool apply : {false, true}) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        if (!readSettingsFile(buffer, apply, db, project, ui, nullptr, &memory))
            break;
    }

    // The limits of the project information hold whatever the file says.
    if (project.projectName.size() > ProjectInfo::MaxNameLength ||
        project.userName.size() > ProjectInfo::MaxNameLength || project.lines.size() > ProjectInfo::MaxLines)
        std::abort();
    for (const QString &line : project.lines)
        if (line.size() > ProjectInfo::MaxLineLength)
            std::abort();
    // No value outside an entry's limits or options gets in.
    for (int i = 0; i < db.table().size(); ++i)
        if (!incomingIsSound(db, start, int(i) + 1))
            std::abort();
    return 0;
}
