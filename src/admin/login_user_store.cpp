/*
 * Reads and changes LoginUser rows of the main database through the Database wrapper's query,
 * scalar and exec calls, with bound values. Every read uses one SELECT that left-joins the staff
 * table Ztype for the name, and readRecord() maps its columns by position, so the select list and
 * readRecord() must change together. Password writes go through PasswordHash before they are
 * stored.
 */
#include "admin/login_user_store.h"

#include "admin/password_hash.h"
#include "db/database.h"
#include "db/sql_values.h"
#include "shell/permission_string.h"

#include <QSqlQuery>

namespace parvel {
namespace {

// Ends with a space so that the ORDER BY or WHERE clause appended by list() and find() joins
// cleanly. The LEFT JOIN keeps users whose staff row is gone; their ZY1 is null and reads as an
// empty name.
const QString kSelect = QStringLiteral("SELECT A.Code,A.ZYFLCode,A.PassWord,A.SysID,A.Permission,B.ZY1 "
                                       "FROM LoginUser A LEFT JOIN Ztype B ON A.ZYFLCode=B.FLCode ");

// Column indexes follow kSelect's order: 0 Code, 1 ZYFLCode, 2 PassWord, 3 SysID, 4 Permission, 5
// ZY1.
LoginUserRecord readRecord(const QSqlQuery& q)
{
    LoginUserRecord r;
    r.code = q.value(0).toInt();
    r.staffCode = q.value(1).toString();
    r.storedPassword = q.value(2).toString();
    r.administrator = readBool(q.value(3));
    r.permissions = q.value(4).toString();
    r.name = q.value(5).toString();
    return r;
}

} // namespace

QString LoginUserRecord::level() const
{
    return administrator ? QStringLiteral("高级") : QStringLiteral("普通");
}

QList<LoginUserRecord> LoginUserStore::list() const
{
    QSqlQuery q = m_main.query(kSelect + QStringLiteral("ORDER BY A.Code"));
    QList<LoginUserRecord> users;
    while (q.next())
        users << readRecord(q);
    return users;
}

bool LoginUserStore::find(const QString& staffCode, LoginUserRecord* record) const
{
    QSqlQuery q = m_main.query(kSelect + QStringLiteral("WHERE A.ZYFLCode=?"), {staffCode});
    if (!q.next())
        return false;
    if (record)
        *record = readRecord(q);
    return true;
}

bool LoginUserStore::exists(const QString& staffCode) const
{
    return m_main.scalar(QStringLiteral("SELECT COUNT(*) FROM LoginUser WHERE ZYFLCode=?"), {staffCode})
               .toInt() > 0;
}

bool LoginUserStore::staffName(const QString& staffCode, QString* name) const
{
    const QVariant value = m_main.scalar(QStringLiteral("SELECT ZY1 FROM Ztype WHERE FLCode=?"), {staffCode});
    // An invalid QVariant from scalar() is read as no matching staff row.
    if (!value.isValid())
        return false;
    if (name)
        *name = value.toString();
    return true;
}

void LoginUserStore::insert(const QString& staffCode) const
{
    m_main.exec(QStringLiteral("INSERT INTO LoginUser(ZYFLCode,PassWord,SysID,Permission) VALUES(?,?,?,?)"),
                {staffCode, QString(), false, newUserPermissions()});
}

bool LoginUserStore::remove(const QString& staffCode) const
{
    // The affected-row count separates a user that was already gone from one that was deleted
    // here.
    return m_main.exec(QStringLiteral("DELETE FROM LoginUser WHERE ZYFLCode=?"), {staffCode}) > 0;
}

bool LoginUserStore::setPassword(const QString& staffCode, const QString& password) const
{
    return setStoredPassword(staffCode, PasswordHash::hash(password));
}

bool LoginUserStore::setStoredPassword(const QString& staffCode, const QString& stored) const
{
    return m_main.exec(QStringLiteral("UPDATE LoginUser SET PassWord=? WHERE ZYFLCode=?"),
                       {stored, staffCode}) > 0;
}

void LoginUserStore::setPermissions(const QString& staffCode, const QString& permissions) const
{
    m_main.exec(QStringLiteral("UPDATE LoginUser SET Permission=? WHERE ZYFLCode=?"),
                {permissions, staffCode});
}

} // namespace parvel
