#include <gtest/gtest.h>

#include <string>

#include "sandbox/Sandbox.h"

using namespace hv::sandbox;

namespace {

// A folder's route answers the paths under it that have no route of their own, the
// deepest folder first; the folder itself and its look-alikes are not under it.
TEST(FolderRoutes, AnswerThePathsUnderThemThatHaveNoRouteOfTheirOwn) {
    Sandbox sandbox;
    const auto before = sandbox.routePaths().size();
    auto saying = [](std::string text) { return [text](const Request& r) { return Answer{200, "text/plain", text + " " + r.path}; }; };
    sandbox.handleFolder("vlhb/nau/files", Sandbox::Reads, saying("folder"));
    sandbox.handleFolder("/vlhb/nau/files/deep/", Sandbox::Reads, saying("deep"));
    sandbox.handle("vlhb/nau/files/own.txt", Sandbox::Writes, saying("own"));
    struct Case {
        const char* path;
        int status;
        const char* body;
    } cases[] = {
        {"/vlhb/nau/files/a.txt", 200, "folder vlhb/nau/files/a.txt"},
        {"/vlhb/nau/files/文件/說明.txt", 200, "folder vlhb/nau/files/文件/說明.txt"},
        {"/vlhb/nau/files/deep/b.txt", 200, "deep vlhb/nau/files/deep/b.txt"},
        {"/vlhb/nau/files/own.txt", 200, "own vlhb/nau/files/own.txt"},
        {"/vlhb/nau/files/", 404, nullptr},
        {"/vlhb/nau/files", 404, nullptr},
        {"/vlhb/nau/filesX/a.txt", 404, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Request r;
        r.method = "GET";
        r.path = c.path;
        const Answer answer = sandbox.dispatch(r);
        EXPECT_EQ(answer.status, c.status);
        if (c.body) EXPECT_EQ(answer.body, c.body);
        EXPECT_EQ(static_cast<bool>(sandbox.handlerOf(c.path)), c.status == 200);
    }
    // Only the path of its own is a route.
    EXPECT_EQ(sandbox.routePaths().size(), before + 1);
}

}  // namespace
