#include "sandbox/campus/FoodComplaintRoutes.h"

#include <memory>
#include <optional>

#include "platform/foundation/Text.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/StoredRecordBuilder.h"
#include "sandbox/ui/AttachmentRoutes.h"
#include "sandbox/union/ComplaintBook.h"

namespace hv::sandbox {

namespace {

constexpr std::size_t kFoodContentLimit = 200;
constexpr const char* kFoodComplaintsKind = "food complaints";

// What another route of this server answers the same employee.
Json askAs(const Sandbox& sandbox, const Request& caller, const std::string& path, const Json& body) {
    return sandbox.answerAs(caller.userNo, path, body);
}

// The entry of `list` whose `key` is `wanted`; null when there is none.
const Json* listEntry(const Json* list, const char* key, const std::string& wanted) {
    if (!list || !list->is_array()) return nullptr;
    for (const Json& entry : *list)
        if (jsonText(entry, key) == wanted) return &entry;
    return nullptr;
}

// What a complaint keeps of its form, checked in the form's order: a restaurant of the
// canteen's and a subject of the complaint table (the books' own names), its text of at
// most 200 characters and its photo group.
RecordColumns foodComplaintColumns(const Sandbox& sandbox, const Request& r) {
    // The books' own entry for a name the form picked.
    auto named = [&sandbox, &r](std::string path, Json body, const char* list, const char* key) {
        return [&sandbox, &r, path, body, list, key](const Json& name) -> std::optional<Json> {
            const Json answer = askAs(sandbox, r, path, body);
            const Json* entry = listEntry(jsonFind(answer, list), key, name.get<std::string>());
            return entry ? std::optional<Json>(jsonText(*entry, key)) : std::nullopt;
        };
    };
    RecordColumns complaint("申訴內容不完整");
    complaint.text("targetScope")
        .needed()
        .orNumber()
        .checkedBy(named("vlhb/au/dish_queryRestaurants.action", Json::object(), "restarants", "areaName"))
        .refusedWith("請選擇申訴餐廳");
    complaint.text("target")
        .needed()
        .orNumber()
        .checkedBy(named("vlhb/hr/certificateApply_queryColumnDesc.action",
                         Json{{"tableName", "QD_COMPLAINT"}, {"columnName", "COMRES_OBJECT"}}, "types", "valueDesc"))
        .refusedWith("請選擇申訴內容");
    complaint.text("complainContent").orNumber().upTo(kFoodContentLimit).refusedWith("申訴內容不能超過200字");
    complaint.text("affixGroupNo").orNumber().upTo(32).refusedWith("請上傳申訴照片");
    return complaint;
}

Answer fileFood(Sandbox& sandbox, ComplaintBook& book, const Request& r) {
    const Json body = r.json();
    const Json* complaint = body.is_object() ? jsonFind(body, "complaint") : nullptr;
    if (!complaint || !complaint->is_object()) return Answer::error(552, "申訴內容不完整");
    if (!jsonText(*complaint, "formNo").empty() || complaint->contains("complaintRecId"))
        return Answer::error(552, "已提交的申訴不能修改");
    const auto built = StoredRecordBuilder::build(*complaint, foodComplaintColumns(sandbox, r));
    if (!built) return Answer::error(552, *built.refused);
    const std::string content = jsonText(built.record, "complainContent");
    if (Text::trim(content).empty()) return Answer::error(552, "申訴內容不能為空");
    const std::string group = jsonText(built.record, "affixGroupNo");
    // Claimed, the group is frozen: its photos are counted as they are filed.
    auto claim = claimPhotoGroup(sandbox, r.userNo, group, {kFoodComplaintsKind, ""});
    if (claim.refused) return *claim.refused;
    if (ownPhotoGroup(sandbox, r.userNo, group).empty()) return Answer::error(552, "請上傳申訴照片");
    Json record = built.record;
    record["complainContent"] = content;
    record["affixGroupNo"] = group;
    record["isRealName"] = "N";
    if (auto full = book.file(r, std::move(record))) return Answer::refusal(*full);
    return Answer::json(Json{{"success", true}});
}

}  // namespace

void addFoodComplaintRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile) {
    const Json seed = seedFile.empty() ? Json::object() : readJsonFile(seedFile).value_or(Json::object());
    auto book = std::make_shared<ComplaintBook>(seed, "FA", 9000, sandbox.sharedClock(), sandbox.accounts());
    // The seeded complaints' photo groups are theirs as a filed one's is.
    freezeSeededComplaintGroups(sandbox, seed);
    book->declareKind(sandbox.ledger(), sandbox.photoGroupBackers(), kFoodComplaintsKind, 20, "處理中的申訴已達20筆，請待處理後再提交！",
                             {"vlhb/au/complaint_submitComplaint.action"});
    sandbox.handleRead("vlhb/au/complaint_queryComplaints.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const ComplaintBook& complaints) {
                           long long size = r.intParam("pageSize", 10);
                           if (size < 1 || size > 100) size = 10;
                           auto [rows, total] = complaints.page(r, r.intParam("page", 1), size);
                           return Answer::json(Json{{"complaints", rows}, {"totalCount", total}});
                       }, book);
    sandbox.handle("vlhb/au/complaint_submitComplaint.action", PhotoGroupRole::names(kFoodComplaintsKind, "affixGroupNo"),
                   [&sandbox, book](const Request& r) { return fileFood(sandbox, *book, r); });
}

}  // namespace hv::sandbox
