// Writes the small workbooks the spreadsheet tests read, with SheetJS (npm "xlsx"): files from
// a writer that is not ours, as shops' back offices produce them.
//
//   mkdir /tmp/fixtures && cd /tmp/fixtures && npm install xlsx@0.18.5
//   NODE_PATH=/tmp/fixtures/node_modules node tools/spreadsheet_fixtures/make_fixtures.js tests/spreadsheet/fixtures
//
// Rerunning gives the same cells (the files' time stamps differ).
const XLSX = require("xlsx");
const path = require("path");

const out = process.argv[2] || ".";

// A shop export: texts with leading zeros, characters outside the BMP, quotes and line breaks,
// phone numbers, a post code shown with "000000", amounts, an 18-digit order number stored as a
// number, a date, a boolean, an empty text and a formula with its cached result.
function orders(rowCount) {
    const header = ["订单编号", "收货人", "手机", "收货地址", "邮编", "金额", "平台单号", "下单日期", "已付", "备注", "合计"];
    const rows = [header];
    for (let i = 1; i <= rowCount; ++i) {
        rows.push([
            "00" + (120 + i),
            i === 1 ? "𠮷野家😀" : i === 2 ? 'O\'Neil "Jr"' : "张三" + i,
            13800138000 + i,
            i === 3 ? "深圳市南山区\n科技园2栋" : "广州市天河区" + i + "号",
            10010 + i,
            i + 0.5,
            i === 1 ? 123456789012345678 : 100000 + i,
            new Date(Date.UTC(2026, 2, i % 28 + 1)),
            i % 2 === 0,
            "",
            null,
        ]);
    }
    const sheet = XLSX.utils.aoa_to_sheet(rows, { cellDates: false });
    for (let r = 1; r <= rowCount; ++r) {
        sheet[XLSX.utils.encode_cell({ r, c: 4 })].z = "000000";
        const day = sheet[XLSX.utils.encode_cell({ r, c: 7 })];
        day.z = "yyyy-mm-dd";
        // An empty text cell: a cell that holds "" (not a missing cell).
        sheet[XLSX.utils.encode_cell({ r, c: 9 })] = { t: "s", v: "" };
        sheet[XLSX.utils.encode_cell({ r, c: 10 })] = { t: "n", v: 2 * (r + 0.5), f: "F" + (r + 1) + "*2" };
    }
    sheet["!ref"] = XLSX.utils.encode_range({ s: { r: 0, c: 0 }, e: { r: rowCount, c: 10 } });
    return sheet;
}

function book(sheets) {
    const workbook = XLSX.utils.book_new();
    for (const [name, sheet] of sheets)
        XLSX.utils.book_append_sheet(workbook, sheet, name);
    return workbook;
}

const second = XLSX.utils.aoa_to_sheet([["第二页"], [42]]);
// 10 orders: the workbook stream stays under 4 096 bytes and lives in the container's mini stream.
XLSX.writeFile(book([["订单", orders(10)], ["第二页", second]]), path.join(out, "sheetjs_orders.xls"),
               { bookType: "biff8" });
XLSX.writeFile(book([["订单", orders(10)], ["第二页", second]]), path.join(out, "sheetjs_orders.xlsx"),
               { bookType: "xlsx" });
// 60 orders: a workbook stream in ordinary sectors, with an empty text in every row.
XLSX.writeFile(book([["订单", orders(60)]]), path.join(out, "sheetjs_many.xls"), { bookType: "biff8" });
