/*
 * Checks WaybillNumbering, which proposes the next waybill number from a template's rule: prefix,
 * current number, check scheme, suffix and increment. next adds the increment to the running part
 * and, for the EMS and 顺丰 schemes, recomputes a check digit. emsCheckDigit, shunFengStep and
 * runningPart are also tested on their own. A current number that cannot be continued comes back
 * as error text with no number. The last two tests go through the database, where
 * nextWaybillNumber reads a template's rule and rememberWaybillNumber stores a typed number's
 * running part as that template's current number.
 */
#include "engine_rows.h"
#include "waybill/waybill_numbering.h"
#include "waybill_fixture.h"

#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestWaybillNumbering : public QObject
{
    Q_OBJECT

private slots:
    void next_data();
    void next();
    void refusals_data();
    void refusals();
    void emsCheckDigit_data();
    void emsCheckDigit();
    void shunFengStep_data();
    void shunFengStep();
    void runningPart_data();
    void runningPart();
    void savedNumberContinuesTheNumbering_data() { addEngineRows(); }
    void savedNumberContinuesTheNumbering();
    void rememberLeavesOtherTemplatesAlone_data() { addEngineRows(); }
    void rememberLeavesOtherTemplatesAlone();
};

namespace {

// Arguments follow NumberingRule's field order: numbering on, prefix, current number, check
// scheme, suffix, increment.
NumberingRule rule(bool autoNumber, const QString& prefix, const QString& current, const QString& check,
                   const QString& suffix, qint64 increment)
{
    return {autoNumber, prefix, current, check, suffix, increment};
}

} // namespace

// Lets NumberingRule serve as a QTest data column.
Q_DECLARE_METATYPE(parvel::NumberingRule)

void TestWaybillNumbering::next_data()
{
    QTest::addColumn<NumberingRule>("rule");
    QTest::addColumn<QString>("number");
    // EMS: the serial (without its old check digit) plus the increment, then the UPU S10 digit.
    QTest::newRow("EMS: 12345678 becomes 12345679, s = 211, c = 9")
        << rule(true, "EM", "123456785", "EMS", "CN", 1) << "EM123456799CN";
    QTest::newRow("EMS: after a typed EM987654325CN the serial is 98765433")
        << rule(true, "EM", "987654325", "EMS", "CN", 1) << "EM987654330CN";
    // 10000001 + 1 = 10000002, and s = 22 is a multiple of 11.
    QTest::newRow("EMS: s a multiple of 11 gives 5")
        << rule(true, "", "100000010", "EMS", "", 1) << "100000025";
    QTest::newRow("EMS: s mod 11 = 1 gives 0") << rule(true, "", "100000897", "EMS", "", 1) << "100000900";
    // 9999999 + 1 = 10000000, s = 8, and 11 - 8 = 3.
    QTest::newRow("EMS: seven digits reach eight by the increment")
        << rule(true, "", "99999995", "EMS", "", 1) << "100000003";
    // 123456789 + 1 = 123456790; the digit comes from 12345679 alone, so it is 9 and is appended
    // after all nine digits.
    QTest::newRow("EMS: longer serial uses its first eight digits")
        << rule(true, "EE", "1234567890", "EMS", "", 1) << "EE1234567909";
    // 顺丰: the step comes from the old serial; the increment still goes in full to the serial.
    QTest::newRow("顺丰: t10 = 1, k = 9")
        << rule(true, "P", "123456789018", "顺丰", "S", 1) << "P123456789027S";
    QTest::newRow("顺丰: t10 = 9, t9 = 0, k = 6")
        << rule(true, "", "123456789095", "顺丰", "", 1) << "123456789101";
    // The step is applied once, not once per increment: 12345678901 + 5 = 12345678906, and the
    // check is still (8 + 9) mod 10 = 7.
    QTest::newRow("顺丰: increment 5") << rule(true, "", "123456789018", "顺丰", "", 5) << "123456789067";
    // 45678901 + 1 = 45678902 with check 7; the result is not padded back to twelve digits.
    QTest::newRow("顺丰: leading zeros dropped")
        << rule(true, "", "000456789018", "顺丰", "", 1) << "456789027";
    // No check digit.
    QTest::newRow("plain: leading zeros dropped") << rule(true, "", "000123", "", "", 2) << "125";
    QTest::newRow("plain: prefix and suffix") << rule(true, "SF", "41", "无", "X", 1) << "SF42X";
    QTest::newRow("plain: 64-bit") << rule(true, "", "9223372036854775806", "", "", 1)
                                   << "9223372036854775807";
    QTest::newRow("plain: beyond 32 bits") << rule(true, "", "4294967295", "", "", 1) << "4294967296";
    QTest::newRow("plain: blanks around the number") << rule(true, "", " 77 ", "", "", 1) << "78";
    QTest::newRow("plain: counting down") << rule(true, "", "10", "", "", -3) << "7";
    QTest::newRow("plain: increment 0 repeats") << rule(true, "", "10", "", "", 0) << "10";
    // No proposal.
    QTest::newRow("AutoNo off") << rule(false, "EM", "123456785", "EMS", "CN", 1) << "";
    QTest::newRow("AutoNo off, garbage number") << rule(false, "", "abc", "", "", 1) << "";
    QTest::newRow("blank current number") << rule(true, "EM", "   ", "EMS", "CN", 1) << "";
}

void TestWaybillNumbering::next()
{
    QFETCH(NumberingRule, rule);
    const WaybillNumberResult result = WaybillNumbering::next(rule);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QTEST(result.number, "number");
}

void TestWaybillNumbering::refusals_data()
{
    QTest::addColumn<NumberingRule>("rule");
    QTest::addColumn<QString>("message");
    QTest::newRow("plain: letters") << rule(true, "", "12A", "", "", 1) << "当前编号【12A】只能为数字";
    QTest::newRow("plain: sign") << rule(true, "", "+12", "", "", 1) << "当前编号【+12】只能为数字";
    // 9223372036854775807 is the largest qint64, so adding 1 is refused rather than wrapping.
    QTest::newRow("plain: past 64 bits") << rule(true, "", "9223372036854775807", "", "", 1)
                                         << "当前编号【9223372036854775807】加上递增值后超出范围";
    QTest::newRow("plain: twenty digits") << rule(true, "", "99999999999999999999", "", "", 1)
                                          << "当前编号【99999999999999999999】加上递增值后超出范围";
    QTest::newRow("EMS: letters") << rule(true, "", "1234A6785", "EMS", "", 1)
                                  << "当前编号【1234A6785】只能为数字";
    // 1234567 + 1 = 1234568 still has seven digits, too few for the eight-digit EMS sum, whereas
    // 99999995 in next_data reaches eight.
    QTest::newRow("EMS: seven digits after the increment")
        << rule(true, "", "12345675", "EMS", "", 1) << "当前编号【12345675】位数不足，无法计算EMS校验位";
    QTest::newRow("EMS: a single digit")
        << rule(true, "", "5", "EMS", "", 1) << "当前编号【5】位数不足，无法计算EMS校验位";
    // 12345678 - 20000000 is negative.
    QTest::newRow("EMS: below zero") << rule(true, "", "123456785", "EMS", "", -20000000)
                                     << "当前编号【123456785】加上递增值后超出范围";
    // 顺丰 needs twelve characters, eleven for the serial and one for the old check digit.
    QTest::newRow("顺丰: eleven characters") << rule(true, "", "12345678901", "顺丰", "", 1)
                                             << "当前编号【12345678901】不足12位，无法计算顺丰校验位";
    QTest::newRow("顺丰: letters") << rule(true, "", "12345678901X", "顺丰", "", 1)
                                   << "当前编号【12345678901X】只能为数字";
}

void TestWaybillNumbering::refusals()
{
    QFETCH(NumberingRule, rule);
    const WaybillNumberResult result = WaybillNumbering::next(rule);
    // A refusal returns no number and exactly the listed text.
    QVERIFY(!result.ok());
    QVERIFY(result.number.isEmpty());
    QTEST(result.error, "message");
}

void TestWaybillNumbering::emsCheckDigit_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<int>("digit");
    QTest::newRow("s = 211") << "12345679" << 9;
    QTest::newRow("s = 22") << "10000002" << 5;
    QTest::newRow("s = 89") << "10000090" << 0;
    QTest::newRow("s = 8") << "10000000" << 3;
    // A ninth digit is ignored, so the expected value is computed from the first eight.
    QTest::newRow("only eight digits count") << "123456799" << WaybillNumbering::emsCheckDigit("12345679");
}

void TestWaybillNumbering::emsCheckDigit()
{
    QFETCH(QString, serial);
    QTEST(WaybillNumbering::emsCheckDigit(serial), "digit");
}

void TestWaybillNumbering::shunFengStep_data()
{
    // One row per line of the step table; the serial's digits are t0 .. t10.
    QTest::addColumn<QString>("serial");
    QTest::addColumn<int>("step");
    // The last digits decide first: when t10 is not 9 the step is 9. Each trailing 9 hands the
    // decision to the digit before it, down to 0 when t10 through t3 are all 9.
    QTest::newRow("t10 0-8") << "12345678908" << 9;
    QTest::newRow("t10 = 0") << "12345678900" << 9;
    QTest::newRow("t9 in 0,1,2,4,5,7,8") << "12345678979" << 6;
    QTest::newRow("t9 = 3") << "12345678939" << 5;
    QTest::newRow("t9 = 6") << "12345678969" << 5;
    QTest::newRow("t8 in 0,2,4,5,6,8") << "12345678699" << 3;
    QTest::newRow("t8 = 7") << "12345677799" << 2;
    QTest::newRow("t8 = 1") << "12345678199" << 2;
    QTest::newRow("t7 = 6") << "12345666999" << 0;
    QTest::newRow("t7 = 0") << "12345660999" << 0;
    QTest::newRow("t7 = 1") << "12345671999" << 9;
    QTest::newRow("t6 = 0") << "12345609999" << 7;
    QTest::newRow("t6 = 5") << "12345659999" << 6;
    QTest::newRow("t5 = 3") << "12345399999" << 3;
    QTest::newRow("t4 = 2") << "12342999999" << 9;
    QTest::newRow("t4 = 6") << "12336999999" << 8;
    QTest::newRow("t4 = 3") << "12333999999" << 8;
    QTest::newRow("t3 = 6") << "12369999999" << 5;
    QTest::newRow("t3 = 5") << "12359999999" << 4;
    QTest::newRow("t10..t3 all 9") << "12399999999" << 0;
}

void TestWaybillNumbering::shunFengStep()
{
    QFETCH(QString, serial);
    QTEST(WaybillNumbering::shunFengStep(serial), "step");
}

void TestWaybillNumbering::runningPart_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("running");
    QTest::newRow("prefix and suffix") << "EM987654325CN"
                                       << "EM"
                                       << "CN"
                                       << "987654325";
    // Only the lengths of prefix and suffix are cut off; their text is never compared with the
    // number.
    QTest::newRow("only lengths count") << "XY987654325ZZ"
                                        << "EM"
                                        << "CN"
                                        << "987654325";
    QTest::newRow("no prefix or suffix") << "0042"
                                         << ""
                                         << ""
                                         << "0042";
    QTest::newRow("chinese prefix") << "顺丰12345"
                                    << "顺丰"
                                    << ""
                                    << "12345";
    // A number no longer than prefix plus suffix yields an empty running part.
    QTest::newRow("shorter than prefix and suffix") << "EMC"
                                                    << "EM"
                                                    << "CN"
                                                    << "";
    QTest::newRow("empty") << ""
                           << "EM"
                           << "CN"
                           << "";
}

void TestWaybillNumbering::runningPart()
{
    QFETCH(QString, number);
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QTEST(WaybillNumbering::runningPart(number, prefix, suffix), "running");
}

void TestWaybillNumbering::savedNumberContinuesTheNumbering()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    // The apostrophe in the name must not break the template's lookups and updates.
    const QString name = "EMS 'express'";
    insertTemplate(*db, name);
    db->exec("UPDATE ReportExp SET AutoNo=?,BeFore=?,Numbe=?,Effect=?,Suffix=?,Qty=? WHERE FullName=?",
             {true, "EM", "123456785", "EMS", "CN", 1, name});
    // This is the same rule as the first next_data row, now read back from ReportExp.
    QCOMPARE(nextWaybillNumber(*db, name).number, QString("EM123456799CN"));

    // The user typed another number; it becomes the current number as it is.
    QVERIFY(rememberWaybillNumber(*db, name, "EM987654325CN"));
    QCOMPARE(db->scalar("SELECT Numbe FROM ReportExp WHERE FullName=?", {name}).toString(),
             QString("987654325"));
    // Next from 987654325 is serial 98765433 followed by its check digit.
    QVERIFY(nextWaybillNumber(*db, name).number.startsWith("EM98765433"));

    // A cleared number field does not wipe the counter.
    QVERIFY(!rememberWaybillNumber(*db, name, ""));
    // "EMCN" has an empty running part once EM and CN are cut, so it is refused like an empty
    // number.
    QVERIFY(!rememberWaybillNumber(*db, name, "EMCN"));
    QCOMPARE(db->scalar("SELECT Numbe FROM ReportExp WHERE FullName=?", {name}).toString(),
             QString("987654325"));

    // Numbering off: nothing proposed, nothing stored.
    db->exec("UPDATE ReportExp SET AutoNo=? WHERE FullName=?", {false, name});
    QCOMPARE(nextWaybillNumber(*db, name).number, QString());
    QVERIFY(nextWaybillNumber(*db, name).ok());
    // With AutoNo off, remember returns false and leaves Numbe alone.
    QVERIFY(!rememberWaybillNumber(*db, name, "EM111111115CN"));
    QCOMPARE(db->scalar("SELECT Numbe FROM ReportExp WHERE FullName=?", {name}).toString(),
             QString("987654325"));

    // A number that cannot be continued is reported, not thrown.
    db->exec("UPDATE ReportExp SET AutoNo=?,Numbe=? WHERE FullName=?", {true, "98A", name});
    QCOMPARE(nextWaybillNumber(*db, name).error, QString("当前编号【98A】只能为数字"));
    // An unknown template yields no number instead of failing.
    QVERIFY(nextWaybillNumber(*db, "no such template").number.isEmpty());
}

void TestWaybillNumbering::rememberLeavesOtherTemplatesAlone()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    insertTemplate(*db, "A");
    insertTemplate(*db, "B");
    // Both templates start at 100; remembering for A must touch only A's row, and next for A then
    // counts on from 555.
    db->exec("UPDATE ReportExp SET AutoNo=?,Numbe=?", {true, "100"});
    QVERIFY(rememberWaybillNumber(*db, "A", "555"));
    QCOMPARE(db->scalar("SELECT Numbe FROM ReportExp WHERE FullName=?", {"A"}).toString(), QString("555"));
    QCOMPARE(db->scalar("SELECT Numbe FROM ReportExp WHERE FullName=?", {"B"}).toString(), QString("100"));
    QCOMPARE(nextWaybillNumber(*db, "A").number, QString("556"));
}

QTEST_GUILESS_MAIN(TestWaybillNumbering)
#include "tst_waybill_numbering.moc"
