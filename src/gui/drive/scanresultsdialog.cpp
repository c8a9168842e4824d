/*
 * A read-only report of an automatic identification. The caller fills the two fields and the
 * checkbox's starting state with setResults, shows the dialog, and afterwards reads the user's
 * choice with hideDialog. Close accepts. No other button exists, so the choice is read the same
 * way however the dialog was left.
 */
#include "gui/drive/scanresultsdialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ScanResultsDialog::ScanResultsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TWinV"));
    setWindowTitle(QStringLiteral("Scan Results"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Automatic Scanning Results:"), this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    layout->addWidget(heading);
    auto *form = new QFormLayout;
    m_software = new QLineEdit(this);
    m_software->setObjectName(QStringLiteral("softwareField"));
    m_software->setReadOnly(true);
    m_model = new QLineEdit(this);
    m_model->setObjectName(QStringLiteral("modelField"));
    m_model->setReadOnly(true);
    // Wider than the software field, because model names are the longer text.
    m_model->setMinimumWidth(320);
    form->addRow(QStringLiteral("Software Version:"), m_software);
    form->addRow(QStringLiteral("KD Series Drive Model:"), m_model);
    layout->addLayout(form);
    auto *row = new QHBoxLayout;
    m_hide = new QCheckBox(QStringLiteral("Hide Dialog"), this);
    m_hide->setObjectName(QStringLiteral("hideBox"));
    m_hide->setToolTip(QStringLiteral("Check to hide dialog next time."));
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setToolTip(QStringLiteral("Close window"));
    close->setDefault(true);
    row->addWidget(m_hide);
    row->addStretch();
    row->addWidget(close);
    layout->addLayout(row);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void ScanResultsDialog::setResults(const QString &software, const QString &model, bool hideDialog)
{
    m_software->setText(software);
    m_model->setText(model);
    // setText leaves the cursor at the end. Moving it to 0 shows the start of a model name longer
    // than the field.
    m_model->setCursorPosition(0);
    // Starts from the preference the caller passes in, so the box reflects the stored setting.
    m_hide->setChecked(hideDialog);
}

bool ScanResultsDialog::hideDialog() const
{
    // Reads the live checkbox, so the answer is valid after exec as long as the dialog object
    // exists.
    return m_hide->isChecked();
}
