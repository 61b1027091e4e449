// A form of 20 fields (texts, codes shown by name, dates) filled from a record, then
// checked as the form does after every edit: the change test and the rules.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "platform/ui/TextField.h"
#include "ui/forms/FieldMap.h"

namespace {

struct TwentyFields {
    std::array<std::string, 20> values;
};

struct Form {
    std::array<std::shared_ptr<hv::TextField>, 20> widgets;
    FieldMap<TwentyFields> fields;
    TwentyFields record;

    Form() {
        auto codes = FieldChoices::fixed({{"A", "初婚"}, {"B", "再婚"}, {"C", "復婚"}, {"D", "離婚"}});
        const FieldText day = FieldText::date("yyyy-MM-dd'T'HH:mm:ss", "yyyy年MM月dd日");
        for (std::size_t i = 0; i < widgets.size(); ++i) {
            widgets[i] = std::make_shared<hv::TextField>();
            auto read = [i](const TwentyFields& r) { return r.values[i]; };
            auto write = [i](TwentyFields& r, const std::string& v) { r.values[i] = v; };
            // Three kinds, as a real form mixes them: 12 texts, 4 codes, 4 dates.
            if (i % 5 == 3) {
                fields.add(FieldWidget::of(widgets[i]), read, write, FieldText::byCode(codes), codes,
                           FieldRule::required("請選擇"));
                record.values[i] = "C";
            } else if (i % 5 == 4) {
                fields.add(FieldWidget::of(widgets[i]), read, write, day, FieldRule::required("請選擇日期"));
                record.values[i] = "2015-05-20T00:00:00";
            } else {
                fields.add(FieldWidget::of(widgets[i]), read, write, FieldRule::required("不能為空"),
                           FieldRule::atMost(100, "已超過100個字"));
                record.values[i] = "園區第一公司第" + std::to_string(i) + "號";
            }
        }
    }
};

void BM_FillAndCheck(benchmark::State& state) {
    Form form;
    for (auto _ : state) {
        form.fields.fill(form.record);
        bool differs = form.fields.differs(form.record);
        auto failure = form.fields.firstFailure();
        benchmark::DoNotOptimize(differs);
        benchmark::DoNotOptimize(failure);
    }
}
BENCHMARK(BM_FillAndCheck)->Unit(benchmark::kMicrosecond);

// The check alone, as after each keystroke or pick.
void BM_CheckOnly(benchmark::State& state) {
    Form form;
    form.fields.fill(form.record);
    for (auto _ : state) {
        bool differs = form.fields.differs(form.record);
        bool complete = form.fields.complete();
        benchmark::DoNotOptimize(differs);
        benchmark::DoNotOptimize(complete);
    }
}
BENCHMARK(BM_CheckOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
