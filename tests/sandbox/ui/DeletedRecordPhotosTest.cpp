#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <thread>
#include <utility>

#include "sandbox/Sandbox.h"
#include "tests/support/ClientErrors.h"
#include "tests/support/LoopbackSandboxTest.h"
#include "tests/support/OwnInstantScope.h"
#include "tests/support/SandboxCalls.h"

using namespace hv;
using namespace hv::sandbox;

namespace {
// Nested, so that its names meet no other test's of this folder in one unity batch.
namespace deleted_photos {

// A0001's leaves and photos over the wire, as the leave form and its attachment panel send
// them. The campus stands in December 2016, the seeded leaves' year: 2016-12-05, a
// Monday, is a working day ahead.
class DeletedRecordPhotosTest : private test::OwnInstantScope, public test::LoopbackSandboxTest {
protected:
    DeletedRecordPhotosTest() : OwnInstantScope("2016-12-01T09:00:00") { second.set_read_timeout(60, 0); }

    // One picture sent to `group` (a new group when none is named): the group's number as
    // answered, empty when refused (and the test fails saying why).
    std::string upload(httplib::Client& to, const std::string& group) {
        httplib::MultipartFormDataItems parts{{"files", test::samplePicture(), "0.jpg", "image/jpeg"}};
        if (!group.empty()) parts.push_back({"affixGroupNo", group, "", ""});
        auto r = to.Post("/vlhb/hr/permissionImgUpload.action", httplib::Headers{{"token", a0001}}, parts);
        if (!test::answeredElseFail(r, "POST /vlhb/hr/permissionImgUpload.action")) return {};
        EXPECT_EQ(r->status, 200) << r->body;
        return jsonText(parseJson(r->body).value_or(Json()), "affixGroupNo");
    }
    std::size_t photosIn(const std::string& group) {
        return postJson("hr/queryAffix.action", Json{{"affixGroupNo", group}}, a0001).second
            .value("fileInfoList", Json::array())
            .size();
    }
    // The photo groups that count against her bound of 500.
    std::size_t groupsOfHers() const { return sandbox->ledger().count("A0001", "attachment groups"); }
    // A leave of 事假 on 2016-12-05 with the photos of `group`: its head id, -1 when refused.
    long long saveLeave(const std::string& group) {
        const Json leave{{"leaveApplyB",
                          {{"applyEmpNo", "A0001"}, {"applyTypeValueDesc", "全天假"}, {"leaveTypeValueDesc", "事假"},
                           {"leaveStartTime", "2016-12-05T08:00:00"}, {"leaveEndTime", "2016-12-05T17:30:00"},
                           {"scheduleStartDate", "2016-12-05T00:00:00"}, {"scheduleEndDate", "2016-12-05T00:00:00"},
                           {"leaveReason", "家中有事"}, {"agentEmpNo", "A0002"}, {"affixGroupNo", group}}}};
        auto [status, saved] = postJson("hr/LeaveApply_insertLeave.action", leave, a0001);
        EXPECT_EQ(status, 200) << saved.dump();
        return status == 200 ? jsonInt(saved["leaveApplyB"], "leaveApplyHId", -1) : -1;
    }
    int deleteLeave(httplib::Client& to, long long id) {
        auto r = to.Post("/vlhb/hr/LeaveApply_deleteLeave.action", httplib::Headers{{"token", a0001}},
                         Json{{"leaveApplyHId", id}}.dump(), "application/json");
        return test::answeredElseFail(r, "POST /vlhb/hr/LeaveApply_deleteLeave.action") ? r->status : 0;
    }
    httplib::Client second{"127.0.0.1", sandbox->port()};
};

// Her leave with one photo, saved and then swiped away in her list: the photo goes with
// it. The group lists nothing, no longer counts against her 500, and a photo sent to its
// number starts a group of its own.
TEST_F(DeletedRecordPhotosTest, ADeletedLeavesPhotoGoesWithIt) {
    const std::size_t before = groupsOfHers();
    const std::string group = upload(*client, "");
    ASSERT_FALSE(group.empty());
    ASSERT_EQ(photosIn(group), 1u);
    ASSERT_EQ(groupsOfHers(), before + 1);
    const long long leave = saveLeave(group);
    ASSERT_GT(leave, 0);

    ASSERT_EQ(deleteLeave(*client, leave), 200);
    EXPECT_EQ(photosIn(group), 0u);
    EXPECT_EQ(groupsOfHers(), before);
    const std::string again = upload(*client, group);
    EXPECT_FALSE(again.empty());
    EXPECT_NE(again, group);
    EXPECT_EQ(groupsOfHers(), before + 1);
}

// A photo sent to a leave's group while the leave is being deleted lands before the
// delete, and goes with the group, or after it, in a group of its own: the deleted
// leave's group never keeps a photo, and her groups are those the uploads started.
TEST_F(DeletedRecordPhotosTest, ADeleteRacingAnUploadIntoItsGroupLeavesNoPhotoThere) {
    constexpr int kRounds = 12;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string group = upload(*client, "");
        ASSERT_FALSE(group.empty());
        const long long leave = saveLeave(group);
        ASSERT_GT(leave, 0);
        const std::size_t before = groupsOfHers();
        int deleted = 0;
        std::string landed;
        std::thread deleting([&] { deleted = deleteLeave(*client, leave); });
        std::thread uploading([&] { landed = upload(second, group); });
        deleting.join();
        uploading.join();
        EXPECT_EQ(deleted, 200);
        ASSERT_FALSE(landed.empty());
        EXPECT_EQ(photosIn(group), 0u);
        // Before: the leave's group, gone with it; after: a group of its own.
        EXPECT_EQ(groupsOfHers(), before - 1 + (landed == group ? 0 : 1));
        if (landed != group) EXPECT_EQ(photosIn(landed), 1u);
    }
}

}  // namespace deleted_photos
}  // namespace
