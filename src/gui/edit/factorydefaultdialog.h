#pragma once

#include <QDialog>

#include <functional>

class QButtonGroup;

// "Factory Default Settings" (TINITMODE): which part of the drive's
// parameters the drive resets. "&Accept" gives the chosen code; "&Cancel"
// and closing give none.
class FactoryDefaultDialog : public QDialog {
    Q_OBJECT
public:
    static inline const QString HelpTopic = QStringLiteral("Drive_Parameters");

    explicit FactoryDefaultDialog(QWidget *parent = nullptr);

    // The code of the chosen scope, or 0 while cancelled.
    quint16 code() const { return m_cancelled ? 0 : m_code; }
    // help opens a help topic (the window offers no help without it).
    static quint16 ask(QWidget *parent, const std::function<void(const QString &)> &help = {});

    void onAcceptClicked();

signals:
    // The window's help topic, to be opened by the main window's help.
    void helpRequested(const QString &topic);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QButtonGroup *m_group;
    quint16 m_code = 1;
    bool m_cancelled = true;
};
