/*
 * Runs a modal chooser over one contact kind's address book. A ContactBrowser lists one group's
 * subgroups and members in the grid, and the picker reacts to its rowChanged, activated and listed
 * signals: it switches between the 选 中(S) and 子 类 buttons, retitles the quit button and redraws
 * the clickable group path. A search lists matches and then disables adding, opening subgroups and
 * quitting; nothing in this file clears m_searched again. The constructor builds the controls
 * before restoring the stored layout, and done() writes the size, search field, current key and
 * column widths back once, however the dialog closes.
 */
#include "addressbook/ui/contact_picker.h"

#include "addressbook/contact_codes.h"
#include "addressbook/ui/contact_browser.h"
#include "addressbook/ui/contact_editor.h"
#include "addressbook/ui/contact_list_model.h"
#include "common/gbk.h"
#include "common/screen_metrics.h"
#include "db/data_module.h"
#include "shell/app_context.h"
#include "shell/layout_store.h"
#include "shell/permission_string.h"
#include "shell/ui/button_panel.h"
#include "shell/ui/column_header_menu.h"
#include "shell/ui/grid_columns.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/screen_scale.h"
#include "shell/ui/window_title_label.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>
#include <QtDebug>

namespace parvel {
namespace {

// Slot of the layout row that keeps the index of the chosen search field; restoreLayout reads it
// and done writes it.
constexpr int kSearchFieldSlot = 41;
// Number of entries put into the search field combo, one for each searchItemText index from 0 to
// 16.
constexpr int kSearchItems = 17;

} // namespace

// m_store is declared before m_browser in the header, so it is already built when the browser is
// given it.
ContactPicker::ContactPicker(ContactKind kind, AppContext& context, QWidget* parent)
    : QDialog(parent), m_store(context.data()->main(), kind), m_context(context),
      m_browser(new ContactBrowser(m_store, false, this))
{
    setObjectName(kind == ContactKind::Recipient ? QStringLiteral("FdwxxSL") : QStringLiteral("FzyxxSL"));
    setWindowTitle(m_store.table().pickerTitle());
    buildControls();
    // Must follow buildControls, because it sizes the grid columns, rebuilds the column menu and
    // lists the first group through widgets made there.
    restoreLayout();
    const QString rights =
        kind == ContactKind::Recipient ? QStringLiteral("单位信息") : QStringLiteral("职员信息");
    // Adding needs level 2 of the kind's right under "基本"; add() checks m_canAdd again, so a
    // disabled button is not the only guard.
    m_canAdd = hasRight(context.permissions(), QStringLiteral("基本"), rights, 2);
    m_add->setEnabled(m_canAdd);
}

ContactPicker::~ContactPicker() = default;

QString ContactPicker::layoutKey() const
{
    return m_store.table().kind() == ContactKind::Recipient ? QStringLiteral("单位选择")
                                                            : QStringLiteral("职员选择");
}

void ContactPicker::buildControls()
{
    auto* title = new WindowTitleLabel(m_store.table().pickerTitle(), this);
    m_searchField = new QComboBox(this);
    m_searchField->setObjectName(QStringLiteral("CX_CBox"));
    for (int i = 0; i < kSearchItems; ++i)
        m_searchField->addItem(m_store.table().searchItemText(i));
    m_searchText = new QLineEdit(this);
    m_searchText->setObjectName(QStringLiteral("CX_Edit"));
    // Makes every key release in the search text run search() through eventFilter.
    m_searchText->installEventFilter(this);

    auto* pathBar = new QWidget(this);
    pathBar->setFixedHeight(24);
    m_pathLabel = new QLabel(QStringLiteral("分类路径"), pathBar);
    m_pathLabel->setObjectName(QStringLiteral("FLLJL"));
    m_pathLabel->move(4, 4);
    // Holds the whole path text, while the flat buttons below are children laid over each segment;
    // the fixed 2000 by 18 size keeps buttons placed from x 0 inside its bounds.
    m_path = new QLabel(pathBar);
    m_path->setObjectName(QStringLiteral("FLLJ"));
    m_path->move(m_pathLabel->sizeHint().width() + 12, 4);
    m_path->resize(2000, 18);
    // Buttons are numbered from 1 and start with zero width, so they show only once showPickerPath
    // gives them geometry; a click passes that number to jumpToPathLevel.
    for (int i = 1; i <= kPathButtons; ++i) {
        auto* button = new QPushButton(m_path);
        button->setObjectName(QStringLiteral("SButton%1").arg(i));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"
                                             "QPushButton:hover{border-bottom:1px solid #0000ff;}"));
        button->resize(0, 18);
        connect(button, &QPushButton::clicked, this, [this, i] { jumpToPathLevel(i); });
        m_pathButtons << button;
    }

    // Grid and model belong to the browser; the picker only places them in its layout.
    m_grid = m_browser->grid();
    m_model = m_browser->model();

    auto* panel = new ButtonPanel(this);
    m_choose = panel->addButton(QStringLiteral("XZ"), QStringLiteral("选 中(S)"));
    m_open = panel->addButton(QStringLiteral("ZL"), QStringLiteral("子 类"));
    m_add = panel->addButton(QStringLiteral("ZJ"), QStringLiteral("增 加(A)"));
    m_quit = panel->addButton(QStringLiteral("TC"), QStringLiteral("退 出(Q)"));
    for (HoverButton* button : {m_choose, m_open, m_add, m_quit})
        button->setAutoDefault(false);
    // Starts hidden; rowClick shows it in place of m_choose on group rows, and placeButtons puts
    // both at the same spot.
    m_open->hide();
    // 退 出(Q) stands where the second of a pair of right-hand buttons would.
    panel->placeAtRight({m_quit}, ButtonPanel::kRightButtonsInset - 72);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_searchField);
    searchRow->addWidget(m_searchText, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(title);
    layout->addLayout(searchRow);
    layout->addWidget(pathBar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(panel);

    // Built once the grid is in the layout; restoreLayout later calls rebuild on it.
    m_columnMenu = new ColumnHeaderMenu(m_grid, LayoutStore(m_context.data()->config()), layoutKey());
    connect(m_browser, &ContactBrowser::rowChanged, this, &ContactPicker::rowClick);
    connect(m_browser, &ContactBrowser::activated, this, &ContactPicker::gridActivated);
    connect(m_browser, &ContactBrowser::listed, this, &ContactPicker::showPickerPath);
    connect(m_choose, &QPushButton::clicked, this, &ContactPicker::choose);
    connect(m_open, &QPushButton::clicked, this, &ContactPicker::openGroup);
    connect(m_add, &QPushButton::clicked, this, &ContactPicker::add);
    connect(m_quit, &QPushButton::clicked, this, &ContactPicker::quitOrBack);
    auto* quitKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Q")), this);
    // Ctrl+Q acts only while the quit button is enabled, so after a search it does nothing.
    connect(quitKey, &QShortcut::activated, this, [this] {
        if (m_quit->isEnabled())
            quitOrBack();
    });
    auto* chooseKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), this);
    // Ctrl+S acts only while 选 中(S) is visible, that is, while the current row is not a group.
    connect(chooseKey, &QShortcut::activated, this, [this] {
        if (!m_choose->isHidden())
            choose();
    });
}

void ContactPicker::restoreLayout()
{
    // If reading throws, row keeps its default state; any width or height not above zero then
    // falls back to 760 or 480 scaled to the screen.
    LayoutRow row;
    try {
        const LayoutStore store(m_context.data()->config());
        store.ensureLayoutRow(layoutKey());
        row = store.read(layoutKey());
    } catch (const std::exception& e) {
        qWarning() << "contact picker: layout not read:" << e.what();
    }
    int width = row.width() > 0 ? row.width() : scaleToScreen(760);
    int height = row.height() > 0 ? row.height() : scaleToScreen(480);
    // Clamps against the top-level window that holds the parent, not the parent itself.
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr) {
        width = clampToMainWidth(width, main->width());
        height = clampToMainHeight(height, main->height());
    }
    resize(width, height);
    m_browser->restoreColumnWidths(row);
    m_columnMenu->rebuild();
    const int item = row.slotInt(kSearchFieldSlot, 0);
    // A stored index outside the combo, such as -1 or 17, falls back to the first entry.
    m_searchField->setCurrentIndex(item >= 0 && item < m_searchField->count() ? item : 0);
    // Reopens on the group startGroup gives for the key stored at the last close, with that key
    // selected.
    m_browser->listGroup(m_store.startGroup(row.b1()), row.b1());
}

void ContactPicker::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeButtons();
}

void ContactPicker::placeButtons()
{
    QWidget* panel = m_choose->parentWidget();
    const int y = ButtonPanel::kButtonTop;
    // All buttons share one fixed y; m_open sits exactly on m_choose and m_add starts 1 pixel
    // right of it.
    m_choose->move(m_grid->x(), y);
    m_open->move(m_choose->pos());
    m_add->move(m_choose->x() + m_choose->width() + 1, y);
}

QString ContactPicker::currentGroup() const
{
    return m_browser->currentGroup();
}

QString ContactPicker::currentKey() const
{
    return m_browser->currentKey();
}

int ContactPicker::currentRow() const
{
    return m_browser->currentRow();
}

void ContactPicker::selectRow(int row)
{
    m_browser->selectRow(row);
}

void ContactPicker::showSaved(const QString& group, const QString& code)
{
    m_browser->listGroup(group, code);
}

void ContactPicker::showPickerPath()
{
    // Runs on each listed signal; with no current group the path is empty and every button below
    // ends up zero wide.
    const QList<GroupPathSegment> path =
        currentGroup().isEmpty() ? QList<GroupPathSegment>{} : m_store.groupPath(currentGroup());
    m_path->setText(ContactStore::pathText(path));
    const QFontMetrics metrics(m_path->font());
    int x = 0;
    for (int i = 0; i < kPathButtons; ++i) {
        QPushButton* button = m_pathButtons.at(i);
        if (i >= path.size()) {
            button->setProperty("code", QString());
            button->resize(0, button->height());
            continue;
        }
        const QString name = path.at(i).name;
        // Each button covers its name's text width, and x then steps past that name plus one
        // backslash's width; names 30 and 40 pixels wide with a 5 pixel backslash give buttons at
        // x 0 and x 35. Segments past kPathButtons get no button.
        const int width = metrics.horizontalAdvance(name);
        button->setProperty("code", path.at(i).code);
        button->setToolTip(name);
        button->setGeometry(x, 0, width, m_path->height());
        x += width + metrics.horizontalAdvance(QLatin1Char('\\'));
    }
}

void ContactPicker::jumpToPathLevel(int level)
{
    // Buttons past the current path depth carry an empty code and do nothing; after a search no
    // jump is made at all.
    const QString code = m_pathButtons.value(level - 1)->property("code").toString();
    if (code.isEmpty() || m_searched)
        return;
    m_browser->listGroup(code);
}

void ContactPicker::rowClick()
{
    const int row = currentRow();
    // Rows whose row number text is empty leave the buttons as they were.
    if (m_model->rowNumberText(row).isEmpty())
        return;
    // quitOrBack compares against this exact text, so both must change together.
    m_quit->setText(m_browser->atTop() ? QStringLiteral("退 出(Q)") : QStringLiteral("返 回(Q)"));
    const bool group = m_model->isGroupRow(row);
    m_open->setVisible(group);
    m_choose->setVisible(!group);
}

void ContactPicker::gridActivated()
{
    // Activating a group row opens it only while 子 类 is enabled, which a search turns off; any
    // other row is chosen.
    if (!m_open->isHidden()) {
        if (m_open->isEnabled())
            openGroup();
    } else {
        choose();
    }
}

void ContactPicker::openGroup()
{
    m_browser->openCurrentGroup();
}

void ContactPicker::quitOrBack()
{
    // At the top level the text reads 退 出(Q) and the dialog is rejected; below it the browser goes
    // back one level.
    if (m_quit->text() == QLatin1String("退 出(Q)")) {
        reject();
        return;
    }
    m_browser->goBack();
}

void ContactPicker::add()
{
    if (!m_canAdd || m_searched)
        return;
    // openedFrom is set to the edit mode's log code only while the editor runs; the inner block
    // destroys the editor before the old value is put back.
    const QString kept = m_context.openedFrom();
    // Refreshes the buttons from the current row before the editor opens.
    rowClick();
    const ContactEditMode mode{ContactAction::Add, false, true};
    m_context.setOpenedFrom(mode.logCode(m_store.table()));
    {
        ContactEditor editor(m_store.table().kind(), mode, m_context, this, this);
        editor.exec();
    }
    m_context.setOpenedFrom(kept);
}

void ContactPicker::search()
{
    const QString text = m_searchText->text();
    // Empty text starts no search, so a key release that leaves the box empty keeps the current
    // list.
    if (text.isEmpty())
        return;
    m_browser->search(m_searchField->currentIndex(), text);
    m_searched = true;
    m_add->setEnabled(false);
    // From here on the user can only choose a listed contact or close the window by other means
    // than 退 出(Q).
    m_open->setEnabled(false);
    m_quit->setEnabled(false);
}

void ContactPicker::choose()
{
    m_chosenCode = currentKey();
    accept();
}

bool ContactPicker::eventFilter(QObject* watched, QEvent* event)
{
    // Every non-repeated key release reruns the search, arrow keys included; the event is always
    // passed on unchanged.
    if (watched == m_searchText && event->type() == QEvent::KeyRelease &&
        !static_cast<QKeyEvent*>(event)->isAutoRepeat())
        search();
    return QDialog::eventFilter(watched, event);
}

void ContactPicker::done(int result)
{
    // m_closed keeps a second done() from storing the layout again.
    if (!m_closed) {
        m_closed = true;
        try {
            const LayoutStore store(m_context.data()->config());
            // Reads the stored row first so slots this method does not set are written back
            // unchanged; on error it only logs and the dialog still closes.
            LayoutRow row = store.read(layoutKey());
            row.setSize(width(), height());
            row.setSlot(kSearchFieldSlot, m_searchField->currentIndex());
            row.setB1(currentKey());
            storeColumnWidths(m_grid, row);
            store.write(row);
        } catch (const std::exception& e) {
            qWarning() << "contact picker: layout not stored:" << e.what();
        }
    }
    QDialog::done(result);
}

} // namespace parvel
