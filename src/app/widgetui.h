#pragma once

#include "ui.h"

class QWidget;

// The program's answer to the interaction port: real message boxes and windows.
class WidgetUi : public Ui {
public:
    explicit WidgetUi(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    Button ask(Kind kind, const QString &text, int buttons) override;
    Button reportCommError(const QString &text, bool ignorable) override;
    void beep() override;

private:
    QWidget *m_parent;
};
