#include "files/flashfile.h"
#include "files/tableactivation.h"
#include "params/parameterdatabase.h"
#include "scriptedui.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

class TestFlashFile : public QObject {
    Q_OBJECT

    static QString fixturePath(const QString &name) { return QStringLiteral(KD_TEST_DATA "/flash/") + name; }

    static void build(ParameterDatabase &db) { QVERIFY2(db.buildAll(), qPrintable(db.buildError())); }

    // The definitions and the values of every entry.
    struct TableSnapshot {
        QVector<ParameterDefinition> table;
        QVector<ParameterValues::ModeValues> values;
    };

    static TableSnapshot snapshot(const ParameterDatabase &db)
    {
        TableSnapshot snapshot{db.table(), {}};
        for (int n = 1; n <= db.count(); ++n)
            snapshot.values.append(db.values().values(n));
        return snapshot;
    }

    static bool sameTable(const TableSnapshot &a, const TableSnapshot &b)
    {
        if (a.table.size() != b.table.size() || a.values != b.values)
            return false;
        for (int i = 0; i < a.table.size(); ++i) {
            const ParameterDefinition &x = a.table[i], &y = b.table[i];
            if (x.name != y.name || x.min != y.min || x.max != y.max || x.scale != y.scale ||
                x.softwareSet != y.softwareSet || x.options.count != y.options.count || x.editType != y.editType)
                return false;
        }
        return true;
    }

private Q_SLOTS:
    void errors_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("messages");
        auto row = [](const char *file, const QStringList &texts) {
            QStringList full;
            for (const QString &t : texts)
                full << fixturePath(QLatin1String(file)) + t;
            QTest::newRow(file) << QString::fromLatin1(file) << full;
        };
        row("e01_number_line.KDF", {" FLASH NO. line Error, flash file not loaded!"});
        row("e02_too_many.KDF", {" To many variables in Parameter line 8 Error, flash file not loaded!"});
        row("e03_semicolon_after_17.KDF", {" To few variables in Parameter line 8 Error, flash file not loaded!"});
        row("e03_empty_18th.KDF", {" To few variables in Parameter line 8 Error, flash file not loaded!"});
        row("e05_unknown_line.KDF", {" Unknown Parameter line : 8, flash file not loaded!"});
        row("e06_min_max.KDF", {" Range check Error in line : 8, flash file not loaded!"});
        row("e07_invrstep.KDF", {" Default value not in range in Line : 8, flash file not loaded!"});
        row("e07_value_out.KDF", {" Default value not in range in Line : 8, flash file not loaded!"});
        row("e07_value_line.KDF", {" Default value not in range in Line : 6, flash file not loaded!"});
        row("e08_not_list.KDF", {" Parameter is not a Drop Down List in line : 8, flash file not loaded!"});
        row("e09_is_list.KDF", {" Parameter is a Drop Down List in line : 8, flash file not loaded!"});
        row("e10_list_header.KDF", {" LIST HEADER DOES NOT MATCH : LIST  flash file not loaded!"});
        row("e11_eof_after_list.KDF", {" Unexpected end of flash file! flash file not loaded"});
        row("e12_type.KDF", {" Unknown Type specified in Line : 8, flash file not loaded!"});
        row("e13_unknown_parameter.KDF", {" UNKNOWN PARAMETER : LIST P1-09! flash file not loaded!"});
        row("e14_item_short.KDF", {" LIST ITEM ERROR : LIST A1-01! Flash file not loaded!"});
        row("e14_item_no_semicolon.KDF", {" LIST ITEM ERROR : LIST A1-01!"});
        row("e15_unknown_monitor.KDF", {" UNKNOWN MONITOR PARAMETER : LIST U1-44! flash file not loaded!"});
        row("e16_item_id.KDF", {" LIST ITEM IDENTIFICATION ERROR : LIST A1-01! flash file not loaded!"});
        row("e16a_order.KDF", {" LIST ERROR, NOT IN ASCENDING ORDER! : LIST A1-01! Flash file not loaded!"});
        row("e16b_range.KDF", {" LIST ERROR, LIST ITEM NOT IN SPECIFIED RANGE! : LIST A1-01! Flash file not loaded!"});
        row("e16c_too_many_items.KDF", {" MAX. NUMBER OF ITEMS EXCEEDED : LIST A1-01! flash file not loaded!"});
        row("e16d_eof_in_list.KDF", {" Unexpected end of flash file! flash file not loaded!"});
        row("e16e_empty_list.KDF", {" LIST CONTAINS NO ITEMS : LIST  flash file not loaded!"});
        row("e16f_default_not_in_list.KDF", {" DEFAULT VALUE NOT IN LIST : LIST A1-01!"});
        row("e17_18_before_parameters.KDF",
            {" Firmware Version Information must be set before parameter section!, flash file not loaded!",
             " FLASH NAME Information must be set before parameter section!, flash file not loaded!"});
        row("e18_no_name_before_parameters.KDF",
            {" FLASH NAME Information must be set before parameter section!, flash file not loaded!"});
        row("e19_no_name.KDF", {" FLASH NAME INFORMATION MISSING! flash file not loaded!"});
        row("e20_no_number.KDF", {" Firmware Version MISSING! flash file not loaded!"});
        row("e21_serial_max_min.KDF", {" Serial max < Serial min! flash file not loaded!"});
        row("e22_serial_step_zero.KDF", {" Serial ref. step = 0! flash file not loaded!"});
        row("e23_serial_step.KDF", {" Serial ref. step wrong 1,10,100,1000,10000! flash file not loaded!"});
    }
    void errors()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, messages);
        ParameterDatabase db;
        build(db);
        ScriptedUi ui;
        FlashFileLoader loader(db, ui);
        QVERIFY(!loader.loadFlashFile(fixturePath(file), false));
        QCOMPARE(ui.texts(), messages);
        for (const ScriptedUi::Message &m : ui.messages)
            QCOMPARE(m.kind, Ui::Error);
    }

    void successfulFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("skeleton") << "skeleton.KDF";
        QTest::newRow("lower-case header after the number") << "lowercase_after_number.KDF";
        QTest::newRow("everything") << "good.KDF";
    }
    void successfulFiles()
    {
        QFETCH(QString, file);
        ParameterDatabase db;
        build(db);
        ScriptedUi ui;
        FlashFileLoader loader(db, ui);
        QVERIFY2(loader.loadFlashFile(fixturePath(file), false), qPrintable(ui.texts().join(QLatin1Char('\n'))));
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(db.flash().serial.unit, QStringLiteral("Hz"));
    }

    void lowerCaseHeaderAfterNameIsText()
    {
        ParameterDatabase db;
        build(db);
        const auto before = snapshot(db);
        ScriptedUi ui;
        FlashFileLoader loader(db, ui);
        // Inside the name section nothing is upper-cased, so the header is just another name line.
        QVERIFY(loader.loadFlashFile(fixturePath(QStringLiteral("lowercase_after_name.KDF")), true));
        QVERIFY(sameTable(before, snapshot(db)));
        QCOMPARE(db.flash().name, QStringLiteral("A1-03,Auto DC injection time 1,s,10"));
    }

    void skeletonChangesNothing()
    {
        ParameterDatabase db;
        build(db);
        const auto before = snapshot(db);
        ScriptedUi ui;
        FlashFileLoader loader(db, ui);
        QVERIFY(loader.loadFlashFile(fixturePath(QStringLiteral("skeleton.KDF")), true));
        QVERIFY(sameTable(before, snapshot(db)));
        QCOMPARE(db.flash().name, QStringLiteral("Special software file"));
        QCOMPARE(db.flash().number, 4865);
    }

    void applyOverwritesMatchingEntries()
    {
        ParameterDatabase db;
        build(db);
        ScriptedUi ui;
        FlashFileLoader loader(db, ui);
        QVERIFY2(loader.loadFlashFile(fixturePath(QStringLiteral("good.KDF")), true),
                 qPrintable(ui.texts().join(QLatin1Char('\n'))));
        QVERIFY(ui.messages.isEmpty());

        const QVector<int> tdc1 = db.entriesWithId(QStringLiteral("A1"), 3);
        QCOMPARE(tdc1.size(), 1);
        const ParameterDefinition &t = db.entry(tdc1.first());
        QCOMPARE(t.max, 30.f);
        QCOMPARE(db.values().value(tdc1.first(), ControlMode::FLPG), 0.5f); // the short value line for A1-03 is ignored
        QCOMPARE(t.unit, QStringLiteral("s"));
        QCOMPARE(t.code, QStringLiteral("TDC1")); // not carried by the file
        QVERIFY(t.changeableWhileRunning);
        QVERIFY(!t.softwareSet.test(7) && t.softwareSet.test(8) && t.softwareSet.test(255));

        const ParameterDefinition &adc = db.entry(db.entriesWithId(QStringLiteral("A1"), 1).first());
        QCOMPARE(adc.options.count, 3);
        QCOMPARE(adc.options.items[2].text, QStringLiteral("010:Ten")); // hexadecimal 0A
        QCOMPARE(adc.options.items[2].enabledInMode, (std::array<quint8, 4>{1, 1, 0, 0}));

        // Page P keeps its own type: the list parameter LC2 became numeric.
        const ParameterDefinition &lc2 = db.entry(db.entriesWithId(QStringLiteral("P1"), 2).first());
        QCOMPARE(int(lc2.editType), 0);
        QCOMPARE(lc2.max, 500.f);

        QCOMPARE(db.signalTable()[2].min, -500.f);
        QCOMPARE(db.signalTable()[2].max, 500.f);
        QCOMPARE(db.signalTable()[3].name, QStringLiteral("Motor Current")); // kind 1 lines are skipped

        const ParameterDefinition &tdc2 = db.entry(db.entriesWithId(QStringLiteral("A1"), 5).first());
        QCOMPARE(db.values().values(db.numberOf(tdc2)), (std::array<float, 4>{20, 20, 20, 20}));

        QCOMPARE(db.flash().caseTitle1, QStringLiteral("HOIST CASE ONE"));
        QCOMPARE(db.flash().caseTitle2, QStringLiteral("HOIST CASE TWO IS LO"));
        QCOMPARE(db.flash().serial.max, 500);
        QCOMPARE(db.flash().serial.step, 10);
        QCOMPARE(db.flash().serial.s, 2);
        QCOMPARE(db.flash().serial.r, 3);
        QVERIFY(db.flash().serial.rangeGiven && db.flash().serial.srGiven && db.flash().serial.unitGiven);
        QVERIFY(db.flash().serial.autoInitMode);
        QCOMPARE(db.flash().name, QStringLiteral("Test firmware"));
    }

    void failedActivationRestoresBuiltins()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The scan appends an entry for a firmware the lists lack; its flash file is broken.
        QVERIFY(QFile::copy(fixturePath(QStringLiteral("e16b_range.KDF")), dir.filePath(QStringLiteral("4865.KDF"))));
        ParameterDatabase db;
        build(db);
        const auto builtin = snapshot(db);
        db.setFlashDirectory(dir.path());
        db.addFirmware(10, 4865, QStringLiteral("04865 Firmware"));
        QVERIFY(db.selectFirmware(4865));
        ScriptedUi ui;
        QVERIFY(!activateParameterTable(db, ui));
        QCOMPARE(ui.texts().last(), QStringLiteral("NOT POSSIBLE TO ACTIVATE SELECTED FLASH FILE!"));
        QCOMPARE(ui.messages.last().kind, Ui::Warning);
        QVERIFY(sameTable(builtin, snapshot(db))); // A1-03 of the first line is back

        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("4865.KDF"))));
        QVERIFY(QFile::copy(fixturePath(QStringLiteral("good.KDF")), dir.filePath(QStringLiteral("4865.KDF"))));
        ui.messages.clear();
        QVERIFY(activateParameterTable(db, ui));
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(db.entry(db.entriesWithId(QStringLiteral("A1"), 3).first()).max, 30.f);
    }

    void missingFileAndJunk()
    {
        ParameterDatabase db;
        build(db);
        ScriptedUi ui;
        FlashFileLoader loader(db, ui);
        QVERIFY(!loader.loadFlashFile(QStringLiteral("/nonexistent/1234.KDF"), true));
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("FILE ERROR!\r/nonexistent/1234.KDF: missing")});
        QCOMPARE(ui.messages.first().kind, Ui::Warning);

        QTemporaryDir dir;
        const QString junk = dir.filePath(QStringLiteral("junk.KDF"));
        {
            QFile f(junk);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray bytes(qsizetype(64) * 1024, '\0');
            QRandomGenerator gen(7);
            for (char &c : bytes)
                c = static_cast<char>(gen.bounded(256));
            f.write(bytes);
            // A parameter section with a 10 MB line.
            f.write("\n[FLASH NO.]\n4865\n[FLASH NAME]\nx\n[FLASH PARAMETERS]\nA1-03,");
            f.write(QByteArray(qsizetype(10) * 1024 * 1024, 'x'));
            f.write("\n");
        }
        const auto before = snapshot(db);
        ui.messages.clear();
        QVERIFY(!loader.loadFlashFile(junk, true));
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(ui.texts().first().startsWith(junk + QLatin1Char(' ')));
        QVERIFY(sameTable(before, snapshot(db)));
    }

    void writesSkeleton()
    {
        QTemporaryDir dir;
        ScriptedUi ui;
        QVERIFY(FlashFileLoader::writeFlashSkeleton(dir.path(), 4359, ui));
        const QString file = dir.filePath(QStringLiteral("4359.KDF"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        QCOMPARE(lines.value(0), QByteArray("[FLASH FILE INFORMATION]\r"));
        QCOMPARE(lines.value(1), QByteArray("FILE TYPE  : KD Series Drive FILE 0.02.00\r"));
        QVERIFY(lines.value(2).startsWith("DATE       : "));
        QCOMPARE(lines.value(4), QByteArray("4359\r"));
        QCOMPARE(lines.value(8), QByteArray("Special software file\r"));

        ParameterDatabase db;
        build(db);
        FlashFileLoader loader(db, ui);
        QVERIFY(loader.loadFlashFile(file, true));
        QCOMPARE(db.flash().number, 4359);
        QCOMPARE(FlashFileLoader::fileNameFor(QString(), 12345), QStringLiteral("12345.KDF"));
        QCOMPARE(FlashFileLoader::fileNameFor(QString(), 7), QStringLiteral("0007.KDF"));

        QVERIFY(!FlashFileLoader::writeFlashSkeleton(dir.filePath(QStringLiteral("missing/dir")), 4359, ui));
        QCOMPARE(ui.texts().last(), QStringLiteral("FILE ERROR!\r") +
                                        dir.filePath(QStringLiteral("missing/dir/4359.KDF")) +
                                        QStringLiteral(": No such file or directory"));
    }
};

QTEST_APPLESS_MAIN(TestFlashFile)
#include "tst_flashfile.moc"
