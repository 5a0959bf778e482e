/*
 * Sets up QPrinter objects for report output: prepare switches on full-page printing, sets the
 * document name and selects grayscale, and open finds a system printer by name, builds a
 * high-resolution printer for it, prepares it and sets the copy count.
 */
#include "report/ui/report_printer.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace parvel {

void ReportPrinter::prepare(QPrinter& printer, const QString& documentName)
{
    printer.setFullPage(true);
    printer.setDocName(documentName);
    printer.setColorMode(QPrinter::GrayScale);
}

std::unique_ptr<QPrinter> ReportPrinter::open(const QString& printerName, int copies,
                                              const QString& documentName, QString* error)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    // An unknown name returns nullptr, and the reason is filled in only when error is non-null.
    if (info.isNull()) {
        if (error)
            *error = QStringLiteral("打印机【%1】不存在").arg(printerName);
        return nullptr;
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    prepare(*printer, documentName);
    printer->setCopyCount(copies);
    return printer;
}

} // namespace parvel
