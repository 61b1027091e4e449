#include "sandbox/news/MessageRoutes.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Record.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"

namespace hv::sandbox {

namespace {

// The year "{year}" stands for in a message: the year of the latest day named
// "{year}/MM/dd" in its link that has come at the campus (a report is out only once its
// day has passed), or this year when the link names no day.
int messageYear(const std::string& link, const CampusClock& clock) {
    const auto today = clock.today();
    const auto at = link.find("{year}/");
    int month = 0, day = 0;
    if (at == std::string::npos || std::sscanf(link.c_str() + at + 7, "%2d/%2d", &month, &day) != 2) return today.year;
    return month > today.month || (month == today.month && day > today.day) ? today.year - 1 : today.year;
}

std::string withYear(std::string text, int year) {
    for (auto at = text.find("{year}"); at != std::string::npos; at = text.find("{year}"))
        text.replace(at, 6, std::to_string(year));
    return text;
}

class MessageBook {
public:
    MessageBook(Json seed, std::shared_ptr<const CampusClock> clock) : seed_(std::move(seed)), clock_(std::move(clock)) {}

    // The employee's messages, copied from the seed on first use. Callers hold the lock.
    Json& of(const std::string& userNo) {
        auto it = byUser_.find(userNo);
        if (it != byUser_.end()) return it->second;
        Json copy = Json::array();
        if (const Json* list = jsonFind(seed_, "messages"); list && list->is_array())
            for (Json m : *list) {
                // A message about one employee's own application goes to that employee only.
                if (m.contains("userNo") && jsonText(m, "userNo") != userNo) continue;
                m["userNo"] = userNo;
                // "{year}" in a link and its subject: the health checks are seeded by years
                // ago, and a message points at the latest one that has come.
                const int year = messageYear(jsonText(m, "messageLink"), *clock_);
                for (const char* key : {"messageLink", "messageSubject"})
                    if (m.contains(key)) m[key] = withYear(jsonText(m, key), year);
                copy.push_back(std::move(m));
            }
        return byUser_.emplace(userNo, std::move(copy)).first->second;
    }
    // A seeded notice as its owner asks for it: the employee of the seeded message that
    // links to it ("E|<bid>|<type>") under the same notice type; null for anyone else,
    // as a server answers an application to its applicant only.
    Json notice(const std::string& userNo, const std::string& bid, long long noticeType) const {
        const Json* notices = jsonFind(seed_, "notices");
        if (!notices || !notices->is_object()) return nullptr;
        auto it = notices->find(bid);
        if (it == notices->end() || !ownsNotice(userNo, bid, noticeType)) return nullptr;
        return *it;
    }
    std::mutex mutex;

private:
    bool ownsNotice(const std::string& userNo, const std::string& bid, long long noticeType) const {
        const std::string link = "E|" + bid + "|" + std::to_string(noticeType);
        if (const Json* list = jsonFind(seed_, "messages"); list && list->is_array())
            for (const Json& m : *list)
                if (jsonText(m, "messageLink") == link && jsonText(m, "userNo") == userNo && !userNo.empty())
                    return true;
        return false;
    }

    Json seed_;
    std::shared_ptr<const CampusClock> clock_;
    std::map<std::string, Json> byUser_;
};

bool isPublicMessage(const Json& m) { return jsonText(m, "isPubNotice") == "Y"; }

// The key a message's unread count comes under.
std::string countKeyOf(const Json& m) {
    std::string type = jsonText(m, "messageType");
    return isPublicMessage(m) ? type + "1" : type;
}

// The ids of the body's list, each a whole number or its digits; nothing when one is
// anything else (a fraction names no message, it is not cut to one).
std::optional<std::set<long long>> idsOf(const Request& r, const char* key) {
    std::set<long long> ids;
    Json body = r.json();
    if (const Json* list = jsonFind(body, key); list && list->is_array())
        for (const Json& id : *list) {
            long long n = 0;
            if (!(id.is_number() || id.is_string()) || !record_detail::parseInteger(jsonAsText(id), n))
                return std::nullopt;
            ids.insert(n);
        }
    return ids;
}

}  // namespace

void addMessageRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile) {
    Json seed = Json::object();
    if (seedFile.empty()) HV_LOG("Sandbox: no messages seed");
    else if (auto parsed = readJsonFile(seedFile)) seed = *parsed;
    auto book = std::make_shared<MessageBook>(std::move(seed), sandbox.sharedClock());

    sandbox.handle("vlhb/au/personalsetupservice_queryUnreadedTypeMessageCount.action", Sandbox::Reads, [book](const Request& r) {
        std::lock_guard lock(book->mutex);
        Json counts = Json::object();
        for (const Json& m : book->of(r.userNo))
            if (jsonText(m, "isReaded") == "N") {
                std::string key = countKeyOf(m);
                counts[key] = jsonInt(counts, key) + 1;
            }
        return Answer::json(Json{{"typeMessageCount", counts}});
    });
    sandbox.handle("vlhb/au/personalsetupservice_queryUserMessageByType.action", Sandbox::Reads, [book](const Request& r) {
        std::string type = r.param("messageType"), pub = r.param("isPubNotice");
        std::lock_guard lock(book->mutex);
        Json list = Json::array();
        for (const Json& m : book->of(r.userNo))
            if (jsonText(m, "messageType") == type && jsonText(m, "isPubNotice") == pub) list.push_back(m);
        return Answer::json(Json{{"message", list}});
    });

    // Marking read and deleting touch only the employee's messages of the road's kind.
    auto markRead = [book](bool pub) {
        return [book, pub](const Request& r) {
            long long id = 0;
            if (!record_detail::parseInteger(r.param("userMessageId"), id)) return Answer::error(551, "消息不存在！");
            std::lock_guard lock(book->mutex);
            for (Json& m : book->of(r.userNo))
                if (jsonInt(m, "userMessageId") == id && isPublicMessage(m) == pub) {
                    m["isReaded"] = "Y";
                    return Answer::json(Json{{"success", true}});
                }
            return Answer::error(551, "消息不存在！");
        };
    };
    auto markAll = [book](bool pub) {
        return [book, pub](const Request& r) {
            const auto ids = idsOf(r, "userMessageIds");
            if (!ids) return Answer::error(551, "消息不存在！");
            std::lock_guard lock(book->mutex);
            for (Json& m : book->of(r.userNo))
                if (ids->count(jsonInt(m, "userMessageId")) && isPublicMessage(m) == pub) m["isReaded"] = "Y";
            return Answer::json(Json{{"success", true}});
        };
    };
    auto remove = [book](bool pub) {
        return [book, pub](const Request& r) {
            const auto ids = idsOf(r, "userMessageIds");
            if (!ids) return Answer::error(551, "消息不存在！");
            if (ids->empty()) return Answer::error(551, "請選擇要刪除的消息！");
            std::lock_guard lock(book->mutex);
            Json& all = book->of(r.userNo);
            Json kept = Json::array();
            for (Json& m : all)
                if (!(ids->count(jsonInt(m, "userMessageId")) && isPublicMessage(m) == pub)) kept.push_back(std::move(m));
            all = std::move(kept);
            return Answer::json(Json{{"success", true}});
        };
    };
    sandbox.handle("vlhb/au/personalsetupservice_updateUserMessage.action", Sandbox::Writes, markRead(false));
    sandbox.handle("vlhb/au/personalsetupservice_updatePubUserMessageReaded.action", Sandbox::Writes, markRead(true));
    sandbox.handle("vlhb/au/personalsetupservice_updateUserMessages.action", Sandbox::Writes, markAll(false));
    sandbox.handle("vlhb/au/personalsetupservice_updatePubUserMessageReadeds.action", Sandbox::Writes, markAll(true));
    sandbox.handle("vlhb/au/personalsetupservice_deleteUserMessage.action", Sandbox::Writes, remove(false));
    sandbox.handle("vlhb/au/personalsetupservice_deletePubUserMessage.action", Sandbox::Writes, remove(true));

    sandbox.handle("vlhb/hr/Notice_queryNoticeByBId.action", Sandbox::Reads, [book](const Request& r) {
        const long long type = r.intParam("noticeType", -1);
        Json notice = book->notice(r.userNo, r.param("bid"), type);
        if (!notice.is_object()) return Answer::error(551, "申請單不存在！");
        return Answer::json(Json{{"noticeType", type}, {"notice", notice}});
    }, true);
}

}  // namespace hv::sandbox
