// The text readers on any bytes: comma- and tab-separated text, and what open() makes of a file
// that is no Excel workbook (a web page or text named .xls).
#include "fuzz_input.h"
#include "spreadsheet/csv_spreadsheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('\t')}) {
        try {
            parvel::fuzz::readEverySheet(
                parvel::CsvSpreadsheet(QStringLiteral("fuzz.csv"), bytes, separator));
        } catch (const parvel::SpreadsheetError&) {
        }
    }
    try {
        parvel::fuzz::readEverySheet(*parvel::Spreadsheet::open(parvel::fuzz::writeInput(data, size, "xls")));
    } catch (const parvel::SpreadsheetError&) {
    }
    return 0;
}
