/*
 * Builds the group tree in one pass. Groups are first bucketed by parent code and each bucket is
 * sorted. They are then placed depth first from the root, so node numbers follow tree order and
 * m_index maps each placed code to its node.
 */
#include "addressbook/contact_group_tree.h"

#include "addressbook/contact_codes.h"

#include <algorithm>

namespace parvel {

ContactGroupTree ContactGroupTree::build(const QString& rootName, const QList<Group>& groups)
{
    QHash<QString, QList<Group>> byParent;
    for (const Group& group : groups)
        if (group.code != contact_codes::kRootGroup)
            byParent[group.parentCode] << group;
    for (QList<Group>& siblings : byParent)
        std::sort(siblings.begin(), siblings.end(), [](const Group& a, const Group& b) {
            // Equal PaLi falls back to the code: two siblings at position 3 list "…0002" before
            // "…0005".
            return a.position != b.position ? a.position < b.position : a.code < b.code;
        });

    ContactGroupTree tree;
    Node root;
    root.code = contact_codes::kRootGroup;
    root.name = rootName;
    tree.m_nodes << root;
    tree.m_index.insert(root.code, kRootNode);
    tree.place(byParent, kRootNode);
    return tree;
}

// Depth first, so numbers follow tree order. A code met twice (a cycle in bad data) is placed
// once only.
void ContactGroupTree::place(const QHash<QString, QList<Group>>& byParent, int parentNumber)
{
    const QString parentCode = m_nodes.at(parentNumber).code;
    const int depth = m_nodes.at(parentNumber).depth + 1;
    // Only buckets reached from the root are read, so a group whose parent code never gets placed,
    // and its whole subtree, stays out of the tree.
    for (const Group& group : byParent.value(parentCode)) {
        if (m_index.contains(group.code))
            continue;
        Node node;
        node.code = group.code;
        node.parentCode = parentCode;
        node.name = group.name;
        node.parent = parentNumber;
        node.depth = depth;
        node.isPseudo = group.isPseudo;
        // The new node's number is the list size before the append; the parent's children list and
        // m_index both record that number.
        const int number = int(m_nodes.size());
        m_nodes << node;
        m_index.insert(node.code, number);
        m_nodes[parentNumber].children << number;
        place(byParent, number);
    }
}

} // namespace parvel
