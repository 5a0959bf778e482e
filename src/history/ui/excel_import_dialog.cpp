/*
 * Lets the user map worksheet columns onto waybill fields and imports the data rows through
 * ExcelImport. Opening a workbook fills the sheet box. Choosing a sheet loads it into
 * SheetGridModel and refills the header-row box with a guess. Choosing a header row recalls a
 * remembered mapping, or guesses one, and sets every mapping box from it. Any change to a box
 * recounts the preview. Signal blockers stop these steps from re-entering one another while boxes
 * are refilled. The import keeps the window live and checks a stop flag between batches; done()
 * saves the size and the remember option unless rows are still going in.
 */
#include "history/ui/excel_import_dialog.h"

#include "db/data_module.h"
#include "db/sql_error.h"
#include "history/excel_import.h"
#include "history/import_format_memory.h"
#include "history/import_header_guess.h"
#include "history/ui/mapping_combo_box.h"
#include "history/ui/sheet_grid_model.h"
#include "shell/app_context.h"
#include "shell/layout_store.h"
#include "shell/ui/button_panel.h"
#include "shell/ui/dialog_inputs.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/tip_window.h"
#include "spreadsheet/spreadsheet_error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <QtDebug>
#include <memory>
#include <vector>

namespace parvel {

const QString ExcelImportDialog::kLayoutKey = QStringLiteral("Excel导入");

namespace {

// The layout row's slot that holds the 记忆导入格式 choice.
constexpr int kRememberSlot = 0;
constexpr int kBoxesPerLine = 5;
// Only the first three sheets of a workbook are offered.
constexpr int kSheetsOffered = 3;
const QString kSheetMark = QStringLiteral("$");

QLabel* namedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The boxes in the order they are shown: 收件人 DW1..DW15, 寄件人 ZY1..ZY15, then the others.
QList<ImportField> shownFields()
{
    QList<ImportField> shown;
    // The loop runs by field number rather than in importFields() order, so DW10 comes after DW9
    // whatever order the list has. Fields with no group are added after all DW and ZY boxes.
    for (const QString& prefix : {QStringLiteral("DW"), QStringLiteral("ZY")})
        for (int number = 1; number <= 15; ++number)
            for (const ImportField& field : importFields())
                if (field.box == prefix + QString::number(number))
                    shown << field;
    for (const ImportField& field : importFields())
        if (importFieldGroup(field.box).isEmpty())
            shown << field;
    return shown;
}

} // namespace

ExcelImportDialog::ExcelImportDialog(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fexcdr"));
    setWindowTitle(QStringLiteral("Excel导入"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);

    auto* top = new QHBoxLayout;
    top->addWidget(namedLabel(QStringLiteral("文档路径"), this));
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("Edit1"));
    m_path->setReadOnly(true);
    top->addWidget(m_path, 1);
    auto* browseButton = new QPushButton(QStringLiteral("浏览文件"), this);
    browseButton->setObjectName(QStringLiteral("LL"));
    browseButton->setAutoDefault(false);
    top->addWidget(browseButton);
    top->addSpacing(12);
    top->addWidget(namedLabel(QStringLiteral("工作表"), this));
    m_sheets = new QComboBox(this);
    m_sheets->setObjectName(QStringLiteral("ComboBox1"));
    m_sheets->setMinimumWidth(140);
    top->addWidget(m_sheets);
    top->addSpacing(12);
    top->addWidget(namedLabel(QStringLiteral("表头"), this));
    m_headerRow = new QComboBox(this);
    m_headerRow->setObjectName(QStringLiteral("HeaderRow"));
    top->addWidget(m_headerRow);
    top->addSpacing(12);
    m_remember = new QCheckBox(QStringLiteral("记忆导入格式"), this);
    m_remember->setObjectName(QStringLiteral("CheckBox1"));
    top->addWidget(m_remember);

    m_model = new SheetGridModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->horizontalHeader()->setDefaultSectionSize(110);
    m_grid->horizontalHeader()->setMinimumSectionSize(4);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(buildMappingBoxes());
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(m_grid);
    splitter->addWidget(scroll);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    auto* status = new QHBoxLayout;
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("Preview"));
    status->addWidget(m_preview, 1);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    status->addWidget(m_progress, 1);

    auto* panel = new ButtonPanel(this);
    m_import = panel->addButton(QStringLiteral("DR"), QStringLiteral("导入(E)"));
    m_stop = panel->addButton(QStringLiteral("TZ"), QStringLiteral("停 止(S)"));
    m_quit = panel->addButton(QStringLiteral("TC"), QStringLiteral("退 出(C)"));
    panel->placeAtRight({m_import, m_stop, m_quit}, ButtonPanel::kRightButtonsInset + 72);
    m_stop->setEnabled(false);
    m_import->setShortcut(QKeySequence(QStringLiteral("Alt+E")));
    m_quit->setShortcut(QKeySequence(QStringLiteral("Alt+C")));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(6, 0, 6, 0);
    body->addLayout(top);
    body->addWidget(splitter, 1);
    body->addLayout(status);
    layout->addLayout(body, 1);
    layout->addWidget(panel);

    connect(browseButton, &QPushButton::clicked, this, &ExcelImportDialog::browse);
    connect(m_sheets, &QComboBox::currentIndexChanged, this, &ExcelImportDialog::loadSheet);
    connect(m_headerRow, &QComboBox::currentIndexChanged, this, &ExcelImportDialog::headerRowChosen);
    connect(m_import, &QPushButton::clicked, this, &ExcelImportDialog::import);
    connect(m_stop, &QPushButton::clicked, this, [this] { m_stopAsked = true; });
    connect(m_quit, &QPushButton::clicked, this, &QDialog::reject);

    int width = kDesignWidth;
    int height = kDesignHeight;
    bool remember = true;
    try {
        const LayoutRow row = LayoutStore(m_context.data()->config()).read(kLayoutKey);
        width = row.width() > 0 ? row.width() : width;
        height = row.height() > 0 ? row.height() : height;
        // An unset slot counts as on, so the first run starts with remembering enabled.
        remember = row.slot(kRememberSlot).isEmpty() || row.slotBool(kRememberSlot);
    } catch (const std::exception& e) {
        // When the read fails, the design size is used and remembering stays on.
        qWarning().noquote() << "excel import: layout not read:" << e.what();
    }
    resize(width, height);
    m_remember->setChecked(remember);
    // With no sheet loaded, every box gets only the blank entry and the preview counts zero.
    fillMappingBoxes({});
}

void ExcelImportDialog::run(AppContext& context, QWidget* parent)
{
    {
        // Scoped so that the dialog, its model and its workbook are destroyed before malloc_trim
        // runs.
        ExcelImportDialog dialog(context, parent);
        dialog.exec();
    }
#ifdef __GLIBC__
    // The sheet's rows are gone: hand the memory they took back to the system.
    malloc_trim(0);
#endif
}

QWidget* ExcelImportDialog::buildMappingBoxes()
{
    m_columns = new QStringListModel(this);
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    QMap<QString, QGridLayout*> groups;
    // Counts the boxes already placed in each group; that count gives the grid position of the
    // next box.
    QMap<QString, int> placed;
    for (const ImportField& field : shownFields()) {
        const QString group = importFieldGroup(field.box);
        if (!groups.contains(group)) {
            auto* box = new QGroupBox(group, area);
            // The box with an empty group is named GroupBox3, the 收件人资料 box is GroupBox1, and any
            // other group box is GroupBox2.
            box->setObjectName(group.isEmpty()                         ? QStringLiteral("GroupBox3")
                               : group == QStringLiteral("收件人资料") ? QStringLiteral("GroupBox1")
                                                                       : QStringLiteral("GroupBox2"));
            groups.insert(group, new QGridLayout(box));
            column->addWidget(box);
        }
        const int index = placed[group]++;
        auto* combo = new MappingComboBox(area);
        combo->setObjectName(field.box);
        combo->setMinimumWidth(64);
        // Sized by a few characters, never by measuring every column of a wide sheet.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(6);
        // All boxes share this one model, so the single setStringList in fillMappingBoxes updates
        // every box at once.
        combo->setModel(m_columns);
        QGridLayout* grid = groups.value(group);
        grid->addWidget(namedLabel(field.label, area), index / kBoxesPerLine, (index % kBoxesPerLine) * 2);
        grid->addWidget(combo, index / kBoxesPerLine, (index % kBoxesPerLine) * 2 + 1);
        m_boxes.insert(field.box, combo);
        // fillMappingBoxes blocks these signals while it sets all the boxes, then recounts the
        // preview once.
        connect(combo, &QComboBox::currentIndexChanged, this, &ExcelImportDialog::updatePreview);
    }
    column->addStretch(1);
    return area;
}

void ExcelImportDialog::browse()
{
    const QString path =
        chooseFileToOpen(this, QStringLiteral("OpenDialog"), QStringLiteral("请选择要导入的EXCEL文件"),
                         QStringLiteral("Microsoft Excel (*.xls *.xlsx *.csv);;所有文件(*.*)"),
                         QCoreApplication::applicationDirPath());
    if (!path.isEmpty())
        openWorkbook(path);
}

bool ExcelImportDialog::openWorkbook(const QString& path)
{
    // The workbook is opened into a local first, so a failed open leaves the workbook already
    // shown in place.
    std::unique_ptr<Spreadsheet> book;
    try {
        book = Spreadsheet::open(path);
    } catch (const SpreadsheetError& error) {
        showTip(TipKind::Asterisk, error.message());
        return false;
    }
    m_book = std::move(book);
    m_path->setText(path);
    // Blocked so that clearing and refilling the box does not call loadSheet at each change;
    // loadSheet is called once below.
    const QSignalBlocker blocker(m_sheets);
    m_sheets->clear();
    for (const QString& name : m_book->sheetNames().mid(0, kSheetsOffered))
        m_sheets->addItem(name + kSheetMark);
    // A workbook with no sheets leaves no current sheet, and loadSheet then shows an empty grid.
    m_sheets->setCurrentIndex(m_sheets->count() > 0 ? 0 : -1);
    loadSheet();
    return true;
}

void ExcelImportDialog::loadSheet()
{
    // The old rows are cleared first, so a sheet that fails to read leaves an empty grid rather
    // than the previous sheet.
    m_model->setRows({});
    if (m_book && m_sheets->currentIndex() >= 0) {
        try {
            m_model->setSheet(m_book.get(), m_sheets->currentIndex());
        } catch (const SpreadsheetError& error) {
            showTip(TipKind::Asterisk, error.message());
        }
    }
    m_grid->setColumnWidth(0, 10);
    const QSignalBlocker blocker(m_headerRow);
    m_headerRow->clear();
    // The header choices are the sheet's first kHeaderRowsOffered rows, labelled 1-based: a row
    // numbered 0 reads 第1行.
    const SheetRows first = m_model->firstRows(kHeaderRowsOffered);
    for (const SheetRow& row : first)
        m_headerRow->addItem(QStringLiteral("第%1行").arg(row.number() + 1));
    // The signal is blocked here, so headerRowChosen() is called directly below.
    m_headerRow->setCurrentIndex(m_headerRow->count() > 0 ? guessHeaderRow(first) : -1);
    headerRowChosen();
}

void ExcelImportDialog::headerRowChosen()
{
    // qMax falls back to row 0 when the header box is empty.
    m_model->setHeaderRow(qMax(0, m_headerRow->currentIndex()));
    m_grid->setColumnWidth(0, 10);
    const QStringList headers = m_model->headers();
    std::optional<ImportMapping> chosen;
    // A remembered mapping is looked up only when remembering is on and the header row has
    // headers. When remembering is off, or nothing is remembered for these headers, the guess made
    // from the headers is used.
    if (m_remember->isChecked() && !headers.isEmpty())
        chosen = ImportFormatMemory(formatFile()).recall(headers);
    fillMappingBoxes(chosen.value_or(guessImportMapping(headers)));
}

void ExcelImportDialog::fillMappingBoxes(const ImportMapping& chosen)
{
    // Entry 0 is blank (no column) and entry n is "An" for sheet column n, so a box's index equals
    // its column number. A sheet of three columns gives "", A1, A2, A3.
    QStringList entries{QString()};
    for (int n = 1; n <= m_model->sheetColumnCount(); ++n)
        entries << QStringLiteral("A%1").arg(n);
    // Every box is blocked during the refill, so updatePreview runs once at the end rather than
    // once per box. The blockers are released when the vector goes out of scope.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QComboBox* box : std::as_const(m_boxes))
        blockers.push_back(std::make_unique<QSignalBlocker>(box));
    m_columns->setStringList(entries);
    for (auto it = m_boxes.begin(); it != m_boxes.end(); ++it) {
        const int column = chosen.value(it.key());
        // A column that is missing (0) or beyond this sheet's width falls back to the blank entry.
        it.value()->setCurrentIndex(column > 0 && column < entries.size() ? column : 0);
    }
    updatePreview();
}

ImportMapping ExcelImportDialog::mapping() const
{
    ImportMapping chosen;
    // Blank boxes are left out, so the mapping holds only chosen fields, and its size is the field
    // count shown in the preview.
    for (auto it = m_boxes.begin(); it != m_boxes.end(); ++it)
        if (it.value()->currentIndex() > 0)
            chosen.insert(it.key(), it.value()->currentIndex());
    return chosen;
}

void ExcelImportDialog::updatePreview()
{
    const ImportMapping chosen = mapping();
    const int waybills = m_model->waybillCount(chosen);
    const int fields = int(chosen.size());
    m_preview->setText(QStringLiteral("将导入%1条快递单，已选择%2个栏目").arg(waybills).arg(fields));
}

void ExcelImportDialog::import()
{
    const ImportMapping chosen = mapping();
    if (!confirmLostDigits(chosen))
        return;
    // An unmapped XT1 box asks for one more confirmation before going on.
    if (chosen.value(QStringLiteral("XT1")) <= 0 &&
        !showTip(TipKind::Question,
                 QStringLiteral("没有选择报表名称一栏：导入的快递单没有快递模板，以后不能重新打印，"
                                "仍要导入吗?")))
        return;
    if (!showTip(TipKind::Question, QStringLiteral("您确认要导入Excel到快递单记录吗?")))
        return;
    const int total = m_model->waybillCount(chosen);
    // The total is counted once, before the run, to set the bar's range; it is at least 1 to avoid
    // the 0..0 busy bar.
    m_progress->setRange(0, qMax(1, total));
    m_progress->setValue(0);
    QString failure;
    setImporting(true);
    try {
        // Between batches the window goes on: it repaints, and "停止" (or closing it) is heard.
        // The rows are read again from the workbook as they go in, a batch at a time.
        const auto produce = [this](const ExcelImport::RowSink& sink) { m_model->forEachDataRow(sink); };
        ExcelImport(m_context.data()->main(), m_context.currentUserCode())
            .runRows(produce, total, chosen, QFileInfo(m_path->text()).fileName(), m_sheets->currentText(),
                     [this](int done, int) {
                         m_progress->setValue(done);
                         // processEvents lets clicks on 停止 and a close reach m_stopAsked. Throwing
                         // from this callback is how runRows is abandoned.
                         QCoreApplication::processEvents();
                         if (m_stopAsked)
                             throw ImportCancelled();
                     });
    } catch (const ImportCancelled&) {
        setImporting(false);
        m_progress->setValue(0);
        showTip(TipKind::Asterisk, QStringLiteral("Excel导入已停止，没有导入快递单"));
        return;
    } catch (const ImportValueError& error) {
        // Value errors and sheet errors show their own message. Database errors are logged and
        // shown only as a plain failure.
        failure = QStringLiteral("Excel导入不成功：") + error.message();
    } catch (const SpreadsheetError& error) {
        failure = QStringLiteral("Excel导入不成功：") + error.message();
    } catch (const SqlError& error) {
        qWarning().noquote() << "excel import:" << error.what();
        failure = QStringLiteral("Excel导入不成功");
    }
    // Reached after success or after any of the three failures; a cancel has already returned
    // above.
    setImporting(false);
    if (failure.isEmpty()) {
        // The mapping is remembered only after a successful import of a non-empty sheet. If saving
        // it fails, this is only logged and the import stands.
        if (m_remember->isChecked() && m_model->sheetRowCount() > 0 &&
            !ImportFormatMemory(formatFile()).remember(m_model->headers(), chosen))
            qWarning().noquote() << "excel import: mapping not remembered in" << formatFile();
        showTip(TipKind::Asterisk, QStringLiteral("Excel导入成功"));
        accept();
    } else {
        showTip(TipKind::Asterisk, failure);
        // A failed import closes the dialog too.
        reject();
    }
}

void ExcelImportDialog::setImporting(bool on)
{
    m_importing = on;
    // Each start and end of an import clears the stop flag, so a 停止 left over from one run cannot
    // cancel the next.
    m_stopAsked = false;
    m_stop->setEnabled(on);
    // The sheet and header-row boxes are locked as well, because changing them reloads the model
    // that produce reads from.
    for (QWidget* control : {static_cast<QWidget*>(m_import), static_cast<QWidget*>(m_quit),
                             static_cast<QWidget*>(m_sheets), static_cast<QWidget*>(m_headerRow)})
        control->setEnabled(!on);
}

bool ExcelImportDialog::confirmLostDigits(const ImportMapping& chosen)
{
    // One row more than kLostDigitsRowsNamed is fetched, and lostDigitsWarning() receives the
    // whole list.
    const QList<int> lost = m_model->rowsWithLostDigits(chosen, ExcelImport::kLostDigitsRowsNamed + 1);
    if (lost.isEmpty())
        return true;
    return showTip(TipKind::Question, ExcelImport::lostDigitsWarning(lost) + QStringLiteral("。仍要导入吗?"));
}

QString ExcelImportDialog::formatFile() const
{
    // The remembered formats live in one file under the context's home directory.
    return m_context.home().filePath(ImportFormatMemory::homeFile());
}

void ExcelImportDialog::done(int result)
{
    // Closing the window while rows go in stops the import; the window closes afterwards.
    if (m_importing) {
        // Here the dialog does not close; the progress callback reads the flag at the next batch
        // and cancels the import.
        m_stopAsked = true;
        return;
    }
    try {
        const LayoutStore store(m_context.data()->config());
        // The row is read, changed and written back, so its other slots are kept.
        LayoutRow row = store.read(kLayoutKey);
        row.setSize(width(), height());
        row.setSlotBool(kRememberSlot, m_remember->isChecked());
        store.write(row);
    } catch (const std::exception& e) {
        qWarning().noquote() << "excel import: layout not stored:" << e.what();
    }
    QDialog::done(result);
}

} // namespace parvel
