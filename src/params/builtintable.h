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
    float Factor = 0;
    SizeVar Var = SizeVar::None;
    constexpr SizeExpr(double constant) : Factor(float(constant)), Var(SizeVar::None) {}
    constexpr SizeExpr(float factor, SizeVar var) : Factor(factor), Var(var) {}
    // The factor times the drive-size value, formed in extended precision and stored as f32.
    float Evaluate(const DriveSizeValues &size) const;
    bool IsFormula() const { return Var != SizeVar::None; }
};

// Shorthands for the formulas of the data source: F(1.2f, SizeVar::In) is 1.2 x In.
constexpr SizeExpr F(float factor, SizeVar var) { return SizeExpr(factor, var); }

enum class SoftwareColumn : quint8 { All, None };
enum class ViewColumn : quint8 { QuickStart /* {0} */, Overview /* {1..9} */ };

struct BuiltinModelRow {
    int Row;
    const char *ShortName;
    quint32 KvaCode;
    float In, SecondCurrent, Imot, Umot50, Umot, Nmot50, Nmot, PowerKw, Pmot, Ubrake, Uunder, Umin, Umax;
};

struct BuiltinParameterRow {
    const char *PageId;
    quint16 Index;
    quint16 Register;
    const char *Code;
    const char *Name;
    const char *Unit;
    SizeExpr Default; // the same in all four modes
    SizeExpr Min;
    SizeExpr Max;
    float Scale;
    quint8 EditType;               // 0 numeric, 1 list
    quint8 ChangeableWhileRunning; // 0/1
    SoftwareColumn Software;
    ViewColumn View;
    quint8 DependencySlot;         // 0, or 1..9 for the analogue-input configuration
};

struct BuiltinSignalRow {
    const char *PageId;
    quint16 Index;
    quint16 Register;
    const char *Name;
    const char *Unit;
    float Default;
    float Min;
    SizeExpr Max;
    float Scale;
    quint8 Kind;
};

struct BuiltinOptionSource {
    QVector<std::pair<int, int>> Keys; // inclusive register ranges
    QStringList Items;                 // "ddd:text"
};

struct BuiltinFirmwareRow {
    quint16 Number;
    const char *Name;
};

const QVector<BuiltinModelRow> &BuiltinModelRows();
const QVector<BuiltinFirmwareRow> &BuiltinFirmwareRows();
const QVector<BuiltinParameterRow> &BuiltinParameterRows();
const QVector<BuiltinSignalRow> &BuiltinSignalRows();
const QVector<BuiltinOptionSource> &BuiltinOptionSources();
// Page id -> title; "<->" for an id without one.
QString PageTitle(const QString &pageId);
