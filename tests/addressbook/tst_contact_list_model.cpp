#include "address_book_fixture.h"
#include "addressbook/contact_codes.h"
#include "addressbook/contact_store.h"
#include "addressbook/ui/contact_list_model.h"
#include "engine_rows.h"

#include <QtTest>

using namespace parvel;
using namespace parvel::test;

namespace {

constexpr int kContacts = 10000;

// The root of a book with 10 000 contacts, three to a position (so pages end inside runs of
// equal positions), and the pseudo quick-save group at the top of the listing.
void fillLongBook(const Database& db)
{
    Transaction transaction(db);
    for (int i = 0; i < kContacts; ++i)
        insertContact(db, ContactKind::Recipient, QString("00000000%1").arg(kContacts - i, 8, 10, QChar('0')),
                      contact_codes::kRootGroup, i / 3, false, QString("联系人%1").arg(i));
    insertContact(db, ContactKind::Recipient, "0000000001", contact_codes::kQuickSaveGroup, 1, false, "快存");
    transaction.commit();
}

} // namespace

// The contact grid over a long group: a jump reads only the pages around the rows shown, the
// grid holds a bounded number of pages, and rows read again after a drop are the right ones.
class TestContactListModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }
    void init();
    void cleanupTestCase();
    void jumpsReadOnlyThePagesAroundThem();
    void holdsAtMostTheCacheLimitAndRereadsDroppedPages();

private:
    void load();

    int m_engine = -1;
    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<ContactStore> m_store;
    std::unique_ptr<ContactListModel> m_model;
    QStringList m_expected; // the listing's keys, read in one go
};

// One book per engine, filled once for the tests of that engine.
void TestContactListModel::init()
{
    QFETCH_GLOBAL(int, engine);
    if (m_scratch && m_engine == engine)
        return;
    cleanupTestCase();
    m_engine = engine;
    m_scratch = std::make_unique<ScratchDatabase>(Engine(engine));
    m_db = emptyMainDatabase(*m_scratch);
    fillLongBook(*m_db);
    m_store = std::make_unique<ContactStore>(*m_db, ContactKind::Recipient);
    m_expected = codesOf(m_store->members(contact_codes::kRootGroup));
    QCOMPARE(m_expected.size(), kContacts + 1);
    QCOMPARE(m_expected.first(), contact_codes::kQuickSaveGroup);
}

void TestContactListModel::cleanupTestCase()
{
    m_model.reset();
    m_store.reset();
    m_db.reset();
    m_scratch.reset();
}

void TestContactListModel::load()
{
    m_model = std::make_unique<ContactListModel>(m_store->table(), true);
    const ContactStore& store = *m_store;
    m_model->load([&store](const PageSeek& seek) { return store.membersAt(contact_codes::kRootGroup, seek); },
                  store.memberCount(contact_codes::kRootGroup));
}

void TestContactListModel::jumpsReadOnlyThePagesAroundThem()
{
    load();
    const int rows = kContacts + 1;
    QCOMPARE(m_model->rowCount(), rows);
    QCOMPARE(m_model->pagesRead(), 1);
    QCOMPARE(m_model->key(0), contact_codes::kQuickSaveGroup);

    // Ctrl+End: the last page only.
    QCOMPARE(m_model->key(rows - 1), m_expected.last());
    QCOMPARE(m_model->rowNumberText(rows - 1), QString::number(rows));
    QCOMPARE(m_model->pagesRead(), 2);

    // The middle, then the rows around it on both sides: one page each.
    const int middle = rows / 2;
    QCOMPARE(m_model->key(middle), m_expected.at(middle));
    QCOMPARE(m_model->pagesRead(), 3);
    const int page = m_model->pageRows();
    for (int r = middle / page * page - page; r < (middle / page + 2) * page; ++r) {
        QCOMPARE(m_model->key(r), m_expected.at(r));
        QCOMPARE(m_model->rowNumberText(r), QString::number(r + 1));
    }
    QCOMPARE(m_model->pagesRead(), 5);

    // Back to the rows before the last page: read by key from the last page's first row.
    const int beforeLast = (rows - 1) / page * page - 1;
    QCOMPARE(m_model->key(beforeLast), m_expected.at(beforeLast));
    QCOMPARE(m_model->key(beforeLast - page + 1), m_expected.at(beforeLast - page + 1));
    QCOMPARE(m_model->pagesRead(), 6);
}

void TestContactListModel::holdsAtMostTheCacheLimitAndRereadsDroppedPages()
{
    load();
    const int rows = kContacts + 1;
    int most = 0;
    for (int r = 0; r < rows; ++r) {
        QCOMPARE(m_model->key(r), m_expected.at(r));
        most = qMax(most, m_model->cachedPageCount());
    }
    QCOMPARE(most, m_model->cacheLimit());
    const int pages = (rows + m_model->pageRows() - 1) / m_model->pageRows();
    QCOMPARE(m_model->pagesRead(), pages);

    // The first pages were dropped on the way: they are read again, with the same rows.
    for (int r = 2 * m_model->pageRows() + 5; r > 0; --r) {
        QCOMPARE(m_model->key(r), m_expected.at(r));
        QCOMPARE(m_model->rowNumberText(r), QString::number(r + 1));
    }
    QCOMPARE(m_model->rowNumberText(0), QString("1->")); // the quick-save group
    QCOMPARE(m_model->pagesRead(), pages + 3);
    QCOMPARE(m_model->cachedPageCount(), m_model->cacheLimit());
}

QTEST_MAIN(TestContactListModel)
#include "tst_contact_list_model.moc"
