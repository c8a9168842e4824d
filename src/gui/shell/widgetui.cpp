#include "gui/shell/widgetui.h"

#include "app/shellstate.h"
#include "core/programsettings.h"

#include "drive/transferprogress.h"
#include "gui/drive/driveconnecteddialog.h"
#include "gui/drive/drivenetworkdialog.h"
#include "gui/drive/driveselectiondialog.h"
#include "gui/drive/networktreedialog.h"
#include "gui/drive/scanresultsdialog.h"
#include "gui/drive/transferprogressdialog.h"
#include "gui/link/commerrordialog.h"

#include "gui/app/projectinformationdialog.h"

#include "gui/shell/automaticupdatesdialog.h"
#include "gui/shell/backupquestiondialog.h"
#include "gui/shell/noticedialog.h"
#include "gui/shell/welcomedialog.h"
#include "gui/widgets/windowplacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QMessageBox::StandardButtons toStandard(int buttons)
{
    QMessageBox::StandardButtons b;
    if (buttons & Ui::Ok)
        b |= QMessageBox::Ok;
    if (buttons & Ui::Cancel)
        b |= QMessageBox::Cancel;
    if (buttons & Ui::Yes)
        b |= QMessageBox::Yes;
    if (buttons & Ui::No)
        b |= QMessageBox::No;
    if (buttons & Ui::Retry)
        b |= QMessageBox::Retry;
    if (buttons & Ui::Abort)
        b |= QMessageBox::Abort;
    if (buttons & Ui::Ignore)
        b |= QMessageBox::Ignore;
    if (buttons & Ui::Close)
        b |= QMessageBox::Close;
    return b ? b : QMessageBox::Ok;
}

Ui::Button fromStandard(int b)
{
    switch (b) {
    case QMessageBox::Ok: return Ui::Ok;
    case QMessageBox::Cancel: return Ui::Cancel;
    case QMessageBox::Yes: return Ui::Yes;
    case QMessageBox::No: return Ui::No;
    case QMessageBox::Retry: return Ui::Retry;
    case QMessageBox::Abort: return Ui::Abort;
    case QMessageBox::Ignore: return Ui::Ignore;
    case QMessageBox::Close: return Ui::Close;
    default: return Ui::NoButton;
    }
}

} // namespace

QWidget *WidgetUi::owner() const
{
    // A message or window belongs over the window the user works in (the
    // keypad beside a polling window, the terminal view), else over the modal
    // window on top, else the main window. Owned by the main window it would
    // bring the main window in front of them, hiding the window it is about.
    QWidget *active = QApplication::activeWindow();
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && !modal->isVisible())
        modal = nullptr;
    // A window that a modal window blocks cannot own one above it.
    bool blocked = modal != nullptr;
    for (QWidget *w = active; w && blocked; w = w->parentWidget())
        blocked = w != modal;
    if (active && active->isVisible() && !blocked)
        return active;
    if (modal)
        return modal;
    return m_parent;
}

bool WidgetUi::isLongMessage(const QString &text)
{
    return text.count(QLatin1Char('\r')) + text.count(QLatin1Char('\n')) > LongMessageLines;
}

Ui::Button WidgetUi::ask(MessageId, Kind kind, const QString &text, int buttons)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
    case Information: icon = QMessageBox::Information; break;
    case Warning: icon = QMessageBox::Warning; break;
    case Error: icon = QMessageBox::Critical; break;
    case Confirmation: icon = QMessageBox::Question; break;
    }
    if (isLongMessage(text))
        return fromStandard(longMessage(icon, text, buttons));
    QMessageBox box(icon, ShellState::ApplicationTitle, text, toStandard(buttons), owner());
    // A short message still leaves the caption room to be read whole.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(WindowPlacement::titleWidth(box.windowTitle()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return fromStandard(box.exec());
}

// A list too long for a message box (its buttons would leave the screen):
// the same icon, text and buttons, the text in a box that scrolls.
int WidgetUi::longMessage(int icon, const QString &text, int buttons)
{
    QDialog window(owner());
    window.setObjectName(QStringLiteral("LongMessage"));
    window.setWindowTitle(ShellState::ApplicationTitle);
    auto *picture = new QLabel(&window);
    const QStyle::StandardPixmap pixmaps[] = {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxInformation,
                                              QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
                                              QStyle::SP_MessageBoxQuestion};
    const int size = window.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &window);
    picture->setPixmap(window.style()->standardIcon(pixmaps[qBound(0, icon, 4)], nullptr, &window).pixmap(size, size));
    picture->setAlignment(Qt::AlignTop);
    auto *body = new QPlainTextEdit(&window);
    body->setObjectName(QStringLiteral("MessageText"));
    body->setReadOnly(true);
    body->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    body->setPlainText(plain);
    auto *box = new QDialogButtonBox(&window);
    box->setStandardButtons(QDialogButtonBox::StandardButtons(int(toStandard(buttons))));
    int chosen = QMessageBox::NoButton;
    QObject::connect(box, &QDialogButtonBox::clicked, &window, [&](QAbstractButton *b) {
        chosen = int(box->standardButton(b));
        window.accept();
    });
    // The positive answer is the default, as in a message box.
    for (QDialogButtonBox::StandardButton b : {QDialogButtonBox::Ok, QDialogButtonBox::Yes})
        if (QPushButton *pb = box->button(b))
            pb->setDefault(true);
    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(body, 1);
    auto *layout = new QVBoxLayout(&window);
    layout->addLayout(top, 1);
    layout->addWidget(box);
    QSize wanted(760, 520);
    if (const QScreen *screen = owner() ? owner()->screen() : QGuiApplication::primaryScreen())
        wanted = wanted.boundedTo(screen->availableSize() - QSize(40, 80));
    window.resize(wanted);
    window.exec();
    // Closing the window answers as a message box does: Cancel, No or the one button offered.
    if (chosen == QMessageBox::NoButton) {
        for (Button b : {Cancel, No, Abort, Close, Ok})
            if (buttons & b)
                return int(toStandard(b));
    }
    return chosen;
}

Ui::Button WidgetUi::reportCommError(const QString &text, bool ignorable)
{
    return CommErrorDialog::execute(owner(), text, ignorable);
}

bool WidgetUi::openCommunicationSetup()
{
    return setupOpener ? setupOpener() : false;
}

bool WidgetUi::projectInformation(ProjectInfo &info, bool viewOnly)
{
    ProjectInformationDialog window(owner());
    return window.execute(info, viewOnly);
}

void WidgetUi::beep()
{
    QApplication::beep();
}

WidgetUi::~WidgetUi()
{
    delete m_status.data();
    delete m_notice.data();
}

bool WidgetUi::scanResults(const QString &software, const QString &model, bool *hideDialog)
{
    ScanResultsDialog window(owner());
    window.setResults(software, model, *hideDialog);
    window.exec();
    *hideDialog = window.hideDialog();
    // "Hide Dialog" is option L12 (shown when off), kept where every other option is.
    if (m_store)
        ProgramSettings::writeOption(*m_store, ProgramSettings::codeOf(&ProgramSettings::showScanResults),
                                     !*hideDialog);
    return true;
}

void WidgetUi::driveNetwork(NetworkScan &scan)
{
    DriveNetworkDialog window(scan, owner());
    window.exec();
}

int WidgetUi::networkTree(const NetworkState &network, bool selectionMode)
{
    NetworkTreeDialog window(network, selectionMode, *this, owner());
    window.exec();
    return selectionMode ? window.selectedNode() : -1;
}

DiscoveryWindows::DriveConnectedAnswer WidgetUi::driveConnected(const QString &text, const QString &note)
{
    DriveConnectedDialog window(text, note, owner());
    window.exec();
    // The window ends with 1 for "&No" and 2 for "&Yes".
    switch (window.result()) {
    case 1: return DriveConnectedAnswer::No;
    case 2: return DriveConnectedAnswer::Yes;
    default: return DriveConnectedAnswer::Closed;
    }
}

bool WidgetUi::driveSelection(DriveSelection &selection)
{
    DriveSelectionDialog window(selection, owner());
    const bool accepted = window.exec() == QDialog::Accepted;
    selection.changed = nullptr;
    return accepted;
}

void WidgetUi::watchTransfers(TransferProgress &progress)
{
    m_progress = &progress;
    // The window is made when the first transfer starts; it then follows the
    // transfer's progress itself.
    QObject::connect(&progress, &TransferProgress::shown, &progress, [this] {
        // The window reused for every transfer goes over the window the transfer was started from.
        if (m_status && !m_status->isVisible() && m_status->parentWidget() != owner())
            m_status->setParent(owner(), m_status->windowFlags());
        statusWindow()->showTransfer();
    });
}

TransferProgressDialog *WidgetUi::statusWindow()
{
    if (!m_status && m_progress)
        m_status = new TransferProgressDialog(*m_progress, *this, owner());
    return m_status;
}

QString WidgetUi::dialogFilter(const QString &filter)
{
    // "Description (*.EXT)|*.EXT|": the description names the pattern already.
    return filter.section(QLatin1Char('|'), 0, 0);
}

QString WidgetUi::openFileName(const QString &title, const QString &filter)
{
    return QFileDialog::getOpenFileName(owner(), title, QString(), dialogFilter(filter));
}

QString WidgetUi::saveFileName(const QString &title, const QString &filter, const QString &proposed)
{
    // The commands ask about an existing file themselves, after fixing the extension.
    return QFileDialog::getSaveFileName(owner(), title, proposed, dialogFilter(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

bool WidgetUi::backupParameters()
{
    BackupQuestionDialog window(owner());
    return window.execute();
}

void WidgetUi::showNotice(const QString &text)
{
    if (!m_notice)
        m_notice = new NoticeDialog(owner());
    else if (!m_notice->isVisible() && m_notice->parentWidget() != owner())
        m_notice->setParent(owner(), m_notice->windowFlags());
    m_notice->execute(text);
}

bool WidgetUi::automaticUpdates()
{
    AutomaticUpdatesDialog window(owner());
    return window.execute();
}

WelcomeChoice WidgetUi::welcomeScreen(bool firstRun, QString &searchText, bool &showAgain)
{
    WelcomeDialog window(owner());
    for (int choice : unavailableWelcomeChoices)
        window.setAvailable(choice, false);
    return static_cast<WelcomeChoice>(window.execute(firstRun, searchText, showAgain));
}
