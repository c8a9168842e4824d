#pragma once

#include <QString>
#include <QVector>
#include <array>
#include <bitset>
#include <cstddef>
#include <optional>

// The four control modes; every per-mode array is indexed by one of them.
enum class ControlMode : int { VF = 0, PG = 1, FL = 2, FLPG = 3 };
constexpr int ControlModeCount = 4;
// The position of a mode in a per-mode array.
constexpr std::size_t modeIndex(ControlMode mode)
{
    return static_cast<std::size_t>(mode);
}
// The mode at position i (0..3) of a per-mode array.
constexpr ControlMode controlModeAt(int i)
{
    return static_cast<ControlMode>(i);
}
const char *controlModeName(ControlMode mode);
std::optional<ControlMode> parseControlMode(const QString &text); // nothing when unknown

// How a parameter's value is edited and coded.
enum class EditType : quint8 {
    Numeric = 0,  // a scaled number
    List = 1,     // one of the entry's options, by its number
    Reference = 2 // the register number of another parameter
};

using SoftwareBits = std::bitset<256>;
using ViewBits = std::bitset<256>;

struct OptionItem {
    QString text;                          // "001:60Hz NEMA", at most 80 characters
    std::array<quint8, 4> enabledInMode{}; // non-zero: may be chosen in that mode
    // The decimal number in the first three characters.
    int value() const;
};

struct OptionList {
    static constexpr int Capacity = 201;
    int count = 0;
    QVector<OptionItem> items; // Items[0] is item 1
    void clear()
    {
        count = 0;
        items.clear();
    }
    // The item whose value is v, or nullptr.
    const OptionItem *find(int v) const;
    int highestValue() const;
};

// One drive parameter as shown on one page: what the table says about it. Its
// values live apart, in ParameterValues. The signal list uses the same layout.
struct ParameterDefinition {
    quint16 sequenceNo = 0;
    QString pageId; // two characters
    quint16 indexInPage = 0;
    quint16 Register = 0;
    OptionList options;
    QString code; // at most 5 characters
    QString name; // at most 50 characters
    QString unit; // at most 10 characters
    float min = 0;
    float max = 0;
    float scale = 1;
    std::array<quint8, 4> enabledInMode{};
    EditType editType = EditType::Numeric;
    int reserved = 1; // a column carried by the tables and read by no operation
    quint8 changeableWhileRunning = 0;
    SoftwareBits softwareSet;
    quint8 classDependent = 0;
    quint8 sizeDependent = 0;
    quint8 readOnly = 0;
    int accessLevel = 0;
    ViewBits viewSet;
    int dependencySlot = 0;

    bool isList() const { return editType == EditType::List; }
    bool isReference() const { return editType == EditType::Reference; }
    bool enabledIn(ControlMode mode) const { return enabledInMode[modeIndex(mode)] != 0; }
    // Number of decimals the scale gives (1 -> 0, 10 -> 1, ... 10000 -> 4).
    int decimals() const;
};

// One signal of the signal list: the parameter layout and the signal's kind,
// which says how its register value is converted and shown.
struct SignalDefinition : ParameterDefinition {
    quint8 kind = 0; // 0..35
};

// Signal kinds of a SignalDefinition.
enum SignalKind : int { SignalPlain = 0, SignalCurrent = 3, SignalFrequency = 4, SignalVoltage = 6, SignalBit0 = 20 };

// Value conversions between display values and 16-bit register integers
// (encodeValue, of a value held in a model, is beside ParameterValues).
quint16 encodeNumber(const ParameterDefinition &entry, double v);
double decodeValue(const ParameterDefinition &entry, quint16 raw);
bool inRange(const ParameterDefinition &entry, double v);
QString formatValue(const ParameterDefinition &entry, double v);
QString entryId(const ParameterDefinition &entry);
int decimalsForScale(double scale);
// Nearest integer, halves away from zero, as register integers are formed.
qint64 roundToInt(long double v);
