#pragma once

#include <QSaveFile>
#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPdfWriter;

namespace parvel {

class ReportRenderer;

// A PDF file written beside its target and put in its place only when it is complete: a failed
// write (a full disk, a missing folder) leaves no half file and whatever was at the path before
// unchanged, and gives the real reason ("磁盘空间不足", "无法写入…"). The PDF engine ignores
// failed writes and QSaveFile alone renames a file whose last buffered bytes never reached the
// disk, so writes reach the file unbuffered by it, in blocks, each one checked.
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
    class CheckedWrites;

    QString m_path;
    QString m_title;
    QSaveFile m_file;
    std::unique_ptr<CheckedWrites> m_device;
    std::unique_ptr<QPdfWriter> m_writer;
};

} // namespace parvel
