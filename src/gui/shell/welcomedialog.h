#pragma once

#include <QDialog>
#include <QMap>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

// "Welcome": the start screen with the six common starting points and a
// parameter search. Closing it by a choice tells the main window what to run.
class WelcomeDialog : public QDialog {
    Q_OBJECT
public:
    static const QStringList SearchWords;
    static const QString NotAvailable; // "Not available yet"

    explicit WelcomeDialog(QWidget *parent = nullptr);

    // A choice whose window does not exist yet is shown disabled.
    void setAvailable(int choice, bool available);
    bool available(int choice) const;

    // Shows the screen modally. On the first run the search is hidden;
    // otherwise the box holds searchText. Returns the choice (WelcomeChoice);
    // searchText takes the box's text and showAgain the check box.
    int execute(bool firstRun, QString &searchText, bool &showAgain);

    int choice() const { return m_choice; }

    QLabel *findLabel;
    QComboBox *searchBox;
    QToolButton *findBtn;
    QCheckBox *showWelcomeCheck;
    QPushButton *closeBtn;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void choose(int choice);
    QMap<int, QToolButton *> m_pictures;
    QMap<int, QPushButton *> m_buttons;
    QMap<int, QString> m_hints;
    QMap<int, bool> m_available;
    int m_choice = 0;
};
