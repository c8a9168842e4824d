#pragma once

#include "trend/trendtiming.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

// "Triggering": the level trigger's channel, edge, level and single shot.
class TriggerWindow : public QDialog {
    Q_OBJECT
public:
    explicit TriggerWindow(QWidget *parent = nullptr);

    void setTrigger(const TrendTrigger &trigger);
    TrendTrigger trigger() const;

    QComboBox *channelBox() const { return m_channel; }
    QComboBox *edgeBox() const { return m_edge; }
    QLineEdit *levelEdit() const { return m_level; }
    QCheckBox *singleShotBox() const { return m_singleShot; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeLevel();

    QComboBox *m_channel;
    QComboBox *m_edge;
    QLineEdit *m_level;
    QCheckBox *m_singleShot;
    double m_levelValue = 0;
};
