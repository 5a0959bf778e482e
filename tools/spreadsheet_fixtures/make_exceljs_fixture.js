// Writes tests/spreadsheet/fixtures/exceljs_titled.xlsx with exceljs (npm "exceljs"), a writer
// that is not ours: a shop export whose order sheet (the second of three) has a merged title row
// and an empty row above its header, formulas with their results, rich text and shared strings.
//
//   mkdir /tmp/fixtures && cd /tmp/fixtures && npm install exceljs@4.4.0
//   NODE_PATH=/tmp/fixtures/node_modules node tools/spreadsheet_fixtures/make_exceljs_fixture.js tests/spreadsheet/fixtures
//
// The texts another reader sees (xlsx2csv; the empty fields it writes for the merged cells
// after the title are left off, as rows end at their last cell here):
//   xlsx2csv -n 订单 -l '\r\n' exceljs_titled.xlsx | sed 's/,*\r$/\r/' > exceljs_titled.expected.csv
const ExcelJS = require("exceljs");
const path = require("path");

const out = process.argv[2] || ".";
const book = new ExcelJS.Workbook();
book.addWorksheet("说明").getCell("A1").value = "第二页是订单";
const sheet = book.addWorksheet("订单");
sheet.mergeCells("A1:F1");
sheet.getCell("A1").value = "某某旗舰店 订单导出";
sheet.getRow(3).values = ["订单编号", "收货人", "手机", "收货地址", "数量", "金额"];
const people = ["张三", "李四", "王五", "赵六", "𠮷田"];
for (let i = 0; i < 5; ++i) {
    const row = sheet.getRow(4 + i);
    row.values = ["0" + (8801 + i), people[i], 13900000000 + i, "北京市朝阳区" + (i + 1) + "号", i + 1,
                  { formula: "E" + (4 + i) + "*9.5", result: (i + 1) * 9.5 }];
}
sheet.getCell("D6").value = { richText: [{ text: "上海市" }, { font: { bold: true }, text: "浦东新区" }] };
book.addWorksheet("空白");
book.xlsx.writeFile(path.join(out, "exceljs_titled.xlsx"));
