#pragma once

#include <QString>
#include <memory>

class QPrinter;

namespace parvel {

// The printer side of report output. Reports are positioned from the paper's edge, so every
// printer prints the full page (the printer's unprintable margins never shift a value) at its
// high resolution; the page size is set per report by PagedOutput.
class ReportPrinter
{
public:
    // Prepares a printer for reports.
    static void prepare(QPrinter& printer, const QString& documentName);
    // A printer by name with the number of copies; nullptr and the reason when the system has no
    // printer of that name.
    static std::unique_ptr<QPrinter> open(const QString& printerName, int copies, const QString& documentName,
                                          QString* error);
};

} // namespace parvel
