#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;
class QPushButton;

// "About KD Series Orvex Software": the program's name, its version and a
// link to the maker's home page.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    static const QString Caption; // "About KD Series Orvex Software"

    // version: "0.02.00"; openUrl opens the home page in the browser.
    AboutDialog(const QString &version, const QUrl &homePage, std::function<bool(const QUrl &)> openUrl,
                QWidget *parent = nullptr);

    QLabel *titleLabel, *versionLabel, *homePageLabel, *detailsLabel;
    QPushButton *closeBtn;

private:
    QUrl m_homePage;
    std::function<bool(const QUrl &)> m_openUrl;
};
