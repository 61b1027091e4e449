/*
 * Drives one Sandbox through upload, list, fetch and delete by handing requests straight to its
 * dispatch. The group number answered by the first upload is sent with the later ones, and the
 * list of that group yields the paths to fetch. Those paths are kept because the same addresses
 * are asked again after the deletions, when the list can no longer supply them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sandbox/Sandbox.h"
#include "tests/support/Mp3Samples.h"
#include "tests/support/SandboxCalls.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

Answer fetch(Sandbox& sandbox, const std::string& path) {
    Request r;
    r.method = "GET";
    r.path = path;
    return sandbox.dispatch(r);
}

Answer uploadAs(Sandbox& sandbox, const std::string& token, const std::string& path, Request::File file,
                const std::string& group = "") {
    Request r;
    r.method = "POST";
    r.path = path;
    r.headers.emplace("token", token);
    // Without a group the parameter is left out altogether, so the first upload of a series has
    // its group number assigned in the answer.
    if (!group.empty()) r.params.emplace("affixGroupNo", group);
    r.files.push_back(std::move(file));
    return sandbox.dispatch(r);
}

// Uploaded files are served where their lists say as long as they are kept, and are
// gone from there with them; however many come and go, the server's routes stay as many.
TEST(StoredFileRoutes, UploadsAreServedWhileKeptAndAddNoRoutes) {
    Sandbox sandbox;
    const std::string token = sandbox.issueSession("A0001");
    // Counted before the first upload, as the baseline for the comparison at the end.
    const auto routes = sandbox.routePaths().size();
    std::string group;
    std::vector<std::string> contents;
    for (int i = 0; i < 12; ++i) {
        // Each text carries its index, so a list in another order than the uploads fails the body
        // check below.
        contents.push_back("第" + std::to_string(i) + "份說明");
        const Answer answer = uploadAs(sandbox, token, "vlhb/hr/permissionImgUpload.action",
                                       {"files", "說明.txt", "text/plain", contents.back()}, group);
        ASSERT_EQ(answer.status, 200) << answer.body;
        group = jsonText(parseJson(answer.body).value_or(Json()), "affixGroupNo");
    }
    const Json list = parseJson(test::postToSandbox(sandbox, "hr/queryAffix.action", token, Json{{"affixGroupNo", group}}).body)
                          .value_or(Json())
                          .value("fileInfoList", Json::array());
    // Must stop the test on a mismatch: the code below indexes contents by list position and uses
    // entries 0 and 1.
    ASSERT_EQ(list.size(), contents.size());
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string url = jsonText(list[i], "imgUrl");
        // Keeps the address from "/vlhb/" on, dropping whatever stands before it; without that
        // part, substr throws and the test fails.
        paths.push_back(url.substr(url.find("/vlhb/")));
        const Answer served = fetch(sandbox, paths.back());
        EXPECT_EQ(served.status, 200) << paths.back();
        EXPECT_EQ(served.body, contents[i]);
    }
    // One file deleted, then the whole group.
    ASSERT_EQ(test::postToSandbox(sandbox, "hr/deletePermissionImg.action", token,
                            Json{{"affixGroupNo", group}, {"affixId", list[0].value("affixId", Json())}})
                  .status,
              200);
    EXPECT_EQ(fetch(sandbox, paths[0]).status, 404);
    // The neighbour must survive: the request names the group too, but only the file with the
    // given affixId may go.
    EXPECT_EQ(fetch(sandbox, paths[1]).status, 200);
    ASSERT_EQ(test::postToSandbox(sandbox, "hr/deleteImgs.action", token, Json{{"affixGroupNo", group}}).status, 200);
    for (const auto& path : paths) EXPECT_EQ(fetch(sandbox, path).status, 404) << path;

    // A voice wish's recording likewise.
    const std::string mp3 = test::voiceMp3(2.0);
    const Answer voice = uploadAs(sandbox, token, "vlhb/hr/voiceUpload.action", {"files", "wishVoice.mp3", "audio/mp3", mp3});
    ASSERT_EQ(voice.status, 200) << voice.body;
    const Answer played =
        fetch(sandbox, "vlhb/resources/download/" + jsonText(parseJson(voice.body).value_or(Json()), "voicePath"));
    EXPECT_EQ(played.status, 200);
    EXPECT_EQ(played.body, mp3);
    // A name no upload produced, showing that the 200 above depends on the stored file and not on
    // the folder alone.
    EXPECT_EQ(fetch(sandbox, "vlhb/resources/download/songs/wishes/0123456789abcdef0123456789abcdef.mp3").status, 404);

    // Twelve texts and a recording later, with the recording still kept, a route added per file
    // would show here.
    EXPECT_EQ(sandbox.routePaths().size(), routes);
}

}  // namespace
