#pragma once

// The parameter knowledge the program carries inside itself: the model data,
// firmware list, page titles, parameter entries, option texts and signals.
// builtintable.cpp is the one place where these lists are written down.

#include "params/drivemodel.h"
#include <QStringList>
#include <QVector>
#include <utility>

// A column that is either a constant or a factor times one of the drive-size values.
enum class SizeVar : quint8 { None, In, Imot, Umot, Nmot, Pmot, Ubrake, Uunder, Umin, Umax };

struct SizeExpr {
    float factor = 0;
    SizeVar var = SizeVar::None;
    constexpr SizeExpr(double constant) : factor(float(constant)), var(SizeVar::None) {}
    constexpr SizeExpr(float times, SizeVar of) : factor(times), var(of) {}
    // The factor times the drive-size value, formed in extended precision and stored as f32.
    float evaluate(const DriveSizeValues &size) const;
    bool isFormula() const { return var != SizeVar::None; }
};

// Shorthands for the formulas of the data source: F(1.2f, SizeVar::In) is 1.2 x In.
constexpr SizeExpr f(float factor, SizeVar var)
{
    return SizeExpr(factor, var);
}

enum class SoftwareColumn : quint8 { All, None };
enum class ViewColumn : quint8 { QuickStart /* {0} */, Overview /* {1..9} */ };

struct BuiltinModelRow {
    int row;
    const char *shortName;
    quint32 kvaCode;
    float in, secondCurrent, imot, umot50, umot, nmot50, nmot, powerKw, pmot, ubrake, uunder, umin, umax;
};

struct BuiltinParameterRow {
    const char *pageId;
    quint16 index;
    quint16 Register;
    const char *code;
    const char *name;
    const char *unit;
    SizeExpr Default; // the same in all four modes
    SizeExpr min;
    SizeExpr max;
    float scale;
    quint8 editType;               // 0 numeric, 1 list
    quint8 changeableWhileRunning; // 0/1
    SoftwareColumn software;
    ViewColumn view;
    quint8 dependencySlot; // 0, or 1..9 for the analogue-input configuration
};

struct BuiltinSignalRow {
    const char *pageId;
    quint16 index;
    quint16 Register;
    const char *name;
    const char *unit;
    float Default;
    float min;
    SizeExpr max;
    float scale;
    quint8 kind;
};

struct BuiltinOptionSource {
    QVector<std::pair<int, int>> keys; // inclusive register ranges
    QStringList items;                 // "ddd:text"
};

struct BuiltinFirmwareRow {
    quint16 number;
    const char *name;
};

const QVector<BuiltinModelRow> &builtinModelRows();
const QVector<BuiltinFirmwareRow> &builtinFirmwareRows();
const QVector<BuiltinParameterRow> &builtinParameterRows();
const QVector<BuiltinSignalRow> &builtinSignalRows();
const QVector<BuiltinOptionSource> &builtinOptionSources();
// Page id -> title; "<->" for an id without one.
QString pageTitle(const QString &pageId);
