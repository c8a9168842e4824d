#include "params/drivemodel.h"
#include "params/parameterdatabase.h"
#include "params/parameterdefinition.h"

#include <QtTest>

class TestParameterModel : public QObject {
    Q_OBJECT

    static ParameterDefinition Numeric(float min, float max, float scale)
    {
        ParameterDefinition e;
        e.EditType = 0;
        e.Min = min;
        e.Max = max;
        e.Scale = scale;
        return e;
    }

private Q_SLOTS:
    void encodeNegativeAndDecodeBySign()
    {
        ParameterDefinition signedEntry = Numeric(-10, 10, 10);
        signedEntry.Values[VF] = -0.5f;
        QCOMPARE(EncodeValue(signedEntry, VF), quint16(65531));
        QCOMPARE(DecodeValue(signedEntry, 65531), -0.5);
        const ParameterDefinition unsignedEntry = Numeric(0, 6553.5f, 10);
        QCOMPARE(DecodeValue(unsignedEntry, 65531), 6553.1);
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
        e.EditType = static_cast<quint8>(editType);
        e.Values[PG] = value;
        QCOMPARE(int(EncodeValue(e, PG)), raw);
    }

    void inRangeComparesRegisterIntegers()
    {
        const ParameterDefinition e = Numeric(0.1f, 999.9f, 10);
        QVERIFY(InRange(e, 0.1));
        QVERIFY(InRange(e, 0.1f));
        QVERIFY(InRange(e, 999.9f));
        QVERIFY(!InRange(e, 0.0));
        QVERIFY(!InRange(e, 1000.0));
        // Within half a step rounds onto the limit.
        QVERIFY(InRange(e, 0.06));
        QVERIFY(!InRange(e, 0.04));
    }

    void formatAndIdentify()
    {
        ParameterDefinition e = Numeric(0, 100, 100);
        QCOMPARE(FormatValue(e, 3.14159), QStringLiteral("3.14"));
        e.Scale = 1;
        QCOMPARE(FormatValue(e, 7.6), QStringLiteral("8"));
        e.Scale = 10000;
        QCOMPARE(FormatValue(e, 1.5), QStringLiteral("1.5000"));
        e.PageId = QStringLiteral("21");
        e.IndexInPage = 2;
        QCOMPARE(EntryId(e), QStringLiteral("21-02"));
    }

    void optionValueIsItsNumber()
    {
        OptionList list;
        list.Items.append(OptionItem{QStringLiteral("005:five"), {1, 1, 1, 1}});
        list.Items.append(OptionItem{QStringLiteral("001:yes"), {1, 1, 1, 1}});
        list.Count = 2;
        QCOMPARE(list.Items[1].Value(), 1);
        QCOMPARE(list.Find(1)->Text, QStringLiteral("001:yes"));
        QVERIFY(!list.Find(2));
        QCOMPARE(list.HighestValue(), 5);
    }

    void modelTexts()
    {
        QCOMPARE(ModelText(0x30004), QStringLiteral("200..240V (1PH) / 0.37 kW (0.5 HP)"));
        QCOMPARE(CatalogueCode(0x30004), QStringLiteral("M200P37"));
        QCOMPARE(ParseCatalogueCode(QStringLiteral("M200P37")), quint32(0x30004));
        QCOMPARE(ParseCatalogueCode(QStringLiteral("M200P3")), quint32(0));
        QCOMPARE(ParseCatalogueCode(QStringLiteral("N4007P5")), quint32(0x60010));
        QCOMPARE(ParseCatalogueCode(QStringLiteral("ZZ00P37")) >> 16, quint32(255));
        QCOMPARE(ParseCatalogueCode(QStringLiteral("M2ABCDE")) & 0xFFFF, quint32(0xFFFF));
        QCOMPARE(ModelText(0x3002F), QStringLiteral("0kW"));
        QCOMPARE(ModelText(0x90004), QStringLiteral("KD / 0.37 kW (0.5 HP)"));
        QCOMPARE(CatalogueCode(0x6001D), QStringLiteral("N401300"));
        QCOMPARE(FirmwareText(0x1107), QStringLiteral("1.1IE07"));
        QCOMPARE(FirmwareText(0x12AF), QStringLiteral("1.2IEAF"));
        quint32 code = 0;
        QVERIFY(ParseModelArgument(QStringLiteral("0x60010"), &code));
        QCOMPARE(code, quint32(0x60010));
        QVERIFY(ParseModelArgument(QStringLiteral("m200p37"), &code));
        QCOMPARE(code, quint32(0x30004));
        QVERIFY(!ParseModelArgument(QStringLiteral("bogus"), &code));
    }

    void availability()
    {
        ParameterDatabase db;
        ParameterDefinition e = Numeric(0, 1, 1);
        e.EnabledInMode = {1, 0, 1, 1};
        e.SoftwareSet.set();
        QVERIFY(db.IsAvailable(e));
        db.ActiveMode = PG;
        QVERIFY(!db.IsAvailable(e));
        db.ActiveMode = VF;
        e.AccessLevel = 1;
        QVERIFY(!db.IsAvailable(e));
        db.AdvancedParameters = true;
        QVERIFY(db.IsAvailable(e));
        db.SoftwareIndex = 256;
        QVERIFY(!db.IsAvailable(e));
        db.SoftwareIndex = 255;
        QVERIFY(db.IsAvailable(e));
        e.SoftwareSet.reset(255);
        QVERIFY(!db.IsAvailable(e));
    }

    void stageAndAccept()
    {
        ParameterDatabase db;
        QVERIFY(db.BuildAll());
        db.ActiveMode = FL;
        ParameterDefinition &first = db.Entry(1);
        first.EnabledInMode[FL] = 0;
        ParameterDefinition &second = db.Entry(2);
        first.IncomingValue = 42;
        second.IncomingValue = 0;
        db.AcceptEnabled();
        QVERIFY(first.Values[FL] != 42);
        QCOMPARE(second.Values[FL], 0.f);
        db.AcceptAll();
        QCOMPARE(first.Values[FL], 42.f);
        QVERIFY(first.Values[VF] != 42);
        second.Values[FL] = 1;
        db.StageAll();
        QCOMPARE(second.IncomingValue, 1.f);
    }
};

QTEST_APPLESS_MAIN(TestParameterModel)
#include "tst_parametermodel.moc"
