#pragma once

#include <QString>
#include <QStringList>

// The parameter search: its words and the rule by which a row matches, and the
// state of the "Parameter Search" window. The search text itself is shared by
// every entry point (this window, the welcome screen, the main window's box)
// and kept by the program settings for the whole run.
class ParameterSearch {
public:
    static const QString WindowCaption; // "Parameter Search"
    static const QString BoxLabel;      // "Search for:"
    static const QString BoxHint;       // "Enter text then press enter or search button"
    static constexpr int MaxTerms = 10;

    // The words the search box offers.
    static const QStringList &suggestions();
    // The search text split at each "+" into at most ten terms; a "+" at the
    // very end adds no empty term. An empty text has no terms.
    static QStringList terms(const QString &text);
    // Every term occurs in the text, letter case ignored; no terms match everything.
    static bool matches(const QStringList &terms, const QString &text);

    // The window: opened with the shared text, left with Enter or "&Search"
    // (the typed text becomes the shared text) or with "&Close" (it stays).
    explicit ParameterSearch(QString &sharedText) : m_text(sharedText) {}
    QString text() const { return m_text; }
    void open() { m_requested = false; }
    void search(const QString &typed);
    void close() { m_requested = false; }
    bool requested() const { return m_requested; }

private:
    QString &m_text;
    bool m_requested = false;
};
