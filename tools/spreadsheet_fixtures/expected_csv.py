#!/usr/bin/python3
"""Writes the first sheet of an .xls workbook as CSV the way Excel shows its cells, read with a
reader that is not ours (xlrd, Debian python3-xlrd): the texts the spreadsheet tests expect.

    /usr/bin/python3 tools/spreadsheet_fixtures/expected_csv.py tests/spreadsheet/fixtures/sheetjs_orders.xls \
        > tests/spreadsheet/fixtures/sheetjs_orders.expected.csv

Numbers: General shows up to 15 significant digits (whole numbers of more digits as the format
"0" does: 15 digits, then zeros); formats of zeros only pad; date formats give yyyy-mm-dd (with
hh:mm:ss when the value has a time). Booleans are TRUE/FALSE.
"""
import csv
import re
import sys

import xlrd


def general(value):
    if value == int(value) and abs(value) < 1e15:
        return str(int(value))
    if value == int(value) and abs(value) < 1e21:
        mantissa, exponent = ("%.14e" % abs(value)).split("e")
        digits = mantissa.replace(".", "") + "0" * (int(exponent) - 14)
        return ("-" if value < 0 else "") + digits
    return "%.15g" % value


def shown(book, sheet, row, column):
    cell = sheet.cell(row, column)
    if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
        return ""
    if cell.ctype == xlrd.XL_CELL_TEXT:
        return cell.value
    if cell.ctype == xlrd.XL_CELL_BOOLEAN:
        return "TRUE" if cell.value else "FALSE"
    if cell.ctype == xlrd.XL_CELL_ERROR:
        return xlrd.error_text_from_code.get(cell.value, "#N/A")
    form = book.format_map[book.xf_list[sheet.cell_xf_index(row, column)].format_key].format_str
    if cell.ctype == xlrd.XL_CELL_DATE:
        moment = xlrd.xldate.xldate_as_datetime(cell.value, book.datemode)
        if cell.value == int(cell.value):
            return moment.strftime("%Y-%m-%d")
        return moment.strftime("%Y-%m-%d %H:%M:%S")
    if re.fullmatch("0+", form) and abs(cell.value) < 1e15:
        return str(int(round(cell.value))).zfill(len(form))
    return general(cell.value)


def main():
    book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
    sheet = book.sheet_by_index(0)
    out = csv.writer(sys.stdout, lineterminator="\r\n")
    for row in range(sheet.nrows):
        texts = [shown(book, sheet, row, column) for column in range(sheet.ncols)]
        while texts and texts[-1] == "":
            texts.pop()
        out.writerow(texts)


main()
