/*
 * Tests UserRightsEditor, the model behind the user rights window, against each database engine.
 * After load it lists the administrator first and then the login users. Adding and deleting login
 * users and changing passwords act at once and each writes a CaZuLog row. Ticked rights, by
 * contrast, stay pending in the editor across reloads and are written only by writePermissions,
 * which does not write the administrator's row. The two helpers read the newest log row and a
 * user's stored permission string.
 */
#include "admin/user_rights_editor.h"
#include "admin_fixture.h"
#include "engine_rows.h"
#include "shell/permission_string.h"

#include <QSqlQuery>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestUserRightsEditor : public QObject
{
    Q_OBJECT

private slots:
    // initTestCase runs once for the class, so every test here hashes with the cheap limits.
    void initTestCase() { PasswordHash::useMinimumLimitsForTests(true); }
    void listsUsersInCodeOrder_data() { addEngineRows(); }
    void listsUsersInCodeOrder();
    void addLoginUser_data() { addEngineRows(); }
    void addLoginUser();
    void deleteUser_data() { addEngineRows(); }
    void deleteUser();
    void changePassword_data() { addEngineRows(); }
    void changePassword();
    void userDeletedByAnotherDesk_data();
    void userDeletedByAnotherDesk();
    void writesEveryRowButTheFirst_data() { addEngineRows(); }
    void writesEveryRowButTheFirst();
    void pendingRightsSurviveReloads_data() { addEngineRows(); }
    void pendingRightsSurviveReloads();
    void administratorRightsCannotChange_data() { addEngineRows(); }
    void administratorRightsCannotChange();

private:
    // Takes the newest log row by descending Code and returns its seven columns as text, or an
    // empty list when the log has no rows.
    static QStringList lastLog(const Database& main)
    {
        QSqlQuery q = main.query(
            "SELECT HeadName,BillName,Val1,Val2,Val3,Val4,CZFLCode FROM CaZuLog ORDER BY Code DESC");
        QStringList row;
        if (q.next())
            for (int i = 0; i < 7; ++i)
                row << q.value(i).toString();
        return row;
    }
    static QString storedPermissions(const Database& main, const QString& code)
    {
        return main.scalar("SELECT Permission FROM LoginUser WHERE ZYFLCode=?", {code}).toString();
    }
};

void TestUserRightsEditor::listsUsersInCodeOrder()
{
    QFETCH(int, engine);
    AdminHome home{Engine(engine)};
    auto context = home.context();
    const Database& main = context->data()->main();
    addStaff(main, "00002", "O'Neil 王", true, "pw");
    addStaff(main, "00001", "李四");
    // A staff member added with false is not a login user, so the list holds the administrator and
    // two users.
    addStaff(main, "00003", "不是用户", false);
    UserRightsEditor editor(*context);
    editor.load();
    QCOMPARE(editor.count(), 3);
    // Row 0 is the administrator: protected, level 高级 and shown with administratorPermissions.
    QCOMPARE(editor.user(0).name, QString("管理员"));
    QVERIFY(editor.user(0).administrator);
    QCOMPARE(editor.user(0).level(), QString("高级"));
    // "O'Neil 王" was added first and comes before "李四" although its code is larger, so rows follow
    // the order the users were added, not the staff code.
    QCOMPARE(editor.user(1).name, QString("O'Neil 王"));
    QVERIFY(editor.user(1).hasPassword());
    QCOMPARE(editor.user(2).name, QString("李四"));
    QCOMPARE(editor.user(2).level(), QString("普通"));
    QVERIFY(!editor.user(2).hasPassword());
    QVERIFY(editor.isProtected(0));
    QVERIFY(!editor.isProtected(1));
    QCOMPARE(editor.shownPermissions(0), administratorPermissions());
}

void TestUserRightsEditor::addLoginUser()
{
    QFETCH(int, engine);
    AdminHome home{Engine(engine)};
    auto context = home.context();
    const Database& main = context->data()->main();
    // The apostrophe in the name checks that it reaches both the table and the log unchanged.
    addStaff(main, "00007", "D'Arcy", false);
    UserRightsEditor editor(*context);
    editor.load();

    const auto added = editor.addLoginUser("ZY", "00007");
    QVERIFY(added.done());
    QVERIFY(added.message.isEmpty());
    QCOMPARE(editor.count(), 2);
    QCOMPARE(editor.user(1).name, QString("D'Arcy"));
    // A new login user starts with newUserPermissions and an empty password, and is logged with
    // the level 普通.
    QCOMPARE(storedPermissions(main, "00007"), newUserPermissions());
    QCOMPARE(main.scalar("SELECT PassWord FROM LoginUser WHERE ZYFLCode=?", {"00007"}).toString(), QString());
    QCOMPARE(lastLog(main), (QStringList{"系统", "用户权限", "增加", "D'Arcy", "普通", "00007", "00000"}));

    // Adding the same staff member twice is refused with a message and writes neither a row nor a
    // log entry.
    const auto again = editor.addLoginUser("ZY", "00007");
    QVERIFY(!again.done());
    QCOMPARE(again.message, QString("该用户已经存在"));
    QCOMPARE(main.scalar("SELECT COUNT(*) FROM LoginUser").toInt(), 2);
    QCOMPARE(logRows(main, "增加"), 1);

    QCOMPARE(editor.addLoginUser("ZY", "99999").message, QString("该职员不存在"));
    // Only the "ZY" kind can be added; the same code under "DW" is refused.
    QVERIFY(!editor.addLoginUser("DW", "00007").done());
    QCOMPARE(main.scalar("SELECT COUNT(*) FROM LoginUser").toInt(), 2);
}

void TestUserRightsEditor::deleteUser()
{
    QFETCH(int, engine);
    AdminHome home{Engine(engine)};
    auto context = home.context();
    const Database& main = context->data()->main();
    addStaff(main, "00001", "张三", true, "secret");
    UserRightsEditor editor(*context);
    editor.load();

    // deleteRefusal gives the refusal text without acting, so a caller can show it before trying.
    QCOMPARE(editor.deleteRefusal(0), QString("管理员不能删除"));
    const auto refused = editor.deleteUser(0);
    QVERIFY(!refused.done());
    QCOMPARE(refused.message, QString("管理员不能删除"));
    QCOMPARE(main.scalar("SELECT COUNT(*) FROM LoginUser").toInt(), 2);

    QCOMPARE(editor.deleteQuestion(1), QString("是否要删除【张三】这个用户"));
    QVERIFY(editor.deleteUser(1).done());
    QCOMPARE(editor.count(), 1);
    QVERIFY(!LoginUserStore(main).exists("00001"));
    // A delete logs an empty Val4, where a password change logs the masked note.
    QCOMPARE(lastLog(main), (QStringList{"系统", "用户权限", "删除", "张三", "普通", "", "00000"}));
}

void TestUserRightsEditor::changePassword()
{
    QFETCH(int, engine);
    AdminHome home{Engine(engine)};
    auto context = home.context();
    const Database& main = context->data()->main();
    addStaff(main, "00001", "张三");
    UserRightsEditor editor(*context);
    editor.load();

    // The prompt ends in a run of blanks, and the test pins their exact count.
    QCOMPARE(editor.passwordPrompt(1), QString("请输入【张三】的新密码                     "));
    QVERIFY(editor.changePassword(1, "n3w'pw").done());
    const QString stored =
        main.scalar("SELECT PassWord FROM LoginUser WHERE ZYFLCode=?", {"00001"}).toString();
    // The password is stored as a hash that verifies, not as the typed text.
    QVERIFY(PasswordHash::isHash(stored));
    QVERIFY(PasswordHash::verify(stored, "n3w'pw"));
    QVERIFY(editor.user(1).hasPassword());
    // The log tells that it changed, not what it is or how long.
    QCOMPARE(lastLog(main),
             (QStringList{"系统", "用户权限", "修改密码", "张三", "普通", "新密码:******", "00000"}));
    // No Val4 in the whole log holds part of the password.
    QCOMPARE(main.scalar("SELECT COUNT(*) FROM CaZuLog WHERE Val4 LIKE ?", {"%n3w%"}).toInt(), 0);

    // An empty new password clears the stored value instead of hashing it, and the log shows the
    // label with no mask.
    QVERIFY(editor.changePassword(1, QString()).done());
    QCOMPARE(main.scalar("SELECT PassWord FROM LoginUser WHERE ZYFLCode=?", {"00001"}).toString(), QString());
    QCOMPARE(lastLog(main).at(5), QString("新密码:"));
    QVERIFY(!editor.user(1).hasPassword());
}

void TestUserRightsEditor::userDeletedByAnotherDesk_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<bool>("password");
    QTest::addColumn<QString>("message");
    for (Engine engine : testEngines()) {
        QTest::newRow(qPrintable(engineName(engine) + " password"))
            << int(engine) << true << "密码修改不成功";
        QTest::newRow(qPrintable(engineName(engine) + " delete")) << int(engine) << false << "删除不成功";
    }
}

// The action changed no row: it fails, writes no log row, and the list drops the user.
void TestUserRightsEditor::userDeletedByAnotherDesk()
{
    QFETCH(int, engine);
    QFETCH(bool, password);
    AdminHome home{Engine(engine)};
    auto context = home.context();
    const Database& main = context->data()->main();
    addStaff(main, "00001", "张三");
    UserRightsEditor editor(*context);
    editor.load();
    const int logRows = main.scalar("SELECT COUNT(*) FROM CaZuLog").toInt();
    // The row is removed directly, as another desk would do it, after the editor has loaded it.
    main.exec("DELETE FROM LoginUser WHERE ZYFLCode=?", {"00001"});

    const auto outcome = password ? editor.changePassword(1, "pw") : editor.deleteUser(1);
    QVERIFY(!outcome.done());
    QTEST(outcome.message, "message");
    // The failed action wrote no log row, and the vanished user is gone from the list, leaving
    // only the administrator.
    QCOMPARE(main.scalar("SELECT COUNT(*) FROM CaZuLog").toInt(), logRows);
    QCOMPARE(editor.count(), 1);
}

void TestUserRightsEditor::writesEveryRowButTheFirst()
{
    QFETCH(int, engine);
    AdminHome home{Engine(engine)};
    auto context = home.context();
    const Database& main = context->data()->main();
    addStaff(main, "00001", "张三");
    addStaff(main, "00002", "李四");
    UserRightsEditor editor(*context);
    editor.load();
    // setRight returns true when the tick is accepted; it is held as pending, not written.
    QVERIFY(editor.setRight(1, 0, 1, 2, true));
    QVERIFY(editor.setRight(1, 0, 1, 6, true));
    QVERIFY(editor.hasPendingRights());
    // Changed behind the window's back: rows 2.. are written as the window shows them, the
    // first row (the administrator) is never written.
    main.exec("UPDATE LoginUser SET Permission=? WHERE ZYFLCode=?", {"ADMIN", "00000"});
    // 00002 was changed behind the editor, and writePermissions puts back the newUserPermissions
    // value the editor loaded.
    main.exec("UPDATE LoginUser SET Permission=? WHERE ZYFLCode=?", {"OTHER", "00002"});
    editor.writePermissions();
    QVERIFY(!editor.hasPendingRights());
    // Two ticks on the first rights row change only the first two characters, to "8G"; the rest of
    // the string stays as it was.
    QCOMPARE(storedPermissions(main, "00001").left(2), QString("8G"));
    QCOMPARE(storedPermissions(main, "00001").mid(2), newUserPermissions().mid(2));
    QCOMPARE(storedPermissions(main, "00002"), newUserPermissions());
    QCOMPARE(storedPermissions(main, "00000"), QString("ADMIN"));
}

void TestUserRightsEditor::pendingRightsSurviveReloads()
{
    QFETCH(int, engine);
    AdminHome home{Engine(engine)};
    auto context = home.context();
    const Database& main = context->data()->main();
    addStaff(main, "00001", "张三");
    addStaff(main, "00002", "李四");
    addStaff(main, "00003", "王五");
    UserRightsEditor editor(*context);
    editor.load();
    QVERIFY(editor.setRight(1, 100, 2, 5, true)); // 张三: 历史快递单 签收
    // Index 3 is 王五: administrator, then 张三, 李四 and 王五 in the order they were added.
    QVERIFY(editor.deleteUser(3).done());         // 王五
    // The delete reloads the users, and the pending tick for 张三 must survive it.
    QVERIFY(editor.rightChecked(1, 100, 2, 5));
    QVERIFY(editor.setRight(2, 200, 2, 1, true)); // 李四: 用户权限 查看
    // A password change reloads the users too; both pending ticks stay.
    QVERIFY(editor.changePassword(2, "pw").done());
    QVERIFY(editor.rightChecked(1, 100, 2, 5));
    QVERIFY(editor.rightChecked(2, 200, 2, 1));
    editor.writePermissions();
    // Both ticks reach the database only through writePermissions.
    QVERIFY(rightGranted(storedPermissions(main, "00001"), 100, 2, 5));
    QVERIFY(rightGranted(storedPermissions(main, "00002"), 200, 2, 1));
}

void TestUserRightsEditor::administratorRightsCannotChange()
{
    QFETCH(int, engine);
    AdminHome home{Engine(engine)};
    auto context = home.context();
    addStaff(context->data()->main(), "00001", "张三");
    UserRightsEditor editor(*context);
    editor.load();
    // The administrator's tick cannot be cleared, stays checked, and a refused change leaves
    // nothing pending.
    QVERIFY(!editor.setRight(0, 0, 1, 1, false));
    QVERIFY(editor.rightChecked(0, 0, 1, 1));
    QVERIFY(!editor.hasPendingRights());
    // Rights the row does not have cannot be ticked either.
    QVERIFY(!editor.setRight(1, 0, 3, 5, true));
    QVERIFY(!editor.setRight(1, 200, 1, 2, true));
    QVERIFY(!editor.setRight(1, 300, 1, 1, true));
}

QTEST_GUILESS_MAIN(TestUserRightsEditor)
#include "tst_user_rights_editor.moc"
