/*
 * Streams one sheet of text cells into an .xlsx file with libxlsxwriter in constant-memory mode.
 * The workbook is written to a reserved temporary file in the target's folder, and that file is
 * renamed over the target only after a successful close and disk sync. open reserves the name and
 * creates the workbook, the sheet and a text format. writeRow is then called once per row, top to
 * bottom, and commit closes, syncs and renames. The first cell failure is kept in m_error: later
 * writeRow calls refuse, and commit reports it. discard closes any open workbook and deletes the
 * temporary file; open, the failing paths and the destructor all call it.
 */
#include "spreadsheet/xlsx_writer.h"

#include "common/atomic_file.h"
#include "common/file_failure.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <filesystem>
#include <xlsxwriter.h>

namespace parvel {

namespace {

// What the user is told when a cell is refused; the library's own text goes to the log.
QString cellFailure(lxw_error result, int row, int column)
{
    // The library gives one code for both row and column overflow, so the indices are compared
    // with its limits to tell which was hit.
    if (result == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE && row >= int(LXW_ROW_MAX))
        return QStringLiteral("行数超过 Excel 工作表的上限（%1 行）").arg(LXW_ROW_MAX);
    if (result == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE && column >= int(LXW_COL_MAX))
        return QStringLiteral("列数超过 Excel 工作表的上限（%1 列）").arg(LXW_COL_MAX);
    if (result == LXW_ERROR_MEMORY_MALLOC_FAILED)
        return QStringLiteral("内存不足");
    // Any other failure names the cell 1-based: row 0, column 2 reads as 第 1 行第 3 列.
    return QStringLiteral("第 %1 行第 %2 列不能写入").arg(row + 1).arg(column + 1);
}

} // namespace

struct XlsxWriter::Workbook
{
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    lxw_format* text = nullptr;
    // Owns the encoded folder path, because the workbook options keep only a pointer into it,
    // which must stay valid while the workbook lives.
    QByteArray tmpdir;
};

XlsxWriter::XlsxWriter() = default;

XlsxWriter::~XlsxWriter()
{
    discard();
}

bool XlsxWriter::open(const QString& path, const QString& sheetName, QString* error)
{
    // A workbook from an earlier open is closed and its temporary file removed before the new one
    // is reserved.
    discard();
    m_path = path;
    const QFileInfo target(path);
    // The temporary name is reserved in the target's folder, so the final rename stays there.
    QTemporaryFile reserve(
        target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.part").arg(target.fileName())));
    // Auto-removal is off so the reserved file outlives `reserve`; discard deletes it instead.
    reserve.setAutoRemove(false);
    if (!reserve.open()) {
        *error = QStringLiteral("文件【%1】不能写入：%2").arg(path, fileWriteFailure(path, reserve));
        return false;
    }
    m_temporary = reserve.fileName();
    // Only the name is needed; the library reopens the file by that name.
    reserve.close();
    m_book = std::make_unique<Workbook>();
    m_book->tmpdir = QFile::encodeName(target.absolutePath());
    lxw_workbook_options options{};
    // Constant memory flushes each row as it is written, so rows must arrive in order; its scratch
    // files go to tmpdir, the target's folder.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_book->tmpdir.data();
    m_book->book = workbook_new_opt(QFile::encodeName(m_temporary).constData(), &options);
    if (m_book->book)
        m_book->sheet = workbook_add_worksheet(m_book->book, sheetName.toUtf8().constData());
    // This covers a failed workbook_new_opt too, since the sheet then stays null.
    if (!m_book->sheet) {
        *error = QStringLiteral("文件【%1】不能写入").arg(path);
        discard();
        return false;
    }
    m_book->text = workbook_add_format(m_book->book);
    // "@" is Excel's text number format, so digit strings keep their leading zeros.
    format_set_num_format(m_book->text, "@");
    m_row = 0;
    m_error.clear();
    return true;
}

void XlsxWriter::setColumnWidth(int column, int pixels)
{
    if (m_book && m_book->sheet)
        worksheet_set_column_pixels(m_book->sheet, lxw_col_t(column), lxw_col_t(column), uint32_t(pixels),
                                    m_book->text);
}

bool XlsxWriter::writeRow(const QStringList& cells)
{
    if (!m_book || !m_book->sheet || !m_error.isEmpty())
        return false;
    for (int column = 0; column < cells.size(); ++column) {
        const QString& text = cells.at(column);
        if (text.isEmpty())
            continue;
        // The cut counts UTF-16 units and is made before encoding to UTF-8.
        const QByteArray utf8 = text.left(kMaxCellText).toUtf8();
        const lxw_error result = worksheet_write_string(m_book->sheet, lxw_row_t(m_row), lxw_col_t(column),
                                                        utf8.constData(), m_book->text);
        if (result != LXW_NO_ERROR) {
            qWarning().noquote() << "xlsx" << m_path << "row" << m_row + 1 << "column" << column + 1 << ":"
                                 << lxw_strerror(result);
            m_error = cellFailure(result, m_row, column);
            return false;
        }
    }
    // The row advances only when every cell was accepted.
    ++m_row;
    return true;
}

bool XlsxWriter::commit(QString* error)
{
    if (!m_book || !m_book->book) {
        *error = QStringLiteral("文件【%1】不能写入").arg(m_path);
        return false;
    }
    // Cleared so closeErrno reflects only what workbook_close set.
    errno = 0;
    const lxw_error result = workbook_close(m_book->book);
    const int closeErrno = errno;
    // workbook_close frees the workbook whatever it returns, so the pointer is cleared to keep
    // discard from closing it again.
    m_book->book = nullptr;
    // A cell failure is reported ahead of any close error.
    if (!m_error.isEmpty()) {
        *error = QStringLiteral("文件【%1】没有写完：%2").arg(m_path, m_error);
        discard();
        return false;
    }
    if (result != LXW_NO_ERROR) {
        qWarning().noquote() << "xlsx" << m_path << ":" << lxw_strerror(result);
        // The cause is read while the unfinished file still fills the disk.
        *error =
            QStringLiteral("文件【%1】没有写完：%2").arg(m_path, fileWriteFailure(m_temporary, closeErrno));
        discard();
        return false;
    }
    QString cause;
    std::error_code failure;
    // The rename is tried only after the sync succeeds; when the sync fails, cause is set and
    // `failure` stays empty.
    if (syncFileToDisk(m_temporary, &cause))
        std::filesystem::rename(std::filesystem::path(m_temporary.toStdU16String()),
                                std::filesystem::path(m_path.toStdU16String()), failure);
    if (failure)
        cause = fileWriteFailure(m_path, failure.value());
    if (!cause.isEmpty()) {
        *error = QStringLiteral("文件【%1】不能写入：%2").arg(m_path, cause);
        discard();
        return false;
    }
    // Cleared so a later discard does not touch the name the file no longer has.
    m_temporary.clear();
    m_book.reset();
    return true;
}

void XlsxWriter::discard()
{
    if (m_book && m_book->book) {
        // Closing is the only way to free the workbook; its file goes right after.
        workbook_close(m_book->book);
    }
    m_book.reset();
    if (!m_temporary.isEmpty())
        QFile::remove(m_temporary);
    m_temporary.clear();
}

} // namespace parvel
