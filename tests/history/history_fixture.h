/*
 * Gives the history tests an empty Main schema and a way to insert one ExpressList row per
 * SavedWaybill, mapping its fields onto the columns the history code reads.
 */
#pragma once

#include "db/database.h"
#include "db/schema.h"
#include "test_databases.h"

#include <QDate>
#include <QString>
#include <memory>

namespace parvel::test {

// A saved waybill as the history tests need it; FLCode and PaLi are both `serial`.
struct SavedWaybill
{
    int serial;
    QString recipient;
    // An invalid day is also replaced with this date when the waybill is saved.
    QDate day = QDate(2016, 5, 5);
    QString templateName = QStringLiteral("EMS");
    bool isSigned = false;
    QString waybillNumber = {};
    QString sender = {};
};

inline std::unique_ptr<Database> historyDatabase(const ScratchDatabase& scratch)
{
    auto db = scratch.connect();
    createSchema(*db, DatabaseRole::Main);
    return db;
}

inline void addWaybill(const Database& db, const SavedWaybill& w)
{
    // Serial fills both FLCode and PaLi, so serial 3 becomes FLCode 3 and PaLi 3. The day is
    // written as text in yyyy-MM-dd form.
    db.exec(QStringLiteral("INSERT INTO ExpressList(FLCode,PaLi,ReportName,AddDate,Sign,DW1,ZY1,QT4) "
                           "VALUES(?,?,?,?,?,?,?,?)"),
            {w.serial, w.serial, w.templateName,
             (w.day.isValid() ? w.day : QDate(2016, 5, 5)).toString(QStringLiteral("yyyy-MM-dd")), w.isSigned,
             w.recipient, w.sender, w.waybillNumber});
}

} // namespace parvel::test
