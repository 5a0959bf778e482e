/*
 * Exercises the numbering settings of waybill templates on a scratch database for each engine row.
 * It covers reading every template's numbering columns, checking typed rows and saving them with
 * one log row. The check cases need no database; they fix which texts pass as a current number or
 * an increment, and how the refused row is reported. The save cases take their rows from readRows
 * and compare a text snapshot of all templates before and after, so a refused or failed save must
 * leave every template and the log as they were.
 */
#include "db/sql_values.h"
#include "engine_rows.h"
#include "waybill/numbering_settings.h"
#include "waybill/template_store.h"
#include "waybill_fixture.h"

#include <QSqlQuery>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestNumberingSettings : public QObject
{
    Q_OBJECT

private slots:
    void rowsInNameOrder_data() { addEngineRows(); }
    void rowsInNameOrder();
    void check_data();
    void check();
    void saveWritesEveryRowAndTheLog_data() { addEngineRows(); }
    void saveWritesEveryRowAndTheLog();
    void refusedSaveWritesNothing_data() { addEngineRows(); }
    void refusedSaveWritesNothing();
    void failingRowLeavesEveryTemplateUnchanged_data() { addEngineRows(); }
    void failingRowLeavesEveryTemplateUnchanged();
};

namespace {

// Every template's numbering columns as text, in name order.
QStringList snapshot(const Database& db)
{
    QSqlQuery q =
        db.query("SELECT FullName,AutoNo,BeFore,Numbe,Effect,Suffix,Qty FROM ReportExp ORDER BY FullName");
    QStringList rows;
    while (q.next()) {
        QStringList fields;
        // AutoNo is read through readBool and written as 0 or 1, so the snapshot compares the same
        // whatever type the engine returns for the flag; the other six columns are taken as text.
        for (int i = 0; i < 7; ++i)
            fields << (i == 1 ? QString::number(readBool(q.value(i))) : q.value(i).toString());
        rows << fields.join('|');
    }
    return rows;
}

// Builds a row for the check cases with only the two validated texts set; the increment defaults
// to "1" so a case about the current number is not refused on its increment.
NumberingSettingsRow row(const QString& current, const QString& increment = "1")
{
    NumberingSettingsRow r;
    r.currentNumber = current;
    r.increment = increment;
    return r;
}

} // namespace

void TestNumberingSettings::rowsInNameOrder()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    // b is inserted before a'1, so the order readRows gives must come from the names and not from
    // insertion; the quote in a'1 also has to survive the SQL.
    const int b = insertTemplate(*db, "b");
    const int a = insertTemplate(*db, "a'1");
    db->exec("UPDATE ReportExp SET AutoNo=?,BeFore=?,Numbe=?,Effect=?,Suffix=?,Qty=? WHERE Code=?",
             {true, "EM", "123456785", "EMS", "CN", 2, b});
    const QList<NumberingSettingsRow> rows = NumberingSettings(*db).readRows();
    QCOMPARE(rows.size(), 2);
    // An untouched template reads as not numbered, with empty texts and an increment of "1"; the
    // fields run code, name, auto flag, prefix, current number, check rule, suffix, increment, as
    // the UPDATE of b shows.
    QCOMPARE(rows.at(0), (NumberingSettingsRow{a, "a'1", false, "", "", "", "", "1"}));
    QCOMPARE(rows.at(1), (NumberingSettingsRow{b, "b", true, "EM", "123456785", "EMS", "CN", "2"}));
    // The choices for the check rule start with an empty entry for no rule.
    QCOMPARE(NumberingSettings::checkRuleChoices(), (QStringList{"", "EMS", "顺丰"}));

    // Chinese names follow pinyin (长 < 示 < 顺), after the latin ones.
    insertTemplate(*db, "顺丰");
    insertTemplate(*db, "示例模板");
    insertTemplate(*db, "长途");
    QStringList names;
    for (const NumberingSettingsRow& row : NumberingSettings(*db).readRows())
        names << row.templateName;
    QCOMPARE(names, (QStringList{"a'1", "b", "长途", "示例模板", "顺丰"}));
}

// Each case gives the rows, the 0-based index of the row that must be refused or -1 when all pass,
// and the tip text, whose row number is 1-based.
void TestNumberingSettings::check_data()
{
    QTest::addColumn<QList<NumberingSettingsRow>>("rows");
    QTest::addColumn<int>("badRow");
    QTest::addColumn<QString>("message");
    QTest::newRow("leading zeros accepted") << QList{row("00123")} << -1 << "";
    QTest::newRow("empty accepted") << QList{row(""), row("  ")} << -1 << "";
    // 9223372036854775807 is the largest signed 64-bit value and passes; one more, in the "past 64
    // bits" case, is refused.
    QTest::newRow("64-bit accepted") << QList{row("9223372036854775807")} << -1 << "";
    // Index 3 also holds "x", yet only "12A" at index 2 is reported, so the first bad row decides;
    // the empty row before it passes.
    QTest::newRow("12A in row 3") << QList{row("1"), row(""), row("12A"), row("x")} << 2
                                  << "第3行的【当前编号】只能为数字";
    QTest::newRow("negative") << QList{row("-5")} << 0 << "第1行的【当前编号】只能为数字";
    QTest::newRow("past 64 bits") << QList{row("1"), row("9223372036854775808")} << 1
                                  << "第2行的【当前编号】只能为数字";
    // The increment is looser: empty and negative texts pass, and only text that is no whole
    // number, such as "1.5", is refused.
    QTest::newRow("empty increment is 0") << QList{row("1", "")} << -1 << "";
    QTest::newRow("negative increment") << QList{row("1", "-1")} << -1 << "";
    QTest::newRow("increment not a number")
        << QList{row("1"), row("1", "1.5")} << 1 << "第2行的【递增值】只能为数字";
}

// A refusal is expected exactly when badRow is not -1; its status, row index and message must then
// all match.
void TestNumberingSettings::check()
{
    QFETCH(QList<NumberingSettingsRow>, rows);
    QFETCH(int, badRow);
    QFETCH(QString, message);
    const std::optional<NumberingSaveResult> refusal = NumberingSettings::check(rows);
    QCOMPARE(refusal.has_value(), badRow >= 0);
    if (refusal) {
        QCOMPARE(refusal->status, NumberingSaveResult::Status::Refused);
        QCOMPARE(refusal->row, badRow);
        QCOMPARE(refusal->message, message);
    }
}

// Saves two edited rows as operator "00000" and checks the stored columns, the rows read back and
// the single log row.
void TestNumberingSettings::saveWritesEveryRowAndTheLog()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    insertTemplate(*db, "EMS");
    insertTemplate(*db, "O'Neil");
    const NumberingSettings settings(*db);
    QList<NumberingSettingsRow> rows = settings.readRows();
    // EMS is first by name and O'Neil second; the prefix "'" and the quote in O'Neil check that
    // values reach the SQL intact.
    rows[0] = {rows[0].code, rows[0].templateName, true, "EM", "00123", "EMS", "CN", "3"};
    rows[1] = {rows[1].code, rows[1].templateName, false, "'", "", "顺丰", "", ""};
    const NumberingSaveResult result = settings.save(rows, "00000");
    QCOMPARE(result.status, NumberingSaveResult::Status::Done);
    QCOMPARE(result.message, QString("保存成功"));
    // "00123" is stored as typed; an empty increment is 0.
    QCOMPARE(snapshot(*db), (QStringList{"EMS|1|EM|00123|EMS|CN|3", "O'Neil|0|'||顺丰||0"}));
    // The empty increment was stored as 0 and reads back as "0", so the expected row is changed
    // before comparing with readRows.
    rows[1].increment = "0";
    QCOMPARE(settings.readRows(), rows);
    // One log row for the whole save, tagged with the operator code given to save and an empty
    // Val1.
    QCOMPARE(count(*db,
                   "SELECT COUNT(*) FROM CaZuLog WHERE CZFLCode=? AND HeadName=? AND BillName=? AND Val1=''",
                   {"00000", "系统管理", "单据编号配置"}),
             1);
}

void TestNumberingSettings::refusedSaveWritesNothing()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    insertTemplate(*db, "a");
    insertTemplate(*db, "b");
    const NumberingSettings settings(*db);
    const QStringList before = snapshot(*db);
    QList<NumberingSettingsRow> rows = settings.readRows();
    // Row 0 is valid and row 1 is not: the refusal names index 1, and row 0's "42" must not be
    // written either, nor any log row.
    rows[0].currentNumber = "42";
    rows[1].currentNumber = "4x2";
    const NumberingSaveResult result = settings.save(rows, "00000");
    QCOMPARE(result.status, NumberingSaveResult::Status::Refused);
    QCOMPARE(result.row, 1);
    QCOMPARE(snapshot(*db), before);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM CaZuLog"), 0);
}

// All three rows pass the check; the save fails in the database because the row for c names a
// template deleted after the rows were read.
void TestNumberingSettings::failingRowLeavesEveryTemplateUnchanged()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    insertTemplate(*db, "a");
    insertTemplate(*db, "b'");
    insertTemplate(*db, "c");
    const NumberingSettings settings(*db);
    QList<NumberingSettingsRow> rows = settings.readRows();
    for (NumberingSettingsRow& r : rows) {
        r.autoNumber = true;
        r.currentNumber = "1000";
    }
    // Another desk deleted the last template while the window was open.
    db->exec("DELETE FROM ReportExp WHERE FullName=?", {"c"});
    const QStringList before = snapshot(*db);
    const NumberingSaveResult result = settings.save(rows, "00000");
    // The changes to a and b' must not remain either: the snapshot after the save equals the one
    // taken after the delete, and no log row exists.
    QCOMPARE(result.status, NumberingSaveResult::Status::Failed);
    QCOMPARE(result.message, QString("保存不成功"));
    QCOMPARE(snapshot(*db), before);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM CaZuLog"), 0);
}

QTEST_GUILESS_MAIN(TestNumberingSettings)
#include "tst_numbering_settings.moc"
