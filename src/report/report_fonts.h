#pragma once

#include "report/report_layout.h"

#include <QFont>

namespace parvel {

// The font names of forms designed on Windows mapped to installed faces that look like them:
// 宋体 (and its relatives, 仿宋 among them) to AR PL UMing, a Song/Ming face; 黑体 to WenQuanYi
// Zen Hei; 楷体 to AR PL UKai. The same mapping serves the screen, the designer and paper; these
// faces give a PDF whose text extracts as printed. Installed once per process, before any text
// is drawn; a second call does nothing.
void installFontSubstitutions();

// The names users know that the mapping serves: 宋体, 黑体, 楷体, 仿宋.
QStringList mappedFamilies();

// Faces whose characters a PDF reader extracts as other characters (Noto CJK).
bool pdfTextExtractsWrongly(const QString& family);

// The face every unknown font name falls back to.
QString fallbackPrintFamily();

// The QFont a report item is drawn with: family (through the mapping), size in points, styles;
// no hinting, so advances are the same on screen, in a PDF and on a printer.
QFont reportFont(const ReportFont& font);

} // namespace parvel
