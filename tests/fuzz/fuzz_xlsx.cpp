// The .xlsx reader (zip package, XML parts) on any bytes, with a small unpack limit.
#include "fuzz_input.h"
#include "spreadsheet/xlsx_spreadsheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = parvel::fuzz::writeInput(data, size, "xlsx");
    try {
        const parvel::XlsxSpreadsheet book(path, qint64(16) << 20);
        parvel::fuzz::readEverySheet(book);
    } catch (const parvel::SpreadsheetError&) {
    }
    return 0;
}
