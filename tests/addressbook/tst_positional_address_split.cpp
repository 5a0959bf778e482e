/*
 * Tests splitAddressPositionally, which cuts pasted text at full-width commas and fills name,
 * mobile, phone, an address part and the post code in that order. It then cuts the address part at
 * ASCII blanks into province, city, district and detail. Fields the text does not reach keep the
 * values passed in. When no address part is given, the previous province text is split again. The
 * company field is never taken from the text, and region candidates are always cleared.
 */
#include "addressbook/positional_address_split.h"

#include <QtTest>

using namespace parvel;

namespace {

// What the fields held before the split; the province still holds an unsplit address part so
// the re-split of the previous content shows.
RecognizedAddress previousFields()
{
    RecognizedAddress r;
    r.company = "旧单位";
    r.name = "旧联系人";
    r.province = "甲 乙 丙 丁";
    r.city = "旧市";
    r.district = "旧区";
    r.detail = "旧地址";
    r.mobile = "旧手机";
    r.phone = "旧电话";
    r.postcode = "旧邮编";
    return r;
}

} // namespace

class TestPositionalAddressSplit : public QObject
{
    Q_OBJECT

private slots:
    void split_data();
    void split();
    void sampleHasTheExpectedForm();
    void candidatesAreNeverOffered();
};

void TestPositionalAddressSplit::split_data()
{
    QTest::addColumn<QString>("text");
    // company, name, province, city, district, detail, mobile, phone, postcode
    QTest::addColumn<QStringList>("expected");

    // Five commas: A name, B mobile, C phone, Z post code. "P Q R S T " gives P, Q and R, and
    // detail takes the rest after the third blank, trailing blank included.
    QTest::newRow("all parts, final blank kept")
        << "A，B，C，P Q R S T ，Z" << QStringList{"旧单位", "A", "P", "Q", "R", "S T ", "B", "C", "Z"};
    // Without a comma the whole text becomes the post code. The address fields come from splitting
    // the old province "甲 乙 丙 丁".
    QTest::newRow("no full-width comma: post code is the whole text, address re-split")
        << "张三 13900000000 浙江省"
        << QStringList{
               "旧单位", "旧联系人", "甲", "乙", "丙", "丁", "旧手机", "旧电话", "张三 13900000000 浙江省"};
    // With three parts the last one is the post code, so phone keeps its old value.
    QTest::newRow("two commas") << "A，B，C"
                                << QStringList{"旧单位", "A", "甲", "乙", "丙", "丁", "B", "旧电话", "C"};
    // Two blanks give province and city, and the last word goes to detail, so district keeps 旧区.
    QTest::newRow("address part with two blanks keeps the district")
        << "A，B，C，P Q R，Z" << QStringList{"旧单位", "A", "P", "Q", "旧区", "R", "B", "C", "Z"};
    // A trailing comma is kept in the post code, so "A，B，C，" is treated as three parts.
    QTest::newRow("comma ending the text is no separator")
        << "A，B，C，" << QStringList{"旧单位", "A", "甲", "乙", "丙", "丁", "B", "旧电话", "C，"};
    QTest::newRow("comma ending the remaining text after three parts")
        << "A，B，C，D，" << QStringList{"旧单位", "A", "甲", "乙", "丙", "丁", "B", "C", "D，"};
    QTest::newRow("further commas stay in the post code")
        << "A，B，C，P Q R S，Z，Y" << QStringList{"旧单位", "A", "P", "Q", "R", "S", "B", "C", "Z，Y"};
    QTest::newRow("ASCII comma does not separate")
        << "A,B，C，D，P Q R S，Z" << QStringList{"旧单位", "A,B", "P", "Q", "R", "S", "C", "D", "Z"};
    QTest::newRow("only the ASCII blank separates address words")
        << "A，B，C，P　Q R S，Z" << QStringList{"旧单位", "A", "P　Q", "R", "旧区", "S", "B", "C", "Z"};
    // "P " has no separating blank. It ends up in both province and detail, while city and
    // district keep their old values.
    QTest::newRow("blank ending the address part is no separator")
        << "A，B，C，P ，Z" << QStringList{"旧单位", "A", "P ", "旧市", "旧区", "P ", "B", "C", "Z"};
    QTest::newRow("blanks around parts are not trimmed")
        << " A ， B ， C ，P Q R S，Z "
        << QStringList{"旧单位", " A ", "P", "Q", "R", "S", " B ", " C ", "Z "};
    QTest::newRow("empty parts between commas")
        << "，，，P Q R S，Z" << QStringList{"旧单位", "", "P", "Q", "R", "S", "", "", "Z"};
    // Empty text gives an empty post code. Everything else is as in the no-comma row.
    QTest::newRow("empty text") << "" << QStringList{"旧单位", "旧联系人", "甲",     "乙", "丙",
                                                     "丁",     "旧手机",   "旧电话", ""};
}

void TestPositionalAddressSplit::split()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    // pasteTexts lists the nine fields in the column order named in split_data.
    QCOMPARE(splitAddressPositionally(text, previousFields()).pasteTexts(), expected);
}

void TestPositionalAddressSplit::sampleHasTheExpectedForm()
{
    // A blank previous record shows what the sample alone fills. The checks test its form, not its
    // exact digits.
    const RecognizedAddress r = splitAddressPositionally(positionalSampleText(), RecognizedAddress());
    QVERIFY(r.mobile.startsWith("86-"));
    QVERIFY(r.phone.startsWith("86-0"));
    QCOMPARE(r.province, "浙江省");
    QCOMPARE(r.city, "杭州市");
    QCOMPARE(r.district, "西湖区");
    // The sample's detail keeps a final blank, matching the "final blank kept" row.
    QVERIFY(r.detail.endsWith(' '));
    QCOMPARE(r.postcode.size(), 6);
    QVERIFY(r.company.isEmpty());
}

void TestPositionalAddressSplit::candidatesAreNeverOffered()
{
    RecognizedAddress previous = previousFields();
    previous.regionCandidates = {"甲 乙 丙"};
    // Candidates present in the previous record do not survive the split.
    QVERIFY(splitAddressPositionally("A，B，C，P Q R S，Z", previous).regionCandidates.isEmpty());
}

// The split is a pure function, so QTEST_APPLESS_MAIN runs without any application object.
QTEST_APPLESS_MAIN(TestPositionalAddressSplit)
#include "tst_positional_address_split.moc"
