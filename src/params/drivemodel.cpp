/*
 * Turns a KvaCode, whose high word picks a voltage class and whose low word picks a power size,
 * into display text and a seven-character catalogue code, and parses such codes back. The class
 * and size tables are indexed directly by those two words, and the suffix table runs parallel to
 * the size texts, which the static_assert keeps equal in length. parseModelArgument takes either a
 * plain number or a catalogue code and uses parseCatalogueCode's marker values to reject a bad
 * code.
 */
#include "params/drivemodel.h"

#include <QStringList>

namespace {

struct VoltageClass {
    const char *text;
    const char *prefix;
};

const VoltageClass kClasses[] = {
    {"NO", "NO"},
    {"110V / ", "M1"},
    {"110V / ", "T1"},
    {"200..240V (1PH) / ", "M2"},
    {"200..240V (3PH) / ", "M3"},
    {"400..480V (1PH) / ", "M4"},
    {"400..480V (3PH) / ", "N4"},
    {"575..690V / ", "M6"},
    {"S6 / ", "S6"},
};
// Used for every code above 0x8FFFF, that is a high word of 9 or more; parseCatalogueCode gives
// the KD prefix class 9, so the round trip comes back here.
const VoltageClass kOtherClass = {"KD / ", "KD"};

const char *const kSizeTexts[] = {
    "0.00 kW (0.0 HP)",  "0.10 kW (1/8 HP)", "0.18 kW (0.25 HP)", "0.25 kW (1/3 HP)", "0.37 kW (0.5 HP)",
    "0.55 kW (3/4 HP)",  "0.75 kW (1 HP)",   "0.90 kW (1.2 HP)",  "1.10 kW (1.5 HP)", "1.5 kW (2 HP)",
    "1.8 kW (2.5 HP)",   "2.2 kW (3 HP)",    "3 kW (4 HP)",       "3.7 kW (5 HP)",    "4.0 kW (5 HP)",
    "5.5 kW (7.5 HP)",   "7.5 kW (10 HP)",   "9.0 kW (12 HP)",    "11 kW (15 HP)",    "15 kW (20 HP)",
    "18.5 kW (25 HP)",   "22 kW (30 HP)",    "30 kW (40 HP)",     "37 kW (50 HP)",    "45 kW (60 HP)",
    "55 kW (75 HP)",     "75 kW (100 HP)",   "90 kW (125 HP)",    "110 kW (150 HP)",  "132 kW (175 HP)",
    "160 kW (200 HP)",   "200 kW (270 HP)",  "220 kW (300 HP)",   "250 kW (335 HP)",  "280 kW (375 HP)",
    "315 kW (425 HP)",   "355 kW (475 HP)",  "400 kW (500 HP)",   "450 kW (600 HP)",  "500 kW (670 HP)",
    "560 kW (750 HP)",   "630 kW (850 HP)",  "710 kW (950 HP)",   "800 kW (1070 HP)", "900 kW (1200 HP)",
    "1200 kW (1600 HP)",
};

const char *const kSizeSuffixes[] = {
    "00P00", "00P10", "00P18", "00P25", "00P37", "00P55", "00P75", "00P90", "001P1", "001P5", "001P8", "002P2",
    "003P0", "003P7", "004P0", "005P5", "007P5", "009P0", "011P0", "015P0", "018P5", "022P0", "030P0", "037P0",
    "045P0", "055P0", "075P0", "090P0", "01100", "01300", "01600", "02000", "02200", "02500", "02800", "03100",
    "03500", "04000", "04500", "05000", "05600", "06300", "07100", "08000", "09000", "12000",
};
constexpr quint32 kSizeCount = sizeof(kSizeTexts) / sizeof(kSizeTexts[0]);
static_assert(kSizeCount == sizeof(kSizeSuffixes) / sizeof(kSizeSuffixes[0]));

const VoltageClass &classOf(quint32 kvaCode)
{
    const quint32 cls = kvaCode >> 16;
    // Only a high word of 0..8 reaches the array; 0x40007, for example, gives class 4, the
    // 200..240V three-phase entry.
    if (kvaCode > 0x8FFFF)
        return kOtherClass;
    return kClasses[cls];
}

} // namespace

QString modelText(quint32 kvaCode)
{
    const quint32 size = kvaCode & 0xFFFF;
    // Sizes past the table, including the 0xFFFF marker from parsing, give this fixed text and are
    // never used as an index.
    if (size >= kSizeCount)
        return QStringLiteral("0kW");
    return QLatin1String(classOf(kvaCode).text) + QLatin1String(kSizeTexts[size]);
}

QString catalogueCode(quint32 kvaCode)
{
    const quint32 size = kvaCode & 0xFFFF;
    // Example: 0x40007 gives "M3" + "00P90" = "M300P90"; an unknown size leaves only the
    // two-letter prefix.
    const QString suffix = size < kSizeCount ? QLatin1String(kSizeSuffixes[size]) : QString();
    return QLatin1String(classOf(kvaCode).prefix) + suffix;
}

quint32 parseCatalogueCode(const QString &text)
{
    // Two prefix letters plus a five-character suffix; the matching below is exact and
    // case-sensitive, so callers upper-case first.
    if (text.size() != 7)
        return 0;
    const QString prefix = text.left(2);
    const QString suffix = text.mid(2);
    quint32 cls = 255;
    for (quint32 c = 0; c < sizeof(kClasses) / sizeof(kClasses[0]); ++c) {
        if (prefix == QLatin1String(kClasses[c].prefix)) {
            cls = c;
            break;
        }
    }
    // KD is not in kClasses, so it gets class 9, which classOf sends back to kOtherClass:
    // "KD00P90" gives 0x90007.
    if (cls == 255 && prefix == QLatin1String(kOtherClass.prefix))
        cls = 9;
    quint32 size = 0xFFFF; // -1 in the low word
    for (quint32 s = 0; s < kSizeCount; ++s) {
        if (suffix == QLatin1String(kSizeSuffixes[s])) {
            size = s;
            break;
        }
    }
    return (cls << 16) | size;
}

QString firmwareText(quint16 number)
{
    // Four upper-case hex digits split as d.dIEdd: 0x1234 becomes "1.2IE34", and 0 becomes
    // "0.0IE00".
    const QString hex = QStringLiteral("%1").arg(number, 4, 16, QLatin1Char('0')).toUpper();
    return hex.mid(0, 1) + QLatin1Char('.') + hex.mid(1, 1) + QStringLiteral("IE") + hex.mid(2, 2);
}

bool parseModelArgument(const QString &text, quint32 *kvaCode)
{
    const QString t = text.trimmed();
    bool ok = false;
    quint32 v = 0;
    // Any number is taken as it stands, without being checked against the class or size tables.
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toUInt(&ok, 16);
    else
        v = t.toUInt(&ok, 10);
    if (ok) {
        *kvaCode = v;
        return true;
    }
    const quint32 parsed = parseCatalogueCode(t.toUpper());
    // "NO00P00" also parses to 0 and is refused by this test, like a code of the wrong length.
    if (parsed == 0 || (parsed >> 16) == 255 || (parsed & 0xFFFF) == 0xFFFF)
        return false;
    *kvaCode = parsed;
    return true;
}
