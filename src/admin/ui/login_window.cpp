/*
 * The login dialog: a banner, one page with an editable user combo and a password box, a hidden
 * busy bar and a confirm/quit panel. The first show runs prepare(), which reads connect.ini, sets
 * the titles, loads the banner, opens the databases when none are connected, creates the
 * LoginService and fills the user list; a failure rejects the dialog. Each 确定 passes the chosen
 * entry, typed name and password to the service and then accepts, rejects or stays open. An event
 * filter keeps the window centred on the frame and moves Enter from the user box to the password.
 */
#include "admin/ui/login_window.h"

#include "admin/login_service.h"
#include "common/connect_ini.h"
#include "common/delphi_color.h"
#include "common/picture_reader.h"
#include "db/data_module.h"
#include "shell/app_context.h"
#include "shell/ui/button_panel.h"
#include "shell/ui/dialog_look.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/screen_scale.h"
#include "shell/ui/shortcut.h"
#include "shell/ui/tip_window.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QtDebug>
#include <exception>

namespace parvel {
namespace {

// Sizes in pixels: the banner takes the top 68 rows, and the page fills the space between the
// banner and the button panel.
constexpr int kClientWidth = 431;
constexpr int kClientHeight = 322;
constexpr int kBannerHeight = 68;

// Painted when no Login.bmp can be read: a gradient from a fixed blue to the button panel colour,
// with the title in large type (a default name when the title is empty) and a fixed subtitle.
QPixmap defaultBanner(const QString& title)
{
    QPixmap picture(kClientWidth, kBannerHeight);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, kClientWidth, kBannerHeight);
    gradient.setColorAt(0, QColor(0x1d, 0x4f, 0x91));
    gradient.setColorAt(1, fromDelphiColor(colors::kButtonPanel));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(Qt::white);
    QFont big(QStringLiteral("宋体"));
    big.setPixelSize(24);
    big.setBold(true);
    painter.setFont(big);
    painter.drawText(QRect(20, 8, kClientWidth - 40, 34), Qt::AlignLeft | Qt::AlignVCenter,
                     title.isEmpty() ? QStringLiteral("快递打印软件") : title);
    QFont small(QStringLiteral("宋体"));
    small.setPixelSize(13);
    painter.setFont(small);
    painter.drawText(QRect(22, 42, kClientWidth - 40, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("收件人 · 寄件人 · 快递单 · 标签"));
    return picture;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, const QPoint& at)
{
    auto* result = new QLabel(text, parent);
    result->setObjectName(name);
    result->move(at);
    result->adjustSize();
    return result;
}

} // namespace

LoginWindow::LoginWindow(AppContext& context, QWidget* frame)
    : QDialog(frame), m_context(context), m_frame(frame)
{
    applyFixedWhiteDialogLook(this, QStringLiteral("Flogin"), designCaption());

    m_banner = new QLabel(this);
    m_banner->setObjectName(QStringLiteral("Image1"));
    m_banner->setScaledContents(true);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pclogin"));
    buildPage();

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    // A 0..0 range makes the bar an indeterminate busy indicator. It is shown only while the
    // service's busy handler reports true.
    m_progress->setRange(0, 0);
    m_progress->setFixedHeight(12);
    m_progress->setTextVisible(false);
    m_progress->hide();

    m_panel = new ButtonPanel(this);
    m_confirm = m_panel->addButton(QStringLiteral("XYB"), QStringLiteral("确定(D)"));
    m_quit = m_panel->addButton(QStringLiteral("TC"), QStringLiteral("退出(Q)"));
    m_panel->placeAtRight({m_confirm, m_quit});
    // Confirm is the default button, so Enter in the password box logs in; quit is kept from
    // becoming default when it has focus.
    m_confirm->setDefault(true);
    m_quit->setAutoDefault(false);
    connect(m_confirm, &QPushButton::clicked, this, &LoginWindow::confirm);
    connect(m_quit, &QPushButton::clicked, this, &QDialog::reject);
    onShortcut(this, QStringLiteral("Ctrl+N"), &LoginWindow::confirm);
    onShortcut(this, QStringLiteral("Ctrl+Q"), &QDialog::reject);

    setFixedSize(kClientWidth, kClientHeight);
    // With the filter on the frame, eventFilter can recentre the login when the frame moves or
    // resizes.
    if (frame)
        frame->installEventFilter(this);
}

LoginWindow::~LoginWindow() = default;

QString LoginWindow::designCaption()
{
    return QStringLiteral("登录向导  (技术支持：请联系您的软件供应商)");
}

void LoginWindow::buildPage()
{
    auto* page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("Tab1"));
    m_pages->addWidget(page);

    auto* heading = label(page, QStringLiteral("Label26"), QStringLiteral("选择登录账户"), {24, 14});
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPixelSize(14);
    heading->setFont(headingFont);
    heading->adjustSize();
    auto* hint =
        label(page, QStringLiteral("Label8"),
              QStringLiteral("在登录账户列表中选择登录账户，并在密码框中录入该\n账户的登录密码。"), {44, 40});
    hint->setStyleSheet(QStringLiteral("color: #555555;"));
    hint->adjustSize();

    label(page, QStringLiteral("Label7"), QStringLiteral("操作员"), {86, 98});
    m_users = new QComboBox(page);
    m_users->setObjectName(QStringLiteral("ComboBox1"));
    m_users->setEditable(true);
    m_users->setInsertPolicy(QComboBox::NoInsert);
    m_users->setGeometry(160, 94, 190, 24);
    // Both the combo and its line edit are filtered, because key presses in an editable combo
    // reach the line edit.
    m_users->lineEdit()->installEventFilter(this);
    m_users->installEventFilter(this);

    label(page, QStringLiteral("Label2"), QStringLiteral("登录密码"), {86, 140});
    m_password = new QLineEdit(page);
    m_password->setObjectName(QStringLiteral("Edit1"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setGeometry(160, 136, 190, 24);
    // Centres the two field labels on their 24-pixel boxes and raises them by 2 pixels: a label 16
    // pixels high at y 98 moves to 98 + 4 - 2 = 100.
    for (auto* text : page->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (text->objectName() == QLatin1String("Label7") || text->objectName() == QLatin1String("Label2"))
            text->move(text->x(), text->y() + (24 - text->height()) / 2 - 2);
}

void LoginWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnFrame();
    // Preparation runs only on the first show; later shows only recentre.
    if (m_prepared)
        return;
    m_prepared = true;
    // The reject is queued, so it runs after showEvent has returned rather than during the show.
    if (!prepare())
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void LoginWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = width();
    m_banner->setGeometry(0, 0, w, kBannerHeight);
    m_panel->setGeometry(0, height() - m_panel->height(), w, m_panel->height());
    m_pages->setGeometry(0, kBannerHeight, w, m_panel->y() - kBannerHeight);
    // The progress bar covers the bottom 15 pixels of the page area, just above the button panel.
    m_progress->setGeometry(4, m_pages->geometry().bottom() + 1 - 15, w - scaleToScreen(22),
                            m_progress->height());
}

// The frame may still be placed (by the window manager, or fitted to the screen) while the login
// shows: the login stays centred on it.
void LoginWindow::centreOnFrame()
{
    if (!m_frame || !m_frame->isVisible())
        return;
    QRect area = frameGeometry();
    area.moveCenter(m_frame->frameGeometry().center());
    move(area.topLeft());
}

bool LoginWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame && isVisible() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        centreOnFrame();
    if (event->type() == QEvent::KeyPress && (watched == m_users || watched == m_users->lineEdit())) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter in the user box moves focus to the password and is consumed, so it does not reach
        // the default confirm button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_password->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LoginWindow::loadBanner()
{
    // Tries Login.bmp and then Login.BMP in the pictures directory. The first readable picture is
    // used; if neither can be read, the painted default is used.
    const QDir pictures(m_context.home().picturesDir());
    QImage picture;
    for (const QString& name : {QStringLiteral("Login.bmp"), QStringLiteral("Login.BMP")}) {
        // Read within the banner's size limit: a huge stored picture is not loaded at every start.
        picture = PictureReader::banner().readFile(pictures.filePath(name)).image;
        if (!picture.isNull())
            break;
    }
    m_banner->setPixmap(picture.isNull() ? defaultBanner(m_context.title()) : QPixmap::fromImage(picture));
}

bool LoginWindow::prepare()
{
    // When the context already has a current user, only the banner is loaded, and nothing is read
    // or opened.
    if (!m_context.currentUserCode().isEmpty()) {
        loadBanner();
        return true;
    }
    const ConnectIni ini = ConnectIni::read(m_context.home().connectIni(), m_context.home().dataDir());
    // A non-empty error from reading connect.ini ends the login; the banner is still loaded first.
    if (!ini.error.isEmpty()) {
        loadBanner();
        showTip(TipKind::Asterisk, ini.error);
        return false;
    }
    // The ini title goes into the context before loadBanner(), so the default banner draws it.
    m_context.setTitle(ini.title);
    if (m_frame)
        m_frame->setWindowTitle(ini.title);
    loadBanner();
    m_pages->setCurrentIndex(0);
    m_password->setFocus();

    // A new DataModule is opened only when none is connected. On success the context takes
    // ownership of it; on failure its message is shown and the login ends.
    if (!m_context.data() || !m_context.data()->connected()) {
        auto data = std::make_unique<DataModule>(m_context.home(), ini, m_context.newMainSeed());
        if (!data->open()) {
            showTip(TipKind::Asterisk, data->failureMessage());
            return false;
        }
        m_context.adoptData(std::move(data));
    }

    m_service = std::make_unique<LoginService>(m_context, ini.bannerUrl);
    // A timeout set on the window before the show is passed on only when it is positive; the
    // default -1 leaves the service's own value.
    if (m_bannerTimeoutMs > 0)
        m_service->setBannerTimeout(m_bannerTimeoutMs);
    m_service->setBusyHandler([this](bool busy) {
        m_progress->setVisible(busy);
        m_progress->repaint();
    });
    try {
        m_users->clear();
        // Items are added in listUsers() order, so a combo index equals the entry index that the
        // service's confirm() receives.
        for (const LoginService::UserEntry& user : m_service->listUsers())
            m_users->addItem(user.name);
        if (m_users->count() > 0)
            m_users->setCurrentIndex(m_service->initialSelection(m_users->count()));
    } catch (const std::exception& e) {
        qWarning().noquote() << "login: users not listed:" << e.what();
        showTip(TipKind::Asterisk, QStringLiteral("连接不到主数据"));
        return false;
    }
    return true;
}

// Prefers the current item while its text still matches the typed name, so duplicate names keep
// the selected entry. Otherwise it returns the first item with exactly the typed text,
// case-sensitive, or -1 when none matches.
int LoginWindow::chosenEntry() const
{
    const QString typed = m_users->currentText().trimmed();
    const int current = m_users->currentIndex();
    if (current >= 0 && m_users->itemText(current).trimmed() == typed)
        return current;
    return m_users->findText(typed, Qt::MatchFixedString | Qt::MatchCaseSensitive);
}

void LoginWindow::confirm()
{
    if (!m_service)
        return;
    // The caption is handed to the service before confirm() and read back afterwards, because the
    // service logs it and may change it.
    m_service->setCaption(windowTitle());
    const LoginService::Outcome outcome =
        m_service->confirm(chosenEntry(), m_users->currentText(), m_password->text());
    setWindowTitle(m_service->caption());
    if (outcome.result == LoginService::Result::LoggedIn) {
        accept();
        return;
    }
    showTip(TipKind::Asterisk, outcome.message);
    // For a database newer than the program, the version window opens after the tip and before the
    // reject.
    if (outcome.result == LoginService::Result::DatabaseNewer && m_versionWindow)
        m_versionWindow(this);
    if (outcome.endsLogin()) {
        reject();
        return;
    }
    // Only a wrong password moves focus to the password box and selects its text; other results
    // that keep the window open leave the focus where it is.
    if (outcome.result == LoginService::Result::WrongPassword) {
        m_password->setFocus();
        m_password->selectAll();
    }
}

} // namespace parvel
