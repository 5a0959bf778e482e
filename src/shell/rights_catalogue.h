#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace parvel {

// One row of the rights catalogue: a window or a menu area with up to ten yes/no rights, kept
// as two base-32 digits of the permission string.
struct RightsRow
{
    int block = 0; // 0 基本资料, 100 快递管理, 200 系统设置
    int row = 0;   // 1-based within the block
    QString name;
    QStringList rights; // two-character names, in bit order (bit 1 first)
    QString menuItem;   // the frame's menu item hidden when bit 1 is off

    // First of the row's two characters in the permission string (1-based).
    int position() const { return block + 2 * row - 1; }
    // The right names as the editor keeps them: one text of two-character words.
    QString rightNamesText() const { return rights.join(QString()); }
};

struct RightsBlock
{
    int tag = 0;
    QString caption; // the tab's caption
    QList<RightsRow> rows;
};

// The whole catalogue: the three blocks in tab order.
const QList<RightsBlock>& rightsCatalogue();
// The block with this tag; an empty block for an unknown tag.
RightsBlock rightsBlock(int tag);

} // namespace parvel
