// The main window's status bar: its panels and message, the connection
// button's state and the drive tree of the network bar.

#include "gui/shell/mainwindow.h"
#include "gui/widgets/svgiconengine.h"

#include "app/linkdisplay.h"
#include "app/programstate.h"
#include "gui/drive/drivetreemodel.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTime>
#include <QToolBar>
#include <QTreeView>

// Builds the status bar from left to right: the hidden communication LED, the three clickable
// panels, the stretching message label and, at the far right, the hidden update panel. It also
// creates linkPanel, driveTypePanel, firmwarePanel, updatePanel, commLed and statusMessage, which
// the methods below use.
void MainWindow::buildStatusBar()
{
    // Each panel is a sunken framed label with the window installed as its event filter, so a left
    // click on it reaches eventFilter below.
    auto panel = [this](const char *name, const QString &hint) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setToolTip(hint);
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        l->setContentsMargins(6, 1, 6, 1);
        l->installEventFilter(this);
        return l;
    };
    linkPanel = panel("StatusPanel1", QStringLiteral("Serial communication status, click here to change"));
    linkPanel->setCursor(Qt::PointingHandCursor);
    driveTypePanel = panel("StatusPanel2", QStringLiteral("Drive type selected, click here to change"));
    driveTypePanel->setCursor(Qt::PointingHandCursor);
    firmwarePanel = panel("StatusPanel3", QStringLiteral("Drive type selected, click here to change"));
    firmwarePanel->setCursor(Qt::PointingHandCursor);
    updatePanel = panel("UpdatePanel", QString());
    updatePanel->setCursor(Qt::PointingHandCursor);
    // The update panel starts hidden, and nothing in this file shows it.
    updatePanel->hide();
    commLed = new QLabel(this);
    commLed->setObjectName(QStringLiteral("CommLed"));
    commLed->setToolTip(QStringLiteral("Communication with the drive"));
    commLed->setPixmap(SvgIconEngine::icon(QStringLiteral(":/icons/ledoff.svg")).pixmap(14, 14));
    // The LED stays hidden until onlineChanged shows it for an online link.
    commLed->hide();
    statusBar()->addWidget(commLed);
    statusBar()->addWidget(linkPanel);
    statusBar()->addWidget(driveTypePanel);
    statusBar()->addWidget(firmwarePanel);
    // A label of its own, not the bar's message: a message would hide the panels.
    statusMessage = new QLabel(this);
    statusMessage->setObjectName(QStringLiteral("StatusMessage"));
    statusMessage->setContentsMargins(8, 1, 6, 1);
    statusMessage->setTextFormat(Qt::PlainText);
    // Stretch 1 gives the message label the width the panels leave, which pushes the permanent
    // update panel to the right edge.
    statusBar()->addWidget(statusMessage, 1);
    statusBar()->addPermanentWidget(updatePanel);
}

void MainWindow::showStatusMessage(const QString &text)
{
    // Each message gets the current time in the system locale's short format and two spaces in
    // front, for example "14:05  " and then the text.
    const QString time = QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat);
    statusMessage->setText(time + QStringLiteral("  ") + text);
    // The tooltip repeats the whole line, so a message cut off by a narrow bar can still be read.
    statusMessage->setToolTip(statusMessage->text());
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release counts as a click, and returning true consumes it. Any other
    // event, button or widget goes to the base class.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == linkPanel) {
            onlineAct->trigger();
            return true;
        }
        // Both drive panels open the same drive selection.
        if (watched == driveTypePanel || watched == firmwarePanel) {
            driveSelectionAct->trigger();
            return true;
        }
        if (watched == updatePanel) {
            checkUpdatesAct->trigger();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QString MainWindow::panel1Text() const
{
    // A missing link counts as offline, so with no link and a single drive the text is " OFFLINE,
    // SINGLE".
    const bool online = m_state.link && m_state.link->online();
    return QStringLiteral(" ") + (online ? QStringLiteral("ONLINE, ") : QStringLiteral("OFFLINE, ")) +
           (m_state.comm.isNetwork() ? QStringLiteral("NETWORK") : QStringLiteral("SINGLE"));
}

QString MainWindow::panel2Text() const
{
    const ParameterDatabase &db = m_state.db;
    // The short name comes from the database's size entry. When that is empty it falls back to the
    // first word of the selected model's name, and it stays empty if no model matches, which
    // leaves only ": " before the model text.
    QString shortName = db.size().shortName;
    if (shortName.isEmpty())
        if (const DriveModel *m = db.findModel(db.selectedKvaCode()))
            shortName = m->name.section(QLatin1Char(' '), 0, 0);
    return shortName + QStringLiteral(": ") + modelText(db.selectedKvaCode());
}

QString MainWindow::panel3Text() const
{
    const quint16 fw = m_state.db.selectedFirmware();
    // Firmware 0 reads as "STD"; any other value goes through firmwareText.
    return QStringLiteral(" FIRMWARE: ") + (fw == 0 ? QStringLiteral("STD") : firmwareText(fw));
}

void MainWindow::refreshStatusPanels()
{
    // The texts are worked out fresh from the state on every call, so whatever changes the link,
    // the drive selection or the firmware must call this again.
    linkPanel->setText(panel1Text());
    driveTypePanel->setText(panel2Text());
    firmwarePanel->setText(panel3Text());
}

void MainWindow::onlineChanged(bool online)
{
    // The button's caption and hints come from LinkDisplay for the new state. The LED then follows
    // the state, and the panels are refreshed last so panel 1 matches.
    const LinkDisplay d = LinkDisplay::For(online);
    connectionBtn->setText(d.mainCaption);
    connectionBtn->setToolTip(d.mainHint);
    connectionBtn->setStatusTip(d.mainHint);
    connectionBtn->setIcon(commandIcon(online ? "online" : "offline", QString()));
    commLed->setVisible(online);
    refreshStatusPanels();
}

void MainWindow::showNetworkBar(bool visible)
{
    networkBar->setVisible(visible);
}

void MainWindow::fillNetworkTree()
{
    // A copy of the tree that the last scan left (the root alone before any scan).
    fillDriveTreeModel(*m_treeModel, m_state.network.tree);
    // Expanding and sizing happen only when the combo box's view is a tree view; otherwise only
    // the model is refilled.
    if (auto *tree = qobject_cast<QTreeView *>(networkBox->view())) {
        tree->expandAll();
        // The drop-down shows the tree's rows (up to twenty), not a slit: the
        // box measures the rows before the tree has laid them out.
        int rows = 0;
        // Counts rows at every depth in column 0. std::function lets the lambda call itself. One
        // network node with three drives under it counts 4.
        std::function<void(const QModelIndex &)> count = [&](const QModelIndex &parent) {
            for (int r = 0; r < m_treeModel->rowCount(parent); ++r) {
                ++rows;
                count(m_treeModel->index(r, 0, parent));
            }
        };
        count(QModelIndex());
        // The row height is the larger of font height + 6 and icon height + 4: a 16 px font and 16
        // px icons give max(22, 20) = 22. Four rows then need 88 px plus two frame widths.
        const int rowHeight = qMax(tree->fontMetrics().height() + 6, tree->iconSize().height() + 4);
        tree->setMinimumHeight(qMin(rows, 20) * rowHeight + 2 * tree->frameWidth());
    }
    // The root goes back to the top so the whole tree can be picked, and the first row is
    // selected.
    networkBox->setRootModelIndex(QModelIndex());
    networkBox->setCurrentIndex(0);
}
