/*
 * Tests ProgramSettings against an INI file in a fresh temporary folder, one folder per test
 * function. Each test opens QSettings on that file and seeds or inspects keys under SETUP/PRG
 * (options and NSC), SETUP/FHIS (search text and recent files) and SETUP/PROGRAM (installation
 * values). It then checks what load, save, storeValue and the other helpers read or write there.
 * Where a test needs a written store read back, the writing QSettings lives in its own block so it
 * is destroyed, and its contents reach the file, before the reading one opens.
 */
#include "core/programsettings.h"
#include "params/parameterdatabase.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The program options against a private INI store: defaults, text values,
// clamping, recent files and the installation values.
class TestProgramSettings : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row, so each run gets an empty
    // folder; replacing m_dir deletes the previous folder.
    void init();

    void defaultsWhenStoreIsEmpty_data();
    void defaultsWhenStoreIsEmpty();
    void saveWritesTextValuesThatLoadBack();
    void storedOptionText_data();
    void storedOptionText();
    void motor50HzReadsOffWhateverIsStored();
    void nodesToScanIsClamped_data();
    void nodesToScanIsClamped();
    void storeValueWritesOneOption();
    void shellValuesAndSearchText();
    void addRecentFileShiftsAndWritesAllFour();
    void recentMenuShowsEachExistingNameOnce();
    void installationValues();
    void standardFirmwareNumber_data();
    void standardFirmwareNumber();
    void advancedParametersReachTheDatabase();
    void optionCodesComeFromTheTable();

private:
    // Every QSettings opened on this path within one test shares the same file.
    QString iniPath() const { return m_dir->filePath(QStringLiteral("KD.ini")); }
    // Creates an empty file in the test folder; returns its path, or an empty string if it could
    // not be opened for writing.
    QString touch(const QString &name) const;

    // Held by pointer so init can swap in a new folder each time.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestProgramSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestProgramSettings::touch(const QString &name) const
{
    QString path = m_dir->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    return path;
}

// Each row is an option code with the value load must give when the store holds nothing; the row
// tag is the code itself.
void TestProgramSettings::defaultsWhenStoreIsEmpty_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("expected");
    const struct {
        const char *code;
        bool on;
    } table[] = {
        {"L1", true},   {"L2", false},  {"L3", false},  {"L4", true},   {"L5", false},  {"L6", false}, {"L7", true},
        {"L8", true},   {"L9", false},  {"L10", false}, {"L11", false}, {"L12", true},  {"L13", true}, {"L14", true},
        {"L15", false}, {"L16", false}, {"L17", false}, {"L19", false}, {"L20", false}, {"L21", true}, {"L22", false},
        {"L23", false}, {"L24", false}, {"L26", true},  {"L27", false}, {"L28", true},  {"L60", true}, {"ML1", true},
    };
    for (const auto &row : table)
        QTest::newRow(row.code) << QString::fromLatin1(row.code) << row.on;
}

// Setting each field to the opposite of its Default through the pointer-to-member proves load
// writes every field rather than leaving it untouched; NSC falls back to 16.
void TestProgramSettings::defaultsWhenStoreIsEmpty()
{
    QFETCH(QString, code);
    QFETCH(bool, expected);
    ProgramSettings s;
    // Start from the opposite so the load has to set every value.
    for (const ProgramSettings::Option &o : ProgramSettings::options())
        s.*o.field = !o.Default;
    s.nodesToScan = 99;
    QSettings store(iniPath(), QSettings::IniFormat);
    s.load(store);
    QCOMPARE(s.value(code), expected);
    QCOMPARE(s.nodesToScan, 16);
    QVERIFY(ProgramSettings::findOption(code));
    // An empty key list shows load only reads and never writes defaults back.
    QCOMPARE(store.allKeys(), QStringList()); // reading creates nothing
}

// Inverted values are saved as "0"/"1" text; for example L1 (default on) is saved as "0" and NSC
// 200 as "200".
void TestProgramSettings::saveWritesTextValuesThatLoadBack()
{
    ProgramSettings s;
    for (const ProgramSettings::Option &o : ProgramSettings::options())
        s.*o.field = !o.Default;
    s.nodesToScan = 200;
    {
        QSettings store(iniPath(), QSettings::IniFormat);
        s.save(store);
        QCOMPARE(store.status(), QSettings::NoError);
    }

    QSettings store(iniPath(), QSettings::IniFormat);
    QCOMPARE(store.value(QStringLiteral("SETUP/PRG/L1")), QVariant(QStringLiteral("0")));
    QCOMPARE(store.value(QStringLiteral("SETUP/PRG/L2")), QVariant(QStringLiteral("1")));
    QCOMPARE(store.value(QStringLiteral("SETUP/PRG/L60")), QVariant(QStringLiteral("0")));
    QCOMPARE(store.value(QStringLiteral("SETUP/PRG/ML1")), QVariant(QStringLiteral("0")));
    QCOMPARE(store.value(QStringLiteral("SETUP/PRG/NSC")), QVariant(QStringLiteral("200")));
    // Only the listed options exist.
    QVERIFY(!store.contains(QStringLiteral("SETUP/PRG/L18")));
    QVERIFY(!store.contains(QStringLiteral("SETUP/PRG/L25")));

    ProgramSettings back;
    back.load(store);
    for (const ProgramSettings::Option &o : ProgramSettings::options()) {
        // L24 is the one exception: it defaults off, is saved as "1", yet load always sets it
        // false (see motor50HzReadsOffWhateverIsStored).
        const bool expected = QLatin1String(o.code) == QLatin1String("L24") ? false : !o.Default;
        QVERIFY2(back.*o.field == expected, o.code);
    }
    QCOMPARE(back.nodesToScan, 200);
}

// Text rules: any nonzero number counts as on, blanks are trimmed, "true"/"false" are read as
// such, and unparseable or empty text falls back to the option's default (L4 and L21 on, L5 off).
void TestProgramSettings::storedOptionText_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("one") << "L2"
                         << "1" << true;
    QTest::newRow("zero") << "L1"
                          << "0" << false;
    QTest::newRow("other number") << "L2"
                                  << "5" << true;
    QTest::newRow("blanks") << "L2"
                            << " 1 " << true;
    QTest::newRow("true") << "L27"
                          << "true" << true;
    QTest::newRow("false") << "L60"
                           << "false" << false;
    QTest::newRow("garbage default on") << "L4"
                                        << "yes please" << true;
    QTest::newRow("garbage default off") << "L5"
                                         << "x" << false;
    QTest::newRow("empty default on") << "L21"
                                      << "" << true;
}

void TestProgramSettings::storedOptionText()
{
    QFETCH(QString, code);
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QSettings store(iniPath(), QSettings::IniFormat);
    store.setValue(ProgramSettings::optionKey(code), text);
    ProgramSettings s;
    // Starting from the opposite of the expected value means a load that ignored the key would
    // fail.
    s.setValue(code, !expected);
    s.load(store);
    QCOMPARE(s.value(code), expected);
    // The static readOption must interpret the text the same way load does.
    QCOMPARE(ProgramSettings::readOption(store, code), expected);
}

// Whatever text L24 holds, load clears motor50Hz, but readOption still reports the stored choice.
void TestProgramSettings::motor50HzReadsOffWhateverIsStored()
{
    QSettings store(iniPath(), QSettings::IniFormat);
    store.setValue(QStringLiteral("SETUP/PRG/L24"), QStringLiteral("1"));
    ProgramSettings s;
    s.load(store);
    QCOMPARE(s.motor50Hz, false);
    // The stored choice itself is left alone.
    QCOMPARE(ProgramSettings::readOption(store, QStringLiteral("L24")), true);
}

// NSC is clamped to 1..254: 300 and 255 give 254, 0 and -7 give 1; a missing or non-numeric value
// gives 16.
void TestProgramSettings::nodesToScanIsClamped_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("missing") << QVariant() << 16;
    QTest::newRow("300") << QVariant(QStringLiteral("300")) << 254;
    QTest::newRow("254") << QVariant(QStringLiteral("254")) << 254;
    QTest::newRow("255") << QVariant(QStringLiteral("255")) << 254;
    QTest::newRow("0") << QVariant(QStringLiteral("0")) << 1;
    QTest::newRow("-7") << QVariant(QStringLiteral("-7")) << 1;
    QTest::newRow("1") << QVariant(QStringLiteral("1")) << 1;
    QTest::newRow("42") << QVariant(QStringLiteral("42")) << 42;
    QTest::newRow("not a number") << QVariant(QStringLiteral("many")) << 16;
}

void TestProgramSettings::nodesToScanIsClamped()
{
    QFETCH(QVariant, stored);
    QFETCH(int, expected);
    QSettings store(iniPath(), QSettings::IniFormat);
    if (stored.isValid())
        store.setValue(QStringLiteral("SETUP/PRG/NSC"), stored);
    ProgramSettings s;
    // Preset to 77 so a missing key must produce 16 rather than keep the old value.
    s.nodesToScan = 77;
    s.load(store);
    QCOMPARE(s.nodesToScan, expected);
    QCOMPARE(ProgramSettings::readNodesToScan(store), expected);
}

// storeValue both sets the field and writes exactly that one key as "0"/"1" text.
void TestProgramSettings::storeValueWritesOneOption()
{
    QSettings store(iniPath(), QSettings::IniFormat);
    ProgramSettings s;
    s.storeValue(store, QStringLiteral("L12"), false);
    QCOMPARE(s.showScanResults, false);
    QCOMPARE(store.allKeys(), QStringList{QStringLiteral("SETUP/PRG/L12")});
    QCOMPARE(store.value(QStringLiteral("SETUP/PRG/L12")), QVariant(QStringLiteral("0")));

    // A code that is no option changes nothing.
    s.storeValue(store, QStringLiteral("L18"), true);
    QCOMPARE(store.allKeys().size(), 1);
    QCOMPARE(s.value(QStringLiteral("L18")), false);
}

// loadShellValues reads only the shell's subset of options plus the search text and the four
// recent files; a missing H2 comes back as an empty string.
void TestProgramSettings::shellValuesAndSearchText()
{
    {
        QSettings store(iniPath(), QSettings::IniFormat);
        store.setValue(QStringLiteral("SETUP/PRG/ML1"), QStringLiteral("0"));
        store.setValue(QStringLiteral("SETUP/PRG/L1"), QStringLiteral("1"));
        store.setValue(QStringLiteral("SETUP/PRG/L9"), QStringLiteral("1"));
        store.setValue(QStringLiteral("SETUP/PRG/L10"), QStringLiteral("1"));
        store.setValue(QStringLiteral("SETUP/PRG/L2"), QStringLiteral("1"));
        store.setValue(QStringLiteral("SETUP/FHIS/SF"), QStringLiteral("Motor+Current"));
        store.setValue(QStringLiteral("SETUP/FHIS/H1"), QStringLiteral("/data/a.KDS"));
        store.setValue(QStringLiteral("SETUP/FHIS/H3"), QStringLiteral("/data/c.KDS"));
    }
    QSettings store(iniPath(), QSettings::IniFormat);
    ProgramSettings s;
    s.loadShellValues(store);
    QCOMPARE(s.firstRun, false);
    QCOMPARE(s.standardSoftware, true);
    QCOMPARE(s.transparentSoftware, true);
    QCOMPARE(s.showListMenu, true);
    QCOMPARE(s.showEventLog, false);
    QCOMPARE(s.confirmDriveParameterChange, false); // not one of the shell's values
    QCOMPARE(s.lastSearchText, QStringLiteral("Motor+Current"));
    QCOMPARE(s.recentFiles[0], QStringLiteral("/data/a.KDS"));
    QCOMPARE(s.recentFiles[1], QString());
    QCOMPARE(s.recentFiles[2], QStringLiteral("/data/c.KDS"));

    s.lastSearchText = QStringLiteral("Hz");
    // saveSearchText writes SETUP/FHIS/SF, which loadHistory reads back on a separate object.
    s.saveSearchText(store);
    ProgramSettings back;
    back.loadHistory(store);
    QCOMPARE(back.lastSearchText, QStringLiteral("Hz"));
}

// Each add puts the new name at index 0 and shifts the rest down, so after five adds "a.KDS" has
// fallen off the four-entry list.
void TestProgramSettings::addRecentFileShiftsAndWritesAllFour()
{
    QSettings store(iniPath(), QSettings::IniFormat);
    ProgramSettings s;
    for (const char *name : {"a.KDS", "b.KDS", "c.KDS", "d.KDS", "e.KDS"})
        s.addRecentFile(store, QLatin1String(name));
    const QStringList expected{"e.KDS", "d.KDS", "c.KDS", "b.KDS"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(s.recentFiles[i], expected[i]);
        QCOMPARE(store.value(QStringLiteral("SETUP/FHIS/H%1").arg(i + 1)), QVariant(expected[i]));
    }

    // The first add writes all four, empty ones included.
    QSettings fresh(m_dir->filePath(QStringLiteral("fresh.ini")), QSettings::IniFormat);
    ProgramSettings t;
    // A single add on an empty store still writes H1..H4, so H4 exists with an empty value.
    t.addRecentFile(fresh, QStringLiteral("x.KDS"));
    QCOMPARE(fresh.value(QStringLiteral("SETUP/FHIS/H1")), QVariant(QStringLiteral("x.KDS")));
    QVERIFY(fresh.contains(QStringLiteral("SETUP/FHIS/H4")));
    QCOMPARE(fresh.value(QStringLiteral("SETUP/FHIS/H4")).toString(), QString());
}

// Recent list after the adds: [a, b, gone, a]. The menu blanks gone (missing file) and the last a
// (a repeat of entry 0), giving [a, b, "", ""].
void TestProgramSettings::recentMenuShowsEachExistingNameOnce()
{
    const QString a = touch(QStringLiteral("a.KDS"));
    const QString b = touch(QStringLiteral("b.KDS"));
    QVERIFY(!a.isEmpty() && !b.isEmpty() && !touch(QStringLiteral("*x.KDS")).isEmpty());
    QSettings store(iniPath(), QSettings::IniFormat);
    ProgramSettings s;
    s.addRecentFile(store, a);
    s.addRecentFile(store, m_dir->filePath(QStringLiteral("gone.KDS")));
    s.addRecentFile(store, b);
    s.addRecentFile(store, a); // already listed: the older entry is hidden
    const auto menu = s.rebuildRecentMenu();
    QCOMPARE(menu[0], a);
    QCOMPARE(menu[1], b);
    QCOMPARE(menu[2], QString()); // missing file
    QCOMPARE(menu[3], QString()); // repeats entry 1
    // The list itself keeps all four names.
    QCOMPARE(s.recentFiles[3], a);

    // A name beginning with "*" is never offered, even when such a file exists
    // (relative to the working folder here); nor is a folder.
    const QString oldCurrent = QDir::currentPath();
    // The working folder is switched so the relative "*x.KDS" resolves to the file just created.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    QVERIFY(QFileInfo::exists(QStringLiteral("*x.KDS")));
    ProgramSettings t;
    t.recentFiles = {QStringLiteral("*x.KDS"), m_dir->path(), QString(), QStringLiteral("b.KDS")};
    const auto menu2 = t.rebuildRecentMenu();
    // The working folder is restored before the comparisons, because a failing QCOMPARE returns
    // from the test at once.
    QDir::setCurrent(oldCurrent);
    QCOMPARE(menu2[0], QString());
    QCOMPARE(menu2[1], QString());
    QCOMPARE(menu2[2], QString());
    QCOMPARE(menu2[3], QStringLiteral("b.KDS"));
}

// writeInstallation returns true when it wrote: VERSION "0.02.00" and INSTALLPATH in native
// separators.
void TestProgramSettings::installationValues()
{
    {
        QSettings store(iniPath(), QSettings::IniFormat);
        QVERIFY(ProgramSettings::writeInstallation(store, m_dir->path()));
    }
    QSettings store(iniPath(), QSettings::IniFormat);
    QCOMPARE(store.value(QStringLiteral("SETUP/PROGRAM/VERSION")), QVariant(QStringLiteral("0.02.00")));
    QCOMPARE(store.value(QStringLiteral("SETUP/PROGRAM/INSTALLPATH")).toString(),
             QDir::toNativeSeparators(m_dir->path()));

    // The next start finds both in place and leaves the file alone; a moved
    // program or another version is written again.
    QVERIFY(!ProgramSettings::writeInstallation(store, m_dir->path()));
    // A different stored version makes it write again and restore "0.02.00".
    store.setValue(QStringLiteral("SETUP/PROGRAM/VERSION"), QStringLiteral("0.01.00"));
    QVERIFY(ProgramSettings::writeInstallation(store, m_dir->path()));
    QCOMPARE(store.value(QStringLiteral("SETUP/PROGRAM/VERSION")), QVariant(QStringLiteral("0.02.00")));
    QVERIFY(ProgramSettings::writeInstallation(store, m_dir->path() + QStringLiteral("/moved")));
    QCOMPARE(store.value(QStringLiteral("SETUP/PROGRAM/INSTALLPATH")).toString(),
             QDir::toNativeSeparators(m_dir->path() + QStringLiteral("/moved")));
}

// Only standard together with transparent gives firmware number 1; every other combination gives
// 0.
void TestProgramSettings::standardFirmwareNumber_data()
{
    QTest::addColumn<bool>("standard");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<int>("expected");
    QTest::newRow("standard") << true << false << 0;
    QTest::newRow("standard transparent") << true << true << 1;
    QTest::newRow("transparent alone") << false << true << 0;
    QTest::newRow("neither") << false << false << 0;
}

void TestProgramSettings::standardFirmwareNumber()
{
    QFETCH(bool, standard);
    QFETCH(bool, transparent);
    QFETCH(int, expected);
    ProgramSettings s;
    s.standardSoftware = standard;
    s.transparentSoftware = transparent;
    QCOMPARE(s.standardFirmwareNumber(), expected);
}

// The definition needs access level 1 and is enabled in all four modes for software set 0, which
// matches the database's software index, so only the advanced switch decides availability.
void TestProgramSettings::advancedParametersReachTheDatabase()
{
    ParameterDatabase db;
    ParameterDefinition advanced;
    advanced.accessLevel = 1;
    advanced.softwareSet.set(0);
    advanced.enabledInMode = {1, 1, 1, 1};
    db.setSoftwareIndex(0);

    QSettings store(iniPath(), QSettings::IniFormat);
    ProgramSettings s;
    // The empty store leaves L15 at its default (off), so the advanced definition is hidden.
    s.load(store);
    db.setAdvancedParameters(s.advancedParameters);
    QCOMPARE(db.advancedParameters(), false);
    QVERIFY(!db.isAvailable(advanced));

    // Storing "1" for L15 and loading again turns advancedParameters on and makes the definition
    // available.
    store.setValue(QStringLiteral("SETUP/PRG/L15"), QStringLiteral("1"));
    s.load(store);
    db.setAdvancedParameters(s.advancedParameters);
    QCOMPARE(db.advancedParameters(), true);
    QVERIFY(db.isAvailable(advanced));
}

// codeOf maps a field pointer to its code through the options table, and findOption maps a code
// back to the field.
void TestProgramSettings::optionCodesComeFromTheTable()
{
    QCOMPARE(ProgramSettings::codeOf(&ProgramSettings::showScanResults), QStringLiteral("L12"));
    QCOMPARE(ProgramSettings::codeOf(&ProgramSettings::overviewAfterRead), QStringLiteral("L7"));
    QCOMPARE(ProgramSettings::codeOf(&ProgramSettings::firstRun), QStringLiteral("ML1"));
    QCOMPARE(ProgramSettings::findOption(QStringLiteral("L12"))->field, &ProgramSettings::showScanResults);
}

// Builds a main with a QCoreApplication and no GUI; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestProgramSettings)
#include "tst_programsettings.moc"
