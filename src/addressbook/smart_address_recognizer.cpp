/*
 * Turns a pasted order text into a RecognizedAddress. OrderTextCutter splits the text into chunks
 * and takes the numbers out, then an Assembler fills the fields in a fixed order, working on those
 * shared chunks. Each step marks the chunks it consumes as used, so a later step sees only what is
 * left: numbers, labelled values, the best place reading, the address after it, a company, and
 * last a name chosen from scored candidates collected along the way. The order in assemble
 * matters, because takeName relies on addPart and leading having added their candidates first.
 */
#include "addressbook/smart_address_recognizer.h"

#include "addressbook/district_index.h"
#include "addressbook/order_text_cutter.h"
#include "addressbook/region_reader.h"

#include <QRegularExpression>
#include <algorithm>

namespace parvel {
namespace {

using Level = DistrictIndex::Level;
using Kind = OrderTextCutter::Kind;
using Break = OrderTextCutter::Break;
using Chunk = OrderTextCutter::Chunk;
using Numbers = OrderTextCutter::Numbers;

// Only the ASCII blank counts; words() and wordStarts() split on the same character.
bool isBlank(QChar c)
{
    return c == u' ';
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

// A text of fewer than four characters never counts, so a bare "公司" is no company even though it
// has the ending.
bool isCompanyName(const QString& s)
{
    static const QRegularExpression company(
        QStringLiteral("(有限公司|公司|集团|工作室|事务所|商行|经营部|门市部|分公司|厂)$"));
    return s.size() >= 4 && s.contains(company);
}

// Short texts that could be a person: a few letters, no digits, no address words, no chat.
QString nameCandidate(QString word)
{
    // Punctuation is stripped from both ends before any test. A trailing 收 is dropped only from
    // three or more characters, so "张三收" gives "张三" while "李收" stays as it is.
    static const QString edge = QStringLiteral(" .,:;!?()[]<>\"'~-_*@#【】《》“”‘’");
    while (!word.isEmpty() && edge.contains(word.front()))
        word.remove(0, 1);
    while (!word.isEmpty() && edge.contains(word.back()))
        word.chop(1);
    if (word.size() >= 3 && word.endsWith(u'收'))
        word.chop(1);
    // Minority names run longer, their parts joined by a middle dot: "阿卜杜·热合曼".
    const int longest = word.contains(u'·') ? 10 : 6;
    // Example: "张三" passes; "张三13" fails on the digit and "张 三" on the blank; "阿卜杜·热合曼", seven
    // characters, passes only because it holds the middle dot.
    if (word.isEmpty() || word.size() > longest || hasDigit(word) || word.contains(u' '))
        return {};
    if (hasAddressWord(word) || isNoise(word))
        return {};
    return word;
}

// Starts at 1, then adds 2 for two or three characters, 1 for four, and takes 1 off for five or
// more. A known surname first adds 2, an honorific ending 2, and being next to a number 2.
// Example: "张三" next to a mobile scores 1+2+2+2 = 7, above the 5 that apart and glued names need.
// Callers pass only non-empty names, since front() is read.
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

QStringList words(const QString& s)
{
    return s.split(u' ', Qt::SkipEmptyParts);
}

class Assembler
{
public:
    // The chunks are held by reference and changed in place (text, kind, used); they must outlive
    // the assembler.
    Assembler(const DistrictIndex& index, QList<Chunk>& chunks, const Numbers& numbers)
        : m_index(index), m_reader(index), m_chunks(chunks), m_numbers(numbers)
    {
    }

    RecognizedAddress assemble()
    {
        takeNumbers();
        takeLabelled();
        joinRegionParts();
        findRegion();
        takeAddress();
        takeCompany();
        takeName();
        finishDetail();
        return m_result;
    }

private:
    // order is the insertion index; takeName uses it to settle equal scores in favour of the
    // earliest candidate.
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
        // A second mobile becomes the telephone only when no landline was found.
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
            // Plain, region and address chunks are left for later steps. Every other labelled
            // chunk, Postcode and Ignored included, loses its first word and becomes Plain, even
            // when its field is already filled.
            if (chunk.kind == Kind::Plain || chunk.kind == Kind::Region || chunk.kind == Kind::Address)
                continue;
            QStringList list = words(chunk.text);
            // A company name may hold blanks: "O'Brien 贸易有限公司".
            if (chunk.kind == Kind::Company && isCompanyName(chunk.text))
                list = QStringList{list.join(u' ')};
            const QString value = list.isEmpty() ? QString() : list.takeFirst();
            if (chunk.kind == Kind::Name && m_result.name.isEmpty()) {
                const QString name = nameCandidate(value);
                // When the first word does not look like a name, it is still kept as is: the label
                // alone decides.
                m_result.name = name.isEmpty() ? value : name;
            } else if (chunk.kind == Kind::Company && m_result.company.isEmpty()) {
                m_result.company = value;
            } else if (chunk.kind == Kind::Phone && m_result.phone.isEmpty() && hasDigit(value) &&
                       value.size() <= 20) {
                m_result.phone = value;
            }
            chunk.text = list.join(u' ');
            chunk.kind = Kind::Plain;
            // A chunk left empty by taking its value is marked used, so no later step looks at it.
            chunk.used = chunk.text.isEmpty();
        }
    }

    // "省份：广东 城市：深圳 区县：南山区": the places labelled one by one are read as one text.
    void joinRegionParts()
    {
        // The first unused Region chunk collects the text of each later one, joined by a blank,
        // and takes over the last one's trailing break; each chunk it absorbs is marked used.
        int first = -1;
        for (int c = 0; c < m_chunks.size(); ++c) {
            Chunk& chunk = m_chunks[c];
            if (chunk.used || chunk.kind != Kind::Region)
                continue;
            if (first < 0) {
                first = c;
                continue;
            }
            m_chunks[first].text += u' ' + chunk.text;
            m_chunks[first].after = chunk.after;
            chunk.used = true;
        }
    }

    // The best province/city/district reading over all chunks that may hold the address.
    void findRegion()
    {
        int bestScore = 0;
        for (int c = 0; c < m_chunks.size(); ++c) {
            const Chunk& chunk = m_chunks.at(c);
            // "深圳市蓝海科技有限公司" names a company, not where it is.
            if (chunk.used ||
                (chunk.kind == Kind::Plain && isCompanyName(chunk.text) && !hasDigit(chunk.text)))
                continue;
            // The score is RegionParse::score plus 5 for a region or address chunk. Example: three
            // levels with two full names give 30+8 = 38, or 43 in an address chunk. Because the
            // test is strictly greater, the earliest of equal readings stays.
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
            // Every position from the second character on is tried, in used and company-like
            // chunks alike. The first reading with at least two levels and a full name is taken
            // without scoring.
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

    // An ambiguous district settled by its city or province named elsewhere in the text
    // ("南山区科技园1号，深圳市蓝海科技有限公司").
    void narrowByOtherMentions()
    {
        // Only an ambiguous reading is narrowed. The text of all chunks, used or not, with the
        // region's own span cut out, is searched for each candidate's city or province name.
        // Exactly one hit settles the place; none or several leave all candidates.
        if (m_region.places.size() < 2)
            return;
        QString others;
        for (int c = 0; c < m_chunks.size(); ++c) {
            const QString& text = m_chunks.at(c).text;
            others += c == m_regionChunk ? text.left(m_region.start) + u' ' + text.mid(m_region.end) : text;
            others += u' ';
        }
        QVector<int> named;
        for (int place : m_region.places) {
            const int city = m_index.ancestor(place, Level::City);
            const int province = m_index.ancestor(place, Level::Province);
            if ((city >= 0 && others.contains(m_index.place(city).name)) ||
                (province >= 0 && others.contains(m_index.place(province).name)))
                named << place;
        }
        if (named.size() == 1)
            m_region.places = named;
    }

    void fillRegion()
    {
        if (m_regionChunk < 0)
            return;
        narrowByOtherMentions();
        const QVector<int>& places = m_region.places;
        // A level is filled when every place that fits has the same name there.
        for (Level level : {Level::Province, Level::City, Level::District}) {
            // places is never empty here, since a reading is kept only with at least one level.
            // Example: two candidates in different cities of one province fill the province and
            // leave city and district empty.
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
            // A negative result leaves the city empty.
            const int city = m_index.onlyChild(places.first());
            if (city >= 0)
                m_result.city = m_index.place(city).name;
        }
        // At most twelve paths are listed, each made of the province, city and district names
        // joined by blanks.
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
        // The chosen chunk is marked used even when nothing follows the places.
        if (chunkIndex >= 0) {
            Chunk& chunk = m_chunks[chunkIndex];
            chunk.used = true;
            leading(chunk.text.left(start), chunkIndex);
            const QString rest = chunk.text.mid(end);
            // A blank right after the places lets addPart also try the first following word as a
            // name.
            addPart(rest, chunkIndex, rest.startsWith(u' '));
            for (int c = chunkIndex + 1; c < m_chunks.size(); ++c) {
                Chunk& next = m_chunks[c];
                // Later chunks join only while each follows a separator, is Plain, has an address
                // word and is neither a company nor chat; the first one that fails ends the run.
                if (next.used || next.before != Break::Separator || next.kind != Kind::Plain ||
                    !hasAddressWord(next.text) || isCompanyName(next.text) || isNoise(next.text))
                    break;
                addPart(next.text, c, false);
                next.used = true;
            }
        }
        // Address-labelled chunks that no step has used yet, wherever they stand, are appended
        // last in text order.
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
        // Words are examined from the end. A company word leaves the address at once (only while
        // no company is set), a name-like word stays but is counted in names, and any other word
        // stops the scan; the first word is never taken here. Example: "文三路188号 杨寅" keeps both
        // words with names {杨寅}, so finishDetail can drop 杨寅 if it becomes the name.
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
        // The first word is tried only when every later word was a name candidate, and it needs a
        // score of at least 5.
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
        // Two or three ideographs at the end of the word, right after a letter, a digit or one of
        // 号室栋楼座层.
        static const QRegularExpression glued(
            QStringLiteral("(?<=[A-Za-z0-9号室栋楼座层])[\\x{4e00}-\\x{9fff}]{2,3}$"));
        // Only when the last address part's chunk ended at a number.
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
        // part is a copy, so m_parts stays as it is. Names are stored last first, so i walks back
        // from the last word in step with n. Parts are joined with no separator.
        for (Part part : m_parts) {
            for (qsizetype i = part.words.size() - 1, n = 0; n < part.names.size(); --i, ++n)
                if (part.names.at(n) == m_result.name)
                    part.words.removeAt(i);
            texts << part.words.join(u' ');
        }
        m_result.detail = texts.join(QString()).trimmed();
        if (!m_leadingAddress.isEmpty())
            m_result.detail = (m_leadingAddress + u' ' + m_result.detail).trimmed();
        // Leading blanks, hyphens, colons and full stops are stripped from the detail.
        while (!m_result.detail.isEmpty() && QStringLiteral(" -:.").contains(m_result.detail.front()))
            m_result.detail.remove(0, 1);
    }

    int unlabelledAddress() const
    {
        // Address-labelled chunks are preferred over plain ones. A chunk needs an address word, at
        // least five characters and no chat word.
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
        // Text before the places stays as address only with both an address word and a digit and
        // no chat. Otherwise each of its words is offered as a name candidate that is not next to
        // a number.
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
        // Only the first matching chunk becomes the company, and only while none was found
        // earlier; its whole text is taken.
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
            // A leftover Plain chunk counts as next to a number on either side.
            const bool nextToNumber = chunk.before == Break::Number || chunk.after == Break::Number;
            for (const QString& word : words(chunk.text))
                addCandidate(word, c, nextToNumber);
        }
        if (m_result.name.isEmpty() && m_candidates.isEmpty())
            takeGluedName();
        // A name already set by a label or a glued name is kept. Otherwise the highest score wins,
        // and on equal scores the comparator counts a later order as smaller, so the earliest
        // candidate wins.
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
    // Address text found before the places; finishDetail puts it in front of the detail.
    QString m_leadingAddress;
    // The chunk of the latest addPart call, so takeGluedName can check the break after it.
    int m_lastPartChunk = -1;
};

} // namespace

RecognizedAddress SmartAddressRecognizer::recognize(const QString& text) const
{
    Numbers numbers;
    QList<Chunk> chunks = OrderTextCutter(text).cut(numbers);
    return Assembler(m_index, chunks, numbers).assemble();
}

} // namespace parvel
