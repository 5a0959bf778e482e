/*
 * Checks ContactStore reads on each engine, and for both contact kinds where the data slot asks
 * for them. The reads covered are: a group's direct members in PaLi order and by pages, a search
 * over every group that leaves out group rows and rows outside the tree, a search paged with a
 * cursor, the group tree with its paths and parents, and name and start-group lookups. fillBook
 * builds the same book for each row: root, then group A, then subgroup B, with contacts at each
 * level, plus row 00099, whose empty FLGroup puts it outside the tree.
 */
#include "address_book_fixture.h"
#include "addressbook/contact_store.h"
#include "addressbook/contact_tree.h"
#include "engine_rows.h"

#include <QtTest>

using namespace parvel;
using namespace parvel::test;

namespace {

// Each code extends its parent's code by eight digits: kGroupA is kRoot + "00000001", and kGroupB
// is kGroupA + "00000002".
const QString kRoot = "00000000";
const QString kGroupA = "0000000000000001";
const QString kGroupB = "000000000000000100000002";

// The root holds group A (with subgroup B) and two contacts; a row outside the tree carries a
// matching name too.
void fillBook(const Database& db, ContactKind kind)
{
    insertContact(db, kind, kGroupA, kRoot, 1, true, "张氏分组", "zsfz");
    insertContact(db, kind, kGroupA + "00000001", kGroupA, 2, false, "张三", "zs");
    insertContact(db, kind, kGroupB, kGroupA, 1, true, "子组", "zz");
    insertContact(db, kind, kGroupB + "00000001", kGroupB, 1, false, "张松", "zs");
    insertContact(db, kind, "0000000000000002", kRoot, 2, false, "李四", "ls", "张家公司");
    insertContact(db, kind, "0000000000000003", kRoot, 3, false, "赵珊", "zs");
    // An empty group puts this row outside the tree. Its name holds 张, so searches can show that
    // it is left out.
    insertContact(db, kind, "00099", "", 0, false, "张外", "zw");
}

} // namespace

class TestContactStore : public QObject
{
    Q_OBJECT

private slots:
    void membersInListOrder_data() { addEngineAndKindRows(); }
    void membersInListOrder();
    void searchCoversAllGroupsButNoGroups_data() { addEngineAndKindRows(); }
    void searchCoversAllGroupsButNoGroups();
    void searchPagesContinue_data() { addEngineRows(); }
    void searchPagesContinue();
    void groupTreeAndPaths_data() { addEngineAndKindRows(); }
    void groupTreeAndPaths();
    void namesAndStartGroup_data() { addEngineRows(); }
    void namesAndStartGroup();
};

void TestContactStore::membersInListOrder()
{
    QFETCH(int, engine);
    QFETCH(int, kind);
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    fillBook(*db, ContactKind(kind));
    // A second contact at PaLi 2 beside 0000000000000002, so the tie has to be broken by code.
    insertContact(*db, ContactKind(kind), "0000000000000004", kRoot, 2, false, "同位");
    ContactStore store(*db, ContactKind(kind));
    // Only the root's direct members appear: group A and three contacts. Neither B nor A's members
    // are listed.
    const QList<ContactRecord> top = store.members(kRoot);
    // PaLi first, FLCode for equal positions.
    QCOMPARE(codesOf(top),
             (QStringList{kGroupA, "0000000000000002", "0000000000000004", "0000000000000003"}));
    QVERIFY(top.at(0).isGroup);
    QVERIFY(!top.at(1).isGroup);
    // field(2) holds the company, which is insertContact's last argument.
    QCOMPARE(top.at(1).field(2), QString("张家公司"));
    QCOMPARE(top.at(1).pinyin, QString("ls"));
    QVERIFY(store.members("").isEmpty()); // rows outside the tree are never listed

    // Four members in pages of 3: the first page has 3 and hasMore. The page that starts from
    // first.next holds the last one and ends.
    const ContactPage first = store.membersPage(kRoot, {}, 3);
    QCOMPARE(first.rows.size(), 3);
    QVERIFY(first.hasMore);
    const ContactPage second = store.membersPage(kRoot, first.next, 3);
    QCOMPARE(codesOf(second.rows), QStringList{"0000000000000003"});
    QVERIFY(!second.hasMore);
    // B holds 张松, while a plain contact holds nobody.
    QVERIFY(store.hasMembers(kGroupB));
    QVERIFY(!store.hasMembers("0000000000000003"));
}

void TestContactStore::searchCoversAllGroupsButNoGroups()
{
    QFETCH(int, engine);
    QFETCH(int, kind);
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    fillBook(*db, ContactKind(kind));
    // The expected order follows PaLi: B's member is 1, A's member is 2 and 0003 is 3. The group
    // row's zsfz is left out.
    ContactStore store(*db, ContactKind(kind));
    // "拼音码" with "zs": every contact whose initials hold "zs", whatever its group; not the group
    // "张氏分组" (zsfz).
    QCOMPARE(codesOf(store.search(16, "zs").rows),
             (QStringList{kGroupB + "00000001", kGroupA + "00000001", "0000000000000003"}));
    // Upper-case ZS under item 17 still finds the same three.
    QCOMPARE(store.search(17, "ZS").rows.size(), 3); // the move item searches the initials too
    // Only 张三 and 张松. 李四's company 张家公司 is not searched under item 0.
    QCOMPARE(store.search(0, "张").rows.size(), 2);  // not the group, not the row outside the tree
    QCOMPARE(codesOf(store.search(1, "张家").rows), QStringList{"0000000000000002"});
    QVERIFY(store.search(0, "无此人").rows.isEmpty());
    // An item number that the store does not know finds nothing.
    QVERIFY(store.search(99, "张").rows.isEmpty());
}

void TestContactStore::searchPagesContinue()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    // Codes are "00000000" plus i padded to eight digits. PaLi is i % 5, so many positions tie.
    for (int i = 1; i <= 25; ++i)
        insertContact(*db, ContactKind::Recipient, QString("00000000%1").arg(i, 8, 10, QChar('0')), kRoot,
                      i % 5, false, QString("客户%1").arg(i), "kh");
    ContactStore store(*db, ContactKind::Recipient);
    QStringList seen;
    ContactCursor cursor;
    int pages = 0;
    // Follows page.next until hasMore is false. Pages of 10 over 25 contacts give 10, 10 and 5.
    for (;;) {
        const ContactPage page = store.search(16, "kh", cursor, 10);
        seen << codesOf(page.rows);
        ++pages;
        if (!page.hasMore)
            break;
        cursor = page.next;
    }
    QCOMPARE(pages, 3);
    QCOMPARE(seen.size(), 25);
    // The joined pages must equal one large page, with no repeats or gaps at the page edges
    // despite the tied positions.
    QCOMPARE(seen, codesOf(store.search(16, "kh", {}, 100).rows));
}

void TestContactStore::groupTreeAndPaths()
{
    QFETCH(int, engine);
    QFETCH(int, kind);
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    fillBook(*db, ContactKind(kind));
    // A group row outside the tree stays out, with whatever hangs below it.
    insertContact(*db, ContactKind(kind), "00098", "", 0, true, "外组");
    insertContact(*db, ContactKind(kind), "0009800000001", "00098", 1, true, "外组下");
    ContactStore store(*db, ContactKind(kind));
    const ContactGroupTree tree = store.groupTree();
    // Root, A and B only. Node 0 is the root, named by the table's rootName.
    QCOMPARE(tree.size(), 3);
    QCOMPARE(tree.node(0).name, ContactTable::of(ContactKind(kind)).rootName());
    QCOMPARE(tree.node(1).code, kGroupA);
    QCOMPARE(tree.node(2).code, kGroupB);
    // parent is a node index, and A sits at index 1.
    QCOMPARE(tree.node(2).parent, 1);

    // The path leaves out the root: A, then B. pathText joins the names with a backslash.
    const QList<GroupPathSegment> path = store.groupPath(kGroupB);
    QCOMPARE(path.size(), 2);
    QCOMPARE(path.at(0).code, kGroupA);
    QCOMPARE(ContactStore::pathText(path), QString("张氏分组\\子组"));
    QVERIFY(store.groupPath(kRoot).isEmpty());
    QCOMPARE(store.parentGroup(kGroupB), kGroupA);
    QCOMPARE(store.parentGroup(kGroupA), kRoot);
    // The root is its own parent. A group outside the tree reports the root too.
    QCOMPARE(store.parentGroup(kRoot), kRoot);
    QCOMPARE(store.parentGroup("00098"), kRoot);
}

void TestContactStore::namesAndStartGroup()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    fillBook(*db, ContactKind::Recipient);
    ContactStore store(*db, ContactKind::Recipient);
    // nameExists looks at every row of the kind and matches the whole name, so 张 alone is no name.
    QVERIFY(store.nameExists("张外"));     // anywhere, also outside the tree
    QVERIFY(store.nameExists("张氏分组")); // group rows too
    QVERIFY(!store.nameExists("张"));
    QVERIFY(store.nameExistsInGroup(kGroupA, "张三"));
    // The third argument leaves that code out, so a row's own name does not count against it.
    QVERIFY(!store.nameExistsInGroup(kGroupA, "张三", kGroupA + "00000001"));
    // Only direct members count. 张三 is in A, not under the root.
    QVERIFY(!store.nameExistsInGroup(kRoot, "张三"));
    // A contact's start group is its FLGroup. For a group, a row outside the tree, an unknown code
    // or an empty code it is the root.
    QCOMPARE(store.startGroup(kGroupB + "00000001"), kGroupB);
    QCOMPARE(store.startGroup(kGroupA), kRoot);
    QCOMPARE(store.startGroup("00099"), kRoot); // outside the tree
    QCOMPARE(store.startGroup("gone"), kRoot);
    QCOMPARE(store.startGroup(""), kRoot);
}

QTEST_GUILESS_MAIN(TestContactStore)
#include "tst_contact_store.moc"
