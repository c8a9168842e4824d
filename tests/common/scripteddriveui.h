#pragma once

// The scripted messages of ScriptedUi with scripted drive discovery windows
// and a record of the "Data Transfer" window's progress.

#include "drive/discoverywindows.h"
#include "drive/drivediscovery.h"
#include "drive/transferprogress.h"
#include "scriptedui.h"

#include <QObject>

class ScriptedDriveUi : public ScriptedUi, public DiscoveryWindows {
public:
    // ---- drive discovery windows
    // "Scan Results": every showing (software, model); scanResultsHide is the
    // state of "Hide Dialog" at "&Close".
    QList<QStringList> scanResultWindows;
    bool scanResultsHide = false;
    bool scanResults(const QString &software, const QString &model, bool *hideDialog) override
    {
        scanResultWindows.append({software, model});
        *hideDialog = scanResultsHide;
        return true;
    }

    // "Drive Network": runs the scan at once; cancelScanAt > 0 presses
    // "&Cancel" when the display reaches that address. scanAddresses records
    // the addresses shown, scanLimits the limits.
    int cancelScanAt = 0;
    QList<int> scanAddresses;
    QList<int> scanLimits;
    int scanWindowsClosed = 0;
    void driveNetwork(NetworkScan &scan) override
    {
        struct Observer : ScanObserver {
            ScriptedDriveUi *ui;
            NetworkScan *scan;
            void scanLimit(int limit) override { ui->scanLimits.append(limit); }
            void scanAddress(int a) override
            {
                ui->scanAddresses.append(a);
                if (ui->cancelScanAt > 0 && a == ui->cancelScanAt)
                    scan->cancel();
            }
            void scanClose() override { ++ui->scanWindowsClosed; }
        } observer;
        observer.ui = this;
        observer.scan = &scan;
        scan.run(&observer);
    }

    // "Network Tree": every opening (true in selection mode); answers from nodeAnswers, else -1.
    QList<bool> treeWindows;
    QList<int> nodeAnswers;
    int networkTree(const NetworkState &, bool selectionMode) override
    {
        treeWindows.append(selectionMode);
        return nodeAnswers.isEmpty() ? -1 : nodeAnswers.takeFirst();
    }

    // "Drive Connected?": answers from connectedAnswers, else Yes.
    QList<DriveConnectedAnswer> connectedAnswers;
    QStringList connectedTexts;
    DriveConnectedAnswer driveConnected(const QString &text, const QString &note) override
    {
        connectedTexts << text << note;
        return connectedAnswers.isEmpty() ? DriveConnectedAnswer::Yes : connectedAnswers.takeFirst();
    }

    // "Selection": counted; selectionScript acts as the user (none: closed by Cancel).
    int selectionWindows = 0;
    std::function<bool(DriveSelection &)> selectionScript;
    bool driveSelection(DriveSelection &selection) override
    {
        ++selectionWindows;
        if (selectionScript)
            return selectionScript(selection);
        selection.cancel();
        return false;
    }

    // ---- "Data Transfer": the window's part in order ("show", "info TEXT",
    // "max N", "bar P", "hide") as the transfer reports it; abortAtBar > 0
    // presses "&Abort" when the bar reaches that position.
    QStringList transferLog;
    QList<QStringList> bars; // position, value text, name text
    int abortAtBar = 0;
    std::function<void(int position)> barHook;
    void watchTransfers(TransferProgress &progress)
    {
        QObject::connect(&progress, &TransferProgress::shown, &m_receiver, [this] { transferLog << "show"; });
        QObject::connect(&progress, &TransferProgress::hidden, &m_receiver, [this] { transferLog << "hide"; });
        QObject::connect(&progress, &TransferProgress::infoChanged, &m_receiver,
                         [this](const QString &text) { transferLog << QStringLiteral("info ") + text; });
        QObject::connect(&progress, &TransferProgress::countChanged, &m_receiver,
                         [this](int n) { transferLog << QStringLiteral("max %1").arg(n); });
        QObject::connect(&progress, &TransferProgress::barChanged, &m_receiver,
                         [this, &progress](int position, const QString &valueText, const QString &nameText) {
                             bars.append({QString::number(position), valueText, nameText});
                             if (abortAtBar > 0 && position == abortAtBar)
                                 progress.abort();
                             if (barHook)
                                 barHook(position);
                         });
    }

private:
    QObject m_receiver;
};
