// A record list loaded page by page: the cost of one more page when the list already
// holds 0 pages and when it holds 99 (1,000 rows with the new page). Only the new
// page's rows are mapped and measured, so the two should cost the same.
#include <benchmark/benchmark.h>

#include "platform/foundation/Json.h"
#include "platform/foundation/Record.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

namespace {

struct Payment {
    long long paymentId = 0;
    std::string empNo, payDate, createDate, remark;
    double money = 0;
    HV_RECORD(Payment, paymentId, empNo, payDate, createDate, remark, money)
};

constexpr int kPageRows = 10;

hv::Json pageOf(int page) {
    hv::Json rows = hv::Json::array();
    for (int i = 0; i < kPageRows; ++i) {
        long long id = page * kPageRows + i;
        rows.push_back({{"paymentId", id}, {"empNo", "A0001"}, {"payDate", "2016-03-31T16:00:00"},
                        {"createDate", "2016-04-10T00:00:00"}, {"remark", "第" + std::to_string(id) + "筆"},
                        {"money", 30.5}});
    }
    return rows;
}

hv::Json rowsOf(int pages) {
    hv::Json rows = hv::Json::array();
    for (int p = 0; p < pages; ++p)
        for (auto& row : pageOf(p)) rows.push_back(row);
    return rows;
}

// The list holds state.range(0) pages; each iteration times the page after them.
void BM_NextPage(benchmark::State& state) {
    const int loaded = int(state.range(0));
    auto screen = std::make_shared<hv::TableViewController>();
    screen->view();  // the table
    auto list = RecordList<Payment>::paged(*screen, {.path = "party/payments.action"});
    list->text = [](const Payment& p) { return p.remark; };
    list->height = [](const Payment&) { return 96.0; };
    const hv::Json start = rowsOf(loaded);
    const hv::Json next = pageOf(loaded);
    for (auto _ : state) {
        state.PauseTiming();
        list->take(start, true);
        state.ResumeTiming();
        list->take(next, loaded == 0);
        benchmark::DoNotOptimize(list->count());
    }
    if (list->count() != std::size_t((loaded + 1) * kPageRows)) state.SkipWithError("the page did not land");
    state.counters["rows after"] = double(list->count());
}
BENCHMARK(BM_NextPage)->Arg(0)->Arg(99)->Unit(benchmark::kMicrosecond);

// For comparison, what a page cost when each answer re-mapped and re-laid out every
// row loaded so far.
void BM_NextPageByReload(benchmark::State& state) {
    const int loaded = int(state.range(0));
    auto screen = std::make_shared<hv::TableViewController>();
    screen->view();
    auto list = RecordList<Payment>::paged(*screen, {.path = "party/payments.action"});
    list->text = [](const Payment& p) { return p.remark; };
    list->height = [](const Payment&) { return 96.0; };
    const hv::Json all = rowsOf(loaded + 1);
    for (auto _ : state) {
        list->take(all, true);
        benchmark::DoNotOptimize(list->count());
    }
}
BENCHMARK(BM_NextPageByReload)->Arg(0)->Arg(99)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
