// Parameter transfers against the virtual drive over a pseudo-terminal, and
// the decoding rules of values read from a drive.
#include "drive/parametertransfer.h"
#include "drivefixture.h"
#include "redefine.h"

#include <QtTest>

namespace {

// Tests compare these texts whole against what the program shows, so a changed word or punctuation
// mark in the program fails the comparison. kUseSetup is the refusal expected for the "127
// refused" row of firmwareRules.
const QString kUseSetup = QStringLiteral(
    "Firmware Version does not match Firmware Version selected in Program!, use Drive Setup to change Firmware "
    "Version.");
// Expected in the "higher" rows of firmwareRules; there the answer after it decides whether the
// write goes on.
const QString kProceed =
    QStringLiteral("Firmware Version does not match Firmware Version selected in Program! Proceed anyway?");
// The one question runningMotorQuestion expects once register 3250 holds 4.
const QString kRunning = QStringLiteral("Motor is running, proceed transmitting only enabled parameters?");

// Builds the write-all list with the program's own filter, so a test counts requests and checks
// registers against exactly what writeAll will send. With running true it yields the shorter list
// that runningMotorQuestion expects after a running drive is found.
QVector<int> writeList(ProgramState &state, ScriptedUi &ui, bool running = false)
{
    // A link is made only when none exists, so a fixture's open link is kept and a bare
    // ProgramState still gets one.
    if (!state.link)
        state.createLink(ui);
    ParameterTransfer t = state.parameterTransfer(ui);
    // Fields in order: the write-all bounds, 0, the active control mode, true, then the running
    // flag passed in.
    ParameterTransfer::Filter f{
        ParameterTransfer::WriteAllFirst, ParameterTransfer::WriteAllSecond, 0, state.db.activeMode(), true, running};
    QVector<int> list;
    t.buildList(f, &list);
    return list;
}

// A value inside the limits that differs from v (another option for lists).
float otherValue(const ParameterDefinition &e, float v)
{
    // For a list, the first option whose value differs from int(v) and that is enabled in VF mode;
    // with no such option v comes back unchanged.
    if (e.isList()) {
        for (const OptionItem &item : e.options.items)
            if (item.value() != int(v) && item.enabledInMode[modeIndex(ControlMode::VF)])
                return float(item.value());
        return v;
    }
    // One raw step of the entry: with scale 10 the step is 0.1, so v 5.5 with max 6 gives 5.6, and
    // v 6.0 gives 5.9.
    const float step = 1.0f / e.scale;
    if (v + step <= e.max)
        return v + step;
    // If neither neighbour is inside min..max, v is returned as is, so callers cannot count on a
    // changed value.
    return v - step >= e.min ? v - step : v;
}

} // namespace

// Each slot builds its own ProgramState or DriveFixture, so no program or drive state carries from
// one test to the next.
class TestTransfer : public QObject {
    Q_OBJECT
private:
    // Lives as long as the test object, so the settings path given to isolateSettings stays valid
    // for every slot.
    QTemporaryDir m_settingsDir;

private slots:
    void initTestCase() { DriveFixture::isolateSettings(m_settingsDir.path()); }

    // ------------------------------------------------------------ decoding
    void decoding_data()
    {
        // An empty code marks a list entry; findByCode is called with it as given.
        QTest::addColumn<QString>("code"); // entry by code ("" = a list entry)
        QTest::addColumn<int>("raw");
        QTest::addColumn<bool>("checkLimits");
        // NaN cannot be compared directly, so it stands for "the program value 3.0 set below must
        // stay".
        QTest::addColumn<float>("expected");  // NaN = the program value stays
        QTest::addColumn<QString>("warning"); // prefix of the one warning, "" for none

        // ACC reads with scale 10: raw 55 becomes 5.5.
        QTest::newRow("in range") << QString("ACC") << 55 << true << 5.5f << QString();
        // Raw 65000 is above ACC's maximum; with the check on, the value stays and one warning is
        // given.
        QTest::newRow("above max, check on")
            << QString("ACC") << 65000 << true << float(qQNaN()) << QString("Parameter Setting out of range: ");
        // With the check off the same raw value is taken unchecked: 65000 / 10 = 6500.0.
        QTest::newRow("above max, check off") << QString("ACC") << 65000 << false << 6500.0f << QString();
    }
    void decoding()
    {
        QFETCH(QString, code);
        QFETCH(int, raw);
        QFETCH(bool, checkLimits);
        QFETCH(float, expected);
        QFETCH(QString, warning);
        ScriptedUi ui;
        // No drive is needed: decodeInto only turns a raw word into the entry's incoming value.
        ProgramState state;
        QVERIFY(state.db.buildAll());
        state.settings.checkLimitsOnRead = checkLimits;
        const ParameterDefinition *e = state.db.findByCode(code);
        QVERIFY(e);
        const int n = e->sequenceNo;
        // 3.0 is a known program value, so a rejected raw word shows as incoming still being 3.0.
        state.db.values().setValue(n, ControlMode::VF, 3.0f);
        state.createLink(ui);
        state.parameterTransfer(ui).decodeInto(n, quint16(raw), ControlMode::VF);
        QCOMPARE(state.db.values().incoming(n), qIsNaN(expected) ? 3.0f : expected);
        if (warning.isEmpty()) {
            QVERIFY(ui.messages.isEmpty());
        } else {
            QCOMPARE(ui.messages.size(), 1);
            QCOMPARE(ui.messages[0].kind, Ui::Warning);
            const ParameterDefinition &d = state.db.entry(n);
            // The warning names the entry as page id, a dash and the index in page padded to three
            // digits (index 7 gives "007"), then the name, a carriage return and "Parameter
            // skipped.".
            QCOMPARE(ui.messages[0].text, warning + d.pageId + "-" +
                                              QStringLiteral("%1").arg(d.indexInPage, 3, 10, QChar('0')) + " " +
                                              d.name + "\rParameter skipped.");
            // Each limit warning comes with exactly one beep.
            QCOMPARE(ui.beeps, 1);
        }
    }

    void decodingSignedAndLists()
    {
        ScriptedUi ui;
        ProgramState state;
        QVERIFY(state.db.buildAll());
        state.createLink(ui);
        ParameterTransfer t = state.parameterTransfer(ui);
        // A numeric entry whose minimum is negative reads 65531 as -0.5 (scale 10).
        int signedEntry = 0, listEntry = 0;
        // Entries are numbered from 1 to count inclusive.
        for (int n = 1; n <= state.db.count(); ++n) {
            const ParameterDefinition &e = state.db.entry(n);
            if (!signedEntry && e.editType == EditType::Numeric)
                signedEntry = n;
            // The list entry needs at least two options, since items[1] is disabled further down.
            if (!listEntry && e.isList() && e.options.count > 1)
                listEntry = n;
        }
        QVERIFY(signedEntry && listEntry);
        // A negative minimum makes the raw word read as signed: 65531 is 65536 - 5, so -5 with
        // scale 10 gives -0.5.
        redefineEntry(state.db, signedEntry, [](ParameterDefinition &e) {
            e.min = -10;
            e.scale = 10;
        });
        state.settings.checkLimitsOnRead = true;
        t.decodeInto(signedEntry, 65531, ControlMode::VF);
        QCOMPARE(state.db.values().incoming(signedEntry), -0.5f);
        QVERIFY(ui.messages.isEmpty());

        const ParameterDefinition &l = state.db.entry(listEntry);
        ParameterValues &values = state.db.values();
        // The first option becomes the program value, so the kept value after an unknown setting
        // is known.
        values.setValue(listEntry, ControlMode::VF, float(l.options.items[0].value()));
        // One above the highest option value is sure to match no option.
        const int unknown = l.options.highestValue() + 1;
        t.decodeInto(listEntry, quint16(unknown), ControlMode::VF);
        // An unknown setting leaves incoming equal to the program value rather than the raw word.
        QCOMPARE(values.incoming(listEntry), values.value(listEntry, ControlMode::VF));
        // This note names the entry by the first character of its page id and the three-digit
        // index with no dash, unlike the limit warning.
        QCOMPARE(ui.texts().last(), "Unknown Parameter Setting: " + l.pageId.left(1) +
                                        QStringLiteral("%1").arg(l.indexInPage, 3, 10, QChar('0')) + " " + l.name +
                                        "\rParameter skipped.");
        // An option that exists but is not enabled in the mode is taken, with a warning.
        redefineEntry(state.db, listEntry,
                      [](ParameterDefinition &e) { e.options.items[1].enabledInMode[modeIndex(ControlMode::VF)] = 0; });
        // items[1] has just been disabled in VF mode; its value is still taken, and only a warning
        // is shown.
        const int disabled = l.options.items[1].value();
        t.decodeInto(listEntry, quint16(disabled), ControlMode::VF);
        QCOMPARE(values.incoming(listEntry), float(disabled));
        QCOMPARE(ui.texts().last(), "PARAMETER SETTING DISABLED: " + l.pageId + "-" + l.name);
        // A scale of 0 is a table error: abort and say so.
        redefineEntry(state.db, listEntry, [](ParameterDefinition &e) { e.scale = 0; });
        // Raw 1 is decoded with scale 0; the test expects the transfer's abort flag set and the
        // table error shown.
        t.decodeInto(listEntry, 1, ControlMode::VF);
        QVERIFY(state.transfer.abort);
        QCOMPARE(ui.texts().last(), "Parameter table entry error! " + l.pageId + "- " + l.name);
    }

    void writeListLeavesOutPage11AndSerialSettings()
    {
        ScriptedUi ui;
        ProgramState state;
        QVERIFY(state.db.buildAll());
        const QVector<int> list = writeList(state, ui);
        // More than 50 entries makes sure the loop below checks a real list and not an empty one.
        QVERIFY(list.size() > 50);
        for (int n : list) {
            // No entry of page "11" may be in the list, and every listed entry must belong to at
            // least one software set.
            QVERIFY(state.db.entry(n).pageId != QLatin1String("11"));
            QVERIFY(state.db.entry(n).softwareSet.any());
        }
    }

    // ---------------------------------------------------- against the drive
    void readAllTakesOverTheDrive()
    {
        DriveFixture fx;
        QVERIFY(fx.start({"--model", "N4007P5"}));
        const ParameterDefinition *acc = fx.state.db.findByCode("ACC");
        QVERIFY(acc);
        // Raw 123 in the ACC register must come back as 12.3 with ACC's scale 10.
        QVERIFY(fx.set(1, acc->Register, 123));
        ParameterTransfer t = fx.state.parameterTransfer(fx.ui);
        // The drive is an N4007P5 while the program holds another model; the text passed in is not
        // expected to be shown.
        QVERIFY(t.readAllCommand(QStringLiteral("DRIVE TYPE NOT SUPPORTED by PROGRAM!")));
        // Another model is taken over without a question.
        QCOMPARE(fx.state.db.selectedKvaCode(), quint32(0x60010));
        QVERIFY(fx.ui.messages.isEmpty());
        QCOMPARE(fx.state.db.values().value(fx.state.db.findByCode("ACC")->sequenceNo, ControlMode::VF), 12.3f);
        // Every value read equals the drive's register.
        ParameterTransfer::Filter f{ParameterTransfer::ReadAllFirst, ParameterTransfer::ReadAllSecond, 0,
                                    ControlMode::VF};
        QVector<int> list;
        QVERIFY(t.buildList(f, &list));
        // The transfer window is shown first, and the last progress bar carries the full list
        // size, so the bar reached the end.
        QCOMPARE(fx.ui.transferLog.first(), QStringLiteral("show"));
        QVERIFY(fx.ui.transferLog.contains(QStringLiteral("info Receiving Data from the KD Series Drive")));
        QVERIFY(fx.ui.transferLog.contains(QStringLiteral("max %1").arg(list.size())));
        QCOMPARE(fx.ui.bars.last().first(), QString::number(list.size()));
        for (int n : list) {
            const ParameterDefinition &e = fx.state.db.entry(n);
            // Encoding each read value must give back the drive's register word, so no entry was
            // decoded or stored in the wrong place.
            QCOMPARE(int(encodeNumber(e, fx.state.db.values().value(n, ControlMode::VF))), fx.get(1, e.Register));
        }
        // The busy flag is cleared once the read ends.
        QVERIFY(!fx.state.transfer.busy);
    }

    void writeAllRoundTrip()
    {
        DriveFixture fx;
        QVERIFY(fx.start({}));
        const QVector<int> list = writeList(fx.state, fx.ui);
        for (int n : list) {
            const ParameterDefinition &e = fx.state.db.entry(n);
            // Every listed value is moved off its current value where limits allow, so a skipped
            // write shows on read-back.
            fx.state.db.values().setValue(n, ControlMode::VF,
                                          otherValue(e, fx.state.db.values().value(n, ControlMode::VF)));
        }
        const int before = fx.requests();
        ParameterTransfer t = fx.state.parameterTransfer(fx.ui);
        QVERIFY(t.writeAll(WriteAllKind::All));
        // The status read, every listed entry, the store command.
        QCOMPARE(fx.requests() - before, 1 + int(list.size()) + 1);
        QCOMPARE(fx.stores(), 1);
        QVERIFY(fx.ui.transferLog.contains(QStringLiteral("info Transferring Data to the KD Series Drive")));
        QCOMPARE(fx.ui.transferLog.last(), QStringLiteral("hide"));
        // Read back: the program's values.
        QHash<int, float> expected;
        for (int n : list)
            expected[n] = fx.state.db.values().value(n, ControlMode::VF);
        // readAll fills incoming values, compared below against the values written.
        QVERIFY(t.readAll(ControlMode::VF));
        for (int n : list) {
            const ParameterDefinition &e = fx.state.db.entry(n);
            // A register shown on several pages holds the last value written.
            if (std::count_if(list.begin(), list.end(),
                              [&](int m) { return fx.state.db.entry(m).Register == e.Register; }) == 1)
                QCOMPARE(fx.state.db.values().incoming(n), expected[n]);
        }
    }

    void abortInTheMiddle()
    {
        DriveFixture fx;
        QVERIFY(fx.start({}));
        // The abort comes when the progress bar reaches 5.
        fx.ui.abortAtBar = 5;
        const int before = fx.requests();
        QVERIFY(!fx.state.parameterTransfer(fx.ui).writeAll(WriteAllKind::All));
        // The status read and five entries went out; with no store command the drive's stored
        // settings are left as they were.
        QCOMPARE(fx.requests() - before, 1 + 5);
        QCOMPARE(fx.stores(), 0);
        QCOMPARE(fx.ui.transferLog.last(), QStringLiteral("hide"));
        QVERIFY(!fx.state.transfer.busy);
        // After an abort messages are on again, so later transfers still report.
        QVERIFY(fx.state.transfer.messagesOn);
    }

    // Shows what a stopped write-all leaves in the drive and how the stop is reported.
    void linkFailureAtEntryTen()
    {
        DriveFixture fx;
        QVERIFY(fx.start({}));
        const QVector<int> list = writeList(fx.state, fx.ui);
        QVERIFY(list.size() >= 50);
        // The drive holds a marker the program never writes.
        for (int i = 0; i < 10; ++i)
            QVERIFY(fx.set(1, fx.state.db.entry(list[i]).Register, 4321));
        // Silencing the drive at bar position 9 lets list entries 0 to 8 reach the drive and the
        // tenth fail.
        fx.ui.barHook = [&](int position) {
            if (position == 9)
                QVERIFY(fx.sim.command("fault noreply always").startsWith("OK"));
        };
        QVERIFY(!fx.state.parameterTransfer(fx.ui).writeAll(WriteAllKind::All));
        QCOMPARE(fx.sim.command("fault off").left(2), QStringLiteral("OK"));
        // The scripted link dialog is expected once; the test relies on its answer ending the
        // write.
        QCOMPARE(fx.ui.commErrors.size(), 1); // the link's dialog, answered Abort
        for (int i = 0; i < 9; ++i) {
            const ParameterDefinition &e = fx.state.db.entry(list[i]);
            QCOMPARE(fx.get(1, e.Register), int(encodeValue(e, fx.state.db.values(), list[i], ControlMode::VF)));
        }
        QCOMPARE(fx.get(1, fx.state.db.entry(list[9]).Register), 4321);
        QCOMPARE(fx.stores(), 0);
        QVERIFY(fx.state.transfer.abort);
        QCOMPARE(fx.ui.transferLog.last(), QStringLiteral("hide"));
        // The stop is said, with how far the write got and what the drive now holds.
        QCOMPARE(fx.ui.messages.last().id, MessageId::WriteStopped);
        // The message carries the entries written (9) and the planned count.
        QCOMPARE(fx.ui.messages.last().text, ParameterTransfer::WriteStopped.arg(9).arg(list.size()));
        QVERIFY(fx.ui.messages.last().text.contains(QStringLiteral("mix of old and new values")));
    }

    // The drive vanishes in the middle of a read-all: the read says how far it
    // got, and the program keeps the values it had.
    void driveVanishesDuringReadAll()
    {
        DriveFixture fx;
        QVERIFY(fx.start({}));
        QHash<int, float> before;
        // Every entry's program value is kept, so the check below can show that a partial read
        // commits none of them.
        for (int n = 1; n <= fx.state.db.count(); ++n)
            before[n] = fx.state.db.values().value(n, ControlMode::VF);
        fx.ui.barHook = [&](int position) {
            // The drive stops when the bar reaches 40, partway through the read.
            if (position == 40)
                fx.sim.stop();
        };
        QVERIFY(!fx.state.parameterTransfer(fx.ui).readAll(ControlMode::VF));
        const QStringList sizes = fx.ui.transferLog.filter(QStringLiteral("max "));
        QCOMPARE(sizes.size(), 1);
        // "max " is four characters, so "max 312" yields 312, the planned entry count.
        const int planned = sizes.first().mid(4).toInt();
        // The stop must fall inside the list, or the read could end before the drive goes.
        QVERIFY(planned > 40);
        QCOMPARE(fx.ui.messages.last().id, MessageId::ReadStopped);
        QCOMPARE(fx.ui.messages.last().text, ParameterTransfer::ReadStopped.arg(40).arg(planned));
        for (int n = 1; n <= fx.state.db.count(); ++n)
            QCOMPARE(fx.state.db.values().value(n, ControlMode::VF), before[n]);
        QCOMPARE(fx.ui.transferLog.last(), QStringLiteral("hide"));
    }

    void runningMotorQuestion()
    {
        DriveFixture fx;
        QVERIFY(fx.start({}));
        // 4 in register 3250 marks the motor as running.
        QVERIFY(fx.set(1, 3250, 4)); // running
        ParameterTransfer t = fx.state.parameterTransfer(fx.ui);
        int before = fx.requests();
        fx.ui.answers = {Ui::No};
        QVERIFY(!t.writeAll(WriteAllKind::All));
        QCOMPARE(fx.ui.texts(), QStringList{kRunning});
        QCOMPARE(fx.ui.messages[0].kind, Ui::Confirmation);
        // Only the status read went out before the question; No sends nothing more.
        QCOMPARE(fx.requests() - before, 1);

        // Yes, or kinds 3 and 6 after No: only the entries changeable while running.
        const QVector<int> running = writeList(fx.state, fx.ui, true);
        // The running list must be a proper, non-empty part of the full list, or the request
        // counts below would not tell them apart.
        QVERIFY(!running.isEmpty() && running.size() < writeList(fx.state, fx.ui).size());
        for (Ui::Button answer : {Ui::Yes, Ui::No}) {
            fx.ui.answers = {answer};
            before = fx.requests();
            QVERIFY(t.writeAll(answer == Ui::Yes ? WriteAllKind::All : WriteAllKind::AllEvenIfRunning));
            // Both paths send only the entries changeable while running, between the status read
            // and the store.
            QCOMPARE(fx.requests() - before, 1 + int(running.size()) + 1);
        }
    }

    void modelMismatchQuestions()
    {
        DriveFixture fx;
        // The drive reports model 0x60010, which differs from the program's selected model, so the
        // model questions come up.
        QVERIFY(fx.start({"--model", "0x60010"}));
        ParameterTransfer t = fx.state.parameterTransfer(fx.ui);
        const QString q1 = QStringLiteral("The KD Series Drive model connected does not match the model selected in "
                                          "program!,\rTransmit non-KVA dependent parameters only? ");
        const QString q2 = QStringLiteral(
            "Please take into account that certain parameters (e.g. motor releated parameters are KD Series Drive "
            "dependent.\rOnce the KD Series Drive has been programmed, download and save the parameters to a "
            "file.\r\rContinue?");
        WriteScope scope;
        fx.ui.answers = {Ui::Abort};
        // Abort on the first question stops the check; only that one question is shown, with Yes
        // and Abort buttons.
        QVERIFY(!t.checkDriveBeforeWrite(false, &scope));
        QCOMPARE(fx.ui.texts(), QStringList{q1});
        QCOMPARE(fx.ui.messages[0].buttons, int(Ui::Yes | Ui::Abort));
        fx.ui.messages.clear();
        fx.ui.answers = {Ui::Yes, Ui::Yes};
        // Two Yes answers lead to writing only non-KVA-dependent entries: the class-dependent ones
        // are skipped and the size-dependent ones are not.
        QVERIFY(t.checkDriveBeforeWrite(false, &scope));
        QCOMPARE(fx.ui.texts(), (QStringList{q1, q2}));
        QVERIFY(scope.skipClassDependent);
        QVERIFY(!scope.skipSizeDependent);
        // The drive's control mode is VF: another active mode asks.
        fx.ui.messages.clear();
        fx.state.db.setActiveMode(ControlMode::PG);
        fx.ui.answers = {Ui::No};
        QVERIFY(!t.checkDriveBeforeWrite(true, &scope));
        QCOMPARE(fx.ui.texts().last(),
                 "Drive Control Mode does not match CONTROL MODE Selected in Program! Proceed anyway?");
        // VF is restored so the write command below is not stopped by the mode check.
        fx.state.db.setActiveMode(ControlMode::VF);

        // The write command's own model questions, then a size-independent write.
        fx.ui.messages.clear();
        // One Yes each for the overwrite question, the KVA question and the size reminder.
        fx.ui.answers = {Ui::Yes, Ui::Yes, Ui::Yes};
        // The drive refuses values of the other model's size (exception 3): Ignore goes on.
        for (int i = 0; i < 500; ++i)
            fx.ui.commAnswers << Ui::Ignore;
        QVERIFY(t.writeAllCommand());
        QCOMPARE(fx.ui.texts(),
                 (QStringList{"Overwrite drive settings!",
                              "Drive KVA Type does not match Drive KVA Type Selected in this program!\rTransmit KVA "
                              "independent parameters only? \r\r",
                              "Please take into account that some parameters are drive size dependent (e.g. motor "
                              "settings).\rOnce the drive has been programmed, download and save the settings to "
                              "disk.\r\rContinue?"}));
        // One store command means the write ran to the end.
        QCOMPARE(fx.stores(), 1);
    }

    void firmwareRules_data()
    {
        QTest::addColumn<bool>("standard");
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<int>("driveFirmware");
        QTest::addColumn<QStringList>("answers"); // after "Overwrite drive settings!"
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("selectionWindows");
        // Expected when the program refuses the drive's firmware outright, with no question asked.
        const QString notPossible = QStringLiteral(
            "Firmware Version does not match Firmware Version selected in this Program! Not possible to write "
            "settings to the drive");
        // Standard software accepts firmware 125 and refuses 126; with transparent software 125 is
        // refused too.
        QTest::newRow("standard, below 126") << true << false << 125 << QStringList{} << QStringList{} << true << 0;
        QTest::newRow("standard, 126 refused")
            << true << false << 126 << QStringList{} << QStringList{notPossible} << false << 0;
        QTest::newRow("transparent, below 126 refused")
            << true << true << 125 << QStringList{} << QStringList{notPossible} << false << 0;
        QTest::newRow("127 refused") << false << false << 127 << QStringList{} << QStringList{kUseSetup} << false << 0;
        QTest::newRow("higher, Yes") << false << false << 100 << QStringList{"Yes"} << QStringList{kProceed} << true
                                     << 0;
        // No to kProceed stops the write and opens one selection window.
        QTest::newRow("higher, No") << false << false << 100 << QStringList{"No"} << QStringList{kProceed} << false
                                    << 1;
    }
    void firmwareRules()
    {
        QFETCH(bool, standard);
        QFETCH(bool, transparent);
        QFETCH(int, driveFirmware);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, messages);
        QFETCH(bool, written);
        QFETCH(int, selectionWindows);
        DriveFixture fx;
        QVERIFY(fx.start({"--firmware", QString::number(driveFirmware)}));
        fx.state.settings.standardSoftware = standard;
        fx.state.settings.transparentSoftware = transparent;
        // The drive's firmware is one the program knows (from a flash file).
        if (!standard)
            QVERIFY(fx.state.db.addFirmware(int(fx.state.db.firmwares().size()) + 1, quint16(driveFirmware),
                                            "Test Firmware"));
        // The overwrite question always comes first; each row's answers follow it in order.
        fx.ui.answers.prepend(Ui::Yes); // "Overwrite drive settings!"
        for (const QString &a : answers)
            fx.ui.answers << (a == "Yes" ? Ui::Yes : Ui::No);
        const bool ok = fx.state.parameterTransfer(fx.ui).writeAllCommand();
        QCOMPARE(ok, written);
        QStringList seen = fx.ui.texts();
        // The overwrite text is dropped, so each row lists only the firmware texts it expects.
        seen.removeAll(QStringLiteral("Overwrite drive settings!"));
        QCOMPARE(seen, messages);
        QCOMPARE(fx.ui.selectionWindows, selectionWindows);
        // A store command goes out exactly when the write is expected to succeed.
        QCOMPARE(fx.stores(), written ? 1 : 0);
    }

    void writeOneAndPage()
    {
        DriveFixture fx;
        QVERIFY(fx.start({}));
        ParameterTransfer t = fx.state.parameterTransfer(fx.ui);
        const ParameterDefinition *acc = fx.state.db.findByCode("ACC");
        const ParameterDefinition &e = fx.state.db.entry(acc->sequenceNo);
        // 7.5 with ACC's scale 10 must reach the register as 75.
        fx.state.db.values().setValue(acc->sequenceNo, ControlMode::VF, 7.5f);
        int before = fx.requests();
        QVERIFY(t.writeOne(e.sequenceNo));
        // The status read, the value and the store command, with no retries.
        QCOMPARE(fx.requests() - before, 3); // status, the value, store
        QCOMPARE(fx.get(1, e.Register), 75);
        // A read-only entry is not active for writing.
        redefineEntry(fx.state.db, acc->sequenceNo, [](ParameterDefinition &d) { d.readOnly = 1; });
        // A read-only entry still returns true; only the note shows that nothing was sent.
        QVERIFY(t.writeOne(e.sequenceNo));
        QCOMPARE(fx.ui.texts().last(), QStringLiteral("This parameter is currently not active"));
        redefineEntry(fx.state.db, acc->sequenceNo, [](ParameterDefinition &d) { d.readOnly = 0; });
        // A page without active parameters says so.
        before = fx.requests();
        // Page "Z", "9" has no active parameters: just the status read goes out, then the note.
        QVERIFY(t.writePage("Z", "9"));
        QCOMPARE(fx.ui.texts().last(), QStringLiteral("This page contains no active parameters."));
        QCOMPARE(fx.requests() - before, 1);
        // With confirmation on, Cancel to "Change drive parameter values?" makes writePage return
        // false.
        fx.state.settings.confirmDriveParameterChange = true;
        fx.ui.answers = {Ui::Cancel};
        QVERIFY(!t.writePage("2", "1"));
        QCOMPARE(fx.ui.texts().last(), QStringLiteral("Change drive parameter values?"));
    }
};

// The tests need no windows: ScriptedUi records questions and messages instead of showing them.
QTEST_GUILESS_MAIN(TestTransfer)
#include "tst_transfer.moc"
