/*
 * Builds the about box: a logo beside the program caption, the version, a description naming the
 * Qt version it was built with, a home-page link and a single default Close button. A click on the
 * link calls the injected openUrl with the stored home page rather than letting the label open it.
 * The layout fixes the dialog at its content's size.
 */
#include "gui/shell/aboutdialog.h"
#include "gui/widgets/svgiconengine.h"

#include "app/shellstate.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const QString AboutDialog::Caption = QStringLiteral("About KD Series Orvex Software");

AboutDialog::AboutDialog(const QString &version, const QUrl &homePage, std::function<bool(const QUrl &)> openUrl,
                         QWidget *parent)
    : QDialog(parent), m_homePage(homePage), m_openUrl(std::move(openUrl))
{
    setObjectName(QStringLiteral("TAboutBox"));
    setWindowTitle(Caption);
    // Removes the what's-this button that dialogs get on some platforms.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *logo = new QLabel(this);
    logo->setPixmap(SvgIconEngine::icon(QStringLiteral(":/icons/kdorvex.svg")).pixmap(96, 96));
    logo->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    titleLabel = new QLabel(ShellState::MainCaption, this);
    QFont big = titleLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    titleLabel->setFont(big);

    versionLabel = new QLabel(QStringLiteral("Version ") + version, this);
    versionLabel->setObjectName(QStringLiteral("VersionLabel"));
    versionLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    detailsLabel = new QLabel(QStringLiteral("Configuration and commissioning of KD Series AC motor drives over "
                                             "MODBUS RTU and MODBUS/TCP.\nBuilt with Qt %1.")
                                  .arg(QLatin1String(QT_VERSION_STR)),
                              this);
    detailsLabel->setWordWrap(true);

    // The link's target is the fully encoded URL and its text the display form. Both are
    // HTML-escaped because the label renders rich text. The click handler ignores the href and
    // opens m_homePage.
    homePageLabel = new QLabel(
        QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(homePage.toString(QUrl::FullyEncoded).toHtmlEscaped(), homePage.toDisplayString().toHtmlEscaped()),
        this);
    homePageLabel->setObjectName(QStringLiteral("HomePageLink"));
    homePageLabel->setToolTip(QStringLiteral("Visit us on the web"));
    homePageLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(homePageLabel, &QLabel::linkActivated, this, [this] {
        // With no openUrl given, the link does nothing; the bool it returns is ignored.
        if (m_openUrl)
            m_openUrl(m_homePage);
    });

    closeBtn = new QPushButton(QStringLiteral("&Close"), this);
    closeBtn->setDefault(true);
    connect(closeBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto *text = new QVBoxLayout;
    text->addWidget(titleLabel);
    text->addWidget(versionLabel);
    text->addSpacing(8);
    text->addWidget(detailsLabel);
    text->addSpacing(8);
    text->addWidget(homePageLabel);
    text->addStretch();

    auto *top = new QHBoxLayout;
    top->addWidget(logo);
    top->addSpacing(12);
    top->addLayout(text, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeBtn);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog exactly its layout's size hint. That is why the word-wrapped
    // details label gets the minimum width below: without it, its lines would be squeezed narrow.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    detailsLabel->setMinimumWidth(320);
}
