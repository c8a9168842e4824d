#pragma once

#include <QStringList>
#include <QWidget>

struct ShellState;

// The splash window shown while the program creates its windows. Creating it
// takes the start-up file from the program's arguments.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    // arguments: the command line without the program name.
    SplashScreen(ShellState &shell, const QStringList &arguments, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
