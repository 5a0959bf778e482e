/*
 * Test fixture that creates a program home in a temporary folder and opens its DataModule once
 * with addDemoTemplate, so the demo template is seeded. Its helpers add waybills, read a
 * template's placements or run a scalar query. Each helper builds a fresh AppHome and DataModule
 * from the same folder's connect ini, so all state lives in the databases on disk, and the folder
 * goes away with the object.
 */
#pragma once

#include "common/app_home.h"
#include "common/connect_ini.h"
#include "db/data_module.h"
#include "waybill/demo_template.h"
#include "waybill/item_catalogue.h"
#include "waybill/placement_store.h"
#include "waybill/waybill_store.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace parvel::test {

// A home created and seeded as the program does (demo template "示例模板"), with saved waybills.
class BatchHome
{
public:
    BatchHome()
    {
        const AppHome home(m_dir.path());
        // Only this first open passes addDemoTemplate; the helpers' later opens pass none and rely
        // on the template already being in the database.
        DataModule data(home, ConnectIni::read(home.connectIni(), home.dataDir()), &addDemoTemplate);
        // A failed open throws, so a test that constructs the home stops at once instead of
        // running against a missing database.
        if (!data.open())
            throw std::runtime_error(data.failureMessage().toStdString());
        m_ok = true;
    }

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // Saves `count` waybills on the demo template; returns their serials.
    QList<int> addWaybills(int count, const QString& address = QStringLiteral("广州市天河区体育西路191号"))
    {
        const AppHome home(m_dir.path());
        // The helper opens the home again rather than keeping the constructor's DataModule, so
        // each call sees what other processes wrote since.
        DataModule data(home, ConnectIni::read(home.connectIni(), home.dataDir()));
        data.open();
        QList<int> serials;
        // Every insert of the loop runs inside this one transaction, which is committed only after
        // the last waybill.
        Transaction transaction(data.main());
        for (int i = 0; i < count; ++i) {
            WaybillRecord waybill;
            waybill.setTemplateName(QStringLiteral("示例模板"));
            waybill.setItemValue(ItemCatalogue::kSenderName, QStringLiteral("张三"));
            waybill.setItemValue(ItemCatalogue::kSenderAddress, QStringLiteral("深圳市南山区科技园"));
            waybill.setItemValue(ItemCatalogue::kSenderMobile, QStringLiteral("13800138000"));
            // The recipient name and the waybill number carry the loop index. For example, count 2
            // gives recipient suffixes 1 and 2 and numbers 123456000 and 123456001 between the
            // prefix and suffix.
            waybill.setItemValue(ItemCatalogue::kRecipientName, QStringLiteral("李四%1").arg(i + 1));
            waybill.setItemValue(ItemCatalogue::kRecipientAddress, address);
            waybill.setItemValue(ItemCatalogue::kRecipientMobile, QStringLiteral("13912345678"));
            waybill.setItemValue(ItemCatalogue::kGoods, QStringLiteral("文件"));
            waybill.setItemValue(ItemCatalogue::kAmountPayable, QStringLiteral("123"));
            waybill.setItemValue(ItemCatalogue::kAmountPayableInCapitals, QStringLiteral("壹佰贰拾叁元整"));
            waybill.setItemValue(ItemCatalogue::kWaybillNumber, QStringLiteral("EM%1CN").arg(123456000 + i));
            waybill.setItemValue(ItemCatalogue::kYear, QStringLiteral("2026"));
            waybill.setItemValue(ItemCatalogue::kMonth, QStringLiteral("12"));
            waybill.setItemValue(ItemCatalogue::kDay, QStringLiteral("13"));
            // The value insert returns is kept as the waybill's serial, so the list is in
            // insertion order.
            serials << WaybillStore(data.main()).insert(waybill);
        }
        transaction.commit();
        return serials;
    }

    // The placements of a template, keyed by item name.
    QHash<QString, ItemPlacement> placements(const QString& templateName) const
    {
        const AppHome home(m_dir.path());
        DataModule data(home, ConnectIni::read(home.connectIni(), home.dataDir()));
        data.open();
        // The result is keyed by item name as stored in the template, so a caller may have to try
        // suffixed forms of a name.
        return PlacementStore(data.main()).readPlacements(templateName);
    }

    // Runs a statement on the home's main database; the first column of its first row.
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const
    {
        const AppHome home(m_dir.path());
        DataModule data(home, ConnectIni::read(home.connectIni(), home.dataDir()));
        data.open();
        return data.main().scalar(sql, params);
    }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};

} // namespace parvel::test
