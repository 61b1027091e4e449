/*
 * Exercises the list of past searches and the file behind it. load() reads the file, and add()
 * changes the list and writes it back, returning false when the write fails. A second
 * SearchHistory on the same path shows what was really stored. Each test begins with a TempHome,
 * so that it works in a home folder of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/SearchHistory.h"
#include "platform/foundation/Folders.h"
#include "tests/support/TempHome.h"

namespace {

TEST(SearchHistory, KeepsTextsOnceOldestFirstAndSharesTheFile) {
    hv::test::TempHome home;
    SearchHistory first;
    first.load();
    EXPECT_TRUE(std::filesystem::exists(SearchHistory::sharedPath()));
    // The second b changes nothing but still returns true. B counts as a text of its own: case
    // matters when texts are kept, though not when they are matched.
    for (const char* text : {"b", "a", "b", "B"}) EXPECT_TRUE(first.add(text));
    EXPECT_EQ(first.searches(), (std::vector<std::string>{"b", "a", "B"}));
    SearchHistory second;
    second.load();
    EXPECT_EQ(second.searches(), first.searches());
    EXPECT_EQ(second.matching(""), std::vector<std::string>{});
}

// Two search pages open on the shared file: each change keeps what the other added.
TEST(SearchHistory, AChangeKeepsWhatAnotherPageAddedSince) {
    hv::test::TempHome home;
    SearchHistory courseware, mall;
    courseware.load();
    mall.load();
    // Both pages loaded an empty list. If add() wrote only what its own object knew, mall's first
    // write would drop 安全生產.
    EXPECT_TRUE(courseware.add("安全生產"));
    EXPECT_TRUE(mall.add("火鍋"));
    EXPECT_TRUE(mall.add("安全生產"));  // already kept by the other page: not again
    SearchHistory fresh;
    fresh.load();
    EXPECT_EQ(fresh.searches(), (std::vector<std::string>{"安全生產", "火鍋"}));
}

TEST(SearchHistory, TypedTextFiltersIgnoringCaseAndDiacriticsInStoredOrder) {
    hv::test::TempHome home;
    SearchHistory history;
    history.load();
    for (const char* text : {"Abc", "xyz", "bär", "安全生產"}) history.add(text);
    // Case and accents are ignored on both sides, so Ä finds Abc as well as bär, and a match may
    // begin inside the text. Typing nothing offers nothing.
    struct Case {
        const char* typed;
        std::vector<std::string> offered;
    } cases[] = {
        {"a", {"Abc", "bär"}}, {"ABC", {"Abc"}}, {"BA", {"bär"}}, {"Ä", {"Abc", "bär"}},
        {"安全", {"安全生產"}},   {"", {}},         {"q", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(history.matching(c.typed), c.offered) << c.typed;
}

TEST(SearchHistory, NewestFirstMovesATextToTheFrontAndDropsTheOldestBeyondTheLimit) {
    hv::test::TempHome home;
    SearchHistory history(hv::Folders::documents() + "/own.plist", SearchHistory::Order::NewestFirst, 3);
    history.load();
    // The list after each step: a; b a; c b a; a c b, where a moves; d a c, where b falls off the
    // end.
    for (const char* text : {"a", "b", "c", "a", "d"}) history.add(text);
    EXPECT_EQ(history.searches(), (std::vector<std::string>{"d", "a", "c"}));
}

TEST(SearchHistory, ABrokenFileStartsEmptyAndAFailedWriteKeepsTheChangeInMemory) {
    hv::test::TempHome home;
    std::filesystem::create_directories(hv::Folders::documents());
    std::ofstream(SearchHistory::sharedPath()) << "not an archive";
    SearchHistory broken;
    broken.load();
    EXPECT_TRUE(broken.searches().empty());

    // The path needs searches.plist to be a folder; the plain file put there below makes the write
    // fail.
    SearchHistory unwritable(hv::Folders::documents() + "/searches.plist/inside");
    std::filesystem::remove(SearchHistory::sharedPath());
    std::ofstream(hv::Folders::documents() + "/searches.plist") << "a file where a folder should be";
    EXPECT_FALSE(unwritable.add("x"));
    EXPECT_EQ(unwritable.searches(), std::vector<std::string>{"x"});
}

}  // namespace
