/*
 * Checks the parameter table that ParameterDatabase builds in: its counts, its building order and
 * column values, the rules every entry keeps, the values that follow the selected drive size after
 * activation or a refill, and the exact messages the entry checks give for bad parameters,
 * signals, option lists and a full table. m_db is built once and only read, so tests that change
 * the selection or the values build their own database and compare against it. good() is one valid
 * row that each data row breaks in a single way; its first add is entry number 1, which the
 * messages name.
 */
#include "files/tableactivation.h"
#include "params/builtintable.h"
#include "params/parameterdatabase.h"
#include "scriptedui.h"

#include <QSet>
#include <QtTest>

// Lets ParameterColumns be a QTest data column.
Q_DECLARE_METATYPE(ParameterColumns)

class TestBuiltinTable : public QObject {
    Q_OBJECT

    ParameterDatabase m_db;

    // Range 0..10 with all four defaults at 1 and a scale of 10, so every check passes until a row
    // changes one field.
    static ParameterColumns good()
    {
        ParameterColumns c;
        c.pageId = QStringLiteral("21");
        c.index = 1;
        c.Register = 9999;
        c.code = QStringLiteral("TST");
        c.defaults = {1, 1, 1, 1};
        c.min = 0;
        c.max = 10;
        c.scale = 10;
        return c;
    }

    QVector<const ParameterDefinition *> withCode(const QString &code) const
    {
        QVector<const ParameterDefinition *> found;
        for (const ParameterDefinition &e : m_db.table())
            if (e.code == code)
                found.append(&e);
        return found;
    }

private Q_SLOTS:
    // Built once for all read-only tests; a failure shows the database's own build message.
    void initTestCase() { QVERIFY2(m_db.buildAll(), qPrintable(m_db.buildError())); }

    // The 294 entries are numbered from 1 in table order, and the 146 numeric plus 148 list
    // entries add up to 294. An unknown page id gets the title "<->".
    void listSizes()
    {
        QCOMPARE(m_db.count(), 294);
        QCOMPARE(m_db.signalTable().size(), 37);
        QCOMPARE(m_db.firmwares().size(), 9);
        QCOMPARE(m_db.models().size(), 43);
        QCOMPARE(m_db.lastBuiltinFirmware(), 8);
        QSet<QString> pages;
        int numeric = 0, lists = 0;
        for (int n = 1; n <= m_db.count(); ++n) {
            const ParameterDefinition &e = m_db.entry(n);
            QCOMPARE(int(e.sequenceNo), n);
            pages.insert(e.pageId);
            numeric += e.editType == EditType::Numeric;
            lists += e.editType == EditType::List;
        }
        QCOMPARE(pages.size(), 53);
        QCOMPARE(numeric, 146);
        QCOMPARE(lists, 148);
        QCOMPARE(m_db.models().first().name, QStringLiteral("KD201 200..240V (1PH) / 0.37 kW (0.5 HP)"));
        QCOMPARE(m_db.firmwares()[1].number, quint16(0x1107));
        QCOMPARE(m_db.firmwares()[1].name, QStringLiteral("1.1IE07 Firmware"));
        QCOMPARE(m_db.mainWindowTitle(), QStringLiteral("KD Series Orvex Software"));
        QCOMPARE(pageTitle(QStringLiteral("X7")),
                 QStringLiteral("Fault Management: DB / Auto-tuning / Option cards / Ramp..."));
        QCOMPARE(pageTitle(QStringLiteral("Z9")), QStringLiteral("<->"));
    }

    // Entry 16 is INR, index 2 of page 21, so positions follow the building order; entryId joins
    // the page and a two-digit index, which makes the last entry "X7-04".
    void buildingOrderAndColumns()
    {
        // The table order is the building order, not the order of the indices.
        const ParameterDefinition &inr = m_db.entry(16);
        QCOMPARE(inr.pageId, QStringLiteral("21"));
        QCOMPARE(int(inr.indexInPage), 2);
        QCOMPARE(inr.code, QStringLiteral("INR"));
        const ParameterDefinition &acc = m_db.entry(1);
        QCOMPARE(acc.code, QStringLiteral("ACC"));
        QCOMPARE(int(acc.Register), 9001);
        QCOMPARE(acc.unit, QStringLiteral("sec"));
        QCOMPARE(acc.scale, 10.f);
        QCOMPARE(acc.max, 999.f);
        QCOMPARE(m_db.entry(17).max, 999.9f);
        const ParameterDefinition &last = m_db.entry(294);
        QCOMPARE(last.code, QStringLiteral("BRO"));
        QCOMPARE(entryId(last), QStringLiteral("X7-04"));
    }

    // For every entry: the same default in all four modes, enabled in every mode, page 11 alone in
    // view 0 while every other page is in view 1 and nine views in all, and every software set
    // except the five serial-link codes on W2, which have none. The dependency slots 1..9 are all
    // on page 42, in slotCodes order. Each list entry has a scale of 1, a max at or above its
    // highest option and a VF default that is one of its options. Exactly five entries may change
    // while the drive runs.
    void ruleInvariants()
    {
        QSet<QString> changeable;
        int slot = 0;
        const QStringList slotCodes = {"AI1T", "UIL1", "UIH1", "AI2T", "CRL2", "CRH2", "AI3T", "CRL3", "CRH3"};
        const QSet<QString> serialLink = {"ADD", "TBR", "TFO", "TBR2", "TFO2"};
        for (int n = 1; n <= m_db.count(); ++n) {
            const ParameterDefinition &e = m_db.entry(n);
            const auto &values = m_db.values().values(n);
            const QString where = entryId(e) + QLatin1Char(' ') + e.code;
            QVERIFY2(values[0] == values[1] && values[1] == values[2] && values[2] == values[3], qPrintable(where));
            QVERIFY2(e.enabledInMode == (std::array<quint8, 4>{1, 1, 1, 1}), qPrintable(where));
            if (e.changeableWhileRunning)
                changeable.insert(entryId(e) + QLatin1Char(' ') + e.code);
            const bool quickStart = e.pageId == QLatin1String("11");
            QCOMPARE(e.viewSet.test(0), quickStart);
            QCOMPARE(e.viewSet.test(1), !quickStart);
            QCOMPARE(int(e.viewSet.count()), quickStart ? 1 : 9);
            if (e.pageId == QLatin1String("W2") && serialLink.contains(e.code))
                QVERIFY2(e.softwareSet.none(), qPrintable(where));
            else
                QVERIFY2(e.softwareSet.all(), qPrintable(where));
            if (e.dependencySlot) {
                QCOMPARE(e.pageId, QStringLiteral("42"));
                QCOMPARE(e.code, slotCodes.value(slot));
                // Slots count from 1 in table order, so the n-th entry with a slot must hold slot
                // n and the code slotCodes[n-1].
                QCOMPARE(e.dependencySlot, ++slot);
            }
            QVERIFY(!e.classDependent && !e.sizeDependent && !e.readOnly && e.accessLevel == 0);
            if (e.editType == EditType::List) {
                QVERIFY2(e.options.count > 0 && e.options.count == e.options.items.size(), qPrintable(where));
                QCOMPARE(e.scale, 1.f);
                QVERIFY2(e.max >= e.options.highestValue(), qPrintable(where));
                QVERIFY2(e.options.find(int(values[modeIndex(ControlMode::VF)])),
                         qPrintable(where + QStringLiteral(" default is no option")));
            }
        }
        QCOMPARE(slot, 9);
        const QSet<QString> expected = {"11-07 LSP", "11-08 NCR", "11-13 TFR", "11-14 UNS", "32-03 UNS"};
        QCOMPARE(changeable, expected);
    }

    // After activation for the selected size, ITH gets 28.5..342 with a default of 248, and signal
    // 3 gets a max of 285. An unknown size code falls back to the first data row (0.3..3.6,
    // default 1.6) without any message.
    void sizeDependentValues()
    {
        ScriptedUi ui;
        ParameterDatabase db;
        QVERIFY(db.buildAll());
        db.setSelectedKvaCode(0x4001A); // KD2100
        QVERIFY(activateParameterTable(db, ui));
        const ParameterDefinition &ith = db.entry(7);
        QCOMPARE(ith.code, QStringLiteral("ITH"));
        QCOMPARE(ith.min, 28.5f);
        QCOMPARE(ith.max, 342.f);
        QCOMPARE(db.values().value(7, ControlMode::VF), 248.f);
        QCOMPARE(db.signalTable()[3].max, 285.f);

        db.setSelectedKvaCode(0x12345); // no data row: row 1 silently
        QVERIFY(activateParameterTable(db, ui));
        QCOMPARE(db.entry(7).min, 0.3f);
        QCOMPARE(db.entry(7).max, 3.6f);
        QCOMPARE(db.values().value(7, ControlMode::VF), 1.6f);
        QVERIFY(ui.messages.isEmpty());
    }

    // Each model's size code must refill without a build error; a failure names the catalogue code
    // and the message.
    void everyModelRefillsCleanly()
    {
        ScriptedUi ui;
        ParameterDatabase db;
        QVERIFY(db.buildAll());
        for (const DriveModel &m : m_db.models()) {
            db.setSelectedKvaCode(m.kvaCode);
            QVERIFY2(db.refillAll(), qPrintable(catalogueCode(m.kvaCode) + QLatin1Char(' ') + db.buildError()));
        }
    }

    // A refill for another size keeps the count, the order and every page and code, but resets
    // both the current and the incoming value of entry 1 to its default 3, wiping the 55 and 12
    // set before.
    void refillKeepsIdentityAndResetsValues()
    {
        ParameterDatabase db;
        QVERIFY(db.buildAll());
        db.values().setValue(1, ControlMode::VF, 55);
        db.values().setIncoming(1, 12);
        db.setSelectedKvaCode(0x60020);
        QVERIFY(db.refillAll());
        QCOMPARE(db.count(), 294);
        for (int n = 1; n <= db.count(); ++n) {
            QCOMPARE(int(db.entry(n).sequenceNo), n);
            QCOMPARE(db.entry(n).pageId, m_db.entry(n).pageId);
            QCOMPARE(db.entry(n).code, m_db.entry(n).code);
        }
        QCOMPARE(db.values().value(1, ControlMode::VF), 3.f);
        QCOMPARE(db.values().incoming(1), 3.f);
    }

    // A parameter accepts min equal to max, but a zero and a negative scale each have their own
    // message, and a default of 12 outside 0..10 names its mode. Edit type 3 is refused, while
    // type 2 is accepted although the message speaks of 0/1.
    void parameterChecks_data()
    {
        QTest::addColumn<ParameterColumns>("columns");
        QTest::addColumn<QString>("message");
        ParameterColumns c = good();
        c.min = 11;
        QTest::newRow("min above max") << c << "PARAMETER LIST ERROR MIN>MAX LIST NO. :1";
        c = good();
        c.min = c.max = 1; // equal limits are fine for a parameter
        QTest::newRow("min equals max") << c << QString();
        c = good();
        c.scale = 0;
        QTest::newRow("scale zero") << c << "RANGE STEP LIST ERROR LIST NO. :1";
        c = good();
        c.scale = -1;
        QTest::newRow("scale negative") << c << "RANGE STEP LIST ERROR LIST < 0 NO. :1";
        // Listed in the order of the four default columns, so defaults[m] is the mode named in the
        // message.
        const char *const modes[] = {"VF", "PG", "FL", "FLPG"};
        for (int m = 0; m < 4; ++m) {
            c = good();
            c.defaults[m] = 12;
            QTest::newRow(modes[m])
                << c << QStringLiteral("DEFAULT VALUE %1 not in Range LIST NO :1").arg(QLatin1String(modes[m]));
        }
        c = good();
        c.editType = 3;
        QTest::newRow("edit type") << c << "EDIT TYPE is not 0/1 LIST NO :1";
        c = good();
        c.editType = 2;
        QTest::newRow("reference accepted") << c << QString();
    }
    // addParameter succeeds exactly when no message is expected, and a success leaves buildError
    // empty.
    void parameterChecks()
    {
        QFETCH(ParameterColumns, columns);
        QFETCH(QString, message);
        ParameterDatabase db;
        db.beginPass();
        QCOMPARE(db.addParameter(ParameterDatabase::BuildPass, columns), message.isEmpty());
        QCOMPARE(db.buildError(), message);
    }

    // Signals are stricter on the range, refusing min equal to max, but accept a negative scale.
    // Their editType is checked as a kind: 35 passes and 36 is refused, although the message says
    // 0..15.
    void signalChecks_data()
    {
        QTest::addColumn<ParameterColumns>("columns");
        QTest::addColumn<QString>("message");
        ParameterColumns c = good();
        c.min = c.max = 1;
        QTest::newRow("min equals max") << c << "OSCILLOSCOPE LIST ERROR MIN>=MAX LIST NO. :1";
        c = good();
        c.scale = 0;
        QTest::newRow("scale zero") << c << "OSCILLOSCOPE RANGE STEP LIST ERROR LIST NO. :1";
        c = good();
        c.scale = -1;
        QTest::newRow("negative scale accepted") << c << QString();
        c = good();
        c.defaults[3] = -1;
        QTest::newRow("FLPG default") << c << "OSCILLOSCOPE DEFAULT VALUE FLPG not in Range LIST NO :1";
        c = good();
        c.editType = 36;
        QTest::newRow("kind") << c << "OSCILLOSCOPE EDIT TYPE is not of 0..15 LIST NO :1";
        c = good();
        c.editType = 35;
        QTest::newRow("kind 35 accepted") << c << QString();
    }
    void signalChecks()
    {
        QFETCH(ParameterColumns, columns);
        QFETCH(QString, message);
        ParameterDatabase db;
        db.beginPass();
        QCOMPARE(db.addSignal(ParameterDatabase::BuildPass, columns), message.isEmpty());
        QCOMPARE(db.buildError(), message);
    }

    // The number in a message is the failing entry's position, so a bad row after 499 good ones is
    // number 500; the table holds 500 entries, and a 501st gets the capacity message.
    void entryNumberInMessagesAndCapacity()
    {
        ParameterDatabase db;
        db.beginPass();
        for (int i = 0; i < 499; ++i)
            QVERIFY(db.addParameter(ParameterDatabase::BuildPass, good()));
        ParameterColumns bad = good();
        bad.scale = 0;
        QVERIFY(!db.addParameter(ParameterDatabase::BuildPass, bad));
        QCOMPARE(db.buildError(), QStringLiteral("RANGE STEP LIST ERROR LIST NO. :500"));
        ParameterDatabase full;
        full.beginPass();
        for (int i = 0; i < 500; ++i)
            QVERIFY(full.addParameter(ParameterDatabase::BuildPass, good()));
        QVERIFY(!full.addParameter(ParameterDatabase::BuildPass, good()));
        QCOMPARE(full.buildError(), QStringLiteral("Maximum number of parameters exceeded!"));
    }

    // Asking for an option list on a numeric entry fails and names its register. A list takes 199
    // options, each text starting with a three-digit value such as "001:item", and the 200th is
    // refused.
    void optionListChecks()
    {
        ParameterDatabase db;
        ParameterDefinition numeric;
        numeric.editType = EditType::Numeric;
        numeric.Register = 3015; // keys the motor frequency list
        QVERIFY(!db.buildOptionList(numeric));
        QCOMPARE(db.buildError(), QStringLiteral("Error in list, Address:3015"));

        ParameterDatabase full;
        ParameterDefinition list;
        list.editType = EditType::List;
        for (int i = 1; i <= 199; ++i)
            QVERIFY(full.appendOption(list, QStringLiteral("%1:item").arg(i, 3, 10, QLatin1Char('0'))));
        QVERIFY(!full.appendOption(list, QStringLiteral("200:item")));
        QCOMPARE(full.buildError(), QStringLiteral("Parameter too many items listed, max.=200!"));
    }

    // Each option text starts with its value as three digits and a colon; value() reads that
    // number back, so the last L1A option is 189.
    void optionTexts()
    {
        const ParameterDefinition *bfr = m_db.findByCode(QStringLiteral("BFR"));
        QVERIFY(bfr);
        QCOMPARE(bfr->options.count, 2);
        QCOMPARE(bfr->options.items[1].text, QStringLiteral("001:60Hz NEMA"));
        const ParameterDefinition *l1a = m_db.findByCode(QStringLiteral("L1A"));
        QCOMPARE(l1a->options.count, 71);
        QCOMPARE(l1a->options.items.last().value(), 189);
        QVERIFY(l1a->options.items.last().text.startsWith(QLatin1String("189:DSI ")));
        const ParameterDefinition *r1 = m_db.findByCode(QStringLiteral("R1"));
        QCOMPARE(r1->options.count, 158);
        const ParameterDefinition *adc = m_db.findByCode(QStringLiteral("ADC"));
        QCOMPARE(adc->options.items[2].text, QStringLiteral("001:CT Continuous DC injection"));
    }
};

// Runs without an application object.
QTEST_APPLESS_MAIN(TestBuiltinTable)
#include "tst_builtintable.moc"
