/*
 * Checks the permission string, where each row of the rights catalogue takes two characters that
 * are base-32 digits (0-9, A-V), each worth five bits with the highest bit first, giving that
 * row's rights 1 to 10. The data rows pin how decodeRightDigits and encodeRightDigit convert
 * between characters and bits, and how hasRight maps a module word and a window word to a row and
 * tests one bit. They also pin how setRight writes a bit back and pads a short string, which menu
 * codes hiddenMenuItems returns, the row names and positions in the catalogue, and the fixed GBK
 * byte layout of the status-bar user text.
 */
#include "admin/current_user.h"
#include "common/gbk.h"
#include "shell/permission_string.h"
#include "shell/rights_catalogue.h"

#include <QtTest>

using namespace parvel;

// QtTest runs each private slot as a test; a slot named with _data supplies the rows, and its
// namesake runs once for each row.
class TestPermissionString : public QObject
{
    Q_OBJECT

private slots:
    void decodeRightDigits_data();
    void decodeRightDigits();
    void encodeRightDigit_data();
    void encodeRightDigit();
    void everyDigitRoundTrips();
    void hasRight_data();
    void hasRight();
    void setRightGivesTheCharactersOfTheRow_data();
    void setRightGivesTheCharactersOfTheRow();
    void setRightFillsAShortString();
    void hiddenMenuItems_data();
    void hiddenMenuItems();
    void catalogueRowsAndPositions_data();
    void catalogueRowsAndPositions();
    void statusUserText_data();
    void statusUserText();
};

// Each digit yields five bits, so "F0" is 15 then 0, 01111 00000, and "9A" is 9 = 01001 then A =
// 10 = 01010; an absent digit counts as 00000, so the empty string gives ten zeros.
void TestPermissionString::decodeRightDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("bits");
    QTest::newRow("F0") << "F0"
                        << "0111100000";
    QTest::newRow("40") << "40"
                        << "0010000000";
    QTest::newRow("8G") << "8G"
                        << "0100010000";
    QTest::newRow("VV") << "VV"
                        << "1111111111";
    QTest::newRow("9A") << "9A"
                        << "0100101010";
    QTest::newRow("empty") << ""
                           << "0000000000";
    QTest::newRow("one digit") << "V"
                               << "1111100000";
    // Only the first two characters are read; a third adds no bits even when it is V.
    QTest::newRow("only the first two count") << "00V"
                                              << "0000000000";
    // A character outside 0-9, A-V grants nothing and does not shift the other digit.
    QTest::newRow("bad first digit") << "Z8"
                                     << "0000001000";
    // W lies one past V, so the second digit gives 00000 while the 8 still gives its 01000 in the
    // first five places.
    QTest::newRow("bad second digit") << "8W"
                                      << "0100000000";
    // Digits are upper case only; v is treated like any other character outside the alphabet.
    QTest::newRow("lower case is not a digit") << "v0"
                                               << "0000000000";
}

void TestPermissionString::decodeRightDigits()
{
    QFETCH(QString, text);
    QTEST(parvel::decodeRightDigits(text), "bits");
}

// Five bits make one digit: 01010 is 10, written A; 11111 is 31, written V.
void TestPermissionString::encodeRightDigit_data()
{
    QTest::addColumn<QString>("bits");
    QTest::addColumn<QString>("digit");
    QTest::newRow("00000") << "00000"
                           << "0";
    QTest::newRow("01001") << "01001"
                           << "9";
    QTest::newRow("01010") << "01010"
                           << "A";
    QTest::newRow("01111") << "01111"
                           << "F";
    QTest::newRow("11111") << "11111"
                           << "V";
    // Input that is not exactly five 0/1 characters encodes as 0 rather than failing.
    QTest::newRow("too short") << "0101"
                               << "0";
    QTest::newRow("not bits") << "0a001"
                              << "0";
}

void TestPermissionString::encodeRightDigit()
{
    QFETCH(QString, bits);
    QFETCH(QString, digit);
    QCOMPARE(QString(parvel::encodeRightDigit(bits)), digit);
}

// Decodes each of the 32 digits with a 0 after it, keeps the first five bits and encodes them
// again; each digit must come back unchanged, so the two functions agree on the whole alphabet.
void TestPermissionString::everyDigitRoundTrips()
{
    const QString digits = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    for (QChar digit : digits) {
        const QString bits = parvel::decodeRightDigits(QString(digit) + '0').left(5);
        QCOMPARE(parvel::encodeRightDigit(bits), digit);
    }
}

// Each string starts as newUserPermissions and has one row's two characters overwritten, so only
// that row can grant anything; a row starts at 0-based index block + 2 × (row − 1), e.g. block 100
// row 2 at 102.
void TestPermissionString::hasRight_data()
{
    QTest::addColumn<QString>("permissions");
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("granted");
    const QString none = newUserPermissions();
    QString recipients8G = none;
    // Row 1 of block 0 starts the string; 8G is 01000 10000, setting rights 2 and 6.
    recipients8G.replace(0, 2, "8G");
    QString express = none;
    express.replace(100, 2, "V0"); // block 100 row 1: bits 1-5
    QString history = none;
    history.replace(102, 2, "08"); // block 100 row 2: bit 7 only
    QString other = none;
    other.replace(4, 2, "G0"); // block 0 row 3: bit 1

    // F0 decodes to 0111100000, and right n is bit n counted from 1 at the left, so right 2 is
    // set.
    QTest::newRow("F0 grants right 2") << "F0"
                                       << "基本"
                                       << "单位信息" << 2 << true;
    QTest::newRow("40 refuses right 2") << "40"
                                        << "基本"
                                        << "单位信息" << 2 << false;
    QTest::newRow("40 grants right 3") << "40"
                                       << "基本"
                                       << "单位信息" << 3 << true;
    // 单位信息 reads row 1 of block 0, so the 8G written there grants rights 2 and 6 and refuses right
    // 1.
    QTest::newRow("8G 新增") << recipients8G << "基本"
                             << "单位信息" << 2 << true;
    QTest::newRow("8G 打印") << recipients8G << "基本"
                             << "单位信息" << 6 << true;
    QTest::newRow("8G 查看") << recipients8G << "基本"
                             << "单位信息" << 1 << false;
    // 职员信息 maps to a row other than row 1, so the same string refuses it.
    QTest::newRow("8G is not the sender row") << recipients8G << "基本"
                                              << "职员信息" << 2 << false;
    // Several window words share one row: 快递单, 快递开单 and 标签打印 all read row 1 of block 100, where V0
    // sets rights 1 to 5 and nothing more.
    QTest::newRow("快递单 is row 1 of block 100") << express << "快递"
                                                  << "快递单" << 4 << true;
    QTest::newRow("快递开单 is row 1 too") << express << "快递"
                                           << "快递开单" << 5 << true;
    QTest::newRow("标签打印 is row 1 too") << express << "快递"
                                           << "标签打印" << 1 << true;
    QTest::newRow("block 100 bit 6 off") << express << "快递"
                                         << "快递单" << 6 << false;
    // 08 has its only set bit in the second digit: 8 = 01000, which is bit 7 of the row.
    QTest::newRow("历史快递单 bit 7") << history << "快递"
                                      << "历史快递单" << 7 << true;
    QTest::newRow("历史标签 shares row 2") << history << "快递"
                                           << "历史标签" << 7 << true;
    QTest::newRow("其它资料 is row 3") << other << "基本"
                                       << "其它资料" << 1 << true;
    // Even the administrator string grants nothing for a window or module word the lookup does not
    // know.
    QTest::newRow("unknown window word") << administratorPermissions() << "快递"
                                         << "快递模板" << 1 << false;
    QTest::newRow("unknown module word") << administratorPermissions() << "系统"
                                         << "单位信息" << 1 << false;
    // VVVV holds only rows 1 and 2 of block 0; row 3 would start at index 4, and a row past the
    // end reads as refused, not as an error.
    QTest::newRow("row beyond the string") << "VVVV"
                                           << "基本"
                                           << "其它资料" << 1 << false;
    QTest::newRow("block beyond the string") << "VVVV"
                                             << "快递"
                                             << "快递单" << 1 << false;
    // 0000V ends after the first digit of row 3, so rights 1-5 come from V and rights 6-10 from
    // the absent digit, which grants none.
    QTest::newRow("only the first digit present") << "0000V"
                                                  << "基本"
                                                  << "其它资料" << 5 << true;
    QTest::newRow("missing second digit grants nothing") << "0000V"
                                                         << "基本"
                                                         << "其它资料" << 6 << false;
    QTest::newRow("empty string") << ""
                                  << "基本"
                                  << "单位信息" << 1 << false;
    // Rights are numbered 1 to 10; 0 and 11 are refused even where every bit is set.
    QTest::newRow("right 0") << administratorPermissions() << "基本"
                             << "单位信息" << 0 << false;
    QTest::newRow("right 11") << administratorPermissions() << "基本"
                              << "单位信息" << 11 << false;
    QTest::newRow("administrator right 10") << administratorPermissions() << "快递"
                                            << "历史标签" << 10 << true;
}

void TestPermissionString::hasRight()
{
    QFETCH(QString, permissions);
    QFETCH(QString, module);
    QFETCH(QString, window);
    QFETCH(int, n);
    QTEST(parvel::hasRight(permissions, module, window, n), "granted");
}

// Each case gives the rights set on one row, the 1-based position of that row's first character
// and the two digits expected there; e.g. 寄件人 with rights 1-6 is 11111 10000, written VG at
// position 3.
void TestPermissionString::setRightGivesTheCharactersOfTheRow_data()
{
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("rights");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("digits");
    QTest::newRow("收件人 新增+打印") << 0 << 1 << QList<int>{2, 6} << 1 << "8G";
    QTest::newRow("寄件人 all six") << 0 << 2 << QList<int>{1, 2, 3, 4, 5, 6} << 3 << "VG";
    QTest::newRow("历史快递单 签收") << 100 << 2 << QList<int>{5} << 103 << "10";
    QTest::newRow("系统重建 查看") << 200 << 8 << QList<int>{1} << 215 << "G0";
}

// Setting the rights may change only the row's own two characters, and clearing them again must
// restore the new-user string exactly, so newUserPermissions holds 00 at each tested row.
void TestPermissionString::setRightGivesTheCharactersOfTheRow()
{
    QFETCH(int, block);
    QFETCH(int, row);
    QFETCH(QList<int>, rights);
    QFETCH(int, position);
    QFETCH(QString, digits);
    QString permissions = newUserPermissions();
    for (int n : rights)
        setRight(permissions, block, row, n, true);
    QCOMPARE(permissions.mid(position - 1, 2), digits);
    QCOMPARE(QString(permissions).replace(position - 1, 2, "00"), newUserPermissions());
    for (int n : rights)
        QVERIFY(rightGranted(permissions, block, row, n));
    for (int n : rights)
        setRight(permissions, block, row, n, false);
    QCOMPARE(permissions, newUserPermissions());
}

// A string shorter than the row being written is first padded to kPermissionLength; its existing
// characters stay, and the bit then lands at index 100.
void TestPermissionString::setRightFillsAShortString()
{
    QString permissions = "F0";
    setRight(permissions, 100, 1, 1, true);
    QCOMPARE(permissions.size(), kPermissionLength);
    QCOMPARE(permissions.left(2), QString("F0"));
    QCOMPARE(permissions.mid(100, 2), QString("G0"));
}

// An item is hidden unless right 1 (查看) of its row is granted; in the case "some", JB2 follows row
// 2 of block 0 and XT4 follows row 4 of block 200, while JB1 stays hidden with only right 2 set.
void TestPermissionString::hiddenMenuItems_data()
{
    QTest::addColumn<QString>("permissions");
    QTest::addColumn<QStringList>("hidden");
    const QStringList all{"JB1", "JB2", "JB3", "KD1", "KD2", "XT1", "XT2",
                          "XT3", "XT4", "XT5", "XT6", "XT7", "XT8"};
    QString some = newUserPermissions();
    setRight(some, 0, 2, 1, true);   // 寄件人资料 查看
    setRight(some, 200, 4, 1, true); // 操作日志 查看
    setRight(some, 0, 1, 2, true);   // 收件人资料 新增 without 查看: still hidden
    QStringList someHidden = all;
    someHidden.removeAll("JB2");
    someHidden.removeAll("XT4");
    QTest::newRow("new user sees none") << newUserPermissions() << all;
    QTest::newRow("administrator sees all") << administratorPermissions() << QStringList{};
    QTest::newRow("bit 1 decides") << some << someHidden;
    // A null string hides all 13 items, just as the new-user string does.
    QTest::newRow("empty string hides all") << QString() << all;
}

void TestPermissionString::hiddenMenuItems()
{
    QFETCH(QString, permissions);
    QTEST(parvel::hiddenMenuItems(permissions), "hidden");
}

// tag is the block's number and index a 0-based row; position is the 1-based character where the
// row starts, tag + 2 × index + 1, e.g. 历史快递单 at 100 + 2 + 1 = 103.
void TestPermissionString::catalogueRowsAndPositions_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("rightNames");
    QTest::addColumn<int>("position");
    QTest::newRow("收件人资料") << 0 << 0 << "收件人资料"
                                << "查看新增修改删除搬迁打印" << 1;
    QTest::newRow("寄件人资料") << 0 << 1 << "寄件人资料"
                                << "查看新增修改删除搬迁打印" << 3;
    QTest::newRow("其它资料") << 0 << 2 << "其它资料"
                              << "查看新增修改删除" << 5;
    QTest::newRow("快递单") << 100 << 0 << "快递单"
                            << "新增保存打印调整" << 101;
    QTest::newRow("历史快递单") << 100 << 1 << "历史快递单"
                                << "查看打开修改删除签收打印" << 103;
    QTest::newRow("用户配置") << 200 << 0 << "用户配置"
                              << "查看" << 201;
    QTest::newRow("系统重建") << 200 << 7 << "系统重建"
                              << "查看" << 215;
}

void TestPermissionString::catalogueRowsAndPositions()
{
    QFETCH(int, tag);
    QFETCH(int, index);
    const RightsBlock block = rightsBlock(tag);
    QVERIFY(index < block.rows.size());
    const RightsRow row = block.rows.at(index);
    QTEST(row.name, "name");
    QTEST(row.rightNamesText(), "rightNames");
    QTEST(row.position(), "position");
    // With the rows checked above reaching index 2, 1 and 7, a total of 13 across three blocks
    // means exactly 3, 2 and 8 rows.
    QCOMPARE(rightsCatalogue().size(), 3);
    QCOMPARE(rightsBlock(0).rows.size() + rightsBlock(100).rows.size() + rightsBlock(200).rows.size(), 13);
    QCOMPARE(rightsBlock(200).caption, QString("系统设置"));
}

void TestPermissionString::statusUserText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::newRow("two chinese characters") << "张三"
                                            << "00003";
    QTest::newRow("latin name") << "Tom"
                                << "00012";
    // 25 copies of one Chinese character are 50 GBK bytes, more than the 40 bytes the name may
    // take.
    QTest::newRow("name longer than 40 bytes") << QString(25, QChar(0x5F20)) << "00009";
}

void TestPermissionString::statusUserText()
{
    QFETCH(QString, name);
    QFETCH(QString, code);
    // 当前用户： takes 10 GBK bytes and the name is padded with spaces to byte 50, so 张三 (4 bytes) gets
    // 36 spaces and the code follows at byte 51.
    const QString text = parvel::statusUserText(name, code);
    const QByteArray bytes = gbk::encode(text);
    QVERIFY(text.startsWith("当前用户："));
    // The code always starts at byte 51 (1-based).
    QCOMPARE(gbk::decode(bytes.mid(50, 40)).trimmed(), code);
    // The text before the code is always 50 bytes, so a name longer than 40 bytes is cut short
    // instead of pushing the code to the right.
    QCOMPARE(bytes.size(), 50 + code.size());
    if (name == "张三")
        QCOMPARE(text, "当前用户：张三" + QString(36, ' ') + "00003");
}

QTEST_GUILESS_MAIN(TestPermissionString)
#include "tst_permission_string.moc"
