#include "tests/support/TempHome.h"

#include <cstdlib>
#include <random>

#include "platform/foundation/UserDefaults.h"

namespace hv::test {

TempHome::TempHome() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    do {
        path_ = base / ("hv-test-" + std::to_string(rd()) + std::to_string(rd()));
    } while (std::filesystem::exists(path_));
    std::filesystem::create_directories(path_);
    if (const char* prev = std::getenv("HV_HOME")) {
        previous_ = prev;
        hadPrevious_ = true;
    }
    setenv("HV_HOME", path_.c_str(), 1);
    // The standard defaults live in the home: one made for an earlier home would
    // write there.
    UserDefaults::resetStandardForTesting();
}

TempHome::~TempHome() {
    if (hadPrevious_) setenv("HV_HOME", previous_.c_str(), 1);
    else unsetenv("HV_HOME");
    UserDefaults::resetStandardForTesting();
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace hv::test
