#pragma once

#include "addressbook/contact_record.h"
#include "addressbook/contact_table.h"
#include "addressbook/contact_tree.h"
#include "db/database.h"
#include "db/schema.h"
#include "db/sql_values.h"
#include "test_databases.h"

#include <QtTest>
#include <memory>

namespace parvel::test {

// A main database with every table and nothing in it.
inline std::unique_ptr<Database> emptyMainDatabase(const ScratchDatabase& scratch)
{
    auto db = scratch.connect();
    createSchema(*db, DatabaseRole::Main);
    return db;
}

// A stored row with exactly the code, group, position and flag a test needs.
inline void insertContact(const Database& db, ContactKind kind, const QString& code, const QString& group,
                          int position, bool isGroup, const QString& name, const QString& pinyin = {},
                          const QString& field2 = {})
{
    const ContactTable& table = ContactTable::of(kind);
    db.exec(QStringLiteral("INSERT INTO %1(FLCode,FLGroup,PaLi,YN,%2,%3,PinYin) VALUES(?,?,?,?,?,?,?)")
                .arg(table.table(), table.fieldColumn(1), table.fieldColumn(2)),
            {code, group, position, isGroup, name, field2, pinyin});
}

inline ContactFields fieldsNamed(const QString& name, const QString& company = {},
                                 const QString& station = {}, const QString& country = {})
{
    ContactFields fields;
    fields.setField(1, name);
    fields.setField(2, company);
    fields.setField(3, station);
    fields.setField(4, country);
    return fields;
}

inline bool storedFlag(const Database& db, ContactKind kind, const QString& code)
{
    const QVariant value = db.scalar(
        QStringLiteral("SELECT YN FROM %1 WHERE FLCode=?").arg(ContactTable::of(kind).table()), {code});
    return readBool(value);
}

inline int rowCount(const Database& db, const QString& table, const QString& where = QStringLiteral("1=1"),
                    const QVariantList& params = {})
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), params).toInt();
}

inline QStringList codesOf(const QList<ContactRecord>& rows)
{
    QStringList codes;
    for (const ContactRecord& row : rows)
        codes << row.code;
    return codes;
}

} // namespace parvel::test

namespace parvel::test {

// A `_data()` table with one row per engine and address book: columns "engine" and "kind" (ints).
inline void addEngineAndKindRows()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("kind");
    for (Engine engine : testEngines())
        for (ContactKind kind : {ContactKind::Recipient, ContactKind::Sender})
            QTest::newRow(
                qPrintable(engineName(engine) + (kind == ContactKind::Recipient ? " Btype" : " Ztype")))
                << int(engine) << int(kind);
}

// The log code of an action in the list window of that address book ("DWXX_XZ", "ZYXX_FL").
inline QString listMode(ContactKind kind, const QString& action)
{
    return (kind == ContactKind::Recipient ? QStringLiteral("DWXX_") : QStringLiteral("ZYXX_")) + action;
}

// The editor's mode for an action of the list window: "XZ" add, "XZ__" copy-add, "XG" change,
// "FL" classify.
inline ContactEditMode editMode(const QString& action)
{
    if (action == QLatin1String("XG"))
        return {ContactAction::Change};
    if (action == QLatin1String("FL"))
        return {ContactAction::Classify};
    return {ContactAction::Add, action == QLatin1String("XZ__")};
}

} // namespace parvel::test
