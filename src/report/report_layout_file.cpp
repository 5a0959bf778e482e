/*
 * Converts a ReportLayout to and from its JSON file. Writing walks page, bands and elements
 * through the *ToJson helpers and stores only the fields each element kind uses; reading checks
 * the format name and version first, then rebuilds the layout through the *FromJson helpers, each
 * given a Reader that knows its place in the document, such as "bands[2].elements[0]". A wrong
 * type or out-of-range value throws FormatError from any depth, which read() catches once and
 * turns into a single message, so a layout comes back whole or not at all. save and load wrap
 * write and read with file access.
 */
#include "report/report_layout_file.h"

#include "common/atomic_file.h"
#include "common/file_failure.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <stdexcept>

namespace parvel {

const QString ReportLayoutFile::kFormatName = QStringLiteral("parvel-report-layout");

namespace {

// A content fault; the message names the place.
struct FormatError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Unwinds the whole read from any depth; only read() catches FormatError, so every helper below
// can call it in place of returning a value.
[[noreturn]] void fail(const QString& message)
{
    throw FormatError(message.toStdString());
}

// Names<Enum>::list() gives the JSON spellings of an enum in declaration order: a name's index is
// the enum's integer value, so a new enumerator must go in at the same position in both places.
template <typename Enum> struct Names;

template <> struct Names<ReportPage::Orientation>
{
    static QStringList list() { return {QStringLiteral("portrait"), QStringLiteral("landscape")}; }
};
template <> struct Names<ReportElement::Kind>
{
    static QStringList list()
    {
        return {QStringLiteral("text"), QStringLiteral("line"), QStringLiteral("rectangle"),
                QStringLiteral("picture"), QStringLiteral("barcode")};
    }
};
template <> struct Names<ReportElement::Align>
{
    static QStringList list()
    {
        return {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")};
    }
};
template <> struct Names<ReportBand::Kind>
{
    static QStringList list()
    {
        return {QStringLiteral("title"), QStringLiteral("pageHeader"), QStringLiteral("masterData"),
                QStringLiteral("pageFooter"), QStringLiteral("summary")};
    }
};

// The enum's integer value indexes the list, e.g. ReportBand::Kind::PageFooter (3) writes
// "pageFooter".
template <typename Enum> QString nameOf(Enum value)
{
    return Names<Enum>::list().at(int(value));
}

// Reads fields of one JSON object; `where` names it in messages ("bands[2].elements[0]").
class Reader
{
public:
    Reader(const QJsonObject& object, QString where) : m_object(object), m_where(std::move(where)) {}

    // A missing key gives the fallback; a present key of the wrong JSON type fails instead of
    // falling back, so a mistyped value is reported rather than ignored.
    double number(const char* key, double fallback) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return fallback;
        if (!value.isDouble())
            fail(QStringLiteral("%1.%2 不是数字").arg(m_where, QLatin1String(key)));
        return value.toDouble();
    }
    // Lengths are stored as plain millimetre numbers; the fallback goes through toMm() so the same
    // Length comes back when the key is absent.
    Length mm(const char* key, Length fallback = {}) const
    {
        return Length::mm(number(key, fallback.toMm()));
    }
    QString text(const char* key, const QString& fallback = {}) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return fallback;
        if (!value.isString())
            fail(QStringLiteral("%1.%2 不是文字").arg(m_where, QLatin1String(key)));
        return value.toString();
    }
    bool flag(const char* key, bool fallback) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return fallback;
        if (!value.isBool())
            fail(QStringLiteral("%1.%2 不是 true/false").arg(m_where, QLatin1String(key)));
        return value.toBool();
    }
    // The fallback is handed to text() by its name, so an absent key yields the fallback enum; a
    // present but unknown name, e.g. "Portrait" (case matters), fails.
    template <typename Enum> Enum choice(const char* key, Enum fallback) const
    {
        const QString value = text(key, nameOf(fallback));
        const qsizetype index = Names<Enum>::list().indexOf(value);
        if (index < 0)
            fail(QStringLiteral("%1.%2 的值“%3”无法识别").arg(m_where, QLatin1String(key), value));
        return Enum(index);
    }
    // A missing array or object reads as empty, so an absent "bands" gives a layout with no bands
    // and an absent "font" gives a default font.
    QJsonArray array(const char* key) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return {};
        if (!value.isArray())
            fail(QStringLiteral("%1.%2 不是列表").arg(m_where, QLatin1String(key)));
        return value.toArray();
    }
    QJsonObject object(const char* key) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return {};
        if (!value.isObject())
            fail(QStringLiteral("%1.%2 不是对象").arg(m_where, QLatin1String(key)));
        return value.toObject();
    }
    QString where() const { return m_where; }

private:
    QJsonObject m_object;
    QString m_where;
};

// Each entry is checked on its own so the message names its exact index, e.g. "bands[1] 不是对象".
QJsonObject objectAt(const QJsonArray& array, qsizetype i, const QString& where)
{
    if (!array.at(i).isObject())
        fail(QStringLiteral("%1 不是对象").arg(where));
    return array.at(i).toObject();
}

QJsonObject fontToJson(const ReportFont& font)
{
    return {{QStringLiteral("family"), font.family},
            {QStringLiteral("pointSize"), font.pointSize},
            {QStringLiteral("bold"), font.bold},
            {QStringLiteral("italic"), font.italic},
            {QStringLiteral("underline"), font.underline}};
}

// Family and size default to ReportFont's own defaults; the size must be positive because it
// becomes the drawn font's point size.
ReportFont fontFromJson(const Reader& r)
{
    ReportFont font;
    font.family = r.text("family", font.family);
    font.pointSize = r.number("pointSize", font.pointSize);
    if (font.pointSize <= 0)
        fail(QStringLiteral("%1.pointSize 必须大于0").arg(r.where()));
    font.bold = r.flag("bold", false);
    font.italic = r.flag("italic", false);
    font.underline = r.flag("underline", false);
    return font;
}

// Writes the box fields for every kind, then only what that kind draws with: a Picture keeps its
// image but no text or font, a Line or Rectangle its pen width and colour.
QJsonObject elementToJson(const ReportElement& e)
{
    QJsonObject o{{QStringLiteral("kind"), nameOf(e.kind)},  {QStringLiteral("name"), e.name},
                  {QStringLiteral("left"), e.left.toMm()},   {QStringLiteral("top"), e.top.toMm()},
                  {QStringLiteral("width"), e.width.toMm()}, {QStringLiteral("height"), e.height.toMm()},
                  {QStringLiteral("visible"), e.visible}};
    switch (e.kind) {
    case ReportElement::Kind::Text:
        o.insert(QStringLiteral("text"), e.text);
        o.insert(QStringLiteral("fillFields"), e.fillFields);
        o.insert(QStringLiteral("font"), fontToJson(e.font));
        o.insert(QStringLiteral("align"), nameOf(e.align));
        o.insert(QStringLiteral("paddingLeft"), e.paddingLeft.toMm());
        o.insert(QStringLiteral("paddingRight"), e.paddingRight.toMm());
        o.insert(QStringLiteral("paddingTop"), e.paddingTop.toMm());
        break;
    case ReportElement::Kind::Line:
    case ReportElement::Kind::Rectangle:
        o.insert(QStringLiteral("penWidth"), e.penWidth.toMm());
        // QColor::name() gives "#rrggbb", so any alpha is not stored.
        o.insert(QStringLiteral("color"), e.color.name());
        break;
    case ReportElement::Kind::Picture:
        o.insert(QStringLiteral("image"), QString::fromLatin1(e.image.toBase64()));
        break;
    case ReportElement::Kind::Barcode:
        o.insert(QStringLiteral("symbology"), e.symbology);
        o.insert(QStringLiteral("text"), e.text);
        break;
    }
    return o;
}

// Reads every field whatever the kind, so fields elementToJson left out come back as defaults;
// width and height must not be negative, while left and top may be.
ReportElement elementFromJson(const Reader& r)
{
    ReportElement e;
    e.kind = r.choice("kind", ReportElement::Kind::Text);
    e.name = r.text("name");
    e.left = r.mm("left");
    e.top = r.mm("top");
    e.width = r.mm("width");
    e.height = r.mm("height");
    if (e.width.toMm() < 0 || e.height.toMm() < 0)
        fail(QStringLiteral("%1 的宽度或高度为负数").arg(r.where()));
    e.visible = r.flag("visible", true);
    e.text = r.text("text");
    e.fillFields = r.flag("fillFields", true);
    // The font gets its own Reader so its messages read like
    // "bands[0].elements[2].font.pointSize".
    e.font = fontFromJson(Reader(r.object("font"), r.where() + QStringLiteral(".font")));
    e.align = r.choice("align", ReportElement::Align::Left);
    e.paddingLeft = r.mm("paddingLeft");
    e.paddingRight = r.mm("paddingRight");
    e.paddingTop = r.mm("paddingTop");
    e.penWidth = r.mm("penWidth", e.penWidth);
    // An absent colour reads as black; any name QColor accepts is taken, and an unknown one fails
    // here instead of reaching the painter invalid.
    const QString color = r.text("color", QStringLiteral("#000000"));
    e.color = QColor(color);
    if (!e.color.isValid())
        fail(QStringLiteral("%1.color 的值“%2”无法识别").arg(r.where(), color));
    const QString image = r.text("image");
    // With AbortOnBase64DecodingErrors bad input decodes to empty; an empty text also decodes to
    // empty, so only a non-empty text with an empty result is an error.
    e.image = QByteArray::fromBase64(image.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!image.isEmpty() && e.image.isEmpty())
        fail(QStringLiteral("%1.image 不是 Base64 数据").arg(r.where()));
    e.symbology = r.text("symbology", e.symbology);
    return e;
}

QJsonObject bandToJson(const ReportBand& band)
{
    QJsonArray elements;
    for (const ReportElement& e : band.elements)
        elements.append(elementToJson(e));
    QJsonObject o{{QStringLiteral("kind"), nameOf(band.kind)},
                  {QStringLiteral("height"), band.height.toMm()},
                  {QStringLiteral("elements"), elements}};
    // An empty source is left out and reads back as empty, which the renderer prints once as a
    // band without records.
    if (!band.source.isEmpty())
        o.insert(QStringLiteral("source"), band.source);
    return o;
}

ReportBand bandFromJson(const Reader& r)
{
    ReportBand band;
    band.kind = r.choice("kind", ReportBand::Kind::MasterData);
    band.height = r.mm("height", band.height);
    if (band.height.toMm() < 0)
        fail(QStringLiteral("%1.height 为负数").arg(r.where()));
    band.source = r.text("source");
    const QJsonArray elements = r.array("elements");
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const QString where = QStringLiteral("%1.elements[%2]").arg(r.where()).arg(i);
        band.elements.append(elementFromJson(Reader(objectAt(elements, i, where), where)));
    }
    return band;
}

QJsonObject pageToJson(const ReportPage& page)
{
    return {{QStringLiteral("width"), page.width.toMm()},
            {QStringLiteral("height"), page.height.toMm()},
            {QStringLiteral("orientation"), nameOf(page.orientation)},
            {QStringLiteral("marginLeft"), page.marginLeft.toMm()},
            {QStringLiteral("marginTop"), page.marginTop.toMm()},
            {QStringLiteral("marginRight"), page.marginRight.toMm()},
            {QStringLiteral("marginBottom"), page.marginBottom.toMm()}};
}

// Width and height are the paper in portrait terms and must be positive; orientation swaps them
// only when printed. Margins are not checked, since a negative left or top margin is a valid
// offset.
ReportPage pageFromJson(const Reader& r)
{
    ReportPage page;
    page.width = r.mm("width", page.width);
    page.height = r.mm("height", page.height);
    if (page.width.toMm() <= 0 || page.height.toMm() <= 0)
        fail(QStringLiteral("纸张宽度和高度必须大于0"));
    page.orientation = r.choice("orientation", ReportPage::Orientation::Portrait);
    page.marginLeft = r.mm("marginLeft");
    page.marginTop = r.mm("marginTop");
    page.marginRight = r.mm("marginRight");
    page.marginBottom = r.mm("marginBottom");
    return page;
}

} // namespace

QByteArray ReportLayoutFile::write(const ReportLayout& layout)
{
    QJsonArray bands;
    for (const ReportBand& band : layout.bands)
        bands.append(bandToJson(band));
    // The format name and kVersion go into every file so read() can refuse foreign or newer files
    // before reading any content.
    const QJsonObject root{{QStringLiteral("format"), kFormatName},
                           {QStringLiteral("version"), kVersion},
                           {QStringLiteral("name"), layout.name},
                           {QStringLiteral("page"), pageToJson(layout.page)},
                           {QStringLiteral("bands"), bands}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<ReportLayout> ReportLayoutFile::read(const QByteArray& bytes, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // Both unparsable bytes and valid JSON that is not an object end here; the parser's character
    // offset goes to the log and into the user's message.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning().noquote() << "report layout: JSON error at" << parseError.offset
                             << parseError.errorString();
        if (error)
            *error =
                QStringLiteral("报表格式文件已损坏（第%1个字符处内容不完整或有误）").arg(parseError.offset);
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    // A missing format key reads as an empty string and is refused the same way.
    if (root.value(QStringLiteral("format")).toString() != kFormatName) {
        if (error)
            *error = QStringLiteral("不是报表格式文件");
        return std::nullopt;
    }
    const QJsonValue version = root.value(QStringLiteral("version"));
    // The version must be a number of at least 1; a missing or text version is refused before
    // content is read, and one above kVersion gets its own message asking for an upgrade.
    if (!version.isDouble() || version.toInt() < 1) {
        if (error)
            *error = QStringLiteral("报表格式文件的版本无法识别");
        return std::nullopt;
    }
    if (version.toInt() > kVersion) {
        if (error)
            *error = QStringLiteral("报表格式文件的版本（%1）比本程序新，请先升级程序").arg(version.toInt());
        return std::nullopt;
    }
    // Every fail() below lands in this one catch, so the layout under construction is dropped and
    // the caller never gets a partial one.
    try {
        const Reader r(root, QStringLiteral("报表"));
        ReportLayout layout;
        layout.name = r.text("name");
        layout.page = pageFromJson(Reader(r.object("page"), QStringLiteral("page")));
        const QJsonArray bands = r.array("bands");
        for (qsizetype i = 0; i < bands.size(); ++i) {
            const QString where = QStringLiteral("bands[%1]").arg(i);
            layout.bands.append(bandFromJson(Reader(objectAt(bands, i, where), where)));
        }
        return layout;
    } catch (const FormatError& e) {
        if (error)
            *error = QStringLiteral("报表格式文件已损坏：%1").arg(QString::fromStdString(e.what()));
        return std::nullopt;
    }
}

bool ReportLayoutFile::save(const QString& path, const ReportLayout& layout, QString* error)
{
    QString cause;
    // AtomicFile::write supplies the cause; the message puts the path in front of it.
    if (!AtomicFile::write(path, write(layout), &cause)) {
        if (error)
            *error = QStringLiteral("无法写入文件 %1：%2").arg(path, cause);
        return false;
    }
    return true;
}

std::optional<ReportLayout> ReportLayoutFile::load(const QString& path, QString* error)
{
    QFile file(path);
    // fileReadFailure gives the reason shown after the path; once open, all bytes go to read(),
    // which reports content faults.
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("无法打开文件 %1：%2").arg(path, fileReadFailure(path, file));
        return std::nullopt;
    }
    return read(file.readAll(), error);
}

} // namespace parvel
