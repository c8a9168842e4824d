/*
 * Holds the search window's texts, the fixed suggestion words and the matching rules. terms splits
 * typed text at '+', and matches needs every term somewhere in a row's text, with letter case
 * ignored. search writes the typed text through the reference to the shared text and sets the
 * request flag, which open and close clear.
 */
#include "edit/parametersearch.h"

const QString ParameterSearch::WindowCaption = QStringLiteral("Parameter Search");
const QString ParameterSearch::BoxLabel = QStringLiteral("Search for:");
const QString ParameterSearch::BoxHint = QStringLiteral("Enter text then press enter or search button");

const QStringList &ParameterSearch::suggestions()
{
    static const QStringList words = {
        QStringLiteral("%"),       QStringLiteral("Acceleration"),
        QStringLiteral("Control"), QStringLiteral("Deceleration"),
        QStringLiteral("Hz"),      QStringLiteral("Input"),
        QStringLiteral("Limit"),   QStringLiteral("Logic"),
        QStringLiteral("Multi"),   QStringLiteral("Output"),
        QStringLiteral("PID"),     QStringLiteral("Protection"),
        QStringLiteral("Relay"),   QStringLiteral("Sec"),
    };
    return words;
}

QStringList ParameterSearch::terms(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList parts = text.split(QLatin1Char('+'));
    if (text.endsWith(QLatin1Char('+')))
        parts.removeLast();
    // For example, 'PID+Hz+' gives PID and Hz, because only one trailing '+' is dropped; a text of
    // twelve terms keeps the first MaxTerms.
    return parts.mid(0, MaxTerms);
}

bool ParameterSearch::matches(const QStringList &terms, const QString &text)
{
    for (const QString &term : terms)
        if (!text.contains(term, Qt::CaseInsensitive))
            return false;
    return true;
}

void ParameterSearch::search(const QString &typed)
{
    // m_text is a reference, so this changes the shared string given to the constructor, and every
    // other entry point sees the new text.
    m_text = typed;
    m_requested = true;
}
