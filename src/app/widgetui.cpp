/*
 * Shows the program's questions as modal Qt message boxes. ask picks the box icon from the message
 * kind and turns the Ui button bits into QMessageBox standard buttons. It titles the box with the
 * application's display name, parents it to m_parent, and maps the clicked button back to a Ui
 * button. reportCommError goes through ask, and beep uses the application's beep.
 */
#include "widgetui.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::StandardButtons ToStandard(int buttons)
{
    QMessageBox::StandardButtons b;
    if (buttons & Ui::Ok) b |= QMessageBox::Ok;
    if (buttons & Ui::Cancel) b |= QMessageBox::Cancel;
    if (buttons & Ui::Yes) b |= QMessageBox::Yes;
    if (buttons & Ui::No) b |= QMessageBox::No;
    if (buttons & Ui::Retry) b |= QMessageBox::Retry;
    if (buttons & Ui::Abort) b |= QMessageBox::Abort;
    if (buttons & Ui::Ignore) b |= QMessageBox::Ignore;
    if (buttons & Ui::Close) b |= QMessageBox::Close;
    // With no recognised bit set, for example buttons 0, the box gets Ok alone, so the user always
    // has something to click.
    return b ? b : QMessageBox::Ok;
}

Ui::Button FromStandard(int b)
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
    // Any other exec result, including a button not mapped above, comes back as NoButton.
    default: return Ui::NoButton;
    }
}

} // namespace

Ui::Button WidgetUi::ask(Kind kind, const QString &text, int buttons)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
    case Information: icon = QMessageBox::Information; break;
    case Warning: icon = QMessageBox::Warning; break;
    case Error: icon = QMessageBox::Critical; break;
    case Confirmation: icon = QMessageBox::Question; break;
    }
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, ToStandard(buttons), m_parent);
    return FromStandard(box.exec());
}

Ui::Button WidgetUi::reportCommError(const QString &text, bool ignorable)
{
    // Retry and Abort are always offered; Ignore is added only when ignorable, so ignorable false
    // gives Retry|Abort.
    return ask(Error, text, Retry | Abort | (ignorable ? Ignore : 0));
}

void WidgetUi::beep()
{
    QApplication::beep();
}
