/*
 * Holds the analogue input range table and the mapping from selector roles to limit roles. It
 * rewrites the stored minimum and maximum entries of AI1 to AI3 from their selectors.
 * refreshDependentLimits finds each selector entry by register and reads its active-mode value as
 * a code. It looks that code up and redefines every entry carrying that input's minimum or maximum
 * role.
 */
#include "edit/analoginputrange.h"

#include "params/parameterdatabase.h"

AnalogInputRange AnalogInputRange::forCode(int selectorCode)
{
    switch (selectorCode) {
    case 1:
    // Codes 1 and 5 both give 0 to 10 V, and code 2 gives 0 to 20 mA. Any other code returns the
    // default range: not known, with an empty unit.
    case 5: return {true, QStringLiteral("V"), QStringLiteral("0.0"), QStringLiteral("10.0"), 0, 10};
    case 2: return {true, QStringLiteral("mA"), QStringLiteral("0.0"), QStringLiteral("20.0"), 0, 20};
    default: return {};
    }
}

int DependencyRole::minimumOf(int selectorRole)
{
    switch (selectorRole) {
    case Ai1Selector: return Ai1Min;
    case Ai2Selector: return Ai2Min;
    case Ai3Selector: return Ai3Min;
    default: return None;
    }
}

int DependencyRole::maximumOf(int selectorRole)
{
    switch (selectorRole) {
    case Ai1Selector: return Ai1Max;
    case Ai2Selector: return Ai2Max;
    case Ai3Selector: return Ai3Max;
    default: return None;
    }
}

void refreshDependentLimits(ParameterDatabase &db)
{
    const int selectorRoles[3] = {DependencyRole::Ai1Selector, DependencyRole::Ai2Selector,
                                  DependencyRole::Ai3Selector};
    for (int i = 0; i < 3; ++i) {
        int selector = 0;
        // The first entry holding the selector's register is taken. An input whose register no
        // entry holds is skipped.
        for (int n = 1; n <= db.count() && !selector; ++n)
            if (db.entry(n).Register == AnalogSelectorRegisters[i])
                selector = n;
        if (!selector)
            continue;
        // The stored value is turned into an integer code, so a stored 2.0 selects the 0 to 20 mA
        // row.
        const int code = int(roundToInt(static_cast<long double>(db.values().value(selector, db.activeMode()))));
        const AnalogInputRange range = AnalogInputRange::forCode(code);
        if (!range.known)
            continue;
        const int minRole = DependencyRole::minimumOf(selectorRoles[i]);
        const int maxRole = DependencyRole::maximumOf(selectorRoles[i]);
        for (int n = 1; n <= db.count(); ++n) {
            ParameterDefinition e = db.entry(n);
            if (e.dependencySlot != minRole && e.dependencySlot != maxRole)
                continue;
            // The unit is cut to 10 characters. The minimum and maximum entries both get the full
            // range, so both are limited to, for example, 0..20.
            e.unit = range.unit.left(10);
            e.min = range.min;
            e.max = range.max;
            db.redefine(n, e);
        }
    }
}
