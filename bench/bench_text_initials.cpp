/*
 * Times pinyin initials over one million generated names, once on GBK byte arrays prepared in
 * advance and once on QStrings. names() builds the list in a function-local static on its first
 * call. gbkNames() encodes that same list, so both benchmarks see identical names. Each benchmark
 * fetches its input before the timed loop starts, so building and encoding the names are never
 * measured.
 */
#include "common/gbk.h"
#include "common/pinyin_initials.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <benchmark/benchmark.h>
#include <random>

namespace {

// Drives the reserve calls and the items-processed count. With 1 000 000 names, one iteration
// converts a million names.
constexpr int NameCount = 1'000'000;

// Names as the address book holds them: mostly two to four Chinese characters, some with Latin
// letters or digits mixed in. Fixed seed so runs compare.
const QList<QString>& names()
{
    static const QList<QString> list = [] {
        const QString chinese =
            QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡"
                           "余杜叶程苏魏吕丁任沈姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯"
                           "龙史陶黎贺顾毛郝伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超兰霞平刚桂华建国长行重乐阿"
                           "們亀說張龜");
        const QString latin = QStringLiteral("ABCDEFGHJKLMNPQRSTWXYZ0123456789");
        std::mt19937 random(20240601);
        QList<QString> result;
        result.reserve(NameCount);
        for (int n = 0; n < NameCount; ++n) {
            QString name;
            // random() % 3 is 0, 1 or 2, so every name has two to four Chinese characters.
            const int length = 2 + int(random() % 3);
            for (int i = 0; i < length; ++i)
                name += chinese.at(int(random() % chinese.size()));
            // Roughly one name in five gets three extra characters from the Latin and digit set.
            if (random() % 5 == 0) { // a department or room number
                for (int i = 0; i < 3; ++i)
                    name += latin.at(int(random() % latin.size()));
            }
            result.append(name);
        }
        return result;
    }();
    return list;
}

const QList<QByteArray>& gbkNames()
{
    static const QList<QByteArray> list = [] {
        QList<QByteArray> result;
        result.reserve(NameCount);
        for (const QString& name : names())
            result.append(parvel::gbk::encode(name));
        return result;
    }();
    return list;
}

void BM_TextInitialsGbk(benchmark::State& state)
{
    const QList<QByteArray>& input = gbkNames();
    for (auto _ : state) {
        for (const QByteArray& name : input)
            benchmark::DoNotOptimize(parvel::pinyin::textInitials(name));
    }
    // Reports names per iteration, so the output shows names converted per second rather than only
    // time per million.
    state.SetItemsProcessed(state.iterations() * input.size());
}
BENCHMARK(BM_TextInitialsGbk)->Unit(benchmark::kMillisecond);

// Including the GBK round trip, as callers holding QStrings pay it.
void BM_TextInitialsString(benchmark::State& state)
{
    const QList<QString>& input = names();
    for (auto _ : state) {
        for (const QString& name : input)
            benchmark::DoNotOptimize(parvel::pinyin::textInitials(name));
    }
    state.SetItemsProcessed(state.iterations() * input.size());
}
BENCHMARK(BM_TextInitialsString)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
