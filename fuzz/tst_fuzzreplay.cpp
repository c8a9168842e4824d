// Replays every input of a fuzz target's corpus through the target's harness,
// so that the ordinary test build keeps each input that ever found a fault.
// KD_FUZZ_CORPUS lists the corpus folders, separated by "|".

#include <QDirIterator>
#include <QFile>
#include <QtTest>

#include <cstdint>

// NOLINTNEXTLINE(readability-identifier-naming): libFuzzer calls it by this name
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

class TestFuzzReplay : public QObject {
    Q_OBJECT

    static QStringList corpusFolders()
    {
        return QStringLiteral(KD_FUZZ_CORPUS).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    }

private Q_SLOTS:
    void corpusFoldersHoldInputs()
    {
        for (const QString &folder : corpusFolders()) {
            QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
            QVERIFY2(it.hasNext(), qPrintable(folder + QStringLiteral(" holds no inputs")));
        }
    }

    void replay_data()
    {
        QTest::addColumn<QString>("path");
        for (const QString &folder : corpusFolders()) {
            QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QTest::newRow(
                    qPrintable(QDir(folder).dirName() + QLatin1Char('/') + QDir(folder).relativeFilePath(path)))
                    << path;
            }
        }
    }

    // A harness aborts on a broken invariant and the sanitizers on any fault.
    void replay()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.constData()), bytes.size()), 0);
    }
};

QTEST_GUILESS_MAIN(TestFuzzReplay)
#include "tst_fuzzreplay.moc"
