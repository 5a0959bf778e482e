#include "report/report_fonts.h"

#include <QRegularExpression>
#include <QStringList>

namespace parvel {

namespace {

const QString kSong = QStringLiteral("AR PL UMing CN");
const QString kHei = QStringLiteral("WenQuanYi Zen Hei");
const QString kKai = QStringLiteral("AR PL UKai CN");

} // namespace

void installFontSubstitutions()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // No free FangSong face covers simplified Chinese: 仿宋 takes the Song face it derives from.
    for (const char* name : {"宋体", "新宋体", "仿宋", "仿宋_GB2312", "SimSun", "NSimSun", "FangSong"})
        QFont::insertSubstitution(QString::fromUtf8(name), kSong);
    for (const char* name : {"黑体", "微软雅黑", "SimHei", "Microsoft YaHei"})
        QFont::insertSubstitution(QString::fromUtf8(name), kHei);
    for (const char* name : {"楷体", "楷体_GB2312", "KaiTi"})
        QFont::insertSubstitution(QString::fromUtf8(name), kKai);
}

QStringList mappedFamilies()
{
    return {QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("楷体"), QStringLiteral("仿宋")};
}

bool pdfTextExtractsWrongly(const QString& family)
{
    // Noto CJK (and Source Han, the same faces) map many characters to the CJK radicals block in
    // a PDF under Qt 6.4: 人 extracts as ⼈, 日 as ⽇, and copying or searching the text fails.
    static const QRegularExpression broken(QStringLiteral("^(Noto (Sans|Serif)( Mono)? CJK|Source Han)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return broken.match(family).hasMatch();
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
