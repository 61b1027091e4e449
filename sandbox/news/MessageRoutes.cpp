#include "sandbox/news/MessageRoutes.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <type_traits>
#include <vector>

#include "platform/core/Log.h"
#include "platform/foundation/Record.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"

namespace hv::sandbox {

namespace {

// A parcel message is dated when its parcel last changed, as the parcel room sends it: the
// signing when it was signed for, else its arrival. Empty when the employee has no such
// parcel.
std::string parcelMoment(const Sandbox& sandbox, const std::string& userNo, const std::string& orderNo) {
    const Json answer =
        sandbox.answerAs(userNo, "vlhb/au/employeeSearch_queryExpressDetail.action", Json{{"condition", orderNo}});
    const Json* parcel = jsonFind(answer, "expressInfo");
    if (!parcel || !parcel->is_object()) return {};
    const std::string signedAt = jsonText(*parcel, "signDate");
    return signedAt.empty() ? jsonText(*parcel, "createDate") : signedAt;
}

class MessageBook {
public:
    MessageBook(Json seed, const Sandbox& sandbox) : seed_(std::move(seed)), sandbox_(sandbox) {}

    // The employee's messages sent by the campus clock's now, newest first: a message
    // dated later is not sent yet, so no route lists, counts, opens or deletes it.
    // Callers hold the lock.
    std::vector<Json*> sent(const std::string& userNo) { return sentOf(*this, userNo); }
    std::vector<const Json*> sent(const std::string& userNo) const { return sentOf(*this, userNo); }
    // Deletes the employee's sent messages that `chosen` picks.
    void erase(const std::string& userNo, const std::function<bool(const Json&)>& chosen) {
        std::set<const Json*> gone;
        for (const Json* m : sent(userNo))
            if (chosen(*m)) gone.insert(m);
        Json kept = Json::array();
        for (Json& m : of(userNo))
            if (!gone.count(&m)) kept.push_back(std::move(m));
        of(userNo) = std::move(kept);
    }
    mutable std::mutex mutex;

private:
    template <class Self, class Message = std::conditional_t<std::is_const_v<Self>, const Json, Json>>
    static std::vector<Message*> sentOf(Self& self, const std::string& userNo) {
        const std::string now = self.sandbox_.clock().text();
        std::vector<Message*> out;
        // Server date texts order as their moments do; a message without a date is sent.
        for (Message& m : self.of(userNo))
            if (jsonText(m, "messageNoticeStartDate") <= now) out.push_back(&m);
        return out;
    }

    // The employee's messages, copied from the seed on first use, newest first.
    Json& of(const std::string& userNo) const {
        auto it = byUser_.find(userNo);
        if (it != byUser_.end()) return it->second;
        std::vector<Json> copy;
        if (const Json* list = jsonFind(seed_, "messages"); list && list->is_array())
            for (Json m : *list) {
                // A message about one employee's own application goes to that employee only.
                if (m.contains("userNo") && jsonText(m, "userNo") != userNo) continue;
                m["userNo"] = userNo;
                // A message about a record placed near today ("@-N": N days ago) is placed
                // with it; a parcel message takes its date from its parcel.
                sandbox_.clock().datesFromToday(m);
                const std::string link = jsonText(m, "messageLink");
                if (jsonText(m, "isPubNotice") != "Y" && link.rfind("B|", 0) == 0)
                    if (std::string at = parcelMoment(sandbox_, userNo, link.substr(2)); !at.empty())
                        m["messageNoticeStartDate"] = at;
                copy.push_back(std::move(m));
            }
        // Server date texts sort as the instants they name.
        std::stable_sort(copy.begin(), copy.end(), [](const Json& a, const Json& b) {
            return jsonText(a, "messageNoticeStartDate") > jsonText(b, "messageNoticeStartDate");
        });
        Json messages = Json::array();
        for (Json& m : copy) messages.push_back(std::move(m));
        return byUser_.emplace(userNo, std::move(messages)).first->second;
    }

    Json seed_;
    const Sandbox& sandbox_;
    // The mailbox of each employee who has asked for hers, her seeded messages dated as of
    // that first asking: one a session's employee, whatever she asks, so a read may fill it.
    mutable std::map<std::string, Json> byUser_;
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
    auto book = std::make_shared<MessageBook>(std::move(seed), sandbox);

    sandbox.handleRead("vlhb/au/personalsetupservice_queryUnreadedTypeMessageCount.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const MessageBook& messages) {
                           std::lock_guard lock(messages.mutex);
                           Json counts = Json::object();
                           for (const Json* m : messages.sent(r.userNo))
                               if (jsonText(*m, "isReaded") == "N") {
                                   std::string key = countKeyOf(*m);
                                   counts[key] = jsonInt(counts, key) + 1;
                               }
                           return Answer::json(Json{{"typeMessageCount", counts}});
                       }, book);
    sandbox.handleRead("vlhb/au/personalsetupservice_queryUserMessageByType.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const MessageBook& messages) {
                           std::string type = r.param("messageType"), pub = r.param("isPubNotice");
                           std::lock_guard lock(messages.mutex);
                           Json list = Json::array();
                           for (const Json* m : messages.sent(r.userNo))
                               if (jsonText(*m, "messageType") == type && jsonText(*m, "isPubNotice") == pub) list.push_back(*m);
                           return Answer::json(Json{{"message", list}});
                       }, book);

    // Marking read and deleting touch only the employee's messages of the road's kind.
    auto markRead = [book](bool pub) {
        return [book, pub](const Request& r) {
            long long id = 0;
            if (!record_detail::parseInteger(r.param("userMessageId"), id)) return Answer::refusal("消息不存在！");
            std::lock_guard lock(book->mutex);
            for (Json* m : book->sent(r.userNo))
                if (jsonInt(*m, "userMessageId") == id && isPublicMessage(*m) == pub) {
                    (*m)["isReaded"] = "Y";
                    return Answer::json(Json{{"success", true}});
                }
            return Answer::refusal("消息不存在！");
        };
    };
    auto markAll = [book](bool pub) {
        return [book, pub](const Request& r) {
            const auto ids = idsOf(r, "userMessageIds");
            if (!ids) return Answer::refusal("消息不存在！");
            std::lock_guard lock(book->mutex);
            for (Json* m : book->sent(r.userNo))
                if (ids->count(jsonInt(*m, "userMessageId")) && isPublicMessage(*m) == pub) (*m)["isReaded"] = "Y";
            return Answer::json(Json{{"success", true}});
        };
    };
    auto remove = [book](bool pub) {
        return [book, pub](const Request& r) {
            const auto ids = idsOf(r, "userMessageIds");
            if (!ids) return Answer::refusal("消息不存在！");
            if (ids->empty()) return Answer::refusal("請選擇要刪除的消息！");
            std::lock_guard lock(book->mutex);
            book->erase(r.userNo, [&](const Json& m) {
                return ids->count(jsonInt(m, "userMessageId")) && isPublicMessage(m) == pub;
            });
            return Answer::json(Json{{"success", true}});
        };
    };
    sandbox.handle("vlhb/au/personalsetupservice_updateUserMessage.action", Sandbox::Writes, markRead(false));
    sandbox.handle("vlhb/au/personalsetupservice_updatePubUserMessageReaded.action", Sandbox::Writes, markRead(true));
    sandbox.handle("vlhb/au/personalsetupservice_updateUserMessages.action", Sandbox::Writes, markAll(false));
    sandbox.handle("vlhb/au/personalsetupservice_updatePubUserMessageReadeds.action", Sandbox::Writes, markAll(true));
    sandbox.handle("vlhb/au/personalsetupservice_deleteUserMessage.action", Sandbox::Writes, remove(false));
    sandbox.handle("vlhb/au/personalsetupservice_deletePubUserMessage.action", Sandbox::Writes, remove(true));
}

}  // namespace hv::sandbox
