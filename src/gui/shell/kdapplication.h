#pragma once

#include <QApplication>

#include <functional>

// The program's application object: an exception that escapes an event
// handler ends the program through ShowFatal, with no recovery.
class KdApplication : public QApplication {
public:
    KdApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // "EXCEPTION ERROR : ", the message and " Program Aborted!".
    static QString fatalText(const QString &message);
    // Shows the fatal message (error, OK) and terminates at once.
    [[noreturn]] static void showFatal(const QString &message);

    // What an unhandled exception runs; ShowFatal unless replaced.
    static std::function<void(const QString &)> fatalHandler;
};
