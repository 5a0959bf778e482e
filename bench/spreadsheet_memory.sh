#!/usr/bin/env bash
# Peak memory (and time) of reading hostile and large workbooks with `parvel-batch sheet`, measured
# with /usr/bin/time -v: memory must follow the cells a file holds, never the coordinates it
# names or what it says it unpacks to.
# Usage: bench/spreadsheet_memory.sh [path/to/parvel-batch]
set -euo pipefail
cd "$(dirname "$0")/.."
batch="${1:-build/relwithdebinfo/parvel-batch}"
dir=$(mktemp -d /tmp/parvel-sheet-memory.XXXXXX)
trap 'rm -rf "$dir"' EXIT

/usr/bin/python3 - "$dir" <<'PY'
import sys, zipfile
out = sys.argv[1]
ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
rel = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
workbook = f'<workbook {ns} {rel}><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>'
rels = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>')

def package(name, chunks):
    with zipfile.ZipFile(f"{out}/{name}", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr("xl/workbook.xml", workbook)
        z.writestr("xl/_rels/workbook.xml.rels", rels)
        with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as sheet:
            for chunk in chunks:
                sheet.write(chunk.encode())

def one(text):
    yield text

package("dimension.xlsx", one(f'<worksheet {ns}><dimension ref="A1:IV1048576"/><sheetData>'
                              '<row r="1048576"><c r="IV1048576"><v>1</v></c></row></sheetData></worksheet>'))
package("xfd.xlsx", one(f'<worksheet {ns}><sheetData>' +
                        "".join(f'<row r="{r}"><c r="XFD{r}"><v>1</v></c></row>' for r in range(1, 15001)) +
                        '</sheetData></worksheet>'))

def spaces(megabytes):
    yield f'<worksheet {ns}><sheetData>'
    block = " " * (1 << 20)
    for _ in range(megabytes):
        yield block
    yield '</sheetData></worksheet>'

package("bomb-600mb.xlsx", spaces(600))
package("under-limit-400mb.xlsx", spaces(400))
with open(f"{out}/wide.csv", "w") as f:
    f.write(",".join("a" for _ in range(100000)) + "\n")
PY

printf '%-24s %10s %12s %8s\n' file bytes "peak RSS" seconds
for file in dimension.xlsx xfd.xlsx bomb-600mb.xlsx under-limit-400mb.xlsx wide.csv; do
    /usr/bin/time -v "$batch" sheet "$dir/$file" >/dev/null 2>"$dir/time.log" || true
    peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$dir/time.log")
    wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$dir/time.log")
    printf '%-24s %10s %9s MB %8s\n' "$file" "$(stat -c %s "$dir/$file")" "$((peak / 1024))" "$wall"
done
