#include "sandbox/learning/LearnerRoutes.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/learning/CoursewarePages.h"
#include "sandbox/profile/HeadImageUpload.h"

namespace hv::sandbox {

namespace {

constexpr const char* kLearnerActions = "vlhb/kvt/mobilejuri/";

// The slice of `all` a "page" and "limit" ask for.
Json slicePage(const Request& r, const std::vector<Json>& all) {
    const long long limit = std::clamp(r.intParam("limit", 10), 1LL, 100LL);
    const long long page = std::clamp(r.intParam("page", 1), 1LL, 100000LL);
    Json rows = Json::array();
    for (long long i = (page - 1) * limit; i < page * limit && i < (long long)all.size(); ++i) rows.push_back(all[i]);
    return rows;
}

// A learner as the rankings show one: the demo accounts as the account book has them,
// the others from the seed.
Json learnerOf(const Sandbox& sandbox, const Json& seedLearners, const std::string& userNo) {
    Json user = sandbox.accounts().userOf(userNo);
    if (user.is_object()) {
        // An uploaded head image, else the demo portrait the learning server keeps.
        std::string portrait = jsonText(user, "portraitPath");
        if (portrait.empty()) portrait = "portrait/" + userNo + ".jpg";
        return Json{{"userNo", userNo}, {"empNo", userNo}, {"empName", jsonText(user, "userName")},
                    {"empSex", jsonText(user, "empSex")}, {"portraitPath", portrait}};
    }
    for (const auto& learner : seedLearners)
        if (jsonText(learner, "userNo") == userNo)
            return Json{{"userNo", userNo}, {"empNo", userNo}, {"empName", jsonText(learner, "empName")},
                        {"empSex", jsonText(learner, "empSex")}, {"portraitPath", ""}};
    return Json{{"userNo", userNo}, {"empNo", userNo}, {"empName", ""}, {"empSex", ""}, {"portraitPath", ""}};
}

// When seeded study of `milliseconds` ended: `seed[daysAgo]` days back at `seed[time]`.
// Study seeded for today ends no later than now and fits, with the employee's other
// study seeded for today (`today`, milliseconds), between midnight and its end; else it
// lies the day before, so that a day never holds more study than it has had time.
std::string seededStudyEnd(const CampusClock& clock, const Json& seed, long long milliseconds, long long& today) {
    const std::string time = jsonText(seed, "time", "10:00:00");
    const long long daysAgo = jsonInt(seed, "daysAgo");
    const std::string end = clock.atMostNow(clock.day(-daysAgo).substr(0, 10) + "T" + time);
    if (daysAgo != 0) return end;
    const auto ended = CampusClock::read(end), midnight = CampusClock::read(clock.day(0));
    const double sinceMidnight =
        ended && midnight ? (ended->timeIntervalSince1970() - midnight->timeIntervalSince1970()) * 1000.0 : -1.0;
    if (double(today + std::max(0LL, milliseconds)) <= sinceMidnight) {
        today += std::max(0LL, milliseconds);
        return end;
    }
    return clock.day(-1).substr(0, 10) + "T" + time;
}

// A study record as the server sends it, ended at `stuTime`.
Json wireRecord(const Json& seed, const std::string& userNo, const std::string& stuTime) {
    Json record = seed;
    record["userNo"] = userNo;
    record["stuTime"] = stuTime;
    record.erase("daysAgo");
    record.erase("time");
    return record;
}

// What the employee studied of a courseware as its chapters have it (the detail page's
// truth): milliseconds and the courseware's progress; nothing for a courseware without
// chapters.
std::optional<std::pair<long long, long long>> chapterStudy(const CoursewarePages& pages, const std::string& coursewareNo,
                                                            const std::string& userNo) {
    const Json chapters = pages.chaptersOf(coursewareNo, userNo);
    if (chapters.empty()) return std::nullopt;
    long long length = 0, rate = 0;
    for (const auto& chapter : chapters) {
        length += jsonInt(chapter, "studyLength");
        rate = std::max(rate, jsonInt(chapter, "totalStudyRate"));
    }
    return std::pair{length, rate};
}

// The employee's study records, newest first: the seeded ones with the study their
// chapters hold now, and a record for each courseware studied for the first time.
std::vector<Json> studyRecordsOf(const CoursewarePages& pages, const Json& seeded, const std::string& userNo) {
    std::vector<Json> own;
    std::set<std::string> recorded;
    auto withStudy = [&](Json record) {
        const std::string no = jsonText(record, "coursewareNo");
        if (auto study = chapterStudy(pages, no, userNo)) {
            record["totalStudyLength"] = study->first;
            record["stuRate"] = std::to_string(study->second);
        }
        if (auto last = pages.lastStudied.find({userNo, no}); last != pages.lastStudied.end()) record["stuTime"] = last->second;
        recorded.insert(no);
        own.push_back(std::move(record));
    };
    if (const Json* rows = jsonFind(seeded, userNo); rows && rows->is_array())
        for (const auto& record : *rows) withStudy(record);
    for (const auto& [key, at] : pages.lastStudied) {
        if (key.first != userNo || recorded.count(key.second)) continue;
        auto courseware = pages.courseware.find(key.second);
        if (courseware == pages.courseware.end()) continue;
        const Json& c = courseware->second;
        long long logId = 0;
        for (const auto& chapter : pages.chaptersOf(key.second, userNo))
            if (auto study = pages.study.find({userNo, jsonInt(chapter, "fileInfoId")}); study != pages.study.end())
                logId = jsonInt(study->second, "userStuLogId");
        withStudy(Json{{"userStuLogId", logId}, {"userNo", userNo}, {"coursewareNo", key.second},
                       {"coursewareName", jsonText(c, "coursewareName")}, {"coverImgUrl", jsonText(c, "coverImgUrl")},
                       {"className", jsonText(c, "className")}, {"status", "0"}, {"stuRate", "0"}, {"stuScore", ""},
                       {"testType", ""}, {"stuItemArrStr", ""}, {"stuTime", at}, {"totalStudyLength", 0}});
    }
    std::stable_sort(own.begin(), own.end(),
                     [](const Json& a, const Json& b) { return jsonText(a, "stuTime") > jsonText(b, "stuTime"); });
    return own;
}

}  // namespace

void addLearnerRoutes(Sandbox& sandbox, std::shared_ptr<CoursewarePages> pages,
                      const std::filesystem::path& learnersFile) {
    const Json seed = readJsonFile(learnersFile).value_or(Json::object());
    auto learners = std::make_shared<const Json>(seed.value("learners", Json::array()));
    // The seeded records as the server keeps them, stamped once as the server starts.
    Json wired = Json::object();
    {
        std::lock_guard lock(pages->mutex);
        std::map<std::string, long long> today;  // employee -> study seeded for today
        const Json log = seed.value("studyLog", Json::array());
        const std::string now = sandbox.clock().text();
        for (const auto& entry : log) {
            const std::string userNo = jsonText(entry, "userNo");
            const long long milliseconds = jsonInt(entry, "minutes") * 60000;
            // Study of a calendar day ("day") is a fact of that day, studied once the day
            // and its hour have come; the rest is placed near today ("daysAgo").
            std::string end;
            if (const std::string day = jsonText(entry, "day"); !day.empty()) {
                end = day + "T" + jsonText(entry, "time", "10:00:00");
                if (end > now) continue;
            } else {
                end = seededStudyEnd(sandbox.clock(), entry, milliseconds, today[userNo]);
            }
            pages->studyTotals.add(end, userNo, 0, milliseconds);
        }
        // The study behind the seeded records is in the log too, so that the records,
        // their total and the rankings read the same study.
        const Json seededRecords = seed.value("studyRecords", Json::object());
        for (const auto& [userNo, rows] : seededRecords.items())
            for (const auto& row : rows) {
                const auto study = chapterStudy(*pages, jsonText(row, "coursewareNo"), userNo);
                const long long milliseconds = study ? study->first : jsonInt(row, "totalStudyLength");
                const std::string end = seededStudyEnd(sandbox.clock(), row, milliseconds, today[userNo]);
                wired[userNo].push_back(wireRecord(row, userNo, end));
                pages->studyTotals.add(end, userNo, 0, milliseconds);
            }
        const Json favourites = seed.value("favourites", Json::object());
        for (const auto& [userNo, numbers] : favourites.items())
            for (const auto& number : numbers) pages->favourites.insert({userNo, jsonAsText(number)});
    }
    auto records = std::make_shared<const Json>(std::move(wired));
    Sandbox* server = &sandbox;
    auto action = [&sandbox](const std::string& operation, Sandbox::Access access, Sandbox::Handler handler, bool login = true) {
        sandbox.handle(std::string(kLearnerActions) + operation, access, std::move(handler), login);
    };

    sandbox.handleRead(std::string(kLearnerActions) + "queryMyFavorites.action", true,
                       [](const Sandbox&, const Request& r, const CoursewarePages& pages) {
                           std::lock_guard lock(pages.mutex);
                           std::vector<Json> own;
                           for (const auto& [userNo, number] : pages.favourites)
                               if (auto courseware = pages.courseware.find(number);
                                   userNo == r.userNo && courseware != pages.courseware.end())
                                   own.push_back(courseware->second);
                           return Answer::json(Json{{"coursewareList", slicePage(r, own)}, {"total", own.size()}});
                       }, pages);
    action("cancelMyFavorite.action", Sandbox::Writes, [pages](const Request& r) {
        std::lock_guard lock(pages->mutex);
        if (!pages->favourites.erase({r.userNo, r.param("coursewareNo")})) return Answer::error(552, "未收藏該課件！");
        return Answer::json(Json{{"msg", "取消收藏成功！"}});
    });
    // The records and their total follow the study reported, as the rankings do.
    sandbox.handleRead(std::string(kLearnerActions) + "studyRecord.action", true,
                       [](const Sandbox&, const Request& r, const CoursewarePages& pages, const Json& records) {
                           std::lock_guard lock(pages.mutex);
                           const std::vector<Json> own = studyRecordsOf(pages, records, r.userNo);
                           return Answer::json(Json{{"userStuLog", slicePage(r, own)},
                                                    {"userStudyLength", pages.studyTotals.totalOf(r.userNo)},
                                                    {"total", own.size()}});
                       }, pages, records);
    // Anybody may look; the own place only with a session.
    sandbox.handleRead(std::string(kLearnerActions) + "queryStudyRankings.action", false,
                       [](const Sandbox& server, const Request& r, const CoursewarePages& pages, const Json& learners) {
        // Periods are whole campus days, from the first's start to the last's end (or now).
        std::map<std::string, long long> studied;
        {
            std::lock_guard lock(pages.mutex);
            studied = pages.studyTotals.byEmployeeBetween(r.param("startDate"), r.param("endDate"));
        }
        std::vector<std::pair<std::string, long long>> order(studied.begin(), studied.end());
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        std::vector<Json> rows;
        Json own = Json::object();
        for (const auto& [userNo, milliseconds] : order) {
            Json row = learnerOf(server, learners, userNo);
            row["studyLength"] = std::to_string(milliseconds);
            row["rankingNum"] = std::to_string(rows.size() + 1);
            if (!r.userNo.empty() && userNo == r.userNo) own = row;
            rows.push_back(std::move(row));
        }
        return Answer::json(Json{{"userStudyRankings", slicePage(r, rows)}, {"total", rows.size()}, {"userRank", own}});
    }, pages, learners);
    action("personImgUpload.htmx", Sandbox::Writes, [server](const Request& r) { return HeadImageUpload::take(*server, r); });
    sandbox.handleRead("vlhb/mobilejuri/queryUserInfo.htmx", std::nullopt, [](const Sandbox& server, const Request& r) {
        Json user = server.accounts().userOf(r.userNo);
        if (!user.is_object()) return Answer::error(550, "登錄已過期，請重新登錄！");
        return Answer::json(Json{{"userBean", user}});
    });
    // Logging out of the learning site ends the session.
    sandbox.handle("vlhb/mobilejuri/kvtLogoutSingle.htmx", Sandbox::Writes, [server](const Request& r) {
        if (auto refused = server->endSession(r)) return *refused;
        return Answer::json(Json{{"logoutSuccess", true}});
    });
}

}  // namespace hv::sandbox
