/*
 * Reads and changes the Qtype reference lists: DataType selects the list, QT1 holds the item text
 * and PaLi its place. Reads return rows ordered by PaLi, then by text. Each change does its checks
 * and writes inside one body passed to write_retry::runChange, together with a failure result to
 * return in its place. Adds, changes and deletes also write an operation-log row under the bill
 * name.
 */
#include "addressbook/reference_list_store.h"

#include "addressbook/contains_search.h"
#include "db/database.h"
#include "db/write_retry.h"
#include "shell/operation_log.h"

#include <functional>

namespace parvel {
namespace {

// Passes ListChange::failed(failureMessage) to write_retry::runChange as the result to use when
// the body does not go through.
ListChange runChange(const Database& db, const std::function<ListChange()>& body,
                     const QString& failureMessage)
{
    return write_retry::runChange<ListChange>(db, body, ListChange::failed(failureMessage));
}

// Column 0 must be the item text and column 1 its PaLi; a query with no rows gives an empty list.
QList<ReferenceItem> readItems(QSqlQuery query)
{
    QList<ReferenceItem> items;
    while (query.next())
        items << ReferenceItem{query.value(0).toString(), query.value(1).toInt()};
    return items;
}

} // namespace

QStringList ReferenceListStore::listNames()
{
    return {QStringLiteral("始发站"),   QStringLiteral("目的站"), QStringLiteral("寄件人签名"),
            QStringLiteral("物品内容"), QStringLiteral("收件员"), QStringLiteral("国家"),
            QStringLiteral("备注")};
}

QString ReferenceListStore::billName()
{
    return QStringLiteral("其它资料");
}

QString ReferenceListStore::emptyTextMessage()
{
    return QStringLiteral("【资料名称】不能为空");
}

QString ReferenceListStore::duplicateMessage()
{
    return QStringLiteral("已经存在相同【资料名称】");
}

QString ReferenceListStore::saveFailedMessage()
{
    return QStringLiteral("保存不成功");
}

ReferenceListStore::ReferenceListStore(const Database& db, const QString& userCode)
    : m_db(db), m_userCode(userCode)
{
}

QStringList ReferenceListStore::items(const QString& list) const
{
    QStringList texts;
    for (const ReferenceItem& item : rows(list))
        texts << item.text;
    return texts;
}

QList<ReferenceItem> ReferenceListStore::rows(const QString& list) const
{
    return readItems(
        m_db.query(QStringLiteral("SELECT QT1,PaLi FROM Qtype WHERE DataType=? ORDER BY PaLi,QT1"), {list}));
}

QList<ReferenceItem> ReferenceListStore::search(const QString& list, const QString& text) const
{
    // ContainsSearch supplies both the condition on QT1 and its bound value, which follows
    // DataType in the bind list.
    const ContainsSearch contains(m_db, QStringLiteral("QT1"), text);
    const QString sql = QStringLiteral("SELECT QT1,PaLi FROM Qtype WHERE DataType=? AND ") +
                        contains.condition() + QStringLiteral(" ORDER BY PaLi,QT1");
    return readItems(m_db.query(sql, {list, contains.value()}));
}

ListChange ReferenceListStore::addItem(const QString& list, const QString& text) const
{
    // Trimming comes before the empty test, so a text of blanks alone is refused and nothing is
    // written.
    const QString item = text.trimmed();
    if (item.isEmpty())
        return ListChange::refused(emptyTextMessage());
    return runChange(
        m_db,
        [&] {
            if (exists(list, item))
                return ListChange::refused(duplicateMessage());
            const QVariant largest =
                m_db.scalar(QStringLiteral("SELECT MAX(PaLi) FROM Qtype WHERE DataType=?"), {list});
            // The new item goes one past the largest PaLi of its list; MAX over a list with no
            // rows is NULL, which gives 1. Example: places 1, 2 and 5 give 6.
            const int position = largest.isNull() ? 1 : largest.toInt() + 1;
            m_db.exec(QStringLiteral("INSERT INTO Qtype(DataType,QT1,PaLi) VALUES(?,?,?)"),
                      {list, item, position});
            writeLog({addMode(), QStringLiteral("FLCode:"), item});
            return ListChange::ok();
        },
        saveFailedMessage());
}

ListChange ReferenceListStore::changeItem(const QString& list, const QString& current,
                                          const QString& text) const
{
    const QString item = text.trimmed();
    if (item.isEmpty())
        return ListChange::refused(emptyTextMessage());
    return runChange(
        m_db,
        [&] {
            // Only a changed text is tested for duplicates. Every row of the list equal to
            // `current` is renamed.
            if (item != current && exists(list, item))
                return ListChange::refused(duplicateMessage());
            const int changed = m_db.exec(QStringLiteral("UPDATE Qtype SET QT1=? WHERE DataType=? AND QT1=?"),
                                          {item, list, current});
            // The item went meanwhile (another desk deleted it).
            if (changed == 0)
                return ListChange::failed(saveFailedMessage());
            writeLog({changeMode(), QStringLiteral("FLCode:"), item});
            return ListChange::ok();
        },
        saveFailedMessage());
}

ListChange ReferenceListStore::deleteItem(const QString& list, const QString& item) const
{
    return runChange(
        m_db,
        [&] {
            // When no row matches, the failure carries no message, and neither does the fallback
            // passed below.
            if (m_db.exec(QStringLiteral("DELETE FROM Qtype WHERE DataType=? AND QT1=?"), {list, item}) == 0)
                return ListChange::failed();
            writeLog({QStringLiteral("删除"), QStringLiteral("FLCode:") + item});
            return ListChange::ok();
        },
        QString());
}

ListChange ReferenceListStore::saveOrder(const QString& list, const QStringList& itemsInOrder) const
{
    return runChange(
        m_db,
        [&] {
            // Places start at 1 in the given order. A text missing from the list updates nothing
            // and is not reported, and rows left out keep their old PaLi.
            for (int i = 0; i < itemsInOrder.size(); ++i)
                m_db.exec(QStringLiteral("UPDATE Qtype SET PaLi=? WHERE DataType=? AND QT1=?"),
                          {i + 1, list, itemsInOrder.at(i)});
            return ListChange::ok();
        },
        saveFailedMessage());
}

bool ReferenceListStore::exists(const QString& list, const QString& text) const
{
    return m_db.query(QStringLiteral("SELECT QT1 FROM Qtype WHERE DataType=? AND QT1=?"), {list, text})
        .next();
}

void ReferenceListStore::writeLog(const QStringList& values) const
{
    writeOperationLog(m_db, m_userCode, QStringLiteral("基本"), billName(), values);
}

} // namespace parvel
