// The built-in lists of the program, written down as data: drive models,
// firmware selections, page titles, parameter entries, option texts and the
// signals of the monitor and trend recorder. The building code (parameter
// table, option lists, signal list) reads them from here and checks them;
// a wrong value here stops the program at start-up, so every default must lie
// within its limits for every model of the model table.

#include "params/builtintable.h"

// Turns a size-dependent quantity into a number for one drive model: var chooses the field of
// size, factor multiplies it, and var None makes the factor the whole value without reading size.
// Worked through row 4 of the model table (KD205, In 13.7): factor 1.2 with In gives about 16.44,
// the ITH maximum for that model, and factor 0.1 with In gives about 1.37, its minimum. For row 43
// (In 427) the same two formulas give about 512.4 and 42.7. The result is a float in every case,
// so a default and its limits pass through the same single rounding.
float SizeExpr::evaluate(const DriveSizeValues &size) const
{
    // Starts at zero, so a var that matches none of the listed cases leaves value at 0 and the
    // method returns 0 rather than reading an uninitialized variable; with such a var every model
    // would get 0. It is long double so the chosen field is widened before the multiplication
    // below, and the only narrowing happens once, in the final conversion to float. Doing the
    // product in float or double arithmetic instead would add a second rounding between the
    // multiply and the store.
    long double value = 0;
    // Each case only copies one field into value and breaks; the multiplication is shared after
    // the switch. Adding a SizeVar therefore needs one new case here and a matching field in
    // DriveSizeValues, nothing else in this method. A missing case makes the new variable evaluate
    // to 0 for every model, which as a maximum would put any positive default above it. None is
    // the one case that returns from inside the switch and never reaches the shared product.
    switch (var) {
    // A constant: the factor is returned as it stands, with no widening and no conversion back, so
    // a factor of 0.5 stays exactly 0.5 whatever model is selected. Because size is never read on
    // this path, a constant gives the same value for every model, including any row added to the
    // model table later.
    case SizeVar::None: return factor;
    // Rated drive current, the base of most current limits in the parameter rows. For row 23
    // (KD401, In 2.3) the internal current limit CLI defaults to 1.5 x 2.3 = 3.45 A with a ceiling
    // of 1.7 x 2.3 = 3.91 A. The same field bounds the fixed DC injection defaults of page 24 from
    // above: 2.1 A and 1.5 A must stay at or below In, and 2.3 is the smallest In in the model
    // table, so a model with In below 2.1 would put the SDC1 default outside its range.
    case SizeVar::In: value = size.in; break;
    // Motor current of the model. The ITH and NCR defaults equal Imot while their limits are
    // multiples of In, so each model needs Imot between 0.25 x In (NCR minimum on page 11) and 1.2
    // x In (ITH maximum): row 1 (In 3, Imot 1.6) gives 0.75 <= 1.6 <= 3.6, and row 43 (In 427,
    // Imot 414) gives 106.75 <= 414 <= 512.4. The IDA default on page 33 is 0.75 x Imot, for
    // example 0.75 x 11 = 8.25 A for KD205, against a fixed maximum of 6553.5.
    case SizeVar::Imot: value = size.imot; break;
    // Motor voltage, the default of the two UNS rows on pages 11 and 32, whose limits are Umin and
    // Umax of the same model with factor 1.0. For the 230 V rows both voltage columns hold 230,
    // inside 100..240; for the 400 V rows they hold 400 and 460, both inside 100..480. A model
    // whose motor voltage exceeded its own Umax would put the UNS default outside its range on
    // both pages at once.
    case SizeVar::Umot: value = size.umot; break;
    // Rated motor speed, used only as the NSP default. Its limits do not scale: 0..65535 on page
    // 11 and 0..60000 on page 32, with Scale 1 on both. The speed columns of the model table run
    // from 1417 to 1782 RPM, far inside either range, so this is the least sensitive field when
    // rows are added; only a value above 60000 would fail, and it would fail on page 32 first.
    case SizeVar::Nmot: value = size.nmot; break;
    // Rated motor power from the Pmot (HP) column, the NPR default. Its limits scale with the same
    // field, 0.25 x to 4 x on page 11 and 0.1 x to 4 x on page 32, so any positive power lies
    // inside both ranges: for row 13 (Pmot 10) page 11 allows 2.5..40 and page 32 allows 1..40,
    // with Scale 10 on both. A power of 0 would give a range of 0..0 with a default of 0.
    case SizeVar::Pmot: value = size.pmot; break;
    // Braking voltage, the VBR default on page 34, checked against the fixed range 305..785 rather
    // than a formula. The 230 V rows carry 395 and the 400 V rows 785, which sits exactly on the
    // upper limit; raising the 400 V value, or lowering a value below 305, would put the default
    // outside its range for those models. Because the VBR limits are fixed numbers, widening them
    // changes the range for all models at once.
    case SizeVar::Ubrake: value = size.ubrake; break;
    // Undervoltage level, the USL default on page X5, against fixed limits 100..255 with Scale 1.
    // Every row of the model table carries 141, so the default is the same for all models; a
    // per-model value works as long as it stays within 100..255.
    case SizeVar::Uunder: value = size.uunder; break;
    // Lowest allowed motor voltage, used only as the lower UNS limit with factor 1.0. Every row
    // carries 100, which lies below both the 230 V and the 400 V motor voltages.
    case SizeVar::Umin: value = size.umin; break;
    // Highest allowed motor voltage, the upper UNS limit: 240 for the 230 V rows and 480 for the
    // 400 V rows. Since it bounds the UNS default from above, a model's Umax must be at least its
    // motor voltage; for the 400 V rows the 460 V column leaves a margin of 20, for the 230 V rows
    // the margin is 10.
    case SizeVar::Umax: value = size.umax; break;
    }
    // One rounding only: the product is formed in extended precision and then stored as f32,
    // so limits such as 1.2 x In come out the same on every platform.
    return float(static_cast<long double>(factor) * value);
}

// Columns: row, short name, KvaCode, In, second current, Imot, Umot 50 Hz, Umot 60 Hz,
// Nmot 50 Hz, Nmot 60 Hz, power kW, Pmot (HP), Ubrake, Uunder, Umin, Umax.
// The defaults describe a 60 Hz motor; the 50 Hz columns, the second current and
// the kW power are carried for completeness and not used. The drive data gave row 21
// (KD275) a rated current of 2210 A, a slipped digit: with it the motor-current
// defaults fall below their In-based minimum and selecting the model would stop the
// program. 221 A sits between its neighbours (176 A and 285 A).
const QVector<BuiltinModelRow> &builtinModelRows()
{
    // Built on the first call and kept until program exit; each later call returns the same
    // vector. There are 43 rows, and the row number is one more than the position. Short names
    // repeat (KD201 is row 1 and row 8, KD205 rows 4 and 11), so the name alone does not tell
    // models apart; the row number and KvaCode, which differs in every row, do. A new row has to
    // keep Imot between 0.25 x In and 1.2 x In, In at 2.1 or more, Ubrake within 305..785 and the
    // motor voltage within its own Umin..Umax.
    static const QVector<BuiltinModelRow> rows = {
        {1, "KD201", 0x30004, 3, 3, 1.6, 230, 230, 1417, 1700, 0.37, 0.5, 395, 141, 100, 240},
        {2, "KD202", 0x30006, 4.8, 4.8, 3, 230, 230, 1417, 1700, 0.75, 1, 395, 141, 100, 240},
        {3, "KD203", 0x30009, 8, 8, 5.8, 230, 230, 1429, 1715, 1.49, 2, 395, 141, 100, 240},
        {4, "KD205", 0x3000C, 13.7, 13.7, 11, 230, 230, 1467, 1760, 2.98, 4, 395, 141, 100, 240},
        {5, "KD207", 0x3000E, 17.5, 17.5, 13.4, 230, 230, 1474, 1769, 3.73, 5, 395, 141, 100, 240},
        {6, "KD210", 0x3000F, 27.5, 27.5, 20, 230, 230, 1483, 1780, 5.6, 7.5, 395, 141, 100, 240},
        {7, "KD2P5", 0x40004, 3, 3, 1.6, 230, 230, 1417, 1700, 0.37, 0.5, 395, 141, 100, 240},
        {8, "KD201", 0x40006, 4.8, 4.8, 3, 230, 230, 1417, 1700, 0.75, 1, 395, 141, 100, 240},
        {9, "KD202", 0x40009, 8, 8, 5.8, 230, 230, 1429, 1715, 1.49, 2, 395, 141, 100, 240},
        {10, "KD203", 0x4000B, 11, 11, 8, 230, 230, 1429, 1715, 2.24, 3, 395, 141, 100, 240},
        {11, "KD205", 0x4000E, 17.5, 17.5, 13.4, 230, 230, 1474, 1769, 3.73, 5, 395, 141, 100, 240},
        {12, "KD207", 0x4000F, 27.5, 27.5, 20, 230, 230, 1483, 1780, 5.6, 7.5, 395, 141, 100, 240},
        {13, "KD210", 0x40010, 33, 33, 25.6, 230, 230, 1483, 1780, 7.46, 10, 395, 141, 100, 240},
        {14, "KD215", 0x40012, 54, 54, 36, 230, 230, 1472, 1766, 11.19, 15, 395, 141, 100, 240},
        {15, "KD220", 0x40013, 66, 66, 48, 230, 230, 1476, 1771, 14.92, 20, 395, 141, 100, 240},
        {16, "KD225", 0x40014, 75, 75, 61, 230, 230, 1476, 1771, 18.65, 25, 395, 141, 100, 240},
        {17, "KD230", 0x40015, 88, 88, 68, 230, 230, 1476, 1771, 22.38, 30, 395, 141, 100, 240},
        {18, "KD240", 0x40016, 120, 120, 93, 230, 230, 1476, 1771, 29.84, 40, 395, 141, 100, 240},
        {19, "KD250", 0x40017, 144, 144, 115, 230, 230, 1476, 1771, 37.3, 50, 395, 141, 100, 240},
        {20, "KD260", 0x40018, 176, 176, 124.4, 230, 230, 1476, 1771, 44.76, 60, 395, 141, 100, 240},
        {21, "KD275", 0x40019, 221, 221, 192, 230, 230, 1476, 1771, 55.95, 75, 395, 141, 100, 240},
        {22, "KD2100", 0x4001A, 285, 285, 248, 230, 230, 1476, 1771, 74.6, 100, 395, 141, 100, 240},
        {23, "KD401", 0x60006, 2.3, 2.3, 1.5, 400, 460, 1417, 1700, 0.75, 1, 785, 141, 100, 480},
        {24, "KD402", 0x60009, 4.1, 4.1, 2.9, 400, 460, 1429, 1715, 1.49, 2, 785, 141, 100, 480},
        {25, "KD403", 0x6000B, 5.8, 5.8, 4, 400, 460, 1429, 1715, 2.24, 3, 785, 141, 100, 480},
        {26, "KD405", 0x6000E, 10.5, 10.5, 9.1, 400, 460, 1474, 1769, 3.73, 5, 785, 141, 100, 480},
        {27, "KD407", 0x6000F, 14.3, 14.3, 11, 400, 460, 1483, 1780, 5.6, 7.5, 785, 141, 100, 480},
        {28, "KD410", 0x60010, 17.6, 17.6, 14, 400, 460, 1483, 1780, 7.46, 10, 785, 141, 100, 480},
        {29, "KD415", 0x60012, 27.7, 27.7, 21, 400, 460, 1472, 1766, 11.19, 15, 785, 141, 100, 480},
        {30, "KD420", 0x60013, 33, 33, 27, 400, 460, 1476, 1771, 14.92, 20, 785, 141, 100, 480},
        {31, "KD425", 0x60014, 41, 41, 35.1, 400, 460, 1476, 1771, 18.65, 25, 785, 141, 100, 480},
        {32, "KD430", 0x60015, 48, 48, 41.7, 400, 460, 1476, 1771, 22.38, 30, 785, 141, 100, 480},
        {33, "KD440", 0x60016, 66, 66, 55, 400, 460, 1476, 1771, 29.84, 40, 785, 141, 100, 480},
        {34, "KD450", 0x60017, 79, 79, 67, 400, 460, 1476, 1771, 33.57, 45, 785, 141, 100, 480},
        {35, "KD465", 0x60018, 94, 94, 71, 400, 460, 1476, 1771, 44.76, 60, 785, 141, 100, 480},
        {36, "KD475", 0x60019, 116, 116, 86, 400, 460, 1476, 1771, 55.95, 75, 785, 141, 100, 480},
        {37, "KD4100", 0x6001A, 160, 160, 114, 400, 460, 1476, 1771, 74.6, 100, 785, 141, 100, 480},
        {38, "KD4125", 0x6001B, 179, 179, 156, 400, 460, 1480, 1776, 93.25, 125, 785, 141, 100, 480},
        {39, "KD4150", 0x6001C, 215, 215, 180, 400, 460, 1485, 1782, 111.9, 150, 785, 141, 100, 480},
        {40, "KD4200", 0x6001D, 259, 259, 240, 400, 460, 1485, 1782, 149.2, 200, 785, 141, 100, 480},
        {41, "KD4250", 0x6001E, 314, 314, 302, 400, 460, 1485, 1782, 186.5, 250, 785, 141, 100, 480},
        {42, "KD4300", 0x6001F, 387, 387, 361, 400, 460, 1485, 1782, 223.8, 300, 785, 141, 100, 480},
        {43, "KD4400", 0x60020, 427, 427, 414, 400, 460, 1485, 1782, 261.1, 350, 785, 141, 100, 480},
    };
    // Hands out a const reference to the static vector rather than a copy; callers share it and
    // own nothing. Because the vector is a function-local static, it is constructed on the first
    // call even when that call comes from another translation unit's start-up code, and C++ runs
    // that construction exactly once even when several threads call at the same time.
    return rows;
}

// The position in this list is the software index; entries after these come from flash files.
const QVector<BuiltinFirmwareRow> &builtinFirmwareRows()
{
    // Nine built-in entries at positions 0..8, each a code and its display name; the first, code
    // 0x0000, is the standard firmware, and the other eight codes rise from 0x1107 to 0x1207.
    // Inserting or reordering an entry here shifts the software index of every entry after it,
    // including the ones appended from flash files. Like the other tables, the vector is a
    // function-local static built on the first call.
    static const QVector<BuiltinFirmwareRow> rows = {
        {0x0000, "Standard Firmware"}, {0x1107, "1.1IE07 Firmware"}, {0x1201, "1.2IE01 Firmware"},
        {0x1202, "1.2IE02 Firmware"},  {0x1203, "1.2IE03 Firmware"}, {0x1204, "1.2IE04 Firmware"},
        {0x1205, "1.2IE05 Firmware"},  {0x1206, "1.2IE06 Firmware"}, {0x1207, "1.2IE07 Firmware"},
    };
    // A const reference: the built-in rows cannot be changed through it, so entries read from
    // flash files have to be held in a separate container that starts from these nine.
    return rows;
}

// Maps a page id to its display title by exact, case-sensitive comparison. Ids are the
// two-character page keys of the parameter rows, such as "25" or "X3". Example: "W2" gives
// "Communication: MODBUS Configuration", while "w2" or "W 2" match nothing and give the
// placeholder "<->". The method has no failure path and never returns an empty title, since every
// stored title and the placeholder are non-empty.
QString pageTitle(const QString &pageId)
{
    // Built once, on the first call, as pairs of C strings: 55 ids in the order of the pages in
    // the parameter rows. Titles 26 and 35 have no parameter rows of their own, and the parameter
    // rows use no page id that is missing here. Adding a page means adding its id and title here;
    // without it the page's title shows the placeholder.
    static const QVector<std::pair<const char *, const char *>> titles = {
        {"11", "SIMPLY START"},
        {"21", "Settings: Ramp"},
        {"22", "Settings: Frequency Range"},
        {"23", "Settings: Speed Loop Optimalization"},
        {"24", "Settings: DC Injection"},
        {"25", "Settings: Motor Optimalization"},
        {"26", "Settings: Detection Threshold Configuration"},
        {"31", "Motor: Characteristics"},
        {"32", "Motor: Control"},
        {"33", "Motor: ENA"},
        {"34", "Motor: Application Optimalization"},
        {"35", "Motor: Load Sharing"},
        {"41", "I/O: Logic Inputs"},
        {"42", "I/O: Analog Inputs"},
        {"43", "I/O: Relay Outputs"},
        {"44", "I/O: Logic Outputs"},
        {"45", "I/O: Analog Outputs"},
        {"51", "Command: Ref/Command Channel Configuration"},
        {"61", "Application: Reference Switching"},
        {"71", "Application: Reference Operation"},
        {"81", "Application: Ramp"},
        {"91", "Application: Stop Configuration"},
        {"A1", "Application: Auto DC Injection"},
        {"B1", "Application: Jog"},
        {"C1", "Application: Preset Speeds"},
        {"D1", "Application: +/- Speed (MOP)"},
        {"E1", "Application: +/- Speed Around Reference"},
        {"F1", "Application: Memo Reference"},
        {"G1", "Application: Fluxing by Logic Input"},
        {"H1", "Application: Limit Switches"},
        {"I1", "Application: Brake Logic Control"},
        {"J1", "Application: External Weight Measurement"},
        {"K1", "Application: High Speed Hoisting"},
        {"L1", "Application: PID Regulator"},
        {"M1", "Application: PID Preset References"},
        {"N1", "Application: Torque Control"},
        {"O1", "Application: Torque Limitation"},
        {"P1", "Application: 2nd Current Limitation"},
        {"Q1", "Application: Line Contactor Command"},
        {"R1", "Application: Output Contactor Command"},
        {"S1", "Application: Positioning by Sensors"},
        {"T1", "Application: Auto-tuning by Logic Input"},
        {"U1", "Application: Traverse Control"},
        {"V1", "Application: Evacuation"},
        {"W1", "Communication: Comm. Scanner Configuration"},
        {"W2", "Communication: MODBUS Configuration"},
        {"W3", "Communication: CANOPEN Configuration"},
        {"W4", "Communication: Forced Local Mode"},
        {"X1", "Fault Management: PTC"},
        {"X2", "Fault Management: Reset / Restart / Catch on the Fly"},
        {"X3", "Fault Management: Thermal / Input and Output Phase Loss"},
        {"X4", "Fault Management: Overheat / Thermal Alarm Stop"},
        {"X5", "Fault Management: Ext.Fault / Undervoltage / IGBT Test / Ref.Loss"},
        {"X6", "Fault Management: Inhibit / Comms / Encoder / Torque Limit"},
        {"X7", "Fault Management: DB / Auto-tuning / Option cards / Ramp..."},
    };
    // Linear scan, first match wins. With 55 entries the cost is small, and since every id is
    // distinct the order of the entries does not change any result. The structured binding names
    // the two halves of each pair; both stay const char pointers into string literals, valid for
    // the whole run.
    for (const auto &[id, title] : titles) {
        // QLatin1String only wraps the C string, so no QString is built for each entry during the
        // scan. The comparison is exact, with no trimming and no case folding, so a page id
        // carrying trailing spaces finds nothing.
        if (pageId == QLatin1String(id))
            return QString::fromLatin1(title);
    }
    // Placeholder for an id with no entry. QStringLiteral builds the string data at compile time,
    // so a miss costs no allocation; a caller can tell a miss only by comparing with this exact
    // text.
    return QStringLiteral("<->");
}

// One line per entry, in building order (the order within a page is not always
// ascending by index). Columns: page, index, register, code, name, unit, default,
// Min, Max, Scale, edit type (0 numeric, 1 list), changeable while running,
// software set, view, dependency slot. Formulas scale with the selected model:
// F(1.2f, In) is 1.2 x rated drive current. An entry is a list exactly when its
// register keys an option list below; list entries count from 0 with Scale 1.
const QVector<BuiltinParameterRow> &builtinParameterRows()
{
    // Short local names for the SizeVar values, so the formula entries such as f(1.0f, imot) fit
    // on one or two lines. They are constexpr and exist only inside this function; the signal rows
    // further down spell out SizeVar::In instead. Each of the nine names is used at least once in
    // the rows below.
    constexpr SizeVar in = SizeVar::In, imot = SizeVar::Imot, umot = SizeVar::Umot, nmot = SizeVar::Nmot,
                      pmot = SizeVar::Pmot, ubrake = SizeVar::Ubrake, uunder = SizeVar::Uunder, umin = SizeVar::Umin,
                      umax = SizeVar::Umax;
    // The serial-link settings of the tool's own link are never saved, transferred or edited.
    constexpr SoftwareColumn allSw = SoftwareColumn::All, noSw = SoftwareColumn::None;
    // Page 11 repeats entries of other pages, so only the quick start lists it.
    constexpr ViewColumn qs = ViewColumn::QuickStart, ov = ViewColumn::Overview;

    // Built once on the first call. A register may appear on several pages, each time as its own
    // row: ACC (9001) sits on pages 11, 21 and 81 and CLI (9201) on 25, 34 and P1, so a change to
    // one of these rows leaves the others as they are. Multiplied by Scale, LFA's maximum 655.35
    // (Scale 100) and IDA's 6553.5 (Scale 10) both come to 65535. For list entries Max is the
    // value of the last option: L1A 189 ends at 189:DSI, AO1 183 at 183:AIV1 and LLC 148 at
    // 148:Relay R4.
    static const QVector<BuiltinParameterRow> rows = {
        // 11 SIMPLY START
        {"11", 0, 9001, "ACC", "Acceleration ramp time", "sec", 3, 0.1, 999, 10, 0, 0, allSw, qs, 0},
        {"11", 1, 3015, "BFR", "Std. motor frequency", "", 1, 0, 1, 1, 1, 0, allSw, qs, 0},
        {"11", 2, 9002, "DEC", "Deceleration ramp time", "sec", 3, 0.1, 999, 10, 0, 0, allSw, qs, 0},
        {"11", 3, 9602, "FRS", "Nominal motor frequency", "Hz", 60, 10, 500, 10, 0, 0, allSw, qs, 0},
        {"11", 4, 3104, "HSP", "High Speed", "Hz", 60, 0, 60, 10, 0, 0, allSw, qs, 0},
        {"11", 5, 7002, "IPL", "Stop type - I/P phase loss", "", 1, 0, 1, 1, 1, 0, allSw, qs, 0},
        {"11", 6, 9622, "ITH", "Motor thermal current", "A", f(1.0f, imot), f(0.1f, in), f(1.2f, in), 10, 0, 0, allSw,
         qs, 0},
        {"11", 7, 3105, "LSP", "Low speed", "Hz", 0, 0, 60, 10, 0, 1, allSw, qs, 0},
        {"11", 8, 9603, "NCR", "Nominal motor current", "A", f(1.0f, imot), f(0.25f, in), f(1.5f, in), 10, 0, 1, allSw,
         qs, 0},
        {"11", 9, 9613, "NPR", "Rated motor power", "kW", f(1.0f, pmot), f(0.25f, pmot), f(4.0f, pmot), 10, 0, 0, allSw,
         qs, 0},
        {"11", 10, 9604, "NSP", "Rated motor speed", "RPM", f(1.0f, nmot), 0, 65535, 1, 0, 0, allSw, qs, 0},
        {"11", 11, 13401, "PHR", "Output phase rotation", "", 0, 0, 1, 1, 1, 0, allSw, qs, 0},
        {"11", 12, 11101, "TCC", "2/3 wire control", "", 0, 0, 1, 1, 1, 0, allSw, qs, 0},
        {"11", 13, 3103, "TFR", "Max. output frequency", "Hz", 72, 10, 500, 10, 0, 1, allSw, qs, 0},
        {"11", 14, 9601, "UNS", "Nominal motor voltage", "V", f(1.0f, umot), f(1.0f, umin), f(1.0f, umax), 1, 0, 1,
         allSw, qs, 0},

        // 21 Settings: Ramp
        {"21", 2, 9020, "INR", "Ramp increment", "", 1, 0, 2, 1, 1, 0, allSw, ov, 0},
        {"21", 0, 9001, "ACC", "Acceleration ramp time", "sec.", 3, 0.1, 999.9, 10, 0, 0, allSw, ov, 0},
        {"21", 1, 9002, "DEC", "Deceleration ramp time", "sec.", 3, 0.1, 999.9, 10, 0, 0, allSw, ov, 0},

        // 22 Settings: Frequency Range
        {"22", 2, 3105, "LSP", "Low speed", "Hz", 0, 0, 72, 10, 0, 0, allSw, ov, 0},
        {"22", 1, 3104, "HSP", "High Speed", "Hz", 60, 0, 72, 10, 0, 0, allSw, ov, 0},
        {"22", 3, 11701, "TLS", "Low speed time out", "sec", 0, 0, 999.9, 10, 0, 0, allSw, ov, 0},

        // 23 Settings: Speed Loop Optimalization
        {"23", 3, 9103, "SPG", "Speed proportional gain", "%", 40, 0, 1000, 1, 0, 0, allSw, ov, 0},
        {"23", 2, 9104, "SIT", "Speed time integral", "%", 100, 1, 1000, 1, 0, 0, allSw, ov, 0},
        {"23", 1, 9105, "SFC", "K speed loop filter", "", 65, 0, 100, 1, 0, 0, allSw, ov, 0},

        // 24 Settings: DC Injection
        {"24", 1, 10403, "SDC1", "Auto DC injection level 1", "A", 2.1, 0, f(1.0f, in), 10, 0, 0, allSw, ov, 0},
        {"24", 3, 10402, "TDC1", "Auto DC injection time 1", "sec", 0.5, 0.1, 30, 10, 0, 0, allSw, ov, 0},
        {"24", 2, 10405, "SDC2", "Auto DC injection level 2", "A", 1.5, 0, f(1.0f, in), 10, 0, 0, allSw, ov, 0},
        {"24", 4, 10404, "TDC2", "Auto DC injection time 2", "sec", 0, 0, 30, 10, 0, 0, allSw, ov, 0},

        // 25 Settings: Motor Optimalization
        {"25", 1, 9201, "CLI", "Internal current limit", "A", f(1.5f, in), 0, f(1.7f, in), 10, 0, 0, allSw, ov, 0},
        {"25", 2, 13902, "FLU", "Motor fluxing configure", "", 2, 0, 2, 1, 1, 0, allSw, ov, 0},
        {"25", 3, 9622, "ITH", "Motor thermal current", "A", f(1.0f, imot), f(0.1f, in), f(1.2f, in), 10, 0, 0, allSw,
         ov, 0},
        {"25", 4, 3102, "SFR", "Drive switching freq.", "kHz", 4, 1, 16, 10, 0, 0, allSw, ov, 0},
        {"25", 5, 9625, "SLP", "Slip Compensation", "%", 100, 0, 150, 1, 0, 0, allSw, ov, 0},
        {"25", 6, 9623, "UFR", "IR compensation", "%", 100, 25, 200, 1, 0, 0, allSw, ov, 0},

        // 31 Motor: Characteristics
        {"31", 1, 11001, "CTD", "Motor current detection", "A", f(1.0f, in), 0, f(1.5f, in), 10, 0, 0, allSw, ov, 0},
        {"31", 2, 11002, "TTD", "Motor thermal threshold", "%", 100, 0, 118, 1, 0, 0, allSw, ov, 0},
        {"31", 3, 11003, "FTD", "Frequency threshold", "Hz", 60, 0, 500, 10, 0, 0, allSw, ov, 0},
        {"31", 4, 11004, "F2D", "Frequency threshold 2", "Hz", 60, 0, 500, 10, 0, 0, allSw, ov, 0},

        // 32 Motor: Control
        {"32", 1, 3015, "BFR", "Standard motor frequency", "", 1, 0, 1, 1, 1, 0, allSw, ov, 0},
        {"32", 2, 9613, "NPR", "Rated motor power", "HP", f(1.0f, pmot), f(0.1f, pmot), f(4.0f, pmot), 10, 0, 0, allSw,
         ov, 0},
        {"32", 3, 9601, "UNS", "Nominal motor voltage", "V", f(1.0f, umot), f(1.0f, umin), f(1.0f, umax), 1, 0, 1,
         allSw, ov, 0},
        {"32", 4, 9603, "NCR", "Nominal motor current", "A", f(1.0f, imot), f(0.2f, in), f(1.5f, in), 10, 0, 0, allSw,
         ov, 0},
        {"32", 5, 9602, "FRS", "Nominal motor frequency", "Hz", 60, 10, 500, 10, 0, 0, allSw, ov, 0},
        {"32", 6, 9604, "NSP", "Nominal motor speed", "rpm", f(1.0f, nmot), 0, 60000, 1, 0, 0, allSw, ov, 0},
        {"32", 7, 3103, "TFR", "Max. output frequency", "Hz", 72, 10, 500, 10, 0, 0, allSw, ov, 0},
        {"32", 8, 13401, "PHR", "Output phase rotation", "", 0, 0, 1, 1, 1, 0, allSw, ov, 0},

        // 33 Motor: ENA
        {"33", 1, 9607, "CTT", "Motor control type", "", 0, 0, 5, 1, 1, 0, allSw, ov, 0},
        {"33", 8, 14201, "VC2", "Vector control 2pt", "", 0, 0, 1, 1, 1, 0, allSw, ov, 0},
        {"33", 2, 9652, "IDA", "Cust adjust magn. current", "A", f(0.75f, imot), 0, 6553.5, 10, 0, 0, allSw, ov, 0},
        {"33", 3, 9662, "LFA", "Cust leakage inductance", "mH", 0, 0, 655.35, 100, 0, 0, allSw, ov, 0},
        {"33", 4, 9642, "RSA", "Cust stator resistance", "mOhm", 0, 0, 65535, 1, 0, 0, allSw, ov, 0},
        {"33", 5, 9625, "SLP", "Slip Compensation", "%", 100, 0, 150, 1, 0, 0, allSw, ov, 0},
        {"33", 6, 9667, "TRA", "Custom rotor t constant", "ms", 0, 0, 65535, 1, 0, 0, allSw, ov, 0},

        // 34 Motor: Application Optimalization
        {"34", 1, 14101, "VBR", "Braking level", "V", f(1.0f, ubrake), 305, 785, 1, 0, 0, allSw, ov, 0},
        {"34", 2, 12601, "SVL", "Motor surge limitation", "", 0, 0, 1, 1, 1, 0, allSw, ov, 0},
        {"34", 3, 3102, "SFR", "Drive switching freq.", "kHz", 4, 1, 16, 10, 0, 0, allSw, ov, 0},
        {"34", 4, 3109, "OFI", "Sinus filter", "", 0, 0, 1, 1, 1, 0, allSw, ov, 0},
        {"34", 5, 3107, "NRD", "Motor noise reduction", "", 0, 0, 1, 1, 1, 0, allSw, ov, 0},
        {"34", 6, 9201, "CLI", "Internal current limit", "A", f(1.5f, in), 0, f(1.7f, in), 10, 0, 0, allSw, ov, 0},
        {"34", 7, 14102, "BBA", "Brake balance function", "", 0, 0, 1, 1, 1, 0, allSw, ov, 0},

        // 41 I/O: Logic Inputs
        {"41", 1, 11101, "TCC", "2/3 wire control", "", 0, 0, 1, 1, 1, 0, allSw, ov, 0},
        {"41", 2, 11105, "RRS", "Reverse input assignment", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"41", 3, 11102, "TCT", "Type of 2 wire control", "", 1, 0, 2, 1, 1, 0, allSw, ov, 0},
        {"41", 4, 4801, "L1A", "Logic Input LI1 assignment", "", 0, 0, 189, 1, 1, 0, allSw, ov, 0},
        {"41", 5, 4802, "L2A", "Logic Input LI2 assignment", "", 0, 0, 189, 1, 1, 0, allSw, ov, 0},
        {"41", 6, 4803, "L3A", "Logic Input LI3 assignment", "", 0, 0, 189, 1, 1, 0, allSw, ov, 0},
        {"41", 7, 4804, "L4A", "Logic Input LI4 assignment", "", 0, 0, 189, 1, 1, 0, allSw, ov, 0},
        {"41", 8, 4805, "L5A", "Logic Input LI5 assignment", "", 0, 0, 189, 1, 1, 0, allSw, ov, 0},
        {"41", 9, 4806, "L6A", "Logic Input LI6 assignment", "", 0, 0, 189, 1, 1, 0, allSw, ov, 0},
        {"41", 10, 4807, "L7A", "Logic Input LI7 assignment", "", 0, 0, 189, 1, 1, 0, allSw, ov, 0},
        {"41", 11, 4808, "L8A", "Logic Input LI8 assignment", "", 0, 0, 189, 1, 1, 0, allSw, ov, 0},
        {"41", 12, 4809, "L9A", "Logic Input LI9 assignment", "", 0, 0, 189, 1, 1, 0, allSw, ov, 0},
        {"41", 13, 4810, "L10A", "Logic Input LI10 assignment", "", 0, 0, 189, 1, 1, 0, allSw, ov, 0},
        {"41", 14, 4811, "L11A", "Logic Input LI11 assignment", "", 0, 0, 189, 1, 1, 0, allSw, ov, 0},
        {"41", 15, 4812, "L12A", "Logic Input LI12 assignment", "", 0, 0, 189, 1, 1, 0, allSw, ov, 0},
        {"41", 16, 4813, "L13A", "Logic Input LI13 assignment", "", 0, 0, 189, 1, 1, 0, allSw, ov, 0},
        {"41", 17, 4814, "L14A", "Logic Input LI14 assignment", "", 0, 0, 189, 1, 1, 0, allSw, ov, 0},
        {"41", 18, 4001, "L1D", "Logic Input LI1 On-delay", "ms", 0, 0, 200, 1, 0, 0, allSw, ov, 0},
        {"41", 19, 4002, "L2D", "Logic Input LI2 On-delay", "ms", 0, 0, 200, 1, 0, 0, allSw, ov, 0},
        {"41", 20, 4003, "L3D", "Logic Input LI3 On-delay", "ms", 0, 0, 200, 1, 0, 0, allSw, ov, 0},
        {"41", 21, 4004, "L4D", "Logic Input LI4 On-delay", "ms", 0, 0, 200, 1, 0, 0, allSw, ov, 0},
        {"41", 22, 4005, "L5D", "Logic Input LI5 On-delay", "ms", 0, 0, 200, 1, 0, 0, allSw, ov, 0},
        {"41", 23, 4006, "L6D", "Logic Input LI6 On-delay", "ms", 0, 0, 200, 1, 0, 0, allSw, ov, 0},
        {"41", 24, 4007, "L7D", "Logic Input LI7 On-delay", "ms", 0, 0, 200, 1, 0, 0, allSw, ov, 0},
        {"41", 25, 4008, "L8D", "Logic Input LI8 On-delay", "ms", 0, 0, 200, 1, 0, 0, allSw, ov, 0},
        {"41", 26, 4009, "L9D", "Logic Input LI9 On-delay", "ms", 0, 0, 200, 1, 0, 0, allSw, ov, 0},
        {"41", 27, 4010, "L10D", "Logic Input LI10 On-delay", "ms", 0, 0, 200, 1, 0, 0, allSw, ov, 0},
        {"41", 28, 4011, "L11D", "Logic Input LI11 On-delay", "ms", 0, 0, 200, 1, 0, 0, allSw, ov, 0},
        {"41", 29, 4012, "L12D", "Logic Input LI12 On-delay", "ms", 0, 0, 200, 1, 0, 0, allSw, ov, 0},
        {"41", 30, 4013, "L13D", "Logic Input LI13 On-delay", "ms", 0, 0, 200, 1, 0, 0, allSw, ov, 0},
        {"41", 31, 4014, "L14D", "Logic Input LI14 On-delay", "ms", 0, 0, 200, 1, 0, 0, allSw, ov, 0},

        // 42 I/O: Analog Inputs
        {"42", 1, 4821, "AI1A", "Analog input 1 assignment", "", 0, 0, 168, 1, 1, 0, allSw, ov, 0},
        {"42", 2, 4402, "AI1T", "Configuration of  AI1", "", 1, 0, 5, 1, 1, 0, allSw, ov, 1},
        {"42", 3, 4412, "UIL1", "AI1 minimum value", "V", 0, 0, 10, 10, 0, 0, allSw, ov, 2},
        {"42", 4, 4422, "UIH1", "AI1 maximum value", "V", 10, 0, 10, 10, 0, 0, allSw, ov, 3},
        {"42", 5, 4452, "AI1F", "AI1 filter", "sec", 0, 0, 10, 100, 0, 0, allSw, ov, 0},
        {"42", 6, 4462, "AI1E", "AI1 intermediate point X", "%", 0, 0, 100, 1, 0, 0, allSw, ov, 0},
        {"42", 7, 4472, "AI1S", "AI1 intermediate point Y", "%", 0, 0, 100, 1, 0, 0, allSw, ov, 0},
        {"42", 8, 4822, "AI2A", "Analog input 2 assignment", "", 0, 0, 168, 1, 1, 0, allSw, ov, 0},
        {"42", 9, 4403, "AI2T", "Configuration of AI2", "", 2, 0, 5, 1, 1, 0, allSw, ov, 4},
        {"42", 10, 4433, "CRL2", "AI2 minimum value", "mA", 4, 0, 20, 10, 0, 0, allSw, ov, 5},
        {"42", 11, 4443, "CRH2", "AI2 maximum value", "mA", 20, 0, 20, 10, 0, 0, allSw, ov, 6},
        {"42", 12, 4453, "AI2F", "AI2 filter", "sec", 0, 0, 10, 100, 0, 0, allSw, ov, 0},
        {"42", 13, 4463, "AI2E", "AI2 intermediate point X", "%", 0, 0, 100, 1, 0, 0, allSw, ov, 0},
        {"42", 14, 4473, "AI2S", "AI2 intermediate point Y", "%", 0, 0, 100, 1, 0, 0, allSw, ov, 0},
        {"42", 15, 4483, "AI2L", "Analogue input 2 range", "", 0, 0, 1, 1, 1, 0, allSw, ov, 0},
        {"42", 16, 4823, "AI3A", "Analog input 3 assignment", "", 0, 0, 168, 1, 1, 0, allSw, ov, 0},
        {"42", 17, 4404, "AI3T", "Configuration of AI3", "", 2, 0, 5, 1, 1, 0, allSw, ov, 7},
        {"42", 18, 4434, "CRL3", "AI3 minimum value", "mA", 4, 0, 20, 10, 0, 0, allSw, ov, 8},
        {"42", 19, 4444, "CRH3", "AI3 maximum value", "mA", 20, 0, 20, 10, 0, 0, allSw, ov, 9},
        {"42", 20, 4454, "AI3F", "AI3 filter", "sec", 0, 0, 10, 100, 0, 0, allSw, ov, 0},
        {"42", 21, 4464, "AI3E", "AI3 intermediate point X", "%", 0, 0, 100, 1, 0, 0, allSw, ov, 0},
        {"42", 22, 4474, "AI3S", "AI3 intermediate point Y", "%", 0, 0, 100, 1, 0, 0, allSw, ov, 0},
        {"42", 23, 4484, "AI3L", "Analogue input 3 range", "", 0, 0, 1, 1, 1, 0, allSw, ov, 0},
        {"42", 24, 4824, "AI4A", "Analog input 4 assignment", "", 0, 0, 168, 1, 1, 0, allSw, ov, 0},
        {"42", 25, 4405, "AI4T", "Configuration of AI4", "", 2, 0, 5, 1, 1, 0, allSw, ov, 0},
        {"42", 26, 4435, "CRL4", "AI4 minimum value", "mA", 4, 0, 20, 10, 0, 0, allSw, ov, 0},
        {"42", 27, 4445, "CRH4", "AI4 maximum value", "mA", 20, 0, 20, 10, 0, 0, allSw, ov, 0},
        {"42", 28, 4455, "AI4F", "AI4 filter", "sec", 0, 0, 10, 100, 0, 0, allSw, ov, 0},
        {"42", 29, 4465, "AI4E", "AI4 intermediate point X", "%", 0, 0, 100, 1, 0, 0, allSw, ov, 0},
        {"42", 30, 4475, "AI4S", "AI4 intermediate point Y", "%", 0, 0, 100, 1, 0, 0, allSw, ov, 0},
        {"42", 31, 4485, "AI4L", "Analogue input 4 range", "", 0, 0, 1, 1, 1, 0, allSw, ov, 0},

        // 43 I/O: Relay Outputs
        {"43", 1, 5001, "R1", "Relay ouput 1 assignment", "", 1, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"43", 2, 4241, "R1D", "R1 Delay time", "ms", 0, 0, 9999, 1, 0, 0, allSw, ov, 0},
        {"43", 3, 4201, "R1S", "R1 Active level", "", 0, 0, 1, 1, 1, 0, allSw, ov, 0},
        {"43", 4, 4221, "R1H", "R1 Holding time", "ms", 0, 0, 9999, 1, 0, 0, allSw, ov, 0},
        {"43", 5, 5002, "R2", "Relay ouput 2 assignment", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"43", 6, 4242, "R2D", "R2 Delay time", "ms", 0, 0, 9999, 1, 0, 0, allSw, ov, 0},
        {"43", 7, 4202, "R2S", "R2 Active level", "", 0, 0, 1, 1, 1, 0, allSw, ov, 0},
        {"43", 8, 4222, "R2H", "R2 Holding time", "ms", 0, 0, 9999, 1, 0, 0, allSw, ov, 0},
        {"43", 9, 5003, "R3", "Relay ouput 3 assignment", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"43", 10, 4243, "R3D", "R3 Delay time", "ms", 0, 0, 9999, 1, 0, 0, allSw, ov, 0},
        {"43", 11, 4203, "R3S", "R3 Active level", "", 0, 0, 1, 1, 1, 0, allSw, ov, 0},
        {"43", 12, 4223, "R3H", "R3 Holding time", "ms", 0, 0, 9999, 1, 0, 0, allSw, ov, 0},
        {"43", 13, 5004, "R4", "Relay ouput 4 assignment", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"43", 14, 4244, "R4D", "R4 Delay time", "ms", 0, 0, 9999, 1, 0, 0, allSw, ov, 0},
        {"43", 15, 4204, "R4S", "R4 Active level", "", 0, 0, 1, 1, 1, 0, allSw, ov, 0},
        {"43", 16, 4224, "R4H", "R4 Holding time", "ms", 0, 0, 9999, 1, 0, 0, allSw, ov, 0},

        // 44 I/O: Logic Outputs
        {"44", 1, 5009, "LO1", "Logic output LO1 assignment", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"44", 2, 5010, "LO2", "Logic output LO2 assignment", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"44", 3, 5011, "LO3", "Logic output LO3 assignment", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"44", 4, 5012, "LO4", "Logic output LO4 assignment", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},

        // 45 I/O: Analog Outputs
        {"45", 1, 5021, "AO1", "Analog output 1 assignment", "", 0, 0, 183, 1, 1, 0, allSw, ov, 0},
        {"45", 2, 4601, "AO1T", "Configuration of  AO1", "", 2, 0, 5, 1, 1, 0, allSw, ov, 0},
        {"45", 3, 4641, "AOL1", "AO1 min output value", "%", 0, 0, 100, 1, 0, 0, allSw, ov, 0},
        {"45", 4, 4651, "AOH1", "AO1 max output value", "%", 100, 0, 100, 1, 0, 0, allSw, ov, 0},
        {"45", 5, 4611, "AO1F", "AO1 filter", "sec", 0, 0, 10, 100, 0, 0, allSw, ov, 0},
        {"45", 6, 5022, "AO2", "Analog output 2 assignment", "", 0, 0, 183, 1, 1, 0, allSw, ov, 0},
        {"45", 7, 4602, "AO2T", "Configuration of  AO2", "", 2, 0, 5, 1, 1, 0, allSw, ov, 0},
        {"45", 8, 4642, "AOL2", "AO2 min output value", "%", 0, 0, 100, 1, 0, 0, allSw, ov, 0},
        {"45", 9, 4652, "AOH2", "AO2 max output value", "%", 100, 0, 100, 1, 0, 0, allSw, ov, 0},
        {"45", 10, 4612, "AO2F", "AO2 filter", "sec", 0, 0, 10, 100, 0, 0, allSw, ov, 0},
        {"45", 11, 5023, "AO3", "Analog output 3 assignment", "", 0, 0, 183, 1, 1, 0, allSw, ov, 0},
        {"45", 12, 4603, "AO3T", "Configuration of  AO3", "", 2, 0, 5, 1, 1, 0, allSw, ov, 0},
        {"45", 13, 4643, "AOL3", "AO3 min output value", "%", 0, 0, 100, 1, 0, 0, allSw, ov, 0},
        {"45", 14, 4653, "AOH3", "AO3 max output value", "%", 100, 0, 100, 1, 0, 0, allSw, ov, 0},
        {"45", 15, 4613, "AO3F", "AO3 filter", "sec", 0, 0, 10, 100, 0, 0, allSw, ov, 0},

        // 51 Command: Ref/Command Channel Configuration
        {"51", 1, 3108, "RIN", "Reverse direction inhibit.", "", 0, 0, 1, 1, 1, 0, allSw, ov, 0},
        {"51", 2, 8411, "RFC", "Select switching (1 to 2)", "", 96, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"51", 3, 64002, "PST", "STOP key priority", "", 1, 0, 1, 1, 1, 0, allSw, ov, 0},
        {"51", 5, 8413, "FR1", "Configuration reference 1", "", 1, 0, 183, 1, 1, 0, allSw, ov, 0},
        {"51", 4, 8414, "FR2", "Configuration reference 2", "", 0, 0, 183, 1, 1, 0, allSw, ov, 0},
        {"51", 6, 8402, "COP", "Copy Ch.1 <-> Ch. 2", "", 0, 0, 1, 1, 1, 0, allSw, ov, 0},
        {"51", 7, 8401, "CHCF", "Profile", "", 1, 0, 3, 1, 1, 0, allSw, ov, 0},

        // 61 Application: Reference Switching
        {"61", 1, 8412, "RCB", "Select switching (1 to 1B)", "", 96, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"61", 2, 8415, "FR1B", "Configuration ref. 1B", "", 0, 0, 183, 1, 1, 0, allSw, ov, 0},

        // 71 Application: Reference Operation
        {"71", 1, 11801, "SA2", "Summing input 2", "", 0, 0, 183, 1, 1, 0, allSw, ov, 0},
        {"71", 2, 11802, "SA3", "Summing input 3", "", 0, 0, 183, 1, 1, 0, allSw, ov, 0},
        {"71", 3, 11821, "MA2", "Multiplier reference 2", "", 0, 0, 183, 1, 1, 0, allSw, ov, 0},
        {"71", 4, 11822, "MA3", "Multiplier reference 3", "", 0, 0, 183, 1, 1, 0, allSw, ov, 0},
        {"71", 5, 11811, "DA2", "Subtract reference 2", "", 0, 0, 183, 1, 1, 0, allSw, ov, 0},
        {"71", 6, 11812, "DA3", "Subtract reference 3", "", 0, 0, 183, 1, 1, 0, allSw, ov, 0},

        // 81 Application: Ramp
        {"81", 1, 9004, "RPT", "Type of reference ramp", "", 0, 0, 3, 1, 1, 0, allSw, ov, 0},
        {"81", 2, 9020, "INR", "Ramp increment", "", 1, 0, 2, 1, 1, 0, allSw, ov, 0},
        {"81", 3, 9001, "ACC", "Acceleration ramp time", "sec", 3, 0.1, 999.9, 10, 0, 0, allSw, ov, 0},
        {"81", 4, 9002, "DEC", "Deceleration ramp time", "sec", 3, 0.1, 999.9, 10, 0, 0, allSw, ov, 0},
        {"81", 5, 9003, "BRA", "Decel ramp adaptation", "", 1, 0, 4, 1, 1, 0, allSw, ov, 0},
        {"81", 6, 9011, "FRT", "Ramp 2 freq. threshold", "Hz", 0, 0, 500, 10, 0, 0, allSw, ov, 0},
        {"81", 7, 9010, "RPS", "Ramp switching input", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},

        // 91 Application: Stop Configuration
        {"91", 1, 11201, "STT", "Normal stop mode", "", 0, 0, 3, 1, 1, 0, allSw, ov, 0},
        {"91", 2, 11202, "NST", "Freewheel stop input", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"91", 4, 11203, "DCI", "DC brake via logic input", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"91", 3, 11204, "FST", "Fast stop input assign.", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},

        // A1 Application: Auto DC Injection
        {"A1", 1, 10401, "ADC", "Automatic DC injection", "", 1, 0, 1, 1, 1, 0, allSw, ov, 0},
        {"A1", 2, 10403, "SDC1", "Auto DC injection level 1", "A", f(0.7f, in), 0, f(1.0f, in), 10, 0, 0, allSw, ov, 0},
        {"A1", 3, 10402, "TDC1", "Auto DC injection time 1", "sec", 0.5, 0.1, 30, 10, 0, 0, allSw, ov, 0},
        {"A1", 4, 10405, "SDC2", "Auto DC injection level 2", "A", f(0.5f, in), 0, f(1.0f, in), 10, 0, 0, allSw, ov, 0},
        {"A1", 5, 10404, "TDC2", "Auto DC injection time 2", "sec", 0, 0, 30, 10, 0, 0, allSw, ov, 0},

        // B1 Application: Jog
        {"B1", 1, 11110, "JOG", "Jog assignment", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},

        // C1 Application: Preset Speeds
        {"C1", 1, 11401, "PS2", "2 preset speeds assign.", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"C1", 2, 11402, "PS4", "4 preset speeds assign.", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"C1", 3, 11403, "PS8", "8 preset speeds assign.", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"C1", 4, 11404, "PS16", "16 preset speeds assign.", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},

        // D1 Application: +/- Speed (MOP)
        {"D1", 1, 11501, "USP", "Increase spd input assign", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"D1", 2, 11502, "DSP", "Down spd input assign.", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},

        // E1 Application: +/- Speed Around Reference
        {"E1", 1, 11520, "USI", "Increase spd input assign", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"E1", 2, 11521, "DSI", "Down spd input assign.", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},

        // F1 Application: Memo Reference
        {"F1", 1, 8491, "SPM", "Reference memory input", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},

        // G1 Application: Fluxing by Logic Input
        {"G1", 2, 13901, "FLI", "Fluxing input assignment", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"G1", 1, 13902, "FLU", "Motor fluxing configure", "", 2, 0, 2, 1, 1, 0, allSw, ov, 0},

        // H1 Application: Limit Switches
        {"H1", 2, 11601, "LAF", "FW stop limit assignment", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"H1", 1, 11602, "LAR", "RV stop limit assignment", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},

        // I1 Application: Brake Logic Control
        {"I1", 1, 10403, "SDC1", "Auto DC injection level 1", "A", f(0.7f, in), 0, f(1.0f, in), 10, 0, 0, allSw, ov, 0},
        {"I1", 2, 10001, "BLC", "Brake logic assignment", "", 0, 0, 255, 1, 0, 0, allSw, ov, 0},

        // J1 Application: External Weight Measurement
        {"J1", 1, 10070, "PES", "Weight sensor assignment", "", 0, 0, 183, 1, 1, 0, allSw, ov, 0},

        // K1 Application: High Speed Hoisting
        {"K1", 1, 12301, "HSO", "High speed hoisting", "", 0, 0, 3, 1, 0, 0, allSw, ov, 0},

        // L1 Application: PID Regulator
        {"L1", 1, 11701, "TLS", "Low speed time out", "sec", 0, 0, 999.9, 10, 0, 0, allSw, ov, 0},
        {"L1", 2, 11901, "PIF", "PI fdbk assignment", "", 0, 0, 183, 1, 1, 0, allSw, ov, 0},
        {"L1", 3, 11920, "RPI", "PID: Internal reference", "%", 0, 0, 100, 10, 0, 0, allSw, ov, 0},
        {"L1", 4, 11921, "RP2", "PID: Preset PI number 2", "%", 25, 0, 100, 10, 0, 0, allSw, ov, 0},
        {"L1", 5, 11922, "RP3", "PID: Preset PI number 3", "%", 50, 0, 100, 10, 0, 0, allSw, ov, 0},
        {"L1", 6, 11923, "RP4", "PID: Preset PI number 4", "%", 75, 0, 100, 10, 0, 0, allSw, ov, 0},

        // M1 Application: PID Preset References
        {"M1", 1, 11909, "PR2", "2 preset PID ref assign.", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"M1", 2, 11910, "PR4", "4 preset PID ref assign.", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"M1", 3, 11940, "PIC", "PI regulator direction", "", 0, 0, 1, 1, 1, 0, allSw, ov, 0},
        {"M1", 4, 11941, "RPG", "PI regulator proportional gain", "", 1, 0.01, 100, 100, 0, 0, allSw, ov, 0},
        {"M1", 5, 11942, "RIG", "PI regulator integral gain", "", 1, 0.01, 100, 100, 0, 0, allSw, ov, 0},
        {"M1", 6, 11943, "RDG", "PI regulator derivative gain", "", 0, 0, 100, 100, 0, 0, allSw, ov, 0},

        // N1 Application: Torque Control
        {"N1", 1, 9220, "TSS", "Torq/Speed switching", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},

        // O1 Application: Torque Limitation
        {"O1", 1, 9210, "TLA", "Torque limit. activation", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"O1", 2, 9214, "TAA", "Torque reference assign.", "", 0, 0, 183, 1, 1, 0, allSw, ov, 0},

        // P1 Application: 2nd Current Limitation
        {"P1", 1, 9201, "CLI", "Internal current limit", "A", f(1.5f, in), 0, f(1.7f, in), 10, 0, 0, allSw, ov, 0},
        {"P1", 2, 9202, "LC2", "I limit 2 input assignment", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},

        // Q1 Application: Line Contactor Command
        {"Q1", 1, 13602, "LLC", "Line contactor control", "", 0, 0, 148, 1, 1, 0, allSw, ov, 0},

        // R1 Application: Output Contactor Command
        {"R1", 1, 13103, "RCA", "Output contactor fdbk", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"R1", 2, 13104, "OCC", "Output contactor control", "", 0, 0, 148, 1, 1, 0, allSw, ov, 0},

        // S1 Application: Positioning by Sensors
        {"S1", 1, 12501, "SAF", "Fwd stop limit input assig", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"S1", 2, 12502, "SAR", "RV stop limit input assign", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"S1", 3, 12503, "DAF", "Forward slowdown limit", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"S1", 4, 12504, "DAR", "Reverse slowdown limit", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},

        // T1 Application: Auto-tuning by Logic Input
        {"T1", 1, 9610, "TUL", "Auto-tune input assign.", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},

        // U1 Application: Traverse Control
        {"U1", 1, 12201, "TRC", "Yarn control input", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},

        // V1 Application: Evacuation
        {"V1", 1, 13831, "RFT", "Evacuation input assign.", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},

        // W1 Communication: Comm. Scanner Configuration
        {"W1", 1, 12701, "NMA1", "Scan input 1 address", "", 3201, 0, 65535, 1, 0, 0, allSw, ov, 0},
        {"W1", 2, 12702, "NMA2", "Scan input 2 address", "", 3202, 0, 65535, 1, 0, 0, allSw, ov, 0},
        {"W1", 3, 12703, "NMA3", "Scan input 3 address", "", 0, 0, 65535, 1, 0, 0, allSw, ov, 0},
        {"W1", 4, 12704, "NMA4", "Scan input 4 address", "", 0, 0, 65535, 1, 0, 0, allSw, ov, 0},
        {"W1", 5, 12705, "NMA5", "Scan input 5 address", "", 0, 0, 65535, 1, 0, 0, allSw, ov, 0},
        {"W1", 6, 12706, "NMA6", "Scan input 6 address", "", 0, 0, 65535, 1, 0, 0, allSw, ov, 0},
        {"W1", 7, 12707, "NMA7", "Scan input 7 address", "", 0, 0, 65535, 1, 0, 0, allSw, ov, 0},
        {"W1", 8, 12708, "NMA8", "Scan input 8 address", "", 0, 0, 65535, 1, 0, 0, allSw, ov, 0},
        {"W1", 9, 12721, "NCA1", "Scan output 1 address", "", 8501, 0, 65535, 1, 0, 0, allSw, ov, 0},
        {"W1", 10, 12722, "NCA2", "Scan output 2 address", "", 8602, 0, 65535, 1, 0, 0, allSw, ov, 0},
        {"W1", 11, 12723, "NCA3", "Scan output 3 address", "", 0, 0, 65535, 1, 0, 0, allSw, ov, 0},
        {"W1", 12, 12724, "NCA4", "Scan output 4 address", "", 0, 0, 65535, 1, 0, 0, allSw, ov, 0},
        {"W1", 13, 12725, "NCA5", "Scan output 5 address", "", 0, 0, 65535, 1, 0, 0, allSw, ov, 0},
        {"W1", 14, 12726, "NCA6", "Scan output 6 address", "", 0, 0, 65535, 1, 0, 0, allSw, ov, 0},
        {"W1", 15, 12727, "NCA7", "Scan output 7 address", "", 0, 0, 65535, 1, 0, 0, allSw, ov, 0},
        {"W1", 16, 12728, "NCA8", "Scan output 8 address", "", 0, 0, 65535, 1, 0, 0, allSw, ov, 0},

        // W2 Communication: MODBUS Configuration
        // The baud rate keeps its rate codes 24..36 as limits.
        {"W2", 1, 6001, "ADD", "Drive modbus address", "", 0, 0, 247, 1, 0, 0, noSw, ov, 0},
        {"W2", 2, 6003, "TBR", "Modbus baud rate", "", 32, 24, 36, 1, 1, 0, noSw, ov, 0},
        {"W2", 3, 6004, "TFO", "Modbus com format", "", 3, 0, 5, 1, 1, 0, noSw, ov, 0},
        {"W2", 4, 6005, "TTO", "Modbus time out", "sec", 10, 0.1, 30, 10, 0, 0, allSw, ov, 0},
        {"W2", 5, 6023, "TBR2", "HMI baud rate", "", 32, 0, 32, 1, 1, 0, noSw, ov, 0},
        {"W2", 6, 6024, "TFO2", "HMI format", "", 3, 0, 5, 1, 1, 0, noSw, ov, 0},

        // W3 Communication: CANOPEN Configuration
        {"W3", 1, 6051, "ADCO", "Drive CANopen address", "", 0, 0, 127, 1, 0, 0, allSw, ov, 0},
        {"W3", 2, 6053, "BDCO", "CANopen baudrate", "", 60, 0, 76, 1, 1, 0, allSw, ov, 0},

        // W4 Communication: Forced Local Mode
        {"W4", 1, 8432, "FLOC", "Forced local ref. assign.", "", 0, 0, 183, 1, 1, 0, allSw, ov, 0},
        {"W4", 2, 8431, "FLO", "Forced local mode assign", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},

        // X1 Fault Management: PTC
        {"X1", 1, 13203, "PTCL", "LI6 = PTC probe", "", 0, 0, 3, 1, 1, 0, allSw, ov, 0},

        // X2 Fault Management: Reset / Restart / Catch on the Fly
        {"X2", 1, 7124, "RSF", "Fault reset input assign.", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"X2", 2, 3110, "FLR", "Catch a spinning load", "", 0, 0, 1, 1, 1, 0, allSw, ov, 0},
        {"X2", 3, 7122, "ATR", "Automatic restart", "", 0, 0, 1, 1, 1, 0, allSw, ov, 0},

        // X3 Fault Management: Thermal / Input and Output Phase Loss
        {"X3", 1, 11021, "SAT", "Thermal alarm stop", "", 0, 0, 1, 1, 1, 0, allSw, ov, 0},
        {"X3", 2, 9612, "THT", "Thermal protection type", "", 1, 0, 2, 1, 1, 0, allSw, ov, 0},
        {"X3", 3, 11002, "TTD", "Motor thermal threshold", "%", 100, 0, 118, 1, 0, 0, allSw, ov, 0},
        {"X3", 4, 11006, "TTD2", "Motor 2 thermal threshold", "%", 100, 0, 118, 1, 0, 0, allSw, ov, 0},
        {"X3", 5, 11007, "TTD3", "Motor 3 thermal threshold", "%", 100, 0, 118, 1, 0, 0, allSw, ov, 0},
        {"X3", 6, 7009, "OLL", "Stop type - motor o/load", "", 1, 0, 7, 1, 1, 0, allSw, ov, 0},
        {"X3", 7, 9611, "OPL", "Output phase loss", "", 1, 0, 2, 1, 1, 0, allSw, ov, 0},
        {"X3", 8, 7081, "ODT", "Output ph detection time", "ms", 500, 0, 9999, 1, 0, 0, allSw, ov, 0},
        {"X3", 9, 7002, "IPL", "Stop type - I/P phase loss", "", 1, 0, 1, 1, 1, 0, allSw, ov, 0},

        // X4 Fault Management: Overheat / Thermal Alarm Stop
        {"X4", 1, 7008, "OHL", "Stop type - drive o/temp", "", 1, 0, 7, 1, 0, 0, allSw, ov, 0},
        {"X4", 2, 11009, "THA", "Drive therm. state alarm", "%", 100, 0, 118, 1, 0, 0, allSw, ov, 0},

        // X5 Fault Management: Ext.Fault / Undervoltage / IGBT Test / Ref.Loss
        {"X5", 1, 13803, "USB", "Undervolt fault manage", "", 0, 0, 2, 1, 1, 0, allSw, ov, 0},
        {"X5", 2, 13801, "URES", "Evacuation mains voltage", "", 22, 0, 48, 1, 1, 0, allSw, ov, 0},
        {"X5", 3, 13802, "USL", "Undervoltage level", "V", f(1.0f, uunder), 100, 255, 1, 0, 0, allSw, ov, 0},
        {"X5", 4, 13804, "UST", "Undervoltage time out", "sec", 0.2, 0.2, 999.9, 10, 0, 0, allSw, ov, 0},
        {"X5", 5, 7004, "STP", "Undervoltage prevention", "", 0, 0, 3, 1, 1, 0, allSw, ov, 0},
        {"X5", 6, 3112, "STRT", "IGBT test", "", 0, 0, 1, 1, 1, 0, allSw, ov, 0},
        {"X5", 7, 7003, "LFL2", "Stop type - loss AI2", "", 1, 0, 7, 1, 1, 0, allSw, ov, 0},
        {"X5", 8, 7131, "ETF", "External fault input", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"X5", 9, 7006, "EPL", "Stop type - external fault", "", 1, 0, 7, 1, 1, 0, allSw, ov, 0},

        // X6 Fault Management: Inhibit / Comms / Encoder / Torque Limit
        {"X6", 1, 7125, "INH", "Fault inhibit input", "", 0, 0, 239, 1, 1, 0, allSw, ov, 0},
        {"X6", 2, 9240, "SSB", "Stop type - Torque/I limit", "", 0, 0, 7, 1, 1, 0, allSw, ov, 0},
        {"X6", 3, 9241, "STO", "Torque/I limit. time out", "ms", 1000, 0, 9999, 1, 0, 0, allSw, ov, 0},
        {"X6", 4, 7010, "SLL", "Stop type - Modbus SLF", "", 1, 0, 7, 1, 1, 0, allSw, ov, 0},
        {"X6", 5, 7005, "SDD", "Load slip detection", "", 0, 0, 1, 1, 1, 0, allSw, ov, 0},
        {"X6", 6, 7011, "COL", "Stop type - CANopen fault", "", 1, 0, 7, 1, 1, 0, allSw, ov, 0},
        {"X6", 7, 7015, "CLL", "Stop type - network fault", "", 1, 0, 7, 1, 1, 0, allSw, ov, 0},

        // X7 Fault Management: DB / Auto-tuning / Option cards / Ramp...
        {"X7", 1, 7012, "TNL", "Auto-tuning fault config.", "", 1, 0, 7, 1, 1, 0, allSw, ov, 0},
        {"X7", 2, 14001, "PPI", "Pairing password", "", 0, 0, 9999, 1, 0, 0, allSw, ov, 0},
        {"X7", 3, 7080, "LFF", "Fall back speed", "Hz", 0, 0, 500, 10, 0, 0, allSw, ov, 0},
        {"X7", 4, 14111, "BRO", "DB resistor protection", "", 0, 0, 2, 1, 1, 0, allSw, ov, 0},
    };
    // Returns the static vector by reference. The dependency slots in the last column are nonzero
    // only on page 42: 1..9 go to the type, minimum and maximum rows of AI1, AI2 and AI3, three
    // per input, while the AI4 rows carry 0. Only an option source makes an entry a list: BLC (Max
    // 255), HSO and OHL keep edit type 0 because no option source covers 10001, 12301 or 7008. The
    // running column is 1 only for LSP, NCR, TFR and UNS on page 11 and UNS on page 32.
    return rows;
}

// Option texts keyed by register (inclusive ranges). The value of an item is the
// number in its first three characters, not its position: the automatic DC
// injection list carries 001 twice, as the drive's own list does.
const QVector<BuiltinOptionSource> &builtinOptionSources()
{
    // Each source pairs a set of inclusive register ranges with one list of item texts, so one
    // text list serves many registers: {3107, 3110} alone covers NRD, RIN, OFI and FLR, and {7009,
    // 7012} covers OLL, SLL, COL and TNL. No register appears in two sources here. Item values
    // need not be contiguous (the logic input list jumps from 014 to 017), so TBR's default 32 is
    // the item 032:19200 Baud, not the thirty-third text.
    static const QVector<BuiltinOptionSource> lists = {
        // Standard motor frequency
        {{{3015, 3015}}, {"000:50Hz IEC", "001:60Hz NEMA"}},
        // No / yes
        {{{3107, 3110},
          {3112, 3112},
          {7005, 7005},
          {7122, 7122},
          {8402, 8402},
          {11021, 11021},
          {11940, 11940},
          {12601, 12601},
          {14102, 14102},
          {14201, 14201},
          {64002, 64002}},
         {"000:No", "001:yes"}},
        // Relay active level
        {{{4201, 4204}}, {"000:Positive logical", "001:Negative logical"}},
        // Analog input type
        {{{4402, 4405}}, {"001:0-10 Volts", "002:0-20 mA", "005:-10/+10 Volts"}},
        // Analog input range
        {{{4483, 4485}}, {"000:Positive logical", "001:Positive and negative logical"}},
        // Analog output type
        {{{4601, 4604}}, {"001:0-10 Volts", "002:0-20 mA", "005:-10/+10 Volts"}},
        // Logic input assignment
        {{{4801, 4814}},
         {
             "000:NO Not assigned",
             "001:RUN Run Enable",
             "002:FRD Forward operation",
             "003:RRS Reverse operation",
             "004:RPS Ramp switching",
             "005:JOG Jog operation",
             "006:USP Speed up (+ speed)",
             "007:DSP Speed down (- speed)",
             "008:PS2 2 preset speeds",
             "009:PS4 4 preset speeds",
             "010:PS8 8 preset speeds",
             "011:RFC Reference switching (1 to 2)",
             "012:NST Freewheel stop",
             "013:DCI DC injection braking",
             "014:FST Fast stop",
             "017:FLO Forced local mode",
             "018:RSF Fault reset",
             "019:TUL Auto-tuning",
             "020:SPM Save reference (memo)",
             "021:FLI Motor fluxing",
             "022:PAU PID auto/manual",
             "023:PIS PID integral shunting",
             "024:PR2 2 preset PID references",
             "025:PR4 4 preset PID references",
             "026:TLA Torque limitation",
             "027:ETF External fault",
             "030:RCA Output contactor feedback",
             "031:RFT Evacuation operation",
             "033:CNF1 Configuration switching 1",
             "034:CNF2 Configuration switching 2",
             "035:CHA1 Parameter set switching 1",
             "036:CHA2 Parameter set switching 2",
             "037:TLC Torque limitation by analog input",
             "038:TSS Torque/speed control switching",
             "039:TSD Torque control deactivation",
             "040:CCS Command channel switching",
             "041:INH Fault inhibit",
             "042:PS16 16 preset speeds",
             "043:LC2 Current limit 2",
             "044:LAF Forward stop limit switch",
             "045:LAR Reverse stop limit switch",
             "046:RCB Reference switching (1 to 1B)",
             "047:TRC Traverse control",
             "051:BCI Brake contact feedback",
             "056:SAF Forward stop (positioning)",
             "057:SAR Reverse stop (positioning)",
             "058:DAF Forward slowdown (positioning)",
             "059:DAR Reverse slowdown (positioning)",
             "060:CLS Limit switches disabled",
             "061:LES Drive lock",
             "062:RTR Traverse control restart",
             "064:SNC Traverse counter synchronisation",
             "129:LO1 Logic output LO1",
             "130:LO2 Logic output LO2",
             "131:LO3 Logic output LO3",
             "132:LO4 Logic output LO4",
             "145:R1 Relay R1",
             "146:R2 Relay R2",
             "147:R3 Relay R3",
             "148:R4 Relay R4",
             "179:OIR Operation in reverse",
             "180:FJOG Function key: jog",
             "181:FPS1 Function key: preset speed 1",
             "182:FPS2 Function key: preset speed 2",
             "183:FPR1 Function key: PID reference 1",
             "184:FPR2 Function key: PID reference 2",
             "185:FUSP Function key: + speed",
             "186:FDSP Function key: - speed",
             "187:FTK Function key: bumpless transfer",
             "188:USI + speed around reference",
             "189:DSI - speed around reference",
         }},
        // Analog input assignment
        {{{4821, 4824}},
         {
             "000:NO Not assigned",
             "001:AO1 Analog output AO1",
             "002:AO2 Analog output AO2",
             "003:AO3 Analog output AO3",
             "129:FR1 Reference 1",
             "130:FR2 Reference 2",
             "131:SA2 Summing reference 2",
             "132:PIF PID feedback",
             "136:TAA Torque limitation",
             "137:DA2 Subtract reference 2",
             "138:PIM Manual PID reference",
             "139:FPI PID speed reference",
             "160:SA3 Summing reference 3",
             "161:FR1B Reference 1B",
             "162:DA3 Subtract reference 3",
             "163:FLOC Forced local reference",
             "164:MA2 Multiplier reference 2",
             "165:MA3 Multiplier reference 3",
             "166:TR1 Torque reference 1",
             "167:PES Weight measurement",
             "168:AIC1 Virtual analog input 1",
         }},
        // Relay and logic output assignment
        {{{5001, 5004}, {5009, 5012}},
         {
             "000:NO Not assigned",
             "001:FLT Drive fault",
             "002:RUN Drive running",
             "003:OCC Output contactor control",
             "004:FTA Frequency threshold reached",
             "005:FLA High speed reached",
             "006:CTA Current threshold reached",
             "007:SRA Frequency reference reached",
             "008:TSA Motor thermal threshold reached",
             "009:BLC Brake logic control",
             "010:PEE PID error alarm",
             "011:PFA PID feedback alarm",
             "012:AP2 AI2 4-20 mA loss alarm",
             "013:F2A Frequency threshold 2 reached",
             "014:TAD Drive thermal threshold reached",
             "037:TS2 Motor 2 thermal threshold reached",
             "038:TS3 Motor 3 thermal threshold reached",
             "047:ATS Torque threshold reached",
             "048:CNF0 Configuration 0 active",
             "049:CNF1 Configuration 1 active",
             "050:CNF2 Configuration 2 active",
             "052:CFP1 Parameter set 1 active",
             "053:CFP2 Parameter set 2 active",
             "054:CFP3 Parameter set 3 active",
             "064:DBL DC bus charged",
             "065:BRS Braking in progress",
             "066:PRM Power removal active",
             "073:LLC Line contactor control",
             "077:MCP Motor current present",
             "078:LSA Limit switch alarm",
             "080:AG1 Alarm group 1",
             "081:AG2 Alarm group 2",
             "082:AG3 Alarm group 3",
             "083:P1A PTC probe 1 alarm",
             "084:P2A PTC probe 2 alarm",
             "085:PLA LI6 PTC probe alarm",
             "087:EFA External fault alarm",
             "088:USA Undervoltage alarm",
             "089:UPA Undervoltage prevention alarm",
             "090:ANA Speed deviation alarm",
             "091:THA Drive thermal alarm",
             "093:BSA Brake speed alarm",
             "094:BCA Brake contact alarm",
             "095:SSA Torque/current limit alarm",
             "096:FR1 Reference channel 1 active",
             "097:FR2 Reference channel 2 active",
             "098:CD1 Command channel 1 active",
             "099:CD2 Command channel 2 active",
             "100:FR1B Reference channel 1B active",
             "101:EBO End of traverse cycle",
             "102:TSY Traverse synchronisation",
             "103:RTA High torque alarm",
             "104:TJA IGBT thermal alarm",
             "105:BOA Braking resistor overload alarm",
             "106:APA Option card alarm",
             "107:AP3 AI3 4-20 mA loss alarm",
             "108:AP4 AI4 4-20 mA loss alarm",
             "109:DCO DC bus charging contactor",
             "116:FN1 Function F1 active",
             "117:FN2 Function F2 active",
             "118:FN3 Function F3 active",
             "119:FN4 Function F4 active",
             "127:RDY Drive ready",
             "128:YES Always active",
             "129:LI1 Logic input LI1",
             "130:LI2 Logic input LI2",
             "131:LI3 Logic input LI3",
             "132:LI4 Logic input LI4",
             "133:LI5 Logic input LI5",
             "134:LI6 Logic input LI6",
             "135:LI7 Logic input LI7",
             "136:LI8 Logic input LI8",
             "137:LI9 Logic input LI9",
             "138:LI10 Logic input LI10",
             "139:LI11 Logic input LI11",
             "140:LI12 Logic input LI12",
             "141:LI13 Logic input LI13",
             "142:LI14 Logic input LI14",
             "160:CD00 Bit 0 of the command word",
             "161:CD01 Bit 1 of the command word",
             "162:CD02 Bit 2 of the command word",
             "163:CD03 Bit 3 of the command word",
             "164:CD04 Bit 4 of the command word",
             "165:CD05 Bit 5 of the command word",
             "166:CD06 Bit 6 of the command word",
             "167:CD07 Bit 7 of the command word",
             "168:CD08 Bit 8 of the command word",
             "169:CD09 Bit 9 of the command word",
             "170:CD10 Bit 10 of the command word",
             "171:CD11 Bit 11 of the command word",
             "172:CD12 Bit 12 of the command word",
             "173:CD13 Bit 13 of the command word",
             "174:CD14 Bit 14 of the command word",
             "175:CD15 Bit 15 of the command word",
             "176:C100 Bit 0 of the integrated Modbus command word",
             "177:C101 Bit 1 of the integrated Modbus command word",
             "178:C102 Bit 2 of the integrated Modbus command word",
             "179:C103 Bit 3 of the integrated Modbus command word",
             "180:C104 Bit 4 of the integrated Modbus command word",
             "181:C105 Bit 5 of the integrated Modbus command word",
             "182:C106 Bit 6 of the integrated Modbus command word",
             "183:C107 Bit 7 of the integrated Modbus command word",
             "184:C108 Bit 8 of the integrated Modbus command word",
             "185:C109 Bit 9 of the integrated Modbus command word",
             "186:C110 Bit 10 of the integrated Modbus command word",
             "187:C111 Bit 11 of the integrated Modbus command word",
             "188:C112 Bit 12 of the integrated Modbus command word",
             "189:C113 Bit 13 of the integrated Modbus command word",
             "190:C114 Bit 14 of the integrated Modbus command word",
             "191:C115 Bit 15 of the integrated Modbus command word",
             "192:C200 Bit 0 of the integrated CANopen command word",
             "193:C201 Bit 1 of the integrated CANopen command word",
             "194:C202 Bit 2 of the integrated CANopen command word",
             "195:C203 Bit 3 of the integrated CANopen command word",
             "196:C204 Bit 4 of the integrated CANopen command word",
             "197:C205 Bit 5 of the integrated CANopen command word",
             "198:C206 Bit 6 of the integrated CANopen command word",
             "199:C207 Bit 7 of the integrated CANopen command word",
             "200:C208 Bit 8 of the integrated CANopen command word",
             "201:C209 Bit 9 of the integrated CANopen command word",
             "202:C210 Bit 10 of the integrated CANopen command word",
             "203:C211 Bit 11 of the integrated CANopen command word",
             "204:C212 Bit 12 of the integrated CANopen command word",
             "205:C213 Bit 13 of the integrated CANopen command word",
             "206:C214 Bit 14 of the integrated CANopen command word",
             "207:C215 Bit 15 of the integrated CANopen command word",
             "208:C300 Bit 0 of the communication card command word",
             "209:C301 Bit 1 of the communication card command word",
             "210:C302 Bit 2 of the communication card command word",
             "211:C303 Bit 3 of the communication card command word",
             "212:C304 Bit 4 of the communication card command word",
             "213:C305 Bit 5 of the communication card command word",
             "214:C306 Bit 6 of the communication card command word",
             "215:C307 Bit 7 of the communication card command word",
             "216:C308 Bit 8 of the communication card command word",
             "217:C309 Bit 9 of the communication card command word",
             "218:C310 Bit 10 of the communication card command word",
             "219:C311 Bit 11 of the communication card command word",
             "220:C312 Bit 12 of the communication card command word",
             "221:C313 Bit 13 of the communication card command word",
             "222:C314 Bit 14 of the communication card command word",
             "223:C315 Bit 15 of the communication card command word",
             "224:C400 Bit 0 of the controller card command word",
             "225:C401 Bit 1 of the controller card command word",
             "226:C402 Bit 2 of the controller card command word",
             "227:C403 Bit 3 of the controller card command word",
             "228:C404 Bit 4 of the controller card command word",
             "229:C405 Bit 5 of the controller card command word",
             "230:C406 Bit 6 of the controller card command word",
             "231:C407 Bit 7 of the controller card command word",
             "232:C408 Bit 8 of the controller card command word",
             "233:C409 Bit 9 of the controller card command word",
             "234:C410 Bit 10 of the controller card command word",
             "235:C411 Bit 11 of the controller card command word",
             "236:C412 Bit 12 of the controller card command word",
             "237:C413 Bit 13 of the controller card command word",
             "238:C414 Bit 14 of the controller card command word",
             "239:C415 Bit 15 of the controller card command word",
         }},
        // Analog output assignment and reference sources
        {{{5021, 5023},
          {8413, 8415},
          {8432, 8432},
          {9214, 9214},
          {10070, 10070},
          {11801, 11801},
          {11802, 11802},
          {11811, 11811},
          {11812, 11812},
          {11821, 11821},
          {11822, 11822},
          {11901, 11901}},
         {
             "000:NO Not assigned",
             "001:AI1 Analog input AI1",
             "002:AI2 Analog input AI2",
             "003:AI3 Analog input AI3",
             "004:AI4 Analog input AI4",
             "129:OCR Motor current",
             "130:OFR Output frequency",
             "131:ORP Ramp output",
             "132:TRQ Motor torque",
             "133:STQ Signed motor torque",
             "134:ORS Signed ramp output",
             "135:OPS PID reference",
             "136:OPF PID feedback",
             "137:OPE PID error",
             "138:OPI PID integral",
             "139:OPR Motor power",
             "140:THR Motor thermal state",
             "141:THD Drive thermal state",
             "160:UPDT +/- speed via logic inputs",
             "161:UPDH +/- speed via keypad",
             "163:LCC Keypad reference",
             "164:MDB Integrated Modbus",
             "167:CAN Integrated CANopen",
             "169:NET Communication card",
             "170:APP Controller card",
             "173:OFS Signed output frequency",
             "174:THR2 Motor 2 thermal state",
             "175:THR3 Motor 3 thermal state",
             "177:UTR Torque reference",
             "178:STR Signed torque reference",
             "179:TQL Torque limit",
             "180:UOP Motor voltage",
             "181:PI PID regulator output",
             "182:PG Encoder input",
             "183:AIV1 Virtual analog input 1",
         }},
        // Modbus baud rate
        {{{6003, 6003}}, {"024:4800 Baud", "028:9600 Baud", "032:19200 Baud", "036:38400 Baud"}},
        // Serial format
        {{{6004, 6004}, {6024, 6024}}, {"002:8o1 8.o.1.", "003:8E1 8.E.1.", "004:8n1 8.n.1.", "005:8n2 8.n.2."}},
        // HMI baud rate
        {{{6023, 6023}}, {"028:9600 Baud", "032:19200 Baud"}},
        // CANopen baud rate
        {{{6053, 6053}},
         {
             "052:125000 Baud",
             "054:187500 Baud",
             "056:230400 Baud",
             "060:250000 Baud",
             "064:460800 Baud",
             "068:500000 Baud",
             "070:800000 Baud",
             "072:921600 Baud",
             "076:1 MBaud",
         }},
        // Input phase loss
        {{{7002, 7002}}, {"000:Ignore Phase Loss", "001:Freewheel to Stop"}},
        // Fault reaction
        {{{7003, 7003}, {7006, 7006}, {7009, 7012}, {7015, 7015}, {9240, 9240}},
         {
             "000:The drive ignores the fault",
             "001:Free wheel",
             "002:Stop according STT parameter. No fault after stop",
             "003:Fallback speed",
             "004:Speed kept",
             "005:Ramp stop",
             "006:Fast stop",
             "007:DC injection",
         }},
        // Undervoltage prevention
        {{{7004, 7004}},
         {
             "000:No",
             "001:DC bus maintain",
             "002:Ramp deceleration",
             "003:Drive locked without fault (Lock No Fault)",
         }},
        // Function assigned to a logic input or command bit
        {{{7124, 7124},   {7125, 7125},   {7131, 7131},   {8411, 8411},   {8412, 8412},   {8431, 8431},
          {8491, 8491},   {9010, 9010},   {9202, 9202},   {9210, 9210},   {9220, 9220},   {9610, 9610},
          {11105, 11105}, {11110, 11110}, {11202, 11204}, {11401, 11404}, {11501, 11501}, {11502, 11502},
          {11520, 11520}, {11521, 11521}, {11601, 11601}, {11602, 11602}, {11909, 11909}, {11910, 11910},
          {12201, 12201}, {12501, 12504}, {13103, 13103}, {13831, 13831}, {13901, 13901}},
         {
             "000:NO Not assigned",
             "096:FR1 Reference channel 1",
             "097:FR2 Reference channel 2",
             "098:CD1 Command channel 1",
             "099:CD2 Command channel 2",
             "100:FR1B Reference channel 1B",
             "128:YES Always active",
             "129:LI1 Logic input LI1",
             "130:LI2 Logic input LI2",
             "131:LI3 Logic input LI3",
             "132:LI4 Logic input LI4",
             "133:LI5 Logic input LI5",
             "134:LI6 Logic input LI6",
             "135:LI7 Logic input LI7",
             "136:LI8 Logic input LI8",
             "137:LI9 Logic input LI9",
             "138:LI10 Logic input LI10",
             "139:LI11 Logic input LI11",
             "140:LI12 Logic input LI12",
             "141:LI13 Logic input LI13",
             "142:LI14 Logic input LI14",
             "160:CD00 Bit 0 of the command word",
             "161:CD01 Bit 1 of the command word",
             "162:CD02 Bit 2 of the command word",
             "163:CD03 Bit 3 of the command word",
             "164:CD04 Bit 4 of the command word",
             "165:CD05 Bit 5 of the command word",
             "166:CD06 Bit 6 of the command word",
             "167:CD07 Bit 7 of the command word",
             "168:CD08 Bit 8 of the command word",
             "169:CD09 Bit 9 of the command word",
             "170:CD10 Bit 10 of the command word",
             "171:CD11 Bit 11 of the command word",
             "172:CD12 Bit 12 of the command word",
             "173:CD13 Bit 13 of the command word",
             "174:CD14 Bit 14 of the command word",
             "175:CD15 Bit 15 of the command word",
             "177:C101 Bit 1 of the integrated Modbus command word",
             "178:C102 Bit 2 of the integrated Modbus command word",
             "179:C103 Bit 3 of the integrated Modbus command word",
             "180:C104 Bit 4 of the integrated Modbus command word",
             "181:C105 Bit 5 of the integrated Modbus command word",
             "182:C106 Bit 6 of the integrated Modbus command word",
             "183:C107 Bit 7 of the integrated Modbus command word",
             "184:C108 Bit 8 of the integrated Modbus command word",
             "185:C109 Bit 9 of the integrated Modbus command word",
             "186:C110 Bit 10 of the integrated Modbus command word",
             "187:C111 Bit 11 of the integrated Modbus command word",
             "188:C112 Bit 12 of the integrated Modbus command word",
             "189:C113 Bit 13 of the integrated Modbus command word",
             "190:C114 Bit 14 of the integrated Modbus command word",
             "191:C115 Bit 15 of the integrated Modbus command word",
             "193:C201 Bit 1 of the integrated CANopen command word",
             "194:C202 Bit 2 of the integrated CANopen command word",
             "195:C203 Bit 3 of the integrated CANopen command word",
             "196:C204 Bit 4 of the integrated CANopen command word",
             "197:C205 Bit 5 of the integrated CANopen command word",
             "198:C206 Bit 6 of the integrated CANopen command word",
             "199:C207 Bit 7 of the integrated CANopen command word",
             "200:C208 Bit 8 of the integrated CANopen command word",
             "201:C209 Bit 9 of the integrated CANopen command word",
             "202:C210 Bit 10 of the integrated CANopen command word",
             "203:C211 Bit 11 of the integrated CANopen command word",
             "204:C212 Bit 12 of the integrated CANopen command word",
             "205:C213 Bit 13 of the integrated CANopen command word",
             "206:C214 Bit 14 of the integrated CANopen command word",
             "207:C215 Bit 15 of the integrated CANopen command word",
             "209:C301 Bit 1 of the communication card command word",
             "210:C302 Bit 2 of the communication card command word",
             "211:C303 Bit 3 of the communication card command word",
             "212:C304 Bit 4 of the communication card command word",
             "213:C305 Bit 5 of the communication card command word",
             "214:C306 Bit 6 of the communication card command word",
             "215:C307 Bit 7 of the communication card command word",
             "216:C308 Bit 8 of the communication card command word",
             "217:C309 Bit 9 of the communication card command word",
             "218:C310 Bit 10 of the communication card command word",
             "219:C311 Bit 11 of the communication card command word",
             "220:C312 Bit 12 of the communication card command word",
             "221:C313 Bit 13 of the communication card command word",
             "222:C314 Bit 14 of the communication card command word",
             "223:C315 Bit 15 of the communication card command word",
             "225:C401 Bit 1 of the controller card command word",
             "226:C402 Bit 2 of the controller card command word",
             "227:C403 Bit 3 of the controller card command word",
             "228:C404 Bit 4 of the controller card command word",
             "229:C405 Bit 5 of the controller card command word",
             "230:C406 Bit 6 of the controller card command word",
             "231:C407 Bit 7 of the controller card command word",
             "232:C408 Bit 8 of the controller card command word",
             "233:C409 Bit 9 of the controller card command word",
             "234:C410 Bit 10 of the controller card command word",
             "235:C411 Bit 11 of the controller card command word",
             "236:C412 Bit 12 of the controller card command word",
             "237:C413 Bit 13 of the controller card command word",
             "238:C414 Bit 14 of the controller card command word",
             "239:C415 Bit 15 of the controller card command word",
         }},
        // Profile
        {{{8401, 8401}}, {"000:8 Series", "001:Not Separate", "002:Separate mode", "003:I/O mode"}},
        // Deceleration ramp adaptation
        {{{9003, 9003}},
         {
             "000:Braking command transistor",
             "001:Braking adaptation",
             "002:High braking adaptation (type A)",
             "003:High braking adaptation (type B only for special version)",
             "004:High braking adaptation (type C only for special version)",
         }},
        // Ramp type
        {{{9004, 9004}}, {"000:Linear ramp", "001:S ramp", "002:U ramp", "003:Customer ramp"}},
        // Ramp increment
        {{{9020, 9020}}, {"000:0.01 sec", "001:0.1 sec", "002:1 sec"}},
        // Motor control type
        {{{9607, 9607}},
         {
             "000:Voltage vector control",
             "001:Current vector control open loop",
             "002:Current vector control closed loop",
             "003:U/F 2 pts",
             "004:U/F 5 pts",
             "005:Synchronous motors",
         }},
        // Output phase loss
        {{{9611, 9611}}, {"000:No", "001:Yes", "002:Uncontrolled"}},
        // Thermal protection type
        {{{9612, 9612}},
         {
             "000:No thermal protection",
             "001:Self-ventilated motor",
             "002:Fan-cooled motor",
         }},
        // Automatic DC injection
        {{{10401, 10401}},
         {
             "000:NO No DC injected current",
             "001:YES Time limited DC injection",
             "001:CT Continuous DC injection",
         }},
        // 2/3 wire control
        {{{11101, 11101}}, {"000:2-wire Control", "001:3-wire Control"}},
        // 2 wire control type
        {{{11102, 11102}},
         {
             "000:Level detection (0 or 1)",
             "001:Transition detecting",
             "002:Level detection FWD Priority",
         }},
        // Normal stop mode
        {{{11201, 11201}},
         {
             "000:Follow ramp",
             "001:Fast stop",
             "002:Freewheel stop",
             "003:DC injection stop",
         }},
        // Contactor control output
        {{{13104, 13104}, {13602, 13602}},
         {
             "000:Not assigned",
             "129:Logical output LO1",
             "130:Logical output LO2",
             "131:Logical output LO3",
             "132:Logical output LO4",
             "146:Relay R2",
             "147:Relay R3",
             "148:Relay R4",
         }},
        // PTC probe management
        {{{13203, 13203}},
         {
             "000:No management",
             "001:Always",
             "002:Ready or run drive status (+ OTF fault)",
             "003:Run status (+ OTF fault)",
         }},
        // Output phase rotation
        {{{13401, 13401}}, {"000:A B C Phase Rotation", "001:A C B Phase Rotation"}},
        // Evacuation mains voltage
        {{{13801, 13801}},
         {
             "020:200V ac",
             "022:220V ac",
             "024:240V ac",
             "026:260V ac",
             "038:380V ac",
             "040:400V ac",
             "044:440V ac",
             "046:460V ac",
             "048:480V ac",
         }},
        // Undervoltage fault management
        {{{13803, 13803}}, {"000:Fault and R1 Open", "001:Fault and R2 Open", "002:Alarm"}},
        // Motor fluxing
        {{{13902, 13902}}, {"000:Non continuous", "001:Continuous", "002:No fluxing"}},
        // Braking resistor protection
        {{{14111, 14111}}, {"000:No", "001:Alarm", "002:Trip"}},
    };
    // Returns the static vector by reference. Item values line up with the parameter rows: the
    // Modbus baud codes 024..036 are TBR's limits 24..36, URES defaults to 22, the 220V ac item,
    // and FLU's default 2 is 002:No fluxing. The contactor source serves both OCC and LLC, which
    // is why both rows stop at 148. The relay output list and the function list give the same
    // values to the same items, 128 for YES and 129..142 for LI1..LI14.
    return lists;
}

// The monitor and trend signals. Page U1 holds analogue values, U0 single bits;
// kind 20..35 is bit (kind - 20) of the register. The first entry, with Scale -1,
// is the "no signal" choice of every channel.
// Columns: page, index, register, name, unit, default, Min, Max, Scale, kind.
const QVector<BuiltinSignalRow> &builtinSignalRows()
{
    // Built once on the first call; 37 rows. The U0 bit signals share two registers: LI1..LI14 are
    // kinds 20..33 of register 5201, that is bits 0..13; R1..R4 are kinds 20..23 of 5211 (bits
    // 0..3), and LO1..LO4 kinds 28..31 of the same register, bits 8..11. Indexes on U0 restart
    // (1..6, 1..6, 1..2, 1..4, 1..4), so page and index do not single out a signal; register and
    // kind do. For the analogue inputs and outputs, 100 % times Scale 81.92 is 8192. Motor
    // Current's maximum scales with In, 427 A for row 43.
    static const QVector<BuiltinSignalRow> rows = {
        {"U1", 0, 0, "NOT USED", "", 1, 0, 3, -1, 0},
        {"U1", 1, 3203, "Frequency reference", "Hz", 0, -1600, 1600, 10, 4},
        {"U1", 2, 3202, "Output Frequency", "Hz", 0, -1600, 1600, 10, 4},
        {"U1", 3, 3204, "Motor Current", "A", 0, 0, f(1.0f, SizeVar::In), 10, 3},
        {"U1", 4, 3208, "Motor Voltage", "V", 0, 0, 480, 1, 6},
        {"U1", 5, 3205, "Output Torque", "%", 0, -200, 200, 10, 0},
        {"U1", 6, 3207, "AC Input Voltage", "V", 1, 0, 600, 10, 0},
        {"U1", 7, 3212, "Motor Thermal Status", "%", 0, 0, 200, 1, 0},
        {"U1", 8, 5222, "Analog Input AI1", "%", 1, 0, 100, 81.92, 0},
        {"U1", 9, 5223, "Analog Input AI2", "%", 1, 0, 100, 81.92, 0},
        {"U1", 10, 5224, "Analog Input AI3", "%", 1, 0, 100, 81.92, 0},
        {"U1", 11, 5225, "Analog Input AI4", "%", 1, 0, 100, 81.92, 0},
        {"U1", 12, 5251, "Analog Output AO1", "%", 1, 0, 100, 81.92, 0},
        {"U1", 13, 5252, "Analog Output AO2", "%", 1, 0, 100, 81.92, 0},
        {"U1", 14, 5253, "Analog Output AO3", "%", 1, 0, 100, 81.92, 0},
        {"U0", 1, 5201, "Logic Input LI1", "", 1, 0, 255, 1, 20},
        {"U0", 2, 5201, "Logic Input LI2", "", 1, 0, 255, 1, 21},
        {"U0", 3, 5201, "Logic Input LI3", "", 1, 0, 255, 1, 22},
        {"U0", 4, 5201, "Logic Input LI4", "", 1, 0, 255, 1, 23},
        {"U0", 5, 5201, "Logic Input LI5", "", 1, 0, 255, 1, 24},
        {"U0", 6, 5201, "Logic Input LI6", "", 1, 0, 255, 1, 25},
        {"U0", 1, 5201, "Logic Input LI7", "", 1, 0, 255, 1, 26},
        {"U0", 2, 5201, "Logic Input LI8", "", 1, 0, 255, 1, 27},
        {"U0", 3, 5201, "Logic Input LI9", "", 1, 0, 255, 1, 28},
        {"U0", 4, 5201, "Logic Input LI10", "", 1, 0, 255, 1, 29},
        {"U0", 5, 5201, "Logic Input LI11", "", 1, 0, 255, 1, 30},
        {"U0", 6, 5201, "Logic Input LI12", "", 1, 0, 255, 1, 31},
        {"U0", 1, 5201, "Logic Input LI13", "", 1, 0, 255, 1, 32},
        {"U0", 2, 5201, "Logic Input LI14", "", 1, 0, 255, 1, 33},
        {"U0", 1, 5211, "Relay R1", "", 1, 0, 255, 1, 20},
        {"U0", 2, 5211, "Relay R2", "", 1, 0, 255, 1, 21},
        {"U0", 3, 5211, "Relay R3", "", 1, 0, 255, 1, 22},
        {"U0", 4, 5211, "Relay R4", "", 1, 0, 255, 1, 23},
        {"U0", 1, 5211, "Logic Output LO1", "", 1, 0, 255, 1, 28},
        {"U0", 2, 5211, "Logic Output LO2", "", 1, 0, 255, 1, 29},
        {"U0", 3, 5211, "Logic Output LO3", "", 1, 0, 255, 1, 30},
        {"U0", 4, 5211, "Logic Output LO4", "", 1, 0, 255, 1, 31},
    };
    // Returns the static vector by reference. The NOT USED row has register 0, default 1 within
    // 0..3 and kind 0; all other analogue rows use kinds 0, 3, 4 or 6, and only Motor Current has
    // a limit that scales with the model. Output Torque spans -200..200 % and the two frequency
    // rows -1600..1600 Hz, the only analogue rows with negative minima.
    return rows;
}
