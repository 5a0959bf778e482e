// One desk of the contention test, run as its own process: saves contacts, waybills (with a new
// sender and recipient each) or quick-saved senders one after the other and prints how many were
// saved and how many failed.
//
// contention_desk sqlite FILE|postgresql DATABASE contact|waybill|quick NAME COUNT
#include "address_book_fixture.h"
#include "addressbook/contact_tree.h"
#include "waybill/item_catalogue.h"
#include "waybill/waybill_saver.h"

#include <QCoreApplication>
#include <cstdio>

using namespace parvel;
using namespace parvel::test;

namespace {

ConnectionSettings settingsOf(const QString& engine, const QString& where)
{
    if (engine == QLatin1String("postgresql"))
        return postgresServer(where);
    ConnectionSettings settings;
    settings.sqliteFile = where;
    return settings;
}

bool saveContact(const ContactTree& tree, const QString& name)
{
    return tree.save({ContactEditMode{}, "00000000", {}, fieldsNamed(name)}).done();
}

// The waybill save of the entry window: a new sender and a new recipient into the quick-save
// groups, the next serial, the template's number and the log row, in one transaction.
bool saveWaybill(const Database& db, const QString& name, int n)
{
    WaybillDraft draft;
    draft.templateName = QStringLiteral("示例模板");
    draft.values = {
        {ItemCatalogue::kSenderName, name},
        {ItemCatalogue::kRecipientName, name},
        {ItemCatalogue::kWaybillNumber, QStringLiteral("EM%1CN").arg(n, 9, 10, QLatin1Char('0'))}};
    const WaybillSaveResult saved = WaybillSaver(db, QStringLiteral("00000")).saveWaybill(draft);
    if (!saved.done())
        std::fprintf(stderr, "%s\n", qPrintable(saved.message));
    return saved.done();
}

// A quick save of the sender alone.
bool quickSaveSender(const Database& db, const QString& name)
{
    WaybillDraft draft;
    draft.values = {{ItemCatalogue::kSenderName, name}};
    draft.placedItems = {ItemCatalogue::kSenderName};
    const WaybillSaveResult saved = WaybillSaver(db, QStringLiteral("00000")).quickSaveSender(draft);
    if (!saved.done())
        std::fprintf(stderr, "%s\n", qPrintable(saved.message));
    return saved.done();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6)
        return 2;
    Database db(QStringLiteral("desk"), settingsOf(args.at(1), args.at(2)));
    QString error;
    if (!db.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 3;
    }
    const ContactTree tree(db, ContactKind::Recipient, QStringLiteral("00000"));
    const QString path = args.at(3);
    int saved = 0;
    int failed = 0;
    for (int i = 0; i < args.at(5).toInt(); ++i) {
        const QString name = args.at(4) + QString::number(i);
        const bool done = path == QLatin1String("waybill") ? saveWaybill(db, name, i)
                          : path == QLatin1String("quick") ? quickSaveSender(db, name)
                                                           : saveContact(tree, name);
        if (done)
            ++saved;
        else
            ++failed;
    }
    std::printf("%d %d\n", saved, failed);
    return 0;
}
