#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "platform/foundation/Folders.h"
#include "tests/support/TempHome.h"

using namespace hv;
namespace fs = std::filesystem;

TEST(FoldersTest, HomeFollowsTheEnvironmentAtEachCall) {
    {
        test::TempHome home;
        EXPECT_EQ(Folders::home(), home.path().string());
        EXPECT_EQ(Folders::documents(), (home / "Documents").string());
        EXPECT_EQ(Folders::caches(), (home / "Library/Caches").string());
        EXPECT_EQ(Folders::applicationSupport(), (home / "Library/Application Support").string());
        EXPECT_EQ(Folders::preferences(), (home / "Library/Preferences").string());
        EXPECT_EQ(Folders::temporary(), (home / "tmp").string());
    }
    const std::string userHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    unsetenv("HV_HOME");
    setenv("XDG_DATA_HOME", "/data/x", 1);
    EXPECT_EQ(Folders::home(), "/data/x/campus-client");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(Folders::home(), "/home/u/.local/share/campus-client");
    setenv("HOME", userHome.c_str(), 1);
}

TEST(FoldersTest, IsInsideResolvesDotsLexically) {
    struct Case {
        const char* root;
        const char* path;
        bool inside;
    };
    const Case cases[] = {
        {"/cache", "a/../b", true},
        {"/cache", "a/./b", true},
        {"/cache", "a/b/", true},
        {"/cache", "", true},
        {"/cache/", "x", true},
        {"/cache", "../x", false},
        {"/cache", "a/../../x", false},
        {"/cache", "/etc/passwd", false},
        {"/cache", "/cache/a/b", true},
        {"/cache", "/cache/../cache2/a", false},
        {"/cache", "/cache2", false},
        {"/a/b/../cache", "/a/cache/f", true},
        {"", "x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.root) + " | " + c.path);
        EXPECT_EQ(Folders::isInside(c.root, c.path), c.inside);
    }
}

TEST(FoldersTest, CreateDirectoryWithAndWithoutParents) {
    test::TempHome home;
    std::string error;
    EXPECT_FALSE(Folders::createDirectory((home / "a/b/c").string(), false, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(Folders::createDirectory((home / "a/b/c").string()));
    EXPECT_TRUE(fs::is_directory(home / "a/b/c"));
    EXPECT_TRUE(Folders::createDirectory((home / "a/b/c").string(), false));  // already there
    for (const char* made : {"a", "a/b", "a/b/c"})  // owner-only, whatever the umask
        EXPECT_EQ(fs::status(home / made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    std::ofstream(home / "file") << "x";
    EXPECT_FALSE(Folders::createDirectory((home / "file/sub").string(), true, &error));
    EXPECT_FALSE(Folders::createDirectory((home / "file").string(), true, &error));
}

// A path no file system takes is refused before any of its folders is made.
TEST(FoldersTest, APathTooLongForAnyFileSystemIsRefusedUntouched) {
    test::TempHome home;
    std::string deep = (home / "").string();
    while (deep.size() < PATH_MAX) deep += "資料夾/";
    std::string error;
    EXPECT_FALSE(Folders::createDirectory(deep, true, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(home / "資料夾"));
}

TEST(FoldersTest, WriteFileAtomicallyReplacesWholeFiles) {
    test::TempHome home;
    const auto target = home / "new/folder/list.json";
    ASSERT_TRUE(Folders::writeFileAtomically(target.string(), "[1]"));
    ASSERT_TRUE(Folders::writeFileAtomically(target.string(), "[1,2]", 0644));
    std::ifstream in(target);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "[1,2]");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1);

    std::string error;
    std::ofstream(home / "blocker") << "x";
    EXPECT_FALSE(Folders::writeFileAtomically((home / "blocker/f").string(), "x", 0600, &error));
    EXPECT_FALSE(error.empty());
}
