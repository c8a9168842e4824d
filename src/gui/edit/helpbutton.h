#pragma once

#include <functional>

class QBoxLayout;
class QPushButton;
class QWidget;

// The "&Help" button of a parameter window, with F1 as its key: both call
// open, which asks for the window's topic of the moment.
QPushButton *addHelpButton(QWidget *window, QBoxLayout *row, const std::function<void()> &open);
