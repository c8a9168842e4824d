/*
 * Fetches a small version file over HTTPS and compares its version with the program's. start
 * checks the address, sends the request and arms the overall deadline; onMetaData and onReadyRead
 * collect at most MaxFileSize + 1 bytes and abort beyond that, and onDeadline aborts a slow
 * transfer. onFinished turns the reply into one Outcome, which finish emits and, in the
 * interactive form, report shows. The automatic check sets a pending flag when announced, and
 * finish clears it for either form.
 */
#include "app/updatecheck.h"

#include "core/ui.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QTimer>

const QString UpdateCheck::AddressKey = QStringLiteral("SETUP/UPDATE/ADDRESS");
const QString UpdateCheck::DefaultAddress = QStringLiteral("https://www.vantrel.com/kd/orvex/KDCTRL.inf");
const QString UpdateCheck::HomePage = QStringLiteral("https://www.vantrel.com/");

const QString UpdateCheck::AlreadyRunning = QStringLiteral("Automatic Update is currently running.");
const QString UpdateCheck::NoNewerVersion =
    QStringLiteral("A newer version was not found. You are using the most recent version of this program.");
const QString UpdateCheck::NewerQuestion =
    QStringLiteral("A newer version of this program is available: version %1.\rYou are using version %2.\r\r"
                   "Open the download page in your web browser?");
const QString UpdateCheck::Unreachable =
    QStringLiteral("The update information could not be fetched from %1.\r%2\r\r"
                   "Check the internet connection; a firewall must let this program reach the update server.");
const QString UpdateCheck::Malformed =
    QStringLiteral("The update information at %1 is not readable. No update can be offered now.");
const QString UpdateCheck::NotSecure =
    QStringLiteral("The update address %1 is not a secure (https) address. No check was made.");
const QString UpdateCheck::BrowserFailed = QStringLiteral("The web browser could not be started. The page is %1");
const QString UpdateCheck::TooSlow = QStringLiteral("The server did not send it within %1 seconds.");

namespace {

const QRegularExpression &versionPattern()
{
    // One to four numbers of one to five digits each: "0.02.00" passes, while "1.2.3.4.5", "1."
    // and "v1" do not.
    static const QRegularExpression pattern(QStringLiteral("^\\d{1,5}(\\.\\d{1,5}){0,3}$"));
    return pattern;
}

bool isHttps(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

} // namespace

UpdateCheck::UpdateCheck(Ui &ui, QSettings &store, const QString &installedVersion, QObject *parent)
    : QObject(parent), m_ui(ui), m_store(store), m_installed(installedVersion),
      m_network(new QNetworkAccessManager(this)), m_deadline(new QTimer(this))
{
    // A server that never answers must not keep the check running forever,
    // nor one that sends a byte now and then.
    m_network->setTransferTimeout(TimeoutMs);
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, &UpdateCheck::onDeadline);
}

UpdateCheck::~UpdateCheck()
{
    // Disconnecting first keeps the abort from calling onFinished, and so from emitting
    // finished(), while the object is being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

QUrl UpdateCheck::address() const
{
    QString text = m_store.value(AddressKey).toString().trimmed();
    if (text.isEmpty()) {
        text = DefaultAddress;
        // A value of blanks only also counts as empty; the default is written back, so the store
        // then holds the address.
        m_store.setValue(AddressKey, text);
    }
    return QUrl(text, QUrl::StrictMode);
}

bool UpdateCheck::addressAllowed(const QUrl &url) const
{
    if (isHttps(url))
        return true;
    // Plain HTTP only to this machine, and only where a test asks for it.
    return allowLoopbackHttp && url.isValid() && url.scheme() == QLatin1String("http") &&
           QHostAddress(url.host()).isLoopback();
}

bool UpdateCheck::isVersion(const QString &text)
{
    return versionPattern().match(text).hasMatch();
}

int UpdateCheck::compareVersions(const QString &a, const QString &b)
{
    const QStringList x = a.split(QLatin1Char('.'));
    const QStringList y = b.split(QLatin1Char('.'));
    // Missing numbers count as 0 and toInt drops leading zeros: "0.02.00" against "0.3" compares 0
    // with 0, then 2 with 3, and returns -1; "1.0" equals "1".
    for (qsizetype i = 0; i < qMax(x.size(), y.size()); ++i) {
        const int p = i < x.size() ? x[i].toInt() : 0;
        const int q = i < y.size() ? y[i].toInt() : 0;
        if (p != q)
            return p < q ? -1 : 1;
    }
    return 0;
}

std::optional<UpdateCheck::VersionInfo> UpdateCheck::parseVersionFile(const QByteArray &data)
{
    // Oversized data, a NUL byte or bytes that are not valid UTF-8 (decoded into replacement
    // characters, checked next) reject the whole file.
    if (data.size() > MaxFileSize || data.contains('\0'))
        return std::nullopt;
    const QString text = QString::fromUtf8(data);
    if (text.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    VersionInfo info;
    bool haveVersion = false;
    // Trimming also drops a trailing \r, so CRLF files read the same.
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // No '=' gives -1 and a line starting with '=' gives 0; both make the file unreadable.
        if (eq <= 0)
            return std::nullopt;
        // Keys match in any case: "version = 1.2" sets the version to "1.2".
        const QString key = line.left(eq).trimmed().toUpper();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("VERSION")) {
            // A second VERSION line rejects the file, while a second DOWNLOAD line replaces the
            // first.
            if (haveVersion || !isVersion(value))
                return std::nullopt;
            info.version = value;
            haveVersion = true;
        } else if (key == QLatin1String("DOWNLOAD")) {
            const QUrl page(value, QUrl::StrictMode);
            if (!isHttps(page))
                return std::nullopt;
            info.downloadPage = page;
        }
        // Other keys belong to later versions of the file and are skipped.
    }
    if (!haveVersion)
        return std::nullopt;
    if (info.downloadPage.isEmpty())
        info.downloadPage = QUrl(HomePage);
    return info;
}

void UpdateCheck::announceAutomatic()
{
    m_automaticPending = true;
}

void UpdateCheck::runAutomatic()
{
    // start refuses only while a check runs, and then the flag is cleared here; otherwise finish
    // clears it, at once for an address refused as not secure.
    if (!start(Form::Silent))
        m_automaticPending = false;
}

void UpdateCheck::checkForUpdates()
{
    if (m_automaticPending) {
        // While the automatic check is pending the user gets a notice; while the user's own check
        // runs, start returns false and nothing is shown.
        m_ui.ask(MessageId::UpdateCheckRunning, Ui::Information, AlreadyRunning, Ui::Ok);
        return;
    }
    start(Form::Interactive);
}

bool UpdateCheck::start(Form form)
{
    if (running())
        return false;
    m_form = form;
    m_url = address();
    // A refused address ends the check without any request, yet counts as started.
    if (!addressAllowed(m_url)) {
        finish(Outcome::NotSecure);
        return true;
    }
    QNetworkRequest request(m_url);
    // At most five redirects, none from HTTPS down to HTTP; the cache is bypassed so each check
    // asks the server.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("kdorvex/") + m_installed);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Flags and data are reset here because onFinished reads them to choose the outcome.
    m_tooLarge = false;
    m_tooSlow = false;
    m_data.clear();
    m_reply = m_network->get(request);
    // The file is a few lines; anything bigger is not ours. It is taken as it
    // arrives, and the reply holds no more than that: a huge answer is given
    // up at its first bytes beyond, not after it was received whole.
    m_reply->setReadBufferSize(MaxFileSize + 1);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &UpdateCheck::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateCheck::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateCheck::onFinished);
    m_deadline->start(overallTimeoutMs);
    return true;
}

void UpdateCheck::onMetaData()
{
    bool known = false;
    const qlonglong length = m_reply ? m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known) : 0;
    // Only a declared length ends it here; without one, onReadyRead checks the size as bytes
    // arrive.
    if (known && length > MaxFileSize) {
        m_tooLarge = true;
        m_reply->abort();
    }
}

void UpdateCheck::onReadyRead()
{
    if (!m_reply)
        return;
    // It reads only what is missing to MaxFileSize + 1: with 16 * 1024 = 16384 the total stops at
    // 16385, one past the limit, which marks it too large.
    m_data += m_reply->read(MaxFileSize + 1 - m_data.size());
    if (m_data.size() > MaxFileSize) {
        m_tooLarge = true;
        m_reply->abort();
    }
}

void UpdateCheck::onDeadline()
{
    if (!m_reply)
        return;
    // The flag makes onFinished report the time-out instead of the cancellation the abort leaves.
    m_tooSlow = true;
    m_reply->abort();
}

void UpdateCheck::onFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    // The reply is deleted later because this runs in its own signal; clearing m_reply makes
    // running() false before finished() is emitted, so a handler can start another check.
    reply->deleteLater();
    m_reply.clear();
    m_deadline->stop();
    // The size and time flags come before the reply's error, since their aborts also leave an
    // error set.
    if (m_tooLarge) {
        finish(Outcome::Malformed);
        return;
    }
    if (m_tooSlow) {
        finish(Outcome::Unreachable, TooSlow.arg(overallTimeoutMs / 1000.0));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        finish(Outcome::Unreachable, reply->errorString());
        return;
    }
    // The redirect policy already refused a step down from HTTPS; a redirect
    // must still end at an address this check would have fetched itself.
    if (!addressAllowed(reply->url())) {
        finish(Outcome::NotSecure);
        return;
    }
    // Bytes onReadyRead has not taken yet are read now, under the same cap.
    m_data += reply->read(MaxFileSize + 1 - m_data.size());
    const std::optional<VersionInfo> info = parseVersionFile(m_data);
    if (!info) {
        finish(Outcome::Malformed);
        return;
    }
    m_lastInfo = info;
    // Only a strictly higher server version is Newer; an equal or lower one is Current.
    finish(compareVersions(info->version, m_installed) > 0 ? Outcome::Newer : Outcome::Current);
}

void UpdateCheck::finish(Outcome outcome, const QString &reason)
{
    const bool interactive = m_form == Form::Interactive;
    m_automaticPending = false;
    if (interactive)
        report(outcome, reason);
    emit finished(outcome);
}

void UpdateCheck::report(Outcome outcome, const QString &reason)
{
    const QString where = m_url.toDisplayString();
    switch (outcome) {
    case Outcome::Current: m_ui.ask(MessageId::NoNewerVersion, Ui::Information, NoNewerVersion, Ui::Ok); break;
    case Outcome::Unreachable:
        m_ui.ask(MessageId::UpdateServerUnreachable, Ui::Warning, Unreachable.arg(where, reason), Ui::Ok);
        break;
    case Outcome::Malformed: m_ui.ask(MessageId::UpdateInfoMalformed, Ui::Warning, Malformed.arg(where), Ui::Ok); break;
    case Outcome::NotSecure: m_ui.ask(MessageId::UpdateNotSecure, Ui::Warning, NotSecure.arg(where), Ui::Ok); break;
    case Outcome::Newer: {
        const QUrl page = m_lastInfo->downloadPage;
        if (m_ui.ask(MessageId::NewerVersionQuestion, Ui::Confirmation,
                     NewerQuestion.arg(m_lastInfo->version, m_installed), Ui::Yes | Ui::No) != Ui::Yes)
            break;
        // An unset openUrl is treated like a failed one, and either way the user is given the
        // page's address.
        if (!openUrl || !openUrl(page))
            m_ui.ask(MessageId::BrowserFailed, Ui::Warning, BrowserFailed.arg(page.toDisplayString()), Ui::Ok);
        break;
    }
    }
}
