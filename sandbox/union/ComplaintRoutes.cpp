#include "sandbox/union/ComplaintRoutes.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Text.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"

namespace hv::sandbox {

namespace {

constexpr const char* kSavePath = "vlhb/party/partyComplaintRec_saveComplaint.action";
constexpr std::size_t kTargetLimit = 15, kContentLimit = 160;

std::string complaintFiledAt() {
    auto now = Calendar().components(Date::now());
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    return text;
}

// Every employee's complaints, seeded at the first request of each.
class ComplaintBook {
public:
    explicit ComplaintBook(Json seed) : seed_(std::move(seed)) {}

    Answer page(const Request& r) {
        std::lock_guard lock(mutex_);
        const Json& list = listOf(r);
        long long size = r.intParam("limit", 10);
        if (size < 1 || size > 100) size = 10;
        auto [first, end] = Request::slice(list.size(), r.intParam("page", 1), size);
        Json rows = Json::array();
        for (std::size_t i = first; i < end; ++i) rows.push_back(list[i]);
        return Answer::json(Json{{"complaintRecList", rows}, {"total", list.size()}});
    }

    Answer save(const Request& r, const Json& complain) {
        const std::string type = jsonText(complain, "complainType");
        const std::string content = jsonText(complain, "complainContent");
        if (content.empty()) return Answer::error(552, "投訴/舉報內容不能為空");
        if (Text::utf16Length(content) > kContentLimit) return Answer::error(552, "投訴/舉報內容不能超過160字");
        if (Text::utf16Length(jsonText(complain, "target")) > kTargetLimit)
            return Answer::error(552, "投訴對象不能超過15字");
        const std::string targetType = jsonText(complain, "targetType");
        if (targetType.size() != 1 || targetType[0] < 'A' || targetType[0] > 'D' ||
            jsonText(complain, "targetScope").empty())
            return Answer::error(552, "請選擇投訴對象類型和範圍");
        std::lock_guard lock(mutex_);
        Json& list = listOf(r);
        Json record = Json::object();
        for (const char* key : {"complainType", "isRealName", "targetType", "targetScope", "target", "complainContent",
                                "affixGroupNo"})
            record[key] = jsonText(complain, key);
        record["complainType"] = type;
        record["complaintRecId"] = ++nextId_;
        char formNo[32];
        std::snprintf(formNo, sizeof formNo, "TS%08lld", nextId_);
        record["formNo"] = formNo;
        record["status"] = "1";
        record["creater"] = r.userNo;
        record["empName"] = nameOf(r.userNo);
        record["createDate"] = complaintFiledAt();
        list.insert(list.begin(), std::move(record));
        return Answer::json(Json{{"success", true}});
    }

    // The name of an employee, for the filer.
    std::function<std::string(const std::string&)> nameOf;

private:
    Json& listOf(const Request& r) {
        auto [it, fresh] = byUser_.try_emplace(r.userNo, Json::array());
        if (fresh)
            if (const Json* seeds = jsonFind(seed_, "complaints"); seeds && seeds->is_array())
                for (const auto& seed : *seeds) {
                    Json record = seed;
                    record["complaintRecId"] = ++nextId_;
                    record["creater"] = r.userNo;
                    record["empName"] = nameOf(r.userNo);
                    if (!record.contains("createDate")) record["createDate"] = seedDay(-long(it->second.size()) - 1);
                    it->second.push_back(std::move(record));
                }
        return it->second;
    }

    Json seed_;
    std::mutex mutex_;
    std::map<std::string, Json> byUser_;
    long long nextId_ = 7000;
};

}  // namespace

void addComplaintRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile) {
    auto book = std::make_shared<ComplaintBook>(parseJson(readFileBytes(seedFile)).value_or(Json::object()));
    book->nameOf = [&sandbox](const std::string& userNo) {
        const Account* account = sandbox.accounts().find(userNo);
        return account ? account->empName : std::string();
    };
    sandbox.handle("vlhb/party/partyComplaintRec_queryComplaints.action",
                   [book](const Request& r) { return book->page(r); });
    auto earlier = sandbox.handlerOf(kSavePath);
    sandbox.handle(kSavePath, [book, earlier](const Request& r) {
        Json body = r.json();
        const Json* complain = body.is_object() ? jsonFind(body, "complain") : nullptr;
        if (!complain || !complain->is_object()) return Answer::error(552, "投訴內容不完整");
        const std::string type = jsonText(*complain, "complainType");
        if (type == "A" || type == "B") return book->save(r, *complain);
        if (earlier) return earlier(r);
        return Answer::error(552, "投訴類型不正確");
    });
}

}  // namespace hv::sandbox
