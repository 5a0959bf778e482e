#include "addressbook/smart_address_recognizer.h"

#include "addressbook/district_index.h"

#include <QRegularExpression>
#include <algorithm>

namespace parvel {
namespace {

using Level = DistrictIndex::Level;

// What a label says about the text that follows it.
enum class Kind { Plain, Name, Phone, Region, Address, Postcode, Company, Ignored };

// Why a chunk of text ended (or began): a separator character, a number taken out of the text,
// a label, or the end of the text.
enum class Break { Edge, Separator, Number, Label };

struct Chunk
{
    QString text;
    Kind kind = Kind::Plain;
    Break before = Break::Edge;
    Break after = Break::Edge;
    bool used = false;
};

struct Label
{
    const char16_t* text;
    Kind kind;
    bool needsColon; // short labels only count when a colon or a number follows
};

// Longest first, so "详细地址" wins over "地址".
constexpr Label kLabels[] = {
    {u"收货人姓名", Kind::Name, false},
    {u"收件人姓名", Kind::Name, false},
    {u"详细收货地址", Kind::Address, false},
    {u"身份证号码", Kind::Ignored, false},
    {u"联系人姓名", Kind::Name, false},
    {u"收货人", Kind::Name, false},
    {u"收件人", Kind::Name, false},
    {u"联系人", Kind::Name, false},
    {u"手机号码", Kind::Phone, false},
    {u"联系电话", Kind::Phone, false},
    {u"联系方式", Kind::Phone, false},
    {u"电话号码", Kind::Phone, false},
    {u"所在地区", Kind::Region, false},
    {u"所在地", Kind::Region, false},
    {u"省市区", Kind::Region, false},
    {u"详细地址", Kind::Address, false},
    {u"收货地址", Kind::Address, false},
    {u"收件地址", Kind::Address, false},
    {u"邮政编码", Kind::Postcode, false},
    {u"公司名称", Kind::Company, false},
    {u"单位名称", Kind::Company, false},
    {u"身份证号", Kind::Ignored, false},
    {u"身份证", Kind::Ignored, false},
    {u"手机号", Kind::Phone, false},
    {u"姓名", Kind::Name, true},
    {u"名字", Kind::Name, true},
    {u"手机", Kind::Phone, true},
    {u"电话", Kind::Phone, true},
    {u"电話", Kind::Phone, true},
    {u"座机", Kind::Phone, true},
    {u"地区", Kind::Region, true},
    {u"地址", Kind::Address, true},
    {u"邮编", Kind::Postcode, true},
    {u"公司", Kind::Company, true},
    {u"单位", Kind::Company, true},
};

bool isSeparator(QChar c)
{
    static const QString separators = QStringLiteral(",;\n\t|、。");
    return separators.contains(c);
}

bool isBlank(QChar c)
{
    return c == u' ';
}

// Full-width letters, digits and signs become ASCII; line ends, tabs and odd blanks become one of
// the separators the recognizer knows.
QString normalized(const QString& text)
{
    QString s = text;
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3000 || u == 0xA0)
            c = u' ';
        else if (u == u'\r' || u == 0x2028 || u == 0x2029)
            c = u'\n';
        else if (u == 0x3001) // 、
            c = u',';
    }
    return s;
}

bool hasDigit(const QString& s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
}

// Words that make a text part of an address rather than a name.
bool hasAddressWord(const QString& s)
{
    static const QRegularExpression words(QStringLiteral(
        "[路街道巷弄号栋幢楼室村镇乡省市区县屯组座]|单元|小区|花园|大厦|公寓|广场|中心|园区|新村|家园|"
        "社区|大院|宿舍|公司|厂|店|学校|大学|中学|小学|医院"));
    return s.contains(words);
}

bool isNoise(const QString& s)
{
    static const QRegularExpression noise(QStringLiteral(
        "谢谢|麻烦|快递|请|不要|发货|顺丰|包邮|备注|您好|你好|什么|我们|以及|问题|务必|不能|尽快|到付|"
        "邮费|包装|身份证|号码|地址|电话|手机|收货|收件|联系|亲|吗|呢|的"));
    return s.contains(noise);
}

bool isCompanyName(const QString& s)
{
    static const QRegularExpression company(
        QStringLiteral("(有限公司|公司|集团|工作室|事务所|商行|经营部|门市部|分公司|厂)$"));
    return s.size() >= 4 && s.contains(company);
}

// Short texts that could be a person: a few letters, no digits, no address words, no chat.
QString nameCandidate(QString word)
{
    static const QString edge = QStringLiteral(" .,:;!?()[]<>\"'~-_*@#【】《》“”‘’");
    while (!word.isEmpty() && edge.contains(word.front()))
        word.remove(0, 1);
    while (!word.isEmpty() && edge.contains(word.back()))
        word.chop(1);
    if (word.size() >= 3 && word.endsWith(u'收'))
        word.chop(1);
    // Minority names run longer, their parts joined by a middle dot: "阿卜杜·热合曼".
    const int longest = word.contains(u'·') ? 10 : 6;
    if (word.isEmpty() || word.size() > longest || hasDigit(word) || word.contains(u' '))
        return {};
    if (hasAddressWord(word) || isNoise(word))
        return {};
    return word;
}

int nameScore(const QString& name, bool nextToNumber)
{
    static const QString surnames = QStringLiteral(
        "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏"
        "吕丁任沈姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱"
        "严覃武戴莫孔向汤常温康施文牛樊葛邢安齐易乔伍庞颜倪庄聂章鲁岳翟殷詹申欧耿关兰焦俞左柳甘祝包宁"
        "尚符舒阮柯纪梅童凌毕单季裴霍涂成苗谷盛曲翁冉骆蓝路游辛靳管柴蒙鲍华喻祁蒲房滕屈饶解牟艾尤阳时"
        "穆农司卓古吉缪简车项连芦麦褚娄窦戚岑景党宫费卜冷晏席卫米柏宗瞿桂全佟应臧闵苟邬边卞姬师和仇栾"
        "隋商刁沙荣巫寇桑郎甄丛仲虞敖巩明佘池查麻苑迟邝");
    static const QRegularExpression honorific(QStringLiteral("(先生|女士|小姐|老师|师傅|经理|总)$"));
    int score = 1;
    const int length = int(name.size());
    if (length >= 2 && length <= 3)
        score += 2;
    else if (length == 4)
        score += 1;
    else if (length >= 5)
        score -= 1;
    if (surnames.contains(name.front()))
        score += 2;
    if (name.contains(honorific))
        score += 2;
    if (nextToNumber)
        score += 2;
    return score;
}

// Texts that say nothing between the names of places ("北京市市辖区东城区", "重庆市县城口县").
bool skipFiller(const QString& s, qsizetype& pos)
{
    static const QStringList fillers{QStringLiteral("自治区直辖县级行政区划"),
                                     QStringLiteral("省直辖县级行政区划"),
                                     QStringLiteral("直辖县级行政区划"),
                                     QStringLiteral("省直辖县"),
                                     QStringLiteral("市辖区"),
                                     QStringLiteral("县"),
                                     QStringLiteral("市"),
                                     QStringLiteral("省")};
    for (const QString& filler : fillers)
        if (QStringView(s).mid(pos).startsWith(filler)) {
            pos += filler.size();
            return true;
        }
    return false;
}

// Whether the text after a short place name makes it part of a street or building name
// ("陕西南路", "重庆路", "北京东路", "上海大厦").
bool continuesAsStreet(const QString& s, qsizetype pos)
{
    static const QRegularExpression street(QStringLiteral(
        "(?:[东西南北中]?(?:路|街|大街|大道|巷|弄|胡同|里|桥)|[一二三四五六七八九十\\d]+路|"
        "广场|大厦|花园|小区|公寓|宾馆|饭店|酒店|银行|大学|中学|小学|商城|商场|市场|公司|新村|城)"));
    return street
        .match(s, pos, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption)
        .hasMatch();
}

void skipBlanks(const QString& s, qsizetype& pos)
{
    while (pos < s.size() && (isBlank(s.at(pos)) || s.at(pos) == u':'))
        ++pos;
}

// A province, city and district read from a text position on.
struct RegionParse
{
    qsizetype start = -1;
    qsizetype end = -1;
    QVector<int> places; // every place that fits, all at the deepest level named
    int levels = 0;
    int fullNames = 0;

    int score() const { return levels * 10 + fullNames * 4; }
};

class RegionReader
{
public:
    explicit RegionReader(const DistrictIndex& index) : m_index(index) {}

    RegionParse read(const QString& s, qsizetype from) const
    {
        RegionParse parse;
        qsizetype pos = from;
        for (int step = 0; step < 12; ++step) {
            skipBlanks(s, pos);
            if (pos >= s.size())
                break;
            if (takeMatch(s, pos, parse))
                continue;
            qsizetype afterFiller = pos;
            if (parse.levels > 0 && skipFiller(s, afterFiller) && takeMatch(s, afterFiller, parse)) {
                pos = afterFiller;
                continue;
            }
            break;
        }
        return parse;
    }

private:
    // Takes the longest name at `pos` that goes deeper than what was read; a name repeated after
    // it was read is passed over. Moves `pos` behind what it took.
    bool takeMatch(const QString& s, qsizetype& pos, RegionParse& parse) const
    {
        for (const DistrictIndex::Match& match : m_index.matchesAt(s, pos)) {
            if (match.shortForm() && continuesAsStreet(s, pos + match.length))
                continue;
            QVector<int> deeper = fitting(match, parse);
            if (deeper.isEmpty() && parse.levels > 0 && !match.shortForm() && isRepeat(match, parse)) {
                pos += match.length;
                parse.end = pos;
                return true;
            }
            if (deeper.isEmpty()) {
                // "重庆攀枝花市": a lone short province is dropped for a full name that contradicts it.
                if (parse.levels == 1 && parse.fullNames == 0 && !match.shortForm()) {
                    parse = RegionParse();
                    deeper = fitting(match, parse);
                }
                if (deeper.isEmpty())
                    continue;
            }
            if (parse.start < 0)
                parse.start = pos;
            pos += match.length;
            parse.end = pos;
            parse.places = deeper;
            ++parse.levels;
            if (!match.shortForm())
                ++parse.fullNames;
            return true;
        }
        return false;
    }

    bool isRepeat(const DistrictIndex::Match& match, const RegionParse& parse) const
    {
        for (int place : match.places)
            for (int read : parse.places)
                if (m_index.ancestor(read, m_index.place(place).level) == place)
                    return true;
        return false;
    }

    // The places of `match` below what was read and inside it, at their shallowest level.
    QVector<int> fitting(const DistrictIndex::Match& match, const RegionParse& parse) const
    {
        QVector<int> result;
        int shallowest = 3;
        for (int place : match.places) {
            const Level level = m_index.place(place).level;
            if (!parse.places.isEmpty()) {
                const Level readLevel = m_index.place(parse.places.first()).level;
                if (level <= readLevel || !parse.places.contains(m_index.ancestor(place, readLevel)))
                    continue;
            }
            if (int(level) < shallowest) {
                shallowest = int(level);
                result.clear();
            }
            if (int(level) == shallowest)
                result << place;
        }
        return result;
    }

    const DistrictIndex& m_index;
};

// The numbers found in the text: mobiles, landlines, identity numbers and post codes.
struct Numbers
{
    QStringList mobiles;
    QStringList phones;
    QString postcode;
};

struct Span
{
    qsizetype start;
    qsizetype end;
    Kind kind;
    bool label; // a label, not a number
};

class TextCutter
{
public:
    TextCutter(const QString& s) : m_s(s) {}

    QList<Chunk> cut(Numbers& numbers)
    {
        findNumbers(numbers);
        findLabels();
        std::sort(m_spans.begin(), m_spans.end(),
                  [](const Span& a, const Span& b) { return a.start < b.start; });
        return chunks();
    }

private:
    bool isFree(qsizetype start, qsizetype end) const
    {
        return std::none_of(m_spans.begin(), m_spans.end(),
                            [&](const Span& span) { return start < span.end && span.start < end; });
    }

    void addNumbers(const QRegularExpression& pattern, Kind kind, QStringList* values, int group = 0)
    {
        for (auto it = pattern.globalMatch(m_s); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (!isFree(m.capturedStart(), m.capturedEnd()))
                continue;
            m_spans << Span{m.capturedStart(), m.capturedEnd(), kind, false};
            if (values)
                *values << m.captured(group);
        }
    }

    void findNumbers(Numbers& numbers)
    {
        static const QRegularExpression identity(QStringLiteral("(?<![\\d])\\d{17}[\\dXx](?![\\dA-Za-z])"));
        static const QRegularExpression mobile(QStringLiteral(
            "(?<![\\d+])(?:\\+?86[- ]?)?(1[3-9]\\d(?:[- ]?\\d){8})((?:-|转|#)\\d{1,6})?(?![\\d])"));
        static const QRegularExpression gluedMobile(
            QStringLiteral("[\\x{4e00}-\\x{9fff}](\\d{1,4})(1[3-9]\\d{9})(?![\\d])"));
        static const QRegularExpression landline(QStringLiteral(
            "(?<![\\d])(?:\\+?86[- ]?)?(?:\\(0\\d{2,3}\\)|0\\d{2,3})[- ]?(?:[1-9]\\d{6,7}|[1-9]\\d{2,3}[- "
            "]\\d{4})"
            "(?:(?:-|转|#|ext)\\d{1,6})?(?![\\d])|(?<![\\d])[48]00[- ]?\\d{3}[- ]?\\d{4}(?![\\d])"));
        static const QRegularExpression postcode(
            QStringLiteral("(?<![\\dA-Za-z#-])[0-8]\\d{5}(?![\\d号室栋楼幢弄层座户-])"));
        addNumbers(identity, Kind::Ignored, nullptr);
        QStringList extended;
        for (auto it = mobile.globalMatch(m_s); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (!isFree(m.capturedStart(), m.capturedEnd()))
                continue;
            m_spans << Span{m.capturedStart(), m.capturedEnd(), Kind::Phone, false};
            QString digits = m.captured(1);
            digits.remove(u' ').remove(u'-');
            // A relay number (shops hide the buyer's mobile behind one) keeps its extension.
            numbers.mobiles << digits + m.captured(2);
        }
        // A mobile glued to a room number: "三单元30115801691123".
        for (auto it = gluedMobile.globalMatch(m_s); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (!isFree(m.capturedStart(2), m.capturedEnd(2)))
                continue;
            m_spans << Span{m.capturedStart(2), m.capturedEnd(2), Kind::Phone, false};
            numbers.mobiles << m.captured(2);
        }
        // Hong Kong, Macao and Taiwan mobiles, with their calling code.
        static const QRegularExpression regionMobile(
            QStringLiteral("(?<![\\d])(?:\\+|00)(?:85[23][- ]?\\d{4}[- ]?\\d{4}|886[- ]?0?9\\d{2}[- "
                           "]?\\d{3}[- ]?\\d{3})(?![\\d])"));
        QStringList regionMobiles;
        addNumbers(regionMobile, Kind::Phone, &regionMobiles);
        for (QString number : regionMobiles) {
            number.remove(u' ').remove(u'-');
            numbers.mobiles << (number.startsWith(u'+') ? number : u'+' + number.mid(2));
        }
        addNumbers(landline, Kind::Phone, &numbers.phones);
        QStringList codes;
        addNumbers(postcode, Kind::Postcode, &codes);
        if (!codes.isEmpty())
            numbers.postcode = codes.first();
        for (QString& phone : numbers.phones)
            phone = phone.trimmed();
    }

    void findLabels()
    {
        qsizetype pos = 0;
        while (pos < m_s.size()) {
            const Label* found = labelAt(pos);
            if (!found) {
                ++pos;
                continue;
            }
            qsizetype end = pos + qsizetype(std::char_traits<char16_t>::length(found->text));
            m_spans << Span{pos, end, found->kind, true};
            pos = end;
        }
    }

    const Label* labelAt(qsizetype pos) const
    {
        for (const Label& label : kLabels) {
            const QString text = QString::fromUtf16(label.text);
            if (!QStringView(m_s).mid(pos).startsWith(text) || !isFree(pos, pos + text.size()))
                continue;
            qsizetype after = pos + text.size();
            while (after < m_s.size() && isBlank(m_s.at(after)))
                ++after;
            const bool colon = after < m_s.size() && m_s.at(after) == u':';
            const bool number = after < m_s.size() && m_s.at(after).isDigit();
            if (!label.needsColon || colon || number)
                return &label;
        }
        return nullptr;
    }

    QList<Chunk> chunks() const
    {
        QList<Chunk> result;
        Chunk current;
        auto flush = [&](Break why) {
            current.after = why;
            if (!current.text.trimmed().isEmpty() || current.kind != Kind::Plain)
                result << current;
            Chunk next;
            next.before = why;
            // A label keeps its meaning over the blanks and colon behind it.
            if (why == Break::Label)
                next.kind = current.kind;
            current = next;
        };
        qsizetype pos = 0;
        for (const Span& span : m_spans) {
            appendText(current, pos, span.start, flush);
            if (span.label) {
                flush(Break::Label);
                current.kind = span.kind;
                current.before = Break::Label;
            } else {
                flush(Break::Number);
            }
            pos = span.end;
        }
        appendText(current, pos, m_s.size(), flush);
        flush(Break::Edge);
        for (Chunk& chunk : result) {
            chunk.text = chunk.text.trimmed();
            while (chunk.text.startsWith(u':') || chunk.text.startsWith(u'.'))
                chunk.text = chunk.text.mid(1).trimmed();
        }
        return result;
    }

    template <typename Flush>
    void appendText(Chunk& current, qsizetype from, qsizetype to, Flush& flush) const
    {
        static const QString opening = QStringLiteral("([【《");
        static const QString closing = QStringLiteral(")]】》");
        for (qsizetype i = from; i < to; ++i) {
            const QChar c = m_s.at(i);
            if (opening.contains(c))
                ++m_depth;
            else if (closing.contains(c) && m_depth > 0)
                --m_depth;
            const bool dotBetweenDigits = c == u'.' && i > 0 && i + 1 < m_s.size() &&
                                          m_s.at(i - 1).isDigit() && m_s.at(i + 1).isDigit();
            // Commas inside brackets belong to a remark of the address.
            const bool separates =
                c == u'\n' || (m_depth == 0 && (isSeparator(c) || (c == u'.' && !dotBetweenDigits)));
            if (separates)
                flush(Break::Separator);
            else
                current.text += c;
        }
    }

    const QString& m_s;
    QList<Span> m_spans;
    mutable int m_depth = 0;
};

QStringList words(const QString& s)
{
    return s.split(u' ', Qt::SkipEmptyParts);
}

class Assembler
{
public:
    Assembler(const DistrictIndex& index, QList<Chunk>& chunks, const Numbers& numbers)
        : m_index(index), m_reader(index), m_chunks(chunks), m_numbers(numbers)
    {
    }

    RecognizedAddress assemble()
    {
        takeNumbers();
        takeLabelled();
        findRegion();
        takeAddress();
        takeCompany();
        takeName();
        finishDetail();
        return m_result;
    }

private:
    struct Candidate
    {
        QString text;
        int score;
        int chunk;
        int order;
    };

    void takeNumbers()
    {
        if (!m_numbers.mobiles.isEmpty())
            m_result.mobile = m_numbers.mobiles.first();
        if (!m_numbers.phones.isEmpty())
            m_result.phone = m_numbers.phones.first();
        else if (m_numbers.mobiles.size() > 1)
            m_result.phone = m_numbers.mobiles.at(1);
        m_result.postcode = m_numbers.postcode;
    }

    // A labelled name, company or telephone is the first word after its label; what follows it
    // is ordinary text again ("收件人：张三 广东省…").
    void takeLabelled()
    {
        for (Chunk& chunk : m_chunks) {
            if (chunk.kind == Kind::Plain || chunk.kind == Kind::Region || chunk.kind == Kind::Address)
                continue;
            QStringList list = words(chunk.text);
            // A company name may hold blanks: "O'Brien 贸易有限公司".
            if (chunk.kind == Kind::Company && isCompanyName(chunk.text))
                list = QStringList{list.join(u' ')};
            const QString value = list.isEmpty() ? QString() : list.takeFirst();
            if (chunk.kind == Kind::Name && m_result.name.isEmpty()) {
                const QString name = nameCandidate(value);
                m_result.name = name.isEmpty() ? value : name;
            } else if (chunk.kind == Kind::Company && m_result.company.isEmpty()) {
                m_result.company = value;
            } else if (chunk.kind == Kind::Phone && m_result.phone.isEmpty() && hasDigit(value) &&
                       value.size() <= 20) {
                m_result.phone = value;
            }
            chunk.text = list.join(u' ');
            chunk.kind = Kind::Plain;
            chunk.used = chunk.text.isEmpty();
        }
    }

    // The best province/city/district reading over all chunks that may hold the address.
    void findRegion()
    {
        int bestScore = 0;
        for (int c = 0; c < m_chunks.size(); ++c) {
            const Chunk& chunk = m_chunks.at(c);
            // "深圳市蓝海科技有限公司" names a company, not where it is.
            if (chunk.used || (chunk.kind == Kind::Plain && isCompanyName(chunk.text)))
                continue;
            const int bonus = chunk.kind == Kind::Region || chunk.kind == Kind::Address ? 5 : 0;
            for (qsizetype start : wordStarts(chunk.text)) {
                const RegionParse parse = m_reader.read(chunk.text, start);
                if (parse.levels > 0 && parse.score() + bonus > bestScore) {
                    bestScore = parse.score() + bonus;
                    m_region = parse;
                    m_regionChunk = c;
                }
            }
        }
        if (m_regionChunk < 0)
            findGluedRegion();
        fillRegion();
    }

    void findGluedRegion()
    {
        // A full name glued to other text: "张三四川省成都市…".
        for (int c = 0; c < m_chunks.size() && m_regionChunk < 0; ++c) {
            const Chunk& chunk = m_chunks.at(c);
            for (qsizetype start = 1; !chunk.used && start < chunk.text.size(); ++start) {
                const RegionParse parse = m_reader.read(chunk.text, start);
                if (parse.fullNames > 0 && parse.levels >= 2) {
                    m_region = parse;
                    m_regionChunk = c;
                    break;
                }
            }
        }
    }

    static QList<qsizetype> wordStarts(const QString& s)
    {
        QList<qsizetype> starts;
        for (qsizetype i = 0; i < s.size(); ++i)
            if (!isBlank(s.at(i)) && (i == 0 || isBlank(s.at(i - 1))))
                starts << i;
        return starts;
    }

    void fillRegion()
    {
        if (m_regionChunk < 0)
            return;
        const QVector<int>& places = m_region.places;
        // A level is filled when every place that fits has the same name there.
        for (Level level : {Level::Province, Level::City, Level::District}) {
            QString name = nameAt(places.first(), level);
            for (int place : places)
                if (nameAt(place, level) != name)
                    name.clear();
            (level == Level::Province ? m_result.province
             : level == Level::City   ? m_result.city
                                      : m_result.district) = name;
        }
        // 北京, 上海, 天津, 重庆: the province names its only city.
        if (m_result.city.isEmpty() && places.size() == 1 &&
            m_index.place(places.first()).level == Level::Province) {
            const int city = m_index.onlyChild(places.first());
            if (city >= 0)
                m_result.city = m_index.place(city).name;
        }
        if (places.size() > 1)
            for (int place : places.mid(0, 12))
                m_result.regionCandidates << pathOf(place);
    }

    QString nameAt(int place, Level level) const
    {
        const int ancestor = m_index.ancestor(place, level);
        return ancestor >= 0 ? m_index.place(ancestor).name : QString();
    }

    QString pathOf(int place) const
    {
        QStringList names;
        for (Level level : {Level::Province, Level::City, Level::District}) {
            const int ancestor = m_index.ancestor(place, level);
            if (ancestor >= 0)
                names << m_index.place(ancestor).name;
        }
        return names.join(u' ');
    }

    // The rest of the address: what follows the places in their chunk, then the chunks after it
    // that read like an address, and every chunk labelled as address.
    void takeAddress()
    {
        // Without places the address is the labelled one, else the first text that reads like one.
        int chunkIndex = m_regionChunk;
        qsizetype start = m_region.start;
        qsizetype end = m_region.end;
        if (chunkIndex < 0) {
            chunkIndex = unlabelledAddress();
            start = end = 0;
        }
        if (chunkIndex >= 0) {
            Chunk& chunk = m_chunks[chunkIndex];
            chunk.used = true;
            leading(chunk.text.left(start), chunkIndex);
            const QString rest = chunk.text.mid(end);
            addPart(rest, chunkIndex, rest.startsWith(u' '));
            for (int c = chunkIndex + 1; c < m_chunks.size(); ++c) {
                Chunk& next = m_chunks[c];
                if (next.used || next.before != Break::Separator || next.kind != Kind::Plain ||
                    !hasAddressWord(next.text) || isCompanyName(next.text) || isNoise(next.text))
                    break;
                addPart(next.text, c, false);
                next.used = true;
            }
        }
        for (int c = 0; c < m_chunks.size(); ++c)
            if (!m_chunks.at(c).used && m_chunks.at(c).kind == Kind::Address) {
                addPart(m_chunks.at(c).text, c, false);
                m_chunks[c].used = true;
            }
    }

    // One chunk of the address; words after its first that are a person or a company
    // ("…946室 杨寅") are candidates that leave the address when they are chosen.
    // A first word standing apart from the places ("…樊城区 小王 131…") may be the name too when
    // it looks much like one.
    void addPart(const QString& text, int chunk, bool standsApart)
    {
        Part part{words(text), {}};
        const bool nextToNumber = m_chunks.at(chunk).after == Break::Number;
        while (part.words.size() > part.names.size() + 1) {
            const QString word = part.words.at(part.words.size() - 1 - part.names.size());
            if (isCompanyName(word) && m_result.company.isEmpty()) {
                m_result.company = word;
                part.words.removeAt(part.words.size() - 1 - part.names.size());
            } else if (!nameCandidate(word).isEmpty()) {
                addCandidate(word, chunk, nextToNumber);
                part.names << nameCandidate(word);
            } else {
                break;
            }
        }
        if (standsApart && part.words.size() == part.names.size() + 1) {
            const QString first = nameCandidate(part.words.first());
            if (!first.isEmpty() && nameScore(first, nextToNumber) >= 5) {
                addCandidate(first, chunk, nextToNumber);
                part.names << first;
            }
        }
        m_parts << part;
        m_lastPartChunk = chunk;
    }

    // A name glued to the end of the address right before the mobile: "…沙县小吃A张三13144381379".
    void takeGluedName()
    {
        static const QRegularExpression glued(
            QStringLiteral("(?<=[A-Za-z0-9号室栋楼座层])[\\x{4e00}-\\x{9fff}]{2,3}$"));
        if (m_parts.isEmpty() || m_parts.last().words.isEmpty() || m_lastPartChunk < 0 ||
            m_chunks.at(m_lastPartChunk).after != Break::Number)
            return;
        QString& word = m_parts.last().words.last();
        const QRegularExpressionMatch m = glued.match(word);
        if (!m.hasMatch() || nameScore(m.captured(), false) < 5 || hasAddressWord(m.captured()))
            return;
        m_result.name = m.captured();
        word.chop(m.capturedLength());
    }

    // The address without the word that became the name.
    void finishDetail()
    {
        QStringList texts;
        for (Part part : m_parts) {
            for (qsizetype i = part.words.size() - 1, n = 0; n < part.names.size(); --i, ++n)
                if (part.names.at(n) == m_result.name)
                    part.words.removeAt(i);
            texts << part.words.join(u' ');
        }
        m_result.detail = texts.join(QString()).trimmed();
        if (!m_leadingAddress.isEmpty())
            m_result.detail = (m_leadingAddress + u' ' + m_result.detail).trimmed();
        while (!m_result.detail.isEmpty() && QStringLiteral(" -:.").contains(m_result.detail.front()))
            m_result.detail.remove(0, 1);
    }

    int unlabelledAddress() const
    {
        for (Kind kind : {Kind::Address, Kind::Plain})
            for (int c = 0; c < m_chunks.size(); ++c) {
                const Chunk& chunk = m_chunks.at(c);
                if (!chunk.used && chunk.kind == kind && hasAddressWord(chunk.text) &&
                    chunk.text.size() >= 5 && !isNoise(chunk.text))
                    return c;
            }
        return -1;
    }

    // Text before the places in their chunk: a name ("太阳鲜鲜 盐田区…") or nothing useful.
    // Text before the places that reads like an address ("陕西南路1号 上海市黄浦区") stays in it.
    void leading(const QString& before, int chunk)
    {
        const QStringList list = words(before);
        if (list.isEmpty())
            return;
        if (hasAddressWord(before) && hasDigit(before) && !isNoise(before))
            m_leadingAddress = list.join(u' ');
        else
            for (const QString& word : list)
                addCandidate(word, chunk, false);
    }

    void addCandidate(const QString& word, int chunk, bool nextToNumber)
    {
        const QString name = nameCandidate(word);
        if (!name.isEmpty())
            m_candidates << Candidate{name, nameScore(name, nextToNumber), chunk, int(m_candidates.size())};
    }

    void takeCompany()
    {
        for (Chunk& chunk : m_chunks)
            if (!chunk.used && chunk.kind == Kind::Plain && isCompanyName(chunk.text) &&
                m_result.company.isEmpty()) {
                m_result.company = chunk.text;
                chunk.used = true;
            }
    }

    void takeName()
    {
        for (int c = 0; c < m_chunks.size(); ++c) {
            const Chunk& chunk = m_chunks.at(c);
            if (chunk.used || chunk.kind != Kind::Plain)
                continue;
            const bool nextToNumber = chunk.before == Break::Number || chunk.after == Break::Number;
            for (const QString& word : words(chunk.text))
                addCandidate(word, c, nextToNumber);
        }
        if (m_result.name.isEmpty() && m_candidates.isEmpty())
            takeGluedName();
        if (!m_result.name.isEmpty() || m_candidates.isEmpty())
            return;
        const Candidate best = *std::max_element(
            m_candidates.begin(), m_candidates.end(), [](const Candidate& a, const Candidate& b) {
                return a.score < b.score || (a.score == b.score && a.order > b.order);
            });
        m_result.name = best.text;
    }

    const DistrictIndex& m_index;
    RegionReader m_reader;
    QList<Chunk>& m_chunks;
    const Numbers& m_numbers;
    RecognizedAddress m_result;
    RegionParse m_region;
    int m_regionChunk = -1;
    QList<Candidate> m_candidates;
    struct Part
    {
        QStringList words;
        QStringList names; // name candidates among the last words, last first
    };
    QList<Part> m_parts;
    QString m_leadingAddress;
    int m_lastPartChunk = -1;
};

} // namespace

RecognizedAddress SmartAddressRecognizer::recognize(const QString& text) const
{
    const QString s = normalized(text);
    Numbers numbers;
    QList<Chunk> chunks = TextCutter(s).cut(numbers);
    return Assembler(m_index, chunks, numbers).assemble();
}

} // namespace parvel
