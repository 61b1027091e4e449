#include "sandbox/union/ComplaintRoutes.h"

#include <functional>
#include <memory>

#include "platform/foundation/Text.h"
#include "sandbox/Sandbox.h"
#include "sandbox/forms/CodeTableRoutes.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/ui/AttachmentRoutes.h"
#include "sandbox/union/ComplaintBook.h"

namespace hv::sandbox {

namespace {

constexpr const char* kSavePath = "vlhb/party/partyComplaintRec_saveComplaint.action";
constexpr std::size_t kTargetLimit = 15, kContentLimit = 160;

// The union's complaints and reports in the shared book, with their own checks.
class UnionComplaints {
public:
    UnionComplaints(Json seed, std::shared_ptr<const CampusClock> clock) : book(std::move(seed), "TS", 7000, std::move(clock)) {}

    Answer page(const Request& r) {
        long long size = r.intParam("limit", 10);
        if (size < 1 || size > 100) size = 10;
        auto [rows, total] = book.page(r, r.intParam("page", 1), size);
        return Answer::json(Json{{"complaintRecList", rows}, {"total", total}});
    }

    Answer save(const Sandbox& sandbox, const Request& r, const Json& complain) {
        const std::string type = jsonText(complain, "complainType");
        const std::string content = jsonText(complain, "complainContent");
        if (content.empty()) return Answer::error(552, "投訴/舉報內容不能為空");
        if (Text::utf16Length(content) > kContentLimit) return Answer::error(552, "投訴/舉報內容不能超過160字");
        if (Text::utf16Length(jsonText(complain, "target")) > kTargetLimit)
            return Answer::error(552, "投訴對象不能超過15字");
        const std::string targetType = jsonText(complain, "targetType");
        if (targetType.size() != 1 || targetType[0] < 'A' || targetType[0] > 'D' ||
            !complaintScopeOfKind(sandbox, r, targetType, jsonText(complain, "targetScope")))
            return Answer::error(552, "請選擇投訴對象類型和範圍");
        // Photos are optional, but a group named is the complainant's own: another's
        // group, or none that exists, is refused rather than filed without its photos.
        const std::string group = jsonText(complain, "affixGroupNo");
        if (!group.empty() && !isOwnPhotoGroupNumber(sandbox, r.userNo, group))
            return Answer::error(551, "附件不存在或不是您的附件！");
        Json record = Json::object();
        for (const char* key : {"complainType", "isRealName", "targetType", "targetScope", "target", "complainContent",
                                "affixGroupNo"})
            record[key] = jsonText(complain, key);
        record["complainType"] = type;
        record["affixGroupNo"] = ownPhotoGroup(sandbox, r.userNo, record["affixGroupNo"].get<std::string>());
        book.file(r, std::move(record));
        return Answer::json(Json{{"success", true}});
    }

    ComplaintBook book;
};

}  // namespace

void addComplaintRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile) {
    auto book = std::make_shared<UnionComplaints>(readJsonFile(seedFile).value_or(Json::object()), sandbox.sharedClock());
    book->book.nameOf = [&sandbox](const std::string& userNo) {
        const Account* account = sandbox.accounts().find(userNo);
        return account ? account->empName : std::string();
    };
    sandbox.handle("vlhb/party/partyComplaintRec_queryComplaints.action",
                   [book](const Request& r) { return book->page(r); });
    auto earlier = sandbox.handlerOf(kSavePath);
    sandbox.handle(kSavePath, [&sandbox, book, earlier](const Request& r) {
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
