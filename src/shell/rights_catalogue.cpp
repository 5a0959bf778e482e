/*
 * Builds the rights catalogue once, as three blocks at string offsets 0, 100 and 200. Each block
 * has numbered rows, and each row carries its window name, its two-character right names and the
 * menu item tied to bit 1. rightsCatalogue keeps the built list in a function-local static, and
 * rightsBlock searches that list by tag.
 */
#include "shell/rights_catalogue.h"

namespace parvel {
namespace {

// Right names of a row are stored as one text of two-character words.
QStringList words(const QString& text)
{
    QStringList result;
    // An odd trailing character is dropped: "查看新增" gives "查看", "新增".
    for (qsizetype i = 0; i + 1 < text.size(); i += 2)
        result << text.mid(i, 2);
    return result;
}

QList<RightsBlock> buildCatalogue()
{
    const QStringList contactRights = words(QStringLiteral("查看新增修改删除搬迁打印"));
    // The block offset and the row numbers fix each row's place in the permission string; row 3 of
    // block 0 starts at position 5.
    RightsBlock basic{0, QStringLiteral("基本资料"), {}};
    basic.rows = {
        {0, 1, QStringLiteral("收件人资料"), contactRights, QStringLiteral("JB1")},
        {0, 2, QStringLiteral("寄件人资料"), contactRights, QStringLiteral("JB2")},
        {0, 3, QStringLiteral("其它资料"), words(QStringLiteral("查看新增修改删除")), QStringLiteral("JB3")},
    };
    RightsBlock express{100, QStringLiteral("快递管理"), {}};
    express.rows = {
        {100, 1, QStringLiteral("快递单"), words(QStringLiteral("新增保存打印调整")), QStringLiteral("KD1")},
        {100, 2, QStringLiteral("历史快递单"), words(QStringLiteral("查看打开修改删除签收打印")),
         QStringLiteral("KD2")},
    };
    RightsBlock system{200, QStringLiteral("系统设置"), {}};
    const QStringList systemRows{QStringLiteral("用户配置"),     QStringLiteral("用户权限"),
                                 QStringLiteral("单据编号配置"), QStringLiteral("操作日志"),
                                 QStringLiteral("账套管理"),     QStringLiteral("数据备份"),
                                 QStringLiteral("数据恢复"),     QStringLiteral("系统重建")};
    // Every system row has the single right "查看" and a menu item named from its row number: i = 3
    // is row 4 "操作日志", "XT4", position 207.
    for (int i = 0; i < systemRows.size(); ++i)
        system.rows << RightsRow{
            200, i + 1, systemRows.at(i), {QStringLiteral("查看")}, QStringLiteral("XT%1").arg(i + 1)};
    return {basic, express, system};
}

} // namespace

const QList<RightsBlock>& rightsCatalogue()
{
    // Built on the first call only; C++ initialises a function-local static once, even with
    // concurrent callers.
    static const QList<RightsBlock> catalogue = buildCatalogue();
    return catalogue;
}

RightsBlock rightsBlock(int tag)
{
    for (const RightsBlock& block : rightsCatalogue())
        if (block.tag == tag)
            return block;
    // An unknown tag gives a block with that tag, no caption and no rows, so a loop over its rows
    // does nothing.
    return {tag, QString(), {}};
}

} // namespace parvel
