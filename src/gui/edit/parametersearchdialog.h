#pragma once

#include <QDialog>

class ParameterSearch;
class QComboBox;
class QPushButton;

// "Parameter Search" (TSearchIt): the search text with its suggestions.
// Enter or "&Search" asks for the search; "&Close" keeps the old text.
class ParameterSearchDialog : public QDialog {
    Q_OBJECT
public:
    explicit ParameterSearchDialog(ParameterSearch &search, QWidget *parent = nullptr);

    void onSearchClicked();
    void onCloseClicked();

signals:
    // The window's help topic, to be opened by the main window's help.
    void helpRequested(const QString &topic);

protected:
    void showEvent(QShowEvent *event) override;

private:
    ParameterSearch &m_searchState;
    QComboBox *m_box;
    QPushButton *m_search;
    QPushButton *m_close;
};
