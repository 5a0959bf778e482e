/*
 * Feeds sample order texts to a SmartAddressRecognizer built over one shared DistrictIndex and
 * checks the fields it recognizes. Most tests are table-driven: each `_data` slot calls columns(),
 * adds rows through addRow or addContactRow, and its paired slot calls check(), which compares the
 * recognizer's nine paste texts with the expected list. The remaining slots check things a fixed
 * list cannot. These are the region candidates for an ambiguous district, rules that must hold for
 * any odd text, an unclosed bracket, and DistrictIndex::shortName on its own.
 */
#include "addressbook/district_index.h"
#include "addressbook/order_text_cutter.h"
#include "addressbook/smart_address_recognizer.h"

#include <QtTest>

using namespace parvel;

namespace {

// Fields in paste order: company, name, province, city, district, detail, mobile, phone, postcode.
using Fields = QStringList;

// The function-local static is built on the first call and reused afterwards, so
// DistrictIndex::shipped() runs once per test run and every recognizer in this file is built over
// this one object.
const DistrictIndex& index()
{
    static const DistrictIndex shipped = DistrictIndex::shipped();
    return shipped;
}

void addRow(const char* tag, const QString& text, const Fields& fields)
{
    // The values are streamed in column order, text then expected, matching what columns()
    // declares; a tag that repeats within one table is reported by QtTest.
    QTest::newRow(tag) << text << fields;
}

// A contact with a name, a mobile, a place and the rest of the address.
void addContactRow(const char* tag, const QString& text, const QString& name, const QString& mobile,
                   const Fields& place, const QString& detail)
{
    // place is read unchecked at positions 0 to 2, so it must hold province, city and district.
    // Company, phone and postcode are fixed empty, so such rows also assert that none of those
    // three is found.
    addRow(tag, text, {"", name, place.at(0), place.at(1), place.at(2), detail, mobile, "", ""});
}

} // namespace

// QtTest pairs each slot named `x_data` with the slot `x` and runs `x` once per row of that table.
// Slots whose body is check() share the text and expected columns.
class TestSmartAddressRecognizer : public QObject
{
    Q_OBJECT

private slots:
    void separators_data();
    void separators() { check(); }
    void labels_data();
    void labels() { check(); }
    void numbers_data();
    void numbers() { check(); }
    void placeNames_data();
    void placeNames() { check(); }
    void inferredPlaces_data();
    void inferredPlaces() { check(); }
    void formerNamesAndStreets_data();
    void formerNamesAndStreets() { check(); }
    void names_data();
    void names() { check(); }
    void ambiguousDistrictOffersCandidates();
    void oddTexts_data();
    // Its table has only a text column, so it checks properties of the result instead of calling
    // check().
    void oddTexts();
    void strayBracketKeepsTheSeparators();
    void shortNamesOfPlaces_data();
    void shortNamesOfPlaces();

private:
    // Must run first in every data function whose test calls check(), because QFETCH there looks
    // both columns up by name.
    static void columns();
    void check();
};

void TestSmartAddressRecognizer::columns()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Fields>("expected");
}

// A fresh recognizer is built for each row. QCOMPARE on the two string lists also fails when their
// lengths differ, so expected must always have nine entries.
void TestSmartAddressRecognizer::check()
{
    QFETCH(QString, text);
    QFETCH(Fields, expected);
    const RecognizedAddress r = SmartAddressRecognizer(index()).recognize(text);
    QCOMPARE(r.pasteTexts(), expected);
}

void TestSmartAddressRecognizer::separators_data()
{
    columns();
    // Every row in this table shows the same contact, varying only the separators or the order of
    // the parts, so all of them share one expected list.
    const Fields zhang{"", "张伟", "浙江省", "杭州市", "西湖区", "文三路188号", "13912345678", "", ""};
    addRow("full-width commas", "张伟，13912345678，浙江省杭州市西湖区文三路188号", zhang);
    addRow("half-width commas", "张伟,13912345678,浙江省杭州市西湖区文三路188号", zhang);
    addRow("blanks", "张伟 13912345678 浙江省 杭州市 西湖区 文三路188号", zhang);
    addRow("tabs", "张伟\t13912345678\t浙江省杭州市西湖区\t文三路188号", zhang);
    addRow("new lines and CR", "张伟\r\n13912345678\r\n浙江省杭州市西湖区文三路188号", zhang);
    addRow("semicolons", "张伟；13912345678;浙江省杭州市西湖区文三路188号", zhang);
    addRow("address first, name last", "浙江省杭州市西湖区文三路188号 13912345678 张伟", zhang);
    addRow("mobile first", "13912345678 浙江省杭州市西湖区文三路188号，张伟", zhang);
    addRow("ideographic blank", "张伟　13912345678　浙江省杭州市西湖区文三路188号", zhang);
    // The last three comma parts continue the address, so they are joined into detail with no
    // separator between them.
    addRow("address over two comma parts", "李娜，13800001111，安徽省安庆市太湖县新仓镇，塔山村，前进组",
           {"", "李娜", "安徽省", "安庆市", "太湖县", "新仓镇塔山村前进组", "13800001111", "", ""});
    // The full-width comma inside the closed 【】 bracket does not split the text: it stays in
    // detail, turned into a half-width comma.
    addRow(
        "commas inside brackets belong to the address",
        "李娜，13800001111，安徽省安庆市太湖县新仓镇塔山村【放门口，勿打电话】",
        {"", "李娜", "安徽省", "安庆市", "太湖县", "新仓镇塔山村【放门口,勿打电话】", "13800001111", "", ""});
    // Blanks between words of the address survive in detail, while the name glued to the front of
    // the mobile is split off from it.
    addRow("words of the address kept apart", "江苏省南京市玄武区 珠江路498号 未来城B座946室 杨寅13913018489",
           {"", "杨寅", "江苏省", "南京市", "玄武区", "珠江路498号 未来城B座946室", "13913018489", "", ""});
}

void TestSmartAddressRecognizer::labels_data()
{
    columns();
    addRow("labels with colons on lines",
           "收货人: 周芳\n手机号码: 13711112222\n所在地区: 广东省广州市天河区\n详细地址: 天河北路233号",
           {"", "周芳", "广东省", "广州市", "天河区", "天河北路233号", "13711112222", "", ""});
    addRow("full-width colons, any order",
           "详细地址：中山路8号；收件人：吴强；联系电话：18600001234；所在地区：福建省厦门市思明区",
           {"", "吴强", "福建省", "厦门市", "思明区", "中山路8号", "18600001234", "", ""});
    addRow("labels without colon",
           "收货人吴小红手机号码15900002222所在地区湖南省长沙市岳麓区详细地址麓山南路1号",
           {"", "吴小红", "湖南省", "长沙市", "岳麓区", "麓山南路1号", "15900002222", "", ""});
    // The identity number after its label appears in no field of the expected list.
    addRow("identity number dropped",
           "深圳市福田区华强北路1号，收件人：陈晨，电话：13144445555 身份证号：110101199003071234",
           {"", "陈晨", "广东省", "深圳市", "福田区", "华强北路1号", "13144445555", "", ""});
    // The two adjacent literals join into one line. The landline lands in phone (the eighth field)
    // and mobile stays empty.
    addRow("company label",
           "公司：杭州美好贸易有限公司\n联系人：王五\n电话：0571-"
           "88889999\n地址：浙江省杭州市拱墅区湖墅南路100号",
           {"杭州美好贸易有限公司", "王五", "浙江省", "杭州市", "拱墅区", "湖墅南路100号", "",
            "0571-88889999", ""});
    addRow("places labelled one by one",
           "收件人：高远\n省份：广东\n城市：深圳\n区县：南山区\n详细地址：科技园南区1栋\n手机：13800009999",
           {"", "高远", "广东省", "深圳市", "南山区", "科技园南区1栋", "13800009999", "", ""});
    addRow("address right after the labelled name",
           "收件人：冯静 浙江省温州市鹿城区五马街1号\n电话：0577-88881234 手机：13566667777",
           {"", "冯静", "浙江省", "温州市", "鹿城区", "五马街1号", "13566667777", "0577-88881234", ""});
    // A municipality fills both province and city with its own name.
    addRow("telephone without area code", "联系人：孙七\n电话：62345678 北京市西城区西单北大街120号",
           {"", "孙七", "北京市", "北京市", "西城区", "西单北大街120号", "", "62345678", ""});
    addRow("company without label", "福田区深南大道1号，深圳市蓝海科技有限公司，张三，13800001111",
           {"深圳市蓝海科技有限公司", "张三", "广东省", "深圳市", "福田区", "深南大道1号", "13800001111", "",
            ""});
    addRow("city named by the company settles the district",
           "南山区科技园路1号，深圳市蓝海科技有限公司，张三，13800001111",
           {"深圳市蓝海科技有限公司", "张三", "广东省", "深圳市", "南山区", "科技园路1号", "13800001111", "",
            ""});
    addRow("company after the address", "广东省深圳市南山区科技园路1号 蓝海科技有限公司 张三 13800001111",
           {"蓝海科技有限公司", "张三", "广东省", "深圳市", "南山区", "科技园路1号", "13800001111", "", ""});
    // The labelled postcode is expected in the last field.
    addRow("post code label", "邮编：450000 河南省郑州市金水区花园路5号 赵六 13633334444",
           {"", "赵六", "河南省", "郑州市", "金水区", "花园路5号", "13633334444", "", "450000"});
}

void TestSmartAddressRecognizer::numbers_data()
{
    columns();
    // The lambda captures nothing and places each number string between a fixed name and address,
    // so only mobile, phone and postcode differ from row to row.
    const auto row = [](const char* tag, const QString& numbers, const QString& mobile, const QString& phone,
                        const QString& postcode) {
        addRow(tag, "孙丽 " + numbers + " 山东省济南市历下区泉城路9号",
               {"", "孙丽", "山东省", "济南市", "历下区", "泉城路9号", mobile, phone, postcode});
    };
    row("plain mobile", "13512345678", "13512345678", "", "");
    // For a mainland mobile, the +86 or 86- prefix and any blanks or hyphens are removed, leaving
    // the 11 digits. Landlines in the rows below instead keep their punctuation as typed.
    row("+86 mobile", "+86 135 1234 5678", "13512345678", "", "");
    row("86- mobile", "86-13512345678", "13512345678", "", "");
    row("mobile with hyphens", "135-1234-5678", "13512345678", "", "");
    row("mobile with blanks", "135 1234 5678", "13512345678", "", "");
    row("full-width digits", "１３５１２３４５６７８", "13512345678", "", "");
    row("landline with area code", "0531-86123456", "", "0531-86123456", "");
    row("landline in brackets", "(0531)86123456", "", "(0531)86123456", "");
    row("landline with extension", "0531-86123456-802", "", "0531-86123456-802", "");
    row("extension after 转 and blanks", "电话 (021)6234-5678 转 8012", "", "(021)6234-5678 转 8012", "");
    row("extension after 转", "0531-86123456转802", "", "0531-86123456转802", "");
    row("extension after 分机", "0531-86123456 分机 802", "", "0531-86123456 分机 802", "");
    row("masked mobile kept as shown", "138****8000", "138****8000", "", "");
    row("landline with blanks", "010 6234 5678", "", "010 6234 5678", "");
    // A mobile from outside the mainland keeps its country code behind a '+', and the row after
    // shows a leading 00 turned into that '+'.
    row("Hong Kong mobile", "+852 9123 4567", "+85291234567", "", "");
    row("Taiwan mobile dialled with 00", "00886 912 345 678", "+886912345678", "", "");
    row("mobile and landline", "13512345678 010-62345678", "13512345678", "010-62345678", "");
    row("relay number keeps its extension", "13500001234-8888", "13500001234-8888", "", "");
    // The blanks around 转 are dropped for a relay number, giving 13500001234转8888.
    row("relay extension after 转", "13500001234 转 8888", "13500001234转8888", "", "");
    row("post code", "13512345678 250001", "13512345678", "", "250001");
    // A six-digit run glued to the end of the address is split off as postcode and removed from
    // detail.
    addRow("post code glued to the address", "雁塔区丈八沟街道高新四路高新大都荟710061 刘国良 13593464918",
           {"", "刘国良", "陕西省", "西安市", "雁塔区", "丈八沟街道高新四路高新大都荟", "13593464918", "",
            "710061"});
    // The digits "30113512345678" must split into room 301 and the mobile 13512345678, that is,
    // the last 11 digits.
    addRow("mobile glued to a room number", "山东省济南市历下区泉城路9号3单元30113512345678 孙丽",
           {"", "孙丽", "山东省", "济南市", "历下区", "泉城路9号3单元301", "13512345678", "", ""});
    // The three-digit house and room numbers are left in detail and postcode stays empty.
    addRow("house numbers are no post code", "宁波市鄞州区天童南路588号 602室 林木 13588889999",
           {"", "林木", "浙江省", "宁波市", "鄞州区", "天童南路588号 602室", "13588889999", "", ""});
}

void TestSmartAddressRecognizer::placeNames_data()
{
    columns();
    // Every row here uses the same name and mobile in front of the address, so the place fields
    // and the detail are all that vary.
    const auto row = [](const char* tag, const QString& address, const Fields& place, const QString& detail) {
        addContactRow(tag, "钱多 13300001111 " + address, "钱多", "13300001111", place, detail);
    };
    row("full names", "四川省成都市武侯区人民南路4段", {"四川省", "成都市", "武侯区"}, "人民南路4段");
    row("short names", "四川成都武侯区人民南路4段", {"四川省", "成都市", "武侯区"}, "人民南路4段");
    // Short names separated by blanks still expand to full names, e.g. 武侯 becomes 武侯区.
    row("short names with blanks", "四川 成都 武侯 人民南路4段", {"四川省", "成都市", "武侯区"},
        "人民南路4段");
    row("autonomous region", "广西壮族自治区桂林市恭城瑶族自治县拱辰东路2号",
        {"广西壮族自治区", "桂林市", "恭城瑶族自治县"}, "拱辰东路2号");
    row("autonomous region short", "广西桂林恭城拱辰东路2号", {"广西壮族自治区", "桂林市", "恭城瑶族自治县"},
        "拱辰东路2号");
    row("autonomous prefecture", "云南省大理白族自治州大理市人民路1号",
        {"云南省", "大理白族自治州", "大理市"}, "人民路1号");
    row("autonomous prefecture as 州", "贵州黔南州都匀市剑江路3号",
        {"贵州省", "黔南布依族苗族自治州", "都匀市"}, "剑江路3号");
    row("league", "内蒙古锡林郭勒盟锡林浩特市额尔敦路7号", {"内蒙古自治区", "锡林郭勒盟", "锡林浩特市"},
        "额尔敦路7号");
    row("Beijing", "北京市海淀区中关村大街1号", {"北京市", "北京市", "海淀区"}, "中关村大街1号");
    row("Beijing twice", "北京北京市朝阳区建国路8号", {"北京市", "北京市", "朝阳区"}, "建国路8号");
    // The filler 市辖区 between the city and the district is dropped from detail.
    row("Shanghai with 市辖区", "上海市市辖区浦东新区世纪大道100号", {"上海市", "上海市", "浦东新区"},
        "世纪大道100号");
    row("Tianjin short", "天津和平区南京路1号", {"天津市", "天津市", "和平区"}, "南京路1号");
    row("Chongqing county", "重庆市县城口县葛城街道", {"重庆市", "重庆市", "城口县"}, "葛城街道");
    // A district written with another level word, 浦东区, must resolve to the indexed name 浦东新区.
    row("district with another level word", "上海 上海市 浦东区 张江路5号", {"上海市", "上海市", "浦东新区"},
        "张江路5号");
    // An address whose places repeat still yields the places once, with only the remainder in
    // detail.
    row("repeated place names", "海南省三亚市天涯区海南省三亚市天涯区凤凰镇芒果村",
        {"海南省", "三亚市", "天涯区"}, "凤凰镇芒果村");
    row("county-level city under its city", "福建省福州市福清市石竹街道", {"福建省", "福州市", "福清市"},
        "石竹街道");
    // A town fills the district field when its city has no districts.
    row("town under a city without districts", "广东省东莞市寮步镇香市路8号", {"广东省", "东莞市", "寮步镇"},
        "香市路8号");
    row("address ending in a firm's name", "四川省成都市武侯区人民南路4段1号天府律师事务所",
        {"四川省", "成都市", "武侯区"}, "人民南路4段1号天府律师事务所");
    // The short name 梅里斯 followed by 区 has to match the full name that includes the people's name.
    row("minority district", "黑龙江齐齐哈尔市梅里斯区雅尔塞镇",
        {"黑龙江省", "齐齐哈尔市", "梅里斯达斡尔族区"}, "雅尔塞镇");
}

void TestSmartAddressRecognizer::inferredPlaces_data()
{
    columns();
    // Here the address comes first and the contact follows, so missing levels must be filled from
    // the index.
    const auto row = [](const char* tag, const QString& address, const Fields& place, const QString& detail) {
        addContactRow(tag, address + " 冯七 18911112222", "冯七", "18911112222", place, detail);
    };
    row("province from city", "深圳市南山区科技园路1号", {"广东省", "深圳市", "南山区"}, "科技园路1号");
    row("province and city from district", "盐田区沙头角海景路3号", {"广东省", "深圳市", "盐田区"},
        "沙头角海景路3号");
    row("province and city from county-level city", "福清市石竹街道义明楼", {"福建省", "福州市", "福清市"},
        "石竹街道义明楼");
    // The named province does not hold the city, so it is replaced by the city's own province.
    row("city inside the wrong province dropped", "重庆攀枝花市东区机场路88号",
        {"四川省", "攀枝花市", "东区"}, "机场路88号");
    // A county-level city with no city named between it and the province has its city filled in
    // from the index.
    row("province without city", "新疆伊宁市解放路2号", {"新疆维吾尔自治区", "伊犁哈萨克自治州", "伊宁市"},
        "解放路2号");
    row("city and district agree", "湖北省安陆市府城街道", {"湖北省", "孝感市", "安陆市"}, "府城街道");
}

void TestSmartAddressRecognizer::formerNamesAndStreets_data()
{
    columns();
    // Comma-separated contact before the address; these rows cover renamed places and street names
    // that contain place names.
    const auto row = [](const char* tag, const QString& address, const Fields& place, const QString& detail) {
        addContactRow(tag, "卫八，15011112222，" + address, "卫八", "15011112222", place, detail);
    };
    row("襄樊 is 襄阳", "湖北襄樊市樊城区人民路1号", {"湖北省", "襄阳市", "樊城区"}, "人民路1号");
    row("襄樊 without province", "襄樊樊城区人民路1号", {"湖北省", "襄阳市", "樊城区"}, "人民路1号");
    row("柳州地区 is 柳州市", "广西柳州地区柳北区跃进路42号", {"广西壮族自治区", "柳州市", "柳北区"},
        "跃进路42号");
    row("毕节地区 is 毕节市", "贵州省毕节地区七星关区洪山路5号", {"贵州省", "毕节市", "七星关区"},
        "洪山路5号");
    row("吴江市 is 吴江区", "江苏苏州吴江市松陵镇", {"江苏省", "苏州市", "吴江区"}, "松陵镇");
    row("大港区 is now 滨海新区", "天津大港区胜利街1号", {"天津市", "天津市", "滨海新区"}, "胜利街1号");
    row("shortened district inside its city", "江苏省南京市雨花区小行路58号",
        {"江苏省", "南京市", "雨花台区"}, "小行路58号");
    row("陕西南路 is a street", "上海市黄浦区陕西南路100号", {"上海市", "上海市", "黄浦区"}, "陕西南路100号");
    row("重庆路 is a street", "山东省青岛市李沧区重庆路1号", {"山东省", "青岛市", "李沧区"}, "重庆路1号");
    // A street name holding a province name, with no real place around it, leaves all three place
    // fields empty.
    row("street alone is no place", "陕西南路100号", {"", "", ""}, "陕西南路100号");
    row("中山公园 is no place", "中山公园东门3号", {"", "", ""}, "中山公园东门3号");
    row("重庆路 alone is no place", "重庆路88号金都花园", {"", "", ""}, "重庆路88号金都花园");
    row("北京东路 in Nanjing", "南京市玄武区北京东路41号", {"江苏省", "南京市", "玄武区"}, "北京东路41号");
}

void TestSmartAddressRecognizer::names_data()
{
    columns();
    // Captured by reference in the lambda below, which only runs inside this function while place
    // is alive.
    const Fields place{"广东省", "深圳市", "盐田区"};
    const auto row = [&](const char* tag, const QString& text, const QString& name, const QString& detail) {
        addContactRow(tag, text, name, "13111112222", place, detail);
    };
    row("name before the address", "太阳鲜鲜 盐田区海山四季城F栋17A，13111112222", "太阳鲜鲜",
        "海山四季城F栋17A");
    row("name glued before the mobile", "盐田区海山四季城F栋1B，卢燕13111112222", "卢燕", "海山四季城F栋1B");
    row("name after the mobile", "盐田区海山四季城F栋1B 13111112222 韩先生", "韩先生", "海山四季城F栋1B");
    row("name after the address with blanks", "盐田区海山四季城F栋1B     李飞 13111112222", "李飞",
        "海山四季城F栋1B");
    row("name between commas", "深圳市盐田区，大梅沙东海岸221栋，周女士，13111112222", "周女士",
        "大梅沙东海岸221栋");
    row("收 after the name", "盐田区海山四季城F栋1B 唐娜明收 13111112222", "唐娜明", "海山四季城F栋1B");
    row("chat around the order", "请发到这个地址：深圳市盐田区海山四季城F栋1B 林青13111112222 麻烦了 谢谢",
        "林青", "海山四季城F栋1B");
    row("no name", "深圳市盐田区海山四季城F栋1B 13111112222", "", "海山四季城F栋1B");
    row("minority name with a middle dot", "深圳市盐田区海山四季城F栋1B 阿卜杜·热合曼 13111112222",
        "阿卜杜·热合曼", "海山四季城F栋1B");
    // A lone word after the places is taken as the name, leaving detail empty.
    row("lone word after the places", "深圳市盐田区 杨小燕 13111112222", "杨小燕", "");
    // Unlike the row above, a word that does not look like a name stays in detail and name is left
    // empty.
    row("lone word unlike a name stays in the address", "深圳市盐田区 海山SOHO 13111112222", "", "海山SOHO");
    row("street before the places", "海景路3号 深圳市盐田区 韩梅 13111112222", "韩梅", "海景路3号");
    row("name glued to the address", "盐田区海山四季城F栋1B韩梅13111112222", "韩梅", "海山四季城F栋1B");
}

// A district found under more than one city leaves province and city empty. Each possible place is
// listed as "province city district", joined by single blanks.
void TestSmartAddressRecognizer::ambiguousDistrictOffersCandidates()
{
    const RecognizedAddress r = SmartAddressRecognizer(index()).recognize("朝阳区建国路8号 马九 13322223333");
    QCOMPARE(r.province, QString());
    QCOMPARE(r.city, QString());
    QCOMPARE(r.district, "朝阳区");
    QCOMPARE(r.detail, "建国路8号");
    QVERIFY(r.regionCandidates.contains("北京市 北京市 朝阳区"));
    QVERIFY(r.regionCandidates.contains("吉林省 长春市 朝阳区"));
    // The province settles it.
    const RecognizedAddress settled =
        SmartAddressRecognizer(index()).recognize("吉林朝阳区建国路8号 马九 13322223333");
    QCOMPARE(settled.pasteTexts(),
             (Fields{"", "马九", "吉林省", "长春市", "朝阳区", "建国路8号", "13322223333", "", ""}));
    // Once the province decides the district, no candidates are offered.
    QVERIFY(settled.regionCandidates.isEmpty());
}

void TestSmartAddressRecognizer::oddTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("separators only") << ",,，；;\n\t 　";
    QTest::newRow("labels only") << "收货人：手机号码：详细地址：邮编：";
    QTest::newRow("unclosed bracket") << "【浙江省杭州市西湖区文三路1号，张三";
    QTest::newRow("bracket closed on another line") << "(浙江省杭州市西湖区文三路1号\n张三)";
    QTest::newRow("closing brackets only") << "】】)) 张三 13900001111";
    QTest::newRow("emoji and symbols") << "😀🎉 张三 ☎ 13900001111 📦 浙江省杭州市";
    // The same sample repeated 500 times checks that a long text still obeys the rules of
    // oddTexts.
    QTest::newRow("long text") << QString("浙江省杭州市西湖区文三路1号 张三 13900001111 ").repeated(500);
}

// Province, city and district are not checked, since the recognizer may fill them with full names
// taken from the index rather than from the text.
void TestSmartAddressRecognizer::oddTexts()
{
    QFETCH(QString, text);
    const RecognizedAddress r = SmartAddressRecognizer(index()).recognize(text);
    // Whatever the text, what is found is taken from it, never made up.
    for (const QString& part : {r.name, r.mobile, r.postcode, r.company, r.detail})
        QVERIFY2(OrderTextCutter::normalized(text).contains(part), qPrintable(part));
    // Whatever the text, a recognized name is at most 10 characters long.
    QVERIFY(r.name.size() <= 10);
}

// An opening 【 with no closing bracket must not hold back the commas that follow, unlike the
// closed bracket in separators_data.
void TestSmartAddressRecognizer::strayBracketKeepsTheSeparators()
{
    const RecognizedAddress r =
        SmartAddressRecognizer(index()).recognize("【浙江省杭州市西湖区文三路1号，张三，13900001111");
    QCOMPARE(r.name, "张三");
    QCOMPARE(r.district, "西湖区");
    QCOMPARE(r.detail, "文三路1号");
}

// DistrictIndex::shortName is static, so these rows need no index.
void TestSmartAddressRecognizer::shortNamesOfPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("province") << "黑龙江省"
                              << "黑龙江";
    QTest::newRow("autonomous region") << "宁夏回族自治区"
                                       << "宁夏";
    QTest::newRow("region without people's name") << "西藏自治区"
                                                  << "西藏";
    QTest::newRow("two peoples") << "湘西土家族苗族自治州"
                                 << "湘西";
    QTest::newRow("people without 族") << "克孜勒苏柯尔克孜自治州"
                                       << "克孜勒苏";
    QTest::newRow("minority district") << "梅里斯达斡尔族区"
                                       << "梅里斯";
    QTest::newRow("special region") << "香港特别行政区"
                                    << "香港";
    QTest::newRow("forest region") << "神农架林区"
                                   << "神农架";
    QTest::newRow("new district") << "浦东新区"
                                  << "浦东";
    // Removing 区 would leave a one-character stem, so the full name is kept.
    QTest::newRow("one-character stem stays whole") << "东区"
                                                    << "东区";
    // Only 自治区 is removed here; the 蒙古 inside 内蒙古 stays.
    QTest::newRow("内蒙古 keeps 蒙古") << "内蒙古自治区"
                                       << "内蒙古";
}

void TestSmartAddressRecognizer::shortNamesOfPlaces()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(DistrictIndex::shortName(name), expected);
}

// QTEST_APPLESS_MAIN creates no application object. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_APPLESS_MAIN(TestSmartAddressRecognizer)
#include "tst_smart_address_recognizer.moc"
