// Address recognition against order texts with known fields: the smart recognizer of Parvel and
// the open-source parser address-parse (run under node, see bench/address-parse/) on the same
// texts. Prints per-field accuracy, the share of texts with every field right and texts per
// second, for three sets: address-parse's own test cases and the other cases of the shared
// fixture (../shared/address/dev-cases.jsonl beside the checkout, skipped when absent), and our
// own cases by category (bench/address_cases.jsonl). Then Google Benchmark times the recognizer.
#include "addressbook/address_batch.h"
#include "addressbook/district_index.h"
#include "addressbook/smart_address_recognizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

using namespace parvel;

namespace {

// The scored fields; their order is also the column order of every printed table.
const QStringList kFields{"name",     "mobile", "phone",    "province", "city",
                          "district", "detail", "postcode", "company"};

// One line of a case file: the whole line is kept as `expected` so fields are looked up by name,
// and addressParseOwn marks lines whose origin.repo names address-parse's own repository.
struct Case
{
    QString id;
    QString input;
    QJsonObject expected;
    bool addressParseOwn = false;
};

QString sourceDir()
{
    return QStringLiteral(PARVEL_SOURCE_DIR);
}

// The shared test data beside the checkout; PARVEL_SHARED_DIR names it for a work tree elsewhere.
QString sharedDir()
{
    const QString dir = qEnvironmentVariable("PARVEL_SHARED_DIR");
    // An unset variable and an empty one both fall back to the directory beside the source tree.
    return dir.isEmpty() ? sourceDir() + "/../shared" : dir;
}

// Reads one JSON object per line; a file that cannot be opened gives an empty list, which callers
// treat as absent, and blank or unparsable lines, which give an empty object, are skipped.
QList<Case> readCases(const QString& path)
{
    QList<Case> cases;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cases;
    while (!file.atEnd()) {
        const QJsonObject o = QJsonDocument::fromJson(file.readLine()).object();
        if (o.isEmpty())
            continue;
        cases << Case{o.value("id").toString(), o.value("input").toString(), o,
                      o.value("origin").toObject().value("repo").toString() == "akebe/address-parse"};
    }
    return cases;
}

// Built on the first call and then shared by every recognizer here; BM_LoadPlaceIndex times the
// build on its own.
const DistrictIndex& places()
{
    static const DistrictIndex index = DistrictIndex::shipped();
    return index;
}

QString squeezed(QString s)
{
    // Drops whitespace and ASCII or full-width punctuation, so "广州市 天河区，" compares equal to
    // "广州市天河区".
    s.remove(QRegularExpression(QStringLiteral("[\\s,，。;；()（）]")));
    return s;
}

bool isPlaceholderCity(const QString& city)
{
    static const QStringList placeholders{"县", "省直辖县", "市辖区", "省直辖县级行政区划",
                                          "自治区直辖县级行政区划"};
    return placeholders.contains(city);
}

// An empty name matches only a name that squeezes to nothing; the short-name comparison is tried
// only when both sides have text.
bool samePlace(const QString& a, const QString& b)
{
    return squeezed(a) == squeezed(b) ||
           (!a.isEmpty() && !b.isEmpty() && DistrictIndex::shortName(a) == DistrictIndex::shortName(b));
}

// Whether `field` of `actual` is right. Place names count as right in full or short form; the
// fixture's place table files counties under a province directly ("省直辖县"), where ours files
// them as cities, and both readings count. The expected town belongs to the rest of the address.
bool fieldRight(const QString& field, const QJsonObject& expected, const QJsonObject& actual)
{
    const QString want = expected.value(field).toString();
    const QString got = actual.value(field).toString();
    if (field == "province")
        return samePlace(want, got);
    if (field == "city") {
        // A placeholder city is also right when the recognizer left the city as the province or
        // filed the expected county as the city.
        if (isPlaceholderCity(want))
            return isPlaceholderCity(got) || samePlace(got, actual.value("province").toString()) ||
                   samePlace(got, expected.value("district").toString());
        return samePlace(want, got);
    }
    if (field == "district") {
        if (samePlace(want, got))
            return true;
        // The mirror case: the county the fixture expects as district may sit in our city field.
        return isPlaceholderCity(expected.value("city").toString()) &&
               samePlace(want, actual.value("city").toString());
    }
    if (field == "detail") {
        // Our detail starts with the town and the fixture's does not, so town "石牌街道" plus "体育西路1号"
        // must equal our "石牌街道体育西路1号".
        const QString town = expected.value("town").toString();
        return squeezed(town + want) == squeezed(got);
    }
    if (field == "mobile" || field == "phone" || field == "postcode")
        return squeezed(want).remove(u'-') == squeezed(got).remove(u'-');
    return squeezed(want) == squeezed(got);
}

struct Score
{
    // Keyed by field name, so iteration is alphabetical; print looks fields up in kFields order
    // instead.
    std::map<QString, std::pair<int, int>> fields; // right, counted
    int allRight = 0;
    int texts = 0;
    double textsPerSecond = 0;
    QStringList failures;
};

Score score(const QList<Case>& cases, const QList<QJsonObject>& results)
{
    Score s;
    // Cases and results are paired by position, and the shorter list ends the comparison, so a
    // short reference output scores only the texts it covers.
    for (int i = 0; i < cases.size() && i < results.size(); ++i) {
        bool all = true;
        QStringList wrong;
        for (const QString& field : kFields) {
            const QJsonValue want = cases.at(i).expected.value(field);
            // A field the case leaves out or sets to null is not counted, so each percentage is
            // over the cases that name that field.
            if (want.isNull() || want.isUndefined())
                continue;
            const bool right = fieldRight(field, cases.at(i).expected, results.at(i));
            // The first use of a field creates its pair at zero.
            auto& [good, counted] = s.fields[field];
            good += right;
            ++counted;
            if (!right)
                wrong << field + "=" + results.at(i).value(field).toString();
            all = all && right;
        }
        s.allRight += all;
        ++s.texts;
        if (!all)
            s.failures << cases.at(i).id + ": " + wrong.join(", ");
    }
    return s;
}

QList<QJsonObject> ours(const QList<Case>& cases, double& textsPerSecond)
{
    const SmartAddressRecognizer recognizer(places());
    QList<QJsonObject> results;
    for (const Case& c : cases)
        results << QJsonDocument::fromJson(addressJsonLine(recognizer.recognize(c.input)).toUtf8()).object();
    QElapsedTimer timer;
    timer.start();
    qint64 count = 0;
    // Whole passes over the cases repeat until a second has passed, so the rate is over full
    // passes: 500 cases run 8 times in 1010 ms give 4000 × 1000 / 1010 ≈ 3960 texts per second.
    // The empty check skips the wait when there is nothing to run.
    while (timer.elapsed() < 1000 && !cases.isEmpty()) {
        for (const Case& c : cases)
            benchmark::DoNotOptimize(recognizer.recognize(c.input));
        count += cases.size();
    }
    textsPerSecond = timer.elapsed() > 0 ? count * 1000.0 / timer.elapsed() : 0;
    return results;
}

// address-parse under node; nothing when node or the package is missing.
QList<QJsonObject> reference(const QList<Case>& cases, double& textsPerSecond)
{
    const QString script = sourceDir() + "/bench/address-parse/parse.mjs";
    if (!QFileInfo::exists(sourceDir() + "/bench/address-parse/node_modules/address-parse")) {
        std::printf("address-parse is not installed: run bench/address-parse/setup.sh\n");
        return {};
    }
    QProcess node;
    node.start("node", {script});
    QByteArray input;
    for (const Case& c : cases)
        input += QJsonDocument(QJsonArray{c.input}).toJson(QJsonDocument::Compact).mid(1).chopped(1) + "\n";
    node.write(input);
    // Closing stdin tells the script the input is complete, so it can finish and exit.
    node.closeWriteChannel();
    // After two minutes, or on a nonzero exit, the reference gives no results and compare prints
    // no row for it.
    if (!node.waitForFinished(120000) || node.exitCode() != 0) {
        std::printf("address-parse did not run: %s\n", node.readAllStandardError().constData());
        return {};
    }
    QList<QJsonObject> results;
    for (const QByteArray& line : node.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            results << QJsonDocument::fromJson(line).object();
    // The script reports its speed as a JSON object on stderr; when the key is missing the speed
    // reads 0.
    textsPerSecond =
        QJsonDocument::fromJson(node.readAllStandardError()).object().value("textsPerSecond").toDouble();
    return results;
}

void print(const char* who, const Score& s)
{
    std::printf("  %-14s", who);
    for (const QString& field : kFields) {
        const auto it = s.fields.find(field);
        // A dash marks a field that no case of the set counted.
        if (it == s.fields.end() || it->second.second == 0)
            std::printf(" %9s", "-");
        else
            std::printf(" %8.0f%%", 100.0 * it->second.first / it->second.second);
    }
    // The share of texts with every counted field right, then the speed; an empty score prints 0
    // rather than dividing by zero.
    std::printf(" %8.0f%% %9.0f\n", s.texts ? 100.0 * s.allRight / s.texts : 0.0, s.textsPerSecond);
}

void compare(const char* title, const QList<Case>& cases, bool verbose)
{
    if (cases.isEmpty())
        return;
    std::printf("\n%s (%lld texts)\n  %-14s", title, qlonglong(cases.size()), "");
    for (const QString& field : kFields)
        std::printf(" %9s", qPrintable(field));
    std::printf(" %9s %9s\n", "all", "texts/s");
    double ourSpeed = 0;
    // Our recognizer runs first, so its timing does not overlap the node process.
    Score mine = score(cases, ours(cases, ourSpeed));
    mine.textsPerSecond = ourSpeed;
    print("Parvel", mine);
    double theirSpeed = 0;
    const QList<QJsonObject> theirs = reference(cases, theirSpeed);
    if (!theirs.isEmpty()) {
        Score other = score(cases, theirs);
        other.textsPerSecond = theirSpeed;
        print("address-parse", other);
        if (verbose)
            for (const QString& failure : other.failures)
                std::printf("    address-parse wrong: %s\n", qPrintable(failure));
    }
    if (verbose)
        for (const QString& failure : mine.failures)
            std::printf("    wrong: %s\n", qPrintable(failure));
}

// Only the inputs of both case files, without expectations; a missing file adds nothing.
QList<QString> allTexts()
{
    QList<QString> texts;
    const QString fixture = sharedDir() + "/address/dev-cases.jsonl";
    for (const QString& path : {fixture, sourceDir() + "/bench/address_cases.jsonl"})
        for (const Case& c : readCases(path))
            texts << c.input;
    return texts;
}

void BM_SmartRecognition(benchmark::State& state)
{
    // The texts and the recognizer are set up outside the timed loop, each time the benchmark
    // function is entered.
    const QList<QString> texts = allTexts();
    const SmartAddressRecognizer recognizer(places());
    for (auto _ : state)
        for (const QString& text : texts)
            benchmark::DoNotOptimize(recognizer.recognize(text));
    // One item is one recognized text, so the reported rate is texts per second.
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_SmartRecognition)->Unit(benchmark::kMillisecond);

void BM_LoadPlaceIndex(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(DistrictIndex::shipped());
}
BENCHMARK(BM_LoadPlaceIndex)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool verbose = app.arguments().contains("--verbose");
    const QString fixture = QDir::cleanPath(sharedDir() + "/address/dev-cases.jsonl");
    const QList<Case> shared = readCases(fixture);
    if (shared.isEmpty())
        std::printf("%s is absent: the shared fixture is skipped\n", qPrintable(fixture));
    QList<Case> own, others;
    // The shared fixture is split by origin into address-parse's own cases and the rest.
    for (const Case& c : shared)
        (c.addressParseOwn ? own : others) << c;
    compare("fixture, address-parse's own cases", own, verbose);
    compare("fixture, the other cases", others, verbose);
    compare("our cases by category", readCases(sourceDir() + "/bench/address_cases.jsonl"), verbose);
    std::printf("\n");
    std::vector<char*> args;
    // Google Benchmark gets the arguments without --verbose, which only this program reads.
    for (int i = 0; i < argc; ++i)
        if (QByteArray(argv[i]) != "--verbose")
            args.push_back(argv[i]);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
