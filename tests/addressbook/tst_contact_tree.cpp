/*
 * Checks ContactTree writes and reads the results back through ContactStore, on each engine and,
 * where asked, for both kinds. The writes covered are adds, classifying, changes, deletions,
 * ordering, quick-save adds and moves. Book bundles a scratch database with a tree writing as user
 * 00000 and a store, plus helpers that read PaLi, FLGroup and the newest CaZuLog row. As the tests
 * show, a code extends its group's code: the editor appends eight digits, while moves and the
 * quick-save group 00000 use five-digit numbers. Refusals and failures must leave the rows and the
 * log as they were.
 */
#include "address_book_fixture.h"
#include "addressbook/contact_store.h"
#include "addressbook/contact_tree.h"
#include "common/pinyin_initials.h"
#include "db/seed.h"
#include "db/write_retry.h"
#include "engine_rows.h"

#include <QtTest>

using namespace parvel;
using namespace parvel::test;

namespace {

// FLGroup of top-level rows, and the prefix of their codes.
const QString kRoot = "00000000";
// User code given to ContactTree. It appears in each log row's CZFLCode.
const QString kUser = "00000";

// Members are initialised in declaration order: scratch, db and kind first, then tree and store,
// which use db and kind. The constructor reads this->kind because the parameter of the same name
// hides the member.
struct Book
{
    explicit Book(int engine, int kind)
        : scratch(Engine(engine)), db(emptyMainDatabase(scratch)), kind(ContactKind(kind)),
          tree(*db, this->kind, kUser), store(*db, this->kind)
    {
    }
    QString table() const { return ContactTable::of(kind).table(); }
    // An Add into group, with no key row and with name and company fields.
    ContactChange add(const QString& group, const QString& name, const QString& company = {})
    {
        return tree.save({{ContactAction::Add}, group, {}, fieldsNamed(name, company)});
    }
    int logRows() const { return rowCount(*db, "CaZuLog"); }
    // Reads the newest log row by Code: HeadName, BillName, CZFLCode, then Val1 to Val6. The list
    // is empty when the log has no rows.
    QStringList lastLog() const
    {
        QSqlQuery q =
            db->query("SELECT HeadName,BillName,CZFLCode,Val1,Val2,Val3,Val4,Val5,Val6 FROM CaZuLog "
                      "ORDER BY Code DESC");
        QStringList values;
        if (q.next())
            for (int i = 0; i < 9; ++i)
                values << q.value(i).toString();
        return values;
    }
    // Reads a row's PaLi. It is 0 when no row has that code, because a null value converts to 0.
    int position(const QString& code) const
    {
        return db->scalar(QString("SELECT PaLi FROM %1 WHERE FLCode=?").arg(table()), {code}).toInt();
    }
    QString groupOf(const QString& code) const
    {
        return db->scalar(QString("SELECT FLGroup FROM %1 WHERE FLCode=?").arg(table()), {code}).toString();
    }

    ScratchDatabase scratch;
    std::unique_ptr<Database> db;
    ContactKind kind;
    ContactTree tree;
    ContactStore store;
};

} // namespace

class TestContactTree : public QObject
{
    Q_OBJECT

private slots:
    void firstContactAtTheTop_data() { addEngineAndKindRows(); }
    void firstContactAtTheTop();
    void numberingFollowsTheMaximum_data() { addEngineRows(); }
    void numberingFollowsTheMaximum();
    void classifyMakesAGroup_data() { addEngineAndKindRows(); }
    void classifyMakesAGroup();
    void editorRefusals_data();
    void editorRefusals();
    void sameNameElsewhereAndUnchangedNameAreAccepted_data() { addEngineRows(); }
    void sameNameElsewhereAndUnchangedNameAreAccepted();
    void addingToAFormerGroupMakesItAGroupAgain_data() { addEngineRows(); }
    void addingToAFormerGroupMakesItAGroupAgain();
    void deletion_data() { addEngineAndKindRows(); }
    void deletion();
    void deletingTheLastTopLevelContactStaysAtTheTop_data() { addEngineRows(); }
    void deletingTheLastTopLevelContactStaysAtTheTop();
    void saveOrder_data() { addEngineRows(); }
    void saveOrder();
    void apostrophesAndWildcards_data() { addEngineAndKindRows(); }
    void apostrophesAndWildcards();
    void quickSaveGroup_data() { addEngineAndKindRows(); }
    void quickSaveGroup();
    void quickSaveGroupFull_data() { addEngineRows(); }
    void quickSaveGroupFull();
    void storedQuickSaveRowIsUsed_data() { addEngineRows(); }
    void storedQuickSaveRowIsUsed();
    void moveNumbersOnFromTheLargestCode_data() { addEngineRows(); }
    void moveNumbersOnFromTheLargestCode();
    void moveIntoTheEmptyTopLevel_data() { addEngineRows(); }
    void moveIntoTheEmptyTopLevel();
    void moveWithinAGroupAndOutOfIt_data() { addEngineRows(); }
    void moveWithinAGroupAndOutOfIt();
    void moveRefusals_data() { addEngineRows(); }
    void moveRefusals();
    void movedStaffKeepTheirLogins_data() { addEngineRows(); }
    void movedStaffKeepTheirLogins();
    void rowsOutsideTheTreeAreLeftAlone_data() { addEngineRows(); }
    void rowsOutsideTheTreeAreLeftAlone();
};

void TestContactTree::firstContactAtTheTop()
{
    QFETCH(int, engine);
    QFETCH(int, kind);
    Book book(engine, kind);
    // Fields with a newline in field 8 and a note in field 16 must come back unchanged.
    ContactFields fields = fieldsNamed("张三", "顺达公司", "广州", "中国");
    fields.setField(8, "天河路1号\n二楼");
    fields.setField(16, "备注");
    const ContactChange saved = book.tree.save({{ContactAction::Add}, kRoot, {}, fields});
    QVERIFY2(saved.done(), qPrintable(saved.message));
    // The first top-level code is kRoot plus "00000001", placed at PaLi 1.
    QCOMPARE(saved.code, QString("0000000000000001"));
    QCOMPARE(saved.group, kRoot);

    const auto row = book.store.find(saved.code);
    QVERIFY(row);
    QCOMPARE(row->group, kRoot);
    QCOMPARE(row->position, 1);
    QVERIFY(!row->isGroup);
    QCOMPARE(row->fields, fields.values);
    QCOMPARE(row->pinyin, pinyin::textInitials(QString("张三")));
    QCOMPARE(row->pinyin, QString("zs"));
    const QString title = book.kind == ContactKind::Recipient ? "收件人资料" : "寄件人资料";
    // Val1 holds the list mode, Val2 "FLCode:" plus the code, and Val3 to Val6 the first four
    // fields.
    QCOMPARE(book.lastLog(), (QStringList{"基本", title, kUser, listMode(book.kind, "XZ"),
                                          "FLCode:0000000000000001", "张三", "顺达公司", "广州", "中国"}));
}

void TestContactTree::numberingFollowsTheMaximum()
{
    QFETCH(int, engine);
    Book book(engine, int(ContactKind::Recipient));
    insertContact(*book.db, book.kind, "0000000000000001", kRoot, 1, false, "甲");
    insertContact(*book.db, book.kind, "0000000000000003", kRoot, 7, false, "丙");
    // A foreign code of the same length sorts last as text but holds no number.
    insertContact(*book.db, book.kind, "00000000ZZZZZZZZ", kRoot, 2, false, "外来");
    const ContactChange saved = book.add(kRoot, "丁");
    QVERIFY(saved.done());
    // The highest numbered code is 3, so the next is 4, and the highest PaLi is 7, so the new row
    // takes 8.
    QCOMPARE(saved.code, QString("0000000000000004"));
    QCOMPARE(book.position(saved.code), 8);
    // A code another group's numbering already took is skipped, not reused.
    insertContact(*book.db, book.kind, "0000000000000005", "0000000000000099", 1, false, "别处");
    QCOMPARE(book.add(kRoot, "戊").code, QString("0000000000000006"));
}

void TestContactTree::classifyMakesAGroup()
{
    QFETCH(int, engine);
    QFETCH(int, kind);
    Book book(engine, kind);
    for (const char* name : {"甲", "乙", "丙"})
        QVERIFY(book.add(kRoot, name).done());
    const QString classified = "0000000000000002";
    // Classifying row 2 makes it a group and adds the given fields as its first member: key +
    // "00000001" at PaLi 0.
    const ContactChange saved =
        book.tree.save({{ContactAction::Classify}, kRoot, classified, fieldsNamed("乙的成员", "公司")});
    QVERIFY2(saved.done(), qPrintable(saved.message));
    QCOMPARE(saved.code, QString("000000000000000200000001"));
    QCOMPARE(saved.group, classified);
    QCOMPARE(book.position(saved.code), 0);
    QCOMPARE(book.groupOf(saved.code), classified);
    QVERIFY(storedFlag(*book.db, book.kind, classified));
    // The classified row keeps its code, fields and place.
    const auto row = book.store.find(classified);
    QCOMPARE(row->name(), QString("乙"));
    QCOMPARE(row->position, 2);
    QCOMPARE(book.lastLog().mid(3, 3),
             (QStringList{listMode(book.kind, "FL"), "FLCode:000000000000000200000001", "乙的成员"}));
    QVERIFY(book.store.groupTree().contains(classified));
    // A second member is numbered on in the new group.
    QCOMPARE(book.add(classified, "第二").code, QString("000000000000000200000002"));
}

void TestContactTree::editorRefusals_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // 32 zeros plus eight digits: a member at the depth that cannot be classified.
    const QString deep = QString(32, '0') + "00000001"; // 40 characters
    for (Engine engine : testEngines()) {
        const QString e = engineName(engine) + " ";
        // Makes a row named "engine tag". Each row gives an action code, a group, a key, a name
        // and the expected message.
        auto row = [&](const char* tag) { return &QTest::newRow(qPrintable(e + tag)); };
        *row("blank name") << int(engine) << "XZ" << kRoot << ""
                           << "   " << ContactTree::emptyNameMessage();
        *row("blank name on change") << int(engine) << "XG" << kRoot << "0000000000000001"
                                     << "" << ContactTree::emptyNameMessage();
        *row("duplicate") << int(engine) << "XZ" << kRoot << ""
                          << "张三" << ContactTree::duplicateNameMessage();
        *row("duplicate with blanks") << int(engine) << "XZ" << kRoot << ""
                                      << " 张三 " << ContactTree::duplicateNameMessage();
        *row("change to a sibling's name") << int(engine) << "XG" << kRoot << "0000000000000001"
                                           << "李四" << ContactTree::duplicateNameMessage();
        *row("classify keeping the row's name") << int(engine) << "FL" << kRoot << "0000000000000002"
                                                << "李四" << ContactTree::duplicateNameMessage();
        *row("classify a group") << int(engine) << "FL" << kRoot << "0000000000000003"
                                 << "新" << ContactTree::alreadyClassifiedMessage();
        *row("quick-save group full") << int(engine) << "XZ"
                                      << "00000"
                                      << ""
                                      << "新" << ContactTree::codeLimitMessage();
        *row("depth limit") << int(engine) << "FL" << QString(32, '0') << deep << "新"
                            << ContactTree::depthLimitMessage();
    }
}

// Every row starts from the same rows. After the refused save, the row count, the empty log,
// 0001's name and 0002's missing group flag must all be unchanged.
void TestContactTree::editorRefusals()
{
    QFETCH(int, engine);
    QFETCH(QString, action);
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(QString, name);
    Book book(engine, int(ContactKind::Recipient));
    insertContact(*book.db, book.kind, "0000000000000001", kRoot, 1, false, "张三");
    insertContact(*book.db, book.kind, "0000000000000002", kRoot, 2, false, "李四");
    insertContact(*book.db, book.kind, "0000000000000003", kRoot, 3, true, "王五");
    insertContact(*book.db, book.kind, "000000000000000300000001", "0000000000000003", 0, false, "赵六");
    // 99999 fills the five-digit block of group 00000.
    insertContact(*book.db, book.kind, "99999", "00000", 1, false, "满");
    // A 32-zero group under a 24-zero parent, with a 40-character member below it.
    insertContact(*book.db, book.kind, QString(32, '0'), "000000000000000000000000", 1, true, "深");
    insertContact(*book.db, book.kind, QString(32, '0') + "00000001", QString(32, '0'), 1, false, "最深");
    const int rows = rowCount(*book.db, "Btype");

    const ContactChange result = book.tree.save({editMode(action), group, key, fieldsNamed(name)});
    QCOMPARE(result.status, ContactChange::Status::Refused);
    QTEST(result.message, "message");
    QCOMPARE(rowCount(*book.db, "Btype"), rows);
    QCOMPARE(book.logRows(), 0);
    QCOMPARE(book.store.find("0000000000000001")->name(), QString("张三"));
    QVERIFY(!storedFlag(*book.db, book.kind, "0000000000000002"));
}

void TestContactTree::sameNameElsewhereAndUnchangedNameAreAccepted()
{
    QFETCH(int, engine);
    Book book(engine, int(ContactKind::Recipient));
    insertContact(*book.db, book.kind, "0000000000000001", kRoot, 1, true, "分组");
    insertContact(*book.db, book.kind, "000000000000000100000001", "0000000000000001", 0, false, "张三");
    // 张三 in a subgroup does not block another 张三 at the top level, which becomes 0000000000000002.
    QVERIFY(book.add(kRoot, "张三").done());
    // Changing the group row without renaming it: accepted, and it stays a group.
    const ContactChange changed =
        book.tree.save({{ContactAction::Change}, kRoot, "0000000000000001", fieldsNamed("分组", "新公司")});
    QVERIFY2(changed.done(), qPrintable(changed.message));
    QCOMPARE(changed.group, kRoot);
    QCOMPARE(book.store.find("0000000000000001")->field(2), QString("新公司"));
    QVERIFY(storedFlag(*book.db, book.kind, "0000000000000001"));
    QCOMPARE(book.lastLog().mid(3, 2), (QStringList{"DWXX_XG", "FLCode:0000000000000001"}));
    // Copy-add logs as a plain add.
    const ContactChange copied =
        book.tree.save({{ContactAction::Add, true}, kRoot, "0000000000000002", fieldsNamed("张三副本")});
    QVERIFY(copied.done());
    QCOMPARE(book.lastLog().at(3), QString("DWXX_XZ"));
    QCOMPARE(book.store.find("0000000000000002")->name(), QString("张三"));
}

void TestContactTree::addingToAFormerGroupMakesItAGroupAgain()
{
    QFETCH(int, engine);
    Book book(engine, int(ContactKind::Recipient));
    insertContact(*book.db, book.kind, "0000000000000001", kRoot, 1, false, "曾是分组");
    // Adding under a plain contact sets its group flag.
    QVERIFY(book.add("0000000000000001", "成员").done());
    QVERIFY(storedFlag(*book.db, book.kind, "0000000000000001"));
    // A group that is no stored row in the tree takes nobody.
    const ContactChange lost = book.add("0000000000000077", "无处");
    QCOMPARE(lost.status, ContactChange::Status::Failed);
    QCOMPARE(lost.message, ContactTree::saveFailedMessage());
    QCOMPARE(book.add("", "无处").status, ContactChange::Status::Failed);
}

void TestContactTree::deletion()
{
    QFETCH(int, engine);
    QFETCH(int, kind);
    Book book(engine, kind);
    QVERIFY(book.add(kRoot, "分组").done());
    const QString group = "0000000000000001";
    QVERIFY(
        book.tree.save({{ContactAction::Classify}, kRoot, group, fieldsNamed("唯一成员", "某公司")}).done());
    const QString member = group + "00000001";

    // A group with a member is refused, and no log row is written.
    const ContactChange refused = book.tree.remove(group);
    QCOMPARE(refused.status, ContactChange::Status::Refused);
    QCOMPARE(refused.message, ContactTree::hasMembersMessage());
    const int logs = book.logRows();

    // Removing the only member returns its group in emptiedGroups, clears the group flag, drops
    // the group from the tree and writes one log row.
    const ContactChange removed = book.tree.remove(member);
    QVERIFY(removed.done());
    QCOMPARE(removed.emptiedGroups, QStringList{group});
    QCOMPARE(removed.group, kRoot);
    QVERIFY(!storedFlag(*book.db, book.kind, group));
    QVERIFY(!book.store.groupTree().contains(group));
    QCOMPARE(book.logRows(), logs + 1);
    const QString title = ContactTable::of(book.kind).title();
    // A removal logs 删除, then the code, then the four field values. The two empty values are the
    // empty fields.
    QCOMPARE(book.lastLog(),
             (QStringList{"基本", title, kUser, "删除", "FLCode:" + member, "唯一成员", "某公司", "", ""}));

    // Now a plain contact again, it can go.
    QVERIFY(book.tree.remove(group).done());
    QCOMPARE(rowCount(*book.db, book.table(), "FLGroup<>''"), 0);
    QCOMPARE(book.tree.remove(group).status, ContactChange::Status::Failed);
}

void TestContactTree::deletingTheLastTopLevelContactStaysAtTheTop()
{
    QFETCH(int, engine);
    Book book(engine, int(ContactKind::Recipient));
    QVERIFY(book.add(kRoot, "唯一").done());
    // After the only top-level contact is removed, the result's group is the root and the root is
    // never reported as emptied.
    const ContactChange removed = book.tree.remove("0000000000000001");
    QVERIFY(removed.done());
    QCOMPARE(removed.group, kRoot);
    QVERIFY(removed.emptiedGroups.isEmpty());
}

void TestContactTree::saveOrder()
{
    QFETCH(int, engine);
    Book book(engine, int(ContactKind::Recipient));
    for (const char* name : {"甲", "乙", "丙"})
        QVERIFY(book.add(kRoot, name).done());
    const QStringList order{"0000000000000003", "0000000000000001", "0000000000000002"};
    // PaLi is assigned by list position from 1, so code 3 gets 1 and code 2 gets 3.
    QVERIFY(book.tree.saveOrder(order).done());
    QCOMPARE(codesOf(book.store.members(kRoot)), order);
    QCOMPARE(book.position("0000000000000003"), 1);
    QCOMPARE(book.position("0000000000000002"), 3);
    QCOMPARE(book.logRows(), 3); // the three adds; ordering writes none
}

void TestContactTree::apostrophesAndWildcards()
{
    QFETCH(int, engine);
    QFETCH(int, kind);
    Book book(engine, kind);
    // Apostrophes, percent signs and underscores are stored and compared literally.
    const ContactChange saved = book.add(kRoot, "O'Brien", "Bob's 100% _shop_");
    QVERIFY2(saved.done(), qPrintable(saved.message));
    QCOMPARE(book.add(kRoot, "O'Brien").message, ContactTree::duplicateNameMessage());
    QVERIFY(book.add(kRoot, "O'Neil").done());
    const ContactChange changed =
        book.tree.save({{ContactAction::Change}, kRoot, saved.code, fieldsNamed("O'Brien", "It's")});
    QVERIFY2(changed.done(), qPrintable(changed.message));
    QCOMPARE(book.store.search(0, "O'B").rows.size(), 1);
    // o' matches both O'Brien and O'Neil.
    QCOMPARE(book.store.search(0, "o'").rows.size(), 2); // letters in either case
    QVERIFY(
        book.tree.save({{ContactAction::Change}, kRoot, saved.code, fieldsNamed("O'Brien", "100%")}).done());
    QCOMPARE(book.store.search(1, "0%").rows.size(), 1);
    // 1_0 does not match 100%, because "_" is not treated as a wildcard.
    QCOMPARE(book.store.search(1, "1_0").rows.size(), 0); // "_" is no wildcard
    QVERIFY(book.tree.remove(saved.code).done());
    // Index 5 is Val3, which holds the removed row's name.
    QCOMPARE(book.lastLog().at(5), QString("O'Brien"));
}

void TestContactTree::quickSaveGroup()
{
    QFETCH(int, engine);
    QFETCH(int, kind);
    Book book(engine, kind);
    seedMainDatabase(*book.db); // Ztype: the administrator "00000" outside the tree
    QVERIFY(!book.store.groupTree().contains("00000"));
    QStringList codes;
    // codes is cleared inside the lambda, so if runInTransaction runs it more than once, only the
    // last run's codes remain.
    write_retry::runInTransaction(*book.db, [&] {
        codes.clear();
        for (const char* name : {"快甲", "快乙", "快丙"})
            codes << book.tree.addToQuickSaveGroup(fieldsNamed(name));
    });
    // Quick-saved rows number 00001, 00002 and 00003 at PaLi 1 to 3. 快乙 gets the initials ky.
    QCOMPARE(codes, (QStringList{"00001", "00002", "00003"}));
    QCOMPARE(book.position("00003"), 3);
    QCOMPARE(book.store.find("00002")->pinyin, QString("ky"));

    // Reachable: a group under the root, listed first at the top level, with a path.
    const ContactGroupTree tree = book.store.groupTree();
    QVERIFY(tree.contains("00000"));
    QCOMPARE(tree.node(tree.indexOf("00000")).parent, int(ContactGroupTree::kRootNode));
    QCOMPARE(tree.node(tree.indexOf("00000")).name, ContactStore::quickSaveGroupName());
    QVERIFY(book.add(kRoot, "顶层").done());
    const QList<ContactRecord> top = book.store.members(kRoot);
    // The pseudo group is listed ahead of the first editor-added contact.
    QCOMPARE(codesOf(top), (QStringList{"00000", "0000000000000001"}));
    QVERIFY(top.first().isGroup && top.first().isPseudoGroup);
    QCOMPARE(codesOf(book.store.members("00000")), codes);
    QCOMPARE(ContactStore::pathText(book.store.groupPath("00000")), ContactStore::quickSaveGroupName());
    QCOMPARE(book.store.parentGroup("00000"), kRoot);
    QCOMPARE(book.store.startGroup("00002"), QString("00000"));
    QCOMPARE(book.store.search(0, "快").rows.size(), 3);

    // The editor numbers on in the same 5-digit sequence; the pseudo group itself is not a row.
    QCOMPARE(book.add("00000", "快丁").code, QString("00004"));
    QCOMPARE(book.tree.save({{ContactAction::Change}, kRoot, "00000", fieldsNamed("改名")}).status,
             ContactChange::Status::Failed);
    const ContactChange pseudoRemoved = book.tree.remove("00000");
    QCOMPARE(pseudoRemoved.status, ContactChange::Status::Refused);
    QCOMPARE(pseudoRemoved.message, QString("【开单新增】是系统分组，不能删除"));

    // Emptied, it leaves the tree; the administrator row is untouched throughout.
    for (const char* code : {"00001", "00002", "00003"})
        QVERIFY(book.tree.remove(code).done());
    const ContactChange last = book.tree.remove("00004");
    QVERIFY(last.done());
    QCOMPARE(last.emptiedGroups, QStringList{"00000"});
    QCOMPARE(last.group, kRoot);
    QVERIFY(!book.store.groupTree().contains("00000"));
    QCOMPARE(codesOf(book.store.members(kRoot)), QStringList{"0000000000000001"});
    // For senders, the seeded administrator row 00000 outside the tree keeps its name, its empty
    // FLGroup and its missing group flag.
    if (book.kind == ContactKind::Sender) {
        const auto administrator = book.store.find("00000");
        QVERIFY(administrator);
        QCOMPARE(administrator->name(), QString("管理员"));
        QVERIFY(administrator->group.isEmpty());
        QVERIFY(!administrator->isGroup);
    }
}

void TestContactTree::quickSaveGroupFull()
{
    QFETCH(int, engine);
    Book book(engine, int(ContactKind::Recipient));
    // 99998 is taken, so the next quick-save code is 99999.
    insertContact(*book.db, book.kind, "99998", "00000", 1, false, "倒数");
    QString code;
    write_retry::runInTransaction(*book.db,
                                  [&] { code = book.tree.addToQuickSaveGroup(fieldsNamed("最后")); });
    QCOMPARE(code, QString("99999"));
    write_retry::runInTransaction(*book.db,
                                  [&] { code = book.tree.addToQuickSaveGroup(fieldsNamed("再多")); });
    // An empty code means the block is full.
    QVERIFY(code.isEmpty());
    QCOMPARE(book.add("00000", "编辑器").message, ContactTree::codeLimitMessage());
    // Classifying a member is how the full group grows: its members number under it.
    const ContactChange classified =
        book.tree.save({{ContactAction::Classify}, "00000", "99999", fieldsNamed("子类成员")});
    QVERIFY2(classified.done(), qPrintable(classified.message));
    QCOMPARE(classified.code, QString("9999900000001"));
    QCOMPARE(ContactStore::pathText(book.store.groupPath("99999")),
             ContactStore::quickSaveGroupName() + "\\最后");
}

void TestContactTree::storedQuickSaveRowIsUsed()
{
    QFETCH(int, engine);
    Book book(engine, int(ContactKind::Recipient));
    // An older database may hold a real group row "00000" at the top level.
    insertContact(*book.db, book.kind, "00000", kRoot, 5, false, "网上订单");
    QString code;
    write_retry::runInTransaction(*book.db,
                                  [&] { code = book.tree.addToQuickSaveGroup(fieldsNamed("客户")); });
    // The stored row is used: it takes the group flag and keeps its own name in the tree. It is
    // listed once and not as a pseudo group.
    QCOMPARE(code, QString("00001"));
    QVERIFY(storedFlag(*book.db, book.kind, "00000"));
    const QList<ContactRecord> top = book.store.members(kRoot);
    QCOMPARE(top.size(), 1);
    QVERIFY(!top.first().isPseudoGroup);
    QCOMPARE(book.store.groupTree().node(1).name, QString("网上订单"));
    // Removing its only member clears the flag again.
    QVERIFY(book.tree.remove("00001").done());
    QVERIFY(!storedFlag(*book.db, book.kind, "00000"));
}

void TestContactTree::moveNumbersOnFromTheLargestCode()
{
    QFETCH(int, engine);
    Book book(engine, int(ContactKind::Recipient));
    const QString target = "0000000000000001";
    insertContact(*book.db, book.kind, target, kRoot, 1, true, "目标");
    // Members take target plus an eight-digit suffix, numbered 1 to 3.
    for (int i = 1; i <= 3; ++i)
        insertContact(*book.db, book.kind, target + QString("0000000%1").arg(i), target, i, false,
                      QString("成员%1").arg(i));
    insertContact(*book.db, book.kind, "0000000000000002", kRoot, 9, false, "乙", "y", "乙公司");
    insertContact(*book.db, book.kind, "0000000000000004", kRoot, 4, false, "丁");

    // Moved rows take five-digit numbers after the largest in the target (3), in list order: 0004
    // becomes 00004 and 0002 becomes 00005.
    const ContactChange moved = book.tree.move({"0000000000000004", "0000000000000002"}, target);
    QVERIFY2(moved.done(), qPrintable(moved.message));
    QCOMPARE(moved.message, ContactTree::moveDoneMessage());
    QCOMPARE(moved.newCodes.value("0000000000000004"), target + "00004");
    QCOMPARE(moved.newCodes.value("0000000000000002"), target + "00005");
    // The row under its new code keeps PaLi 9 and its company. The old code is gone, and moves
    // write no log rows.
    const auto row = book.store.find(target + "00005");
    QCOMPARE(row->group, target);
    QCOMPARE(row->position, 9);
    QCOMPARE(row->field(2), QString("乙公司"));
    QVERIFY(!book.store.find("0000000000000002"));
    QCOMPARE(book.logRows(), 0);
    // The editor numbers on after the moved rows.
    QCOMPARE(book.add(target, "新人").code, target + "00000006");
}

void TestContactTree::moveIntoTheEmptyTopLevel()
{
    QFETCH(int, engine);
    Book book(engine, int(ContactKind::Recipient));
    // Two quick-saved rows, 00001 and 00002. The root has no stored members.
    write_retry::runInTransaction(*book.db, [&] {
        book.tree.addToQuickSaveGroup(fieldsNamed("甲"));
        book.tree.addToQuickSaveGroup(fieldsNamed("乙"));
    });
    QCOMPARE(rowCount(*book.db, "Btype", "FLGroup=?", {kRoot}), 0);
    const ContactChange moved = book.tree.move({"00002"}, kRoot);
    QVERIFY2(moved.done(), qPrintable(moved.message));
    // kRoot plus "00001" gives the 13-character code 0000000000001.
    QCOMPARE(moved.newCodes.value("00002"), QString("0000000000001"));
    QCOMPARE(book.groupOf("0000000000001"), kRoot);
    QVERIFY(moved.emptiedGroups.isEmpty());
    // The last quick-saved contact moves too: the quick-save group empties and leaves the tree.
    const ContactChange last = book.tree.move({"00001"}, kRoot);
    QCOMPARE(last.newCodes.value("00001"), QString("0000000000002"));
    QCOMPARE(last.emptiedGroups, QStringList{"00000"});
    // Moved rows keep their positions: 00001 had PaLi 1, 00002 PaLi 2.
    QCOMPARE(codesOf(book.store.members(kRoot)), (QStringList{"0000000000002", "0000000000001"}));
}

void TestContactTree::moveWithinAGroupAndOutOfIt()
{
    QFETCH(int, engine);
    Book book(engine, int(ContactKind::Recipient));
    const QString group = "0000000000000001";
    insertContact(*book.db, book.kind, group, kRoot, 1, true, "组");
    insertContact(*book.db, book.kind, group + "00000001", group, 1, false, "甲");
    insertContact(*book.db, book.kind, group + "00000002", group, 2, false, "乙");
    // Into the group it is in: a new code at the end.
    const ContactChange again = book.tree.move({group + "00000001"}, group);
    QVERIFY(again.done());
    QCOMPARE(again.newCodes.value(group + "00000001"), group + "00003");
    QVERIFY(again.emptiedGroups.isEmpty());
    // Into the quick-save group: the five digits alone. The emptied group becomes a contact.
    const ContactChange out = book.tree.move({group + "00003", group + "00000002"}, "00000");
    QVERIFY2(out.done(), qPrintable(out.message));
    QCOMPARE(out.newCodes.value(group + "00003"), QString("00001"));
    QCOMPARE(out.newCodes.value(group + "00000002"), QString("00002"));
    QCOMPARE(out.emptiedGroups, QStringList{group});
    QVERIFY(!storedFlag(*book.db, book.kind, group));
    QVERIFY(book.store.groupTree().contains("00000"));
}

void TestContactTree::moveRefusals()
{
    QFETCH(int, engine);
    Book book(engine, int(ContactKind::Recipient));
    const QString group = "0000000000000001";
    insertContact(*book.db, book.kind, group, kRoot, 1, true, "组");
    insertContact(*book.db, book.kind, group + "00000001", group, 1, false, "甲");
    insertContact(*book.db, book.kind, "0000000000000002", kRoot, 2, false, "甲");
    insertContact(*book.db, book.kind, "0000000000000003", kRoot, 3, false, "乙");
    const auto unchanged = [&] {
        return book.store.find("0000000000000002") && book.store.find("0000000000000003") &&
               book.store.find(group + "00000001");
    };
    // A namesake waits in the target: nothing moves.
    QCOMPARE(book.tree.move({"0000000000000003", "0000000000000002"}, group).message,
             ContactTree::duplicateNameMessage());
    QVERIFY(unchanged());
    // ... also when the namesake is moved along inside the target.
    QCOMPARE(book.tree.move({group + "00000001", "0000000000000002"}, group).message,
             ContactTree::duplicateNameMessage());
    QVERIFY(unchanged());
    // Groups do not move, and a contact is no target.
    QCOMPARE(book.tree.move({group}, "0000000000000003").status, ContactChange::Status::Failed);
    QCOMPARE(book.tree.move({"0000000000000003"}, "0000000000000002").message,
             ContactTree::moveFailedMessage());
    QCOMPARE(book.tree.move({group}, kRoot).message, ContactTree::moveFailedMessage());
    QCOMPARE(book.tree.move({"0000000000000099"}, group).status, ContactChange::Status::Failed);
    QVERIFY(unchanged());
    // A full 5-digit block in the target.
    insertContact(*book.db, book.kind, "0000000000000004", kRoot, 4, true, "满组");
    // 99999 already fills the target's five-digit block.
    insertContact(*book.db, book.kind, "000000000000000499999", "0000000000000004", 1, false, "末");
    QCOMPARE(book.tree.move({"0000000000000003"}, "0000000000000004").message,
             ContactTree::codeLimitMessage());
    QVERIFY(unchanged());
}

void TestContactTree::movedStaffKeepTheirLogins()
{
    QFETCH(int, engine);
    Book book(engine, int(ContactKind::Sender));
    insertContact(*book.db, book.kind, "0000000000000001", kRoot, 1, true, "员工组");
    insertContact(*book.db, book.kind, "0000000000000002", kRoot, 2, false, "小王");
    // A login and a log row both refer to the staff member's code.
    book.db->exec("INSERT INTO LoginUser(ZYFLCode,PassWord,SysID,Permission) VALUES(?,?,?,?)",
                  {"0000000000000002", "", false, ""});
    book.db->exec("INSERT INTO CaZuLog(CZFLCode,HeadName) VALUES(?,?)", {"0000000000000002", "系统"});

    // A staff member with a login cannot be removed, but can be moved.
    QCOMPARE(book.tree.remove("0000000000000002").message, ContactTree::loginUserMessage());
    const ContactChange moved = book.tree.move({"0000000000000002"}, "0000000000000001");
    QVERIFY2(moved.done(), qPrintable(moved.message));
    const QString code = moved.newCodes.value("0000000000000002");
    // Group plus "00001": the login's ZYFLCode and the log's CZFLCode follow the new code.
    QCOMPARE(code, QString("000000000000000100001"));
    QCOMPARE(rowCount(*book.db, "LoginUser", "ZYFLCode=?", {code}), 1);
    QCOMPARE(rowCount(*book.db, "CaZuLog", "CZFLCode=?", {code}), 1);
}

void TestContactTree::rowsOutsideTheTreeAreLeftAlone()
{
    QFETCH(int, engine);
    Book book(engine, int(ContactKind::Sender));
    seedMainDatabase(*book.db);
    QVERIFY(book.add(kRoot, "甲").done());
    // The seeded 00000 row sits outside the tree. Removal, moving and classifying all refuse or
    // fail.
    const ContactChange pseudoRemoved = book.tree.remove("00000");
    QCOMPARE(pseudoRemoved.status, ContactChange::Status::Refused);
    QCOMPARE(pseudoRemoved.message, QString("【开单新增】是系统分组，不能删除"));
    QCOMPARE(book.tree.move({"00000"}, kRoot).status, ContactChange::Status::Failed);
    QCOMPARE(book.tree.save({{ContactAction::Classify}, kRoot, "00000", fieldsNamed("成员")}).status,
             ContactChange::Status::Failed);
    // saveOrder accepts the list, but 00000 keeps PaLi 0 and the next contact takes its list
    // position, 2.
    QVERIFY(book.tree.saveOrder({"00000", "0000000000000001"}).done());
    QCOMPARE(book.position("0000000000000001"), 2);
    QCOMPARE(book.position("00000"), 0);
    QCOMPARE(book.store.find("00000")->name(), QString("管理员"));
}

QTEST_GUILESS_MAIN(TestContactTree)
#include "tst_contact_tree.moc"
