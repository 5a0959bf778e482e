#pragma once

#include <QList>
#include <QString>

namespace parvel {

class Database;

// One row of LoginUser with the user's name from the staff table.
struct LoginUserRecord
{
    int code = 0;               // LoginUser.Code: the order of users in lists
    QString staffCode;          // ZYFLCode
    QString name;               // Ztype.ZY1; empty when the staff row is gone
    QString storedPassword;     // "" or an Argon2id hash (plain text in a converted database)
    bool administrator = false; // SysID
    QString permissions;

    bool hasPassword() const { return !storedPassword.isEmpty(); }
    // What the level column shows.
    QString level() const;
};

// Users, passwords and permission strings in LoginUser of the main database.
class LoginUserStore
{
public:
    explicit LoginUserStore(const Database& main) : m_main(main) {}

    // Every login user in Code order, joined with the staff table for the name.
    QList<LoginUserRecord> list() const;
    // False (record untouched) when the staff code has no LoginUser row.
    bool find(const QString& staffCode, LoginUserRecord* record) const;
    bool exists(const QString& staffCode) const;
    // ZY1 of a staff row; false when there is no such row.
    bool staffName(const QString& staffCode, QString* name) const;

    // A new, ordinary user without password and without rights.
    void insert(const QString& staffCode) const;
    // The changes below give false when no row changed (another desk deleted the user).
    bool remove(const QString& staffCode) const;
    // Stores the password (hashed; "" stays "").
    bool setPassword(const QString& staffCode, const QString& password) const;
    // Stores an already hashed value (used when a plain-text password is upgraded).
    bool setStoredPassword(const QString& staffCode, const QString& stored) const;
    void setPermissions(const QString& staffCode, const QString& permissions) const;

private:
    const Database& m_main;
};

} // namespace parvel
