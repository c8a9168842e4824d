/*
 * Turns an exception that leaves an event handler, or that reaches std::terminate anywhere else,
 * into a fatal message box, after which the process exits. notify wraps Qt's event dispatch and
 * passes the message to fatalHandler when one is set, else to showFatal. The terminate handler
 * installed by the constructor always goes to showFatal.
 */
#include "gui/shell/kdapplication.h"

#include "app/shellstate.h"
#include "gui/widgets/deferredicon.h"

#include <QMessageBox>
#include <QStyleFactory>

#include <cstdlib>
#include <exception>

std::function<void(const QString &)> KdApplication::fatalHandler;

namespace {

void terminate()
{
    // An exception outside any event handler (or thrown while unwinding).
    QString text = QStringLiteral("unknown error");
    // The current exception is rethrown to read its what(). One not derived from std::exception,
    // or no active exception at all, keeps "unknown error".
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception &ex) {
            text = QString::fromLocal8Bit(ex.what());
        } catch (...) {
        }
    }
    KdApplication::showFatal(text);
}

} // namespace

KdApplication::KdApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // Installed in the constructor, so it covers exceptions thrown anywhere once the application
    // object exists.
    std::set_terminate(terminate);
    // The same style, with the icons nobody may see made when first drawn.
    setStyle(new DeferredIconStyle(QStyleFactory::create(style()->name())));
}

QString KdApplication::fatalText(const QString &message)
{
    return QStringLiteral("EXCEPTION ERROR : ") + message + QStringLiteral(" Program Aborted!");
}

void KdApplication::showFatal(const QString &message)
{
    QMessageBox::critical(nullptr, ShellState::ApplicationTitle, fatalText(message));
    // std::_Exit ends the process at once, without destructors or atexit handlers, so nothing of
    // the program runs after the box is dismissed.
    std::_Exit(EXIT_FAILURE);
}

bool KdApplication::notify(QObject *receiver, QEvent *event)
{
    QString text;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (...) {
        text = QStringLiteral("unknown error");
    }
    if (fatalHandler)
        fatalHandler(text);
    else
        showFatal(text);
    // Reached only when a fatalHandler returns; the event then counts as not handled.
    return false;
}
