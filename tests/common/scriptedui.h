#pragma once

#include "core/ui.h"
#include "drive/drivediscovery.h"
#include "files/projectinfo.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A fake of the interaction port: records every message with its kind and
// buttons, and answers from a queue (the first offered button when empty).
class ScriptedUi : public Ui {
public:
    struct Message {
        Kind kind;
        QString text;
        int buttons;
        MessageId id = MessageId::Unspecified;
    };

    QList<Message> messages;
    QList<Button> answers;
    QList<Button> commAnswers;
    QStringList commErrors;
    int beeps = 0;
    int setupOpened = 0;
    bool setupAnswer = false;

    using Ui::ask;
    Button ask(MessageId id, Kind kind, const QString &text, int buttons) override
    {
        messages.append({kind, text, buttons, id});
        if (!answers.isEmpty())
            return answers.takeFirst();
        for (int b = Ok; b <= Close; b <<= 1)
            if (buttons & b)
                return static_cast<Button>(b);
        return NoButton;
    }

    Button reportCommError(const QString &text, bool ignorable) override
    {
        commErrors.append(text + (ignorable ? QStringLiteral(" [ignorable]") : QString()));
        return commAnswers.isEmpty() ? Abort : commAnswers.takeFirst();
    }

    void beep() override { ++beeps; }

    // The "Project Information" window: each opening is recorded (true when
    // opened for viewing); projectAnswer set = the user typed it and accepted.
    QList<bool> projectWindows;
    std::optional<ProjectInfo> projectAnswer;

    bool projectInformation(ProjectInfo &info, bool viewOnly) override
    {
        projectWindows.append(viewOnly);
        if (viewOnly || !projectAnswer)
            return false;
        info = *projectAnswer;
        return true;
    }

    // setupAction, when set, acts as the user in the window (e.g. opens the link).
    std::function<bool()> setupAction;
    bool openCommunicationSetup() override
    {
        ++setupOpened;
        return setupAction ? setupAction() : setupAnswer;
    }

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
            ScriptedUi *ui;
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

    // ---- "Data Transfer": the window's calls in order ("show", "info TEXT",
    // "max N", "bar P", "hide"); abortAtBar > 0 presses "&Abort" when the bar
    // reaches that position.
    QStringList transferLog;
    QList<QStringList> bars; // position, value text, name text
    int abortAtBar = 0;
    std::function<void(int position)> barHook;
    bool *transferAbort = nullptr;
    bool transferVisible = false;
    void transferShow(bool *abortFlag) override
    {
        transferAbort = abortFlag;
        transferVisible = true;
        transferLog << QStringLiteral("show");
    }
    void transferHide() override
    {
        if (transferVisible)
            transferLog << QStringLiteral("hide");
        transferVisible = false;
        transferAbort = nullptr;
    }
    void transferSetInfo(const QString &text) override { transferLog << QStringLiteral("info ") + text; }
    void transferSetStatusMinMax(int n) override { transferLog << QStringLiteral("max %1").arg(n); }
    void transferSetBar(int position, const QString &valueText, const QString &nameText) override
    {
        bars.append({QString::number(position), valueText, nameText});
        if (abortAtBar > 0 && position == abortAtBar && transferAbort)
            *transferAbort = true;
        if (barHook)
            barHook(position);
    }

    // ---- the main window's file dialogs and small windows
    // File dialogs: every opening as "open TITLE|FILTER" or
    // "save TITLE|FILTER|PROPOSED"; answers from fileAnswers (empty = cancelled).
    QStringList fileDialogs;
    QStringList fileAnswers;
    QString openFileName(const QString &title, const QString &filter) override
    {
        fileDialogs << QStringLiteral("open ") + title + QLatin1Char('|') + filter;
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
    QString saveFileName(const QString &title, const QString &filter, const QString &proposed) override
    {
        fileDialogs << QStringLiteral("save ") + title + QLatin1Char('|') + filter + QLatin1Char('|') + proposed;
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
    // "Backup Parameters": counted, answered by backupAnswer.
    int backupWindows = 0;
    bool backupAnswer = false;
    bool backupParameters() override
    {
        ++backupWindows;
        return backupAnswer;
    }
    QStringList notices;
    void showNotice(const QString &text) override { notices << text; }
    // "Automatic Updates": counted, answered by updatesAnswer.
    int updateWindows = 0;
    bool updatesAnswer = true;
    bool automaticUpdates() override
    {
        ++updateWindows;
        return updatesAnswer;
    }
    // The welcome screen: every showing records (firstRun, search text shown);
    // welcomeChoice, welcomeSearch (null: unchanged) and welcomeShowAgain answer.
    QList<QPair<bool, QString>> welcomeWindows;
    int welcomeChoice = 0;
    QString welcomeSearch;
    bool welcomeShowAgain = true;
    int welcomeScreen(bool firstRun, QString &searchText, bool &showAgain) override
    {
        welcomeWindows.append({firstRun, searchText});
        if (!welcomeSearch.isNull())
            searchText = welcomeSearch;
        showAgain = welcomeShowAgain;
        return welcomeChoice;
    }

    QStringList texts() const
    {
        QStringList t;
        for (const Message &m : messages)
            t << m.text;
        return t;
    }
};
