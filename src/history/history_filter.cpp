/*
 * Collects the text and date conditions of a history search, including the preset date windows
 * offered by caption index.
 */
#include "history/history_filter.h"

#include "common/text_helpers.h"

namespace parvel {

void HistoryFilter::addText(const QString& field, const QString& text, Match match)
{
    // A pasted text may bring control characters or a broken surrogate pair: looked for without.
    const QString trimmed = cleanInputText(text).trimmed();
    if (!trimmed.isEmpty())
        texts << TextCondition{field, trimmed, match};
}

QStringList HistoryFilter::dateWindowCaptions()
{
    return {QStringLiteral("全部历史单据"), QStringLiteral("最近三天单据"), QStringLiteral("最近七天单据"),
            QStringLiteral("最近一月单据"), QStringLiteral("最近三月单据"), QStringLiteral("最近一年单据")};
}

HistoryFilter HistoryFilter::dateWindow(int index, const QDate& today)
{
    // Days to look back for each caption; index 0, all history, sets no window.
    static const int kDaysBack[] = {0, 3, 7, 31, 93, 365};
    HistoryFilter filter;
    // An index out of range gives an unfiltered filter.
    if (index <= 0 || index >= int(std::size(kDaysBack)))
        return filter;
    filter.from = today.addDays(-kDaysBack[index]);
    filter.to = today;
    return filter;
}

} // namespace parvel
