#pragma once

#include "trend/trendtiming.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;

// "Triggering": the trigger's channel, edge, level and single shot, and
// whether it is a level gate or an edge that keeps some seconds before it.
class TriggerWindow : public QDialog {
    Q_OBJECT
public:
    explicit TriggerWindow(QWidget *parent = nullptr);

    void setTrigger(const TrendTrigger &trigger);
    TrendTrigger trigger() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeLevel();
    void updateKind();

    QComboBox *m_channel;
    QComboBox *m_edge;
    QLineEdit *m_level;
    QCheckBox *m_singleShot;
    QComboBox *m_kind;
    QDoubleSpinBox *m_pre;
    double m_levelValue = 0;
};
