// Trend files: the writer's exact lines, the reader's two passes over good
// and damaged files, loading with a switch of the drive selection, and saving.

#include "params/drivemodel.h"
#include "trend/trendfile.h"
#include "trend/trendkeys.h"
#include "trendfixture.h"

#include <QtTest>

#include <cmath>

namespace {
// The same path helper as in the export test: a bare name joined to the trend folder of the test
// data.
QString fixture(const QString &name)
{
    return QStringLiteral(KD_TEST_DATA "/trend/") + name;
}
} // namespace

// Each slot builds its own reader, ScriptedUi or fixture, so messages and answers do not carry
// over between slots; only the settings folder is shared.
class TestTrendFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;

private slots:
    void initTestCase() { DriveFixture::isolateSettings(m_settings.path()); }

    void writerLines()
    {
        // Signal indexes are right-aligned in two characters; 101 is wider and takes three, with
        // nothing cut off.
        QCOMPARE(TrendFileWriter::signalsLine({3, 0, 0, 0, 0, 0}), QByteArray("S1= 3;S2= 0;S3= 0;S4= 0;S5= 0;S6= 0;"));
        QCOMPARE(TrendFileWriter::signalsLine({3, 12, 0, 0, 0, 101}),
                 QByteArray("S1= 3;S2=12;S3= 0;S4= 0;S5= 0;S6=101;"));
        // Selected entries print with two decimals after the letter and index; V6, the one not
        // selected, prints as a bare 0.
        QCOMPARE(TrendFileWriter::scalingLine('V', {-200, 0, 1.5, 0, 0, 0}, {true, true, true, true, true, false}),
                 QByteArray("V1=-200.00;V2=0.00;V3=1.50;V4=0.00;V5=0.00;V6=0;"));
        QCOMPARE(TrendFileWriter::unitsLine({"Hz", "A", "", "", "%", "rpm/s"}),
                 QByteArray("U1=Hz;U2=A;U3=;U4=;U5=%;U6=rpm/s;"));
        // Each value takes 12 characters: "S1=", eight right-aligned characters with two decimals,
        // and ";". Six of them make 72, and "TM=hh:mm:ss:zzz;" adds 16, giving 88.
        const QByteArray data = TrendFileWriter::dataLine({12.3, -1, 0, 400, 99999.99, -9999.99}, QTime(9, 5, 7, 42));
        QCOMPARE(data, QByteArray("S1=   12.30;S2=   -1.00;S3=    0.00;S4=  400.00;S5=99999.99;S6=-9999.99;"
                                  "TM=09:05:07:042;"));
        QCOMPARE(data.size(), 88);
        // Too wide for its field: the line grows and its separators move.
        QVERIFY(TrendFileWriter::dataLine({100000, 0, 0, 0, 0, 0}, QTime(1, 0)).size() > 88);
    }

    // readTrendFile is the first pass: it checks the header and counts the data lines into data.
    // loadTrendFile is the second pass: given that data, it turns the lines into samples.
    void readsGoodFileInTwoPasses()
    {
        ScriptedUi ui;
        TrendFileReader reader(ui);
        TrendFileData data;
        QVERIFY(reader.readTrendFile(fixture(QStringLiteral("good.KDO")), &data));
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(data.dataLines, 3);
        // The drive type is kept as a code and compared through parseCatalogueCode; the flash
        // number reads as 0 for this file.
        QCOMPARE(data.kvaCode, parseCatalogueCode(QStringLiteral("M300P37")));
        QCOMPARE(data.firmwareNumber, 0);
        QCOMPARE(data.signalIndexes, (std::array<int, 6>{2, 3, 0, 0, 0, 0}));
        QCOMPARE(data.maximum[1], 20.5);
        QCOMPARE(data.units[0], QStringLiteral("Hz"));
        QVERIFY(data.millisecondStamps);
        QVector<TrendSample> samples;
        QVERIFY(reader.loadTrendFile(fixture(QStringLiteral("good.KDO")), data, &samples));
        QCOMPARE(samples.size(), 3);
        QCOMPARE(samples[1].values[0], 13.0);
        QCOMPARE(samples[2].values[1], 3.6);
        // Sample times are seconds since the epoch, held as doubles, so 250 ms between samples is
        // 0.25.
        QCOMPARE(samples[1].time - samples[0].time, 0.25);
        // The expected day comes from the file's last-modified date, and the time of day, 10:00,
        // from its first line.
        const QDate day = QFileInfo(fixture(QStringLiteral("good.KDO"))).lastModified().date();
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(qint64(samples[0].time * 1000)), QDateTime(day, QTime(10, 0)));
    }

    // A bracketed line that is no section header, amid the data: both passes
    // pass over it and read every data line, the second the same as the first.
    void unknownBracketLineAmidData()
    {
        QFile good(fixture(QStringLiteral("good.KDO")));
        QVERIFY(good.open(QIODevice::ReadOnly));
        QByteArray bytes = good.readAll();
        // The marker goes just before the second data line; second > 0 proves the text was found
        // and is not at the very start.
        const qsizetype second = bytes.indexOf("S1=   13.00");
        QVERIFY(second > 0);
        bytes.insert(second, "[NOTE]\r\n");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("note.KDO"));
        QFile out(path);
        // Both the open and a write of every byte must succeed, or the reader would see a shorter
        // file.
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        out.close();
        ScriptedUi ui;
        TrendFileReader reader(ui);
        TrendFileData data;
        QVERIFY(reader.readTrendFile(path, &data));
        QCOMPARE(data.dataLines, 3);
        QVector<TrendSample> samples;
        QVERIFY(reader.loadTrendFile(path, data, &samples));
        QCOMPARE(samples.size(), 3);
        QVERIFY(ui.messages.isEmpty());
    }

    // Each row gives a fixture, the expected result of the first pass, and every message in the
    // order shown; the file with signals before its drive type yields two messages.
    void damagedFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("texts");
        QTest::addRow("junk") << "junk.KDO" << false << QStringList{"Drive Type Information Missing!"};
        QTest::addRow("data before signals")
            << "data-before-signals.KDO" << false << QStringList{" Signal Information must be before osc.data!"};
        QTest::addRow("signals before the drive type")
            << "signals-before-drive-type.KDO" << false
            << QStringList{"Flash number Information must be set before parameter section!, file transfer aborted!",
                           "Drive Type Information must be set before parameter section!, file transfer aborted!"};
        QTest::addRow("value too wide") << "value-too-wide.KDO" << false
                                        << QStringList{"Error Trend Recorder data , line : 40!"};
        QTest::addRow("bad minimum") << "bad-min-line.KDO" << false
                                     << QStringList{"Error Trend Recorder Minimum Scaling Value line : 28!"};
        QTest::addRow("short maximum") << "short-max-line.KDO" << false
                                       << QStringList{"Error Trend Recorder Maximum Scaling Value line : 28!"};
        QTest::addRow("bad signals") << "bad-signals-line.KDO" << false
                                     << QStringList{"Error Trend Recorder signal data , line : 24!"};
        QTest::addRow("bad flash number")
            << "bad-flash-line.KDO" << false << QStringList{"FLASH NO. line Error, file transfer aborted!"};
        QTest::addRow("bad drive type") << "bad-drive-type.KDO" << false
                                        << QStringList{"DRIVE TYPE line Error, file transfer aborted!"};
        QTest::addRow("no drive type") << "no-drive-type.KDO" << false
                                       << QStringList{"Drive Type Information Missing!"};
        QTest::addRow("no signals") << "no-signals.KDO" << false << QStringList{"Signal information missing!"};
        QTest::addRow("lower case, no time") << "lowercase-no-time.KDO" << true << QStringList{};
        // For a missing file, the expected message is the fixed heading, a carriage return, the
        // full path and ": missing".
        QTest::addRow("missing file") << "absent.KDO" << false
                                      << QStringList{"TREND RECORDER DATA FILE ERROR!\r" +
                                                     fixture(QStringLiteral("absent.KDO")) + ": missing"};
    }
    void damagedFiles()
    {
        QFETCH(QString, file);
        QFETCH(bool, ok);
        QFETCH(QStringList, texts);
        ScriptedUi ui;
        TrendFileReader reader(ui);
        TrendFileData data;
        // Only the first pass runs. The messages are compared as a whole list, so an extra or
        // reordered message fails too.
        QCOMPARE(reader.readTrendFile(fixture(file), &data), ok);
        QStringList shown;
        for (const ScriptedUi::Message &m : ui.messages)
            shown << m.text;
        QCOMPARE(shown, texts);
        // Line errors offer OK and Cancel; Cancel also aborts.
        for (const ScriptedUi::Message &m : ui.messages) {
            if (m.text.startsWith(QLatin1String("Error Trend Recorder"))) {
                QCOMPARE(m.kind, Ui::Confirmation);
                QCOMPARE(m.buttons, int(Ui::Ok | Ui::Cancel));
            } else {
                // Every other message must be an error or a warning, never a question.
                QVERIFY(m.kind == Ui::Error || m.kind == Ui::Warning);
            }
        }
    }

    // The reader, data and samples are reused for the second file, so a second read and load must
    // work on objects that are already filled.
    void synthesisedAndSecondTimes()
    {
        ScriptedUi ui;
        TrendFileReader reader(ui);
        TrendFileData data;
        QVERIFY(reader.readTrendFile(fixture(QStringLiteral("lowercase-no-time.KDO")), &data));
        QCOMPARE(data.dataLines, 3);
        // The file has no time stamps, so millisecondStamps stays false and the second pass
        // supplies the times itself.
        QVERIFY(!data.millisecondStamps);
        QVector<TrendSample> samples;
        QVERIFY(reader.loadTrendFile(fixture(QStringLiteral("lowercase-no-time.KDO")), data, &samples));
        QCOMPARE(samples.size(), 3);
        // 0.000001 days apart from midnight.
        QVERIFY(std::abs((samples[2].time - samples[0].time) - 2 * 0.0864) < 1e-6);
        QVERIFY(reader.readTrendFile(fixture(QStringLiteral("seconds-time.KDO")), &data));
        QVERIFY(reader.loadTrendFile(fixture(QStringLiteral("seconds-time.KDO")), data, &samples));
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(qint64(samples[0].time * 1000)).time(), QTime(23, 59, 58));
        // The seconds file starts at 23:59:58 local time, and its samples are also 0.0864 s apart.
        QVERIFY(std::abs((samples[1].time - samples[0].time) - 0.0864) < 1e-6);
    }

    // A recording past midnight goes on into the next day; a time that goes
    // back otherwise is a damaged file, and the message says so.
    void pastMidnightGoesOnNextDay()
    {
        ScriptedUi ui;
        TrendFileReader reader(ui);
        TrendFileData data;
        QVERIFY(reader.readTrendFile(fixture(QStringLiteral("past-midnight.KDO")), &data));
        QVector<TrendSample> samples;
        QVERIFY(reader.loadTrendFile(fixture(QStringLiteral("past-midnight.KDO")), data, &samples));
        QCOMPARE(samples.size(), 2);
        // 23:59:59.900 to 00:00:00.100 is 0.2 s only if the second sample's date moves on by one
        // day.
        QVERIFY(std::abs((samples[1].time - samples[0].time) - 0.2) < 1e-6);
        // Rounding before the cast matters: a product a hair below a whole millisecond, such as
        // ...899.9999, would otherwise truncate to the millisecond before.
        const QDateTime first = QDateTime::fromMSecsSinceEpoch(qint64(std::round(samples[0].time * 1000)));
        const QDateTime second = QDateTime::fromMSecsSinceEpoch(qint64(std::round(samples[1].time * 1000)));
        QCOMPARE(first.time(), QTime(23, 59, 59, 900));
        QCOMPARE(second.time(), QTime(0, 0, 0, 100));
        QCOMPARE(second.date(), first.date().addDays(1));
        QVERIFY(ui.messages.isEmpty());

        // The first pass accepts this file. Only the second finds the time going back, so it
        // fails, leaves samples empty and shows one message.
        QVERIFY(reader.readTrendFile(fixture(QStringLiteral("time-goes-back.KDO")), &data));
        QVERIFY(!reader.loadTrendFile(fixture(QStringLiteral("time-goes-back.KDO")), data, &samples));
        QVERIFY(samples.isEmpty());
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(ui.messages.last().text.contains(QLatin1String("its time goes back at line")));
    }

    void unitsKeepThreeCharacters()
    {
        ScriptedUi ui;
        TrendFileReader reader(ui);
        TrendFileData data;
        QVERIFY(reader.readTrendFile(fixture(QStringLiteral("unit-five.KDO")), &data));
        // The unit in this file is longer than three characters, and only the first three are
        // kept.
        QCOMPARE(data.units[0], QStringLiteral("rpm"));
    }

    void specialScalingAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addRow("yes") << int(Ui::Yes);
        QTest::addRow("no") << int(Ui::No);
    }
    void specialScalingAsks()
    {
        QFETCH(int, answer);
        ScriptedUi ui;
        // The single queued answer goes to the one question the reader asks.
        ui.answers = {Ui::Button(answer)};
        TrendFileReader reader(ui);
        TrendFileData data;
        QVERIFY(reader.readTrendFile(fixture(QStringLiteral("special-scaling.KDO")), &data));
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].text, QStringLiteral("This trend file contains special scaling, would you like to "
                                                     "activate the special scaling?"));
        // scaleActive comes from the file whatever the answer; only activateScaling follows the
        // answer.
        QVERIFY(data.scaleActive[0]);
        QVERIFY(!data.scaleActive[1]);
        QCOMPARE(data.activateScaling, answer == Ui::Yes);
    }

    void cancelOnALineErrorAborts()
    {
        ScriptedUi ui;
        // Cancel answers the line-error confirmation; the read then fails and aborted() reports
        // it.
        ui.answers = {Ui::Cancel};
        TrendFileReader reader(ui);
        TrendFileData data;
        QVERIFY(!reader.readTrendFile(fixture(QStringLiteral("value-too-wide.KDO")), &data));
        QVERIFY(reader.aborted());
    }

    // A file cut at any byte: a message or a shorter recording, never a crash.
    void truncatedAtEveryByte()
    {
        QFile good(fixture(QStringLiteral("good.KDO")));
        QVERIFY(good.open(QIODevice::ReadOnly));
        const QByteArray all = good.readAll();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cut.KDO"));
        int accepted = 0;
        // n runs from 0 to the full size inclusive, so both the empty file and the whole file are
        // tried.
        for (int n = 0; n <= all.size(); ++n) {
            QFile cut(path);
            QVERIFY(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
            cut.write(all.left(n));
            cut.close();
            ScriptedUi ui;
            TrendFileReader reader(ui);
            TrendFileData data;
            // An accepted prefix must raise no message and load exactly as many samples as the
            // first pass counted; a rejected prefix must show at least one message.
            if (reader.readTrendFile(path, &data)) {
                ++accepted;
                QVERIFY(ui.messages.isEmpty());
                QVector<TrendSample> samples;
                QVERIFY(reader.loadTrendFile(path, data, &samples));
                QCOMPARE(int(samples.size()), data.dataLines);
            } else {
                QVERIFY(!ui.messages.isEmpty());
            }
        }
        // At least one prefix must be accepted, so a reader that rejects everything fails here.
        QVERIFY(accepted > 0);
    }

    void oneLongLineDoesNotGrowTheReader()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.KDO"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[DRIVE TYPE]\r\n");
        // Eight MiB of one letter, with no line break, follows the drive-type header.
        f.write(QByteArray(qsizetype(8) * 1024 * 1024, 'M'));
        f.close();
        ScriptedUi ui;
        TrendFileReader reader(ui);
        TrendFileData data;
        QVERIFY(!reader.readTrendFile(path, &data));
        // Cut to a bounded length it is no 7-character code: read as 0, as any such text.
        QCOMPARE(ui.messages.value(0).text, QStringLiteral("Firmware Version missing!"));
    }

    // ---- through the recorder (offline: playback only)

    void loadSwitchesTheDriveSelection()
    {
        // Writes a file for another drive model and firmware, then opens it. The selection must
        // switch to both, the signal list must be rebuilt once, and the four lines must come back.
        TrendFixture fx;
        QVERIFY(fx.startOffline());
        ParameterDatabase &db = fx.drive.state.db;
        const quint32 before = db.selectedKvaCode();
        // Another model of the list, and a built-in firmware other than the active one.
        quint32 other = 0;
        for (const DriveModel &m : db.models())
            if (m.kvaCode != before && catalogueCode(m.kvaCode).size() == 7) {
                other = m.kvaCode;
                break;
            }
        QVERIFY(other != 0);
        // value(2) is the third built-in firmware, or a default entry when the list is shorter;
        // the next check makes sure it differs from the active one.
        const quint16 firmware = db.firmwares().value(2).number;
        QVERIFY(firmware != db.selectedFirmware());
        TrendFileHeader h;
        h.catalogueCode = catalogueCode(other);
        h.firmwareNumber = firmware;
        h.signalIndexes = {2, 0, 0, 0, 0, 0};
        const QString path = fx.temp.filePath(QStringLiteral("other.KDO"));
        TrendFileWriter w;
        QVERIFY(w.writeHeader(path, h, QStringLiteral("12/13/26")));
        TrendFileScaling s;
        // Every channel is selected, and channel 0 has a full scale of 50. The lines are 100 ms
        // apart, with values 10 to 13.
        s.selected.fill(true);
        s.full[0] = 50;
        for (int i = 0; i < 4; ++i)
            QCOMPARE(w.writeLine({10.0 + i, 0, 0, 0, 0, 0}, QTime(8, 0, 0, 100 * i), s),
                     TrendFileWriter::LineResult::Written);
        QVERIFY(w.close());
        TrendRecorder &r = *fx.recorder;
        r.setPlaybackOnly(true);
        // The spy is attached just before the open, so it counts only the rebuilds the open
        // causes.
        QSignalSpy rebuilt(&r, &TrendRecorder::signalListRebuilt);
        QVERIFY(r.openRecording(path, false));
        QVERIFY(fx.drive.ui.messages.isEmpty());
        QCOMPARE(db.selectedKvaCode(), other);
        QCOMPARE(db.selectedFirmware(), firmware);
        QCOMPARE(rebuilt.count(), 1);
        QCOMPARE(r.points().size(), 4);
        QCOMPARE(r.points()[3].values[0], 13.0);
        // Channels whose header index is 0 hold NaN rather than 0.
        QVERIFY(std::isnan(r.points()[3].values[1]));
        QCOMPARE(r.channel(0).choice, 2);
        QCOMPARE(r.channel(0).fullScale, 50.0);
        QVERIFY(r.playbackLoaded());
        QVERIFY(r.playbackCaption().startsWith(
            QStringLiteral("Trend Recorder Vantrel KD Series Orvex Software : other.KDO : ")));
    }

    // A recording made while the motor voltage's full scale was taken as
    // register 9601 / 10 (23 V for a 230 V motor) opens with the scale its
    // file stored: the file is played back as it was recorded.
    void olderRecordingKeepsItsStoredFullScale()
    {
        // The stored full scale of 23 is kept, not recomputed: 115 charts as 115 / 23 × 100 = 500,
        // and channel 1's value charts as 50 against its 60.
        TrendFixture fx;
        QVERIFY(fx.startOffline());
        TrendRecorder &r = *fx.recorder;
        r.setPlaybackOnly(true);
        QVERIFY(r.openRecording(fixture(QStringLiteral("motor-voltage-tenths.KDO")), false));
        QVERIFY(fx.drive.ui.messages.isEmpty());
        QCOMPARE(r.channel(0).name, QStringLiteral("Motor Voltage"));
        QCOMPARE(r.channel(0).fullScale, 23.0);
        QCOMPARE(r.channel(1).fullScale, 60.0);
        QCOMPARE(r.points().size(), 3);
        QCOMPARE(r.points()[0].values[0], 115.0);
        QCOMPARE(r.chartValue(0, r.points()[0].values[0]), 500.0);
        QCOMPARE(r.chartValue(1, r.points()[0].values[1]), 50.0);
    }

    void unsupportedSelectionKeepsTheChart()
    {
        // Open failures caught in the first pass or by the selection check leave the previous
        // three points; a failure in the second pass empties the chart.
        TrendFixture fx;
        QVERIFY(fx.startOffline());
        TrendRecorder &r = *fx.recorder;
        QVERIFY(r.openRecording(fixture(QStringLiteral("good.KDO")), false));
        QCOMPARE(r.points().size(), 3);
        const quint32 kva = fx.drive.state.db.selectedKvaCode();
        // The flash number is unknown, so the drive selection stays as it was.
        QVERIFY(!r.openRecording(fixture(QStringLiteral("unknown-flash.KDO")), false));
        QCOMPARE(fx.drive.ui.messages.last().text, QStringLiteral("FLASH NUMBER NOT SUPPORTED by PROGRAM!"));
        QCOMPARE(fx.drive.state.db.selectedKvaCode(), kva);
        QCOMPARE(r.points().size(), 3); // what was on screen stays
        QVERIFY(!r.openRecording(fixture(QStringLiteral("junk.KDO")), false));
        QCOMPARE(fx.drive.ui.messages.last().text, QStringLiteral("File contains no data!"));
        QCOMPARE(r.points().size(), 3);
        QVERIFY(!r.openRecording(fixture(QStringLiteral("no-data.KDO")), false));
        QCOMPARE(fx.drive.ui.messages.last().text, QStringLiteral("File contains no data!"));
        QVERIFY(!r.openRecording(fixture(QStringLiteral("time-goes-back.KDO")), false));
        QVERIFY(fx.drive.ui.messages.last().text.contains(QLatin1String("its time goes back")));
        QVERIFY(r.points().isEmpty()); // a failed second pass leaves the chart empty
        QVERIFY(r.openRecording(fixture(QStringLiteral("past-midnight.KDO")), false));
        QCOMPARE(r.points().size(), 2);
        // The fixed temp file name has not been written in this fixture, so opening it fails with
        // the message below.
        QVERIFY(!r.openRecording(fx.temp.filePath(TrendKeys::TempFileName), true));
        QCOMPARE(fx.drive.ui.messages.last().text, QStringLiteral("Data File does not exist"));
    }

    void savingAsksAndKeepsTheOldFileOnFailure()
    {
        TrendFixture fx;
        QVERIFY(fx.startOffline());
        TrendRecorder &r = *fx.recorder;
        // Nothing recorded yet.
        r.saveRecordingCommand();
        QCOMPARE(fx.drive.ui.messages.last().text, QStringLiteral("No recording to save!"));
        QCOMPARE(fx.drive.ui.messages.last().buttons, int(Ui::Yes));

        // A playback file from an earlier run counts as unsaved.
        QFile::copy(fixture(QStringLiteral("good.KDO")), r.tempFilePath());
        fx.makeRecorder();
        TrendRecorder &r2 = *fx.recorder;
        QVERIFY(r2.tempFileExists());
        QVERIFY(r2.unsavedRecording());
        const QString target = fx.temp.filePath(QStringLiteral("saved"));
        // The file dialog answers with a lower-case .kdo; the save still goes ahead under .KDO,
        // and the wrong-extension message is shown last.
        fx.drive.ui.fileAnswers = {target + QStringLiteral(".kdo")};
        fx.drive.ui.answers = {Ui::Yes};
        r2.saveRecordingCommand();
        // value(1) is used because the messages were not cleared: index 0 is still the earlier "No
        // recording to save!".
        QCOMPARE(fx.drive.ui.messages.value(1).text, QStringLiteral("Save recording?"));
        QCOMPARE(fx.drive.ui.messages.last().text, TrendText::WrongExtension);
        QCOMPARE(fx.drive.ui.fileDialogs.last(),
                 QStringLiteral("save Save File|KD Trend Recorder Files (*.KDO)|*.KDO||KD PROJECT.KDO"));
        QVERIFY(QFileInfo::exists(target + QStringLiteral(".KDO")));
        QVERIFY(!r2.unsavedRecording());
        QVERIFY(QFileInfo::exists(r2.tempFilePath())); // kept for "Playback last recording"

        // Replacing: No keeps it unsaved and the file as it was.
        QFile old(target + QStringLiteral(".KDO"));
        QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("old\r\n");
        old.close();
        fx.drive.ui.messages.clear();
        fx.drive.ui.fileAnswers = {target + QStringLiteral(".KDO")};
        fx.drive.ui.answers = {Ui::No};
        QVERIFY(!r2.saveTrendFile());
        QCOMPARE(fx.drive.ui.messages.value(0).text,
                 target + QStringLiteral(".KDO already exists!\rDo you want to replace it?"));
        QCOMPARE(fx.drive.ui.messages.value(0).kind, Ui::Warning);
        QFile check(target + QStringLiteral(".KDO"));
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("old\r\n"));

        // A folder that cannot take the file: the message, and nothing lost.
        fx.drive.ui.messages.clear();
        fx.drive.ui.fileAnswers = {fx.temp.filePath(QStringLiteral("absent/dir/x.KDO"))};
        // Only the false return and the message are checked here.
        QVERIFY(!r2.saveTrendFile());
        QCOMPARE(fx.drive.ui.messages.last().text, QStringLiteral("Error saving Trend Recorder file!"));
    }

    // Records live from three channels, then saves and reopens the recording. Every point must
    // equal the text of its recorded line, read at the writer's fixed offsets.
    void loadedBackEqualSampleForSample()
    {
        TrendFixture fx;
        QVERIFY(fx.start());
        TrendRecorder &r = *fx.recorder;
        r.setChoice(0, fx.choice(QStringLiteral("Output Frequency")));
        r.setChoice(1, fx.choice(QStringLiteral("Motor Current")));
        r.setChoice(3, fx.choice(QStringLiteral("AC Input Voltage")));
        r.recordingOn();
        QVERIFY(fx.runCycles(8));
        r.recordingOff();
        const QStringList lines = fx.dataLines();
        // Eight cycles must yield at least seven data lines.
        QVERIFY(lines.size() >= 7);
        QString error;
        const QString saved = fx.temp.filePath(QStringLiteral("round.KDO"));
        QVERIFY2(r.saveRecordingTo(saved, &error), qPrintable(error));
        QVERIFY(r.openRecording(saved, false));
        QCOMPARE(r.points().size(), lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            for (int n : {0, 1, 3})
                QCOMPARE(r.points()[i].values[size_t(n)], lines[i].mid(12 * n + 3, 8).trimmed().toDouble());
            // The time follows the six 12-character fields and "TM=": 72 + 3 = 75, and it is 12
            // characters long.
            const QTime t = QTime::fromString(lines[i].mid(75, 12), QStringLiteral("hh:mm:ss:zzz"));
            // llround turns the double seconds into whole milliseconds, so a value just below a
            // millisecond is not truncated.
            QCOMPARE(QDateTime::fromMSecsSinceEpoch(qint64(std::llround(r.points()[i].time * 1000))).time(), t);
        }
    }
};

QTEST_MAIN(TestTrendFile)
#include "tst_trendfile.moc"
