#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include "sandbox/KeptFile.h"
#include "sandbox/KeptFileWriter.h"
#include "tests/support/TempHome.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The thread takes the owner's content, and a change is written ahead before the thread
// writes what it took: the file ends with the change, never with the older content.
TEST(KeptFileWriterTest, ContentTakenBeforeAWriteAheadNeverLandsAfterIt) {
    test::TempHome home;
    const auto file = std::filesystem::path(home.path()) / "kept.json";
    int value = 0;
    bool first = true;
    std::promise<void> taken, go;
    auto goes = go.get_future().share();
    KeptFileWriter writer(file, [&] {
        const Json content{{"value", value}};
        if (first) {
            first = false;
            taken.set_value();
            goes.wait();
        }
        return content;
    });
    taken.get_future().wait();
    ASSERT_TRUE(writer.writeAhead(Json{{"value", 1}}));
    value = 1;
    go.set_value();
    writer.flush();
    EXPECT_EQ(readKeptFile(file), (Json{{"value", 1}}));
}

}  // namespace
