#include "report/report_fonts.h"

#include <QStringList>

namespace parvel {

namespace {

const QString kSong = QStringLiteral("AR PL UMing CN");
const QString kHei = QStringLiteral("WenQuanYi Zen Hei");

} // namespace

void installFontSubstitutions()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (const char* name : {"宋体", "新宋体", "仿宋", "仿宋_GB2312", "楷体", "楷体_GB2312", "SimSun",
                             "NSimSun", "FangSong", "KaiTi"})
        QFont::insertSubstitution(QString::fromUtf8(name), kSong);
    for (const char* name : {"黑体", "微软雅黑", "SimHei", "Microsoft YaHei"})
        QFont::insertSubstitution(QString::fromUtf8(name), kHei);
}

QString fallbackPrintFamily()
{
    return kSong;
}

QFont reportFont(const ReportFont& font)
{
    installFontSubstitutions();
    QFont result;
    // The mapped faces are named explicitly: Qt tries every family of the list before it looks
    // at substitutions, so the fallback would otherwise win over the mapping.
    QStringList families{font.family};
    families << QFont::substitutes(font.family) << kSong;
    families.removeDuplicates();
    result.setFamilies(families);
    result.setPointSizeF(font.pointSize);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setStyleStrategy(QFont::PreferOutline);
    return result;
}

} // namespace parvel
