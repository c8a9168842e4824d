/*
 * Tests for the parameter model's free functions and its two stateful classes. Values pass through
 * encodeValue and decodeValue as 16-bit register words whose rounding and sign depend on the
 * definition's edit type, scale and minimum, and inRange and formatValue work on the same scaled
 * integers. ParameterDatabase decides availability from the active mode, the access level and the
 * software index. It also moves numbers between the staged incoming slots of ParameterValues and
 * its per-mode values. The last tests check that ParameterValues signals only real changes, folds
 * bulk and batched work into one reset, and keeps its identity when a database is assigned.
 */
#include "params/drivemodel.h"
#include "params/parameterdatabase.h"
#include "params/parameterdefinition.h"
#include "params/parametervalues.h"
#include "redefine.h"

#include <QSignalSpy>
#include <QtTest>

// Each private slot is a separate test function run by QtTest; none shares state with another, as
// each builds its own definitions, values or database.
class TestParameterModel : public QObject {
    Q_OBJECT

    static ParameterDefinition numeric(float min, float max, float scale)
    {
        // Only edit type, range and scale are set; every other field keeps its default, which
        // availability and formatAndIdentify then change where they need to.
        ParameterDefinition e;
        e.editType = EditType::Numeric;
        e.min = min;
        e.max = max;
        e.scale = scale;
        return e;
    }

private Q_SLOTS:
    // The sign of a raw word is chosen by the definition's minimum, not by the word itself: the
    // same 65531 reads back as -0.5 or as 6553.1.
    void encodeNegativeAndDecodeBySign()
    {
        ParameterDefinition signedEntry = numeric(-10, 10, 10);
        ParameterValues values;
        // Entries are numbered from 1, so one slot must exist before entry 1 can be set.
        values.resize(1);
        values.setValue(1, ControlMode::VF, -0.5f);
        // -0.5 times scale 10 is -5, stored as the two's-complement word 65536 - 5 = 65531.
        QCOMPARE(encodeValue(signedEntry, values, 1, ControlMode::VF), quint16(65531));
        QCOMPARE(decodeValue(signedEntry, 65531), -0.5);
        const ParameterDefinition unsignedEntry = numeric(0, 6553.5f, 10);
        // With a minimum of 0 the word is read unsigned: 65531 / 10 = 6553.1.
        QCOMPARE(decodeValue(unsignedEntry, 65531), 6553.1);
    }

    // The edit type is carried as an int and cast back to EditType in encodeByEditType, so each
    // row gives its enumerator by number.
    void encodeByEditType_data()
    {
        QTest::addColumn<int>("editType");
        QTest::addColumn<float>("scale");
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("raw");
        // 2.96 × 10 = 29.6 becomes 30, so encoding rounds to nearest rather than truncating to 29.
        QTest::newRow("numeric rounds to nearest") << 0 << 10.f << 2.96f << 30;
        // The product is taken in float, 100.499..., so it rounds down to 100 and not up to 101.
        QTest::newRow("numeric scale 100") << 0 << 100.f << 1.005f << 100; // 1.005f is 1.00499...
        // A list value goes out as its option number unchanged.
        QTest::newRow("list is the raw number") << 1 << 1.f << 32.f << 32;
        QTest::newRow("reference scaled") << 2 << 1.f << 9002.f << 9002;
        // Edit type 3 encodes as 0 even though the stored value is 5.
        QTest::newRow("other edit types send 0") << 3 << 1.f << 5.f << 0;
    }
    void encodeByEditType()
    {
        QFETCH(int, editType);
        QFETCH(float, scale);
        QFETCH(float, value);
        QFETCH(int, raw);
        // The wide range keeps every row's value inside the limits; the row's edit type then
        // replaces Numeric.
        ParameterDefinition e = numeric(-1000, 1000, scale);
        e.editType = static_cast<EditType>(editType);
        ParameterValues values;
        values.resize(1);
        values.setValue(1, ControlMode::PG, value);
        QCOMPARE(int(encodeValue(e, values, 1, ControlMode::PG)), raw);
    }

    // Limits and value are both scaled to register integers before comparing, so float 0.1f and
    // double 0.1 both give 1 and meet the minimum 0.1 × 10 = 1.
    void inRangeComparesRegisterIntegers()
    {
        const ParameterDefinition e = numeric(0.1f, 999.9f, 10);
        QVERIFY(inRange(e, 0.1));
        QVERIFY(inRange(e, 0.1f));
        QVERIFY(inRange(e, 999.9f));
        QVERIFY(!inRange(e, 0.0));
        // 1000 × 10 = 10000 exceeds the scaled maximum 999.9 × 10 = 9999.
        QVERIFY(!inRange(e, 1000.0));
        // Within half a step rounds onto the limit.
        QVERIFY(inRange(e, 0.06));
        // 0.06 scales to 0.6 and rounds up onto the minimum 1; 0.04 scales to 0.4, rounds to 0 and
        // falls below it.
        QVERIFY(!inRange(e, 0.04));
    }

    // The number of decimal places follows the scale: 100 gives two, 1 gives none, 10000 gives
    // four.
    void formatAndIdentify()
    {
        ParameterDefinition e = numeric(0, 100, 100);
        QCOMPARE(formatValue(e, 3.14159), QStringLiteral("3.14"));
        e.scale = 1;
        // With no decimals, 7.6 is rounded, not cut, to 8.
        QCOMPARE(formatValue(e, 7.6), QStringLiteral("8"));
        e.scale = 10000;
        QCOMPARE(formatValue(e, 1.5), QStringLiteral("1.5000"));
        e.pageId = QStringLiteral("21");
        e.indexInPage = 2;
        // The entry id joins page id and index with a hyphen, the index zero-padded to two digits.
        QCOMPARE(entryId(e), QStringLiteral("21-02"));
    }

    // An option's value is the number before its colon, so items need not be in order:
    // highestValue finds 5 in the first item, and find returns a null pointer for a number no item
    // carries.
    void optionValueIsItsNumber()
    {
        OptionList list;
        list.items.append(OptionItem{QStringLiteral("005:five"), {1, 1, 1, 1}});
        list.items.append(OptionItem{QStringLiteral("001:yes"), {1, 1, 1, 1}});
        // count is set by hand to match the two appended items.
        list.count = 2;
        QCOMPARE(list.items[1].value(), 1);
        QCOMPARE(list.find(1)->text, QStringLiteral("001:yes"));
        QVERIFY(!list.find(2));
        QCOMPARE(list.highestValue(), 5);
    }

    // Catalogue code and model number convert both ways; a code one character short parses to 0,
    // the letters ZZ give 255 in the upper 16 bits, and an unreadable rating leaves 0xFFFF in the
    // low 16. Firmware text ends with the low byte as two upper-case hex digits, so 0x12AF ends in
    // "AF".
    void modelTexts()
    {
        QCOMPARE(modelText(0x30004), QStringLiteral("200..240V (1PH) / 0.37 kW (0.5 HP)"));
        QCOMPARE(catalogueCode(0x30004), QStringLiteral("M200P37"));
        QCOMPARE(parseCatalogueCode(QStringLiteral("M200P37")), quint32(0x30004));
        QCOMPARE(parseCatalogueCode(QStringLiteral("M200P3")), quint32(0));
        QCOMPARE(parseCatalogueCode(QStringLiteral("N4007P5")), quint32(0x60010));
        QCOMPARE(parseCatalogueCode(QStringLiteral("ZZ00P37")) >> 16, quint32(255));
        QCOMPARE(parseCatalogueCode(QStringLiteral("M2ABCDE")) & 0xFFFF, quint32(0xFFFF));
        QCOMPARE(modelText(0x3002F), QStringLiteral("0kW"));
        QCOMPARE(modelText(0x90004), QStringLiteral("KD / 0.37 kW (0.5 HP)"));
        QCOMPARE(catalogueCode(0x6001D), QStringLiteral("N401300"));
        QCOMPARE(firmwareText(0x1107), QStringLiteral("1.1IE07"));
        QCOMPARE(firmwareText(0x12AF), QStringLiteral("1.2IEAF"));
        quint32 code = 0;
        // parseModelArgument accepts a hexadecimal number or a catalogue code in any letter case,
        // and returns false for text that is neither.
        QVERIFY(parseModelArgument(QStringLiteral("0x60010"), &code));
        QCOMPARE(code, quint32(0x60010));
        QVERIFY(parseModelArgument(QStringLiteral("m200p37"), &code));
        QCOMPARE(code, quint32(0x30004));
        QVERIFY(!parseModelArgument(QStringLiteral("bogus"), &code));
    }

    // Each check alone can hide the entry: its mode flag for the active mode, an access level
    // above what the advanced switch allows, and the software index's bit in softwareSet.
    void availability()
    {
        ParameterDatabase db;
        ParameterDefinition e = numeric(0, 1, 1);
        e.enabledInMode = {1, 0, 1, 1};
        e.softwareSet.set();
        // A new database's active mode is one the entry is enabled in; PG is the mode whose flag
        // is 0.
        QVERIFY(db.isAvailable(e));
        db.setActiveMode(ControlMode::PG);
        QVERIFY(!db.isAvailable(e));
        db.setActiveMode(ControlMode::VF);
        e.accessLevel = 1;
        // Access level 1 hides the entry until advanced parameters are switched on.
        QVERIFY(!db.isAvailable(e));
        db.setAdvancedParameters(true);
        QVERIFY(db.isAvailable(e));
        // Index 256 hides the entry although every bit was set, while 255 shows it until its own
        // bit is cleared.
        db.setSoftwareIndex(256);
        QVERIFY(!db.isAvailable(e));
        db.setSoftwareIndex(255);
        QVERIFY(db.isAvailable(e));
        e.softwareSet.reset(255);
        QVERIFY(!db.isAvailable(e));
    }

    // Incoming holds one staged number per entry, not per mode; accepting copies it into the
    // active mode only, and acceptEnabled skips entries disabled in that mode.
    void stageAndAccept()
    {
        ParameterDatabase db;
        QVERIFY(db.buildAll());
        db.setActiveMode(ControlMode::FL);
        // Entry 1 is disabled in FL, so acceptEnabled must pass over it.
        redefineEntry(db, 1, [](ParameterDefinition &first) { first.enabledInMode[modeIndex(ControlMode::FL)] = 0; });
        ParameterValues &values = db.values();
        values.setIncoming(1, 42);
        values.setIncoming(2, 0);
        db.acceptEnabled();
        // The built default is not fixed here, so the test only rules out the staged 42.
        QVERIFY(values.value(1, ControlMode::FL) != 42);
        QCOMPARE(values.value(2, ControlMode::FL), 0.f);
        db.acceptAll();
        QCOMPARE(values.value(1, ControlMode::FL), 42.f);
        // acceptAll wrote only the active mode FL; VF keeps its own value.
        QVERIFY(values.value(1, ControlMode::VF) != 42);
        values.setValue(2, ControlMode::FL, 1);
        // stageAll copies the active mode's values back into incoming.
        db.stageAll();
        QCOMPARE(values.incoming(2), 1.f);
    }

    // Setters emit only when the stored number really changes; valueChanged carries entry and
    // mode, incomingChanged only the entry.
    void valuesSignalChangesOnly()
    {
        ParameterValues values;
        values.resize(3);
        QSignalSpy changed(&values, &ParameterValues::valueChanged);
        QSignalSpy incoming(&values, &ParameterValues::incomingChanged);
        QSignalSpy reset(&values, &ParameterValues::reset);
        values.setValue(2, ControlMode::PG, 7.5f);
        values.setValue(2, ControlMode::PG, 7.5f); // the same value: no notice
        values.setIncoming(3, 1);
        values.setIncoming(3, 1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toInt(), 2);
        QCOMPARE(changed.first().at(1).value<ControlMode>(), ControlMode::PG);
        QCOMPARE(incoming.size(), 1);
        QCOMPARE(incoming.first(), QVariantList{3});
        QCOMPARE(values.value(2, ControlMode::PG), 7.5f);
        // Modes never written stay at 0 after resize.
        QCOMPARE(values.value(2, ControlMode::VF), 0.f);
        QCOMPARE(reset.size(), 0);
    }

    // Whole-table operations and Batch scopes replace the per-entry signals with one reset each.
    void bulkOperationsSignalOnce()
    {
        ParameterDatabase db;
        QVERIFY(db.buildAll());
        ParameterValues &values = db.values();
        // The values table is sized to the database's entries.
        QCOMPARE(values.count(), db.count());
        QSignalSpy changed(&values, &ParameterValues::valueChanged);
        QSignalSpy incoming(&values, &ParameterValues::incomingChanged);
        QSignalSpy reset(&values, &ParameterValues::reset);
        db.stageAll();
        db.acceptAll();
        db.acceptEnabled();
        // stageAll, acceptAll and acceptEnabled emit one reset apiece.
        QCOMPARE(reset.size(), 3);
        {
            const ParameterValues::Batch outer(values);
            // Batches nest; only the end of the outer one emits, and it emits just the reset.
            const ParameterValues::Batch inner(values);
            for (int n = 1; n <= values.count(); ++n) {
                values.setIncoming(n, float(n));
                values.setValue(n, ControlMode::VF, float(n));
            }
        }
        QCOMPARE(reset.size(), 4); // one for the whole batch, at its outer end
        QCOMPARE(changed.size(), 0);
        QCOMPARE(incoming.size(), 0);
        QCOMPARE(values.incoming(db.count()), float(db.count()));
        {
            const ParameterValues::Batch nothing(values);
            // Entry 1 in VF already holds 1 from the loop above, so this batch records no change.
            values.setValue(1, ControlMode::VF, 1);
        }
        QCOMPARE(reset.size(), 4); // a batch that changed nothing says nothing
        // refillAll returns every entry to its active default and emits one reset.
        QVERIFY(db.refillAll());
        QCOMPARE(reset.size(), 5);
        QCOMPARE(values.value(db.count(), ControlMode::VF), values.activeDefault(db.count()));
    }

    // Copying a database duplicates its values object. Assigning one keeps the target's own object
    // and copies the numbers into it, so spies and connections on it stay valid.
    void copyHasItsOwnValues()
    {
        ParameterDatabase db;
        QVERIFY(db.buildAll());
        db.values().setValue(1, ControlMode::VF, 9);
        ParameterDatabase copy = db;
        QVERIFY(&copy.values() != &db.values());
        QCOMPARE(copy.values().value(1, ControlMode::VF), 9.f);
        copy.values().setValue(1, ControlMode::VF, 8);
        QCOMPARE(db.values().value(1, ControlMode::VF), 9.f);
        QSignalSpy reset(&db.values(), &ParameterValues::reset);
        ParameterValues *const watched = &db.values();
        db = copy; // the same model takes the copy's values and says so
        QCOMPARE(&db.values(), watched);
        QCOMPARE(db.values().value(1, ControlMode::VF), 8.f);
        // The assignment emits exactly one reset.
        QCOMPARE(reset.size(), 1);
    }
};

// Runs the test functions without creating an application object.
QTEST_APPLESS_MAIN(TestParameterModel)
#include "tst_parametermodel.moc"
