#pragma once

#include <QString>

class ParameterDatabase;

// The analogue inputs whose minimum and maximum follow the input type chosen
// in their selector (0-10 V, 0-20 mA, -10/+10 V): the range table and the
// dependency roles of the table's entries.
struct AnalogInputRange {
    bool known = false; // false for codes without a row: nothing but the unit text changes
    QString unit;
    QString minText, maxText;
    float min = 0, max = 0;

    static AnalogInputRange forCode(int selectorCode);
};

namespace DependencyRole {
constexpr int None = 0;
constexpr int Ai1Selector = 1, Ai1Min = 2, Ai1Max = 3;
constexpr int Ai2Selector = 4, Ai2Min = 5, Ai2Max = 6;
constexpr int Ai3Selector = 7, Ai3Min = 8, Ai3Max = 9;
// The minimum and maximum roles of a selector role, or 0 for other roles.
int minimumOf(int selectorRole);
int maximumOf(int selectorRole);
} // namespace DependencyRole

// The selector registers of AI1, AI2 and AI3.
constexpr quint16 AnalogSelectorRegisters[3] = {4402, 4403, 4404};

// After storing: the minimum and maximum entries of each analogue input take
// the unit and limits of the type their selector holds. A selector holding a
// code without a row leaves its entries as they were.
void refreshDependentLimits(ParameterDatabase &db);
