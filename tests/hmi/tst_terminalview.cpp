// The terminal view's rules without windows: the assignment table, the
// terminals' hints from the program's settings, the Configuration texts,
// the related parameter of "Modify Setting", and the node list of a drive
// network against the virtual drive.

#include "drive/uiretrypolicy.h"
#include "hmi/terminalview.h"
#include "redefine.h"

#include "drivefixture.h"

#include <QtTest>

namespace {

// Finds a parameter definition by code with a linear scan of the table; an unknown code ends the
// run through qFatal, which does not return, so a caller always gets an entry of the table.
const ParameterDefinition &byCode(const ParameterDatabase &db, const QString &code)
{
    for (const ParameterDefinition &e : db.table())
        if (e.code == code)
            return e;
    qFatal("no entry %s", qPrintable(code));
}

// The option with the given number, or null when the list has none; callers check the result
// before they use it.
const OptionItem *option(const ParameterDefinition &e, int value)
{
    return e.options.find(value);
}

} // namespace

class TestTerminalView : public QObject {
    Q_OBJECT

private:
    // Shared by every test function; init resets the active mode and refills the values before
    // each one, so a value one test changes does not reach the next.
    ParameterDatabase m_db;
    CommSettings m_comm;
    NetworkState m_network;
    // Records every message shown and supplies the scripted answers; init empties both lists.
    ScriptedUi m_ui;

private slots:
    // The database is built once; each test then only refills its values.
    void initTestCase() { QVERIFY(m_db.buildAll()); }

    void init()
    {
        // Tests work in VF unless they switch the mode themselves.
        m_db.setActiveMode(ControlMode::VF);
        QVERIFY(m_db.refillAll());
        m_ui.messages.clear();
        m_ui.answers.clear();
    }

    void slotTable_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("code");
        // Logic inputs take the slot equal to their number, so LI1 is slot 1 and LI14 is slot 14.
        QTest::newRow("LI1") << int(TerminalKind::LogicInput) << 1 << 1 << "L1A";
        QTest::newRow("LI14") << int(TerminalKind::LogicInput) << 14 << 14 << "L14A";
        // Relays follow at 14 + n: R1 is slot 15 and R4 is slot 18.
        QTest::newRow("R1") << int(TerminalKind::RelayOutput) << 1 << 15 << "R1";
        QTest::newRow("R4") << int(TerminalKind::RelayOutput) << 4 << 18 << "R4";
        // R5 still has slot 19, but no code is there, so code() returns an empty string.
        QTest::newRow("R5 has none") << int(TerminalKind::RelayOutput) << 5 << 19 << "";
        QTest::newRow("AI2") << int(TerminalKind::AnalogInput) << 2 << 30 << "AI2A";
        QTest::newRow("AO3") << int(TerminalKind::AnalogOutput) << 3 << 45 << "AO3";
        // LO4 sits at 56 + 4 = 60.
        QTest::newRow("LO4") << int(TerminalKind::LogicOutput) << 4 << 60 << "LO4";
        // LO13 maps to 69, the last of the 70 slots, which holds no code.
        QTest::newRow("LO13 has none") << int(TerminalKind::LogicOutput) << 13 << 69 << "";
        // LO n sits at 56 + n: LO14 would be one past the table.
        QTest::newRow("LO14 outside") << int(TerminalKind::LogicOutput) << 14 << -1 << "";
        // A number outside a kind's range gives slot -1 and an empty code, not a neighbouring
        // slot.
        QTest::newRow("LI0 outside") << int(TerminalKind::LogicInput) << 0 << -1 << "";
        QTest::newRow("LI15 outside") << int(TerminalKind::LogicInput) << 15 << -1 << "";
    }

    void slotTable()
    {
        QFETCH(int, kind);
        QFETCH(int, number);
        QFETCH(int, slot);
        QFETCH(QString, code);
        const auto k = TerminalKind(kind);
        QCOMPARE(TerminalAssignments::slotOf(k, number), slot);
        QCOMPARE(TerminalAssignments::code(k, number), code);
        // Whatever row runs, the table must hold 29 codes (14 + 4 + 4 + 4 + 3) among its 70 slots.
        int filled = 0;
        for (const QString &c : TerminalAssignments::slotTable())
            filled += c.isEmpty() ? 0 : 1;
        QCOMPARE(filled, 14 + 4 + 4 + 4 + 3);
        QCOMPARE(int(TerminalAssignments::slotTable().size()), 70);
    }

    void listAssignmentShowsTheWholeOption()
    {
        const ParameterDefinition &l3a = byCode(m_db, QStringLiteral("L3A"));
        // The value 2 for L3A in VF, the mode init makes active.
        m_db.values().setValue(m_db.numberOf(l3a), ControlMode::VF, 2);
        const OptionItem *o = option(l3a, 2);
        QVERIFY(o);
        TerminalView view(m_db, m_comm, m_network, nullptr, m_ui);
        view.refreshHints();
        // The hint is the code, " = ", the option's full text and a carriage return.
        QCOMPARE(view.hint(TerminalKind::LogicInput, 3), QStringLiteral("L3A = ") + o->text + QLatin1Char('\r'));
        // A value that rounds to the option's number.
        m_db.values().setValue(m_db.numberOf(l3a), ControlMode::VF, 2.4f);
        // 2.4 is rounded to 2 before the option is looked up, so the hint text stays the same.
        view.refreshHints();
        QCOMPARE(view.hint(TerminalKind::LogicInput, 3), QStringLiteral("L3A = ") + o->text + QLatin1Char('\r'));
        // A value with no option leaves the text empty.
        m_db.values().setValue(m_db.numberOf(l3a), ControlMode::VF, float(l3a.options.highestValue() + 7));
        view.refreshHints();
        QCOMPARE(view.hint(TerminalKind::LogicInput, 3), QString());
    }

    void numericAssignment_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        // A scale of 100 prints two decimals (1.5 becomes "1.50 sec"), 10 prints one and 1 prints
        // none, each followed by the unit and a carriage return.
        QTest::newRow("scale 100") << "AI1F" << 1.5f << "AI1F = 1.50 sec\r";
        QTest::newRow("scale 10") << "UIL1" << 2.5f << "UIL1 = 2.5 V\r";
        QTest::newRow("scale 1") << "L1D" << 20.0f << "L1D = 20 ms\r";
    }

    void numericAssignment()
    {
        QFETCH(QString, code);
        QFETCH(float, value);
        QFETCH(QString, text);
        m_db.values().setValue(m_db.numberOf(byCode(m_db, code)), ControlMode::VF, value);
        // The text is built straight from the database in the active mode, without a view.
        QCOMPARE(TerminalAssignments::assignmentText(m_db, code), text);
    }

    void lastEntryWinsAndModesCount()
    {
        // A copy of R2's definition, used to duplicate R2 into the last entry.
        const ParameterDefinition r2 = byCode(m_db, QStringLiteral("R2"));
        const int r2n = m_db.numberOf(byCode(m_db, QStringLiteral("R2")));
        m_db.values().setValue(r2n, ControlMode::VF, 0);
        m_db.values().setValue(r2n, ControlMode::PG, 2);
        // The duplicate holds 3 in the first mode slot while R2 holds 0 in VF, so the two entries
        // disagree in the active mode.
        const ParameterValues::ModeValues copied = {3, m_db.values().value(r2n, ControlMode::PG),
                                                    m_db.values().value(r2n, ControlMode::FL),
                                                    m_db.values().value(r2n, ControlMode::FLPG)};
        // The table's last entry stands in for a second R2 for a while.
        const int last = m_db.count();
        // count() serves as the number of the last entry; its definition and values are saved so
        // they can be put back afterwards.
        const ParameterDefinition lastDefinition = m_db.entry(last);
        const ParameterValues::ModeValues lastValues = m_db.values().values(last);
        // The duplicate must come after R2 for the check on the later entry to mean anything.
        QVERIFY(r2n < last);
        m_db.redefine(last, r2);
        m_db.values().setValues(last, copied);
        const QString three = option(r2, 3)->text;
        // The text shows option 3, the duplicate's value, not R2's own 0: the later entry with the
        // same code decides the text.
        QCOMPARE(TerminalAssignments::assignmentText(m_db, QStringLiteral("R2")),
                 QStringLiteral("R2 = ") + three + QLatin1Char('\r'));
        // The first entry is the one "Modify Setting" edits.
        QCOMPARE(TerminalAssignments::relatedEntry(m_db, QStringLiteral("R2")), r2n);
        // Puts the last entry back, because m_db is shared and init only refills its values.
        m_db.redefine(last, lastDefinition);
        m_db.values().setValues(last, lastValues);

        // Another control mode: its value; a parameter it lacks: no hint.
        TerminalView view(m_db, m_comm, m_network, nullptr, m_ui);
        // The mode is switched after the view is built; refreshHints reads the mode at call time,
        // so the hint shows PG's value of 2.
        m_db.setActiveMode(ControlMode::PG);
        view.refreshHints();
        QCOMPARE(view.hint(TerminalKind::RelayOutput, 2),
                 QStringLiteral("R2 = ") + option(r2, 2)->text + QLatin1Char('\r'));
        // Turns R2 off in PG, so the active mode no longer has the parameter.
        redefineEntry(m_db, r2n, [](ParameterDefinition &e) { e.enabledInMode[modeIndex(ControlMode::PG)] = 0; });
        view.refreshHints();
        QCOMPARE(view.hint(TerminalKind::RelayOutput, 2), QString());
        // With R2 off, the Configuration has no assignment text, relatedEntry returns 0, and a
        // single error with the RelatedParameterNotFound id is shown.
        const TerminalView::Configuration c = view.ioTerminal(TerminalKind::RelayOutput, 2);
        QCOMPARE(c.programmedFor, QString());
        QCOMPARE(view.relatedEntry(c), 0);
        QCOMPARE(m_ui.texts(), QStringList{QStringLiteral("Error: Related Parameter can't be found!")});
        QCOMPARE(m_ui.messages.first().id, MessageId::RelatedParameterNotFound);
        QCOMPARE(m_ui.messages.first().kind, Ui::Error);
    }

    void configurationTexts()
    {
        // AO1 is given the value 0 in VF before the view reads it.
        m_db.values().setValue(m_db.numberOf(byCode(m_db, QStringLiteral("AO1"))), ControlMode::VF, 0);
        TerminalView view(m_db, m_comm, m_network, nullptr, m_ui);
        TerminalView::Configuration c = view.ioTerminal(TerminalKind::AnalogOutput, 1);
        QCOMPARE(c.terminal, QStringLiteral("Analog Output: AO1"));
        QCOMPARE(c.description, QStringLiteral("Analog Output"));
        QCOMPARE(c.programmedFor, TerminalAssignments::assignmentText(m_db, QStringLiteral("AO1")));
        QVERIFY(c.programmedFor.startsWith(QStringLiteral("AO1 = ")));
        QVERIFY(c.modifiable);
        // The view's related entry is the number the table lookup gives, and that entry's code is
        // AO1.
        QCOMPARE(view.relatedEntry(c), TerminalAssignments::relatedEntry(m_db, QStringLiteral("AO1")));
        QVERIFY(m_db.entry(view.relatedEntry(c)).code == QStringLiteral("AO1"));
        QVERIFY(m_ui.messages.isEmpty());

        // LI15 is outside the assignment table, so each text is N/A and the terminal cannot be
        // changed.
        c = view.ioTerminal(TerminalKind::LogicInput, 15);
        QCOMPARE(c.terminal, QStringLiteral("N/A"));
        QCOMPARE(c.programmedFor, QStringLiteral("N/A"));
        QVERIFY(!c.modifiable);
    }

    void powerTerminals_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QString>("description");
        QTest::newRow("S/L2") << "S/L2"
                              << "Input Power Terminal"
                              << "S/L2 Input Phase";
        QTest::newRow("W/T3") << "W/T3"
                              << "Motor Connection Terminal"
                              << "W/T3 Motor Phase";
        // Descriptions use carriage returns as line breaks, as the hints do.
        QTest::newRow("+10V") << "+10V"
                              << "Terminal +10VDC"
                              << QStringLiteral("+10 VDC power supply for reference potentiometer 1 to 10 kOhm\r"
                                                "+10 VDC (10.5 V \u00B1 0.5V), 10 mA max");
        QTest::newRow("0V") << "0V"
                            << "Terminal 0V"
                            << "Logic input common and 0V for P24 external power supply";
        QTest::newRow("PWR") << "PWR"
                             << "Terminal PWR"
                             << "Power Removal safety function input when PWR is not connected to the 24V, the "
                                "motor cannot be started (compliance with functional safety standard EN 954-1 and "
                                "IEC/EN 61508)\r\r24 VDC power supply (max. 30 V), Impedance 1.5 kOhm, State 0 if "
                                "< 2V, state 1 if > 17V, Reaction time: 10ms";
    }

    void powerTerminals()
    {
        QFETCH(QString, caption);
        QFETCH(QString, terminal);
        QFETCH(QString, description);
        // powerTerminal is static and needs no database; power terminals get fixed texts and are
        // never modifiable.
        const TerminalView::Configuration c = TerminalView::powerTerminal(caption);
        QCOMPARE(c.terminal, terminal);
        QCOMPARE(c.description, description);
        QCOMPARE(c.programmedFor, QStringLiteral("N/A"));
        QVERIFY(!c.modifiable);
        // Ten power terminals in all, checked on every row.
        QCOMPARE(TerminalAssignments::powerTerminals().size(), 10);
    }

    void groupSearchTexts()
    {
        QCOMPARE(TerminalAssignments::searchText(TerminalGroup::LogicInputs), QStringLiteral("Logic Input L"));
        QCOMPARE(TerminalAssignments::searchText(TerminalGroup::RelayOutputs), QStringLiteral("Relay ouput"));
        QCOMPARE(TerminalAssignments::searchText(TerminalGroup::LogicOutputs), QStringLiteral("Logic Output"));
        QCOMPARE(TerminalAssignments::searchText(TerminalGroup::AnalogInputs), QStringLiteral("Analog Input"));
        QCOMPARE(TerminalAssignments::searchText(TerminalGroup::AnalogOutputs), QStringLiteral("Analog Output"));
        QCOMPARE(TerminalAssignments::searchText(TerminalGroup::MotorData), QStringLiteral("Motor"));
    }

    void nodeEntries_data()
    {
        QTest::addColumn<int>("station");
        QTest::addColumn<QString>("entry");
        // Station numbers are padded to two digits; longer ones print in full.
        QTest::newRow("5") << 5 << "Node 05";
        QTest::newRow("42") << 42 << "Node 42";
        QTest::newRow("123") << 123 << "Node 123";
    }

    void nodeEntries()
    {
        QFETCH(int, station);
        QFETCH(QString, entry);
        QCOMPARE(TerminalView::nodeEntry(station), entry);
        // stationOfEntry reverses nodeEntry, and "No Network" gives -1.
        QCOMPARE(TerminalView::stationOfEntry(entry), station);
        QCOMPARE(TerminalView::stationOfEntry(QStringLiteral("No Network")), -1);
    }

    // Offline, or a single drive: the list is disabled and shows "No Network".
    void nodeListWithoutOnlineNetwork()
    {
        // A drive network is set up but the link is never opened, so the view is offline.
        m_comm.networkType = CommSettings::DriveNetwork;
        UiRetryPolicy policy(m_ui);
        ModbusLink link(m_comm, policy);
        TerminalView view(m_db, m_comm, m_network, &link, m_ui);
        view.show();
        // The bar follows the network type alone: it shows while offline and hides as soon as the
        // type becomes SingleDrive, without another show.
        QVERIFY(view.networkBarVisible());
        QCOMPARE(view.nodeEntries(), QStringList{QStringLiteral("No Network")});
        QVERIFY(!view.nodeListEnabled());
        QVERIFY(!view.networkCommandsEnabled());
        // A drive can still be chosen while the node list and the network commands are disabled.
        QVERIFY(view.driveSelectionEnabled());
        QVERIFY(m_ui.messages.isEmpty());
        // m_comm stays SingleDrive for the tests that follow.
        m_comm.networkType = CommSettings::SingleDrive;
        QVERIFY(!view.networkBarVisible());
    }

    void nodeListOfAScannedNetwork()
    {
        DriveFixture fx;
        // The simulator answers at stations 1 and 5.
        QVERIFY(fx.start({"--stations", "1,5"}));
        ProgramState &s = fx.state;
        s.comm.networkType = CommSettings::DriveNetwork;
        // The node table as a scan left it.
        for (int a : {1, 5, 123})
            s.network.node(a).present = true;
        // Station 123 was marked present above though no drive answers there; the list is built
        // from this node table, not from live replies.
        s.network.networkScanned = true;
        // Address 5 is the second entry, so nodeIndex is 1.
        s.link->setNodeAddress(5);
        TerminalView view(s.db, s.comm, s.network, s.link.get(), fx.ui);
        view.show();
        QVERIFY(fx.ui.messages.isEmpty());
        QVERIFY(view.nodeListEnabled());
        QVERIFY(view.networkCommandsEnabled());
        QCOMPARE(view.nodeEntries(), (QStringList{"Node 01", "Node 05", "Node 123"}));
        QCOMPARE(view.nodeIndex(), 1);
        // Entry 2 is Node 123, and choosing it moves the link to that address.
        view.chooseNode(2);
        QCOMPARE(s.link->driveAddress(), 123);

        // A command leaves the address; the list follows a changed node table.
        s.network.node(1).present = false;
        // With node 1 gone the list shrinks, and the index follows the address: Node 123 is now at
        // position 1, and the address stays the same.
        view.afterCommand(false);
        QCOMPARE(view.nodeEntries(), (QStringList{"Node 05", "Node 123"}));
        QCOMPARE(view.nodeIndex(), 1);
        QCOMPARE(s.link->driveAddress(), 123);
        // A search from the view stops that until a scan finds a drive.
        view.afterCommand(true);
        // Node 1 comes back, but after the search the list keeps its two entries until
        // networkScanned is called.
        s.network.node(1).present = true;
        view.afterCommand(false);
        QCOMPARE(view.nodeEntries().size(), 2);
        // Once networkScanned has been called, the next refresh lists all three nodes again.
        view.networkScanned();
        view.afterCommand(false);
        QCOMPARE(view.nodeEntries().size(), 3);

        // Offline: the list is disabled again.
        s.link->closeLink();
        // With the link closed the list falls back to "No Network" and is disabled.
        view.afterCommand(false);
        QCOMPARE(view.nodeEntries(), QStringList{QStringLiteral("No Network")});
        QVERIFY(!view.nodeListEnabled());
    }

    void unscannedNetworkAsksToScan()
    {
        DriveFixture fx;
        QVERIFY(fx.start({"--stations", "1,2"}));
        ProgramState &s = fx.state;
        s.comm.networkType = CommSettings::DriveNetwork;
        // The scan covers nodes up to 3, and the simulator has drives only at 1 and 2.
        s.settings.nodesToScan = 3;
        TerminalView view(s.db, s.comm, s.network, s.link.get(), fx.ui);
        int scans = 0;
        // runScan replaces the view's scan with a direct run of the program's network scan and
        // counts each call.
        view.runScan = [&] {
            ++scans;
            s.networkScan(fx.ui).run(nullptr);
        };
        // The scripted No turns down the scan question.
        fx.ui.answers = {Ui::No};
        view.show();
        // A single Yes/No confirmation with its id; no scan is run, so the list shows "No Network"
        // at index 0.
        QCOMPARE(fx.ui.texts(),
                 QStringList{QStringLiteral("Network has not been scanned!, would you like to scan it now?")});
        QCOMPARE(fx.ui.messages.first().kind, Ui::Confirmation);
        QCOMPARE(fx.ui.messages.first().id, MessageId::TerminalScanQuestion);
        QCOMPARE(fx.ui.messages.first().buttons, int(Ui::Yes | Ui::No));
        QCOMPARE(scans, 0);
        QCOMPARE(view.nodeEntries(), QStringList{QStringLiteral("No Network")});
        QCOMPARE(view.nodeIndex(), 0);

        // Yes runs the scan once, which marks the network as scanned, lists both drives and
        // selects the first one.
        fx.ui.answers = {Ui::Yes};
        view.show();
        QCOMPARE(scans, 1);
        QVERIFY(s.network.networkScanned);
        QCOMPARE(view.nodeEntries(), (QStringList{"Node 01", "Node 02"}));
        QCOMPARE(view.nodeIndex(), 0);
        QCOMPARE(s.link->driveAddress(), 1);

        // "Scan Network" of the view: scanned again, the current entry kept.
        view.chooseNode(1);
        // A new scan keeps the chosen entry at index 1, so the link stays on station 2.
        view.scanNetwork();
        QCOMPARE(scans, 2);
        QCOMPARE(view.nodeIndex(), 1);
        QCOMPARE(s.link->driveAddress(), 2);
    }
};

QTEST_GUILESS_MAIN(TestTerminalView)
#include "tst_terminalview.moc"
