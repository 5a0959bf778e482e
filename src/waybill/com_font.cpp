/*
 * Converts a placed item's font between its stored text of four fixed-width fields and a value
 * object, and maps its alignment to report and Qt alignment. parse reads each field by GBK byte
 * position and keeps the defaults for an empty name, a bad size or an unknown alignment. text
 * writes the fields back in the same order, each padded to kFieldWidth.
 */
#include "waybill/com_font.h"

#include "common/gbk.h"
#include "common/text_helpers.h"

#include <QStringList>

namespace parvel {
namespace {

const QString kBold = QStringLiteral("fsBold");
const QString kItalic = QStringLiteral("fsItalic");
const QString kUnderline = QStringLiteral("fsUnderline");
const QString kLeft = QStringLiteral("taLeftJustify");
const QString kCenter = QStringLiteral("taCenter");
const QString kRight = QStringLiteral("taRightJustify");

// Field n (0-based) of the stored text; the fields are counted in GBK bytes like the padding.
QString field(const QString& text, int n)
{
    // Field n starts at byte n × 40: field 2, the styles, covers bytes 80 to 119.
    return gbk::mid(text, n * ComFont::kFieldWidth, ComFont::kFieldWidth).trimmed();
}

} // namespace

ComFont::ComFont(const QString& family, int pointSize, bool bold, bool italic, bool underline,
                 Alignment alignment)
    : m_family(family), m_pointSize(pointSize), m_bold(bold), m_italic(italic), m_underline(underline),
      m_alignment(alignment)
{
}

ComFont ComFont::parse(const QString& text)
{
    ComFont font;
    const QString family = field(text, 0);
    if (!family.isEmpty())
        font.m_family = family;
    bool ok = false;
    const int size = field(text, 1).toInt(&ok);
    if (ok && size > 0)
        font.m_pointSize = size;
    const QString styles = field(text, 2);
    // A substring test, so "[fsBold,fsItalic]" sets bold and italic whatever the order or
    // separators.
    font.m_bold = styles.contains(kBold);
    font.m_italic = styles.contains(kItalic);
    font.m_underline = styles.contains(kUnderline);
    const QString alignment = field(text, 3);
    // "taLeftJustify" and any unknown text both leave the default Left.
    if (alignment == kCenter)
        font.m_alignment = Alignment::Center;
    else if (alignment == kRight)
        font.m_alignment = Alignment::Right;
    return font;
}

QString ComFont::text() const
{
    QStringList styles;
    if (m_bold)
        styles << kBold;
    if (m_italic)
        styles << kItalic;
    if (m_underline)
        styles << kUnderline;
    const QString alignment = m_alignment == Alignment::Center  ? kCenter
                              : m_alignment == Alignment::Right ? kRight
                                                                : kLeft;
    // The default font gives "宋体", "11", "[]" and "taLeftJustify", each padded to 40 bytes: 160 in
    // all.
    return padToWidth(m_family, kFieldWidth) + padToWidth(QString::number(m_pointSize), kFieldWidth) +
           padToWidth(QLatin1Char('[') + styles.join(QLatin1Char(',')) + QLatin1Char(']'), kFieldWidth) +
           padToWidth(alignment, kFieldWidth);
}

Qt::Alignment ComFont::qtAlignment() const
{
    // Goes through reportAlign, so the Qt and report mappings cannot disagree.
    return horizontalAlignment(reportAlign());
}

ReportElement::Align ComFont::reportAlign() const
{
    switch (m_alignment) {
    case Alignment::Center:
        return ReportElement::Align::Center;
    case Alignment::Right:
        return ReportElement::Align::Right;
    // Left falls through to the return after the switch; listing every enumerator lets compilers
    // warn when one is added.
    case Alignment::Left:
        break;
    }
    return ReportElement::Align::Left;
}

ComFont::Alignment ComFont::fromReportAlign(ReportElement::Align align)
{
    switch (align) {
    case ReportElement::Align::Center:
        return Alignment::Center;
    case ReportElement::Align::Right:
        return Alignment::Right;
    case ReportElement::Align::Left:
        break;
    }
    return Alignment::Left;
}

QFont ComFont::font() const
{
    QFont font(m_family);
    font.setPointSize(m_pointSize);
    font.setBold(m_bold);
    font.setItalic(m_italic);
    font.setUnderline(m_underline);
    return font;
}

} // namespace parvel
