/*
 * Reads an Excel 97-2003 workbook from the bytes of a compound file: libgsf pulls out the
 * "Workbook" stream, and BiffRecords walks its records. Construction reads the globals substream
 * once, collecting sheet names with their stream offsets, shared strings, number formats and the
 * 1904 date flag. readRows later starts a fresh walk at one sheet's offset and reads only that
 * sheet. Cells gather in SheetCells keyed by row and reach the sink in row order only after the
 * walk ends, so an error thrown mid-sheet hands nothing on.
 */
#include "spreadsheet/xls_spreadsheet.h"

#include "spreadsheet/biff_record.h"
#include "spreadsheet/cell_text.h"
#include "spreadsheet/spreadsheet_error.h"

#include <QFile>
#include <QHash>
#include <cstring>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <map>
#include <memory>

namespace parvel {
namespace {

// Type numbers of the BIFF8 records this reader acts on; every other type is passed over.
enum Record : int {
    Formula = 0x0006,
    EndOfFile = 0x000A,
    DateMode = 0x0022,
    FilePass = 0x002F,
    BoundSheet = 0x0085,
    MulRk = 0x00BD,
    RString = 0x00D6,
    ExtendedFormat = 0x00E0,
    SharedStringTable = 0x00FC,
    LabelSst = 0x00FD,
    Number = 0x0203,
    Label = 0x0204,
    BoolErr = 0x0205,
    String = 0x0207,
    Rk = 0x027E,
    Format = 0x041E,
    BeginOfFile = 0x0809,
};

// BOF fields: kBiff8 is the only version accepted, and kGlobals and kWorksheet are the two
// substream kinds expected.
constexpr quint16 kBiff8 = 0x0600;
constexpr quint16 kGlobals = 0x0005;
constexpr quint16 kWorksheet = 0x0010;

[[noreturn]] void throwDamaged()
{
    throw SpreadsheetError(spreadsheet_message::damaged());
}

// Deleter that lets unique_ptr release libgsf objects with g_object_unref.
struct GObjectUnref
{
    void operator()(void* object) const { g_object_unref(object); }
};
template <class T> using GsfPointer = std::unique_ptr<T, GObjectUnref>;

// The "Workbook" stream of a compound file.
QByteArray workbookStream(const QByteArray& file)
{
    // FALSE: the memory input does not take over the bytes; `file` is a caller's reference and
    // outlives every object made here.
    GsfPointer<GsfInput> input(
        gsf_input_memory_new(reinterpret_cast<const guint8*>(file.constData()), file.size(), FALSE));
    GError* error = nullptr;
    GsfPointer<GsfInfile> container(gsf_infile_msole_new(input.get(), &error));
    // The error text is dropped; only a null container decides the outcome.
    if (error)
        g_error_free(error);
    if (!container)
        throwDamaged();
    GsfPointer<GsfInput> stream(gsf_infile_child_by_name(container.get(), "Workbook"));
    if (!stream)
        throwDamaged(); // an Excel 95 "Book" stream, or no workbook at all
    const gsf_off_t size = gsf_input_size(stream.get());
    // A stream is made of the file's sectors: it can never be longer than the file.
    if (size < 0 || size > file.size())
        throwDamaged();
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    // A zero-length stream gives an empty array without calling read.
    if (size > 0 && !gsf_input_read(stream.get(), size_t(size), reinterpret_cast<guint8*>(bytes.data())))
        throwDamaged();
    return bytes;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // Only a file that cannot be opened gets cannotOpen; bad contents are reported as damaged by
    // workbookStream.
    if (!file.open(QIODevice::ReadOnly))
        throw SpreadsheetError(spreadsheet_message::cannotOpen(path));
    return file.readAll();
}

// A BOF record of a BIFF8 substream of `kind`.
void expectBeginning(BiffRecord record, quint16 kind)
{
    // A substream must open with a BOF whose version is BIFF8 and whose kind matches; the version
    // field comes first.
    if (record.type() != BeginOfFile)
        throwDamaged();
    const quint16 version = record.u16();
    if (version != kBiff8 || record.u16() != kind)
        throwDamaged();
}

// RK: a number in 30 bits, whole or the high bits of a double, maybe times 100.
double rkValue(quint32 rk)
{
    // Bit 1 set: a signed integer in the upper 30 bits, shifted down with its sign, so 0x0E gives
    // 14 >> 2 = 3. Bit 1 clear: the 32 bits with the two flag bits cleared become the high half of
    // a double. Bit 0 set then divides by 100, so 0x0F gives 0.03.
    double value = 0;
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

QString errorText(quint8 code)
{
    // Any code without its own case reads as #N/A.
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    default:
        return QStringLiteral("#N/A");
    }
}

// The cells of one sheet, kept by row until the sheet ends (a writer may store rows in any order).
struct SheetCells
{
    // std::map orders by row number, so rows stored out of order still reach the sink top to
    // bottom.
    std::map<int, SheetRow> rows;

    void set(int row, int column, const QString& text, bool lostDigits = false)
    {
        // try_emplace builds a SheetRow only for a row not seen yet; later cells join the existing
        // row.
        auto at = rows.try_emplace(row, SheetRow(row)).first;
        at->second.setCell(column, text, lostDigits);
    }
};

} // namespace

// Reads the whole file into memory, then goes on as for given bytes.
XlsSpreadsheet::XlsSpreadsheet(const QString& path) : XlsSpreadsheet(fileBytes(path)) {}

XlsSpreadsheet::XlsSpreadsheet(const QByteArray& compoundFile) : m_stream(workbookStream(compoundFile))
{
    // The globals are read at construction, so sheetNames() is ready at once and a damaged or
    // protected workbook throws here.
    readGlobals();
}

void XlsSpreadsheet::readGlobals()
{
    // The globals substream starts at offset 0 and must end with its own EOF; running out of
    // records first is damage.
    BiffRecords records(m_stream, 0);
    expectBeginning(records.next(), kGlobals);
    QHash<int, QString> formatCodes;
    // The format id of each XF record in order: a cell's style number indexes this list.
    QList<int> styleFormats;
    for (;;) {
        if (records.atEnd())
            throwDamaged();
        BiffRecord record = records.next();
        switch (record.type()) {
        case EndOfFile:
            // Resolved at EOF, so a FORMAT record is found whether it comes before or after the XF
            // that uses it.
            for (const int id : std::as_const(styleFormats))
                m_styles << NumberFormat::of(id, formatCodes.value(id));
            return;
        case FilePass:
            // A FILEPASS record means the contents are encrypted, and reading cannot go on.
            throw SpreadsheetError(spreadsheet_message::passwordProtected());
        case DateMode:
            m_date1904 = record.u16() == 1;
            break;
        case Format: {
            const int id = record.u16();
            formatCodes.insert(id, record.unicodeString());
            break;
        }
        case ExtendedFormat:
            // The two bytes before the format id are passed over.
            record.skip(2);
            styleFormats << record.u16();
            break;
        case BoundSheet: {
            // Offset from the start of the stream to the sheet's BOF; readRows checks it against
            // the stream size.
            const quint32 offset = record.u32();
            record.skip(1);
            const quint8 kind = record.u8();
            const QString name = record.shortUnicodeString();
            if (kind == 0) { // a worksheet; charts and macro sheets hold no cells to import
                m_sheetNames << name;
                m_sheetOffsets << offset;
            }
            break;
        }
        case SharedStringTable: {
            // The four bytes before the unique-string count are passed over.
            record.skip(4);
            const quint32 unique = record.u32();
            // Every string takes at least three bytes: the count cannot be larger than that allows.
            m_sharedStrings.reserve(qMin<qsizetype>(unique, record.remaining() / 3));
            // Stops at the stated count or when the record's bytes run out, whichever comes first.
            for (quint32 i = 0; i < unique && record.remaining() > 0; ++i)
                m_sharedStrings << record.richExtendedString();
            break;
        }
        default:
            break;
        }
    }
}

QString XlsSpreadsheet::numberText(int style, double value, bool* lostDigits) const
{
    // A style outside the XF list, such as -1 or 40 of 30, falls back to the default NumberFormat.
    const NumberFormat format = style >= 0 && style < m_styles.size() ? m_styles.at(style) : NumberFormat();
    return format.text(value, m_date1904, lostDigits);
}

void XlsSpreadsheet::readRows(int index, const RowSink& sink) const
{
    // Both the index and the offset read from BOUNDSHEET are checked before a walk starts there.
    if (index < 0 || index >= m_sheetOffsets.size() || m_sheetOffsets.at(index) >= quint32(m_stream.size()))
        throwDamaged();
    BiffRecords records(m_stream, m_sheetOffsets.at(index));
    expectBeginning(records.next(), kWorksheet);
    SheetCells cells;
    const auto setNumber = [&](int row, int column, int style, double value) {
        bool lostDigits = false;
        const QString text = numberText(style, value, &lostDigits);
        cells.set(row, column, text, lostDigits);
    };
    int nested = 0;      // charts embedded in the sheet bring their own BOF..EOF
    int formulaRow = -1; // a formula whose text result follows in a STRING record
    int formulaColumn = -1;
    // If the records run out before the sheet's EOF, the loop ends and the cells met so far are
    // still handed on.
    while (!records.atEnd()) {
        BiffRecord record = records.next();
        const int type = record.type();
        if (type == BeginOfFile) {
            ++nested;
            continue;
        }
        if (type == EndOfFile) {
            // Post-decrement: an EOF at depth 0 is the sheet's own and ends it; any other closes
            // an embedded chart.
            if (nested-- == 0)
                break;
            continue;
        }
        if (nested > 0)
            continue;
        // A STRING record fills the cell of the formula just before it. One with no pending
        // formula is ignored, and either way the pending position is cleared.
        if (type == String) {
            if (formulaRow >= 0)
                cells.set(formulaRow, formulaColumn, record.unicodeString());
            formulaRow = -1;
            continue;
        }
        // Every other record type carries no cell value here and is skipped.
        if (type != LabelSst && type != Label && type != RString && type != Number && type != Rk &&
            type != MulRk && type != Formula && type != BoolErr)
            continue;
        const int row = record.u16();
        const int column = record.u16();
        if (type == MulRk) {
            // Pairs of style and RK from the first column on, then the last column.
            const qsizetype pairs = (record.remaining() - 2) / 6;
            for (qsizetype i = 0; i < pairs; ++i) {
                const int style = record.u16();
                setNumber(row, column + int(i), style, rkValue(record.u32()));
            }
            continue;
        }
        // Every remaining type has the style index right after row and column.
        const int style = record.u16();
        switch (type) {
        case LabelSst: {
            const quint32 string = record.u32();
            // An index past the shared string table is damage, not an empty cell.
            if (string >= quint32(m_sharedStrings.size()))
                throwDamaged();
            cells.set(row, column, m_sharedStrings.at(qsizetype(string)));
            break;
        }
        case Label:
        case RString:
            cells.set(row, column, record.unicodeString());
            break;
        case Number:
            setNumber(row, column, style, record.f64());
            break;
        case Rk:
            setNumber(row, column, style, rkValue(record.u32()));
            break;
        case BoolErr: {
            // A value byte, then a flag byte: a set flag means the value is an error code, a clear
            // flag means a boolean.
            const quint8 value = record.u8();
            cells.set(row, column,
                      record.u8() ? errorText(value)
                                  : (value ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
            break;
        }
        case Formula: {
            // The cached result: a double, or (marked by 0xFFFF in its last two bytes) a text
            // that follows in a STRING record, a boolean, an error or an empty text.
            const double number = [&] {
                // Reads the eight result bytes as a double through a copy, so the record still
                // stands at their start for the byte reads below.
                BiffRecord copy = record;
                return copy.f64();
            }();
            const quint8 kind = record.u8();
            record.skip(1);
            const quint8 value = record.u8();
            record.skip(3);
            const quint16 marker = record.u16();
            // Without the 0xFFFF marker the eight bytes are the double. With it, the first byte
            // picks the kind: 0 waits for the STRING record, 1 is a boolean, 2 an error, and any
            // other kind sets nothing.
            if (marker != 0xFFFF)
                setNumber(row, column, style, number);
            else if (kind == 0)
                formulaRow = row, formulaColumn = column;
            else if (kind == 1)
                cells.set(row, column, value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            else if (kind == 2)
                cells.set(row, column, errorText(value));
            break;
        }
        default:
            break;
        }
    }
    // Rows that stayed empty are not handed on; each row is moved out, so `cells` is spent
    // afterwards.
    for (auto& [number, row] : cells.rows)
        if (!row.isEmpty())
            sink(std::move(row));
}

} // namespace parvel
