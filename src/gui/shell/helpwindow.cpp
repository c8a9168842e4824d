/*
 * Shows the program's HTML help in a resizable dialog built around a text browser whose search
 * path is the help folder. findFolder picks, from candidates such as defaultFolders, the first
 * folder that holds the contents page. showTopic maps a topic to its file and falls back to the
 * contents page. When neither exists, it shows MissingHelp listing the default folders. Back and
 * forward follow the browser's history, and the title follows each page's title. present makes the
 * window modal only while another modal window is active, and fits and centres it on its screen
 * when it opens.
 */
#include "gui/shell/helpwindow.h"
#include "gui/widgets/svgiconengine.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

const QString HelpWindow::ContentsTopic = QStringLiteral("contents");
const QString HelpWindow::Caption = QStringLiteral("KD Series Orvex Help");
// showTopic fills %1 with one paragraph per searched folder.
const QString HelpWindow::MissingHelp =
    QStringLiteral("<h2>The help pages are missing</h2>"
                   "<p>The help pages are installed with the program, in the folder <i>help</i> beside it or in "
                   "<i>share/kdorvex/help</i> of the installation. None of these folders holds them:</p>%1"
                   "<p>Reinstall the program to get them back.</p>");

const QStringList &HelpWindow::topics()
{
    // A function-local static, built once on the first call and shared afterwards; the contents
    // topic comes first.
    static const QStringList list = {
        ContentsTopic,
        QStringLiteral("Establish_Communication"),
        QStringLiteral("Selecting_drive_type"),
        QStringLiteral("Program_Setup"),
        QStringLiteral("Parameter_Overview"),
        QStringLiteral("Modified_Parameters"),
        QStringLiteral("Search_for_Parameters"),
        QStringLiteral("Edit_Parameters"),
        QStringLiteral("Drive_Parameters"),
        QStringLiteral("QuickSetup"),
        QStringLiteral("VisualSetup"),
        QStringLiteral("Monitor_Panel"),
        QStringLiteral("Trend_Recorder"),
        QStringLiteral("Keypad"),
        QStringLiteral("Diagnostics_Panel"),
    };
    return list;
}

QStringList HelpWindow::defaultFolders(const QString &programDirectory)
{
    const QDir dir(programDirectory);
    // cleanPath resolves "..": for a program in prefix/bin, the second folder becomes
    // prefix/share/kdorvex/help.
    return {QDir::cleanPath(dir.filePath(QStringLiteral("help"))),
            QDir::cleanPath(dir.filePath(QStringLiteral("../share/kdorvex/help")))};
}

QString HelpWindow::findFolder(const QStringList &candidates)
{
    // A folder counts only when contents.html is a regular file in it. No match, or an empty list,
    // gives an empty string.
    for (const QString &folder : candidates)
        if (QFileInfo(QDir(folder).filePath(ContentsTopic + QStringLiteral(".html"))).isFile())
            return folder;
    return QString();
}

HelpWindow::HelpWindow(const QString &folder, QWidget *parent) : QDialog(parent), m_folder(folder)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(Caption);
    setWindowIcon(SvgIconEngine::icon(QStringLiteral(":/icons/help.svg")));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setSizeGripEnabled(true);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    // Links to web pages open in the user's browser; relative links are looked up in the help
    // folder through the search path.
    m_browser->setOpenExternalLinks(true);
    m_browser->setSearchPaths({folder});
    m_browser->document()->setDocumentMargin(14);

    m_back = new QPushButton(QIcon::fromTheme(QStringLiteral("go-previous")), QStringLiteral("&Back"), this);
    m_forward = new QPushButton(QIcon::fromTheme(QStringLiteral("go-next")), QStringLiteral("&Forward"), this);
    m_contents = new QPushButton(QIcon::fromTheme(QStringLiteral("go-home")), QStringLiteral("C&ontents"), this);
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_forward->setObjectName(QStringLiteral("forwardButton"));
    m_contents->setObjectName(QStringLiteral("contentsButton"));
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_back->setToolTip(QStringLiteral("Back to the page shown before"));
    m_forward->setToolTip(QStringLiteral("Forward to the next page"));
    m_contents->setToolTip(QStringLiteral("Show the contents of the help"));
    m_close->setToolTip(QStringLiteral("Close the help"));
    // Both start disabled; the browser's history signals connected below enable them once there is
    // somewhere to go.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    // No button is auto-default, so pressing Enter inside the dialog does not click Back or Close.
    for (QPushButton *b : {m_back, m_forward, m_contents, m_close})
        b->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addWidget(m_contents);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser, 1);

    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QPushButton::setEnabled);
    connect(m_contents, &QPushButton::clicked, this, [this] { showTopic(ContentsTopic); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::onSourceChanged);

    resize(780, 640);
}

QUrl HelpWindow::pageFor(const QString &topic) const
{
    // An empty folder means no help was found, so every topic resolves to an empty URL.
    if (m_folder.isEmpty())
        return QUrl();
    const QString path = QDir(m_folder).filePath(topic + QStringLiteral(".html"));
    return QFileInfo(path).isFile() ? QUrl::fromLocalFile(path) : QUrl();
}

void HelpWindow::showTopic(const QString &topic)
{
    QUrl page = pageFor(topic);
    // A topic without a page shows the contents instead.
    if (page.isEmpty())
        page = pageFor(ContentsTopic);
    if (page.isEmpty()) {
        QString where;
        for (const QString &folder : defaultFolders(QCoreApplication::applicationDirPath()))
            where += QStringLiteral("<p><tt>%1</tt></p>").arg(folder.toHtmlEscaped());
        // The title is set here directly, since the error page is plain HTML with no source of its
        // own.
        m_browser->setHtml(MissingHelp.arg(where));
        setWindowTitle(Caption);
    } else if (m_browser->source() != page) {
        m_browser->setSource(page);
    }
    present();
}

void HelpWindow::present()
{
    // A modal window blocks every other one; help asked for from inside it
    // must be modal itself, or it could not even be scrolled or closed.
    QWidget *modal = QApplication::activeModalWidget();
    const bool mustBeModal = modal && modal != this;
    // Modality changes only when it differs from what is needed. The window is hidden first
    // because Qt applies a new modality to a window only when it is shown again.
    if (mustBeModal != (windowModality() == Qt::ApplicationModal)) {
        hide();
        setWindowModality(mustBeModal ? Qt::ApplicationModal : Qt::NonModal);
    }
    // Size and position are set only when the window opens, so while it stays open it keeps
    // whatever size and place the user gave it.
    if (!isVisible()) {
        // Within the screen the window is opened on, whatever its size.
        if (const QScreen *s = (parentWidget() ? parentWidget()->screen() : screen())) {
            const QRect area = s->availableGeometry();
            // Example: on an available area of 800 by 600, the default 780 by 640 becomes 760 by
            // 540, then is centred.
            resize(qMin(width(), area.width() - 40), qMin(height(), area.height() - 60));
            move(area.center() - rect().center());
        }
    }
    show();
    raise();
    // Raising and activating brings a window that was already open to the front.
    activateWindow();
}

void HelpWindow::onSourceChanged()
{
    const QString title = m_browser->documentTitle();
    // A page titled "Keypad" gives "Keypad - " followed by the caption; a page without a title
    // shows the caption alone.
    setWindowTitle(title.isEmpty() ? Caption : title + QStringLiteral(" - ") + Caption);
}
