/*
 * Keeps the template designer's decisions as functions of their arguments, with no widget state.
 * Typed texts become optional numbers that are empty when the text does not parse. A splitter
 * position is clamped to the dialog. Font lists are deduplicated and ordered by use or by source,
 * and fontChoices also consults the report font tables.
 */
#include "waybill/designer_rules.h"

#include "report/report_fonts.h"

#include <QHash>
#include <QtGlobal>
#include <algorithm>

namespace parvel {

QStringList DesignerRules::fontSizes()
{
    return {QStringLiteral("5"),  QStringLiteral("6"),  QStringLiteral("7"),  QStringLiteral("8"),
            QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"),
            QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20"),
            QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"), QStringLiteral("28"),
            QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")};
}

std::optional<int> DesignerRules::fontSize(const QString& text)
{
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    // Zero, negative or non-numeric text gives no size; " 12 " gives 12.
    if (!ok || size <= 0)
        return std::nullopt;
    return size;
}

std::optional<int> DesignerRules::spun(const QString& text, int step)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    // The result is not clamped: "0" with step -1 gives -1.
    return value + step;
}

int DesignerRules::splitterLeft(int wanted, int listLeft, int dialogWidth)
{
    // With wanted 50, listLeft 100 and dialogWidth 600, this gives qMax(110, qMin(50, 583)) = 110;
    // when the dialog is too narrow, the lower bound wins.
    const int low = listLeft + 10;
    return qMax(low, qMin(wanted, dialogWidth - 17));
}

bool DesignerRules::isNumberBoxText(const QString& typed)
{
    for (const QChar c : typed)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return true;
}

QStringList DesignerRules::fontsByUse(const QStringList& boxFonts)
{
    QHash<QString, int> uses;
    QStringList fonts;
    for (const QString& font : boxFonts) {
        if (font.isEmpty())
            continue;
        if (!uses.contains(font))
            fonts << font;
        ++uses[font];
    }
    // The stable sort keeps first-seen order among equal counts: A, B, B, A, C gives A, B, C.
    std::stable_sort(fonts.begin(), fonts.end(),
                     [&uses](const QString& a, const QString& b) { return uses.value(a) > uses.value(b); });
    return fonts;
}

QStringList DesignerRules::fontChoices(const QStringList& recentFonts, const QStringList& systemFonts)
{
    QStringList choices;
    // Mapped families come first, then recent, then system fonts; each font keeps its first
    // position, and empty names or fonts whose PDF text extracts wrongly are left out.
    const QStringList sources[] = {mappedFamilies(), recentFonts, systemFonts};
    for (const QStringList& source : sources)
        for (const QString& font : source)
            if (!font.isEmpty() && !choices.contains(font) && !pdfTextExtractsWrongly(font))
                choices << font;
    return choices;
}

} // namespace parvel
