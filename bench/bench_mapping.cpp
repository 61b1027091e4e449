// Mapping a 1,000-row list answer to records, beside a bare parse of the same bytes.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Record.h"

namespace {

// The shape of an announcement row as the server sends it: mostly texts, a few
// numbers, base-record fields included.
struct BaseProperties {
    std::string isEnable;
    std::string creater;
    std::string createDate;
    std::string ownerDept;
    std::string modifyUser;
    std::string modifyDate;
    long long totalCount = 0;
    HV_RECORD(BaseProperties, isEnable, creater, createDate, ownerDept, modifyUser, modifyDate, totalCount)
};

// Naming BaseProperties in the macro joins its fields to these, so one mapped row fills 18 fields:
// 11 declared here and 7 inherited.
struct HtmlDoc : BaseProperties {
    std::string id;
    std::string title;
    std::string docType;
    std::string columnId;
    std::string publishDate;
    std::string author;
    std::string summary;
    std::string imgPath;
    int readCount = 0;
    int commentCount = 0;
    std::string isTop;
    HV_RECORD_DERIVED(HtmlDoc, BaseProperties, id, title, docType, columnId, publishDate, author, summary,
                      imgPath, readCount, commentCount, isTop)
};

// The text is built on the first call and kept for the whole run, so the benchmarks here work on
// identical bytes. Each calls this before its timed loop, which keeps the building out of the
// figures.
const std::string& listAnswer() {
    static const std::string text = [] {
        hv::Json rows = hv::Json::array();
        for (int i = 0; i < 1000; ++i) {
            hv::Json row;
            // Counting from 100000 keeps the ids equally long, from 402881e45a100000 to
            // 402881e45a100999.
            row["id"] = "402881e45a" + std::to_string(100000 + i);
            row["title"] = "關於二〇一六年端午節放假安排的通知 第" + std::to_string(i) + "號";
            row["docType"] = "A";
            row["columnId"] = std::to_string(i % 7);
            row["publishDate"] = "2016-06-01T08:30:00";
            row["author"] = "工會辦公室";
            row["summary"] = "各部門：根據國家規定並結合園區實際，現將放假安排通知如下，請各部門做好值班安排。";
            row["imgPath"] = "upload/img/2016/06/" + std::to_string(i) + ".jpg";
            row["readCount"] = 100 + i;
            row["commentCount"] = std::to_string(i % 13);  // numbers sometimes arrive as text
            row["isTop"] = i < 3 ? "Y" : "N";
            row["isEnable"] = "Y";
            row["creater"] = "F1234567";
            row["createDate"] = "2016-05-30T17:02:11";
            row["ownerDept"] = "工會";
            // Nulls bound for std::string fields, so the mapping also meets values that are not
            // text.
            row["modifyUser"] = nullptr;
            row["modifyDate"] = nullptr;
            row["totalCount"] = 1000;
            rows.push_back(std::move(row));
        }
        hv::Json answer;
        answer["htmlDocList"] = std::move(rows);
        return answer.dump();
    }();
    return text;
}

// The baseline for the ratio printed in main. The parsed tree dies at the end of each pass, so
// freeing it is timed as well.
void BM_Parse(benchmark::State& state) {
    const auto& text = listAnswer();
    for (auto _ : state) {
        auto j = hv::Json::parse(text);
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMicrosecond);

// Repeats the baseline's parse and adds the mapping, so what it takes beyond BM_Parse is the cost
// of making and freeing the records.
void BM_ParseAndMap(benchmark::State& state) {
    const auto& text = listAnswer();
    for (auto _ : state) {
        auto j = hv::Json::parse(text);
        auto docs = hv::recordsFromJson<HtmlDoc>(j["htmlDocList"]);
        benchmark::DoNotOptimize(docs);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseAndMap)->Unit(benchmark::kMicrosecond);

// Parses once ahead of the loop and maps that same tree on each pass, leaving only the mapping and
// the release of its records timed.
void BM_MapOnly(benchmark::State& state) {
    const auto j = hv::Json::parse(listAnswer());
    for (auto _ : state) {
        auto docs = hv::recordsFromJson<HtmlDoc>(j["htmlDocList"]);
        benchmark::DoNotOptimize(docs);
    }
}
BENCHMARK(BM_MapOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    hv::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the registered functions, and the run has to come first because it
    // hands the reporter its timings.
    reporter.printRatio("parse + mapping vs parse", "BM_ParseAndMap", "BM_Parse", 2.0);
    reporter.printRatio("mapping alone vs parse", "BM_MapOnly", "BM_Parse", 0);
    benchmark::Shutdown();
    // The exit code is 0 whatever the ratios turn out to be; they are only printed.
    return 0;
}
