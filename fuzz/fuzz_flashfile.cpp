// The flash file reader (.KDF) on any bytes, applying what it accepts to a
// copy of the program's table as the activation of a firmware does.

#include "files/flashfile.h"
#include "files/tableactivation.h"
#include "fuzzui.h"
#include "params/parameterdatabase.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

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

// An option list as the editors rely on it: counted right, within capacity,
// values strictly ascending.
bool optionsAreSound(const OptionList &options)
{
    if (options.count != options.items.size() || options.count > OptionList::Capacity)
        return false;
    for (int i = 1; i < options.items.size(); ++i)
        if (options.items[i].value() <= options.items[i - 1].value())
            return false;
    return true;
}

// Whether the file gave the entry an option list of its own.
bool optionsReplaced(const ParameterDefinition &e, const ParameterDefinition &before)
{
    // An entry the file did not touch still shares its list with the original.
    if (e.options.items.constData() == before.options.items.constData())
        return false;
    if (e.options.items.size() != before.options.items.size())
        return true;
    for (int i = 0; i < e.options.items.size(); ++i)
        if (e.options.items[i].text != before.options.items[i].text)
            return true;
    return false;
}

} // namespace

// NOLINTNEXTLINE(readability-identifier-naming): libFuzzer calls it by this name
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    ParameterDatabase db = startingDatabase();
    FuzzUi ui;
    FlashFileLoader loader(db, ui);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const bool loaded = loader.loadFlashFile(buffer, QStringLiteral("4865.KDF"), true);

    // A load that fails says why; one that succeeds asks nothing.
    if (loaded == (ui.questions != 0))
        std::abort();
    // What the file put in the table is sound (the built-in lists are as they are).
    const ParameterDatabase &before = startingDatabase();
    for (int i = 0; i < db.table().size(); ++i) {
        const ParameterDefinition &e = db.table()[i], &was = before.table()[i];
        if (optionsReplaced(e, was) && !optionsAreSound(e.options))
            std::abort();
        if ((e.min != was.min || e.max != was.max) && e.min > e.max)
            std::abort();
    }
    if (loaded && db.flash().serial.rangeGiven && db.flash().serial.max < db.flash().serial.min)
        std::abort();
    return 0;
}
