#include "gui/hmi/terminalconfigurationdialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Texts break lines with carriage returns; a label needs line feeds.
QString shown(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t;
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return l;
}

} // namespace

TerminalConfigurationDialog::TerminalConfigurationDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDlg1"));
    setWindowTitle(QStringLiteral("Configuration"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(18, 16, 18, 12);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    m_terminal = new QLabel(this);
    m_terminal->setObjectName(QStringLiteral("TERMINALTEXT"));
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("TERMINALDESCRIPTION"));
    m_description->setWordWrap(true);
    m_programmedFor = new QLabel(this);
    m_programmedFor->setObjectName(QStringLiteral("TERMINALPROGRAMMEDFOR"));
    m_programmedFor->setWordWrap(true);
    grid->addWidget(heading(QStringLiteral("Terminal: "), this), 0, 0);
    grid->addWidget(m_terminal, 0, 1);
    grid->addWidget(heading(QStringLiteral("Description:"), this), 1, 0);
    grid->addWidget(m_description, 1, 1);
    grid->addWidget(heading(QStringLiteral("Programmed for: "), this), 2, 0);
    grid->addWidget(m_programmedFor, 2, 1);
    grid->setColumnStretch(1, 1);
    for (QLabel *l : {m_terminal, m_description, m_programmedFor}) {
        // A width of their own: the lines of a long description wrap at it and
        // the window grows to hold them all (a label that wraps at whatever
        // width the window happens to have can be cut short).
        l->setFixedWidth(TextWidth);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    v->addLayout(grid);
    v->addStretch(1);
    v->addSpacing(14);
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    m_modifyButton = new QPushButton(QStringLiteral("Modify Setting"), this);
    m_modifyButton->setObjectName(QStringLiteral("PRGBUTTON"));
    m_modifyButton->setToolTip(QStringLiteral("Edit configuration in parameter table"));
    m_closeButton = new QPushButton(QStringLiteral("&Close"), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setToolTip(QStringLiteral("Close Window"));
    m_closeButton->setDefault(true);
    h->addWidget(m_modifyButton);
    h->addWidget(m_closeButton);
    v->addLayout(h);
    connect(m_modifyButton, &QPushButton::clicked, this, [this] {
        m_modify = true;
        accept();
    });
    connect(m_closeButton, &QPushButton::clicked, this, [this] {
        m_modify = false;
        reject();
    });
}

void TerminalConfigurationDialog::setTexts(const QString &terminal, const QString &description,
                                           const QString &programmedFor, bool modifiable)
{
    m_terminal->setText(shown(terminal));
    m_description->setText(shown(description));
    m_programmedFor->setText(shown(programmedFor));
    m_modifyButton->setVisible(modifiable);
}

bool TerminalConfigurationDialog::execute()
{
    m_modify = false;
    // The height the texts need at their width, from scratch: the window is
    // reused and must neither keep the size of a longer text nor cut this one.
    layout()->invalidate();
    layout()->activate();
    const int w = layout()->totalSizeHint().width();
    const int h = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(w) : layout()->totalSizeHint().height();
    setMinimumSize(w, h);
    resize(w, h);
    exec();
    return m_modify;
}
