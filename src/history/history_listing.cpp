#include "history/history_listing.h"

#include "db/database.h"
#include "db/gram_index.h"
#include "db/sql_values.h"
#include "db/text_search_index.h"
#include "history/history_columns.h"

#include <QSqlQuery>

namespace parvel {
namespace {

// Two or four decimal digits of a stored text; -1 when one of them is not a digit.
int digitsAt(QStringView text, qsizetype from, qsizetype count)
{
    int number = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        number = number * 10 + (c - u'0');
    }
    return number;
}

// Whether a text starts with a valid date written exactly "yyyy-MM-dd", the form the program
// stores; read without QDate's format parser, which costs more than the rest of a row.
bool startsWithStoredDate(QStringView text)
{
    if (text.size() < 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return false;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    return year > 0 && month >= 0 && day >= 0 && QDate(year, month, day).isValid();
}

// Whether a text is exactly "yyyy-MM-dd HH:mm:ss" with a valid date and time.
bool isStoredDateTime(QStringView text)
{
    if (text.size() != 19 || !startsWithStoredDate(text) || text.at(10) != u' ' || text.at(13) != u':' ||
        text.at(16) != u':')
        return false;
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    return hour >= 0 && minute >= 0 && second >= 0 && QTime(hour, minute, second).isValid();
}

// Dates as the grid shows them. Stored texts ("yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss") are read
// without the time zone lookups of a QDateTime conversion, which cost more than the rest of a row.
QString dateText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString text = value.toString();
    if (startsWithStoredDate(text))
        return text.left(10);
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString dateTimeText(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString text = value.toString().trimmed();
    if (isStoredDateTime(text))
        return text;
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time =
        text.size() >= 19 ? QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss")) : QTime(0, 0);
    if (!date.isValid() || !time.isValid())
        return {};
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           time.toString(QStringLiteral("HH:mm:ss"));
}

QString cellText(int column, const QVariant& value)
{
    if (column == HistoryColumns::kAddDate)
        return dateText(value);
    if (column == HistoryColumns::kSignTime)
        return dateTimeText(value);
    if (column == HistoryColumns::kSigned)
        return readBool(value) ? HistoryColumns::signedText() : QString();
    if (HistoryColumns::isCheckColumn(column))
        return readBool(value) ? HistoryColumns::tickText() : QString();
    return value.toString();
}

QString qualified(const QString& column)
{
    return QStringLiteral("ExpressList.") + column;
}

} // namespace

HistoryListing::HistoryListing(const Database& db, HistoryFilter filter)
    : m_db(db), m_filter(std::move(filter)), m_paging({QStringLiteral("FLCode")}),
      m_sqliteTextIndex(TextSearchIndex::hasSqliteTable(db))
{
    if (db.engine() == Engine::Postgres && !m_filter.texts.isEmpty())
        m_postgresPairs = GramIndex::postgresPairColumns(db, QStringLiteral("ExpressList"));
}

QString HistoryListing::likePattern(const QString& text)
{
    return Dialect::containsPattern(text);
}

bool HistoryListing::isIndexed(const HistoryFilter::TextCondition& condition) const
{
    return condition.match == HistoryFilter::Match::Contains &&
           TextSearchIndex::waybillFields().contains(condition.field);
}

QString HistoryListing::textCondition(const HistoryFilter::TextCondition& condition,
                                      QVariantList& params) const
{
    // Field names come from the program's own list, never from what the user typed.
    Q_ASSERT(HistoryColumns::fields().contains(condition.field));
    const QString field = qualified(condition.field);
    if (condition.match == HistoryFilter::Match::Equals) {
        params << condition.text;
        return QStringLiteral(" AND %1=?").arg(field);
    }
    // "包含" folds the case of letters, as the address book's searches do ("sf12" finds "SF123").
    if (m_db.engine() == Engine::Sqlite) {
        // The index (sqliteMatch()) narrows; LIKE decides (it folds ASCII letters).
        params << likePattern(condition.text);
        return QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(field);
    }
    if (!GramIndex::isShort(condition.text)) {
        // pg_trgm serves ILIKE itself.
        params << likePattern(condition.text);
        return QStringLiteral(" AND %1 ILIKE ?").arg(field);
    }
    // A text of one or two characters is tested with strpos(), which takes it as it is (wildcards
    // and all) and keeps pg_trgm out: that index cannot narrow such a text and would hand over
    // every row to be checked again. The planner cannot estimate strpos() and takes it for a
    // common test, so a listing in serial order walks the serials instead of sorting every match,
    // and beside an index condition that condition's own estimate decides.
    QString sql;
    if (m_throughIndex && isIndexed(condition)) {
        const GramIndex::Condition pieces = GramIndex::postgresShortText(
            field, condition.text, m_postgresPairs.contains(condition.field.toLower()));
        sql = QStringLiteral(" AND ") + pieces.sql;
        params << pieces.values;
    }
    params << condition.text;
    return sql + QStringLiteral(" AND strpos(lower(%1),lower(?))>0").arg(field);
}

QString HistoryListing::sqliteMatch() const
{
    if (!m_sqliteTextIndex)
        return {};
    QStringList terms;
    for (const HistoryFilter::TextCondition& condition : m_filter.texts)
        if (isIndexed(condition))
            terms << GramIndex::sqliteMatch(condition.field, condition.text);
    return terms.join(QStringLiteral(" AND "));
}

QString HistoryListing::conditions(QVariantList& params) const
{
    QString sql;
    for (const HistoryFilter::TextCondition& condition : m_filter.texts)
        sql += textCondition(condition, params);
    if (!m_filter.templateName.isEmpty()) {
        sql += QStringLiteral(" AND %1=?").arg(qualified(QStringLiteral("ReportName")));
        params << m_filter.templateName;
    }
    if (m_filter.hasDateRange()) {
        sql += QStringLiteral(" AND %1 BETWEEN ? AND ?").arg(qualified(QStringLiteral("AddDate")));
        params << sqlDate(m_filter.from) << sqlDate(m_filter.to);
    }
    if (m_filter.sign != HistoryFilter::SignState::Any) {
        sql += QStringLiteral(" AND %1=?").arg(qualified(QStringLiteral("Sign")));
        params << (m_filter.sign == HistoryFilter::SignState::Signed);
    }
    return sql;
}

QString HistoryListing::fromWhere(QVariantList& params) const
{
    QString sql = QStringLiteral(" FROM ExpressList WHERE 1=1");
    const QString match = m_throughIndex ? sqliteMatch() : QString();
    if (!match.isEmpty()) {
        sql += QStringLiteral(" AND FLCode IN (SELECT rowid FROM %1 WHERE %1 MATCH ?)")
                   .arg(TextSearchIndex::sqliteTable());
        params << match;
    }
    return sql + conditions(params);
}

int HistoryListing::count() const
{
    QVariantList params;
    const QString from = fromWhere(params);
    return KeysetPaging::countRows(m_db, from, params);
}

// In SQLite the index table drives the join, so the count stops at the limit instead of gathering
// every candidate first.
int HistoryListing::countUpTo(int limit) const
{
    QVariantList params;
    QString from;
    const QString match = sqliteMatch();
    if (match.isEmpty()) {
        from = fromWhere(params);
    } else {
        from =
            QStringLiteral(" FROM %1 CROSS JOIN ExpressList ON ExpressList.FLCode=%1.rowid WHERE %1 MATCH ?")
                .arg(TextSearchIndex::sqliteTable());
        params << match;
        from += conditions(params);
    }
    params << limit;
    return m_db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1") + from + QStringLiteral(" LIMIT ?) matches"),
                params)
        .toInt();
}

HistoryListing::Opening HistoryListing::open()
{
    m_throughIndex = true;
    if (m_filter.texts.isEmpty())
        return {count(), true};
    const int counted = countUpTo(kCountLimit);
    m_throughIndex = counted < kCountLimit;
    return {counted, m_throughIndex};
}

QList<HistoryRow> HistoryListing::rows(const PageSeek& seek) const
{
    // The page's serials first, from the indexes alone, then their rows: ordering a date window of
    // a year by serial sorts numbers, not whole waybills.
    QVariantList params;
    QString pageSeek = m_paging.seek(seek);
    // PostgreSQL would walk the serial index and filter, passing over every older waybill to
    // reach a recent date window; sorting the window's serials taken from the date index is
    // faster.
    if (m_db.engine() == Engine::Postgres && m_filter.hasDateRange())
        pageSeek.replace(QStringLiteral(" ORDER BY FLCode"), QStringLiteral(" ORDER BY FLCode+0"));
    QString sql = QStringLiteral("SELECT ") + HistoryColumns::fields().join(QLatin1Char(',')) +
                  QStringLiteral(" FROM ExpressList WHERE FLCode IN (SELECT FLCode") + fromWhere(params) +
                  pageSeek + QLatin1Char(')') + m_paging.orderBy(seek.descending());
    m_paging.bindSeek(params, seek);
    QSqlQuery q = m_db.query(sql, params);
    QList<HistoryRow> rows;
    while (q.next()) {
        HistoryRow row;
        row.serial = q.value(0).toInt();
        row.cells.reserve(HistoryColumns::kCount);
        row.cells << QString();
        for (int column = 1; column < HistoryColumns::kCount; ++column)
            row.cells << cellText(column, q.value(column - 1));
        rows << row;
    }
    return rows;
}

} // namespace parvel
