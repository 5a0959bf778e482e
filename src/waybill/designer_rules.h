#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace parvel {

// Small rules of the layout designer's controls.
class DesignerRules
{
public:
    // The size list of the size chooser.
    static QStringList fontSizes();
    // A size text the chooser accepts: a whole number above 0.
    static std::optional<int> fontSize(const QString& text);
    // A number box after a spin step: the value plus `step`; nothing for a text that is not a
    // whole number.
    static std::optional<int> spun(const QString& text, int step);
    // The splitter's left while dragged: between the list's left + 10 and the dialog's width − 17.
    static int splitterLeft(int wanted, int listLeft, int dialogWidth);
    // Number boxes take digits, Backspace and Enter only.
    static bool isNumberBoxText(const QString& typed);
    // The font names of a template's boxes, the most used first (first seen first on a tie).
    static QStringList fontsByUse(const QStringList& boxFonts);
    // The font chooser's list: 宋体, 黑体, 楷体 and 仿宋, then the recently used fonts, then the
    // system's fonts; each name once, without the faces whose PDF text extracts wrongly.
    static QStringList fontChoices(const QStringList& recentFonts, const QStringList& systemFonts);
};

} // namespace parvel
