#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QSettings;
class QTimer;
class Ui;

// Asks the maker's server whether a newer version of the program exists. The
// answer is a small text file (KDCTRL.inf) fetched over HTTPS from the address
// kept in the settings store; it names the newest version and the page it can
// be downloaded from. Nothing that comes from the server is ever run: the file
// is only read, and a download page is handed to the user's browser.
//
// Two forms: the silent one of the start-up (its result only goes to the
// update panel through finished()) and the interactive one of "Check for
// updates", which reports every result to the user.
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    static const QString AddressKey;     // "SETUP/UPDATE/ADDRESS"
    static const QString DefaultAddress; // the maker's KDCTRL.inf over HTTPS
    static const QString HomePage;       // the maker's home page
    static constexpr int MaxFileSize = 16 * 1024;
    // A server that sends nothing for this long is given up.
    static constexpr int TimeoutMs = 20000;
    // The whole check ends by then, however slowly the bytes come.
    static constexpr int OverallTimeoutMs = 30000;

    // Texts of the interactive form.
    static const QString AlreadyRunning; // "Automatic Update is currently running."
    static const QString NoNewerVersion; // "A newer version was not found. You are using ..."
    static const QString NewerQuestion;  // %1 the newer version, %2 the program's
    static const QString Unreachable;    // %1 the address, %2 the reason
    static const QString Malformed;      // %1 the address
    static const QString NotSecure;      // %1 the address
    static const QString BrowserFailed;  // %1 the page
    static const QString TooSlow;        // the reason of Unreachable when time ran out; %1 seconds

    enum class Form { Silent, Interactive };
    enum class Outcome { Newer, Current, Unreachable, Malformed, NotSecure };
    Q_ENUM(Outcome)

    // What the version file says.
    struct VersionInfo {
        QString version;
        QUrl downloadPage;
    };

    // installedVersion: the program's own version ("0.02.00").
    UpdateCheck(Ui &ui, QSettings &store, const QString &installedVersion, QObject *parent = nullptr);
    ~UpdateCheck() override;

    // Opens a page in the user's browser; true when that worked. Unset, no
    // page is opened and the user is told so.
    std::function<bool(const QUrl &)> openUrl;

    // Tests serve the version file over plain HTTP on the loopback interface;
    // the program itself accepts HTTPS only.
    bool allowLoopbackHttp = false;
    // The time limit of one check; tests shorten it.
    int overallTimeoutMs = OverallTimeoutMs;

    // The address of the version file. A store without one gets the default
    // written into it, so that the user finds the value to change.
    QUrl address() const;
    bool addressAllowed(const QUrl &url) const;

    // A version is one to four numbers separated by points ("0.02.00").
    static bool isVersion(const QString &text);
    // Compares two versions number by number (missing numbers count as 0):
    // negative, 0 or positive. Both must pass isVersion.
    static int compareVersions(const QString &a, const QString &b);
    // Reads the version file: "KEY=VALUE" lines (VERSION required, DOWNLOAD an
    // HTTPS page, else the home page), blank lines, "[section]" headers and
    // comments starting with ";" or "#". Anything else makes it unreadable.
    static std::optional<VersionInfo> parseVersionFile(const QByteArray &data);

    // The automatic check of the start-up: announced when the main window
    // starts waiting for it, run when the wait is over.
    void announceAutomatic();
    bool automaticPending() const { return m_automaticPending; }
    void runAutomatic();

    // "Check for updates": refuses while the automatic check is announced or
    // running, and does nothing while the user's own check still runs.
    void checkForUpdates();

    // Starts a check; false when one is already running.
    bool start(Form form);
    bool running() const { return !m_reply.isNull(); }

    // The last answer of the server (empty before the first).
    std::optional<VersionInfo> lastInfo() const { return m_lastInfo; }

signals:
    void finished(UpdateCheck::Outcome outcome);

private:
    void onReadyRead();
    void onMetaData();
    void onDeadline();
    void onFinished();
    void finish(Outcome outcome, const QString &reason = QString());
    void report(Outcome outcome, const QString &reason);

    Ui &m_ui;
    QSettings &m_store;
    QString m_installed;
    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    Form m_form = Form::Silent;
    QUrl m_url;
    bool m_automaticPending = false;
    QTimer *m_deadline;
    QByteArray m_data; // what arrived so far, never more than MaxFileSize + 1 bytes
    bool m_tooLarge = false;
    bool m_tooSlow = false;
    std::optional<VersionInfo> m_lastInfo;
};
