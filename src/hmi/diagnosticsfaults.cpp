/*
 * Maps a drive fault code to a mnemonic and a description through one fixed table that is searched
 * linearly. `fault()` is the only lookup, and `mnemonic`, `description`, `recordText` and
 * `activeText` all build on its result, so an unknown code is handled the same way everywhere.
 * `recordText` treats code 0 as an empty log record, and `activeText` joins the mnemonic and the
 * description into one line.
 */
#include "hmi/diagnosticsfaults.h"

#include <iterator>

namespace {

// One table row: the number the drive reports and two Latin-1 literals that live as long as the
// program.
struct FaultEntry {
    int code;
    const char *mnemonic;
    const char *description;
};

// Sorted by code.
constexpr FaultEntry Table[] = {
    {0, "NOF", "No fault memorized"},
    {1, "INF", "Incorrect calibration constants"},
    {2, "EEF1", "Control Eeprom failure"},
    {3, "CFF", "Invalid configuration at power on"},
    {4, "CFI", "Incorrect parameter configuration"},
    {5, "SLF1", "Modbus local serial communication fault"},
    {6, "ILF", "Option internal link fault"},
    {7, "CNF", "NET option communication fault"},
    {8, "EPF1", "External fault from LI or local link"},
    {9, "OCF", "Over current fault"},
    {10, "CRF", "Load relay fault"},
    {11, "SPF", "Speed encoder feedback loss"},
    {12, "ANF", "Anti veering fault"},
    {13, "LFF2", "AI2 4-20 mA loss fault"},
    {14, "PTF1", "PTC1 failure (OC or SC)"},
    {15, "OTF1", "Motor over heating fault from PTC1"},
    {16, "OHF", "Drive over heating fault"},
    {17, "OLF", "Motor overload fault"},
    {18, "OBF", "Over braking fault"},
    {19, "OSF", "Over supply fault"},
    {20, "OPF1", "Motor 1-phase loss"},
    {21, "PHF", "Main input 1-phase loss"},
    {22, "USF", "Under voltage fault"},
    {23, "SCF1", "Motor short circuit fault (hard detection)"},
    {24, "SOF", "Over speed fault"},
    {25, "TNF", "Tune fault"},
    {26, "INF1", "Unknown drive rating"},
    {27, "INF2", "Unknown or incompatible power board"},
    {28, "INF3", "Internal serial link communication fault"},
    {29, "INF4", "Invalid industrialization zone"},
    {30, "EEF2", "Power Eeprom failure"},
    {31, "SCF2", "Impendent short-circuit fault (soft detection : sum of 3 curents > 25% InDrive)"},
    {32, "SCF3", "Direct ground short-circuit fault (hard detection)"},
    {33, "OPF2", "Motor 3-phases loss"},
    {34, "COF", "CANopen communication fault"},
    {35, "BLF", "Brake's motor 3-phases loss"},
    {37, "INF7", "Hardware initialization (asic) fault"},
    {38, "EPF2", "External fault from communication board"},
    {39, "APF", "APP option fault"},
    {40, "INF8", "Power supply failure"},
    {41, "BRF", "Brake contactor failure"},
    {42, "SLF2", "PC software communication fault"},
    {43, "ECF", "Encoder coupling failure"},
    {44, "SSF", "Torque current limitation fault"},
    {45, "SLF3", "Remote keypad communication fault"},
    {46, "PRF", "Power removal fault"},
    {47, "PTF2", "PTC2 failure (OC or SC)"},
    {48, "OTF2", "Motor over heating fault from PTC2 : IO extended board"},
    {49, "PTFL", "PTCL Failure (OC or SC)"},
    {50, "OTFL", "Motor over heating fault from PTCL : standard product"},
    {51, "INF9", "Current measurement circuit failure"},
    {52, "INFA", "Input phase loss circuit failure"},
    {53, "INFB", "Thermal sensor failure (OC or SC)"},
    {54, "TJF", "IGBT over heating fault"},
    {55, "SCF4", "IGBT short-circuit fault (hard detection)"},
    {56, "SCF5", "Load short-circuit fault during Igon load sequence (hard detection)"},
    {57, "SRF", "Torque regulation time-out fault"},
    {58, "FCF1", "Output contactor : closed contactor"},
    {59, "FCF2", "Output contactor : opened contactor"},
    {60, "INFC", "KDHA (Offline time counter) fault"},
    {61, "AI2F", "AI2 protection fault"},
    {62, "ENF", "Encoder failure"},
    {63, "CRF2", "DC Bus Charge Feedback Fault"},
    {64, "LCF", "Line contactor failure"},
    {65, "BUF", "Braking unit short circuit fault"},
    {66, "DCF", "Differential Current Fault"},
    {67, "HDF", "Hardware Fault"},
    {68, "INF6", "Unknown or incompatible option board"},
    {69, "INFE", "CPU fault (ram, flash, task ...)"},
    {70, "BOF", "Brake resistor overload"},
    {71, "LFF3", "AI3 4-20 mA loss fault"},
    {72, "LFF4", "AI4 4-20 mA loss fault"},
    {73, "HCF", "Hardware configuration fault"},
    {99, "CSF", "Channel switching fault"},
};

// Returns the first row whose code matches and checks every row in turn, so the result does not
// depend on the sort order. A code with no row gives null, for example 36, which the table skips,
// or 100. The pointer points into the constexpr table and stays valid.
const FaultEntry *find(int code)
{
    for (const FaultEntry &e : Table)
        if (e.code == code)
            return &e;
    return nullptr;
}

} // namespace

namespace DiagnosticsFaults {

DiagnosticsFault fault(int code)
{
    // For a known code both texts come straight from the row and `known` is true.
    if (const FaultEntry *e = find(code))
        return {QLatin1String(e->mnemonic), QLatin1String(e->description), true};
    // The fallback has `known` false. `arg` writes the code in decimal into the text, so a
    // negative code appears with its minus sign.
    return {QStringLiteral("---"), QStringLiteral("Error (fault code %1)").arg(code), false};
}

QString mnemonic(int code)
{
    // Builds the whole fault and keeps only the mnemonic, so an unknown code gives "---".
    return fault(code).mnemonic;
}

QString description(int code)
{
    return fault(code).description;
}

QString recordText(int code)
{
    // Code 0 returns "-" without a lookup, even though the table has a row for 0. Any other code,
    // known or unknown, goes through `description()`.
    return code == 0 ? QStringLiteral("-") : description(code);
}

QString activeText(int code)
{
    const DiagnosticsFault f = fault(code);
    // Code 9 gives "OCF Over current fault". An unknown code N gives "--- Error (fault code N)".
    return f.mnemonic + QLatin1Char(' ') + f.description;
}

} // namespace DiagnosticsFaults
