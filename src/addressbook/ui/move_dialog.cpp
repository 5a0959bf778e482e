/*
 * Shows a copy of the request's contact group tree, lets the user pick one node, and moves the
 * request's ticked codes into that group through ContactTree when 确定(D) or Ctrl+D is used. Each
 * tree item carries its node index under kNodeRole, and confirm and selectGroup read that index
 * back instead of the item text. The dialog size is read from the layout store when it is built
 * and written back once when it closes, in done().
 */
#include "addressbook/ui/move_dialog.h"

#include "addressbook/contact_tree.h"
#include "db/data_module.h"
#include "shell/app_context.h"
#include "shell/layout_store.h"
#include "shell/ui/button_panel.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/screen_scale.h"
#include "shell/ui/tip_window.h"
#include "shell/ui/window_title_label.h"

#include <QProgressBar>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtDebug>

namespace parvel {
namespace {

// Role under which each tree item keeps its index into m_request.groups.
constexpr int kNodeRole = Qt::UserRole + 1;

} // namespace

MoveDialog::MoveDialog(MoveRequest request, AppContext& context, QWidget* parent)
    : QDialog(parent), m_request(std::move(request)), m_context(context)
{
    setObjectName(QStringLiteral("Fxxbq"));
    setWindowTitle(layoutKey());
    auto* title = new WindowTitleLabel(layoutKey(), this);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    auto* panel = new ButtonPanel(this);
    m_confirm = panel->addButton(QStringLiteral("QD"), QStringLiteral("确定(D)"));
    m_quit = panel->addButton(QStringLiteral("TC"), QStringLiteral("退出(Q)"));
    m_confirm->setAutoDefault(false);
    m_quit->setAutoDefault(false);
    panel->placeAtRight({m_confirm, m_quit});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addWidget(m_tree, 1);
    layout->addWidget(panel);
    connect(m_confirm, &QPushButton::clicked, this, &MoveDialog::confirm);
    connect(m_quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+D")), this), &QShortcut::activated, this,
            &MoveDialog::confirm);
    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+Q")), this), &QShortcut::activated, this,
            &QDialog::reject);

    // Scaled defaults are kept unless the stored row has both a positive width and a positive
    // height; a failed read keeps them too and is only logged.
    int width = scaleToScreen(320);
    int height = scaleToScreen(420);
    try {
        const LayoutStore store(context.data()->config());
        const LayoutRow row = store.read(layoutKey());
        if (row.width() > 0 && row.height() > 0) {
            width = row.width();
            height = row.height();
        }
    } catch (const std::exception& e) {
        qWarning() << "move dialog: layout not read:" << e.what();
    }
    resize(width, height);
    copyGroupTree();
}

MoveDialog::~MoveDialog() = default;

void MoveDialog::copyGroupTree()
{
    const ContactGroupTree& groups = m_request.groups;
    QList<QTreeWidgetItem*> items;
    // Each node's parent index must be below its own index, because items.at(node.parent) needs
    // the parent item already made: nodes 0 (parent -1), 1 (parent 0), 2 (parent 1) give a chain
    // three deep.
    for (int n = 0; n < groups.size(); ++n) {
        const ContactGroupTree::Node& node = groups.node(n);
        QTreeWidgetItem* item =
            node.parent < 0 ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(items.at(node.parent));
        item->setText(0, node.name);
        item->setData(0, kNodeRole, n);
        items << item;
    }
    m_tree->expandAll();
    // The first node starts as current, so confirm has a target even when nothing is clicked.
    if (!items.isEmpty())
        m_tree->setCurrentItem(items.first());
}

bool MoveDialog::selectGroup(const QString& code)
{
    // Matching by node index rather than by item text keeps two groups with the same name apart.
    const int node = m_request.groups.indexOf(code);
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->data(0, kNodeRole).toInt() == node) {
            m_tree->setCurrentItem(*it);
            return true;
        }
    return false;
}

void MoveDialog::confirm()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    const ContactGroupTree& groups = m_request.groups;
    // With no current item, or an index outside the group list, the dialog stays open and nothing
    // moves.
    if (!item)
        return;
    const int node = item->data(0, kNodeRole).toInt();
    if (node < 0 || node >= groups.size())
        return;
    const QStringList& codes = m_request.codes;
    QProgressBar* progress = m_request.progress;
    if (progress) {
        // The maximum is at least 1, so an empty code list gives range 0..1 at value 0; five codes
        // show 5 of 5.
        progress->setMaximum(qMax(1, int(codes.size())));
        progress->setValue(int(codes.size()));
    }
    const ContactTree tree(m_context.data()->main(), m_request.kind, m_context.currentUserCode());
    const ContactChange result = tree.move(codes, groups.node(node).code);
    // Sent whatever the result, and before the tip shows, so the caller lists its rows again even
    // after a failed move.
    emit moved();
    if (result.done())
        showTip(TipKind::Asterisk, ContactTree::moveDoneMessage());
    else
        showTip(TipKind::Asterisk,
                result.message.isEmpty() ? ContactTree::moveFailedMessage() : result.message);
    if (progress)
        progress->setValue(0);
    // accept() goes through done(), which stores the size.
    accept();
}

void MoveDialog::done(int result)
{
    // m_closed lets the size be stored at most once. The existing row is read first and only its
    // size is replaced, so its other fields keep their values.
    if (!m_closed) {
        m_closed = true;
        try {
            const LayoutStore store(m_context.data()->config());
            LayoutRow row = store.read(layoutKey());
            row.setSize(width(), height());
            store.write(row);
        } catch (const std::exception& e) {
            qWarning() << "move dialog: layout not stored:" << e.what();
        }
    }
    QDialog::done(result);
}

} // namespace parvel
