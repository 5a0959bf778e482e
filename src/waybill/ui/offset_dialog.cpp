/*
 * Builds a fixed-position dialog that lists the templates. For the selected one it shows the
 * overall print offsets, the paper width and height and the feed direction as texts read through
 * OverallOffset. Selecting a list entry reloads all the boxes, and the arrow buttons step the two
 * offset boxes in place. An event filter keeps the four boxes to number keys. save passes the
 * shown texts back to OverallOffset::save, and the dialog stays open only when the entry or a
 * number is refused.
 */
#include "waybill/ui/offset_dialog.h"

#include "db/data_module.h"
#include "shell/app_context.h"
#include "shell/ui/button_panel.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/key_rules.h"
#include "shell/ui/screen_scale.h"
#include "shell/ui/tip_window.h"
#include "waybill/overall_offset.h"
#include "waybill/template_store.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>
#include <QtDebug>
#include <exception>

namespace parvel {

namespace {

// Shown when the chosen entry is the list's separator line, which save refuses.
const QString kSeparatorRefusal = QStringLiteral("【快递单样式】不能为----------");

// A sheet of paper with the feed arrow: tall for "横向", wide for "竖向".
QPixmap feedPicture(bool across)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1.5));
    p.setBrush(Qt::white);
    // Only the sheet's outline depends on the direction: 24 × 40 upright for across, 40 × 24 lying
    // otherwise, both centred in the 48 × 48 pixmap. The arrow drawn below is the same in both
    // pictures.
    p.drawRect(across ? QRectF(12, 4, 24, 40) : QRectF(4, 12, 40, 24));
    p.setPen(QPen(QColor(0x55, 0x9C, 0xFD), 2));
    p.drawLine(QPointF(24, 30), QPointF(24, 16));
    p.drawLine(QPointF(24, 16), QPointF(19, 21));
    p.drawLine(QPointF(24, 16), QPointF(29, 21));
    return pixmap;
}

QToolButton* arrowButton(QWidget* parent, const QString& name, Qt::ArrowType arrow, const QPoint& at)
{
    // Creates a flat 26 × 26 arrow button at a fixed point in its group box. The four buttons form
    // a cross centred on (251, 53): up at 238,14, left at 212,40, down at 238,66 and right at
    // 264,40.
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setGeometry(at.x(), at.y(), 26, 26);
    button->setAutoRaise(true);
    return button;
}

// Digits, the minus sign and the point; keys that type nothing (arrows, Home, End) pass.
bool isNumberKey(const QKeyEvent* key)
{
    // A key passes when isEditingKey accepts it, when it types no text, or when it types one of
    // the listed characters. A box can therefore still hold text such as "1-.", which step and
    // save report as not a number.
    return isEditingKey(key) || key->text().isEmpty() || typesOneOf(key, u"0123456789-.");
}

} // namespace

OffsetDialog::OffsetDialog(AppContext& context, const QString& currentTemplate, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fztpy"));
    setWindowTitle(QStringLiteral("整体偏移"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    m_list->setGeometry(8, 8, 200, 250);

    auto* offsets = new QGroupBox(QStringLiteral("整体打印偏移(单位:厘米)"), this);
    offsets->setObjectName(QStringLiteral("GroupBox1"));
    offsets->setGeometry(216, 8, 296, 100);
    m_left =
        addBox(offsets, QStringLiteral("Edit1"), QStringLiteral("打印时整体右移"), 26, QStringLiteral("CM"));
    m_top =
        addBox(offsets, QStringLiteral("Edit2"), QStringLiteral("打印时整体下移"), 60, QStringLiteral("CM"));
    QToolButton* up = arrowButton(offsets, QStringLiteral("SpeedButton1"), Qt::UpArrow, {238, 14});
    QToolButton* left = arrowButton(offsets, QStringLiteral("SpeedButton2"), Qt::LeftArrow, {212, 40});
    QToolButton* down = arrowButton(offsets, QStringLiteral("SpeedButton3"), Qt::DownArrow, {238, 66});
    QToolButton* right = arrowButton(offsets, QStringLiteral("SpeedButton4"), Qt::RightArrow, {264, 40});

    auto* paper = new QGroupBox(QStringLiteral("单据大小(单位:厘米)"), this);
    paper->setObjectName(QStringLiteral("GroupBox2"));
    paper->setGeometry(216, 114, 296, 90);
    m_width = addBox(paper, QStringLiteral("Edit3"), QStringLiteral("页宽"), 24, {});
    m_height = addBox(paper, QStringLiteral("Edit4"), QStringLiteral("页高"), 56, {});

    auto* feed = new QGroupBox(QStringLiteral("进纸方向"), this);
    feed->setObjectName(QStringLiteral("GroupBox3"));
    feed->setGeometry(216, 210, 296, 60);
    m_across = new QRadioButton(QStringLiteral("横向"), feed);
    m_across->setObjectName(QStringLiteral("Radio1"));
    m_across->setGeometry(12, 24, 60, 24);
    m_along = new QRadioButton(QStringLiteral("竖向"), feed);
    m_along->setObjectName(QStringLiteral("Radio2"));
    m_along->setGeometry(80, 24, 60, 24);
    // The user can choose only 横向. listClick still checks 竖向 by program when a template reads that
    // way.
    m_along->setEnabled(false);
    m_acrossPicture = new QLabel(feed);
    m_acrossPicture->setObjectName(QStringLiteral("Image1"));
    m_acrossPicture->setPixmap(feedPicture(true));
    m_acrossPicture->setGeometry(180, 8, 48, 48);
    m_alongPicture = new QLabel(feed);
    m_alongPicture->setObjectName(QStringLiteral("Image2"));
    m_alongPicture->setPixmap(feedPicture(false));
    // Both pictures share one place, and radioClick shows exactly one of them.
    m_alongPicture->setGeometry(m_acrossPicture->geometry());
    m_alongPicture->hide();
    // The check comes before the toggled connection is made, so radioClick does not run here; the
    // 竖向 picture was hidden by hand above.
    m_across->setChecked(true);

    m_panel = new ButtonPanel(this);
    m_save = m_panel->addButton(QStringLiteral("QD"), QStringLiteral("确 定(O)"));
    m_quit = m_panel->addButton(QStringLiteral("TC"), QStringLiteral("退 出(C)"));
    m_panel->placeAtRight({m_save, m_quit});
    m_save->setShortcut(QKeySequence(QStringLiteral("Alt+O")));
    m_quit->setShortcut(QKeySequence(QStringLiteral("Alt+C")));

    connect(m_list, &QListWidget::currentRowChanged, this, &OffsetDialog::listClick);
    // Left and right change the 右移 box, up and down the 下移 box. A negative step moves the printout
    // left or up.
    connect(left, &QToolButton::clicked, this,
            [this] { step(m_left, QStringLiteral("打印时整体右移"), -OverallOffset::kStepCm); });
    connect(right, &QToolButton::clicked, this,
            [this] { step(m_left, QStringLiteral("打印时整体右移"), OverallOffset::kStepCm); });
    connect(up, &QToolButton::clicked, this,
            [this] { step(m_top, QStringLiteral("打印时整体下移"), -OverallOffset::kStepCm); });
    connect(down, &QToolButton::clicked, this,
            [this] { step(m_top, QStringLiteral("打印时整体下移"), OverallOffset::kStepCm); });
    connect(m_across, &QRadioButton::toggled, this, &OffsetDialog::radioClick);
    connect(m_save, &QPushButton::clicked, this, &OffsetDialog::save);
    connect(m_quit, &QPushButton::clicked, this, &QDialog::reject);

    resize(kDesignWidth, kDesignHeight);

    try {
        m_list->addItems(TemplateStore(m_context.data()->main()).listTemplateChoices());
    } catch (const std::exception& e) {
        qWarning().noquote() << "offset dialog: templates not listed:" << e.what();
    }
    // An empty name skips the search, and a name not in the list falls back to the first entry.
    const QList<QListWidgetItem*> current = currentTemplate.isEmpty()
                                                ? QList<QListWidgetItem*>()
                                                : m_list->findItems(currentTemplate, Qt::MatchExactly);
    // Selecting after the currentRowChanged connection makes listClick fill the boxes for the
    // chosen template.
    m_list->setCurrentItem(current.isEmpty() ? m_list->item(0) : current.first());
}

// Puts the caption at x 10, the box at x 106 and the optional unit at x 180, all on row y of the
// group box. The box's context menu is switched off and its keys are routed through this dialog's
// eventFilter.
QLineEdit* OffsetDialog::addBox(QWidget* parent, const QString& name, const QString& caption, int y,
                                const QString& unit)
{
    auto* label = new QLabel(caption, parent);
    label->setGeometry(10, y, 96, 24);
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(106, y, 70, 24);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->installEventFilter(this);
    if (!unit.isEmpty()) {
        auto* unitLabel = new QLabel(unit, parent);
        unitLabel->setGeometry(180, y, 26, 24);
    }
    return box;
}

bool OffsetDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true drops the key, so a refused key never reaches the box. Other events, and
    // events of objects other than line edits, go to the base filter.
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched) &&
        !isNumberKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void OffsetDialog::listClick()
{
    const QListWidgetItem* item = m_list->currentItem();
    OffsetTexts texts;
    try {
        // With no current entry the separator entry is read, the same name save falls back to.
        texts = OverallOffset(m_context.data()->main())
                    .read(item ? item->text() : TemplateStore::kChoiceSeparator);
    } catch (const std::exception& e) {
        qWarning().noquote() << "offset dialog: template not read:" << e.what();
        // After a failure the boxes are filled from the separator entry instead, so they do not
        // keep the previous template's values.
        texts = OverallOffset(m_context.data()->main()).read(TemplateStore::kChoiceSeparator);
    }
    m_left->setText(texts.left);
    m_top->setText(texts.top);
    m_width->setText(texts.width);
    m_height->setText(texts.height);
    (texts.across ? m_across : m_along)->setChecked(true);
    // Called directly because toggled fires only on a change. When the direction read matches the
    // one shown, no signal arrives and the pictures would not be refreshed otherwise.
    radioClick();
}

void OffsetDialog::step(QLineEdit* box, const QString& caption, double deltaCm)
{
    // OverallOffset::step gives nothing when the box text is not a number. The box is then left as
    // typed, and the tip names the field by the caption passed in.
    const std::optional<QString> stepped = OverallOffset::step(box->text(), deltaCm);
    if (!stepped) {
        showTip(TipKind::Asterisk, QStringLiteral("【%1】只能为数字").arg(caption));
        return;
    }
    box->setText(*stepped);
}

void OffsetDialog::radioClick()
{
    m_acrossPicture->setVisible(m_across->isChecked());
    m_alongPicture->setVisible(!m_across->isChecked());
}

OffsetTexts OffsetDialog::shownTexts() const
{
    // The field order matches OffsetTexts as listClick reads it: left, top, width, height, then
    // the across flag.
    return {m_left->text(), m_top->text(), m_width->text(), m_height->text(), m_across->isChecked()};
}

void OffsetDialog::save()
{
    const QListWidgetItem* item = m_list->currentItem();
    QString badField;
    // With no current entry the same separator fallback as in listClick applies. badField is
    // filled by save and shown in the tip when a text is not a number.
    const auto result =
        OverallOffset(m_context.data()->main())
            .save(item ? item->text() : TemplateStore::kChoiceSeparator, shownTexts(), &badField);
    switch (result) {
    case OverallOffset::SaveResult::SeparatorRefused:
        showTip(TipKind::Asterisk, kSeparatorRefusal);
        return;
    case OverallOffset::SaveResult::NotANumber:
        // Nothing is saved; the dialog stays open so the box can be corrected.
        showTip(TipKind::Asterisk, QStringLiteral("【%1】只能为数字").arg(badField));
        return;
    case OverallOffset::SaveResult::Saved:
        showTip(TipKind::Asterisk, QStringLiteral("单据整体偏移成功"));
        break;
    // A failed save still ends the dialog through accept() after its tip, the same way a
    // successful one does.
    case OverallOffset::SaveResult::Failed:
        showTip(TipKind::Asterisk, QStringLiteral("保存不成功"));
        break;
    }
    accept();
}

void OffsetDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = width();
    // The button panel spans the full width along the bottom edge; the other controls keep their
    // fixed positions.
    m_panel->setGeometry(0, height() - m_panel->height(), w, m_panel->height());
    m_alongPicture->move(m_acrossPicture->x(), m_alongPicture->y());
}

} // namespace parvel
