// The memory a list answer of just under the 8 MB answer limit takes on its road:
// received by the HTTP client, read as JSON, mapped to records and kept as the list's
// rows. Printed as the peak of the heap above what it held before, in multiples of the
// answer's size (target: at most 8), and what the rows keep once the answer is gone.
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "core/ResponseJsonReader.h"
#include "platform/core/RunLoop.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Record.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/TableViewController.h"
#include "tests/support/FakeServer.h"
#include "ui/lists/RecordList.h"

namespace {

std::atomic<long long> gHeld{0}, gPeak{0};

void* counted(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    long long now = gHeld += static_cast<long long>(malloc_usable_size(p));
    for (long long peak = gPeak.load(); now > peak && !gPeak.compare_exchange_weak(peak, now);) {
    }
    return p;
}

void uncounted(void* p) {
    if (!p) return;
    gHeld -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

// A day's attendance as the server sends it: many short fields, numbers among them.
struct CardRecord {
    long long id = 0;
    std::string empNo, cardDate, onTime, offTime, status, shift, deptNo, remark;
    int lateMinutes = 0, earlyMinutes = 0;
    double hours = 0;
    HV_RECORD(CardRecord, id, empNo, cardDate, onTime, offTime, status, shift, deptNo, remark, lateMinutes,
              earlyMinutes, hours)
};

std::string answerText(std::size_t limit) {
    std::string text = "{\"rows\":[";
    for (long long i = 0;; ++i) {
        std::string row = hv::Json{{"id", i}, {"empNo", "A0001"}, {"cardDate", "2016-06-01"}, {"onTime", "07:58"},
                                   {"offTime", "17:31"}, {"status", "N"}, {"shift", "D1"}, {"deptNo", "MA12"},
                                   {"remark", ""}, {"lateMinutes", 0}, {"earlyMinutes", i % 3}, {"hours", 8.5}}
                              .dump();
        if (text.size() + row.size() + 3 > limit) break;
        if (i) text += ',';
        text += row;
    }
    return text + "]}";
}

}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { uncounted(p); }

int main() {
    hv::RunLoop::main().adoptCurrentThread();
    const std::size_t limit = hv::HttpClient::maxAnswerBytes() - 1024;
    hv::test::FakeServer server;
    server.answer("GET", "/rows", 200, answerText(limit));
    auto screen = std::make_shared<hv::TableViewController>();
    screen->view();
    auto list = RecordList<CardRecord>::whole(*screen, {.path = "rows", .rowsKey = "rows"});
    list->text = [](const CardRecord& r) { return r.cardDate; };

    const long long before = gHeld.load();
    gPeak = before;
    bool done = false;
    std::size_t bodySize = 0;
    hv::HttpClient::shared().send(
        hv::HttpRequest::get(server.url("rows")),
        [&](const hv::HttpResponse& response) {
            bodySize = response.body.size();
            auto read = ResponseJsonReader::init().read(response);
            if (auto* json = std::get_if<hv::Json>(&read)) list->take(json->at("rows"), true);
            done = true;
        },
        [&](const hv::HttpError&) { done = true; });
    hv::RunLoop::main().runUntil([&] { return done; }, hv::Seconds(30));
    hv::RunLoop::main().runUntilIdle();
    const double peak = double(gPeak.load() - before) / double(bodySize);
    const double kept = double(gHeld.load() - before) / double(bodySize);
    std::printf("list answer %.2f MB, %zu rows: peak %.1fx its size (target <= 8), rows keep %.1fx\n",
                double(bodySize) / 1e6, list->count(), peak, kept);
    hv::HttpClient::shared().shutdown();
    return bodySize > 0 && peak <= 8 ? 0 : 1;
}
