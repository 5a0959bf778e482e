/*
 * Splits pasted order text into chunks, each tagged with the kind of label before it, and collects
 * mobiles, landlines and a postcode into Numbers. The constructor normalizes the text, and all
 * offsets refer to that normalized copy. cut runs the steps in a fixed order: number patterns
 * claim spans first, labels claim what is left, the spans are sorted, and chunks walks the text
 * between them. m_spans records every claimed range; because isFree rejects any overlap, an
 * earlier pattern wins over a later one. Chunks break at labels, numbers and separators, and a
 * label's kind stays on its chunk until the next break.
 */
#include "addressbook/order_text_cutter.h"

#include <QMultiHash>
#include <QRegularExpression>
#include <algorithm>

namespace parvel {
namespace {

struct Label
{
    const char16_t* text;
    OrderTextCutter::Kind kind;
    bool needsColon; // short labels only count when a colon or a number follows
};

// Longest first, so "详细地址" wins over "地址".
constexpr Label kLabels[] = {
    {u"收货人姓名", OrderTextCutter::Kind::Name, false},
    {u"收件人姓名", OrderTextCutter::Kind::Name, false},
    {u"详细收货地址", OrderTextCutter::Kind::Address, false},
    {u"身份证号码", OrderTextCutter::Kind::Ignored, false},
    {u"联系人姓名", OrderTextCutter::Kind::Name, false},
    {u"收货人", OrderTextCutter::Kind::Name, false},
    {u"收件人", OrderTextCutter::Kind::Name, false},
    {u"联系人", OrderTextCutter::Kind::Name, false},
    {u"手机号码", OrderTextCutter::Kind::Phone, false},
    {u"联系电话", OrderTextCutter::Kind::Phone, false},
    {u"联系方式", OrderTextCutter::Kind::Phone, false},
    {u"电话号码", OrderTextCutter::Kind::Phone, false},
    {u"所在地区", OrderTextCutter::Kind::Region, false},
    {u"所在地", OrderTextCutter::Kind::Region, false},
    {u"省市区", OrderTextCutter::Kind::Region, false},
    {u"详细地址", OrderTextCutter::Kind::Address, false},
    {u"收货地址", OrderTextCutter::Kind::Address, false},
    {u"收件地址", OrderTextCutter::Kind::Address, false},
    {u"邮政编码", OrderTextCutter::Kind::Postcode, false},
    {u"公司名称", OrderTextCutter::Kind::Company, false},
    {u"单位名称", OrderTextCutter::Kind::Company, false},
    {u"身份证号", OrderTextCutter::Kind::Ignored, false},
    {u"身份证", OrderTextCutter::Kind::Ignored, false},
    {u"手机号", OrderTextCutter::Kind::Phone, false},
    {u"姓名", OrderTextCutter::Kind::Name, true},
    {u"名字", OrderTextCutter::Kind::Name, true},
    {u"手机", OrderTextCutter::Kind::Phone, true},
    {u"电话", OrderTextCutter::Kind::Phone, true},
    {u"电話", OrderTextCutter::Kind::Phone, true},
    {u"座机", OrderTextCutter::Kind::Phone, true},
    {u"地区", OrderTextCutter::Kind::Region, true},
    {u"省份", OrderTextCutter::Kind::Region, true},
    {u"城市", OrderTextCutter::Kind::Region, true},
    {u"区县", OrderTextCutter::Kind::Region, true},
    {u"县区", OrderTextCutter::Kind::Region, true},
    {u"地址", OrderTextCutter::Kind::Address, true},
    {u"邮编", OrderTextCutter::Kind::Postcode, true},
    {u"公司", OrderTextCutter::Kind::Company, true},
    {u"单位", OrderTextCutter::Kind::Company, true},
};

// "、" has already become ',' in normalized; '.' is handled in appendText because it must not split
// decimals.
bool isSeparator(QChar c)
{
    static const QString separators = QStringLiteral(",;\n\t|、。");
    return separators.contains(c);
}

// Labels by their first character, so a position is only compared with the few that can start there.
const QMultiHash<QChar, const Label*>& labelsByFirstCharacter()
{
    // labelLengthAt keeps the longest label that fits, so the order of values() for one character
    // does not change the result.
    static const QMultiHash<QChar, const Label*> labels = [] {
        QMultiHash<QChar, const Label*> hash;
        for (const Label& label : kLabels)
            hash.insert(QChar(label.text[0]), &label);
        return hash;
    }();
    return labels;
}

} // namespace

// Full-width letters, digits and signs become ASCII; line ends, tabs and odd blanks become one of
// the separators the recognizer knows.
QString OrderTextCutter::normalized(const QString& text)
{
    // U+FF01..U+FF5E move down by 0xFEE0 onto ASCII, so the full-width colon U+FF1A becomes ':'
    // U+003A and full-width '1' U+FF11 becomes U+0031. "\r\n" becomes two line breaks, and the
    // empty chunk between them is dropped by flush.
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

OrderTextCutter::OrderTextCutter(const QString& text) : m_s(normalized(text)) {}

QList<OrderTextCutter::Chunk> OrderTextCutter::cut(Numbers& numbers)
{
    // Numbers go first so that a label can only take text no number holds. The sort is needed
    // because spans are appended pattern by pattern, and chunks walks them left to right.
    findNumbers(numbers);
    findLabels();
    std::sort(m_spans.begin(), m_spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    return chunks();
}

// Spans are half-open, so two spans that only touch do not overlap.
bool OrderTextCutter::isFree(qsizetype start, qsizetype end) const
{
    return std::none_of(m_spans.begin(), m_spans.end(),
                        [&](const Span& span) { return start < span.end && span.start < end; });
}

// values may be null when a match only needs to be claimed; an overlapping match is skipped and
// the search goes on.
void OrderTextCutter::addNumbers(const QRegularExpression& pattern, Kind kind, QStringList* values)
{
    for (auto it = pattern.globalMatch(m_s); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!isFree(m.capturedStart(), m.capturedEnd()))
            continue;
        m_spans << Span{m.capturedStart(), m.capturedEnd(), kind, false};
        if (values)
            *values << m.captured();
    }
}

void OrderTextCutter::findNumbers(Numbers& numbers)
{
    // Claimed first and ignored, so no phone or postcode pattern can take digits out of an
    // identity number.
    static const QRegularExpression identity(QStringLiteral("(?<![\\d])\\d{17}[\\dXx](?![\\dA-Za-z])"));
    // Group 1 holds the eleven digits, which may be split by single blanks or dashes, and group 2
    // holds an optional extension. For example, "+86 139-1234-5678 转 99" gives "13912345678转99"; a
    // "-99" extension keeps its dash.
    static const QRegularExpression mobile(
        QStringLiteral("(?<![\\d+])(?:\\+?86[- ]?)?(1[3-9]\\d(?:[- ]?\\d){8})(-\\d{1,6}|[ "
                       "\\t]*(?:转|分机|#)[ \\t]*\\d{1,6})?"
                       "(?![\\d])"));
    // A Han character, one to four room digits, then a mobile. Only group 2 is claimed, so in the
    // example below "301" stays in the text and "15801691123" becomes the mobile.
    static const QRegularExpression gluedMobile(
        QStringLiteral("[\\x{4e00}-\\x{9fff}](\\d{1,4})(1[3-9]\\d{9})(?![\\d])"));
    static const QRegularExpression landline(QStringLiteral(
        "(?<![\\d])(?:\\+?86[- ]?)?(?:\\(0\\d{2,3}\\)|0\\d{2,3})[- ]?(?:[1-9]\\d{6,7}|[1-9]\\d{2,3}[- "
        "]\\d{4})"
        "(?:-\\d{1,6}|[ \\t]*(?:转|分机|#|ext\\.?)[ \\t]*\\d{1,6})?(?![\\d])|(?<![\\d])[48]00[- ]?\\d{3}[- "
        "]?\\d{4}(?![\\d])"));
    // Six digits that do not follow a digit, letter, '#' or '-' and are not followed by a digit,
    // dash or building word, so "100001号" is not taken. Every match is claimed, but only the first
    // becomes the postcode.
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
        // A relay number (shops hide the buyer's mobile behind one) keeps its extension ("转 8888"
        // is kept as "转8888").
        QString extension = m.captured(2);
        extension.remove(u' ').remove(u'\t');
        numbers.mobiles << digits + extension;
    }
    // A mobile glued to a room number: "三单元30115801691123".
    for (auto it = gluedMobile.globalMatch(m_s); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!isFree(m.capturedStart(2), m.capturedEnd(2)))
            continue;
        m_spans << Span{m.capturedStart(2), m.capturedEnd(2), Kind::Phone, false};
        numbers.mobiles << m.captured(2);
    }
    // A mobile the shop masked ("138****8000") is kept as shown.
    static const QRegularExpression maskedMobile(
        QStringLiteral("(?<![\\d])1[3-9]\\d[*xX]{4}\\d{4}(?![\\d])"));
    addNumbers(maskedMobile, Kind::Phone, &numbers.mobiles);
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
    // Matched after every mobile, so a mobile's digits are never read as a landline; landlines
    // keep their brackets, dashes and extension.
    addNumbers(landline, Kind::Phone, &numbers.phones);
    QStringList codes;
    addNumbers(postcode, Kind::Postcode, &codes);
    if (!codes.isEmpty())
        numbers.postcode = codes.first();
    for (QString& phone : numbers.phones)
        phone = phone.trimmed();
}

void OrderTextCutter::findLabels()
{
    // Steps past each label found, so labels never overlap.
    qsizetype pos = 0;
    while (pos < m_s.size()) {
        Kind kind = Kind::Plain;
        const qsizetype length = labelLengthAt(pos, kind);
        if (length == 0) {
            ++pos;
            continue;
        }
        m_spans << Span{pos, pos + length, kind, true};
        pos += length;
    }
}

// The length of the label at `pos` (the longest that fits), 0 when none is there.
qsizetype OrderTextCutter::labelLengthAt(qsizetype pos, Kind& kind) const
{
    // Skips blanks after the label, then needs ':' or a digit only for short labels. For example,
    // "电话 :139..." gives length 2 and Phone, while "电话费" gives 0. kind is set only when a label is
    // found.
    qsizetype best = 0;
    const auto candidates = labelsByFirstCharacter().values(m_s.at(pos));
    for (const Label* label : candidates) {
        const QStringView text(label->text);
        if (text.size() <= best || !QStringView(m_s).mid(pos).startsWith(text) ||
            !isFree(pos, pos + text.size()))
            continue;
        qsizetype after = pos + text.size();
        while (after < m_s.size() && m_s.at(after) == u' ')
            ++after;
        const bool colon = after < m_s.size() && m_s.at(after) == u':';
        const bool number = after < m_s.size() && m_s.at(after).isDigit();
        if (!label->needsColon || colon || number) {
            best = text.size();
            kind = label->kind;
        }
    }
    return best;
}

// Text inside number spans is never appended, because pos jumps to each span's end. A label span
// starts a chunk of its kind; a number span only ends the current chunk.
QList<OrderTextCutter::Chunk> OrderTextCutter::chunks()
{
    m_chunks.clear();
    m_current = Chunk();
    qsizetype pos = 0;
    for (const Span& span : m_spans) {
        appendText(pos, span.start);
        if (span.label) {
            flush(Break::Label);
            m_current.kind = span.kind;
            m_current.before = Break::Label;
        } else {
            flush(Break::Number);
        }
        pos = span.end;
    }
    appendText(pos, m_s.size());
    flush(Break::Edge);
    for (Chunk& chunk : m_chunks) {
        chunk.text = chunk.text.trimmed();
        // Removes the colon or dot left after a label: "地址: 幸福路8号" gives "幸福路8号".
        while (chunk.text.startsWith(u':') || chunk.text.startsWith(u'.'))
            chunk.text = chunk.text.mid(1).trimmed();
    }
    return m_chunks;
}

void OrderTextCutter::flush(Break why)
{
    m_current.after = why;
    // A label with no text behind it is still kept, so its kind shows that the field was present
    // but empty.
    if (!m_current.text.trimmed().isEmpty() || m_current.kind != Kind::Plain)
        m_chunks << m_current;
    Chunk next;
    next.before = why;
    // A label keeps its meaning over the blanks and colon behind it.
    if (why == Break::Label)
        next.kind = m_current.kind;
    m_current = next;
}

void OrderTextCutter::appendText(qsizetype from, qsizetype to)
{
    static const QString opening = QStringLiteral("([【《");
    static const QString closing = QStringLiteral(")]】》");
    // m_depth lives on between calls, so a bracket stays open across a number span. An opening
    // bracket counts only if its closing partner comes before the next line break, and a closing
    // bracket lowers the depth only while one is open.
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = m_s.at(i);
        // Only a bracket closed on the same line counts: a stray one must not swallow the text.
        const qsizetype kind = opening.indexOf(c);
        const qsizetype close = kind >= 0 ? m_s.indexOf(closing.at(kind), i + 1) : -1;
        const qsizetype lineEnd = m_s.indexOf(u'\n', i + 1);
        if (close > 0 && (lineEnd < 0 || close < lineEnd))
            ++m_depth;
        else if (closing.contains(c) && m_depth > 0)
            --m_depth;
        // Keeps "3.5" whole, while any other dot separates outside brackets.
        const bool dotBetweenDigits =
            c == u'.' && i > 0 && i + 1 < m_s.size() && m_s.at(i - 1).isDigit() && m_s.at(i + 1).isDigit();
        // Commas inside brackets belong to a remark of the address.
        const bool separates =
            c == u'\n' || (m_depth == 0 && (isSeparator(c) || (c == u'.' && !dotBetweenDigits)));
        if (separates)
            flush(Break::Separator);
        else
            m_current.text += c;
    }
}

} // namespace parvel
