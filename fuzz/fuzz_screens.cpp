// The screens on hostile answers: each input opens one registered screen (its first
// two bytes pick which) in a fresh app, logged in, against a fake server that answers
// every request with the rest of the input, and reads the screen as a person sees it.
//
// The seeds are the sandbox's answers to what each screen asks first, the answers the
// walk-throughs show; `HV_FUZZ_SCREEN_SEEDS=FOLDER fuzz_screens` makes them again (one
// file per screen that asks something) and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "sandbox/Sandbox.h"
#include "tests/fixtures/AppFixture.h"

namespace {

using hv::test::FakeResponse;
using hv::test::RecordedRequest;

class ScreenRun : public hv::test::AppFixture {
public:
    void TestBody() override {}

    static std::size_t screenCount() {
        ScreenRun run;
        return hv::Storyboard::registeredScreens().size();
    }

    // Opens screen `pick` (of the registered ones, in name order) as `userNo`, the
    // server answering every request with `answer`.
    void open(std::size_t pick, hv::test::FakeServer::Handler answer, const std::string& token = "test-token") {
        loginAs("A0001", token);
        server().answerAnyOther(std::move(answer));
        const auto screens = hv::Storyboard::registeredScreens();
        if (screens.empty()) return;
        const auto& [board, identifier] = screens[pick % screens.size()];
        auto screen = hv::Storyboard::storyboardWithName(board)->instantiateViewControllerWithIdentifier(
            identifier, hv::Json::object());
        if (!screen) return;
        auto window = show(screen);
        settle();
        // Timers of the first second (animations, rows laid out late) run too.
        driver().advance(1.0);
        settle();
        (void)driver().screen();
    }
};

hv::sandbox::Request forSandbox(const RecordedRequest& request) {
    hv::sandbox::Request out;
    out.method = request.method;
    out.path = request.path.starts_with('/') ? request.path.substr(1) : request.path;
    for (const auto& [name, value] : request.headers) {
        std::string lower = name;
        for (auto& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        out.headers.emplace(lower, value);
    }
    for (const auto& [name, value] : request.query) out.params.emplace(name, value);
    for (const auto& [name, value] : request.form) out.params.emplace(name, value);
    out.body = request.body;
    for (const auto& f : request.files) out.files.push_back({f.name, f.fileName, f.contentType, f.content});
    return out;
}

// One seed per screen: its two picking bytes and the sandbox's first JSON answer to it.
void makeSeeds(const std::filesystem::path& folder) {
    constexpr std::size_t kLargestSeed = 64 * 1024;
    std::filesystem::create_directories(folder);
    const std::size_t count = ScreenRun::screenCount();
    for (std::size_t pick = 0; pick < count; ++pick) {
        hv::sandbox::Sandbox sandbox;
        std::mutex mutex;
        std::string first;
        ScreenRun run;
        run.open(pick, [&](const RecordedRequest& request) {
            auto answer = sandbox.dispatch(forSandbox(request));
            std::lock_guard lock(mutex);
            if (first.empty() && answer.status == 200 && answer.contentType.starts_with("application/json") &&
                answer.body.size() <= kLargestSeed)
                first = answer.body;
            FakeResponse response;
            response.status = answer.status;
            response.body = answer.body;
            response.contentType = answer.contentType;
            return response;
        }, sandbox.issueSession("A0001"));
        std::lock_guard lock(mutex);
        if (first.empty()) continue;
        std::ofstream(folder / ("screen-" + std::to_string(pick) + ".json"), std::ios::binary)
            << char(pick >> 8) << char(pick & 0xff) << first;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* folder = std::getenv("HV_FUZZ_SCREEN_SEEDS")) {
        makeSeeds(folder);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t pick = std::size_t(data[0]) << 8 | data[1];
    const std::string answer(reinterpret_cast<const char*>(data) + 2, size - 2);
    ScreenRun run;
    run.open(pick, [answer](const RecordedRequest&) {
        FakeResponse response;
        response.body = answer;
        return response;
    });
    return 0;
}
