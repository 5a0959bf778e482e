// The waybill entry window "快递开单" on a SQLite home as a first start creates it (demo template,
// reference lists, districts): opening the window, switching between two templates, and one
// keystroke into the sender chooser over an address book of 100 000 senders (the contact
// search and the search grid filled and shown).
#include "administrator_context.h"
#include "common/app_home.h"
#include "common/pinyin_initials.h"
#include "db/data_module.h"
#include "db/database.h"
#include "shell/app_context.h"
#include "shell/ui/main_window.h"
#include "waybill/demo_template.h"
#include "waybill/item_catalogue.h"
#include "waybill/placement_store.h"
#include "waybill/ui/item_editors.h"
#include "waybill/ui/waybill_entry_window.h"

#include <QApplication>
#include <QComboBox>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace parvel;

namespace {

// Together these give kContacts / kPerGroup = 100 groups of 1 000 senders each.
constexpr int kContacts = 100000;
constexpr int kPerGroup = 1000;
// Both Desk and the benchmarks look this template up by name in the template chooser ComboBox1.
const QString kChooserTemplate = QStringLiteral("选择器模板");

// One home for every benchmark: the first start's databases, a second template that places the
// choosers, and the senders.
class Desk
{
public:
    // The database rows are written before MainWindow is constructed, so the frame is built over
    // the complete home.
    Desk()
    {
        const AppHome home(m_dir.filePath(QStringLiteral("home")));
        home.ensureFolders();
        m_context = test::administratorContext(home);
        // A null context means the databases did not open. Throwing here aborts the static
        // initialisation in desk().
        if (!m_context)
            throw std::runtime_error("databases not opened");
        addChooserTemplate();
        addSenders();
        m_frame = std::make_unique<MainWindow>(*m_context);
        m_frame->resize(1280, 800);
    }

    AppContext& context() { return *m_context; }
    MainWindow& frame() { return *m_frame; }

private:
    const Database& main() const { return m_context->data()->main(); }

    void addChooserTemplate()
    {
        const Database& db = main();
        db.exec(QStringLiteral("INSERT INTO ReportExp(FullName,Usually,Stop) VALUES(?,?,?)"),
                {kChooserTemplate, true, false});
        const QList<CatalogueItem> catalogue = loadItemCatalogue(db);
        const PlacementStore store(db);
        // Places catalogue items 0..59, so the catalogue must hold at least 60 entries. They form
        // four columns 200 apart and rows 28 apart; item 5 lands in column 1, row 1, giving
        // QRect(210, 38, 180, 24).
        for (int item = 0; item < 60; ++item) {
            ItemPlacement placement;
            placement.box = QRect(10 + (item % 4) * 200, 10 + (item / 4) * 28, 180, 24);
            placement.tag = ComTag(true, true, item);
            placement.shown = true;
            store.writePlacement(kChooserTemplate, catalogue.at(item).name, placement);
        }
    }

    void addSenders()
    {
        const QStringList surnames =
            QStringLiteral("张 王 李 赵 刘 陈 杨 黄 周 吴 徐 孙 马 朱 胡 郭 何 高 林 罗").split(' ');
        const QStringList given =
            QStringLiteral("伟 芳 娜 敏 静 丽 强 磊 军 洋 勇 艳 杰 娟 涛 明 超 秀 霞 平").split(' ');
        QRandomGenerator random(11);
        const Database& db = main();
        // All 100 100 rows are inserted in one transaction, committed once after both loops.
        Transaction transaction(db);
        const QString sql =
            QStringLiteral("INSERT INTO Ztype(FLCode,FLGroup,PaLi,YN,ZY1,ZY2,ZY5,ZY8,ZY9,PinYin) "
                           "VALUES(?,?,?,?,?,?,?,?,?,?)");
        for (int g = 0; g < kContacts / kPerGroup; ++g) {
            // Group codes are g + 100 padded to five digits, so g = 0 gives "00100" and g = 99
            // gives "00199".
            const QString group = QStringLiteral("%1").arg(g + 100, 5, 10, QLatin1Char('0'));
            // A group row carries YN true and a parent code of "00000000"; the sender rows below
            // carry YN false and their group's code.
            db.exec(sql, {group,
                          QStringLiteral("00000000"),
                          g + 1,
                          true,
                          QStringLiteral("组%1").arg(g),
                          {},
                          {},
                          {},
                          {},
                          QString()});
            for (int i = 0; i < kPerGroup; ++i) {
                // One surname and two given characters, each drawn from 20. The seeded generator
                // gives the same address book every run.
                const QString name = surnames.at(int(random.bounded(int(surnames.size())))) +
                                     given.at(int(random.bounded(int(given.size())))) +
                                     given.at(int(random.bounded(int(given.size()))));
                // The sender code is the group code plus a five-digit index, e.g. "00100" +
                // "00001". The PinYin column stores textInitials(name), which an initials search
                // such as "zw" can match.
                db.exec(sql, {group + QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')), group, i + 1,
                              false, name, name + QStringLiteral("商行"), QStringLiteral("浙江省"),
                              QStringLiteral("解放路%1号").arg(i),
                              QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0')),
                              pinyin::textInitials(name)});
            }
        }
        transaction.commit();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<AppContext> m_context;
    // Declared after m_context, so it is destroyed first; the main window was built over that
    // context.
    std::unique_ptr<MainWindow> m_frame;
};

Desk& desk()
{
    // Built on the first benchmark that asks for it, then shared by all later ones.
    static Desk instance;
    return instance;
}

void BM_OpenEntryWindow(benchmark::State& state)
{
    Desk& d = desk();
    for (auto _ : state) {
        // Construction, open() and the event processing that follows are timed; closing is done
        // with timing paused.
        auto* window = new WaybillEntryWindow(d.context(), &d.frame());
        window->open();
        // Runs the queued events so that the work open() posts counts toward the measured time.
        QApplication::processEvents();
        state.PauseTiming();
        window->close();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenEntryWindow)->Unit(benchmark::kMillisecond);

void BM_SwitchTemplate(benchmark::State& state)
{
    Desk& d = desk();
    auto* window = new WaybillEntryWindow(d.context(), &d.frame());
    window->open();
    auto* chooser = window->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    const int demo = chooser->findText(kDemoTemplateName);
    const int other = chooser->findText(kChooserTemplate);
    // Each iteration selects the template the previous iteration did not, starting with the
    // chooser template.
    bool toDemo = false;
    for (auto _ : state) {
        window->chooseTemplate(toDemo ? demo : other);
        QApplication::processEvents();
        toDemo = !toDemo;
    }
    window->close();
    QApplication::processEvents();
}
BENCHMARK(BM_SwitchTemplate)->Unit(benchmark::kMillisecond);

// One keystroke into the sender chooser: the search, the grid model and the grid shown.
void BM_ChooserKeystroke(benchmark::State& state, const QString& text)
{
    Desk& d = desk();
    auto* window = new WaybillEntryWindow(d.context(), &d.frame());
    window->open();
    auto* chooser = window->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    window->chooseTemplate(chooser->findText(kChooserTemplate));
    for (auto _ : state) {
        state.PauseTiming();
        // With timing paused, the text minus its last character is set first, so the timed call
        // adds exactly one character. For "zw" the untimed step sets "z"; for "张" it sets an empty
        // text.
        window->editors().setText(ItemCatalogue::kSenderChooser, text.left(text.size() - 1));
        QApplication::processEvents();
        state.ResumeTiming();
        window->editors().setText(ItemCatalogue::kSenderChooser, text);
        QApplication::processEvents();
    }
    // Row count of the search grid after the last iteration, reported alongside the time.
    state.counters["rows"] = window->searchGrid()->model()->rowCount();
    window->close();
    QApplication::processEvents();
}
BENCHMARK_CAPTURE(BM_ChooserKeystroke, surname, QStringLiteral("张"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChooserKeystroke, full_name, QStringLiteral("张伟芳"))->Unit(benchmark::kMillisecond);
// Latin initials, matched against the PinYin column rather than the names.
BENCHMARK_CAPTURE(BM_ChooserKeystroke, initials, QStringLiteral("zw"))->Unit(benchmark::kMillisecond);
// A surname absent from the generated lists, so the search finds no row.
BENCHMARK_CAPTURE(BM_ChooserKeystroke, no_match, QStringLiteral("欧阳"))->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless the caller chose one, so the widgets run without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Widgets need a QApplication, so it must exist before any benchmark runs.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
