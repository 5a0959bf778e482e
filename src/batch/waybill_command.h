#pragma once

#include "batch/batch_command.h"

#include <QList>
#include <memory>
#include <optional>
#include <vector>

namespace parvel {

class Database;
class WaybillRecord;
class WaybillReport;
class WaybillReportBuilder;

// parvel-batch waybill: prints saved waybills (--serial) or one new waybill per row of a CSV
// file (--template, --data) to a PDF file (--pdf) or a printer (--printer, --copies). Every page
// is built before output starts, so bad data stops the run with nothing printed. Items whose
// text does not fit their box are reported as warnings; printing goes on. With --save the rows
// are first saved as the entry window saves a waybill, all in one transaction (a bad row saves
// none and is named), and printing is optional.
class WaybillCommand : public BatchCommand
{
public:
    QString name() const override { return QStringLiteral("waybill"); }
    QString usage() const override;
    BatchExit run(BatchContext& context, const QStringList& arguments) override;

private:
    struct Options
    {
        QList<int> serials;
        QString templateName;
        QString dataFile;
        QString pdfFile;
        QString printerName;
        int copies = 1;
        bool progress = false;
        bool save = false;
    };
    struct Page
    {
        QString label;
        std::unique_ptr<WaybillReport> report;
    };

    std::optional<Options> parse(BatchContext& context, const QStringList& arguments) const;
    std::optional<std::vector<Page>> buildPages(BatchContext& context, const Database& db,
                                                const Options& options) const;
    std::optional<std::vector<Page>> buildFromData(BatchContext& context, const Database& db,
                                                   const WaybillReportBuilder& builder,
                                                   const Options& options) const;
    std::optional<QList<WaybillRecord>> readData(BatchContext& context, const Database& db,
                                                 const WaybillReportBuilder& builder,
                                                 const Options& options) const;
    std::optional<std::vector<Page>> buildPages(BatchContext& context, const WaybillReportBuilder& builder,
                                                const QList<WaybillRecord>& waybills, bool saved) const;
    BatchExit saveAndPrint(BatchContext& context, const Database& db, const Options& options) const;
    void warnOverflow(BatchContext& context, const std::vector<Page>& pages) const;
    BatchExit print(BatchContext& context, const std::vector<Page>& pages, const Options& options) const;
};

} // namespace parvel
