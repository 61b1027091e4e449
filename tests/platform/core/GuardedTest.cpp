#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/core/Guarded.h"

namespace {

struct Counter : std::enable_shared_from_this<Counter> {
    int calls = 0;
};

TEST(Guarded, RunsWhileTheOwnerLivesAndNotAfter) {
    auto owner = std::make_shared<Counter>();
    auto call = hv::guarded(owner.get(), [raw = owner.get()](int n) { raw->calls += n; });
    call(2);
    EXPECT_EQ(owner->calls, 2);
    owner.reset();
    call(3);  // nothing runs, nothing is touched
}

// Wrapped before any shared_ptr holds the owner (in its constructor), the callback
// could never run: that is refused where it is written, not discovered as a dead button.
TEST(Guarded, RefusesAnOwnerNotYetShared) {
    Counter unshared;
    EXPECT_THROW(hv::guarded(&unshared, [] {}), std::logic_error);
}

}  // namespace
