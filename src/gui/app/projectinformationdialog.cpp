/*
 * Edits or shows a project's name, user name and information lines, and keeps every field to the
 * Latin-1 range a project file holds. loadFrom resets the outcome, the left-out list and the note,
 * and switches between editing and view-only. execute runs the window modally and copies the
 * controls back only when the Accept button ended it. Typed or pasted characters above U+00FF are
 * removed as they arrive, by keepLatin1 for the line edits and by keepLatin1InMemo for the memo.
 * noteLeftOut collects what was removed during one opening and shows it in the note label.
 */
#include "gui/app/projectinformationdialog.h"

#include "files/projectinfo.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// The characters a project file cannot hold (it is Latin-1), each once.
QString beyondLatin1(const QString &text)
{
    // Collects each character above U+00FF once, in order of first appearance; for example "aΩbΩ"
    // gives "Ω", and plain Latin-1 text gives an empty string.
    QString found;
    for (const QChar c : text)
        if (c.unicode() > 0xFF && !found.contains(c))
            found += c;
    return found;
}

} // namespace

ProjectInformationDialog::ProjectInformationDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TUserInformation"));
    setWindowTitle(QStringLiteral("Project Information"));
    setModal(true);

    projectName = new QLineEdit(this);
    projectName->setObjectName(QStringLiteral("ProjectName"));
    projectName->setMaxLength(ProjectInfo::MaxNameLength);
    username = new QLineEdit(this);
    username->setObjectName(QStringLiteral("username"));
    username->setMaxLength(ProjectInfo::MaxNameLength);

    // One memo line is one information line: no wrapping, a fixed pitch, and
    // room for the 80 characters a line may have.
    memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("Memo"));
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setTabChangesFocus(true);
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics(memo->font());
    // The width fits MaxLineLength 'M' glyphs in the fixed font plus 32 pixels of frame and
    // margin; the height fits 12 lines plus 12 pixels.
    memo->setMinimumWidth(metrics.horizontalAdvance(QString(ProjectInfo::MaxLineLength, QLatin1Char('M'))) + 32);
    memo->setMinimumHeight(metrics.lineSpacing() * 12 + 12);

    auto *form = new QFormLayout;
    auto *projectLabel = new QLabel(QStringLiteral("&Project name:"), this);
    projectLabel->setBuddy(projectName);
    auto *userLabel = new QLabel(QStringLiteral("&User name:"), this);
    userLabel->setBuddy(username);
    form->addRow(projectLabel, projectName);
    form->addRow(userLabel, username);

    auto *infoLabel = new QLabel(QStringLiteral("&Information:"), this);
    infoLabel->setBuddy(memo);

    acceptB = new QPushButton(QStringLiteral("&Accept"), this);
    acceptB->setObjectName(QStringLiteral("AcceptB"));
    acceptB->setDefault(true);
    cancelB = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelB->setObjectName(QStringLiteral("CancelB"));
    closeB = new QPushButton(QStringLiteral("&Close"), this);
    closeB->setObjectName(QStringLiteral("CloseB"));
    auto *buttons = new QDialogButtonBox(this);
    // The roles only place the buttons within the box; their clicks are handled by the connections
    // below.
    buttons->addButton(acceptB, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancelB, QDialogButtonBox::RejectRole);
    buttons->addButton(closeB, QDialogButtonBox::RejectRole);
    // The buttons are wired here, not through the box's roles, so that each
    // records its own outcome.
    connect(acceptB, &QPushButton::clicked, this, &ProjectInformationDialog::onAcceptClicked);
    connect(cancelB, &QPushButton::clicked, this, &ProjectInformationDialog::onCancelClicked);
    connect(closeB, &QPushButton::clicked, this, &ProjectInformationDialog::onCancelClicked);

    noteLabel = new QLabel(this);
    noteLabel->setObjectName(QStringLiteral("NoteLabel"));
    noteLabel->setWordWrap(true);
    noteLabel->setStyleSheet(QStringLiteral("color: #a04000;"));
    noteLabel->hide();

    // textEdited fires only for user edits, not for setText, so loadFrom and keepLatin1's own
    // setText do not run the filter again.
    connect(projectName, &QLineEdit::textEdited, this, [this] { keepLatin1(projectName); });
    connect(username, &QLineEdit::textEdited, this, [this] { keepLatin1(username); });
    // The removed count is dropped, because only inserted text can bring new characters in.
    connect(memo->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { keepLatin1InMemo(position, added); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(infoLabel);
    layout->addWidget(memo, 1);
    layout->addWidget(noteLabel);
    layout->addWidget(buttons);

    // Starts empty and editable until execute or loadFrom supplies real information.
    loadFrom(ProjectInfo(), false);
}

// Rebuilds the text from its Latin-1 characters only and moves the cursor left once for each
// character removed before it. For example, "aΩb" with the cursor at 3 becomes "ab" with the
// cursor at 2.
void ProjectInformationDialog::keepLatin1(QLineEdit *edit)
{
    const QString text = edit->text();
    const QString lost = beyondLatin1(text);
    if (lost.isEmpty())
        return;
    int cursor = edit->cursorPosition();
    QString kept;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).unicode() <= 0xFF)
            kept += text.at(i);
        else if (i < cursor)
            --cursor;
    }
    edit->setText(kept);
    edit->setCursorPosition(cursor);
    noteLeftOut(lost);
}

void ProjectInformationDialog::keepLatin1InMemo(int position, int added)
{
    // Pure removals (added 0) and a view-only memo are left alone.
    if (added <= 0 || memo->isReadOnly())
        return;
    QTextDocument *doc = memo->document();
    QString lost;
    // From the end of the inserted text, so that positions stay valid while removing.
    for (int at = qMin(position + added, doc->characterCount()) - 1; at >= position; --at) {
        const QChar c = doc->characterAt(at);
        // Paragraph and line separators lie above U+00FF but are the memo's line breaks, so they
        // are kept.
        if (c.unicode() <= 0xFF || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            continue;
        // Prepending while walking backward puts distinct characters in text order.
        if (!lost.contains(c))
            lost.prepend(c);
        QTextCursor cut(doc);
        cut.setPosition(at);
        cut.setPosition(at + 1, QTextCursor::KeepAnchor);
        // This removal changes the document again, but that change adds nothing, so the nested
        // call returns at once.
        cut.removeSelectedText();
    }
    if (!lost.isEmpty())
        noteLeftOut(lost);
}

// The note lists the accumulated characters separated by spaces; m_leftOut is cleared only by
// loadFrom.
void ProjectInformationDialog::noteLeftOut(const QString &characters)
{
    // Every character left out since the window opened, each once.
    for (const QChar c : characters)
        if (!m_leftOut.contains(c))
            m_leftOut += c;
    QStringList shown;
    for (const QChar c : std::as_const(m_leftOut))
        shown << QString(c);
    noteLabel->setText(QStringLiteral("Left out: %1. A project file holds only Western European (Latin-1) "
                                      "characters; write them another way (for example EUR, Ohm).")
                           .arg(shown.join(QLatin1Char(' '))));
    noteLabel->show();
}

// Each opening starts with no outcome, no left-out characters and a hidden note.
void ProjectInformationDialog::loadFrom(const ProjectInfo &info, bool viewOnly)
{
    m_accepted = false;
    m_leftOut.clear();
    noteLabel->hide();
    projectName->setText(info.projectName);
    username->setText(info.userName);
    memo->setPlainText(info.lines.join(QLatin1Char('\n')));
    projectName->setReadOnly(viewOnly);
    username->setReadOnly(viewOnly);
    memo->setReadOnly(viewOnly);
    acceptB->setVisible(!viewOnly);
    cancelB->setVisible(!viewOnly);
    closeB->setVisible(viewOnly);
    (viewOnly ? closeB : acceptB)->setDefault(true);
    (viewOnly ? acceptB : closeB)->setDefault(false);
    projectName->setFocus();
}

// The ProjectInfo setters and linesOfText apply the line and length limits, so over-long memo text
// is cut there, not in the controls.
void ProjectInformationDialog::storeTo(ProjectInfo &info) const
{
    info.setProjectName(projectName->text());
    info.setUserName(username->text());
    info.setLines(ProjectInfo::linesOfText(memo->toPlainText()));
}

// exec blocks until the window closes. m_accepted becomes true only through onAcceptClicked;
// Escape or the title bar close goes through reject, and m_accepted keeps the false set by
// loadFrom, so info stays untouched.
bool ProjectInformationDialog::execute(ProjectInfo &info, bool viewOnly)
{
    loadFrom(info, viewOnly);
    exec();
    if (m_accepted)
        storeTo(info);
    return m_accepted;
}

void ProjectInformationDialog::onAcceptClicked()
{
    m_accepted = true;
    accept();
}

void ProjectInformationDialog::onCancelClicked()
{
    m_accepted = false;
    reject();
}
