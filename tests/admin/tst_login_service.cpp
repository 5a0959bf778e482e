/*
 * Tests LoginService without any window. Each case builds fresh databases through AdminHome, adds
 * staff rows, calls listUsers, and then calls confirm with a list index, the typed name and the
 * password. It then inspects the returned Outcome and the AppContext. The index given to confirm
 * is the position in the list that listUsers returns, with the administrator at 0, so listUsers is
 * called first every time. Besides password checks, the cases cover the kind and version fields of
 * the configuration string, permission strings, the remembered selection in the layout store, the
 * log row written at login, the upgrade of plain-text passwords, and the banner refresh against a
 * small local HTTP server.
 */
#include "admin/login_service.h"
#include "admin_fixture.h"
#include "common/version.h"
#include "db/configuration_store.h"
#include "engine_rows.h"
#include "net/banner_download.h"
#include "shell/layout_store.h"
#include "shell/permission_string.h"
#include "tiny_http_server.h"

#include <QDir>
#include <QSqlQuery>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

using Result = LoginService::Result;
// Lets QList<Result> serve as a QTest data column.
Q_DECLARE_METATYPE(QList<parvel::LoginService::Result>)

namespace {

// One login try: the name typed and the password typed.
struct Attempt
{
    QString name;
    QString password;
};

// A context on fresh databases that has not logged in yet, with users 张三 (password "pw") and
// 李四 (no password) after the administrator.
std::unique_ptr<AppContext> loggedOut(const AdminHome& home)
{
    // An empty code and name leave the context with no current user, so only a successful confirm
    // can fill it.
    auto context = home.context(QString(), QString());
    // With the administrator first, the list is administrator at 0, code 00001 at 1 and code 00002
    // at 2, matching the indices that the tests pass to confirm.
    addStaff(context->data()->main(), "00001", "张三", true, "pw");
    addStaff(context->data()->main(), "00002", "李四");
    return context;
}

// first is 1-based: setConfiguration with 26 and 8 covers the same characters as mid(25, 8) of the
// stored text, as databaseVersion checks.
void setConfiguration(AppContext& context, int first, int length, const QString& value)
{
    ConfigurationString text = loadConfigurationString(context.data()->main());
    text.setField(first, length, value);
    saveConfigurationString(context.data()->main(), text);
}

QString storedConfiguration(const AppContext& context)
{
    return loadConfigurationString(context.data()->main()).text();
}

} // namespace

class TestLoginService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PasswordHash::useMinimumLimitsForTests(true); }
    void attempts_data();
    void attempts();
    void failedConfirmSetsNoUser_data() { addEngineRows(); }
    void failedConfirmSetsNoUser();
    void databaseKind_data() { addEngineRows(); }
    void databaseKind();
    void databaseVersion_data();
    void databaseVersion();
    void permissions_data() { addEngineRows(); }
    void permissions();
    void rememberedUser_data();
    void rememberedUser();
    void logRow_data() { addEngineRows(); }
    void logRow();
    void plainTextPasswordIsHashedAtLogin_data() { addEngineRows(); }
    void plainTextPasswordIsHashedAtLogin();
    void bannerRefresh_data();
    void bannerRefresh();
    void bannerDownloadFailures_data();
    void bannerDownloadFailures();
};

void TestLoginService::attempts_data()
{
    QTest::addColumn<QList<Attempt>>("attempts");
    QTest::addColumn<QList<Result>>("results");
    // Differs from the stored "pw" only in case, so it is refused.
    const Attempt wrong{"张三", "PW"};
    const Attempt right{"张三", "pw"};
    // A name made only of spaces is treated as empty.
    const Attempt empty{"  ", "pw"};
    // Not in the list, so its index stays -1.
    const Attempt stranger{"王五", ""};
    // Four tries are allowed: the fourth failure becomes NotLegalUser, and that outcome ends the
    // login.
    QTest::newRow("three wrong keep it open, the fourth ends")
        << QList<Attempt>{wrong, wrong, wrong, wrong}
        << QList<Result>{Result::WrongPassword, Result::WrongPassword, Result::WrongPassword,
                         Result::NotLegalUser};
    // An empty-name try uses up one of the four tries like a wrong password.
    QTest::newRow("an empty name counts") << QList<Attempt>{empty, wrong, wrong, wrong}
                                          << QList<Result>{Result::EmptyName, Result::WrongPassword,
                                                           Result::WrongPassword, Result::NotLegalUser};
    QTest::newRow("right at the fourth") << QList<Attempt>{wrong, wrong, wrong, right}
                                         << QList<Result>{Result::WrongPassword, Result::WrongPassword,
                                                          Result::WrongPassword, Result::LoggedIn};
    QTest::newRow("a name not in the list is a wrong attempt")
        << QList<Attempt>{stranger} << QList<Result>{Result::WrongPassword};
    QTest::newRow("no password") << QList<Attempt>{{"李四", ""}} << QList<Result>{Result::LoggedIn};
    QTest::newRow("no password, something typed")
        << QList<Attempt>{{"李四", " "}} << QList<Result>{Result::WrongPassword};
}

void TestLoginService::attempts()
{
    QFETCH(QList<Attempt>, attempts);
    QFETCH(QList<Result>, results);
    AdminHome home{Engine::Sqlite};
    auto context = loggedOut(home);
    LoginService service(*context, QString());
    const QList<LoginService::UserEntry> users = service.listUsers();
    QCOMPARE(users.size(), 3);
    QList<Result> seen;
    for (const Attempt& attempt : attempts) {
        // Matches the entry by its displayed name; an unmatched name keeps index -1, which confirm
        // reports as WrongPassword.
        int index = -1;
        for (int i = 0; i < users.size(); ++i)
            if (users.at(i).name == attempt.name)
                index = i;
        const LoginService::Outcome outcome = service.confirm(index, attempt.name, attempt.password);
        seen << outcome.result;
        // LoggedIn carries no message; every failure carries a fixed tip text.
        const QMap<Result, QString> messages{{Result::EmptyName, "用户名称不能为空"},
                                             {Result::WrongPassword, "当前密码错误，请输入正确的密码"},
                                             {Result::NotLegalUser, "您不是合法用户，请立即退出"},
                                             {Result::LoggedIn, ""}};
        QCOMPARE(outcome.message, messages.value(outcome.result));
        // Among these results, only NotLegalUser ends the login.
        QCOMPARE(outcome.endsLogin(), outcome.result == Result::NotLegalUser);
    }
    QCOMPARE(seen, results);
    // Every confirm is counted, the successful one included.
    QCOMPARE(service.attempts(), attempts.size());
    // The current user is set only when the last try succeeds.
    QCOMPARE(context->currentUserCode().isEmpty(), results.last() != Result::LoggedIn);
}

void TestLoginService::failedConfirmSetsNoUser()
{
    QFETCH(int, engine);
    AdminHome home{Engine(engine)};
    auto context = loggedOut(home);
    LoginService service(*context, QString());
    service.listUsers();
    // Index 1 is the user whose password is "pw"; a wrong try must neither set the user nor write
    // a 登录 log row.
    QCOMPARE(service.confirm(1, "张三", "wrong").result, Result::WrongPassword);
    QVERIFY(context->currentUserCode().isEmpty());
    QCOMPARE(logRows(context->data()->main(), "登录"), 0);
    QCOMPARE(service.confirm(1, "张三", "pw").result, Result::LoggedIn);
    QCOMPARE(context->currentUserCode(), QString("00001"));
    QCOMPARE(context->currentUserName(), QString("张三"));
}

void TestLoginService::databaseKind()
{
    QFETCH(int, engine);
    AdminHome home{Engine(engine)};
    auto context = loggedOut(home);
    // Field 21, length 5 holds the kind marker; a fresh database carries KDDDY, which the window
    // tests accept, so KDDDX is refused.
    setConfiguration(*context, 21, 5, "KDDDX");
    LoginService service(*context, QString());
    service.listUsers();
    // The administrator has no password, so only the kind check can make this fail.
    const LoginService::Outcome outcome = service.confirm(0, "管理员", "");
    QCOMPARE(outcome.result, Result::WrongDatabaseKind);
    QCOMPARE(outcome.message, QString("【数据库版本】不正确，请重新登录"));
    QVERIFY(outcome.endsLogin());
    QVERIFY(context->currentUserCode().isEmpty());
    // A refused database grants no permissions.
    QVERIFY(context->permissions().isEmpty());
    QCOMPARE(logRows(context->data()->main(), "登录"), 0);
}

void TestLoginService::databaseVersion_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("after");
    for (Engine engine : testEngines()) {
        const QByteArray e = engineName(engine).toLatin1();
        // Older and blank versions are overwritten with the program's own stamp; a newer stored
        // version is left alone and ends the login.
        QTest::newRow(e + " older is stamped")
            << int(engine) << "20150101" << int(Result::LoggedIn) << "20160506";
        QTest::newRow(e + " same stays") << int(engine) << "20160506" << int(Result::LoggedIn) << "20160506";
        QTest::newRow(e + " newer ends")
            << int(engine) << "20991231" << int(Result::DatabaseNewer) << "20991231";
        QTest::newRow(e + " blank is stamped")
            << int(engine) << "        " << int(Result::LoggedIn) << "20160506";
    }
}

void TestLoginService::databaseVersion()
{
    QFETCH(int, engine);
    QFETCH(QString, stored);
    QFETCH(int, result);
    QFETCH(QString, after);
    AdminHome home{Engine(engine)};
    auto context = loggedOut(home);
    // Field 26, length 8 is the database version, read back below with mid(25, 8).
    setConfiguration(*context, 26, 8, stored);
    const QString before = storedConfiguration(*context);
    LoginService service(*context, QString());
    service.setCaption("登录向导 (test)");
    QList<bool> busy;
    // Records each call of the busy handler; it should see true and then false around writing a
    // new stamp, and no calls when nothing is written.
    service.setBusyHandler([&busy](bool on) { busy << on; });
    service.listUsers();
    const LoginService::Outcome outcome = service.confirm(0, "管理员", "");
    QCOMPARE(int(outcome.result), result);
    const QString now = storedConfiguration(*context);
    QCOMPARE(now.mid(25, 8), after);
    // The first 25 characters survive the stamp, and they include the kind marker at positions 21
    // to 25.
    QCOMPARE(now.left(25), before.left(25));
    const bool stamped = stored != after;
    QCOMPARE(busy, stamped ? (QList<bool>{true, false}) : QList<bool>{});
    // Stamping resets the caption to the plain one and drops the suffix set above.
    QCOMPARE(service.caption(), stamped ? QString("登录向导") : QString("登录向导 (test)"));
    if (outcome.result == Result::DatabaseNewer) {
        QCOMPARE(outcome.message,
                 QString("由于数据库已经升级，你的软件还是旧版与数据库不兼容，请升级软件至最新版本"));
        QVERIFY(outcome.endsLogin());
        QVERIFY(context->currentUserCode().isEmpty());
        // A newer database leaves the whole configuration string as it was.
        QCOMPARE(now, before);
    }
}

void TestLoginService::permissions()
{
    QFETCH(int, engine);
    AdminHome home{Engine(engine)};
    {
        auto context = loggedOut(home);
        // The administrator's stored string does not matter.
        context->data()->main().exec("UPDATE LoginUser SET Permission=? WHERE ZYFLCode=?", {"0000", "00000"});
        LoginService service(*context, QString());
        service.listUsers();
        QCOMPARE(service.confirm(0, "管理员", "").result, Result::LoggedIn);
        // The administrator gets the full permission set whatever is stored, and no menu item is
        // hidden.
        QCOMPARE(context->permissions(), administratorPermissions());
        QVERIFY(hiddenMenuItems(context->permissions()).isEmpty());
    }
    // The first context is destroyed at the closing brace; this one opens the same databases
    // again, and the users seeded there are still present.
    AppContext context;
    context.setHome(home.home());
    context.adoptData(home.open());
    LoginService service(context, QString());
    service.listUsers();
    QCOMPARE(service.confirm(2, "李四", "").result, Result::LoggedIn);
    // A user added without explicit permissions gets the new-user string, which hides the listed
    // menu items.
    QCOMPARE(context.permissions(), newUserPermissions());
    QCOMPARE(hiddenMenuItems(context.permissions()),
             (QStringList{"JB1", "JB2", "JB3", "KD1", "KD2", "XT1", "XT2", "XT3", "XT4", "XT5", "XT6", "XT7",
                          "XT8"}));
}

void TestLoginService::rememberedUser_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("selected");
    for (Engine engine : testEngines()) {
        const QByteArray e = engineName(engine).toLatin1();
        // A remembered index is kept only when it is at least 0 and below the user count. So 5 and
        // 3 are past the end of three users, -1 is negative, and an empty slot also falls back to
        // entry 0.
        QTest::newRow(e + " 5 of 3 users") << int(engine) << "5" << 0;
        QTest::newRow(e + " 2 of 3 users") << int(engine) << "2" << 2;
        QTest::newRow(e + " exactly past the end") << int(engine) << "3" << 0;
        QTest::newRow(e + " never stored") << int(engine) << "" << 0;
        QTest::newRow(e + " negative") << int(engine) << "-1" << 0;
    }
}

void TestLoginService::rememberedUser()
{
    QFETCH(int, engine);
    QFETCH(QString, stored);
    AdminHome home{Engine(engine)};
    auto context = loggedOut(home);
    const LayoutStore layouts(context->data()->config());
    // The remembered index lives in slot 0 of the layout row named 登录向导 in the config database.
    LayoutRow row = layouts.read("登录向导");
    row.setSlot(0, stored);
    layouts.write(row);
    LoginService service(*context, QString());
    QCOMPARE(service.listUsers().size(), 3);
    QTEST(service.initialSelection(3), "selected");
    QCOMPARE(service.confirm(2, "李四", "").result, Result::LoggedIn);
    // A successful login writes the chosen index back, so initialSelection then returns it
    // whatever was stored before.
    QCOMPARE(layouts.read("登录向导").slotInt(0), 2);
    QCOMPARE(service.initialSelection(3), 2);
}

void TestLoginService::logRow()
{
    QFETCH(int, engine);
    AdminHome home{Engine(engine)};
    auto context = loggedOut(home);
    LoginService service(*context, QString());
    service.setCaption("登录向导 (支持)");
    service.listUsers();
    QCOMPARE(service.confirm(1, "张三", "pw").result, Result::LoggedIn);
    // One log row per login: 系统 as the source, the service caption, 登录 as the action, the user
    // code and an empty Val2.
    QSqlQuery q = context->data()->main().query("SELECT HeadName,BillName,Val1,CZFLCode,Val2 FROM CaZuLog");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("系统"));
    QCOMPARE(q.value(1).toString(), QString("登录向导 (支持)"));
    QCOMPARE(q.value(2).toString(), QString("登录"));
    QCOMPARE(q.value(3).toString(), QString("00001"));
    QCOMPARE(q.value(4).toString(), QString());
    QVERIFY(!q.next());
    // The login also leaves exactly one Bill_Col row named 主窗体 in the config database.
    QVERIFY(context->data()
                ->config()
                .scalar("SELECT COUNT(*) FROM Bill_Col WHERE BillName=?", {"主窗体"})
                .toInt() == 1);
}

void TestLoginService::plainTextPasswordIsHashedAtLogin()
{
    QFETCH(int, engine);
    AdminHome home{Engine(engine)};
    auto context = loggedOut(home);
    const Database& main = context->data()->main();
    // A converted database keeps passwords as plain text.
    main.exec("UPDATE LoginUser SET PassWord=? WHERE ZYFLCode=?", {"Old'1", "00001"});
    LoginService service(*context, QString());
    service.listUsers();
    // The plain text is compared case-sensitively, and a failed try leaves the column unchanged.
    QCOMPARE(service.confirm(1, "张三", "old'1").result, Result::WrongPassword);
    QCOMPARE(main.scalar("SELECT PassWord FROM LoginUser WHERE ZYFLCode=?", {"00001"}).toString(),
             QString("Old'1"));
    // The exact text logs in, and the column is then replaced by a hash of it that still verifies.
    QCOMPARE(service.confirm(1, "张三", "Old'1").result, Result::LoggedIn);
    const QString stored =
        main.scalar("SELECT PassWord FROM LoginUser WHERE ZYFLCode=?", {"00001"}).toString();
    QVERIFY(PasswordHash::isHash(stored));
    QVERIFY(PasswordHash::verify(stored, "Old'1"));
}

void TestLoginService::bannerRefresh_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("storedDaysFromToday"); // 9999: blank field
    QTest::addColumn<bool>("withAddress");
    QTest::addColumn<bool>("fetched");
    for (Engine engine : testEngines()) {
        const QByteArray e = engineName(engine).toLatin1();
        QTest::newRow(e + " blank date fetches") << int(engine) << 9999 << true << true;
        QTest::newRow(e + " today is due") << int(engine) << 0 << true << true;
        QTest::newRow(e + " past is due") << int(engine) << -3 << true << true;
        // A refresh is due when the stored date is today or earlier, or when the field is blank;
        // without an address nothing is fetched in any row.
        QTest::newRow(e + " tomorrow is not due") << int(engine) << 1 << true << false;
        QTest::newRow(e + " no address, never fetched") << int(engine) << 0 << false << false;
    }
}

void TestLoginService::bannerRefresh()
{
    QFETCH(int, engine);
    QFETCH(int, storedDaysFromToday);
    QFETCH(bool, withAddress);
    QFETCH(bool, fetched);
    TinyHttpServer server;
    // Serves a red picture, so the saved banner can be told apart from the window's drawn default.
    server.answerWith("200 OK", TinyHttpServer::picture(Qt::red));
    AdminHome home{Engine(engine)};
    auto context = loggedOut(home);
    // Builds the stored value as eight spaces, or as today shifted by the given number of days in
    // yyyyMMdd form.
    const QString stored = storedDaysFromToday == 9999
                               ? QString(8, ' ')
                               : QDate::currentDate().addDays(storedDaysFromToday).toString("yyyyMMdd");
    // Field 34, length 8 holds the next refresh date, read back below with mid(33, 8).
    setConfiguration(*context, 34, 8, stored);
    LoginService service(*context, withAddress ? server.url() : QString());
    service.listUsers();
    QCOMPARE(service.confirm(2, "李四", "").result, Result::LoggedIn);

    // The banner is saved as Login.bmp in the home's pictures directory.
    const QString banner = QDir(home.home().picturesDir()).filePath("Login.bmp");
    QCOMPARE(server.requests(), fetched ? 1 : 0);
    QCOMPARE(QFileInfo::exists(banner), fetched);
    if (fetched)
        QCOMPARE(QImage(banner).pixelColor(5, 5), QColor(Qt::red));
    // Every login pushes the next refresh 120 days ahead, in memory and in CONF.
    const QString next = QDate::currentDate().addDays(120).toString("yyyyMMdd");
    QCOMPARE(storedConfiguration(*context).mid(33, 8), next);
    // configuration() takes the same 1-based positions as setConfiguration, so field(34, 8)
    // matches mid(33, 8) of the stored text.
    QCOMPARE(context->configuration().field(34, 8), next);
}

void TestLoginService::bannerDownloadFailures_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("silent");
    // Every failing answer must leave the existing banner file byte for byte as it was.
    QTest::newRow("not found") << QByteArray("404 Not Found") << TinyHttpServer::picture(Qt::blue) << false;
    QTest::newRow("not a picture") << QByteArray("200 OK") << QByteArray("<html>hello</html>") << false;
    QTest::newRow("empty answer") << QByteArray("200 OK") << QByteArray() << false;
    // A small file of a huge picture would be stored as a bitmap of hundreds of megabytes.
    QTest::newRow("picture too large")
        << QByteArray("200 OK") << TinyHttpServer::picture(Qt::red, QSize(2001, 8)) << false;
    // The server keeps the connection open without answering, so fetch must give up within the
    // time-out passed to it.
    QTest::newRow("no answer within the time-out") << QByteArray("200 OK") << QByteArray() << true;
}

void TestLoginService::bannerDownloadFailures()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, silent);
    TinyHttpServer server;
    server.answerWith(status, body);
    if (silent)
        server.neverAnswer();
    // Puts a known 8x8 bitmap at the target path first, so the comparison can prove that a failed
    // fetch leaves the old file untouched.
    QTemporaryDir dir;
    const QString path = dir.filePath("Wallbmp/Login.bmp");
    QVERIFY(QDir().mkpath(dir.filePath("Wallbmp")));
    QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(path, "BMP"));
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Each failure makes fetch return false.
    QVERIFY(!BannerDownload::fetch(QUrl(server.url()), path, 300));
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
    // Exactly one request reached the server, so the refusal came from judging the answer.
    QCOMPARE(server.requests(), 1);
    // A string that is not a URL also returns false.
    QVERIFY(!BannerDownload::fetch(QUrl("not a url"), path, 300));
}

QTEST_GUILESS_MAIN(TestLoginService)
#include "tst_login_service.moc"
