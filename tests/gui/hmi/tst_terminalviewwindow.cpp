// The terminal view in the program offscreen: opened from the main window,
// the terminals' hints, the Configuration dialog and "Modify Setting" with
// the single-parameter editor, the groups' searches, help, "Exit"; the
// network bars and "Go!" against a two-station virtual drive; the Help
// buttons of the parameter windows.

#include "app/networkgo.h"
#include "app/programstate.h"
#include "edit/parametereditor.h"
#include "gui/edit/factorydefaultdialog.h"
#include "gui/edit/parametereditordialog.h"
#include "gui/edit/parameteroverviewwindow.h"
#include "gui/edit/parametersearchdialog.h"
#include "gui/edit/parameterwindows.h"
#include "gui/edit/setupwizardselectiondialog.h"
#include "gui/hmi/terminalbutton.h"
#include "gui/hmi/terminalconfigurationdialog.h"
#include "gui/hmi/terminalstrip.h"
#include "gui/hmi/terminalviewwindow.h"
#include "gui/shell/helpwindow.h"
#include "gui/shell/mainwindow.h"
#include "gui/shell/splashscreen.h"
#include "hmi/terminalview.h"

#include "findcontrol.h"
#include "scriptedappui.h"
#include "simprocess.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Test fixture that builds the whole program offscreen around a private temporary folder. Members
// are destroyed in reverse order, so the main window goes before the scripted UI and state it
// refers to, and the settings store is closed before the folder holding its file is removed.
struct Window {
    QTemporaryDir dir;
    std::unique_ptr<QSettings> store;
    ProgramState state;
    // Built from state, so state must be declared above it.
    ScriptedAppUi ui{state};
    std::unique_ptr<MainWindow> form;
    SimProcess sim;

    // options: values written to the store before the window exists.
    explicit Window(const QMap<QString, QString> &options = {})
    {
        // The INI file lives in the temporary folder, so each test starts from only the options it
        // passes and leaves nothing behind.
        store = std::make_unique<QSettings>(dir.filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
        for (auto it = options.begin(); it != options.end(); ++it)
            store->setValue(ProgramSettings::optionKey(it.key()), it.value());
        // Flushes the written options to the file before the program's settings are loaded from
        // the store.
        store->sync();
        state.db.buildAll();
        // Flash files are kept in the temporary folder as well.
        state.db.setFlashDirectory(dir.path());
        state.settings.load(*store);
        // Set after load, so a value read from the store cannot turn it back on during these
        // tests.
        state.settings.showScanResults = false;
        // The splash screen exists only for the rest of the constructor, while the link and the
        // main window are created.
        SplashScreen splash(state.shell, {});
        // The link is created before the main window, which is handed the same state and UI.
        state.createLink(ui);
        form = std::make_unique<MainWindow>(state, ui, *store);
        // Help pages are read from the source help folder, so helpPage can report which file the
        // browser shows.
        form->helpFolders = {QStringLiteral(KD_HELP_SOURCE)};
        // Any URL the window asks to open is reported as opened without anything being launched.
        form->openUrl = [](const QUrl &) { return true; };
        // What showing the main window does first: the table of the selection.
        form->commands().startup.prepareAtShow(dir.path());
    }
    // Closing the main window may ask questions; the scripted UI answers them with Ok and then No,
    // in that order.
    ~Window()
    {
        ui.answers = {Ui::Ok, Ui::No};
        form->close();
    }

    // A network of drives on kdsim, online and scanned.
    bool startNetwork(const QStringList &stations)
    {
        // The simulator gets a pseudo-terminal and the stations as one comma-joined list, for
        // example {"1", "2"} gives "1,2".
        if (!sim.start({QStringLiteral("--pty"), QStringLiteral("--stations"), stations.join(QLatin1Char(','))}))
            return false;
        state.comm.networkType = CommSettings::DriveNetwork;
        state.comm.portName = sim.ptyPath();
        state.comm.responseDelayMs = 20;
        // These communication settings are set before the link opens, so the open link and the
        // scan use them.
        state.settings.nodesToScan = 3;
        state.link->openLink();
        // Stops before scanning when the link did not come online; false then means that the
        // simulator or the port failed.
        if (!state.link->online())
            return false;
        form->commands().drive.scanNetwork();
        // Success means the scan marked the network as scanned, not merely that scanNetwork
        // returned.
        return state.network.networkScanned;
    }

    // Linear search of the definition table by code. qFatal ends the whole run on an unknown code,
    // so a returned reference always names a real entry.
    const ParameterDefinition &byCode(const QString &code) const
    {
        for (const ParameterDefinition &e : state.db.table())
            if (e.code == code)
                return e;
        qFatal("no %s", qPrintable(code));
    }

    // Gives only the file name of the page in the help browser, so tests compare names rather than
    // paths. Gives an empty string when no help window exists or it is hidden.
    QString helpPage() const
    {
        const HelpWindow *help = form->helpWindow();
        return help && help->isVisible()
                   ? QFileInfo(findControl<QTextBrowser>(help, "helpBrowser")->source().toLocalFile()).fileName()
                   : QString();
    }
    // Does nothing when no help window has been created yet.
    void closeHelp()
    {
        if (form->helpWindow())
            form->helpWindow()->close();
    }
};

// Acts on the first visible window of type T (with that object name) once it shows.
template<typename T> void whenShown(std::function<void(T *)> act, const QString &name = {})
{
    // The timer has no parent and polls the top-level widgets every 20 ms. Arming it before the
    // call that opens a modal window lets it fire inside that window's own event loop, while the
    // call is still blocked.
    auto *timer = new QTimer;
    timer->setInterval(20);
    // The timer pointer, the action and the name are copied into the lambda, so it stays valid
    // after whenShown returns.
    QObject::connect(timer, &QTimer::timeout, [timer, act, name] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *t = qobject_cast<T *>(w);
            if (t && t->isVisible() && (name.isEmpty() || t->objectName() == name)) {
                // The timer is stopped and scheduled for deletion before act runs. act may open
                // another modal window, and its event loop would otherwise fire this timer again
                // and run act a second time.
                timer->stop();
                timer->deleteLater();
                act(t);
                return;
            }
        }
    });
    timer->start();
}

// Saves a picture of a window when KD_SHOTS_DIR names a folder.
void shoot(QWidget *w, const QString &name)
{
    // With the variable unset or empty, nothing is saved.
    const QString dir = qEnvironmentVariable("KD_SHOTS_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Selects the item of a drive tree selector that has this text; false when none has it.
bool selectTreeItem(QComboBox *box, const QString &text)
{
    // The selector shows one level of its tree model at a time. To pick a nested item such as
    // "001: Diagnostics", the root is moved to that item's parent, its row is chosen, and the root
    // is then put back to the top.
    auto *model = qobject_cast<QStandardItemModel *>(box->model());
    const QList<QStandardItem *> found = model->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    box->setRootModelIndex(found.first()->index().parent());
    box->setCurrentIndex(found.first()->row());
    box->setRootModelIndex(QModelIndex());
    // Reading the text back confirms that the intended item became current, and not just an item
    // at the same row on another level.
    return box->currentText() == text;
}

// The action's own receivers are cut (its window is another part's), so
// that only the signal is seen.
QSignalSpy *spyOn(QAction *a)
{
    // Removes every receiver of triggered, so triggering the action opens none of its windows.
    QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
    // QAction::trigger does nothing on a disabled action, so the action is enabled first. The
    // caller owns the returned spy.
    a->setEnabled(true);
    return new QSignalSpy(a, &QAction::triggered);
}

} // namespace

// Each slot builds its own Window, so no settings or program state carry over between tests.
class TestTerminalViewWindow : public QObject {
    Q_OBJECT

private slots:
    // L3A is set to option 2 in VF mode; the LI3 terminal's tooltip must then read "L3A = "
    // followed by that option's text.
    void opensFromTheMenuAndExitClosesOnlyIt()
    {
        Window w;
        const ParameterDefinition &l3a = w.byCode(QStringLiteral("L3A"));
        w.state.db.values().setValue(w.state.db.numberOf(l3a), ControlMode::VF, 2);
        const QString expected = QStringLiteral("L3A = ") + l3a.options.find(2)->text;
        bool seen = false;
        whenShown<TerminalViewWindow>([&](TerminalViewWindow *v) {
            seen = true;
            QCOMPARE(v->objectName(), QStringLiteral("TVisu"));
            QCOMPARE(v->windowTitle(), QStringLiteral("Visual Programming"));
            // Either form of modality counts: the view must block input to the main window while
            // it is open.
            QVERIFY(v->isModal() || v->windowModality() == Qt::ApplicationModal);
            QVERIFY(!findControl<QToolBar>(v, "VisualNetworkBar")->isVisible());
            // Without a scanned network, the node selector reads "No Network" and cannot be used.
            QCOMPARE(findControl<QComboBox>(v, "nodeBox")->currentText(), QStringLiteral("No Network"));
            QVERIFY(!findControl<QComboBox>(v, "nodeBox")->isEnabled());
            QCOMPARE(findControl<TerminalButton>(v, "LI3")->toolTip(), expected);
            QCOMPARE(findControl<QAction>(v, "onlineButton")->text(), QStringLiteral("OFFLINE"));
            QCOMPARE(findControl<QAction>(v, "onlineButton")->toolTip(), QStringLiteral("Press here to go Online!"));
            QVERIFY(findControl<TerminalStrip>(v, "terminalStrip")->waitLabel()->isHidden());
            shoot(v, QStringLiteral("terminalview-single"));
            findControl<QAction>(v, "exitAction")->trigger();
        });
        // The checks run inside the view's event loop; seen proves that the view appeared and that
        // they ran.
        w.form->visualAct->trigger();
        QVERIFY(seen);
        QVERIFY(!w.form->terminalViewWindow()->isVisible());
        // No message was raised, so leaving the view did not go through the program's exit
        // questions.
        QVERIFY(w.ui.messages.isEmpty()); // the program was not asked to end
        // The bar layout is kept in the program's store.
        QVERIFY(w.store->contains(TerminalViewWindow::LayoutKey));
    }

    void welcomeScreenAndStartupQuestionOpenIt()
    {
        {
            // This block and the next each build their own fixture, destroyed at its closing
            // brace. Here ML1 is stored as 0, and the welcome screen's scripted pick is the visual
            // setup.
            Window w({{QStringLiteral("ML1"), QStringLiteral("0")}});
            w.ui.welcomeChoice = WelcomeVisualSetup;
            int shown = 0;
            whenShown<TerminalViewWindow>([&](TerminalViewWindow *v) {
                ++shown;
                v->close();
            });
            w.form->show();
            // show() does not block, and startup runs from the event loop, so the test polls for
            // up to 10 seconds until the view has appeared once.
            QTRY_COMPARE_WITH_TIMEOUT(shown, 1, 10000);
            QCOMPARE(w.ui.welcomeWindows.size(), 1);
        }
        {
            // No welcome screen: "Open visual setup screen?" after the quick setup question.
            Window w({{QStringLiteral("ML1"), QStringLiteral("0")},
                      {QStringLiteral("L4"), QStringLiteral("0")},
                      {QStringLiteral("L5"), QStringLiteral("1")}});
            // The scripted answers are used in order: the drive-connected question gets No, quick
            // setup gets No, and the visual setup question gets Yes.
            w.ui.connectedAnswers = {DiscoveryWindows::DriveConnectedAnswer::No};
            w.ui.answers = {Ui::No, Ui::Yes};
            int shown = 0;
            whenShown<TerminalViewWindow>([&](TerminalViewWindow *v) {
                ++shown;
                v->close();
            });
            w.form->show();
            QTRY_COMPARE_WITH_TIMEOUT(shown, 1, 10000);
            // The two questions must be asked in exactly this order and with exactly this wording.
            QCOMPARE(w.ui.texts(), (QStringList{QStringLiteral("Open the KD Series Drive Quick setup?"),
                                                QStringLiteral("Open visual setup screen?")}));
        }
    }

    void terminalDialogAndModifySetting()
    {
        Window w;
        const ParameterDefinition &r1 = w.byCode(QStringLiteral("R1"));
        // R1 is set to option 3 in VF mode; the dialog's "programmed for" line and the editor's
        // list must both show that option.
        w.state.db.values().setValue(w.state.db.numberOf(r1), ControlMode::VF, 3);
        // The relay's assignment entry number; the editor's list for it is named "Cmb_" followed
        // by this number.
        const int entry = TerminalAssignments::relatedEntry(w.state.db, QStringLiteral("R1"));
        QVERIFY(entry > 0);
        // Set beforehand, so that the final check shows the Modify Setting path clears it.
        w.form->parameterWindows().context().overviewNeedsRebuild = true;
        QStringList texts;
        bool modifyVisible = false;
        QString editorName;
        bool highlighted = false; // the assignment's list shows its setting
        bool waitShown = false;
        bool editorOverView = false;
        // Each handler arms the next whenShown before the click that opens the next window,
        // because that click blocks in a modal loop.
        whenShown<TerminalViewWindow>([&](TerminalViewWindow *v) {
            whenShown<TerminalConfigurationDialog>([&](TerminalConfigurationDialog *d) {
                texts = {findControl<QLabel>(d, "TERMINALTEXT")->text(),
                         findControl<QLabel>(d, "TERMINALDESCRIPTION")->text(),
                         findControl<QLabel>(d, "TERMINALPROGRAMMEDFOR")->text()};
                modifyVisible = findControl<QPushButton>(d, "PRGBUTTON")->isVisible();
                shoot(d, QStringLiteral("terminalview-configuration"));
                whenShown<ParameterEditorDialog>(
                    [&](ParameterEditorDialog *e) {
                        editorName = e->objectName();
                        // Over the terminal view, which stays in front of the main window.
                        editorOverView = e->parentWidget() == v;
                        // Read while the editor is open; it must not be showing the wait label at
                        // that time.
                        waitShown = findControl<TerminalStrip>(v, "terminalStrip")->waitLabel()->isVisible();
                        // The editor holds the relay's assignment, with its setting.
                        auto *list = e->findChild<QComboBox *>(QStringLiteral("Cmb_%1").arg(entry));
                        highlighted = list && list->currentText() == r1.options.find(3)->text;
                        // Cancelling closes the editor and returns control to the configuration
                        // dialog's click.
                        e->onCancelClicked();
                    },
                    QStringLiteral("TGroupPRM2"));
                findControl<QPushButton>(d, "PRGBUTTON")->click();
            });
            findControl<TerminalButton>(v, "R1")->click();
            // Runs after the configuration dialog has closed, and ends the view's modal loop.
            v->close();
        });
        w.form->visualAct->trigger();
        QCOMPARE(texts, (QStringList{QStringLiteral("Relay Output: R1"), QStringLiteral("Relay Output"),
                                     QStringLiteral("R1 = ") + r1.options.find(3)->text}));
        QVERIFY(modifyVisible);
        QCOMPARE(editorName, QStringLiteral("TGroupPRM2"));
        QVERIFY(editorOverView);
        // Once closed, the shared single-parameter editor is parented to the main window again,
        // not to the view.
        QVERIFY(w.form->parameterWindows().singleEditor()->parentWidget() == w.form.get()); // back home
        QVERIFY(!waitShown);
        QVERIFY(!w.form->parameterWindows().context().overviewNeedsRebuild);
        QVERIFY(highlighted);
    }
    void powerTerminalsAndGroupSearches()
    {
        Window w;
        // A search text set before the view opens; it must be unchanged at the end.
        w.state.settings.lastSearchText = QStringLiteral("Motor+Current");
        QStringList texts;
        bool modifyVisible = true;
        QString pwrText;
        bool pwrWhole = false;
        QString overviewCaption;
        int rows = 0;
        whenShown<TerminalViewWindow>([&](TerminalViewWindow *v) {
            whenShown<TerminalConfigurationDialog>([&](TerminalConfigurationDialog *d) {
                texts = {findControl<QLabel>(d, "TERMINALTEXT")->text(),
                         findControl<QLabel>(d, "TERMINALDESCRIPTION")->text(),
                         findControl<QLabel>(d, "TERMINALPROGRAMMEDFOR")->text()};
                modifyVisible = findControl<QPushButton>(d, "PRGBUTTON")->isVisible();
                // The P24 terminal has no setting, so its dialog hides Modify and shows "N/A".
                findControl<QPushButton>(d, "closeButton")->click();
            });
            findControl<TerminalButton>(v, "P24")->click();
            // The longest description is shown whole: its lines wrap and the
            // window holds them all.
            whenShown<TerminalConfigurationDialog>([&](TerminalConfigurationDialog *d) {
                QLabel *l = findControl<QLabel>(d, "TERMINALDESCRIPTION");
                pwrText = l->text();
                // The description counts as whole when the label is at least as tall as its
                // wrapped text needs at its width, and both the label and the close button lie
                // inside the dialog.
                pwrWhole = l->height() >= l->heightForWidth(l->width()) &&
                           d->rect().contains(QRect(l->mapTo(d, QPoint(0, 0)), l->size())) &&
                           d->rect().contains(QRect(findControl<QPushButton>(d, "closeButton")->mapTo(d, QPoint(0, 0)),
                                                    findControl<QPushButton>(d, "closeButton")->size()));
                shoot(d, QStringLiteral("terminalview-pwr"));
                findControl<QPushButton>(d, "closeButton")->click();
            });
            findControl<TerminalButton>(v, "PWR")->click();
            // The relay outputs button opens the overview as a search that must find rows; reject
            // closes it.
            whenShown<ParameterOverviewWindow>([&](ParameterOverviewWindow *o) {
                overviewCaption = o->windowTitle();
                rows = findControl<QTreeView>(o, "PRMGRID")->model()->rowCount();
                o->reject();
            });
            findControl<QPushButton>(v, "relayOutputsButton")->click();
            v->close();
        });
        w.form->visualAct->trigger();
        QCOMPARE(texts, (QStringList{QStringLiteral("Terminal 24V"),
                                     QStringLiteral("Input for external +24 VDC control power supply\n"
                                                    "+24 VDC(min. 19 V, max. 30 V), Power 30 Watts"),
                                     QStringLiteral("N/A")}));
        QVERIFY(!modifyVisible);
        QVERIFY(pwrText.endsWith(QLatin1String("Reaction time: 10ms")));
        QVERIFY(pwrWhole);
        QCOMPARE(overviewCaption, QStringLiteral("Search results"));
        QVERIFY(rows > 0);
        // The relays' search is the view's own: the user's search text stays.
        QCOMPARE(w.state.settings.lastSearchText, QStringLiteral("Motor+Current"));
    }

    void helpOfTheViewAndTheParameterWindows()
    {
        Window w;
        QString viewHelp;
        whenShown<TerminalViewWindow>([&](TerminalViewWindow *v) {
            findControl<QAction>(v, "helpContentsAction")->trigger();
            viewHelp = w.helpPage();
            w.closeHelp();
            v->close();
        });
        w.form->visualAct->trigger();
        QCOMPARE(viewHelp, QStringLiteral("VisualSetup.html"));

        ParameterWindows &p = w.form->parameterWindows();
        // Raises ACC one step above its active default, so the Modified overview has at least one
        // row.
        for (const ParameterDefinition &e : w.state.db.table()) // one modified parameter
            if (e.code == QLatin1String("ACC"))
                w.state.db.values().setValue(w.state.db.numberOf(e), ControlMode::VF,
                                             w.state.db.values().activeDefault(w.state.db.numberOf(e)) + 1);
        struct Case {
            OverviewKind kind;
            const char *page;
        };
        for (const Case &c : {Case{OverviewKind::Program, "Parameter_Overview.html"},
                              Case{OverviewKind::Modified, "Modified_Parameters.html"},
                              Case{OverviewKind::Search, "Search_for_Parameters.html"}}) {
            // buildOnly prepares the overview for the given kind with the search text "Ramp". On
            // failure, the expected page is named in the message.
            QVERIFY2(p.overviewWindow()->buildOnly({c.kind, QStringLiteral("Ramp")}), c.page);
            if (c.kind == OverviewKind::Modified)
                shoot(p.overviewWindow(), QStringLiteral("overview-help"));
            findControl<QPushButton>(p.overviewWindow(), "HelpButton")->click();
            QCOMPARE(w.helpPage(), QLatin1String(c.page));
            w.closeHelp();
        }
        // A QVERIFY or QCOMPARE that fails inside this lambda returns from the lambda only. The
        // failure is still recorded, and the test goes on to the checks that follow.
        const auto pressHelp = [&](QWidget *window) {
            auto *b = window->findChild<QPushButton *>(QStringLiteral("HelpButton"));
            QVERIFY(b);
            QCOMPARE(b->text(), QStringLiteral("&Help"));
            b->click();
        };
        // The group editor and the single editor share the same page; the wizard opens the quick
        // setup page.
        pressHelp(p.groupEditor());
        QCOMPARE(w.helpPage(), QStringLiteral("Edit_Parameters.html"));
        w.closeHelp();
        pressHelp(p.singleEditor());
        QCOMPARE(w.helpPage(), QStringLiteral("Edit_Parameters.html"));
        w.closeHelp();
        pressHelp(p.wizard());
        QCOMPARE(w.helpPage(), QStringLiteral("QuickSetup.html"));
        w.closeHelp();
        pressHelp(p.searchWindow());
        QCOMPARE(w.helpPage(), QStringLiteral("Search_for_Parameters.html"));
        w.closeHelp();

        // The windows made for one use: the factory default and the wizard selection.
        QString page;
        whenShown<FactoryDefaultDialog>([&](FactoryDefaultDialog *d) {
            shoot(d, QStringLiteral("factorydefault-help"));
            pressHelp(d);
            page = w.helpPage();
            w.closeHelp();
            d->reject();
        });
        // Rejecting the dialog makes ask return 0. The help callback sends the requested topic to
        // the main window's help.
        QCOMPARE(FactoryDefaultDialog::ask(w.form.get(), [&](const QString &t) { w.form->getHelp(t); }), quint16(0));
        QCOMPARE(page, QStringLiteral("Drive_Parameters.html"));
        whenShown<SetupWizardSelectionDialog>([&](SetupWizardSelectionDialog *d) {
            pressHelp(d);
            page = w.helpPage();
            w.closeHelp();
            findControl<QPushButton>(d, "cancelButton")->click();
        });
        // Only the page opened by Help matters here; the return value of ask is not checked.
        SetupWizardSelectionDialog::ask(w.form.get(), [&](const QString &t) { w.form->getHelp(t); });
        QCOMPARE(page, QStringLiteral("QuickSetup.html"));
    }

    // "Go!" of the main window on each kind of item of a scanned network.
    void mainWindowGoOnANetwork()
    {
        Window w;
        // Two stations, addresses 1 and 2, on the simulated drive network.
        QVERIFY(w.startNetwork({"1", "2"}));
        QComboBox *box = w.form->networkBox;
        struct Case {
            const char *item;
            QAction *action;
        };
        for (const Case &c :
             {Case{"002: Monitor Panel", w.form->monitorAct}, Case{"001: Trend Recorder", w.form->trendAct},
              Case{"002: HMI (Keypad)", w.form->keypadAct}, Case{"001: Diagnostics", w.form->diagnosticsAct}}) {
            // A fresh spy for each action. The first three characters of the item give the
            // expected address, for example "002: HMI (Keypad)" gives 2.
            std::unique_ptr<QSignalSpy> spy(spyOn(c.action));
            QVERIFY2(selectTreeItem(box, QLatin1String(c.item)), c.item);
            w.form->goAct->trigger();
            QCOMPARE(spy->size(), 1);
            QCOMPARE(w.state.link->driveAddress(), QString(QLatin1String(c.item)).left(3).toInt());
        }
        // The drive's own item and the root open nothing.
        std::unique_ptr<QSignalSpy> monitor(spyOn(w.form->monitorAct));
        // Selecting the root item and pressing Go must leave the monitor spy at zero.
        QVERIFY(selectTreeItem(box, QStringLiteral("KD Series Drive Network")));
        w.form->goAct->trigger();
        QCOMPARE(monitor->size(), 0);

        // ": Parameters" reads the drive and shows the overview.
        QString caption;
        whenShown<ParameterOverviewWindow>([&](ParameterOverviewWindow *o) {
            caption = o->windowTitle();
            o->reject();
        });
        QVERIFY(selectTreeItem(box, QStringLiteral("001: Parameters")));
        // Go on a Parameters item reads drive 1 and then shows the program memory overview.
        w.form->goAct->trigger();
        QCOMPARE(caption, QStringLiteral("Active Parameters: Program Memory"));
        QCOMPARE(w.state.link->driveAddress(), 1);
        // The read must finish without any communication error reaching the UI.
        QVERIFY(w.ui.commErrors.isEmpty());
    }

    void networkBarsOfTheView()
    {
        Window w;
        QVERIFY(w.startNetwork({"1", "2"}));
        // Node 2 is made current before the view opens, so the node box starts at index 1, "Node
        // 02".
        w.state.link->setNodeAddress(2);
        QStringList entries;
        int index = -1;
        bool enabled = false;
        bool barShown = false;
        int afterChoice = 0;
        int afterGo = 0;
        // The diagnostics action is cut from its window, so Go in the view only shows up as this
        // count.
        std::unique_ptr<QSignalSpy> diagnostics(spyOn(w.form->diagnosticsAct));
        whenShown<TerminalViewWindow>([&](TerminalViewWindow *v) {
            barShown = findControl<QToolBar>(v, "VisualNetworkBar")->isVisible();
            auto *nodeBox = findControl<QComboBox>(v, "nodeBox");
            for (int i = 0; i < nodeBox->count(); ++i)
                entries << nodeBox->itemText(i);
            index = nodeBox->currentIndex();
            enabled = nodeBox->isEnabled();
            QCOMPARE(findControl<QAction>(v, "onlineButton")->text(), QStringLiteral("ONLINE"));
            shoot(v, QStringLiteral("terminalview-network"));
            nodeBox->setCurrentIndex(0);
            // setCurrentIndex does not emit activated, so the test emits it to act like a user's
            // pick. Index 0 is "Node 01", which gives address 1.
            emit nodeBox->activated(0);
            afterChoice = w.state.link->driveAddress();
            QVERIFY(selectTreeItem(findControl<QComboBox>(v, "networkTreeBox"), QStringLiteral("002: Diagnostics")));
            // Go on "002: Diagnostics" switches the link back to address 2 and triggers
            // diagnostics once.
            v->onGoClicked();
            afterGo = w.state.link->driveAddress();
            v->close();
        });
        w.form->visualAct->trigger();
        QVERIFY(barShown);
        QCOMPARE(entries, (QStringList{QStringLiteral("Node 01"), QStringLiteral("Node 02")}));
        QCOMPARE(index, 1);
        QVERIFY(enabled);
        QCOMPARE(afterChoice, 1);
        QCOMPARE(afterGo, 2);
        QCOMPARE(diagnostics->size(), 1);
        QVERIFY(w.ui.messages.isEmpty());
    }
};

// Creates the application and runs each private slot in turn. The moc include is needed because
// Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestTerminalViewWindow)
#include "tst_terminalviewwindow.moc"
