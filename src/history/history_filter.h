#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace parvel {

// Which waybills the history list shows: a date window of the left list, or the conditions of
// the search dialog. Every condition is optional; all given ones must hold.
struct HistoryFilter
{
    enum class Match { Contains, Equals };
    enum class SignState { Any, Unsigned, Signed };

    struct TextCondition
    {
        QString field; // an ExpressList text column (DW1, ZY1, QT4 ...)
        QString text;
        Match match = Match::Contains;
    };

    QList<TextCondition> texts;
    QString templateName;
    // Both ends inclusive; the range counts only when both dates are valid.
    QDate from;
    QDate to;
    SignState sign = SignState::Any;

    bool hasDateRange() const { return from.isValid() && to.isValid(); }
    // Texts are trimmed; empty ones add nothing.
    void addText(const QString& field, const QString& text, Match match);

    // The six date windows of the history list: 0 all, then the last 3, 7, 31, 93 and 365 days
    // up to `today`, both ends included.
    static QStringList dateWindowCaptions();
    static HistoryFilter dateWindow(int index, const QDate& today);
};

} // namespace parvel
