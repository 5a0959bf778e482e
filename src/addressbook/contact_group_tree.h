#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace parvel {

// The groups of one address book as a tree under the root "00000000", for a tree view and the
// move dialog. Nodes are numbered in tree order (parents before children, siblings by PaLi then
// FLCode); node 0 is the root. A group whose parent is not in the tree is left out, as are its
// own subgroups.
class ContactGroupTree
{
public:
    static constexpr int kRootNode = 0;

    struct Group
    {
        QString code;
        QString parentCode;
        QString name;
        int position = 0;
        bool isPseudo = false;
    };

    struct Node
    {
        QString code;
        QString parentCode;
        QString name;
        int parent = -1; // node number of the parent; -1 for the root
        QList<int> children;
        int depth = 0; // 0 for the root
        bool isPseudo = false;
    };

    ContactGroupTree() = default;
    // rootName labels the root ("全部收件人" / "全部寄件人").
    static ContactGroupTree build(const QString& rootName, const QList<Group>& groups);

    int size() const { return int(m_nodes.size()); }
    const Node& node(int number) const { return m_nodes.at(number); }
    const QList<Node>& nodes() const { return m_nodes; }
    // Node number of a group code, -1 when the group is not in the tree.
    int indexOf(const QString& code) const { return m_index.value(code, -1); }
    bool contains(const QString& code) const { return m_index.contains(code); }

private:
    void place(const QHash<QString, QList<Group>>& byParent, int parentNumber);

    QList<Node> m_nodes;
    QHash<QString, int> m_index;
};

} // namespace parvel
