#pragma once

#include "common/atomic_file.h"

#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPdfWriter;

namespace parvel {

class ReportRenderer;

// A PDF file written beside its target and put in its place only when it is complete: a failed
// write (a full disk, a missing folder) leaves no half file and whatever was at the path before
// unchanged, and gives the real reason ("磁盘空间不足", "无法写入…"). The PDF engine ignores
// failed writes, so they are checked by the AtomicFile it writes to.
class PdfFile
{
public:
    static constexpr int kResolution = 1200;

    PdfFile(const QString& path, const QString& title);
    ~PdfFile();
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    // Creates the temporary file beside the target; false with the reason.
    bool open(QString* error);
    // The device to paint the pages on, after open().
    QPagedPaintDevice& device();
    // True once a write has failed (writes reach the file in blocks); the reason in `error`.
    bool failed(QString* error) const;
    // After the painter has ended: replaces the target with the finished file; false with the
    // reason (the temporary file is removed, the target left as it was).
    bool commit(QString* error);

    // The whole report into a PDF file at `path`, as above.
    static bool write(const ReportRenderer& renderer, const QString& path, QString* error);

private:
    QString m_title;
    AtomicFile m_file;
    // Declared after the file: the writer goes first.
    std::unique_ptr<QPdfWriter> m_writer;
};

} // namespace parvel
