#pragma once

#include "shell/edit_mode.h"

#include <QDialog>
#include <QImage>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace parvel {

class AppContext;
class ButtonPanel;
class HoverButton;
class SpinButton;

// "快递模板新增": name, form image and paper size of a new template (EditMode::Add) or of the
// template `code` (EditMode::Change). The caller runs exec(); accepted, savedCode() is the
// template saved.
class TemplateDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDesignWidth = 620;
    static constexpr int kDesignHeight = 330;
    static inline const QString kPictureFilter =
        QStringLiteral("All (*.jpg *.jpeg);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)");

    TemplateDialog(EditMode mode, int code, AppContext& context, QWidget* parent);

    bool isEditing() const { return m_code > 0; }
    int savedCode() const { return m_savedCode; }
    // The chooser's result, as if the user had picked the file.
    void setImagePath(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    void choosePicture();
    void step(QLineEdit* edit, double stepCm);
    void showPreview(const QImage& image);
    void fitPreview();
    void save();

    EditMode m_mode;
    AppContext& m_context;
    int m_code = 0;
    int m_savedCode = 0;
    QImage m_previewImage;
    QImage m_storedImage;
    QGroupBox* m_group = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_imagePath = nullptr;
    QPushButton* m_choose = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    SpinButton* m_widthSpin = nullptr;
    SpinButton* m_heightSpin = nullptr;
    QLabel* m_preview = nullptr;
    ButtonPanel* m_panel = nullptr;
    HoverButton* m_save = nullptr;
    HoverButton* m_quit = nullptr;
};

} // namespace parvel
