#include "params/drivemodel.h"
#include "params/parameterdatabase.h"
#include "params/parameterdefinition.h"

#include <QtTest>

class TestParameterModel : public QObject {
    Q_OBJECT

    static ParameterDefinition Numeric(float min, float max, float scale)
    {
        ParameterDefinition e;
        e.editType = 0;
        e.min = min;
        e.max = max;
        e.scale = scale;
        return e;
    }

private Q_SLOTS:
    void encodeNegativeAndDecodeBySign()
    {
        ParameterDefinition signedEntry = Numeric(-10, 10, 10);
        signedEntry.values[VF] = -0.5f;
        QCOMPARE(encodeValue(signedEntry, VF), quint16(65531));
        QCOMPARE(decodeValue(signedEntry, 65531), -0.5);
        const ParameterDefinition unsignedEntry = Numeric(0, 6553.5f, 10);
        QCOMPARE(decodeValue(unsignedEntry, 65531), 6553.1);
    }

    void encodeByEditType_data()
    {
        QTest::addColumn<int>("editType");
        QTest::addColumn<float>("scale");
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("raw");
        QTest::newRow("numeric rounds to nearest") << 0 << 10.f << 2.96f << 30;
        QTest::newRow("numeric scale 100") << 0 << 100.f << 1.005f << 100; // 1.005f is 1.00499...
        QTest::newRow("list is the raw number") << 1 << 1.f << 32.f << 32;
        QTest::newRow("reference scaled") << 2 << 1.f << 9002.f << 9002;
        QTest::newRow("other edit types send 0") << 3 << 1.f << 5.f << 0;
    }
    void encodeByEditType()
    {
        QFETCH(int, editType);
        QFETCH(float, scale);
        QFETCH(float, value);
        QFETCH(int, raw);
        ParameterDefinition e = Numeric(-1000, 1000, scale);
        e.editType = static_cast<quint8>(editType);
        e.values[PG] = value;
        QCOMPARE(int(encodeValue(e, PG)), raw);
    }

    void inRangeComparesRegisterIntegers()
    {
        const ParameterDefinition e = Numeric(0.1f, 999.9f, 10);
        QVERIFY(inRange(e, 0.1));
        QVERIFY(inRange(e, 0.1f));
        QVERIFY(inRange(e, 999.9f));
        QVERIFY(!inRange(e, 0.0));
        QVERIFY(!inRange(e, 1000.0));
        // Within half a step rounds onto the limit.
        QVERIFY(inRange(e, 0.06));
        QVERIFY(!inRange(e, 0.04));
    }

    void formatAndIdentify()
    {
        ParameterDefinition e = Numeric(0, 100, 100);
        QCOMPARE(formatValue(e, 3.14159), QStringLiteral("3.14"));
        e.scale = 1;
        QCOMPARE(formatValue(e, 7.6), QStringLiteral("8"));
        e.scale = 10000;
        QCOMPARE(formatValue(e, 1.5), QStringLiteral("1.5000"));
        e.pageId = QStringLiteral("21");
        e.indexInPage = 2;
        QCOMPARE(entryId(e), QStringLiteral("21-02"));
    }

    void optionValueIsItsNumber()
    {
        OptionList list;
        list.items.append(OptionItem{QStringLiteral("005:five"), {1, 1, 1, 1}});
        list.items.append(OptionItem{QStringLiteral("001:yes"), {1, 1, 1, 1}});
        list.count = 2;
        QCOMPARE(list.items[1].value(), 1);
        QCOMPARE(list.find(1)->text, QStringLiteral("001:yes"));
        QVERIFY(!list.find(2));
        QCOMPARE(list.highestValue(), 5);
    }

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
        QVERIFY(parseModelArgument(QStringLiteral("0x60010"), &code));
        QCOMPARE(code, quint32(0x60010));
        QVERIFY(parseModelArgument(QStringLiteral("m200p37"), &code));
        QCOMPARE(code, quint32(0x30004));
        QVERIFY(!parseModelArgument(QStringLiteral("bogus"), &code));
    }

    void availability()
    {
        ParameterDatabase db;
        ParameterDefinition e = Numeric(0, 1, 1);
        e.enabledInMode = {1, 0, 1, 1};
        e.softwareSet.set();
        QVERIFY(db.isAvailable(e));
        db.activeMode = PG;
        QVERIFY(!db.isAvailable(e));
        db.activeMode = VF;
        e.accessLevel = 1;
        QVERIFY(!db.isAvailable(e));
        db.advancedParameters = true;
        QVERIFY(db.isAvailable(e));
        db.softwareIndex = 256;
        QVERIFY(!db.isAvailable(e));
        db.softwareIndex = 255;
        QVERIFY(db.isAvailable(e));
        e.softwareSet.reset(255);
        QVERIFY(!db.isAvailable(e));
    }

    void stageAndAccept()
    {
        ParameterDatabase db;
        QVERIFY(db.buildAll());
        db.activeMode = FL;
        ParameterDefinition &first = db.entry(1);
        first.enabledInMode[FL] = 0;
        ParameterDefinition &second = db.entry(2);
        first.incomingValue = 42;
        second.incomingValue = 0;
        db.acceptEnabled();
        QVERIFY(first.values[FL] != 42);
        QCOMPARE(second.values[FL], 0.f);
        db.acceptAll();
        QCOMPARE(first.values[FL], 42.f);
        QVERIFY(first.values[VF] != 42);
        second.values[FL] = 1;
        db.stageAll();
        QCOMPARE(second.incomingValue, 1.f);
    }
};

QTEST_APPLESS_MAIN(TestParameterModel)
#include "tst_parametermodel.moc"
