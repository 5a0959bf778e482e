/*
 * Writes a template with its image and placements as a JSON file and reads it back. encode builds
 * a root object holding the format tag, the version, the template record, the base64 image and the
 * placement array. decode checks the format tag and version, then reads every field through
 * FieldReader objects that share one error string. The whole document is walked, and the earliest
 * bad field is reported by its path. read adds a size limit in front of decode and write hands the
 * encoded bytes to AtomicFile. Every error pointer must be non-null.
 */
#include "waybill/template_file.h"

#include "common/atomic_file.h"
#include "common/file_failure.h"
#include "common/picture_reader.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>
#include <limits>

namespace parvel {
namespace {

// %1 takes either the path of the first bad field or a description of where the JSON stopped
// parsing.
const QString kCorrupt = QStringLiteral("模板文件已损坏：%1");
const QString kNotATemplateFile = QStringLiteral("不是模板文件");

QString alignmentName(ComFont::Alignment alignment)
{
    // Left, and any value outside the three cases, falls through to "left". readFont maps the
    // three names back.
    switch (alignment) {
    case ComFont::Alignment::Center:
        return QStringLiteral("center");
    case ComFont::Alignment::Right:
        return QStringLiteral("right");
    case ComFont::Alignment::Left:
        break;
    }
    return QStringLiteral("left");
}

QJsonObject numberingObject(const NumberingRule& rule)
{
    // The increment is stored as a JSON double. readNumbering reads it back with integer(), so
    // only whole values within int range decode.
    return {{QStringLiteral("autoNumber"), rule.autoNumber},
            {QStringLiteral("prefix"), rule.prefix},
            {QStringLiteral("currentNumber"), rule.currentNumber},
            {QStringLiteral("checkRule"), rule.checkRule},
            {QStringLiteral("suffix"), rule.suffix},
            {QStringLiteral("increment"), double(rule.increment)}};
}

QJsonObject templateObject(const WaybillTemplate& t)
{
    // Lengths go out in centimetres and the feed as its enum number, which readTemplate accepts
    // only as 0 or 1.
    return {{QStringLiteral("name"), t.name},
            {QStringLiteral("paperWidthCm"), t.paperWidth.toCm()},
            {QStringLiteral("paperHeightCm"), t.paperHeight.toCm()},
            {QStringLiteral("offsetLeftCm"), t.offsetLeft.toCm()},
            {QStringLiteral("offsetTopCm"), t.offsetTop.toCm()},
            {QStringLiteral("feedDirection"), int(t.feed)},
            {QStringLiteral("frequentlyUsed"), t.frequentlyUsed},
            {QStringLiteral("disabled"), t.disabled},
            {QStringLiteral("numbering"), numberingObject(t.numbering)}};
}

QJsonObject placementObject(const NamedPlacement& row)
{
    const ItemPlacement& p = row.placement;
    // The box is written in its 1/96-inch pixels, the same units readPlacement range-checks.
    QJsonObject object{{QStringLiteral("item"), row.itemName},
                       {QStringLiteral("left"), p.box.left()},
                       {QStringLiteral("top"), p.box.top()},
                       {QStringLiteral("width"), p.box.width()},
                       {QStringLiteral("height"), p.box.height()},
                       {QStringLiteral("printed"), p.tag.printed()},
                       {QStringLiteral("shrinkToFit"), p.tag.shrinkToFit()},
                       {QStringLiteral("tabOrder"), p.tag.tabOrder()},
                       {QStringLiteral("shown"), p.shown}};
    // Picker-icon rows have no font.
    object.insert(QStringLiteral("font"),
                  row.pickerIcon
                      ? QJsonValue()
                      : QJsonObject{{QStringLiteral("family"), p.font.family()},
                                    {QStringLiteral("pointSize"), p.font.pointSize()},
                                    {QStringLiteral("bold"), p.font.bold()},
                                    {QStringLiteral("italic"), p.font.italic()},
                                    {QStringLiteral("underline"), p.font.underline()},
                                    {QStringLiteral("alignment"), alignmentName(p.font.alignment())}});
    return object;
}

// Reads typed fields of one JSON object and remembers the first field that is missing or has
// the wrong type, named by its path ("placements[2].left").
class FieldReader
{
public:
    // The error pointer is shared by every reader built for one file and is dereferenced in fail,
    // so it must not be null.
    FieldReader(const QJsonObject& object, const QString& path, QString* firstError)
        : m_object(object), m_path(path), m_error(firstError)
    {
    }

    // A missing key gives an undefined value, which fails the type test just like a wrong type.
    // Reading still returns the converted value, here an empty string, so callers carry on.
    QString text(const QString& key) const
    {
        const QJsonValue v = m_object.value(key);
        if (!v.isString())
            fail(key);
        return v.toString();
    }
    bool flag(const QString& key) const
    {
        const QJsonValue v = m_object.value(key);
        if (!v.isBool())
            fail(key);
        return v.toBool();
    }
    // JSON numbers are doubles. A non-number records the key and converts to 0.
    double number(const QString& key) const
    {
        const QJsonValue v = m_object.value(key);
        if (!v.isDouble() || !std::isfinite(v.toDouble()))
            fail(key);
        return v.toDouble();
    }
    // Both bounds are inclusive, and the range check runs after the type check.
    double bounded(const QString& key, double low, double high) const
    {
        const double v = number(key);
        if (v < low || v > high)
            fail(key);
        return v;
    }
    // Only whole numbers within the inclusive bounds pass: 3.0 gives 3, while 2.5, or anything
    // outside the bounds, records the key and returns 0. Because of this, the cast never sees an
    // out-of-range double.
    qint64 whole(const QString& key, qint64 low, qint64 high) const
    {
        const double v = number(key);
        if (v != std::floor(v) || v < double(low) || v > double(high)) {
            fail(key);
            return 0;
        }
        return qint64(v);
    }
    // Covers the full int range, so only fractions and very large values fail.
    int integer(const QString& key) const
    {
        return int(whole(key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    // A non-object yields an empty object. A nested reader on it then fails at its first key,
    // which fail ignores because this key is already recorded.
    QJsonObject object(const QString& key) const
    {
        const QJsonValue v = m_object.value(key);
        if (!v.isObject())
            fail(key);
        return v.toObject();
    }
    // Builds dotted paths: under "template.numbering", the key "prefix" becomes
    // "template.numbering.prefix". At the root the key stands alone.
    QString pathOf(const QString& key) const
    {
        return m_path.isEmpty() ? key : m_path + QLatin1Char('.') + key;
    }
    // Only the first call writes, so the message names the earliest bad field in the order the
    // fields are read.
    void fail(const QString& key) const
    {
        if (m_error->isEmpty())
            *m_error = pathOf(key);
    }
    // Gives readPlacement the raw font value, whose null case is not an error.
    const QJsonObject& json() const { return m_object; }

private:
    QJsonObject m_object;
    QString m_path;
    QString* m_error;
};

// Fields are read in the order numberingObject writes them. A failure does not stop the later
// fields from being read.
NumberingRule readNumbering(const FieldReader& in)
{
    NumberingRule rule;
    rule.autoNumber = in.flag(QStringLiteral("autoNumber"));
    rule.prefix = in.text(QStringLiteral("prefix"));
    rule.currentNumber = in.text(QStringLiteral("currentNumber"));
    rule.checkRule = in.text(QStringLiteral("checkRule"));
    rule.suffix = in.text(QStringLiteral("suffix"));
    rule.increment = in.integer(QStringLiteral("increment"));
    return rule;
}

WaybillTemplate readTemplate(const FieldReader& in, QString* error)
{
    WaybillTemplate t;
    t.name = in.text(QStringLiteral("name"));
    t.paperWidth = Length::cm(in.number(QStringLiteral("paperWidthCm")));
    // The range test runs on the converted length. A non-number has already recorded this key, so
    // a second fail here changes nothing.
    if (!WaybillTemplate::paperSizeInRange(t.paperWidth))
        in.fail(QStringLiteral("paperWidthCm"));
    t.paperHeight = Length::cm(in.number(QStringLiteral("paperHeightCm")));
    if (!WaybillTemplate::paperSizeInRange(t.paperHeight))
        in.fail(QStringLiteral("paperHeightCm"));
    constexpr double offset = WaybillTemplate::kMaxOffsetCm;
    t.offsetLeft = Length::cm(in.bounded(QStringLiteral("offsetLeftCm"), -offset, offset));
    t.offsetTop = Length::cm(in.bounded(QStringLiteral("offsetTopCm"), -offset, offset));
    // Only 0 and 1 convert to FeedDirection. Anything else records the key and yields 0.
    t.feed = WaybillTemplate::FeedDirection(in.whole(QStringLiteral("feedDirection"), 0, 1));
    t.frequentlyUsed = in.flag(QStringLiteral("frequentlyUsed"));
    t.disabled = in.flag(QStringLiteral("disabled"));
    // The nested reader gets the path "template.numbering" and the shared error string.
    t.numbering = readNumbering(
        FieldReader(in.object(QStringLiteral("numbering")), in.pathOf(QStringLiteral("numbering")), error));
    return t;
}

ComFont readFont(const FieldReader& in)
{
    ComFont font;
    font.setFamily(in.text(QStringLiteral("family")));
    // Point sizes from 1 to 999 pass. Others record the key and give 0.
    font.setPointSize(int(in.whole(QStringLiteral("pointSize"), 1, 999)));
    font.setBold(in.flag(QStringLiteral("bold")));
    font.setItalic(in.flag(QStringLiteral("italic")));
    font.setUnderline(in.flag(QStringLiteral("underline")));
    // "left" sets nothing and keeps ComFont's own alignment. Any string other than the three names
    // is an error.
    const QString alignment = in.text(QStringLiteral("alignment"));
    if (alignment == QLatin1String("center"))
        font.setAlignment(ComFont::Alignment::Center);
    else if (alignment == QLatin1String("right"))
        font.setAlignment(ComFont::Alignment::Right);
    else if (alignment != QLatin1String("left"))
        in.fail(QStringLiteral("alignment"));
    return font;
}

NamedPlacement readPlacement(const FieldReader& in, QString* error)
{
    NamedPlacement row;
    row.itemName = in.text(QStringLiteral("item"));
    ItemPlacement& p = row.placement;
    // Positions may go as low as -kMaxBoxPx, while width and height start at 0.
    constexpr int limit = WaybillTemplate::kMaxBoxPx;
    p.box = QRect(int(in.whole(QStringLiteral("left"), -limit, limit)),
                  int(in.whole(QStringLiteral("top"), -limit, limit)),
                  int(in.whole(QStringLiteral("width"), 0, limit)),
                  int(in.whole(QStringLiteral("height"), 0, limit)));
    // tabOrder runs from 0 to kMaxTabOrder inclusive.
    p.tag = ComTag(in.flag(QStringLiteral("printed")), in.flag(QStringLiteral("shrinkToFit")),
                   int(in.whole(QStringLiteral("tabOrder"), 0, ComTag::kMaxTabOrder)));
    p.shown = in.flag(QStringLiteral("shown"));
    const QJsonValue font = in.json().value(QStringLiteral("font"));
    // An explicit JSON null marks a picker-icon row, as placementObject writes it. A missing
    // "font" key is undefined, not null, so it falls to the failure branch like any other
    // non-object.
    if (font.isNull()) {
        row.pickerIcon = true;
    } else if (font.isObject()) {
        p.font = readFont(FieldReader(font.toObject(), in.pathOf(QStringLiteral("font")), error));
    } else {
        in.fail(QStringLiteral("font"));
    }
    return row;
}

// The image: base64 of a JPEG picture's bytes, empty for a template without one. Only its
// header is read here; a picture above the size limit sets *tooLarge.
std::optional<QByteArray> readImage(const FieldReader& in, bool* tooLarge)
{
    // A missing or non-string "image" already records the key here. With
    // AbortOnBase64DecodingErrors, any character outside base64 makes the decode result false.
    const QByteArray encoded = in.text(QStringLiteral("image")).toLatin1();
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    // An empty image means no picture, so the picture check is skipped.
    const PictureReader::Problem problem = decoded.decoded.isEmpty()
                                               ? PictureReader::Problem::None
                                               : PictureReader::templateImage().check(decoded.decoded);
    *tooLarge = problem == PictureReader::Problem::TooLarge;
    // The size flag is set before this test. A too-large picture therefore both records "image"
    // and lets decode report the size message instead.
    if (!decoded || problem != PictureReader::Problem::None) {
        in.fail(QStringLiteral("image"));
        return std::nullopt;
    }
    return decoded.decoded;
}

} // namespace

QByteArray TemplateFile::encode(const TemplateFileContent& content)
{
    QJsonArray placements;
    for (const NamedPlacement& row : content.placements)
        placements.append(placementObject(row));
    const QJsonObject root{{QStringLiteral("format"), kFormat},
                           {QStringLiteral("version"), kVersion},
                           {QStringLiteral("template"), templateObject(content.record)},
                           {QStringLiteral("image"), QString::fromLatin1(content.record.image.toBase64())},
                           {QStringLiteral("placements"), placements}};
    // Indented output keeps the file readable, and decode does not depend on the layout.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<TemplateFileContent> TemplateFile::decode(const QByteArray& bytes, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        // A cut or damaged template file still names its format; anything else is another file.
        const bool ours = bytes.contains(QByteArray("\"") + kFormat.toLatin1() + '"');
        // Only a file recognised by its format tag gets a warning and the parse position. Any
        // other file is simply "not a template file".
        if (ours)
            qWarning().noquote() << "template file: JSON error at" << parseError.offset
                                 << parseError.errorString();
        *error = ours ? kCorrupt.arg(QStringLiteral("第%1个字符处内容不完整或有误").arg(parseError.offset))
                      : kNotATemplateFile;
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    // Valid JSON without the right format tag counts as some other file, not a damaged one.
    if (root.value(QStringLiteral("format")).toString() != kFormat) {
        *error = kNotATemplateFile;
        return std::nullopt;
    }
    const QJsonValue version = root.value(QStringLiteral("version"));
    // The version must be a JSON number equal to kVersion. A non-number counts as corruption,
    // while any other number is reported as unsupported with its value.
    if (!version.isDouble()) {
        *error = kCorrupt.arg(QStringLiteral("version"));
        return std::nullopt;
    }
    if (version.toDouble() != kVersion) {
        *error = QStringLiteral("不支持版本为%1的模板文件").arg(version.toDouble());
        return std::nullopt;
    }

    // From here on nothing returns early. Every section is read, and badField keeps the first
    // failure.
    QString badField;
    const FieldReader in(root, QString(), &badField);
    TemplateFileContent content;
    content.record = readTemplate(
        FieldReader(in.object(QStringLiteral("template")), QStringLiteral("template"), &badField), &badField);
    bool imageTooLarge = false;
    content.record.image = readImage(in, &imageTooLarge).value_or(QByteArray());
    const QJsonValue placements = root.value(QStringLiteral("placements"));
    // A missing or non-array value converts to an empty array below, so the loop is skipped.
    if (!placements.isArray())
        in.fail(QStringLiteral("placements"));
    QSet<QString> itemNames;
    const QJsonArray rows = placements.toArray();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString path = QStringLiteral("placements[%1]").arg(i);
        // A non-object row ends the loop, because the error is now recorded and later rows could
        // not change the message.
        if (!rows.at(i).isObject()) {
            in.fail(path);
            break;
        }
        const NamedPlacement row =
            readPlacement(FieldReader(rows.at(i).toObject(), path, &badField), &badField);
        // One row per item and template, as in ReportSub.
        if (itemNames.contains(row.itemName))
            FieldReader(rows.at(i).toObject(), path, &badField).fail(QStringLiteral("item"));
        // The duplicate row is still appended, but the recorded error makes decode return nullopt
        // anyway.
        itemNames.insert(row.itemName);
        content.placements << row;
    }
    // The size message takes precedence over any corrupt-field message.
    if (imageTooLarge) {
        *error = PictureReader::templateImage().tooLargeMessage();
        return std::nullopt;
    }
    if (!badField.isEmpty()) {
        *error = kCorrupt.arg(badField);
        return std::nullopt;
    }
    return content;
}

bool TemplateFile::write(const QString& path, const TemplateFileContent& content, QString* error)
{
    QString cause;
    // The cause given by AtomicFile is appended to the message shown to the user.
    if (!AtomicFile::write(path, encode(content), &cause)) {
        *error = QStringLiteral("模板文件保存失败：%1").arg(cause);
        return false;
    }
    return true;
}

std::optional<TemplateFileContent> TemplateFile::read(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法打开模板文件：%1").arg(fileReadFailure(path, file));
        return std::nullopt;
    }
    // The size is checked before readAll, so an oversized file is never loaded. It is reported as
    // not a template file.
    if (file.size() > kMaxFileSize) {
        *error = kNotATemplateFile;
        return std::nullopt;
    }
    return decode(file.readAll(), error);
}

} // namespace parvel
