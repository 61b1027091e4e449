/*
 * Answers union questions from two sources: the seed file, read once at registration, says which
 * group an employee belongs to, while the stored user record says whether he is a member at all.
 * Joining writes only the user record, so the next union query sees the new member, but the groups
 * stay as seeded. The read routes receive the seed as shared constant data, and the writing routes
 * reach the accounts through a pointer to the sandbox.
 */
#include "sandbox/union/UnionRoutes.h"


#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/profile/HeadImageUpload.h"
#include "sandbox/Sandbox.h"

namespace hv::sandbox {

namespace {

// Sent with code 550 when the token's number matches no account.
constexpr const char* kExpiredText = "登錄已過期，請重新登錄！";

// The number of the employee's union group, empty when he is in none.
std::string unionGroupOf(const Json& seed, const std::string& userNo) {
    const Json* memberOf = jsonFind(seed, "memberOf");
    return memberOf ? jsonText(*memberOf, userNo) : std::string();
}

// An unknown number gives an empty object, so callers can read fields without testing for null.
Json unionGroupRecord(const Json& seed, const std::string& number) {
    const Json* all = jsonFind(seed, "groups");
    const Json* found = all ? jsonFind(*all, number) : nullptr;
    return found && found->is_object() ? *found : Json::object();
}

}  // namespace

void addUnionRoutes(Sandbox& sandbox, const std::filesystem::path& groups) {
    auto seed = std::make_shared<const Json>(readJsonFile(groups).value_or(Json::object()));
    // The handlers outlive this function, so they capture this pointer by value; the sandbox must
    // outlive them.
    Sandbox* server = &sandbox;

    sandbox.handleRead("vlhb/au/queryEmpUnionInfo.action", std::nullopt,
                       [](const Sandbox& server, const Request& request, const Json& seed) {
        if (!server.accounts().find(request.userNo)) return Answer::error(550, kExpiredText);
        Json user = server.accounts().userOf(request.userNo);
        // Exactly "Y" counts as membership; any other value gives the empty map, even if the seed
        // names a group for him.
        if (jsonText(user, "isUnionMembers") != "Y") return Answer::json(Json{{"unionMap", Json::object()}});
        Json map{{"union", jsonText(seed, "union")}};
        const std::string number = unionGroupOf(seed, request.userNo);
        // Without a group the three group keys are left out, not sent empty, as for someone who
        // has just joined and is missing from "memberOf".
        if (!number.empty()) {
            Json group = unionGroupRecord(seed, number);
            map["unionGroup"] = jsonText(group, "name");
            map["unionGroupNo"] = number;
            map["groupLeader"] = jsonText(group, "leader");
        }
        return Answer::json(Json{{"unionMap", map}});
    }, seed);
    // Only the asker's own group is listed: the number in the query names nothing else.
    sandbox.handleRead("vlhb/au/queryUnionMembers.action", std::nullopt,
                       [](const Sandbox& server, const Request& request, const Json& seed) {
        if (!server.accounts().find(request.userNo)) return Answer::error(550, kExpiredText);
        const std::string number = unionGroupOf(seed, request.userNo);
        // The membership flag is not consulted here; the seed's "memberOf" alone decides which
        // list is shown.
        Json group = number.empty() ? Json::object() : unionGroupRecord(seed, number);
        // Points into the local group, which must live until the answer has copied the list.
        const Json* members = jsonFind(group, "members");
        return Answer::json(Json{{"members", members && members->is_array() ? *members : Json::array()}});
    }, seed);
    sandbox.handle("vlhb/au/joinUnion.action", Sandbox::Writes, [server](const Request& request) {
        if (!server->accounts().find(request.userNo)) return Answer::error(550, kExpiredText);
        // A member joined on the day he joined: another join changes nothing.
        if (jsonText(server->accounts().userOf(request.userNo), "isUnionMembers") == "Y")
            return Answer::json(Json{{"success", true}});
        // Once this is "Y" the test above returns early, so a repeated join cannot move the
        // joining date.
        server->accounts().setUserField(request.userNo, "isUnionMembers", "Y");
        server->accounts().setUserField(request.userNo, "joinUnionDate", server->clock().text("yyyy-MM-dd"));
        return Answer::json(Json{{"success", true}});
    });
    sandbox.handle("vlhb/au/personImgUpload.action", Sandbox::Writes,
                   [server](const Request& request) { return HeadImageUpload::take(*server, request); });
}

}  // namespace hv::sandbox
