#include "sandbox/forms/ApplicationRoutes.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "platform/core/Log.h"
#include "sandbox/Sandbox.h"

namespace hv::sandbox {

namespace {

// One kind of application: its seed list and the id its deletion names.
struct Kind {
    const char* seedKey;
    const char* idField;
};
const Kind kLeaves{"leaves", "leaveApplyHId"};
const Kind kCardExcepts{"cardExcepts", "cardExceptApplyBId"};
const Kind kCertificates{"certificates", "certificateApplyBId"};

class ApplicationBook {
public:
    explicit ApplicationBook(Json seed) : seed_(std::move(seed)) {}

    // One page (counted from 1) of the account's records, and the total.
    std::pair<Json, long long> page(const std::string& userNo, const Kind& kind, long long page, long long size) {
        std::lock_guard lock(mutex_);
        const Json& list = listOf(userNo, kind);
        Json rows = Json::array();
        long long total = static_cast<long long>(list.size());
        if (page < 1) page = 1;
        if (size < 1) size = 10;
        for (long long i = (page - 1) * size; i < total && i < page * size; ++i) rows.push_back(list[std::size_t(i)]);
        return {rows, total};
    }

    enum class Removal { Removed, NotOwn, Missing };
    Removal remove(const std::string& userNo, const Kind& kind, long long id) {
        std::lock_guard lock(mutex_);
        Json& list = listOf(userNo, kind);
        auto matches = [&](const Json& r) { return jsonInt(r, kind.idField, -1) == id; };
        auto it = std::find_if(list.begin(), list.end(), matches);
        if (it != list.end()) {
            list.erase(it);
            return Removal::Removed;
        }
        // Someone else's record (as seeded or as kept in this run) is not this employee's to delete.
        for (auto other = seed_.begin(); other != seed_.end(); ++other) {
            if (other.key() == userNo) continue;
            const Json& theirs = listOf(other.key(), kind);
            if (std::any_of(theirs.begin(), theirs.end(), matches)) return Removal::NotOwn;
        }
        return Removal::Missing;
    }

private:
    Json& listOf(const std::string& userNo, const Kind& kind) {
        auto it = byUser_.find(userNo);
        if (it == byUser_.end()) {
            Json start = Json::object();
            const Json* mine = jsonFind(seed_, userNo);
            for (const Kind* k : {&kLeaves, &kCardExcepts, &kCertificates}) {
                const Json* list = mine ? jsonFind(*mine, k->seedKey) : nullptr;
                start[k->seedKey] = list && list->is_array() ? *list : Json::array();
            }
            it = byUser_.emplace(userNo, std::move(start)).first;
        }
        return it->second[kind.seedKey];
    }

    Json seed_;
    std::mutex mutex_;
    std::map<std::string, Json> byUser_;
};

Json readSeed(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    if (auto json = parseJson(text.str()); json && json->is_object()) return *json;
    HV_LOG("Sandbox: no applications seed at " + file.string());
    return Json::object();
}

long long number(const Request& request, const std::string& name, long long fallback) {
    long long value = 0;
    return record_detail::parseInteger(request.param(name), value) ? value : fallback;
}

// Each row of a page carries the total, as the server's records do.
Json withTotal(Json rows, long long total) {
    for (auto& row : rows) row["totalCount"] = total;
    return rows;
}

Answer deletion(ApplicationBook& book, const Request& request, const Kind& kind) {
    long long id = 0;
    if (!record_detail::parseInteger(request.param(kind.idField), id)) return Answer::error(551, "缺少表單編號！");
    switch (book.remove(request.userNo, kind, id)) {
        case ApplicationBook::Removal::Removed: return Answer::json(Json{{"success", true}});
        case ApplicationBook::Removal::NotOwn: return Answer::error(551, "不能刪除他人的申請！");
        case ApplicationBook::Removal::Missing: break;
    }
    return Answer::error(551, "申請記錄不存在！");
}

}  // namespace

void addApplicationRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile) {
    auto book = std::make_shared<ApplicationBook>(readSeed(seedFile));
    auto pageOf = [book](const Request& request, const Kind& kind) {
        return book->page(request.userNo, kind, number(request, "page", 1), number(request, "pageSize", 10));
    };
    sandbox.handle("vlhb/hr/LeaveApply_queryLeavesByPage.action", [pageOf](const Request& request) {
        auto [rows, total] = pageOf(request, kLeaves);
        return Answer::json(Json{{"leaveApplyBList", withTotal(std::move(rows), total)}});
    });
    sandbox.handle("vlhb/hr/CardExceptApply_queryCardExcepts.action", [pageOf](const Request& request) {
        auto [rows, total] = pageOf(request, kCardExcepts);
        return Answer::json(Json{{"cardException", std::move(rows)}, {"total", total}});
    });
    sandbox.handle("vlhb/hr/certificateApply_queryCertificateApply.action", [pageOf](const Request& request) {
        auto [rows, total] = pageOf(request, kCertificates);
        return Answer::json(Json{{"cerBs", withTotal(std::move(rows), total)}});
    });
    sandbox.handle("vlhb/hr/LeaveApply_deleteLeave.action",
                   [book](const Request& request) { return deletion(*book, request, kLeaves); });
    sandbox.handle("vlhb/hr/CardExceptApply_deleteCardExceptById.action",
                   [book](const Request& request) { return deletion(*book, request, kCardExcepts); });
    sandbox.handle("vlhb/hr/certificateApply_deleteCertificateApplyByBId.action",
                   [book](const Request& request) { return deletion(*book, request, kCertificates); });
}

}  // namespace hv::sandbox
