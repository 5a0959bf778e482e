/*
 * Builds and runs the dialog that creates or edits a waybill template's name, background picture
 * path and page size in centimetres. The constructor places labels, edit boxes and spin buttons at
 * fixed spots in a group box, connects them, and then calls load. load fills the boxes from a
 * TemplateDraft, either a new one or one built from the stored record for m_code. Typing in the
 * path box previews the picture read from that file, or the stored picture once the path is
 * erased, and resizeEvent rescales that preview into the space beside the group. save hands the
 * four texts to TemplateManager and closes the dialog only when the result is done.
 */
#include "waybill/ui/template_dialog.h"

#include "common/picture_reader.h"
#include "db/data_module.h"
#include "shell/app_context.h"
#include "shell/ui/button_panel.h"
#include "shell/ui/dialog_inputs.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/key_rules.h"
#include "shell/ui/screen_scale.h"
#include "shell/ui/shortcut.h"
#include "shell/ui/spin_button.h"
#include "shell/ui/tip_window.h"
#include "waybill/template_draft.h"
#include "waybill/template_manager.h"
#include "waybill/template_store.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QtDebug>
#include <exception>

namespace parvel {
namespace {

QLabel* label(QWidget* parent, const QString& name, const QString& text, const QPoint& at)
{
    // adjustSize gives the label its text's own height, which the centring loop in the constructor
    // relies on.
    auto* result = new QLabel(text, parent);
    result->setObjectName(name);
    result->move(at);
    result->adjustSize();
    return result;
}

QLineEdit* edit(QWidget* parent, const QString& name, const QRect& geometry)
{
    auto* result = new QLineEdit(parent);
    result->setObjectName(name);
    result->setGeometry(geometry);
    // Paste and drop would pass around the key rules of the path and size boxes.
    result->setContextMenuPolicy(Qt::NoContextMenu);
    result->setAcceptDrops(false);
    return result;
}

} // namespace

// m_code is forced to zero in Add mode, so isEditing, which tests m_code > 0, is false for a new
// template whatever code is passed. A Change with code 0 or less also acts as Add.
TemplateDialog::TemplateDialog(EditMode mode, int code, AppContext& context, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_context(context), m_code(mode == EditMode::Change ? code : 0)
{
    setObjectName(QStringLiteral("Fkdmbxz"));
    setWindowTitle(QStringLiteral("快递模板新增"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_group = new QGroupBox(QStringLiteral("主要信息"), this);
    m_group->setObjectName(QStringLiteral("GroupBox1"));
    label(m_group, QStringLiteral("Label1"), QStringLiteral("单据名称"), {16, 32});
    m_name = edit(m_group, QStringLiteral("Edit1"), {84, 28, 238, 24});
    label(m_group, QStringLiteral("Label2"), QStringLiteral("背景图片"), {16, 66});
    m_imagePath = edit(m_group, QStringLiteral("Edit2"), {84, 62, 168, 24});
    m_choose = new QPushButton(QStringLiteral("选择(S)"), m_group);
    m_choose->setObjectName(QStringLiteral("XPButton1"));
    m_choose->setGeometry(256, 62, 66, 24);
    m_choose->setAutoDefault(false);
    label(m_group, QStringLiteral("Label3"), QStringLiteral("单据页宽"), {16, 100});
    m_width = edit(m_group, QStringLiteral("Edit3"), {84, 96, 90, 24});
    m_widthSpin = new SpinButton(QStringLiteral("SpinButton1"), m_group);
    m_widthSpin->setGeometry(175, 96, 18, 24);
    label(m_group, QStringLiteral("Label4"), QStringLiteral("单位:厘米"), {200, 100});
    label(m_group, QStringLiteral("Label5"), QStringLiteral("单据页高"), {16, 134});
    m_height = edit(m_group, QStringLiteral("Edit4"), {84, 130, 90, 24});
    m_heightSpin = new SpinButton(QStringLiteral("SpinButton2"), m_group);
    m_heightSpin->setGeometry(175, 130, 18, 24);
    label(m_group, QStringLiteral("Label7"), QStringLiteral("单位:厘米"), {200, 134});
    QLabel* hint = label(m_group, QStringLiteral("Label6"),
                         QStringLiteral("请沿着完整的快递单(带边孔)边缘沿测量出实际距离"), {16, 170});
    hint->setWordWrap(true);
    hint->setGeometry(16, 170, 306, 40);
    hint->setStyleSheet(QStringLiteral("color: red;"));
    // Each label except the wrapped hint is centred on its 24-pixel edit row and then raised 4
    // pixels. For example, a 14-pixel-high label at y 32 moves to 32 + 5 − 4 = 33.
    for (QLabel* text : m_group->findChildren<QLabel*>())
        if (text != hint)
            text->move(text->x(), text->y() + (24 - text->height()) / 2 - 4);
    // Only these three boxes are filtered; the name box takes any key.
    for (QLineEdit* box : {m_imagePath, m_width, m_height})
        box->installEventFilter(this);

    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("Image1"));
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setMinimumSize(60, 60);

    m_panel = new ButtonPanel(this);
    m_save = m_panel->addButton(QStringLiteral("QD"), QStringLiteral("保存(S)"));
    m_quit = m_panel->addButton(QStringLiteral("TC"), QStringLiteral("退出(Q)"));
    m_panel->placeAtRight({m_save, m_quit});
    m_save->setAutoDefault(false);
    m_quit->setAutoDefault(false);

    connect(m_choose, &QPushButton::clicked, this, &TemplateDialog::choosePicture);
    // The arrows work the other way round: up makes the size smaller.
    connect(m_widthSpin, &SpinButton::upClicked, this,
            [this] { step(m_width, -TemplateDraft::kSpinStepCm); });
    connect(m_widthSpin, &SpinButton::downClicked, this,
            [this] { step(m_width, TemplateDraft::kSpinStepCm); });
    connect(m_heightSpin, &SpinButton::upClicked, this,
            [this] { step(m_height, -TemplateDraft::kSpinStepCm); });
    connect(m_heightSpin, &SpinButton::downClicked, this,
            [this] { step(m_height, TemplateDraft::kSpinStepCm); });
    connect(m_imagePath, &QLineEdit::textChanged, this, [this](const QString& path) {
        // An erased path keeps the stored picture, so the preview shows it again.
        showPreview(path.trimmed().isEmpty() ? m_storedImage
                                             : PictureReader::templateImage().readFile(path.trimmed()).image);
    });
    connect(m_save, &QPushButton::clicked, this, &TemplateDialog::save);
    connect(m_quit, &QPushButton::clicked, this, &QDialog::reject);
    onShortcut(this, QStringLiteral("Ctrl+S"), &TemplateDialog::save);
    onShortcut(this, QStringLiteral("Ctrl+Q"), &QDialog::reject);

    resize(kDesignWidth, kDesignHeight);
    load();
}

void TemplateDialog::load()
{
    TemplateDraft draft = TemplateDraft::forNewTemplate();
    QImage stored;
    if (isEditing()) {
        // A read failure is only logged: the boxes show the new-template draft with no picture,
        // but m_code stays, so saving still edits that template.
        try {
            if (const auto record = TemplateStore(m_context.data()->main()).readByCode(m_code)) {
                draft = TemplateDraft::forTemplate(*record);
                stored = PictureReader::templateImage().read(record->image).image;
            }
        } catch (const std::exception& e) {
            qWarning().noquote() << "template not read:" << e.what();
        }
    }
    m_name->setText(draft.name);
    // Setting the path fires textChanged, which previews that file, or m_storedImage while it is
    // still empty.
    m_imagePath->setText(draft.imagePath);
    m_width->setText(draft.widthText);
    m_height->setText(draft.heightText);
    // The stored picture is kept and shown after the path text, so it replaces the preview from
    // the path. Erasing the path later falls back to it.
    m_storedImage = stored;
    showPreview(stored);
}

void TemplateDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = width();
    // The button panel spans the bottom edge. The group keeps a width of 336 and a height of at
    // least 230, and the preview takes the rest from x 352, at least 60 by 60. At a width of 620
    // the preview is 260 wide.
    m_panel->setGeometry(0, height() - m_panel->height(), w, m_panel->height());
    m_group->setGeometry(8, 8, 336, qMax(230, m_panel->y() - 16));
    m_preview->setGeometry(352, 14, qMax(60, w - 360), qMax(60, m_panel->y() - 22));
    fitPreview();
}

bool TemplateDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Returning false lets the edit box handle the key; returning true swallows it.
    if (isEditingKey(key))
        return false;
    // The path comes from the chooser or is erased; sizes take digits and the point.
    if (watched != m_imagePath && typesOneOf(key, u"0123456789."))
        return false;
    // Any other key is dropped, so the path box changes only through the chooser, setImagePath or
    // the editing keys.
    return true;
}

void TemplateDialog::setImagePath(const QString& path)
{
    m_imagePath->setText(path);
}

void TemplateDialog::choosePicture()
{
    const QString path =
        chooseFileToOpen(this, QStringLiteral("OpenPictureDialog"), QStringLiteral("打开"), kPictureFilter);
    if (!path.isEmpty())
        setImagePath(path);
}

void TemplateDialog::step(QLineEdit* edit, double stepCm)
{
    // The step is done on the text itself by TemplateDraft. The negative step from the up arrow
    // makes the size smaller.
    edit->setText(TemplateDraft::stepCentimetres(edit->text(), stepCm));
}

void TemplateDialog::showPreview(const QImage& image)
{
    m_previewImage = image;
    fitPreview();
}

void TemplateDialog::fitPreview()
{
    // A null picture, such as an unreadable file or a template without one, clears the preview.
    if (m_previewImage.isNull()) {
        m_preview->setPixmap(QPixmap());
        return;
    }
    // The picture is fitted 4 pixels inside the label's contents and never below 16 by 16, keeping
    // its aspect ratio. A 2000×1000 picture in a 264×300 contents rect becomes 260×130.
    const QSize room = (m_preview->contentsRect().size() - QSize(4, 4)).expandedTo(QSize(16, 16));
    m_preview->setPixmap(
        QPixmap::fromImage(m_previewImage.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TemplateDialog::save()
{
    // The draft carries the raw texts; whether they are acceptable is decided by the manager's
    // result.
    const TemplateDraft draft{m_name->text(), m_imagePath->text(), m_width->text(), m_height->text()};
    const TemplateManager manager(m_context.data()->main());
    const TemplateEditResult result =
        isEditing() ? manager.editTemplate(m_code, draft) : manager.addTemplate(draft);
    if (!result.done()) {
        // Refusals and failures alike leave the dialog open with what the user typed.
        showTip(TipKind::Asterisk, result.message);
        return;
    }
    // For a new template this is the code the manager returns, which the caller reads through
    // savedCode after exec.
    m_savedCode = result.code;
    accept();
}

} // namespace parvel
