#pragma once

#include "addressbook/list_change.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace parvel {

class Database;

struct ReferenceItem
{
    QString text;     // QT1
    int position = 0; // PaLi
};

// The short reference lists of Qtype that the drop-down boxes offer (stations, countries, goods,
// signatures, pick-up staff, remarks), one row per item: DataType names the list, QT1 is the
// item, PaLi its place. Items have no key of their own: equal items of one list (which only
// outside changes can make) are changed and deleted together.
class ReferenceListStore
{
public:
    // The seven lists in the order the window shows them.
    static QStringList listNames();
    static QString billName();          // 其它资料 (window title, log rows)
    static QString emptyTextMessage();  // 【资料名称】不能为空
    static QString duplicateMessage();  // 已经存在相同【资料名称】
    static QString saveFailedMessage(); // 保存不成功
    static QString addMode() { return QStringLiteral("QTXX_XZ"); }
    static QString changeMode() { return QStringLiteral("QTXX_XG"); }

    // userCode names the acting user in the operation log.
    ReferenceListStore(const Database& db, const QString& userCode = {});

    // The item texts of a list in order, for drop-down boxes.
    QStringList items(const QString& list) const;
    QList<ReferenceItem> rows(const QString& list) const;
    // Items of the list containing `text` (either case; wildcards are plain characters).
    QList<ReferenceItem> search(const QString& list, const QString& text) const;

    // "增 加(A)" of the item dialog: the text (surrounding blanks dropped) goes to the end.
    ListChange addItem(const QString& list, const QString& text) const;
    // "修 改(M)": `current` becomes `text`; unchanged text is accepted without a duplicate test.
    ListChange changeItem(const QString& list, const QString& current, const QString& text) const;
    // "删除Del": every item of the list equal to `item` goes; the window stays silent on failure.
    ListChange deleteItem(const QString& list, const QString& item) const;
    // "保存排序": the items, top to bottom, get PaLi 1, 2, ...
    ListChange saveOrder(const QString& list, const QStringList& itemsInOrder) const;

private:
    bool exists(const QString& list, const QString& text) const;
    void writeLog(const QStringList& values) const;

    const Database& m_db;
    QString m_userCode;
};

} // namespace parvel
