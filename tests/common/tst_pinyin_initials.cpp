/*
 * Checks pinyin initials looked up from five tables of three-byte entries indexed by GBK code.
 * charInitials maps one two-byte code, or one character, to the initials of all its readings or
 * only the first; textInitials walks byte or Unicode text, replacing each mapped code with its
 * first initial and copying the rest. Codes outside the tables, wrong lengths and characters
 * without an entry come back unchanged. An exhaustive walk over every lead byte from 80 to FF ties
 * the text path to the single-code path, and the table resources are checked for exact size and
 * entry shape.
 */
#include "common/gbk.h"
#include "common/pinyin_initials.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace parvel;
using namespace Qt::StringLiterals;

class TestPinyinInitials : public QObject
{
    Q_OBJECT

private slots:
    void charInitialsOfCode_data();
    void charInitialsOfCode();
    void charInitialsOfCharacter();
    void codesOutsideTheTablesPassThrough_data();
    void codesOutsideTheTablesPassThrough();
    void textInitialsOfBytes_data();
    void textInitialsOfBytes();
    void textInitialsOfText_data();
    void textInitialsOfText();
    void textAgreesWithCharOnEveryCode();
    void tableFiles_data();
    void tableFiles();
};

void TestPinyinInitials::charInitialsOfCode_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QString>("character"); // empty for a code with no character
    QTest::addColumn<QByteArray>("all");

    // all has one initial per reading, each letter once: 阿 has readings starting with a and e, 啊
    // only a.
    QTest::newRow("啊") << QByteArray::fromHex("B0A1") << u"啊"_s << QByteArray("a");
    QTest::newRow("阿") << QByteArray::fromHex("B0A2") << u"阿"_s << QByteArray("ae");
    QTest::newRow("长") << QByteArray::fromHex("B3A4") << u"长"_s << QByteArray("cz");
    QTest::newRow("行") << QByteArray::fromHex("D0D0") << u"行"_s << QByteArray("xh");
    QTest::newRow("重") << QByteArray::fromHex("D6D8") << u"重"_s << QByteArray("zc");
    QTest::newRow("乐") << QByteArray::fromHex("C0D6") << u"乐"_s << QByteArray("ly");
    QTest::newRow("李") << QByteArray::fromHex("C0EE") << u"李"_s << QByteArray("l");
    QTest::newRow("张") << QByteArray::fromHex("D5C5") << u"张"_s << QByteArray("z");
    QTest::newRow("亀 takes the readings of 龜")
        << QByteArray::fromHex("8177") << u"亀"_s << QByteArray("gjq");
    // A code with no character maps to a single blank, both for all readings and for the first
    // letter.
    QTest::newRow("D7FE has no character") << QByteArray::fromHex("D7FE") << QString() << QByteArray(" ");
    // One code from each table, including the first and last entries and both sides of the gap
    // at trail byte 7F.
    QTest::newRow("table 2 first: 亍") << QByteArray::fromHex("D8A1") << u"亍"_s << QByteArray("c");
    QTest::newRow("table 2 last: 齄") << QByteArray::fromHex("F7FE") << u"齄"_s << QByteArray("z");
    QTest::newRow("table 3 first: 仭") << QByteArray::fromHex("81A1") << u"仭"_s << QByteArray("r");
    QTest::newRow("table 3 last: 狛") << QByteArray::fromHex("A0FE") << u"狛"_s << QByteArray("b");
    QTest::newRow("table 4 first: 丂") << QByteArray::fromHex("8140") << u"丂"_s << QByteArray("kqy");
    QTest::newRow("table 4 before 7F: 亊") << QByteArray::fromHex("817E") << u"亊"_s << QByteArray("s");
    QTest::newRow("table 4 after 7F: 亐") << QByteArray::fromHex("8180") << u"亐"_s << QByteArray("y");
    QTest::newRow("table 4: 們") << QByteArray::fromHex("8283") << u"們"_s << QByteArray("m");
    QTest::newRow("table 4 last: 牋") << QByteArray::fromHex("A0A0") << u"牋"_s << QByteArray("j");
    QTest::newRow("table 5 first row end: 盃") << QByteArray::fromHex("B0A0") << u"盃"_s << QByteArray("b");
    QTest::newRow("table 5: 說") << QByteArray::fromHex("D566") << u"說"_s << QByteArray("sy");
    QTest::newRow("table 5: 龜") << QByteArray::fromHex("FD94") << u"龜"_s << QByteArray("gjq");
    QTest::newRow("table 5 last: 隣")
        << QByteArray::fromHex("FDA0") << QString(QChar(0xF9F1)) << QByteArray("l");
}

void TestPinyinInitials::charInitialsOfCode()
{
    QFETCH(QByteArray, code);
    QFETCH(QString, character);
    QFETCH(QByteArray, all);

    // Guards the row itself: a wrong code in the data would otherwise test a different character.
    if (!character.isEmpty())
        QCOMPARE(gbk::encode(character), code); // the row's code really is that character

    QCOMPARE(pinyin::charInitials(code, false), all);
    // With the second argument true only the first letter of all is returned.
    QCOMPARE(pinyin::charInitials(code, true), all.left(1));
}

void TestPinyinInitials::charInitialsOfCharacter()
{
    QCOMPARE(pinyin::charInitials(u"长"_s, false), u"cz"_s);
    QCOMPARE(pinyin::charInitials(u"长"_s, true), u"c"_s);
    // Characters without a table entry, such as Latin letters, full-width punctuation and an emoji
    // held as a surrogate pair, come back whole.
    QCOMPARE(pinyin::charInitials(u"A"_s, false), u"A"_s);
    QCOMPARE(pinyin::charInitials(u"，"_s, false), u"，"_s);
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    QCOMPARE(pinyin::charInitials(emoji, false), emoji);
}

void TestPinyinInitials::codesOutsideTheTablesPassThrough_data()
{
    QTest::addColumn<QByteArray>("code");

    // A3AC is the full-width comma in GBK but has no table entry, so it passes through.
    QTest::newRow("full-width comma") << QByteArray::fromHex("A3AC");
    // The other rows match no table: an unused trail byte, a lead byte beyond the tables, or the
    // wrong number of bytes.
    QTest::newRow("trail byte 7F") << QByteArray::fromHex("B07F");
    QTest::newRow("trail byte below 40") << QByteArray::fromHex("B03F");
    QTest::newRow("lead byte FE") << QByteArray::fromHex("FE50");
    QTest::newRow("lead byte A1, trail 40") << QByteArray::fromHex("A140");
    QTest::newRow("one byte") << QByteArray::fromHex("B0");
    QTest::newRow("three bytes") << QByteArray::fromHex("B0A1A1");
    QTest::newRow("empty") << QByteArray();
}

void TestPinyinInitials::codesOutsideTheTablesPassThrough()
{
    QFETCH(QByteArray, code);

    // Unchanged whichever first-letter flag is given.
    QCOMPARE(pinyin::charInitials(code, true), code);
    QCOMPARE(pinyin::charInitials(code, false), code);
}

void TestPinyinInitials::textInitialsOfBytes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");

    // Bytes below 80 are copied, tab and 7F included.
    QTest::newRow("ASCII") << QByteArray("Route 66\t\x7f") << QByteArray("Route 66\t\x7f");
    QTest::newRow("two characters") << gbk::encode(u"快递"_s) << QByteArray("kd");
    // The blank entry of D7FE becomes a space between the two initials.
    QTest::newRow("blank entry") << QByteArray::fromHex("B0A1D7FEB0A1") << QByteArray("a a");
    // The comma's two bytes are copied as they are between the initials.
    QTest::newRow("comma kept between")
        << QByteArray::fromHex("B0A1A3ACB0A1") << QByteArray::fromHex("61A3AC61");
    // A lead byte with nothing after it is copied alone at the end.
    QTest::newRow("lone trailing lead byte")
        << QByteArray::fromHex("41B0A1B0") << QByteArray::fromHex("4161B0");
    // 0x80 is a lead byte too, so it takes the next byte with it whatever that is.
    QTest::newRow("lead byte swallows ASCII")
        << QByteArray::fromHex("8041B0A1") << QByteArray::fromHex("804161");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestPinyinInitials::textInitialsOfBytes()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);

    QCOMPARE(pinyin::textInitials(text), expected);
}

void TestPinyinInitials::textInitialsOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("快递") << u"快递"_s << u"kd"_s;
    QTest::newRow("长城 reads chang") << u"长城"_s << u"cc"_s;
    QTest::newRow("ASCII then Chinese") << u"ABC李"_s << u"ABCl"_s;
    QTest::newRow("full-width comma") << u"张三，李四"_s << u"zs，ls"_s;
    // Traditional characters are looked up too; 們 comes from table 4.
    QTest::newRow("traditional") << u"張三們"_s << u"zsm"_s;
    // GBK has no emoji; it becomes '?' and the ASCII around it stays.
    QTest::newRow("emoji") << (u"A"_s + QString::fromUcs4(U"\U0001F600") + u"b李"_s) << u"A?bl"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestPinyinInitials::textInitialsOfText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(pinyin::textInitials(text), expected);
}

// The text walk takes its own path through the tables; it must give charInitials' first letter
// for every two-byte code there is, and leave codes outside the tables whole.
void TestPinyinInitials::textAgreesWithCharOnEveryCode()
{
    // Counts codes that map to something other than themselves; each such result must be a single
    // byte.
    int mapped = 0;
    // Lead 80–FF by trail 00–FF covers all 128 × 256 = 32768 two-byte values, including ones that
    // are not GBK.
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int trail = 0x00; trail <= 0xFF; ++trail) {
            const char bytes[] = {char(lead), char(trail)};
            const QByteArray code(bytes, 2);
            const QByteArray single = pinyin::charInitials(code, true);
            if (single != code) {
                QCOMPARE(single.size(), 1);
                ++mapped;
            }
            // A two-byte text is one code, so textInitials must give exactly charInitials' first
            // letter or the code itself.
            const QByteArray text = pinyin::textInitials(code);
            if (text != single)
                QFAIL(qPrintable(u"code %1: text %2, char %3"_s.arg(QString::fromLatin1(code.toHex()),
                                                                    QString::fromLatin1(text.toHex()),
                                                                    QString::fromLatin1(single.toHex()))));
        }
    }
    // Each table file holds bytes / 3 entries: 11280, 9024, 9024, 9216 and 22464 bytes give 3760,
    // 3008, 3008, 3072 and 7488, 20336 in all, blank entries included since they map to a space.
    QCOMPARE(mapped, 3760 + 3008 + 3008 + 3072 + 7488);
}

void TestPinyinInitials::tableFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("bytes");

    // Every size is a multiple of three, one entry per three bytes.
    QTest::newRow("table1") << u":/resources/pinyin/table1.txt"_s << 11280;
    QTest::newRow("table2") << u":/resources/pinyin/table2.txt"_s << 9024;
    QTest::newRow("table3") << u":/resources/pinyin/table3.txt"_s << 9024;
    QTest::newRow("table4") << u":/resources/pinyin/table4.txt"_s << 9216;
    QTest::newRow("table5") << u":/resources/pinyin/table5.txt"_s << 22464;
}

void TestPinyinInitials::tableFiles()
{
    QFETCH(QString, path);
    QFETCH(int, bytes);

    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray data = file.readAll();
    QCOMPARE(data.size(), bytes);

    // Each entry: up to three distinct letters, left-aligned, padded with blanks.
    static const QRegularExpression entryPattern(u"^(?:[a-z]{1,3} *|   )$"_s);
    // Walks whole three-byte entries; the size check above leaves no remainder.
    for (int k = 0; k < data.size() / 3; ++k) {
        const QByteArray entry = data.mid(k * 3, 3);
        QVERIFY2(entryPattern.match(QString::fromLatin1(entry)).hasMatch(),
                 qPrintable(u"entry %1: '%2'"_s.arg(k).arg(QString::fromLatin1(entry))));
        // trimmed drops the padding; a letter whose first index differs from its position is a
        // repeat.
        const QByteArray letters = entry.trimmed();
        for (int i = 0; i < letters.size(); ++i)
            QVERIFY2(letters.indexOf(letters.at(i)) == i, qPrintable(u"entry %1 repeats a letter"_s.arg(k)));
    }
}

QTEST_GUILESS_MAIN(TestPinyinInitials)
#include "tst_pinyin_initials.moc"
