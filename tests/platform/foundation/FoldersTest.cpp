/*
 * Checks where the app's folders lie, whether a path is inside a root, and how folders and files
 * are created. The file tests work below a temporary home and look at the result on disk,
 * including permissions and leftovers. The path test compares texts only and needs none of its
 * paths to exist. The first test changes the process environment, so it must put HOME back for
 * whatever runs later.
 */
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
    // The value is copied into a string because the pointer from getenv may no longer be valid
    // once setenv has changed the variable.
    const std::string userHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    // The variables are removed one after another to show their rank: HV_HOME comes before
    // XDG_DATA_HOME, and that before HOME, below which .local/share is added.
    unsetenv("HV_HOME");
    setenv("XDG_DATA_HOME", "/data/x", 1);
    EXPECT_EQ(Folders::home(), "/data/x/campus-client");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(Folders::home(), "/home/u/.local/share/campus-client");
    setenv("HOME", userHome.c_str(), 1);
}

// Any form of root and path: each relative one is taken from the working folder, as
// opening it would take it, so a relative root that climbs holds the paths built on it.
TEST(FoldersTest, IsInsideResolvesDotsLexicallyWhateverTheForm) {
    // Both folders are read at run time, so the rows mixing absolute and relative paths hold
    // wherever the tests are started.
    const std::string here = fs::current_path().string();
    const std::string above = fs::current_path().parent_path().string();
    struct Case {
        std::string root, path;
        bool inside;
    };
    // Dots are resolved before comparing: "/cache/a/../../x" becomes "/x" and is outside. Whole
    // names are compared, not leading characters, so "/cache2" is not inside "/cache". With /w/app
    // as the working folder, "../try" means /w/try, and "affix/1001/1.png" means
    // /w/app/affix/1001/1.png, which is outside it. A root counts as inside itself, but an empty
    // path is inside nothing here.
    const Case cases[] = {
        // Absolute forms.
        {"/cache", "/cache/a/../b", true},
        {"/cache", "/cache/a/./b", true},
        {"/cache", "/cache/a/b/", true},
        {"/cache", "/cache", true},
        {"/cache", "/cache/", true},
        {"/cache", "/cache/.", true},
        {"/cache/", "/cache/x", true},
        {"/cache/.", "/cache/x", true},
        {"/a/b/../cache", "/a/cache/f", true},
        {"/cache", "/cache/..", false},
        {"/cache", "/cache/../x", false},
        {"/cache", "/cache/a/../../x", false},
        {"/cache", "/cache/../cache2/a", false},
        {"/cache", "/cache2", false},
        {"/cache", "/etc/passwd", false},
        {"/cache", "/../cache/x", true},  // nothing is above the root
        // A relative root that climbs, with the paths built on it.
        {"../try", "../try/affix/1001/1.png", true},
        {"../try/Library/Caches", "../try/Library/Caches/affix/1001/1.png", true},
        {"../try/", "../try/./a/", true},
        {"./../try", "../try/a", true},
        {"../try", "../try", true},
        {"../try", above + "/try/a", true},
        {"../try", "../try/a/../../x", false},
        {"../try", "../try/../x", false},
        {"../tryx", "../try/a", false},
        {"../try", "../tryx/a", false},
        // A relative path is the working folder's, not the root's.
        {"../try", "affix/1001/1.png", false},
        {here + "/cache", "cache/a", true},
        {here + "/cache", "cache/../x", false},
        {".", "a/b", true},
        {".", here + "/a", true},
        {".", "../x", false},
        {"", "x", false},
        {"/cache", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root + " | " + c.path);
        EXPECT_EQ(Folders::isInside(c.root, c.path), c.inside);
    }
}

TEST(FoldersTest, CreateDirectoryWithAndWithoutParents) {
    test::TempHome home;
    std::string error;
    // Without leave to make parents, the call fails because a/b is missing, and it says why
    // through the error text. The next call leaves the flag at its default, which makes the
    // parents too.
    EXPECT_FALSE(Folders::createDirectory((home / "a/b/c").string(), false, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(Folders::createDirectory((home / "a/b/c").string()));
    EXPECT_TRUE(fs::is_directory(home / "a/b/c"));
    EXPECT_TRUE(Folders::createDirectory((home / "a/b/c").string(), false));  // already there
    for (const char* made : {"a", "a/b", "a/b/c"})  // owner-only, whatever the umask
        EXPECT_EQ(fs::status(home / made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    // A plain file can neither hold a folder nor pass for one that is already there.
    std::ofstream(home / "file") << "x";
    EXPECT_FALSE(Folders::createDirectory((home / "file/sub").string(), true, &error));
    EXPECT_FALSE(Folders::createDirectory((home / "file").string(), true, &error));
}

// A path no file system takes is refused before any of its folders is made.
TEST(FoldersTest, APathTooLongForAnyFileSystemIsRefusedUntouched) {
    test::TempHome home;
    // Joining an empty name adds the closing slash, so the names appended next become folders
    // below the home. Length counts bytes: each repeat adds 10, three per character and one for
    // the slash.
    std::string deep = (home / "").string();
    while (deep.size() < PATH_MAX) deep += "資料夾/";
    std::string error;
    EXPECT_FALSE(Folders::createDirectory(deep, true, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(home / "資料夾"));
}

TEST(FoldersTest, WriteFileAtomicallyReplacesWholeFiles) {
    test::TempHome home;
    // Neither parent folder exists yet, so the first write has to make them as well.
    const auto target = home / "new/folder/list.json";
    ASSERT_TRUE(Folders::writeFileAtomically(target.string(), "[1]"));
    ASSERT_TRUE(Folders::writeFileAtomically(target.string(), "[1,2]", 0644));
    std::ifstream in(target);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "[1,2]");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // Exactly one entry in the folder means that the two writes left no helper file beside the
    // target.
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1);

    std::string error;
    std::ofstream(home / "blocker") << "x";
    // The parent is a plain file, so the write can't succeed and must report it.
    EXPECT_FALSE(Folders::writeFileAtomically((home / "blocker/f").string(), "x", 0600, &error));
    EXPECT_FALSE(error.empty());
}
