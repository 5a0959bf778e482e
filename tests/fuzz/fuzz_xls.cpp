// The .xls reader (compound file and BIFF8 records) on any bytes.
#include "fuzz_input.h"
#include "spreadsheet/xls_spreadsheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const parvel::XlsSpreadsheet book(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        parvel::fuzz::readEverySheet(book);
    } catch (const parvel::SpreadsheetError&) {
    }
    return 0;
}
