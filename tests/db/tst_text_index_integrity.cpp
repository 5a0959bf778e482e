/*
 * Writes a name holding a NUL, an escape or a DEL into ExpressList and Btype on SQLite, either
 * through Database::exec or through a raw QSqlQuery on the same connection. It then runs the
 * full-text integrity check on both index tables and searches for each of the two characters as a
 * separate term. Finally it deletes every row and checks both indexes again.
 */
#include "db/contact_text_index.h"
#include "db/database.h"
#include "db/schema.h"
#include "db/text_search_index.h"
#include "test_databases.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

// The SQLite text indexes of the waybills and the address book stay sound whatever text reaches
// them: a NUL or a control character inside a name, whether it came through the program (which
// leaves them out) or was written by another tool straight into the tables.
class TestTextIndexIntegrity : public QObject
{
    Q_OBJECT

private slots:
    void hostileTextsKeepTheIndexSound_data();
    void hostileTextsKeepTheIndexSound();

private:
    // Sends the full-text integrity-check command, which fails if the index disagrees with its
    // content. The error text is written only on failure and is prefixed with the index name.
    static bool indexIsSound(const Database& db, const QString& index, QString* error)
    {
        QSqlQuery check(db.connection());
        if (check.exec(QStringLiteral("INSERT INTO %1(%1) VALUES('integrity-check')").arg(index)))
            return true;
        *error = index + ": " + check.lastError().text();
        return false;
    }
};

// Three names, each tried both ways, give six rows.
void TestTextIndexIntegrity::hostileTextsKeepTheIndexSound_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("around");
    for (bool around : {false, true}) {
        const QString how = around ? " written around the program" : " through the program";
        // The explicit length of 3 is needed because, without it, fromUtf16 would stop at the NUL;
        // the third row has no NUL and needs no length.
        QTest::newRow(qPrintable("NUL" + how)) << QString::fromUtf16(u"王\u0000五", 3) << around;
        QTest::newRow(qPrintable("NUL at the end" + how)) << QString::fromUtf16(u"王五\u0000", 3) << around;
        QTest::newRow(qPrintable("escape and DEL" + how))
            << QString::fromUtf16(u"王\u001b五\u007f") << around;
    }
}

void TestTextIndexIntegrity::hostileTextsKeepTheIndexSound()
{
    QFETCH(QString, name);
    QFETCH(bool, around);
    // Only SQLite, since both index tables are the ones named by the sqliteTable functions.
    ScratchDatabase scratch{Engine::Sqlite};
    auto db = scratch.connect();
    createSchema(*db, DatabaseRole::Main);
    const QString waybills = TextSearchIndex::sqliteTable();
    const QString contacts = ContactTextIndex::sqliteTable("Btype");
    // Both statements bind the name into DW1; the Btype row gets fixed FLCode, FLGroup and PaLi
    // values.
    const QStringList statements{"INSERT INTO ExpressList(FLCode,PaLi,DW1) VALUES(1,1,?)",
                                 "INSERT INTO Btype(FLCode,FLGroup,PaLi,DW1) VALUES('0001','00000000',1,?)"};
    for (const QString& sql : statements) {
        if (around) {
            // Bypasses Database::exec and binds the name unchanged, as a separate tool writing to
            // the table would.
            QSqlQuery raw(db->connection());
            QVERIFY(raw.prepare(sql));
            raw.addBindValue(name);
            QVERIFY2(raw.exec(), qPrintable(raw.lastError().text()));
        } else {
            db->exec(sql, {name});
        }
    }
    QString error;
    for (const QString& index : {waybills, contacts})
        QVERIFY2(indexIsSound(*db, index, &error), qPrintable(error));
    // Both characters are still found, each as its own piece.
    for (const QString& piece : {QString("王"), QString("五")}) {
        // A column-qualified phrase query for each character must match exactly one row in each
        // index.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %1 MATCH ?").arg(waybills),
                            {QStringLiteral("DW1:\"%1\"").arg(piece)})
                     .toInt(),
                 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %1 MATCH ?").arg(contacts),
                            {QStringLiteral("DW1:\"%1\"").arg(piece)})
                     .toInt(),
                 1);
    }
    // Deleting every row must also leave both indexes consistent.
    db->exec("DELETE FROM ExpressList");
    db->exec("DELETE FROM Btype");
    for (const QString& index : {waybills, contacts})
        QVERIFY2(indexIsSound(*db, index, &error), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestTextIndexIntegrity)
#include "tst_text_index_integrity.moc"
