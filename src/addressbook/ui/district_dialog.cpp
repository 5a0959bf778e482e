/*
 * Edits a three-level list of provinces, cities and towns kept by a DistrictStore. Picking a row
 * in one list reloads the lists below it: a province fills the cities and clears the towns, and a
 * city fills the towns. Each column's add button sends the text of the memo under its list, with
 * the selected parents, to the store, and each delete asks first. The store's ListChange result
 * decides whether a tip is shown and whether the memo is cleared, and after every change the
 * affected list is read from the store again.
 */
#include "addressbook/ui/district_dialog.h"

#include "addressbook/district_store.h"
#include "addressbook/list_change.h"
#include "db/data_module.h"
#include "shell/app_context.h"
#include "shell/ui/screen_scale.h"
#include "shell/ui/tip_window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

namespace parvel {
namespace {

// Widgets of one column, handed back by column() so the constructor can keep and connect them.
struct Column
{
    QListWidget* list;
    QPlainTextEdit* memo;
    QPushButton* add;
    QPushButton* remove;
};

// n numbers the column from 1; its buttons are named 2n-1 and 2n, so column 3 gets Button5 and
// Button6.
Column column(QWidget* parent, QHBoxLayout* row, const QString& title, int n)
{
    auto* frame = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(frame);
    Column c;
    c.list = new QListWidget(frame);
    c.list->setObjectName(QStringLiteral("ListBox%1").arg(n));
    c.memo = new QPlainTextEdit(frame);
    c.memo->setObjectName(QStringLiteral("Memo%1").arg(n));
    c.memo->setFixedHeight(scaleToScreen(40));
    c.memo->setTabChangesFocus(true);
    c.add = new QPushButton(QStringLiteral("增加(A)"), frame);
    c.add->setObjectName(QStringLiteral("Button%1").arg(2 * n - 1));
    c.remove = new QPushButton(QStringLiteral("删除(D)"), frame);
    c.remove->setObjectName(QStringLiteral("Button%1").arg(2 * n));
    for (QPushButton* b : {c.add, c.remove})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(c.add);
    buttons->addWidget(c.remove);
    layout->addWidget(c.list, 1);
    layout->addWidget(c.memo);
    layout->addLayout(buttons);
    row->addWidget(frame);
    return c;
}

} // namespace

DistrictDialog::DistrictDialog(AppContext& context, QWidget* parent)
    : QDialog(parent), m_store(std::make_unique<DistrictStore>(context.data()->main()))
{
    setObjectName(QStringLiteral("Fsxzl"));
    setWindowTitle(QStringLiteral("省市资料设置"));
    auto* row = new QHBoxLayout(this);
    const Column provinces = column(this, row, QStringLiteral("省/直辖市"), 1);
    const Column cities = column(this, row, QStringLiteral("市/县"), 2);
    const Column towns = column(this, row, QStringLiteral("区/镇"), 3);
    m_provinces = provinces.list;
    m_cities = cities.list;
    m_towns = towns.list;
    m_newProvince = provinces.memo;
    m_newCity = cities.memo;
    m_newTown = towns.memo;
    // Both itemClicked and currentRowChanged reload, so clicking the current row again or moving
    // with the keyboard refreshes the lists below.
    connect(m_provinces, &QListWidget::itemClicked, this, &DistrictDialog::provinceClicked);
    connect(m_provinces, &QListWidget::currentRowChanged, this, &DistrictDialog::provinceClicked);
    connect(m_cities, &QListWidget::itemClicked, this, &DistrictDialog::cityClicked);
    connect(m_cities, &QListWidget::currentRowChanged, this, &DistrictDialog::cityClicked);
    connect(provinces.add, &QPushButton::clicked, this, &DistrictDialog::addProvince);
    connect(provinces.remove, &QPushButton::clicked, this, &DistrictDialog::deleteProvince);
    connect(cities.add, &QPushButton::clicked, this, &DistrictDialog::addCity);
    connect(cities.remove, &QPushButton::clicked, this, &DistrictDialog::deleteCity);
    connect(towns.add, &QPushButton::clicked, this, &DistrictDialog::addTown);
    connect(towns.remove, &QPushButton::clicked, this, &DistrictDialog::deleteTown);
    resize(scaleToScreen(600), scaleToScreen(420));
    fillProvinces();
}

DistrictDialog::~DistrictDialog() = default;

// A current item need not be selected; deletes and the parents sent on add require both.
bool DistrictDialog::hasSelection(QListWidget* list) const
{
    return list->currentItem() && list->currentItem()->isSelected();
}

QString DistrictDialog::selected(QListWidget* list) const
{
    return list->currentItem() ? list->currentItem()->text() : QString();
}

bool DistrictDialog::answer(const ListChange& change)
{
    // A tip appears only when the change failed and carries a message; a success stays silent.
    if (!change.done() && !change.message.isEmpty())
        showTip(TipKind::Asterisk, change.message);
    return change.done();
}

void DistrictDialog::fillProvinces()
{
    // Blocking signals keeps clear() and the refill from firing provinceClicked through
    // currentRowChanged; the lists below are not cleared here.
    const QSignalBlocker block(m_provinces);
    m_provinces->clear();
    try {
        m_provinces->addItems(m_store->provinces());
    } catch (const std::exception& e) {
        qWarning() << "districts: provinces not read:" << e.what();
    }
}

void DistrictDialog::provinceClicked()
{
    if (!m_provinces->currentItem())
        return;
    {
        // Blocked so refilling the cities does not fire cityClicked, which would refill towns that
        // are cleared just after.
        const QSignalBlocker block(m_cities);
        m_cities->clear();
        m_cities->addItems(m_store->cities(selected(m_provinces)));
    }
    m_towns->clear();
}

void DistrictDialog::cityClicked()
{
    if (!m_provinces->currentItem() || !m_cities->currentItem())
        return;
    m_towns->clear();
    m_towns->addItems(m_store->towns(selected(m_provinces), selected(m_cities)));
}

void DistrictDialog::addProvince()
{
    // The memo is cleared and the list reread only on success, so refused text stays for
    // correction.
    if (!answer(m_store->addProvince(m_newProvince->toPlainText())))
        return;
    m_newProvince->clear();
    fillProvinces();
}

void DistrictDialog::deleteProvince()
{
    if (!hasSelection(m_provinces))
        return;
    const QString province = selected(m_provinces);
    if (!showTip(TipKind::Question, DistrictStore::deleteProvinceQuestion(province)))
        return;
    answer(m_store->deleteProvince(province));
    // Reloads and clears the lists below even when the store refused the delete.
    fillProvinces();
    m_cities->clear();
    m_towns->clear();
}

void DistrictDialog::addCity()
{
    const std::optional<QString> province =
        hasSelection(m_provinces) ? std::optional<QString>(selected(m_provinces)) : std::nullopt;
    if (!answer(m_store->addCity(province, m_newCity->toPlainText())))
        return;
    m_newCity->clear();
    // Reloads the cities of the selected province, which also clears the towns.
    provinceClicked();
}

void DistrictDialog::deleteCity()
{
    if (!hasSelection(m_provinces) || !hasSelection(m_cities))
        return;
    const QString city = selected(m_cities);
    if (!showTip(TipKind::Question, DistrictStore::deleteCityQuestion(city)))
        return;
    answer(m_store->deleteCity(selected(m_provinces), city));
    provinceClicked();
}

void DistrictDialog::addTown()
{
    const std::optional<QString> province =
        hasSelection(m_provinces) ? std::optional<QString>(selected(m_provinces)) : std::nullopt;
    const std::optional<QString> city =
        hasSelection(m_cities) ? std::optional<QString>(selected(m_cities)) : std::nullopt;
    if (!answer(m_store->addTown(province, city, m_newTown->toPlainText())))
        return;
    m_newTown->clear();
    cityClicked();
}

void DistrictDialog::deleteTown()
{
    if (!hasSelection(m_provinces) || !hasSelection(m_cities) || !hasSelection(m_towns))
        return;
    const QString town = selected(m_towns);
    if (!showTip(TipKind::Question, DistrictStore::deleteTownQuestion(town)))
        return;
    answer(m_store->deleteTown(selected(m_provinces), selected(m_cities), town));
    cityClicked();
}

} // namespace parvel
