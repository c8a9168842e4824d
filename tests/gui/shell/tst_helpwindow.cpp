// The help window and the help pages shipped with the program: every topic
// the windows open has its page, every link between pages leads somewhere,
// and the window browses, falls back to the contents and stays usable above
// a modal window.

#include "findcontrol.h"
#include "gui/shell/helpwindow.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

namespace {

// Every test reads the shipped pages from the folder given by the `KD_HELP_SOURCE` macro.
const QString HelpSource = QStringLiteral(KD_HELP_SOURCE);

// An unreadable file gives an empty string, so later `contains` checks fail instead of aborting
// the run.
QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QStringList pages()
{
    // Only the `.html` files at the top of the folder are listed, sorted by name. Other files,
    // such as the stylesheet, are left out.
    return QDir(HelpSource).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

QStringList links(const QString &html)
{
    // The pattern collects every double-quoted href value in order, keeping duplicates and
    // fragments: `href="Keypad.html#keys"` yields "Keypad.html#keys". Single-quoted values are not
    // matched.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    QStringList targets;
    for (auto it = href.globalMatch(html); it.hasNext();)
        targets << it.next().captured(1);
    return targets;
}

} // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT
private slots:
    void everyTopicHasItsPage_data();
    void everyTopicHasItsPage();
    void topicsOfTheWindows();
    void linksBetweenPagesResolve_data();
    void linksBetweenPagesResolve();
    void contentsLeadToEveryTopic();
    void backForwardAndContents();
    void unknownTopicShowsContents();
    void missingPagesAreExplained();
    void helpFromAModalWindowIsModal();
    void folderBesideTheProgramOrInstalled();
};

void TestHelpWindow::everyTopicHasItsPage_data()
{
    // These are the 15 topics that `topicsOfTheWindows` expects `HelpWindow::topics()` to return.
    QTest::addColumn<QString>("topic");
    // The topics the windows of the program open.
    for (const char *topic :
         {"contents", "Establish_Communication", "Selecting_drive_type", "Program_Setup", "Parameter_Overview",
          "Modified_Parameters", "Search_for_Parameters", "Edit_Parameters", "Drive_Parameters", "QuickSetup",
          "VisualSetup", "Monitor_Panel", "Trend_Recorder", "Keypad", "Diagnostics_Panel"})
        QTest::newRow(topic) << QString::fromLatin1(topic);
}

void TestHelpWindow::everyTopicHasItsPage()
{
    QFETCH(QString, topic);
    HelpWindow help(HelpSource);
    // A known topic maps to the local file named topic plus ".html" inside the help folder. An
    // unknown topic gives an empty URL.
    const QUrl page = help.pageFor(topic);
    QVERIFY2(!page.isEmpty(), qPrintable(topic));
    QCOMPARE(page, QUrl::fromLocalFile(QDir(HelpSource).filePath(topic + QStringLiteral(".html"))));

    help.showTopic(topic);
    QTextBrowser *browser = findControl<QTextBrowser>(help, "helpBrowser");
    QCOMPARE(browser->source(), page);
    const QString title = browser->documentTitle();
    QVERIFY2(!title.isEmpty(), qPrintable(topic));
    // The window title is the page's own document title followed by the program's help suffix.
    QCOMPARE(help.windowTitle(), title + QStringLiteral(" - KD Series Orvex Help"));
    // A page of its own words, not an empty shell.
    QVERIFY2(browser->toPlainText().size() > 600, qPrintable(topic));
    QVERIFY(help.isVisible());
    // With no modal window active, the help window opens as an ordinary window.
    QCOMPARE(help.windowModality(), Qt::NonModal);
}

void TestHelpWindow::topicsOfTheWindows()
{
    QCOMPARE(HelpWindow::topics().size(), 15);
    for (const QString &topic : HelpWindow::topics())
        QVERIFY2(QFile::exists(QDir(HelpSource).filePath(topic + QStringLiteral(".html"))), qPrintable(topic));
    // And no page without a topic or a link to it.
    const QString contents = readText(QDir(HelpSource).filePath(QStringLiteral("contents.html")));
    // Every page except the contents must be named in quotes inside contents.html, for example
    // "\"Keypad.html\"", so that no page is unreachable.
    for (const QString &page : pages())
        QVERIFY2(page == QLatin1String("contents.html") ||
                     contents.contains(QLatin1Char('"') + page + QLatin1Char('"')),
                 qPrintable(page));
}

void TestHelpWindow::linksBetweenPagesResolve_data()
{
    QTest::addColumn<QString>("page");
    for (const QString &page : pages())
        QTest::newRow(qPrintable(page)) << page;
}

void TestHelpWindow::linksBetweenPagesResolve()
{
    QFETCH(QString, page);
    const QString html = readText(QDir(HelpSource).filePath(page));
    // Every page must declare UTF-8 and link the shared stylesheet.
    QVERIFY(html.contains(QLatin1String("<meta charset=\"utf-8\">")));
    QVERIFY(html.contains(QLatin1String("href=\"style.css\"")));
    for (const QString &target : links(html)) {
        // External https links are not checked against the disk.
        if (target.startsWith(QLatin1String("https://")))
            continue;
        // The fragment is dropped before checking that the file exists: "Keypad.html#keys" becomes
        // "Keypad.html".
        const QString file = target.section(QLatin1Char('#'), 0, 0);
        QVERIFY2(QFile::exists(QDir(HelpSource).filePath(file)), qPrintable(page + QStringLiteral(" -> ") + target));
    }
    // Every page except the contents must link back to the contents.
    if (page != QLatin1String("contents.html"))
        QVERIFY2(links(html).contains(QStringLiteral("contents.html")), qPrintable(page));
}

void TestHelpWindow::contentsLeadToEveryTopic()
{
    const QStringList targets = links(readText(QDir(HelpSource).filePath(QStringLiteral("contents.html"))));
    for (const QString &topic : HelpWindow::topics())
        if (topic != HelpWindow::ContentsTopic)
            QVERIFY2(targets.contains(topic + QStringLiteral(".html")), qPrintable(topic));
}

void TestHelpWindow::backForwardAndContents()
{
    HelpWindow help(HelpSource);
    QTextBrowser *browser = findControl<QTextBrowser>(help, "helpBrowser");
    QPushButton *back = findControl<QPushButton>(help, "backButton");
    QPushButton *forward = findControl<QPushButton>(help, "forwardButton");
    help.showTopic(QStringLiteral("Keypad"));
    // Back starts disabled because the first shown topic leaves no history behind it.
    QVERIFY(!back->isEnabled());
    // Following the link to the program properties, as a reader does.
    browser->setSource(QUrl(QStringLiteral("Program_Setup.html")));
    QCOMPARE(browser->documentTitle(), QStringLiteral("Program properties"));
    QVERIFY(back->isEnabled());
    back->click();
    QCOMPARE(browser->documentTitle(), QStringLiteral("Keypad (HMI)"));
    QVERIFY(forward->isEnabled());
    forward->click();
    QCOMPARE(browser->documentTitle(), QStringLiteral("Program properties"));
    findControl<QPushButton>(help, "contentsButton")->click();
    // The contents button loads the contents page, and the window title follows the new page's
    // title.
    QCOMPARE(browser->source(), help.pageFor(QStringLiteral("contents")));
    QCOMPARE(help.windowTitle(), QStringLiteral("Contents - KD Series Orvex Help"));
    findControl<QPushButton>(help, "closeButton")->click();
    QVERIFY(!help.isVisible());
}

void TestHelpWindow::unknownTopicShowsContents()
{
    HelpWindow help(HelpSource);
    // `showTopic` falls back to the contents page when `pageFor` returns no page for the topic.
    QVERIFY(help.pageFor(QStringLiteral("No_Such_Topic")).isEmpty());
    help.showTopic(QStringLiteral("No_Such_Topic"));
    QCOMPARE(findControl<QTextBrowser>(help, "helpBrowser")->source(), help.pageFor(QStringLiteral("contents")));
}

void TestHelpWindow::missingPagesAreExplained()
{
    QTemporaryDir empty;
    // `findFolder` returns an empty path when no candidate folder qualifies. The window must still
    // open and explain where the pages belong.
    HelpWindow help(HelpWindow::findFolder({empty.path()}));
    QVERIFY(help.folder().isEmpty());
    help.showTopic(QStringLiteral("Keypad"));
    QVERIFY(help.isVisible());
    const QString text = findControl<QTextBrowser>(help, "helpBrowser")->toPlainText();
    QVERIFY2(text.startsWith(QLatin1String("The help pages are missing")), qPrintable(text));
    QVERIFY(text.contains(QLatin1String("share/kdorvex/help")));
    // With no page loaded there is no document title, so the window title is the bare help title.
    QCOMPARE(help.windowTitle(), QStringLiteral("KD Series Orvex Help"));
}

void TestHelpWindow::helpFromAModalWindowIsModal()
{
    HelpWindow help(HelpSource);
    QDialog window;
    // An application-modal window would block an ordinary help window, so the help window must
    // become modal itself to stay usable.
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    // Activation happens through the event loop, so the check is retried until the dialog becomes
    // the active modal widget.
    QTRY_COMPARE(QApplication::activeModalWidget(), &window);
    help.showTopic(QStringLiteral("Establish_Communication"));
    QVERIFY(help.isVisible());
    QCOMPARE(help.windowModality(), Qt::ApplicationModal);
    QCOMPARE(findControl<QTextBrowser>(help, "helpBrowser")->documentTitle(),
             QStringLiteral("Establishing communication"));
    help.close();
    window.close();

    // Asked for from the main window again: an ordinary window.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    help.showTopic(HelpWindow::ContentsTopic);
    QCOMPARE(help.windowModality(), Qt::NonModal);
}

void TestHelpWindow::folderBesideTheProgramOrInstalled()
{
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("bin"));
    QDir(root.path()).mkpath(QStringLiteral("share/kdorvex/help"));
    const QString bin = root.filePath(QStringLiteral("bin"));
    // The folder beside the program comes first, then the installed share folder next to its
    // parent: for ROOT/bin, that is ROOT/bin/help and then ROOT/share/kdorvex/help.
    const QStringList folders = HelpWindow::defaultFolders(bin);
    QCOMPARE(folders, (QStringList{root.filePath(QStringLiteral("bin/help")),
                                   root.filePath(QStringLiteral("share/kdorvex/help"))}));
    // Empty folders do not count, even when they exist. A folder holding contents.html does.
    QVERIFY(HelpWindow::findFolder(folders).isEmpty());
    QFile::copy(QDir(HelpSource).filePath(QStringLiteral("contents.html")),
                root.filePath(QStringLiteral("share/kdorvex/help/contents.html")));
    QCOMPARE(HelpWindow::findFolder(folders), root.filePath(QStringLiteral("share/kdorvex/help")));
    QDir(root.path()).mkpath(QStringLiteral("bin/help"));
    QFile::copy(QDir(HelpSource).filePath(QStringLiteral("contents.html")),
                root.filePath(QStringLiteral("bin/help/contents.html")));
    // Once both folders qualify, the one beside the program wins because it comes first in the
    // list.
    QCOMPARE(HelpWindow::findFolder(folders), root.filePath(QStringLiteral("bin/help")));
}

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
