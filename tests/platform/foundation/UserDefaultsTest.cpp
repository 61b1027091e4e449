/*
 * Runs UserDefaults against a JSON file in a temporary home and checks what reaches the disk and
 * what comes back. Setters change values in memory, and the file is written by synchronize or by a
 * turn of the main loop. To see the saved state, a test calls resetStandardForTesting and asks for
 * standard() again, which loads the file anew. Tests of damaged, unreadable or leftover files
 * prepare the folder before that first use, because loading is when such files are dealt with.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TempHome.h"

using namespace hv;
namespace fs = std::filesystem;

namespace {
// The store and the main loop are shared by the whole process, so both are reset before and after
// each test.
struct UserDefaultsTest : ::testing::Test {
    // As a member it is built before SetUp and destroyed after TearDown, so both resets run while
    // this home exists.
    test::TempHome home;
    fs::path file() const { return home / "Library/Preferences/defaults.json"; }
    void SetUp() override {
        RunLoop::main().reset();
        UserDefaults::resetStandardForTesting();
    }
    void TearDown() override {
        UserDefaults::resetStandardForTesting();
        RunLoop::main().reset();
    }
    // Binary mode lets contents be compared byte for byte; a file that cannot be opened gives an
    // empty string.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};
}  // namespace

TEST_F(UserDefaultsTest, TypedValuesSurviveAReload) {
    auto& d = UserDefaults::standard();
    d.setString("inNetToken", "tok-1");
    d.setBool("imageFlag", true);
    // Too large for 32 bits, so narrowing anywhere on the way to the file and back would show.
    d.setInteger("count", 9000000000LL);
    d.setDouble("ratio", 0.25);
    // The length is given because the first byte is zero: built from the bare literal, the string
    // would be empty.
    d.setData("userInfo", std::string("\0\x01\xFFraw", 6));
    d.setDictionary("dict", Json{{"b", 1}, {"a", Json::array({"x", nullptr})}});
    d.setObject("list", Json::array({1, "2"}));
    d.setString("gone", "x");
    d.removeObjectForKey("gone");
    ASSERT_TRUE(d.synchronize());

    // After the reset the values come from the file, not from the memory of the instance that set
    // them.
    UserDefaults::resetStandardForTesting();
    auto& r = UserDefaults::standard();
    EXPECT_EQ(r.stringForKey("inNetToken"), "tok-1");
    EXPECT_TRUE(r.boolForKey("imageFlag"));
    EXPECT_EQ(r.integerForKey("count"), 9000000000LL);
    EXPECT_DOUBLE_EQ(r.doubleForKey("ratio"), 0.25);
    EXPECT_EQ(r.dataForKey("userInfo"), std::string("\0\x01\xFFraw", 6));
    auto dict = r.dictionaryForKey("dict");
    ASSERT_TRUE(dict.has_value());
    EXPECT_EQ(dict->dump(), R"({"b":1,"a":["x",null]})");  // key order kept
    EXPECT_EQ(r.objectForKey("list"), Json::array({1, "2"}));
    EXPECT_TRUE(r.objectForKey("gone").is_null());
    EXPECT_FALSE(r.stringForKey("gone").has_value());
}

// Simple values are converted: 12 reads as "12" and as true, and "42" as the number 42. Where no
// conversion exists, the integer reader gives 0, while the string, data and dictionary readers
// return no value.
TEST_F(UserDefaultsTest, ReadersConvertOrRefuseOtherKinds) {
    auto& d = UserDefaults::standard();
    d.setInteger("n", 12);
    d.setString("numeric", "42");
    d.setString("yes", "YES");
    d.setData("blob", "abc");
    d.setObject("arr", Json::array({1}));
    EXPECT_EQ(d.stringForKey("n"), "12");
    EXPECT_EQ(d.integerForKey("numeric"), 42);
    EXPECT_TRUE(d.boolForKey("yes"));
    EXPECT_TRUE(d.boolForKey("n"));
    EXPECT_FALSE(d.boolForKey("missing"));
    EXPECT_EQ(d.integerForKey("arr"), 0);
    EXPECT_EQ(d.integerForKey("blob"), 0);
    EXPECT_FALSE(d.stringForKey("blob").has_value());
    EXPECT_FALSE(d.dictionaryForKey("blob").has_value());  // data is not a dictionary
    EXPECT_FALSE(d.dataForKey("numeric").has_value());
    EXPECT_FALSE(d.dictionaryForKey("arr").has_value());
}

TEST_F(UserDefaultsTest, ChangesAreSavedOnTheNextTurnOfTheMainLoop) {
    UserDefaults::standard().setString("lastUserNo", "A123");
    // The setter has only queued the save so far; runUntilIdle below carries it out without a call
    // to synchronize.
    EXPECT_FALSE(fs::exists(file()));
    RunLoop::main().runUntilIdle();
    ASSERT_TRUE(fs::exists(file()));
    UserDefaults::resetStandardForTesting();
    EXPECT_EQ(UserDefaults::standard().stringForKey("lastUserNo"), "A123");
}

TEST_F(UserDefaultsTest, FileIsOwnerOnlyAndLeavesNoTemporaryBehind) {
    UserDefaults::standard().setString("k", "v");
    ASSERT_TRUE(UserDefaults::standard().synchronize());
    struct stat st {};
    ASSERT_EQ(::stat(file().c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::size_t entries = 0;
    // The iterator lists dot files too, so a leftover temporary would raise the count above one.
    for (auto& e : fs::directory_iterator(file().parent_path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
    EXPECT_EQ(Json::parse(read(file()))["k"], "v");
}

TEST_F(UserDefaultsTest, CorruptFileIsMovedAsideAndValuesStartEmpty) {
    // The second content is valid JSON but an array, which counts as corrupt because the top level
    // has to be an object.
    for (const char* content : {"{\"inNetToken\": \"tok", "[1, 2]", "\xFF\xFE garbage"}) {
        SCOPED_TRACE(content);
        UserDefaults::resetStandardForTesting();
        // The copy from the previous round must go, or this round's copy would be saved under a
        // numbered name instead.
        fs::remove(home / "Library/Preferences/defaults.json.corrupt");
        fs::create_directories(file().parent_path());
        std::ofstream(file(), std::ios::binary) << content;

        std::vector<std::string> lines;
        Log::setSink([&](std::string_view l) { lines.emplace_back(l); });
        auto& d = UserDefaults::standard();
        EXPECT_FALSE(d.stringForKey("inNetToken").has_value());
        // The sink holds a reference to lines, which ends with this round, so it is replaced
        // before then.
        Log::setSink({});

        EXPECT_EQ(read(home / "Library/Preferences/defaults.json.corrupt"), content);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("moved aside"), std::string::npos);

        d.setBool("imageFlag", false);
        ASSERT_TRUE(d.synchronize());
        struct stat st {};
        ASSERT_EQ(::stat(file().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        UserDefaults::resetStandardForTesting();
        // Compares the stored object, since boolForKey would also give false for a key that was
        // never saved.
        EXPECT_EQ(UserDefaults::standard().objectForKey("imageFlag"), Json(false));
    }
}

TEST_F(UserDefaultsTest, SynchronizeReportsAFailedWrite) {
    // A file where the folder should be: nothing can be written.
    fs::create_directories(home / "Library");
    std::ofstream(home / "Library/Preferences") << "x";
    Log::setSink([](std::string_view) {});
    UserDefaults::standard().setString("k", "v");
    EXPECT_FALSE(UserDefaults::standard().synchronize());
    Log::setSink({});
    // A failed save does not undo the change: the value is still there in memory.
    EXPECT_EQ(UserDefaults::standard().stringForKey("k"), "v");
}

// A second damaged file is kept beside the first copy, not over it.
TEST_F(UserDefaultsTest, EachCorruptFileIsKept) {
    fs::create_directories(file().parent_path());
    Log::setSink([](std::string_view) {});
    // Each round's first lookup moves the file aside, so the next round writes a new one at the
    // same path. The first copy takes the plain .corrupt name and the second gets .1 added.
    for (const char* content : {"{\"first\"", "{\"second\""}) {
        UserDefaults::resetStandardForTesting();
        std::ofstream(file(), std::ios::binary) << content;
        EXPECT_EQ(UserDefaults::standard().objectForKey("first"), Json());
    }
    Log::setSink({});
    EXPECT_EQ(read(home / "Library/Preferences/defaults.json.corrupt"), "{\"first\"");
    EXPECT_EQ(read(home / "Library/Preferences/defaults.json.corrupt.1"), "{\"second\"");
}

// A file that cannot be read is not corrupt: it stays where it is and nothing is
// saved over it.
TEST_F(UserDefaultsTest, AFileThatCannotBeReadIsKept) {
    fs::create_directories(file());  // reading a folder fails as a permission error would
    std::vector<std::string> lines;
    Log::setSink([&](std::string_view l) { lines.emplace_back(l); });
    auto& d = UserDefaults::standard();
    EXPECT_FALSE(d.stringForKey("k").has_value());
    // The value is accepted in memory, but synchronize has to refuse, as saving would replace
    // contents that were never read.
    d.setString("k", "v");
    EXPECT_FALSE(d.synchronize());
    Log::setSink({});
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_FALSE(fs::exists(home / "Library/Preferences/defaults.json.corrupt"));
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("cannot read"), std::string::npos) << lines[0];
}

// A hostile value nested deeper than the parser allows is a corrupt file, not a crash.
TEST_F(UserDefaultsTest, DeeplyNestedFileIsCorruptNotACrash) {
    fs::create_directories(file().parent_path());
    // The brackets balance, so the text is well-formed JSON and only its depth can make the parser
    // refuse it.
    std::ofstream(file()) << "{\"k\":" << std::string(100000, '[') << std::string(100000, ']') << "}";
    Log::setSink([](std::string_view) {});
    EXPECT_EQ(UserDefaults::standard().objectForKey("k"), Json());
    Log::setSink({});
    EXPECT_TRUE(fs::exists(home / "Library/Preferences/defaults.json.corrupt"));
}

// A leftover is known by its whole name: the file's own name after a dot, then a dot and six
// letters or digits. The names that stay each break this in one way, such as eight characters at
// the end, a hyphen among the six, or another file's name.
TEST_F(UserDefaultsTest, TemporaryFilesOfAnInterruptedSaveAreRemovedAtStart) {
    fs::create_directories(file().parent_path());
    const auto folder = file().parent_path();
    // A save killed before its rename leaves a copy holding the token.
    for (const char* name : {".defaults.json.Ab12Cd", ".defaults.json.000000"})
        std::ofstream(folder / name) << R"({"inNetToken":"secret"})";
    // Files that are not such leftovers stay.
    for (const char* name : {".defaults.json.toolong1", ".defaults.json.ab-cde", ".other.json.Ab12Cd", "notes"})
        std::ofstream(folder / name) << "x";
    std::ofstream(file()) << R"({"inNetToken":"tok"})";

    // This first use loads the real file and clears the leftovers; the answer is tok, so the token
    // in the temporary copies is not picked up.
    EXPECT_EQ(UserDefaults::standard().stringForKey("inNetToken"), "tok");
    EXPECT_FALSE(fs::exists(folder / ".defaults.json.Ab12Cd"));
    EXPECT_FALSE(fs::exists(folder / ".defaults.json.000000"));
    for (const char* name : {".defaults.json.toolong1", ".defaults.json.ab-cde", ".other.json.Ab12Cd", "notes"})
        EXPECT_TRUE(fs::exists(folder / name)) << name;
}
