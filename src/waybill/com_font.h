#pragma once

#include "report/report_layout.h"

#include <QFont>
#include <QString>

namespace parvel {

// Font and alignment of a placed item, stored in ReportSub.ComFont as four fields of 40 GBK
// bytes, each left-aligned and padded with blanks: font name, size in points, style set
// ("[fsBold,fsItalic,fsUnderline]", "[]" for none) and alignment ("taLeftJustify", "taCenter",
// "taRightJustify").
class ComFont
{
public:
    enum class Alignment { Left, Center, Right };

    static constexpr int kFieldWidth = 40;
    static constexpr int kTextWidth = 4 * kFieldWidth;
    static constexpr int kDefaultSize = 11;

    ComFont() = default;
    ComFont(const QString& family, int pointSize, bool bold = false, bool italic = false,
            bool underline = false, Alignment alignment = Alignment::Left);

    // The placement default: 宋体, 11 points, no style, left alignment.
    static ComFont defaults() { return {}; }
    // Reads a stored text. Each field is trimmed; the style field is searched for each style
    // name; an alignment other than the three names is left; an empty name or a size that is not
    // a positive number keeps the default.
    static ComFont parse(const QString& text);
    // The 160-byte stored form.
    QString text() const;

    QString family() const { return m_family; }
    int pointSize() const { return m_pointSize; }
    bool bold() const { return m_bold; }
    bool italic() const { return m_italic; }
    bool underline() const { return m_underline; }
    Alignment alignment() const { return m_alignment; }
    // Qt's horizontal alignment flag of the field.
    Qt::Alignment qtAlignment() const;
    // The same alignment as a report item has it, and back.
    ReportElement::Align reportAlign() const;
    static Alignment fromReportAlign(ReportElement::Align align);
    // The font to draw with; like every QFont it needs a QGuiApplication.
    QFont font() const;

    void setFamily(const QString& family) { m_family = family; }
    void setPointSize(int size) { m_pointSize = size; }
    void setBold(bool on) { m_bold = on; }
    void setItalic(bool on) { m_italic = on; }
    void setUnderline(bool on) { m_underline = on; }
    void setAlignment(Alignment alignment) { m_alignment = alignment; }

    bool operator==(const ComFont&) const = default;

private:
    QString m_family = QStringLiteral("宋体");
    int m_pointSize = kDefaultSize;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    Alignment m_alignment = Alignment::Left;
};

} // namespace parvel
