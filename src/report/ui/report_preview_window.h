#pragma once

#include "report/report_renderer.h"

#include <QDialog>
#include <QImage>
#include <functional>

class QLabel;
class QListWidget;
class QPrinter;
class QScrollArea;
class QToolButton;

namespace parvel {

class Database;

// The preview of a report: its pages as they will be printed (the form image is never part of
// them), zoom, page navigation, the paper size, printing through the system print dialog with
// the printer last chosen proposed, "导出PDF", and the list of texts that do not fit their boxes.
class ReportPreviewWindow : public QDialog
{
    Q_OBJECT

public:
    // Asks for the PDF file name; empty = cancelled. Tests replace the file dialog.
    using FileChooser = std::function<QString(QWidget* parent)>;

    static constexpr double kMinZoom = 0.25;
    static constexpr double kMaxZoom = 4.0;

    // `config` keeps the printer last chosen under `billName`; may be null (nothing remembered).
    ReportPreviewWindow(ReportRenderer renderer, const Database* config, const QString& billName,
                        QWidget* parent = nullptr);

    int currentPage() const { return m_page; }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void showPage(int index);
    void setFileChooser(FileChooser choose) { m_chooseFile = std::move(choose); }
    // A picture shown under the pages on screen only (a scanned form under the values printed
    // into it), at 96 dots per inch with its top-left corner on the paper's: the form lies where
    // the paper is, and the values move by the page's margins (the offset), so the preview shows
    // what the paper will. Printing and the PDF export never include it.
    void setUnderlay(const QImage& image);
    // The page as shown, underlay included, at the zoom.
    QImage shownPage() const;

    // The paper as shown: "纸张：220.0 × 127.0 毫米".
    QString paperText() const;
    // "内容超出打印框：收件人地址" lines.
    QStringList overflowLines() const { return m_overflowLines; }

    // Prints every page on the printer (prepared for full-page printing here) and remembers it.
    bool printTo(QPrinter& printer);
    // Writes the pages to a PDF file (beside it first, renamed when complete) and says where it
    // went, or why it failed.
    bool exportPdf(const QString& path);

    // Prints through the system print dialog, the printer last chosen proposed.
    void print();

private:
    void exportWithChooser();
    void updatePage();

    ReportRenderer m_renderer;
    const Database* m_config = nullptr;
    QString m_billName;
    FileChooser m_chooseFile;
    int m_page = 0;
    double m_zoom = 1.0;
    QStringList m_overflowLines;
    QImage m_underlay;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_pageView = nullptr;
    QLabel* m_pageLabel = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QListWidget* m_overflow = nullptr;
};

} // namespace parvel
