#include "sandbox/union/ComplaintRoutes.h"

#include <functional>
#include <memory>

#include "sandbox/Sandbox.h"
#include "sandbox/forms/CodeTableRoutes.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/StoredRecordBuilder.h"
#include "sandbox/ui/AttachmentRoutes.h"
#include "sandbox/union/ComplaintBook.h"

namespace hv::sandbox {

namespace {

constexpr const char* kSavePath = "vlhb/party/partyComplaintRec_saveComplaint.action";
constexpr std::size_t kTargetLimit = 15, kContentLimit = 160;
// A scope is a code table's text, a photo group a number: longer ones are none.
constexpr std::size_t kScopeLimit = 50, kGroupNumberLimit = 40;
constexpr const char* kUnionComplaintsKind = "union complaints";

// What a complaint or report keeps of its body: the seven keys of the form, each as the
// form bounds it (a scope is a text of the kind's code table, checked with the kind).
RecordColumns unionComplaintColumns() {
    RecordColumns complain("投訴內容不完整");
    complain.text("complainType").needed().oneOf({"A", "B"}).refusedWith("投訴類型不正確");
    complain.text("complainContent").upTo(kContentLimit).refusedWith("投訴/舉報內容不能超過160字");
    complain.text("target").upTo(kTargetLimit).refusedWith("投訴對象不能超過15字");
    complain.text("targetType").oneOf({"A", "B", "C", "D"}).refusedWith("請選擇投訴對象類型和範圍");
    complain.text("targetScope").upTo(kScopeLimit).refusedWith("請選擇投訴對象類型和範圍");
    complain.text("isRealName").oneOf({"Y", "N"});
    complain.text("affixGroupNo").orNumber().upTo(kGroupNumberLimit).refusedWith("附件不存在或不是您的附件！");
    return complain;
}

// The union's complaints and reports in the shared book, with their own checks.
class UnionComplaints {
public:
    UnionComplaints(Json seed, std::shared_ptr<const CampusClock> clock, const AccountBook& accounts)
        : book(std::move(seed), "TS", 7000, std::move(clock), accounts) {}

    Answer page(const Request& r) const {
        long long size = r.intParam("limit", 10);
        if (size < 1 || size > 100) size = 10;
        auto [rows, total] = book.page(r, r.intParam("page", 1), size);
        return Answer::json(Json{{"complaintRecList", rows}, {"total", total}});
    }

    Answer save(Sandbox& sandbox, const Request& r, const Json& complain) {
        auto built = StoredRecordBuilder::build(complain, unionComplaintColumns());
        if (!built) return Answer::error(552, *built.refused);
        Json& record = built.record;
        if (jsonText(record, "complainContent").empty()) return Answer::error(552, "投訴/舉報內容不能為空");
        if (!complaintScopeOfKind(sandbox, r, jsonText(record, "targetType"), jsonText(record, "targetScope")))
            return Answer::error(552, "請選擇投訴對象類型和範圍");
        // Photos are optional, but a group named is the complainant's own: another's
        // group, or none that exists, is refused rather than filed without its photos.
        // Claimed, it is frozen: a group with photos is the complaint's as it is filed; an
        // emptied one is filed as none.
        const std::string group = jsonText(record, "affixGroupNo");
        auto claim = claimPhotoGroup(sandbox, r.userNo, group, {kUnionComplaintsKind, ""});
        if (claim.refused) return *claim.refused;
        if (record.contains("affixGroupNo")) record["affixGroupNo"] = ownPhotoGroup(sandbox, r.userNo, group);
        if (auto full = book.file(r, std::move(record))) return Answer::refusal(*full);
        return Answer::json(Json{{"success", true}});
    }

    ComplaintBook book;
};

}  // namespace

void addComplaintRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile) {
    const Json seed = readJsonFile(seedFile).value_or(Json::object());
    auto book = std::make_shared<UnionComplaints>(seed, sandbox.sharedClock(), sandbox.accounts());
    freezeSeededComplaintGroups(sandbox, seed);
    book->book.declareKind(sandbox.ledger(), sandbox.photoGroupBackers(), kUnionComplaintsKind, 20, "處理中的投訴已達20筆，請待處理後再提交！",
                             {"vlhb/party/partyComplaintRec_saveComplaint.action"});
    sandbox.handleRead("vlhb/party/partyComplaintRec_queryComplaints.action", std::nullopt, &UnionComplaints::page, book);
    auto earlier = sandbox.handlerOf(kSavePath);
    // Its pay feedback (handed on) names no group.
    sandbox.handle(kSavePath, PhotoGroupRole::names(kUnionComplaintsKind, "affixGroupNo"), [&sandbox, book, earlier](const Request& r) {
        Json body = r.json();
        const Json* complain = body.is_object() ? jsonFind(body, "complain") : nullptr;
        if (!complain || !complain->is_object()) return Answer::error(552, "投訴內容不完整");
        const std::string type = jsonText(*complain, "complainType");
        if (type == "A" || type == "B") return book->save(sandbox, r, *complain);
        if (earlier) return earlier(r);
        return Answer::error(552, "投訴類型不正確");
    });
}

}  // namespace hv::sandbox
