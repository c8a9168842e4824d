#pragma once

#include <QString>
#include <QVector>
#include <array>
#include <bitset>

// The four control modes; every per-mode array is indexed by one of them.
enum ControlMode : int { VF = 0, PG = 1, FL = 2, FLPG = 3 };
constexpr int ControlModeCount = 4;
const char *ControlModeName(int mode);
int ParseControlMode(const QString &text); // -1 when unknown

using SoftwareBits = std::bitset<256>;
using ViewBits = std::bitset<256>;

struct OptionItem {
    QString Text;                          // "001:60Hz NEMA", at most 80 characters
    std::array<quint8, 4> EnabledInMode{}; // non-zero: may be chosen in that mode
    // The decimal number in the first three characters.
    int Value() const;
};

struct OptionList {
    static constexpr int Capacity = 201;
    int Count = 0;
    QVector<OptionItem> Items; // Items[0] is item 1
    void Clear() { Count = 0; Items.clear(); }
    // The item whose value is v, or nullptr.
    const OptionItem *Find(int v) const;
    int HighestValue() const;
};

// One drive parameter as shown on one page. The signal list uses the same layout.
struct ParameterDefinition {
    quint16 SequenceNo = 0;
    QString PageId;          // two characters
    quint16 IndexInPage = 0;
    quint16 Register = 0;
    OptionList Options;
    QString Code;            // at most 5 characters
    QString Name;            // at most 50 characters
    QString Unit;            // at most 10 characters
    std::array<float, 4> Values{};
    float IncomingValue = 0;
    float ActiveDefault = 0;
    float Min = 0;
    float Max = 0;
    float Scale = 1;
    std::array<quint8, 4> EnabledInMode{};
    quint8 EditType = 0;     // 0 numeric, 1 list, 2 parameter reference; signals: the signal kind
    int Reserved = 1;        // a column carried by the tables and read by no operation
    quint8 ChangeableWhileRunning = 0;
    SoftwareBits SoftwareSet;
    quint8 ClassDependent = 0;
    quint8 SizeDependent = 0;
    quint8 ReadOnly = 0;
    int AccessLevel = 0;
    ViewBits ViewSet;
    int DependencySlot = 0;

    bool IsList() const { return EditType == 1; }
    bool IsReference() const { return EditType == 2; }
    // Number of decimals the scale gives (1 -> 0, 10 -> 1, ... 10000 -> 4).
    int Decimals() const;
};

using SignalDefinition = ParameterDefinition;

// Signal kinds carried in EditType of a SignalDefinition.
enum SignalKind : int { SignalPlain = 0, SignalCurrent = 3, SignalFrequency = 4, SignalVoltage = 6, SignalBit0 = 20 };

// Value conversions between display values and 16-bit register integers.
quint16 EncodeValue(const ParameterDefinition &entry, int mode);
quint16 EncodeNumber(const ParameterDefinition &entry, double v);
double DecodeValue(const ParameterDefinition &entry, quint16 raw);
bool InRange(const ParameterDefinition &entry, double v);
QString FormatValue(const ParameterDefinition &entry, double v);
QString EntryId(const ParameterDefinition &entry);
int DecimalsForScale(double scale);
// Nearest integer, halves away from zero, as register integers are formed.
qint64 RoundToInt(long double v);
