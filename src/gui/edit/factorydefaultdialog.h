#pragma once

#include <QDialog>

class QButtonGroup;
class QRadioButton;

// "Factory Default Settings" (TINITMODE): which part of the drive's
// parameters the drive resets. "&Accept" gives the chosen code; "&Cancel"
// and closing give none.
class FactoryDefaultDialog : public QDialog {
    Q_OBJECT
public:
    explicit FactoryDefaultDialog(QWidget *parent = nullptr);

    // The code of the chosen scope, or 0 while cancelled.
    quint16 code() const { return m_cancelled ? 0 : m_code; }
    static quint16 ask(QWidget *parent);

    QRadioButton *scopeButton(const QString &name) const;
    void onAcceptClicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QButtonGroup *m_group;
    quint16 m_code = 1;
    bool m_cancelled = true;
};
