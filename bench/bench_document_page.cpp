// Building a document page from its reply, at sizes 1x, 4x and 16x: the body with a
// picture marker and a picture link every paragraph, up to the 6.75 MB page that once
// took 37 s. The cost should grow with the size, not with its square: the 16x page
// should take about 16 times the 1x one (target: at most 32).
#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "ui/documents/DocumentPage.h"

namespace {

DocumentPage::Input pageOf(int paragraphs) {
    std::string body;
    hv::Json imgs = hv::Json::array();
    for (int i = 1; i <= paragraphs; ++i) {
        body += "<p>各部門：現將放假安排通知如下，請做好值班安排。<img src=\"img/" + std::to_string(i) +
                ".png\"></p><!--IMG" + std::to_string(i) + "-->";
        if (i % 4 == 0) imgs.push_back({{"src", "pic/" + std::to_string(i) + ".jpg"}, {"ref", "<!--IMG" + std::to_string(i) + "-->"}});
    }
    DocumentPage::Input in;
    in.reply = {{"body", body}, {"imgs", imgs}};
    in.title = "通知";
    in.createDate = "2016-06-02T09:05:07";
    in.downloadBase = "http://campus.example/vlhb/resources/download";
    in.linkFolder = "pubnotice/html";
    return in;
}

// 40,000 paragraphs make a page of about 6.9 MB.
constexpr int kLargest = 40000;

void BM_BuildPage(benchmark::State& state) {
    const auto in = pageOf(int(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto page = DocumentPage::build(in);
        bytes = page.html.size();
        benchmark::DoNotOptimize(page);
    }
    state.counters["page MB"] = double(bytes) / 1e6;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildPage)->Arg(kLargest / 16)->Arg(kLargest / 4)->Arg(kLargest)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    hv::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bool ok = reporter.printRatio("page of 16x the size", "BM_BuildPage/" + std::to_string(kLargest),
                                  "BM_BuildPage/" + std::to_string(kLargest / 16), 32);
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
