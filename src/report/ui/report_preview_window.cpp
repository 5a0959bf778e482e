/*
 * Shows a ReportRenderer's pages in a dialog and prints or exports them. The toolbar buttons call
 * setZoom and showPage, which clamp the zoom or page index and then call updatePage; updatePage
 * renders the current page through shownPage and refreshes the labels and navigation buttons. The
 * underlay is composited only inside shownPage, so printTo and exportPdf never see it. print
 * proposes the printer remembered in LastPrinterStore and hands the accepted printer to printTo,
 * which stores the choice again. The text-overflow list is computed once, in the constructor.
 */
#include "report/ui/report_preview_window.h"

#include "report/last_printer_store.h"
#include "report/overflow_check.h"
#include "report/pdf_file.h"
#include "report/ui/report_printer.h"
#include "shell/ui/dialog_inputs.h"
#include "shell/ui/tip_window.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtDebug>
#include <exception>

namespace parvel {

namespace {

// Factor for one zoom click, so one click in and one click out return to the same zoom. From 1.0,
// six clicks in give about 3.81; a seventh would give about 4.77, which setZoom clamps to
// kMaxZoom.
constexpr double kZoomStep = 1.25;

// The button belongs to the bar and is appended at the end, so the toolbar's order is the order of
// these calls in the constructor.
QToolButton* toolButton(QToolBar* bar, const QString& name, const QString& caption)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(button);
    return button;
}

} // namespace

ReportPreviewWindow::ReportPreviewWindow(ReportRenderer renderer, const Database* config,
                                         const QString& billName, QWidget* parent)
    : QDialog(parent), m_renderer(std::move(renderer)), m_config(config), m_billName(billName)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("打印预览 - %1").arg(m_renderer.layout().name));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    QToolButton* print = toolButton(bar, QStringLiteral("PrintButton"), QStringLiteral("打印"));
    QToolButton* pdf = toolButton(bar, QStringLiteral("PdfButton"), QStringLiteral("导出PDF"));
    bar->addSeparator();
    QToolButton* zoomOut = toolButton(bar, QStringLiteral("ZoomOut"), QStringLiteral("缩小"));
    m_zoomLabel = new QLabel(bar);
    m_zoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
    m_zoomLabel->setMinimumWidth(48);
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_zoomLabel);
    QToolButton* zoomIn = toolButton(bar, QStringLiteral("ZoomIn"), QStringLiteral("放大"));
    bar->addSeparator();
    QToolButton* first = toolButton(bar, QStringLiteral("FirstPage"), QStringLiteral("首页"));
    m_previous = toolButton(bar, QStringLiteral("PreviousPage"), QStringLiteral("上一页"));
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("PageLabel"));
    m_pageLabel->setMinimumWidth(80);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_pageLabel);
    m_next = toolButton(bar, QStringLiteral("NextPage"), QStringLiteral("下一页"));
    QToolButton* last = toolButton(bar, QStringLiteral("LastPage"), QStringLiteral("末页"));
    bar->addSeparator();
    // The paper text is set once here, and nothing in this class updates it later.
    auto* paper = new QLabel(paperText(), bar);
    paper->setObjectName(QStringLiteral("PaperLabel"));
    bar->addWidget(paper);
    bar->addSeparator();
    QToolButton* close = toolButton(bar, QStringLiteral("CloseButton"), QStringLiteral("关闭"));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("PageArea"));
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // Created without a parent; setWidget makes the scroll area its owner.
    m_pageView = new QLabel;
    m_pageView->setObjectName(QStringLiteral("PageView"));
    m_scroll->setWidget(m_pageView);

    // The overflow check runs once, on the renderer as passed in; the list is hidden when nothing
    // overflows.
    for (const TextOverflow& overflow : findTextOverflow(m_renderer))
        m_overflowLines << QStringLiteral("内容超出打印框：%1").arg(overflow.name);
    m_overflow = new QListWidget(this);
    m_overflow->setObjectName(QStringLiteral("OverflowList"));
    m_overflow->addItems(m_overflowLines);
    m_overflow->setMaximumHeight(80);
    m_overflow->setVisible(!m_overflowLines.isEmpty());
    m_overflow->setStyleSheet(QStringLiteral("color: #C00000;"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_overflow);

    connect(print, &QToolButton::clicked, this, &ReportPreviewWindow::print);
    connect(pdf, &QToolButton::clicked, this, &ReportPreviewWindow::exportWithChooser);
    // The zoom buttons can multiply past the limits freely, because setZoom clamps the result.
    connect(zoomIn, &QToolButton::clicked, this, [this] { setZoom(m_zoom * kZoomStep); });
    connect(zoomOut, &QToolButton::clicked, this, [this] { setZoom(m_zoom / kZoomStep); });
    connect(first, &QToolButton::clicked, this, [this] { showPage(0); });
    // Stepping past either end is harmless: showPage clamps, and updatePage also disables the
    // button at that end.
    connect(m_previous, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    // With no pages this asks for page -1, which showPage clamps to 0.
    connect(last, &QToolButton::clicked, this, [this] { showPage(m_renderer.pageCount() - 1); });
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    // Default file chooser; setFileChooser can replace it, for example with one that returns a
    // fixed path.
    m_chooseFile = [](QWidget* owner) {
        return chooseFileToSave(owner, QStringLiteral("ExportPdf"), QStringLiteral("导出PDF"),
                                QStringLiteral("PDF 文件 (*.pdf)"), QString(), Overwrite::AskedByChooser);
    };
    resize(1000, 700);
    // Renders the first page and sets the labels and button states, so the dialog never opens with
    // an empty view.
    updatePage();
}

QString ReportPreviewWindow::paperText() const
{
    const ReportPage& page = m_renderer.layout().page;
    return QStringLiteral("纸张：%1 × %2 毫米")
        .arg(page.paperWidth().toMm(), 0, 'f', 1)
        .arg(page.paperHeight().toMm(), 0, 'f', 1);
}

void ReportPreviewWindow::setZoom(double zoom)
{
    // Clamps to [kMinZoom, kMaxZoom]; for example 4.0 × 1.25 = 5.0 becomes 4.0.
    m_zoom = qBound(kMinZoom, zoom, kMaxZoom);
    updatePage();
}

void ReportPreviewWindow::showPage(int index)
{
    // The upper bound is at least 0, so an empty report still gives a valid range. With 3 pages,
    // index 5 becomes 2 and index -1 becomes 0.
    m_page = qBound(0, index, qMax(0, m_renderer.pageCount() - 1));
    updatePage();
}

void ReportPreviewWindow::setUnderlay(const QImage& image)
{
    m_underlay = image;
    updatePage();
}

QImage ReportPreviewWindow::shownPage() const
{
    // Renders at device pixels: at zoom 2 on a screen with ratio 1.5, dotsPerInch is 3 ×
    // kPixelsPerInch, so the page stays sharp on high-DPI screens.
    const double ratio = devicePixelRatioF();
    const double dotsPerInch = Length::kPixelsPerInch * m_zoom * ratio;
    QImage image = m_renderer.pageImage(m_page, dotsPerInch);
    if (!m_underlay.isNull()) {
        // Multiplied onto the white page: the values stay black, the paper takes the picture.
        const double dotsPerMm = dotsPerInch / Length::kMillimetresPerInch;
        // The underlay's pixels are read as 96 dpi, converted to millimetres and then to page
        // dots, so it scales with the page at any zoom and is anchored at the paper's top-left
        // corner.
        const QRectF target(0, 0, Length::px96(m_underlay.width()).toMm() * dotsPerMm,
                            Length::px96(m_underlay.height()).toMm() * dotsPerMm);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_underlay);
    }
    // With the ratio set, the label shows the image at its logical size (device pixels / ratio)
    // and not enlarged.
    image.setDevicePixelRatio(ratio);
    return image;
}

void ReportPreviewWindow::updatePage()
{
    const QImage image = shownPage();
    m_pageView->setPixmap(QPixmap::fromImage(image));
    // Resizes the label to the new pixmap so the scroll area's scroll range follows the zoom.
    m_pageView->adjustSize();
    m_pageLabel->setText(QStringLiteral("第 %1 / %2 页").arg(m_page + 1).arg(m_renderer.pageCount()));
    m_zoomLabel->setText(QStringLiteral("%1%").arg(qRound(m_zoom * 100)));
    // With zero or one page, both the previous and next buttons are disabled.
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < m_renderer.pageCount());
}

void ReportPreviewWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    QString last;
    // If the stored printer cannot be read, this is only logged and the dialog opens with the
    // default printer.
    try {
        if (m_config)
            last = LastPrinterStore(*m_config).read(m_billName);
    } catch (const std::exception& e) {
        qWarning().noquote() << "preview: last printer not read:" << e.what();
    }
    // The remembered name is proposed only while the system still has a printer of that name.
    if (!last.isEmpty() && !QPrinterInfo::printerInfo(last).isNull())
        printer.setPrinterName(last);
    // Sets the report's page layout before the dialog opens, so the dialog starts with the
    // report's paper.
    printer.setPageLayout(ReportRenderer::pageLayout(m_renderer.layout().page));
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    // printTo shows its own failure tip, so its result is not needed here.
    if (dialog.exec() == QDialog::Accepted)
        printTo(printer);
}

bool ReportPreviewWindow::printTo(QPrinter& printer)
{
    // Runs after the dialog, so full-page printing, the document name and grayscale replace
    // whatever the dialog set for these.
    ReportPrinter::prepare(printer, m_renderer.layout().name);
    QString error;
    // On failure the reason is shown and nothing is remembered.
    if (!m_renderer.print(printer, &error)) {
        showTip(TipKind::Asterisk, QStringLiteral("打印不成功：%1").arg(error));
        return false;
    }
    // Only native printer output is remembered (not PDF-format output), and only when a
    // configuration database was given.
    if (m_config && printer.outputFormat() == QPrinter::NativeFormat) {
        // The pages have already printed, so a failure to store the name is only logged and true
        // is still returned.
        try {
            LastPrinterStore(*m_config).write(m_billName, printer.printerName());
        } catch (const std::exception& e) {
            qWarning().noquote() << "preview: last printer not stored:" << e.what();
        }
    }
    return true;
}

void ReportPreviewWindow::exportWithChooser()
{
    // A missing chooser is treated the same as a cancelled choice.
    const QString path = m_chooseFile ? m_chooseFile(this) : QString();
    if (!path.isEmpty())
        exportPdf(path);
}

bool ReportPreviewWindow::exportPdf(const QString& path)
{
    QString error;
    // On failure the tip carries the reason that PdfFile::write filled in. On success the path is
    // shown with native separators.
    if (!PdfFile::write(m_renderer, path, &error)) {
        showTip(TipKind::Asterisk, QStringLiteral("导出PDF不成功：%1").arg(error));
        return false;
    }
    showTip(TipKind::Asterisk, QStringLiteral("已导出PDF：%1").arg(QDir::toNativeSeparators(path)));
    return true;
}

} // namespace parvel
