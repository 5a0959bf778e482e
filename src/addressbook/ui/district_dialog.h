#pragma once

#include "addressbook/list_change.h"

#include <QDialog>
#include <memory>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace parvel {

class AppContext;
class DistrictStore;

// "省市资料设置" (Fsxzl): provinces, their cities and their towns in three lists side by side,
// each with a box for a new name and add/delete buttons.
class DistrictDialog : public QDialog
{
    Q_OBJECT

public:
    DistrictDialog(AppContext& context, QWidget* parent);
    ~DistrictDialog() override;

private:
    void fillProvinces();
    void provinceClicked();
    void cityClicked();
    void addProvince();
    void deleteProvince();
    void addCity();
    void deleteCity();
    void addTown();
    void deleteTown();
    bool answer(const ListChange& change);
    QString selected(QListWidget* list) const;
    bool hasSelection(QListWidget* list) const;

    std::unique_ptr<DistrictStore> m_store;
    QListWidget* m_provinces = nullptr;
    QListWidget* m_cities = nullptr;
    QListWidget* m_towns = nullptr;
    QPlainTextEdit* m_newProvince = nullptr;
    QPlainTextEdit* m_newCity = nullptr;
    QPlainTextEdit* m_newTown = nullptr;
};

} // namespace parvel
