// Waybill printing: building one waybill page from a template (template, placements and
// catalogue read from the database each time, as a first print does), and 1 000 saved waybills
// (21 items on the demo template, 13 of them filled) written to one PDF by the parvel-batch program,
// with its wall time and peak memory.
#include "common/app_home.h"
#include "common/connect_ini.h"
#include "db/data_module.h"
#include "db/database.h"
#include "report/report_fonts.h"
#include "waybill/demo_template.h"
#include "waybill/item_catalogue.h"
#include "waybill/waybill_report_builder.h"
#include "waybill/waybill_store.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace parvel;

namespace {

constexpr int kWaybills = 1000;
// The items the demo template places: chooser, name, province, city, district, address and
// mobile of either side, goods, amount, capitals, number, year, month, day.
constexpr int kDemoItems = 21;

WaybillRecord sampleWaybill(int i)
{
    WaybillRecord waybill;
    waybill.setTemplateName(QStringLiteral("示例模板"));
    waybill.setItemValue(ItemCatalogue::kSenderName, QStringLiteral("张三"));
    waybill.setItemValue(ItemCatalogue::kSenderAddress, QStringLiteral("深圳市南山区科技园南区高新南七道"));
    waybill.setItemValue(ItemCatalogue::kSenderMobile, QStringLiteral("13800138000"));
    waybill.setItemValue(ItemCatalogue::kRecipientName, QStringLiteral("李四%1").arg(i));
    waybill.setItemValue(ItemCatalogue::kRecipientAddress,
                         QStringLiteral("广州市天河区体育西路191号中石化大厦"));
    waybill.setItemValue(ItemCatalogue::kRecipientMobile, QStringLiteral("13912345678"));
    waybill.setItemValue(ItemCatalogue::kGoods, QStringLiteral("文件"));
    waybill.setItemValue(ItemCatalogue::kAmountPayable, QStringLiteral("123"));
    waybill.setItemValue(ItemCatalogue::kAmountPayableInCapitals, QStringLiteral("壹佰贰拾叁元整"));
    waybill.setItemValue(ItemCatalogue::kWaybillNumber, QStringLiteral("EM%1CN").arg(100000000 + i));
    waybill.setItemValue(ItemCatalogue::kYear, QStringLiteral("2026"));
    waybill.setItemValue(ItemCatalogue::kMonth, QStringLiteral("12"));
    waybill.setItemValue(ItemCatalogue::kDay, QStringLiteral("13"));
    return waybill;
}

// A home created and seeded like a first start, with the saved waybills.
class BenchHome
{
public:
    BenchHome()
        : m_home(m_dir.path()),
          m_data(std::make_unique<DataModule>(m_home, ConnectIni::read(m_home.connectIni(), m_home.dataDir()),
                                              &addDemoTemplate))
    {
        if (!m_data->open())
            throw std::runtime_error(m_data->failureMessage().toStdString());
        Transaction transaction(m_data->main());
        for (int i = 1; i <= kWaybills; ++i) {
            WaybillRecord waybill = sampleWaybill(i);
            m_serials << WaybillStore(m_data->main()).insert(waybill);
        }
        transaction.commit();
    }

    QString path() const { return m_dir.path(); }
    const Database& main() const { return m_data->main(); }
    const QList<int>& serials() const { return m_serials; }

private:
    QTemporaryDir m_dir;
    AppHome m_home;
    std::unique_ptr<DataModule> m_data;
    QList<int> m_serials;
};

BenchHome& home()
{
    static BenchHome instance;
    return instance;
}

void BM_BuildWaybillPage(benchmark::State& state)
{
    const WaybillRecord waybill = sampleWaybill(1);
    for (auto _ : state) {
        const WaybillReportBuilder builder(home().main());
        QString error;
        auto report = builder.build(waybill, &error);
        if (!report || report->layout().bands.first().elements.size() != kDemoItems)
            state.SkipWithError("page not built");
        benchmark::DoNotOptimize(report);
    }
}
BENCHMARK(BM_BuildWaybillPage)->Unit(benchmark::kMillisecond);

// One run of parvel-batch per iteration; the peak memory is the largest resident set of the
// program (getrusage of the finished child).
void BM_BatchThousandWaybillsToPdf(benchmark::State& state)
{
    QStringList arguments{QStringLiteral("--home"), home().path(), QStringLiteral("waybill")};
    for (int serial : home().serials())
        arguments << QStringLiteral("--serial") << QString::number(serial);
    const QString pdf = home().path() + QStringLiteral("/batch.pdf");
    arguments << QStringLiteral("--pdf") << pdf;
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral(PARVEL_BATCH), arguments);
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            state.SkipWithError(process.readAllStandardError().constData());
            break;
        }
    }
    struct rusage usage
    {
    };
    getrusage(RUSAGE_CHILDREN, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["pdf_MB"] = double(QFileInfo(pdf).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BatchThousandWaybillsToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
