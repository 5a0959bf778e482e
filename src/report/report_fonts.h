#pragma once

#include "report/report_layout.h"

#include <QFont>

namespace parvel {

// The font names of forms designed on Windows mapped to installed faces that look like them:
// 宋体 (and its relatives) to AR PL UMing, a Song/Ming face; 黑体 to WenQuanYi Zen Hei. The same
// mapping serves the screen, the designer and paper; both faces give a PDF whose text extracts as
// printed. Installed once per process, before any text is drawn; a second call does nothing.
void installFontSubstitutions();

// The face every unknown font name falls back to.
QString fallbackPrintFamily();

// The QFont a report item is drawn with: family (through the mapping), size in points, styles;
// no hinting, so advances are the same on screen, in a PDF and on a printer.
QFont reportFont(const ReportFont& font);

} // namespace parvel
