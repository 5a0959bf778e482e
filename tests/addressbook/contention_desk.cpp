// One desk of the contention test, run as its own process: saves contacts (or waybills with a
// quick-saved recipient) one after the other and prints how many were saved and how many failed.
//
// contention_desk sqlite FILE|postgresql DATABASE contact|waybill NAME COUNT
#include "address_book_fixture.h"
#include "addressbook/contact_tree.h"
#include "db/write_retry.h"
#include "waybill/waybill_store.h"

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

// What the waybill save does: the recipient into the quick-save group and the waybill with the
// next serial, in one transaction.
bool saveWaybill(const Database& db, const ContactTree& tree, const QString& name)
{
    try {
        write_retry::runInTransaction(db, [&] {
            if (tree.addToQuickSaveGroup(fieldsNamed(name)).isEmpty())
                throw std::runtime_error("quick-save group full");
            WaybillRecord waybill;
            waybill.setTemplateName(QStringLiteral("示例模板"));
            WaybillStore(db).insert(waybill);
        });
        return true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return false;
    }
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
    const bool waybills = args.at(3) == QLatin1String("waybill");
    int saved = 0;
    int failed = 0;
    for (int i = 0; i < args.at(5).toInt(); ++i) {
        const QString name = args.at(4) + QString::number(i);
        if (waybills ? saveWaybill(db, tree, name) : saveContact(tree, name))
            ++saved;
        else
            ++failed;
    }
    std::printf("%d %d\n", saved, failed);
    return 0;
}
