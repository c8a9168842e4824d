#pragma once

#include <QDialog>
#include <QStringList>
#include <QUrl>

class QPushButton;
class QTextBrowser;

// The program's help: HTML pages installed beside the program, one per topic
// ("<topic>.html"; the topic "contents" is the table of contents), shown in a
// browser window with back, forward and contents. Links to web pages open in
// the user's browser.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    static const QString ContentsTopic; // "contents"
    static const QString Caption;       // "KD Series Orvex Help"
    static const QString MissingHelp;   // shown when the pages are not installed

    // The topics the windows of the program open.
    static const QStringList &topics();

    // Where the pages are looked for: "help" beside the program (a build
    // tree), then the installed data folder "../share/kdorvex/help".
    static QStringList defaultFolders(const QString &programDirectory);
    // The first folder that holds the contents page, or empty.
    static QString findFolder(const QStringList &candidates);

    explicit HelpWindow(const QString &folder, QWidget *parent = nullptr);

    // The page of a topic, or an empty URL when the folder has none.
    QUrl pageFor(const QString &topic) const;

    // Shows the topic's page (the contents when the topic has no page) and
    // brings the window up. Opened while a modal window runs, the help is
    // modal too, so that it can be read and closed.
    void showTopic(const QString &topic);

    QString folder() const { return m_folder; }

private:
    void present();
    void onSourceChanged();

    QString m_folder;
    QTextBrowser *m_browser;
    QPushButton *m_back, *m_forward, *m_contents, *m_close;
};
