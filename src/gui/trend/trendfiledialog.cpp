/*
 * Offers three buttons, and each one stores its Choice before closing the dialog, so the caller
 * reads choice() after exec returns. Cancel rejects and the other two accept; closing the window
 * leaves the default Cancelled.
 */
#include "gui/trend/trendfiledialog.h"

#include <QPushButton>
#include <QVBoxLayout>

TrendFileDialog::TrendFileDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TOSCTRANSFER"));
    setWindowTitle(QStringLiteral("Trend File"));
    auto *layout = new QVBoxLayout(this);
    // Each button is built the same way; the lambda captures the choice by value so each click
    // handler knows its own.
    auto add = [this, layout](const QString &text, const char *name, Choice c) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // Without auto-default, Enter does not press whichever button has focus.
        b->setAutoDefault(false);
        layout->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, c] {
            // The choice is stored before accept or reject end exec, so it is already set when the
            // caller reads it.
            m_choice = c;
            if (c == Cancelled)
                reject();
            else
                accept();
        });
    };
    add(QStringLiteral("&Playback last recording"), "LastRecording", LastRecording);
    add(QStringLiteral("&Open Trend file from disk"), "FromDisk", FromDisk);
    add(QStringLiteral("&Cancel"), "Cancel", Cancelled);
}
