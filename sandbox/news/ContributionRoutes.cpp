#include "sandbox/news/ContributionRoutes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/foundation/Record.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"

namespace hv::sandbox {

namespace {

class ContributionBook {
public:
    ContributionBook(Json seed, std::shared_ptr<const CampusClock> clock) : seed_(std::move(seed)), clock_(std::move(clock)) {}

    Json themes() const {
        Json out = Json::array();
        if (const Json* list = jsonFind(seed_, "themes"); list && list->is_array())
            for (Json theme : *list) {
                theme["startDate"] = clock_->day(jsonInt(theme, "startInDays"));
                theme["endDate"] = clock_->day(jsonInt(theme, "endInDays"));
                theme.erase("startInDays");
                theme.erase("endInDays");
                out.push_back(std::move(theme));
            }
        return out;
    }

    Json employees(long long page, long long size, long long& total) const {
        const Json* list = jsonFind(seed_, "employees");
        Json rows = Json::array();
        total = list && list->is_array() ? (long long)list->size() : 0;
        auto [first, end] = Request::slice(std::size_t(total), page, size);
        for (std::size_t i = first; i < end; ++i) rows.push_back((*list)[i]);
        return rows;
    }

    Json page(const std::string& userNo, long long page, long long size) {
        std::lock_guard lock(mutex_);
        Json& list = mine(userNo);
        Json rows = Json::array();
        long long total = (long long)list.size();
        auto [first, end] = Request::slice(list.size(), page, size);
        for (std::size_t i = first; i < end; ++i) {
            Json row = list[i];
            row["totalCount"] = total;
            rows.push_back(std::move(row));
        }
        return rows;
    }

    Answer save(const std::string& userNo, Json record) {
        if (!record.is_object()) return Answer::error(551, "缺少投稿內容！");
        std::lock_guard lock(mutex_);
        Json& list = mine(userNo);
        std::string id = jsonText(record, "userContributeId");
        Json* stored = find(list, id);
        if (!id.empty() && !stored) return Answer::error(551, "投稿記錄不存在！");
        if (stored && !changeable(*stored)) return Answer::error(551, "稿件審核中，不能修改！");
        record["empNo"] = userNo;  // the contributor is the session's employee
        record["status"] = "0";
        if (!stored) {
            id = std::to_string(++lastId_);
            record["userContributeId"] = id;
            record["contributeNo"] = "WX" + id;
            record["contributeDate"] = clock_->day(0);
            if (const Json* t = theme(jsonText(record, "contributeInfoId")))
                record["contributeSubject"] = jsonText(*t, "contributeSubject");
            list.insert(list.begin(), record);
            return Answer::json(Json{{"contributeUserInfo", list.front()}});
        }
        for (auto it = record.begin(); it != record.end(); ++it) (*stored)[it.key()] = it.value();
        return Answer::json(Json{{"contributeUserInfo", *stored}});
    }

    Answer setState(const std::string& userNo, const std::string& id, bool remove) {
        std::lock_guard lock(mutex_);
        Json& list = mine(userNo);
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (jsonText(*it, "userContributeId") != id) continue;
            if (!changeable(*it)) return Answer::error(551, "稿件審核中，不能修改！");
            if (remove) list.erase(it);
            else (*it)["status"] = "S";
            return Answer::json(Json{{"success", true}});
        }
        return Answer::error(551, "投稿記錄不存在！");
    }

private:
    static bool changeable(const Json& r) {
        std::string s = jsonText(r, "status");
        return s == "0" || s == "X";
    }
    static Json* find(Json& list, const std::string& id) {
        if (id.empty()) return nullptr;
        for (auto& r : list)
            if (jsonText(r, "userContributeId") == id) return &r;
        return nullptr;
    }
    const Json* theme(const std::string& id) const {
        if (const Json* list = jsonFind(seed_, "themes"); list && list->is_array())
            for (const auto& t : *list)
                if (jsonText(t, "contributeInfoId") == id) return &t;
        return nullptr;
    }
    Json& mine(const std::string& userNo) {
        auto it = byUser_.find(userNo);
        if (it == byUser_.end()) {
            const Json* history = jsonFind(seed_, "history");
            const Json* seeded = history ? jsonFind(*history, userNo) : nullptr;
            Json start = seeded && seeded->is_array() ? *seeded : Json::array();
            for (auto& r : start) lastId_ = std::max(lastId_, jsonInt(r, "userContributeId"));
            it = byUser_.emplace(userNo, std::move(start)).first;
        }
        return it->second;
    }

    Json seed_;
    std::shared_ptr<const CampusClock> clock_;
    std::mutex mutex_;
    std::map<std::string, Json> byUser_;
    long long lastId_ = 1000;
};

Json readContributionSeed(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    if (auto json = parseJson(text.str()); json && json->is_object()) return *json;
    HV_LOG("Sandbox: no contributions seed at " + file.string());
    return Json::object();
}

long long requestNumber(const Request& request, const std::string& name, long long fallback) {
    long long value = 0;
    return record_detail::parseInteger(request.param(name), value) && value > 0 ? value : fallback;
}

// The division counts of a period: the seeded rows as they stand for this month, last
// month and this year; for earlier periods numbers that differ from period to period,
// so that stepping shows other figures. The month three back fails, as a server does
// now and then.
Answer divisionCounts(const CampusClock& clock, const Json& seeded, const std::string& period) {
    if (period == monthBefore(clock, 3)) return Answer::error(551, "查詢失敗，請稍後再試！");
    if (period == monthBefore(clock, 0) || period == monthBefore(clock, 1) || period == monthBefore(clock, 0).substr(0, 4))
        return Answer::json(seeded);
    // Months in a row get neighbouring shifts, so figures differ from one to the next.
    unsigned year = 0, month = 0;
    std::sscanf(period.c_str(), "%u-%u", &year, &month);
    unsigned shift = year * 12 + month;
    const Json* rows = jsonFind(seeded, "contributeUserInfoList");
    Json out = Json::array();
    std::size_t i = 0;
    for (const auto& row : rows && rows->is_array() ? *rows : Json::array()) {
        Json varied = row;
        long long submitted = jsonInt(row, "deptConNum", 0) + 1 + static_cast<long long>((shift + i * 7) % 5);
        long long accepted = std::min(submitted, jsonInt(row, "accessNum", 0) + static_cast<long long>((shift + i) % 3));
        varied["deptConNum"] = submitted;
        varied["accessNum"] = accepted;
        out.push_back(std::move(varied));
        ++i;
    }
    return Answer::json(Json{{"contributeUserInfoList", std::move(out)}});
}

}  // namespace

void addContributionRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile) {
    auto book = std::make_shared<ContributionBook>(readContributionSeed(seedFile), sandbox.sharedClock());
    for (const char* span : {"Month", "Year"}) {
        std::string route = std::string("hr/Contribute_queryContributeNumBy") + span + ".action";
        auto seeded = std::make_shared<Json>(readContributionSeed(seedFile.parent_path() / "vlhb" / (route + ".json")));
        sandbox.handle("vlhb/" + route, [seeded, clock = sandbox.sharedClock()](const Request& request) {
            std::string period = request.param("keyword");
            return divisionCounts(*clock, *seeded, period.empty() ? request.param("monthStr") : period);
        });
    }
    sandbox.handle("vlhb/hr/Contribute_queryContributeInfo.action",
                   [book](const Request&) { return Answer::json(Json{{"contributeInfoList", book->themes()}}); });
    sandbox.handle("vlhb/hr/Contribute_queryEmpContributeNum.action", [book](const Request& request) {
        long long total = 0;
        Json rows = book->employees(requestNumber(request, "page", 1), requestNumber(request, "pageSize", 10), total);
        return Answer::json(Json{{"contributeUserInfoList", std::move(rows)}, {"total", total}});
    });
    sandbox.handle("vlhb/hr/Contribute_queryContributeRecordByEmpNo.action", [book](const Request& request) {
        return Answer::json(Json{{"contributeUserInfoList",
                                  book->page(request.userNo, requestNumber(request, "page", 1), requestNumber(request, "pageSize", 10))}});
    });
    sandbox.handle("vlhb/hr/Contribute_saveContributeUserInfo.action", [book](const Request& request) {
        Json body = request.json();
        const Json* record = body.is_object() ? jsonFind(body, "contributeUserInfo") : nullptr;
        return book->save(request.userNo, record ? *record : Json());
    });
    sandbox.handle("vlhb/hr/Contribute_submitContributeUserInfo.action", [book](const Request& request) {
        return book->setState(request.userNo, request.param("userContributeId"), false);
    });
    sandbox.handle("vlhb/hr/Contribute_delContributeInfo.action", [book](const Request& request) {
        return book->setState(request.userNo, request.param("keyword"), true);
    });
}

std::string monthBefore(const CampusClock& clock, int back) {
    const DateComponents today = clock.today();
    const int month = today.year * 12 + today.month - 1 - back;
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d", month / 12, month % 12 + 1);
    return text;
}

}  // namespace hv::sandbox
