#include "sandbox/campus/FoodComplaintRoutes.h"

#include <memory>

#include "platform/foundation/Text.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/union/ComplaintBook.h"

namespace hv::sandbox {

namespace {

constexpr std::size_t kFoodContentLimit = 200;

// What another route of this server answers the same employee.
Json askAs(const Sandbox& sandbox, const Request& caller, const std::string& path, const Json& body) {
    return sandbox.answerAs(caller.userNo, path, body);
}

bool listHas(const Json* list, const char* key, const std::string& wanted) {
    if (!list || !list->is_array()) return false;
    for (const Json& entry : *list)
        if (jsonText(entry, key) == wanted) return true;
    return false;
}

Answer fileFood(const Sandbox& sandbox, ComplaintBook& book, const Request& r) {
    const Json body = r.json();
    const Json* complaint = body.is_object() ? jsonFind(body, "complaint") : nullptr;
    if (!complaint || !complaint->is_object()) return Answer::error(552, "申訴內容不完整");
    if (!jsonText(*complaint, "formNo").empty() || complaint->contains("complaintRecId"))
        return Answer::error(552, "已提交的申訴不能修改");
    const std::string scope = jsonText(*complaint, "targetScope"), target = jsonText(*complaint, "target");
    const Json places = askAs(sandbox, r, "vlhb/au/dish_queryRestaurants.action", Json::object());
    if (!listHas(jsonFind(places, "restarants"), "areaName", scope)) return Answer::error(552, "請選擇申訴餐廳");
    const Json objects = askAs(sandbox, r, "vlhb/hr/certificateApply_queryColumnDesc.action",
                               Json{{"tableName", "QD_COMPLAINT"}, {"columnName", "COMRES_OBJECT"}});
    if (!listHas(jsonFind(objects, "types"), "valueDesc", target)) return Answer::error(552, "請選擇申訴內容");
    const std::string content = jsonText(*complaint, "complainContent");
    if (Text::trim(content).empty()) return Answer::error(552, "申訴內容不能為空");
    if (Text::utf16Length(content) > kFoodContentLimit) return Answer::error(552, "申訴內容不能超過200字");
    const std::string group = jsonText(*complaint, "affixGroupNo");
    const Json photos = group.empty() ? Json::object()
                                      : askAs(sandbox, r, "vlhb/hr/queryAffix.action", Json{{"affixGroupNo", group}});
    const Json* files = jsonFind(photos, "fileInfoList");
    if (!files || !files->is_array() || files->empty()) return Answer::error(552, "請上傳申訴照片");
    Json record{{"targetScope", scope}, {"target", target}, {"complainContent", content},
                {"affixGroupNo", group}, {"isRealName", "N"}};
    book.file(r, std::move(record));
    return Answer::json(Json{{"success", true}});
}

}  // namespace

void addFoodComplaintRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile) {
    auto book = std::make_shared<ComplaintBook>(
        seedFile.empty() ? Json::object() : readJsonFile(seedFile).value_or(Json::object()), "FA", 9000,
        sandbox.sharedClock());
    book->nameOf = [&sandbox](const std::string& userNo) {
        const Account* account = sandbox.accounts().find(userNo);
        return account ? account->empName : std::string();
    };
    sandbox.handle("vlhb/au/complaint_queryComplaints.action", [book](const Request& r) {
        long long size = r.intParam("pageSize", 10);
        if (size < 1 || size > 100) size = 10;
        auto [rows, total] = book->page(r, r.intParam("page", 1), size);
        return Answer::json(Json{{"complaints", rows}, {"totalCount", total}});
    });
    sandbox.handle("vlhb/au/complaint_submitComplaint.action",
                   [&sandbox, book](const Request& r) { return fileFood(sandbox, *book, r); });
}

}  // namespace hv::sandbox
