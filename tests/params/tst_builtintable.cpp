#include "files/tableactivation.h"
#include "params/builtintable.h"
#include "params/parameterdatabase.h"
#include "scriptedui.h"

#include <QSet>
#include <QtTest>

Q_DECLARE_METATYPE(ParameterColumns)

class TestBuiltinTable : public QObject {
    Q_OBJECT

    ParameterDatabase m_db;

    static ParameterColumns Good()
    {
        ParameterColumns c;
        c.PageId = QStringLiteral("21");
        c.Index = 1;
        c.Register = 9999;
        c.Code = QStringLiteral("TST");
        c.Defaults = {1, 1, 1, 1};
        c.Min = 0;
        c.Max = 10;
        c.Scale = 10;
        return c;
    }

    QVector<const ParameterDefinition *> WithCode(const QString &code) const
    {
        QVector<const ParameterDefinition *> found;
        for (const ParameterDefinition &e : m_db.Table)
            if (e.Code == code)
                found.append(&e);
        return found;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_db.BuildAll(), qPrintable(m_db.BuildError)); }

    void listSizes()
    {
        QCOMPARE(m_db.Count(), 294);
        QCOMPARE(m_db.Signals.size(), 37);
        QCOMPARE(m_db.Firmwares.size(), 9);
        QCOMPARE(m_db.Models.size(), 43);
        QCOMPARE(m_db.LastBuiltinFirmware, 8);
        QSet<QString> pages;
        int numeric = 0, lists = 0;
        for (int n = 1; n <= m_db.Count(); ++n) {
            const ParameterDefinition &e = m_db.Entry(n);
            QCOMPARE(int(e.SequenceNo), n);
            pages.insert(e.PageId);
            numeric += e.EditType == 0;
            lists += e.EditType == 1;
        }
        QCOMPARE(pages.size(), 53);
        QCOMPARE(numeric, 146);
        QCOMPARE(lists, 148);
        QCOMPARE(m_db.Models.first().Name, QStringLiteral("KD201 200..240V (1PH) / 0.37 kW (0.5 HP)"));
        QCOMPARE(m_db.Firmwares[1].Number, quint16(0x1107));
        QCOMPARE(m_db.Firmwares[1].Name, QStringLiteral("1.1IE07 Firmware"));
        QCOMPARE(m_db.MainWindowTitle, QStringLiteral("KD Series Orvex Software"));
        QCOMPARE(PageTitle(QStringLiteral("X7")), QStringLiteral("Fault Management: DB / Auto-tuning / Option cards / Ramp..."));
        QCOMPARE(PageTitle(QStringLiteral("Z9")), QStringLiteral("<->"));
    }

    void buildingOrderAndColumns()
    {
        // The table order is the building order, not the order of the indices.
        const ParameterDefinition &inr = m_db.Entry(16);
        QCOMPARE(inr.PageId, QStringLiteral("21"));
        QCOMPARE(int(inr.IndexInPage), 2);
        QCOMPARE(inr.Code, QStringLiteral("INR"));
        const ParameterDefinition &acc = m_db.Entry(1);
        QCOMPARE(acc.Code, QStringLiteral("ACC"));
        QCOMPARE(int(acc.Register), 9001);
        QCOMPARE(acc.Unit, QStringLiteral("sec"));
        QCOMPARE(acc.Scale, 10.f);
        QCOMPARE(acc.Max, 999.f);
        QCOMPARE(m_db.Entry(17).Max, 999.9f);
        const ParameterDefinition &last = m_db.Entry(294);
        QCOMPARE(last.Code, QStringLiteral("BRO"));
        QCOMPARE(EntryId(last), QStringLiteral("X7-04"));
    }

    void ruleInvariants()
    {
        QSet<QString> changeable;
        int slot = 0;
        const QStringList slotCodes = {"AI1T", "UIL1", "UIH1", "AI2T", "CRL2", "CRH2", "AI3T", "CRL3", "CRH3"};
        const QSet<QString> serialLink = {"ADD", "TBR", "TFO", "TBR2", "TFO2"};
        for (const ParameterDefinition &e : m_db.Table) {
            const QString where = EntryId(e) + QLatin1Char(' ') + e.Code;
            QVERIFY2(e.Values[0] == e.Values[1] && e.Values[1] == e.Values[2] && e.Values[2] == e.Values[3], qPrintable(where));
            QVERIFY2(e.EnabledInMode == (std::array<quint8, 4>{1, 1, 1, 1}), qPrintable(where));
            if (e.ChangeableWhileRunning)
                changeable.insert(EntryId(e) + QLatin1Char(' ') + e.Code);
            const bool quickStart = e.PageId == QLatin1String("11");
            QCOMPARE(e.ViewSet.test(0), quickStart);
            QCOMPARE(e.ViewSet.test(1), !quickStart);
            QCOMPARE(int(e.ViewSet.count()), quickStart ? 1 : 9);
            if (e.PageId == QLatin1String("W2") && serialLink.contains(e.Code))
                QVERIFY2(e.SoftwareSet.none(), qPrintable(where));
            else
                QVERIFY2(e.SoftwareSet.all(), qPrintable(where));
            if (e.DependencySlot) {
                QCOMPARE(e.PageId, QStringLiteral("42"));
                QCOMPARE(e.Code, slotCodes.value(slot));
                QCOMPARE(e.DependencySlot, ++slot);
            }
            QVERIFY(!e.ClassDependent && !e.SizeDependent && !e.ReadOnly && e.AccessLevel == 0);
            if (e.EditType == 1) {
                QVERIFY2(e.Options.Count > 0 && e.Options.Count == e.Options.Items.size(), qPrintable(where));
                QCOMPARE(e.Scale, 1.f);
                QVERIFY2(e.Max >= e.Options.HighestValue(), qPrintable(where));
                QVERIFY2(e.Options.Find(int(e.Values[VF])), qPrintable(where + QStringLiteral(" default is no option")));
            }
        }
        QCOMPARE(slot, 9);
        const QSet<QString> expected = {"11-07 LSP", "11-08 NCR", "11-13 TFR", "11-14 UNS", "32-03 UNS"};
        QCOMPARE(changeable, expected);
    }

    void sizeDependentValues()
    {
        ScriptedUi ui;
        ParameterDatabase db;
        QVERIFY(db.BuildAll());
        db.SelectedKvaCode = 0x4001A; // KD2100
        QVERIFY(ActivateParameterTable(db, ui));
        const ParameterDefinition &ith = db.Entry(7);
        QCOMPARE(ith.Code, QStringLiteral("ITH"));
        QCOMPARE(ith.Min, 28.5f);
        QCOMPARE(ith.Max, 342.f);
        QCOMPARE(ith.Values[VF], 248.f);
        QCOMPARE(db.Signals[3].Max, 285.f);

        db.SelectedKvaCode = 0x12345; // no data row: row 1 silently
        QVERIFY(ActivateParameterTable(db, ui));
        QCOMPARE(db.Entry(7).Min, 0.3f);
        QCOMPARE(db.Entry(7).Max, 3.6f);
        QCOMPARE(db.Entry(7).Values[VF], 1.6f);
        QVERIFY(ui.messages.isEmpty());
    }

    void everyModelRefillsCleanly()
    {
        ScriptedUi ui;
        ParameterDatabase db;
        QVERIFY(db.BuildAll());
        for (const DriveModel &m : m_db.Models) {
            db.SelectedKvaCode = m.KvaCode;
            QVERIFY2(db.RefillAll(), qPrintable(CatalogueCode(m.KvaCode) + QLatin1Char(' ') + db.BuildError));
        }
    }

    void refillKeepsIdentityAndResetsValues()
    {
        ParameterDatabase db;
        QVERIFY(db.BuildAll());
        db.Entry(1).Values[VF] = 55;
        db.Entry(1).IncomingValue = 12;
        db.SelectedKvaCode = 0x60020;
        QVERIFY(db.RefillAll());
        QCOMPARE(db.Count(), 294);
        for (int n = 1; n <= db.Count(); ++n) {
            QCOMPARE(int(db.Entry(n).SequenceNo), n);
            QCOMPARE(db.Entry(n).PageId, m_db.Entry(n).PageId);
            QCOMPARE(db.Entry(n).Code, m_db.Entry(n).Code);
        }
        QCOMPARE(db.Entry(1).Values[VF], 3.f);
        QCOMPARE(db.Entry(1).IncomingValue, 3.f);
    }

    void parameterChecks_data()
    {
        QTest::addColumn<ParameterColumns>("columns");
        QTest::addColumn<QString>("message");
        ParameterColumns c = Good();
        c.Min = 11;
        QTest::newRow("min above max") << c << "PARAMETER LIST ERROR MIN>MAX LIST NO. :1";
        c = Good();
        c.Min = c.Max = 1; // equal limits are fine for a parameter
        QTest::newRow("min equals max") << c << QString();
        c = Good();
        c.Scale = 0;
        QTest::newRow("scale zero") << c << "RANGE STEP LIST ERROR LIST NO. :1";
        c = Good();
        c.Scale = -1;
        QTest::newRow("scale negative") << c << "RANGE STEP LIST ERROR LIST < 0 NO. :1";
        const char *const modes[] = {"VF", "PG", "FL", "FLPG"};
        for (int m = 0; m < 4; ++m) {
            c = Good();
            c.Defaults[m] = 12;
            QTest::newRow(modes[m]) << c << QStringLiteral("DEFAULT VALUE %1 not in Range LIST NO :1").arg(QLatin1String(modes[m]));
        }
        c = Good();
        c.EditType = 3;
        QTest::newRow("edit type") << c << "EDIT TYPE is not 0/1 LIST NO :1";
        c = Good();
        c.EditType = 2;
        QTest::newRow("reference accepted") << c << QString();
    }
    void parameterChecks()
    {
        QFETCH(ParameterColumns, columns);
        QFETCH(QString, message);
        ParameterDatabase db;
        db.BeginPass();
        QCOMPARE(db.AddParameter(ParameterDatabase::BuildPass, columns), message.isEmpty());
        QCOMPARE(db.BuildError, message);
    }

    void signalChecks_data()
    {
        QTest::addColumn<ParameterColumns>("columns");
        QTest::addColumn<QString>("message");
        ParameterColumns c = Good();
        c.Min = c.Max = 1;
        QTest::newRow("min equals max") << c << "OSCILLOSCOPE LIST ERROR MIN>=MAX LIST NO. :1";
        c = Good();
        c.Scale = 0;
        QTest::newRow("scale zero") << c << "OSCILLOSCOPE RANGE STEP LIST ERROR LIST NO. :1";
        c = Good();
        c.Scale = -1;
        QTest::newRow("negative scale accepted") << c << QString();
        c = Good();
        c.Defaults[3] = -1;
        QTest::newRow("FLPG default") << c << "OSCILLOSCOPE DEFAULT VALUE FLPG not in Range LIST NO :1";
        c = Good();
        c.EditType = 36;
        QTest::newRow("kind") << c << "OSCILLOSCOPE EDIT TYPE is not of 0..15 LIST NO :1";
        c = Good();
        c.EditType = 35;
        QTest::newRow("kind 35 accepted") << c << QString();
    }
    void signalChecks()
    {
        QFETCH(ParameterColumns, columns);
        QFETCH(QString, message);
        ParameterDatabase db;
        db.BeginPass();
        QCOMPARE(db.AddSignal(ParameterDatabase::BuildPass, columns), message.isEmpty());
        QCOMPARE(db.BuildError, message);
    }

    void entryNumberInMessagesAndCapacity()
    {
        ParameterDatabase db;
        db.BeginPass();
        for (int i = 0; i < 499; ++i)
            QVERIFY(db.AddParameter(ParameterDatabase::BuildPass, Good()));
        ParameterColumns bad = Good();
        bad.Scale = 0;
        QVERIFY(!db.AddParameter(ParameterDatabase::BuildPass, bad));
        QCOMPARE(db.BuildError, QStringLiteral("RANGE STEP LIST ERROR LIST NO. :500"));
        db.BuildError.clear();
        QVERIFY(!db.AddParameter(ParameterDatabase::BuildPass, Good()));
        QCOMPARE(db.BuildError, QStringLiteral("Maximum number of parameters exceeded!"));
    }

    void optionListChecks()
    {
        ParameterDatabase db;
        ParameterDefinition numeric;
        numeric.EditType = 0;
        numeric.Register = 3015; // keys the motor frequency list
        QVERIFY(!db.BuildOptionList(numeric));
        QCOMPARE(db.BuildError, QStringLiteral("Error in list, Address:3015"));

        ParameterDatabase full;
        ParameterDefinition list;
        list.EditType = 1;
        for (int i = 1; i <= 199; ++i)
            QVERIFY(full.AppendOption(list, QStringLiteral("%1:item").arg(i, 3, 10, QLatin1Char('0'))));
        QVERIFY(!full.AppendOption(list, QStringLiteral("200:item")));
        QCOMPARE(full.BuildError, QStringLiteral("Parameter too many items listed, max.=200!"));
    }

    void optionTexts()
    {
        const ParameterDefinition *bfr = m_db.FindByCode(QStringLiteral("BFR"));
        QVERIFY(bfr);
        QCOMPARE(bfr->Options.Count, 2);
        QCOMPARE(bfr->Options.Items[1].Text, QStringLiteral("001:60Hz NEMA"));
        const ParameterDefinition *l1a = m_db.FindByCode(QStringLiteral("L1A"));
        QCOMPARE(l1a->Options.Count, 71);
        QCOMPARE(l1a->Options.Items.last().Value(), 189);
        QVERIFY(l1a->Options.Items.last().Text.startsWith(QLatin1String("189:DSI ")));
        const ParameterDefinition *r1 = m_db.FindByCode(QStringLiteral("R1"));
        QCOMPARE(r1->Options.Count, 158);
        const ParameterDefinition *adc = m_db.FindByCode(QStringLiteral("ADC"));
        QCOMPARE(adc->Options.Items[2].Text, QStringLiteral("001:CT Continuous DC injection"));
    }
};

QTEST_APPLESS_MAIN(TestBuiltinTable)
#include "tst_builtintable.moc"
