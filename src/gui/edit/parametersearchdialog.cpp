/*
 * A modal prompt for the search text, bound to a ParameterSearch that the caller owns and reads
 * after exec(). Each time the dialog is shown, open() runs on that object and the box is refilled
 * from its text. The Search button, as default, or Return in the box passes the box's text to
 * search() and accepts. Close calls close() and rejects, so the caller tells the two outcomes
 * apart by exec()'s result together with the search state.
 */
#include "gui/edit/parametersearchdialog.h"

#include "edit/parameteroverview.h"
#include "edit/parametersearch.h"
#include "gui/edit/helpbutton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ParameterSearchDialog::ParameterSearchDialog(ParameterSearch &search, QWidget *parent)
    : QDialog(parent), m_searchState(search)
{
    setObjectName(QStringLiteral("TSearchIt"));
    setWindowTitle(ParameterSearch::WindowCaption);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(16, 14, 16, 12);
    v->addWidget(new QLabel(ParameterSearch::BoxLabel, this));
    m_box = new QComboBox(this);
    m_box->setObjectName(QStringLiteral("searchBox"));
    m_box->setEditable(true);
    // NoInsert keeps typed texts out of the list, so the drop-down always holds only the
    // suggestions; the typed text still reaches search() through currentText().
    m_box->setInsertPolicy(QComboBox::NoInsert);
    m_box->addItems(ParameterSearch::suggestions());
    m_box->setToolTip(ParameterSearch::BoxHint);
    m_box->lineEdit()->setPlaceholderText(QStringLiteral("words joined by + (Motor+Current)"));
    m_box->setMinimumWidth(320);
    v->addWidget(m_box);
    auto *h = new QHBoxLayout;
    // The help topic is the Search overview's, because the text entered here leads into that
    // overview.
    addHelpButton(this, h, [this] { emit helpRequested(ParameterOverview::helpTopic(OverviewKind::Search)); });
    h->addStretch(1);
    m_search = new QPushButton(QStringLiteral("&Search"), this);
    m_search->setObjectName(QStringLiteral("searchButton"));
    m_search->setDefault(true);
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    // With autoDefault off, Close does not become the default button when it has focus, so Enter
    // keeps meaning Search.
    m_close->setAutoDefault(false);
    h->addWidget(m_search);
    h->addWidget(m_close);
    v->addLayout(h);
    connect(m_search, &QPushButton::clicked, this, &ParameterSearchDialog::onSearchClicked);
    connect(m_close, &QPushButton::clicked, this, &ParameterSearchDialog::onCloseClicked);
    connect(m_box->lineEdit(), &QLineEdit::returnPressed, this, &ParameterSearchDialog::onSearchClicked);
}

void ParameterSearchDialog::showEvent(QShowEvent *event)
{
    // open() runs before text() is read, so the box shows the text as open() leaves it on every
    // show, not only the first.
    m_searchState.open();
    m_box->setEditText(m_searchState.text());
    // The whole old text is selected, so typing replaces it while Enter searches it again
    // unchanged.
    m_box->lineEdit()->selectAll();
    m_box->setFocus();
    QDialog::showEvent(event);
}

void ParameterSearchDialog::onSearchClicked()
{
    m_searchState.search(m_box->currentText());
    accept();
}

void ParameterSearchDialog::onCloseClicked()
{
    // close() is called on the search state before reject().
    m_searchState.close();
    reject();
}
