#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/foundation/Json.h"
#include "sandbox/Sandbox.h"
#include "sandbox/forms/ApplicationBook.h"
#include "tests/support/OwnInstantScope.h"
#include "tests/support/RecordedRequests.h"
#include "tests/support/LoopbackSandboxTest.h"
#include "tests/support/Mp3Samples.h"
#include "tests/support/ProcessSize.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/ClientErrors.h"

using namespace hv;
using namespace hv::sandbox;

// Its own namespace: the unity build joins this folder's files.
namespace write_sweep {

using test::RecordedRequest;
using test::recordedRequests;
using test::sourceFolder;

// Write routes no walk-through reaches, with the body the app would send: each route
// the server's table marks as a write has a body here or in the recording.
const std::map<std::string, Json>& unreachedBodies() {
    static const std::map<std::string, Json> bodies = {
        {"vlhb/au/personalsetupservice_deletePubUserMessage.action", {{"pubUserMessageId", 1}}},
        {"vlhb/au/personalsetupservice_updatePubUserMessageReadeds.action", {{"pubUserMessageIds", Json::array({1, 2})}}},
        {"vlhb/grouponAu/userAddress_delAddress.action", {{"userAddressId", 1}}},
        {"vlhb/grouponAu/userAddress_modifyToDefault.action", {{"userAddressId", 1}}},
        {"vlhb/hr/CardExceptApply_deleteCardExceptById.action", {{"cardExceptApplyBId", 7000}}},
        {"vlhb/hr/CardExceptApply_updateCardExcept.action",
         {{"cardExceptApplyB", {{"cardExceptApplyBId", 7001}, {"cardExceptApplyHId", 8001}, {"actualGoTime", "2016-11-24T17:40:00"}, {"exceptionReason", "忘記刷卡"}}}}},
        {"vlhb/hr/Contribute_delContributeInfo.action", {{"keyword", "1001"}}},
        {"vlhb/hr/LeaveApply_updateLeave.action",
         {{"leaveApplyB", {{"leaveApplyBId", 5006}, {"leaveApplyHId", 3006}, {"applyTypeValueDesc", "全天假"}, {"leaveTypeValueDesc", "事假"},
                           {"leaveStartTime", "2016-12-05T08:00:00"}, {"leaveEndTime", "2016-12-05T17:30:00"},
                           {"leaveReason", "家中有急事"}, {"agentEmpNo", "A0002"}}}}},
        {"vlhb/hr/cashgiftApply_updateCashgift.action",
         {{"cashgiftB", {{"cashgiftApplyBId", 61001}, {"cashType", "1"}, {"spouseName", "陳美玲"},
                         {"spouseId", "440301199105061234"}, {"registDate", "2016-11-20T00:00:00"}}}}},
        {"vlhb/hr/certificateApply_deleteCertificateApplyByBId.action", {{"certificateApplyBId", 97001}}},
        {"vlhb/hr/certificateApply_updateCertificateApply.action",
         {{"cerB", {{"certificateApplyBId", 97001}, {"certificateType", "2"}, {"certificateReason", "辦理護照"}}}}},
        {"vlhb/hr/dating_partCompany.action", {{"datingMatchRecId", 1}}},
        {"vlhb/hr/dating_updateSecretApplyState.action", {{"secretApplyId", 1}, {"state", "1"}}},
        {"vlhb/hr/deleteImg.action", {{"affixId", 1}}},
        {"vlhb/hr/deleteImgs.action", {{"affixGroupNo", "1"}}},
        {"vlhb/hr/deletePermissionImg.action", {{"affixId", 1}}},
        {"vlhb/hr/specialWomanApply_deleteWomanApplyByBId.action", {{"specialWomanApplyBId", 71001}}},
        {"vlhb/hr_nau/deletePermissionImg.action", {{"affixId", 1}}},
        {"vlhb/hvAffix/deleteImg.action", {{"affixId", 1}}},
        {"vlhb/hvAffix/deleteImgs.action", {{"affixGroupNo", "1"}}},
        {"vlhb/kvt/mobilejuri/courseTest_updateUserReport.action",
         {{"report", {{"reportId", 1004}, {"coursewareNo", "KJ-E03"}, {"reportCont", "安全第一，預防為主，綜合治理。"}}}}},
        {"vlhb/party/womanZone_deleteRoomApplyInfoById.action", {{"specialWomanBedApplyId", 1}}},
    };
    return bodies;
}

// Days since 1970-01-01 of a civil date, and back.
long long daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
std::string civilFromDays(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp + (mp < 10 ? 3 : -9);
    const long long y = yoe + era * 400 + (m <= 2);
    char text[16];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", y, m, d);
    return text;
}
bool isDayText(const std::string& s) {
    if (s.size() < 10) return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (s[i] < '0' || s[i] > '9') return false;
    return s[4] == '-' && s[7] == '-' && (s.size() == 10 || s[10] == 'T' || s[10] == ' ');
}
long long dayNumber(const std::string& s) {
    return daysFromCivil(std::stoi(s.substr(0, 4)), std::stoi(s.substr(5, 2)), std::stoi(s.substr(8, 2)));
}

// Every string and number of a body, at every depth, through `change`.
void eachValue(Json& value, const std::function<void(Json&)>& change) {
    if (value.is_object() || value.is_array()) {
        for (auto& inner : value) eachValue(inner, change);
        return;
    }
    change(value);
}

// The walk's days moved to the same distance from today, so that a leave of the walk's
// tomorrow is a leave of tomorrow here.
void moveDays(Json& value, long long by) {
    eachValue(value, [by](Json& v) {
        if (!v.is_string()) return;
        const std::string s = v.get<std::string>();
        if (isDayText(s)) v = civilFromDays(dayNumber(s) + by) + s.substr(10);
    });
}

// What a hostile client makes of a body the app sends; each mark names its route, so
// that a read showing it names the write that stored it.
constexpr const char* kUnknownKey = "sweepUnknownKey";
constexpr const char* kLongMark = "SWEEPLONG";
constexpr const char* kOutOfRange = "987654321987654321";
constexpr const char* kImpossibleDay = "2031-02-30";
// Past any column the server keeps (its longest free texts hold a few thousand characters).
constexpr std::size_t kLongText = 16 << 10;

std::string mark(const char* what, std::size_t route) { return std::string(what) + std::to_string(route) + ":"; }

void addUnknownKeyEverywhere(Json& value, const std::string& text) {
    if (value.is_object()) {
        for (auto& [key, inner] : value.items()) addUnknownKeyEverywhere(inner, text);
        value[kUnknownKey] = text;
    } else if (value.is_array()) {
        for (Json& inner : value) addUnknownKeyEverywhere(inner, text);
    }
}

struct Mutation {
    const char* name;
    std::function<void(Json&, std::size_t route)> apply;
};

const std::vector<Mutation>& mutations() {
    static const std::vector<Mutation> all = {
        {"an unknown key at every depth",
         [](Json& body, std::size_t route) { addUnknownKeyEverywhere(body, mark(kUnknownKey, route) + std::string(1024, 'u')); }},
        {"every text far past any column",
         [](Json& body, std::size_t route) {
             eachValue(body, [route](Json& v) {
                 if (v.is_string()) v = mark(kLongMark, route) + std::string(kLongText, 'x');
             });
         }},
        {"every number out of range",
         [](Json& body, std::size_t) {
             eachValue(body, [](Json& v) {
                 if (v.is_number()) v = 987654321987654321LL;
                 else if (v.is_string() && !v.get<std::string>().empty() && v.get<std::string>().size() <= 9 &&
                          v.get<std::string>().find_first_not_of("0123456789.-") == std::string::npos)
                     v = kOutOfRange;
             });
         }},
        {"every day impossible",
         [](Json& body, std::size_t) {
             eachValue(body, [](Json& v) {
                 if (v.is_string() && isDayText(v.get<std::string>())) v = kImpossibleDay + v.get<std::string>().substr(10);
             });
         }},
    };
    return all;
}

// A text of the body at a megabyte: once per route, the first text it has.
bool oneTextAtAMegabyte(Json& value, std::size_t route) {
    if (value.is_string()) {
        value = mark(kLongMark, route) + std::string(1 << 20, 'y');
        return true;
    }
    if (value.is_object() || value.is_array())
        for (auto& inner : value)
            if (oneTextAtAMegabyte(inner, route)) return true;
    return false;
}

struct UploadSource;

// Bounds of what the routes keep, not the calendar: the server's clock starts at an instant
// of the test's own, before the server does (a base is built before the next one).
class WriteSweepTest : private test::OwnInstantScope, public test::LoopbackSandboxTest {
protected:
    void SetUp() override {
        // Megabyte bodies on a busy machine under the sanitizers: the answer comes when it
        // comes, so the client waits for it rather than timing out.
        client->set_read_timeout(std::chrono::minutes(10));
        client->set_write_timeout(std::chrono::minutes(10));
        recorded = recordedRequests();
        ASSERT_FALSE(recorded.empty()) << "no recorded walk-through requests";
        today = dayNumber(sandbox->clock().text("yyyy-MM-dd"));
    }
    std::string token(const std::string& who) {
        if (who.empty()) return {};
        std::string& held = sessions[who];
        if (held.empty()) held = sandbox->issueSession(who);
        return held;
    }
    // Sends a recorded request with `body` in place of its own: its JSON body, else its
    // fields as a form. The status (0 when nothing came back) and the answer's text.
    std::pair<int, std::string> send(const RecordedRequest& request, const Json& body) {
        httplib::Headers headers;
        if (!request.userNo.empty()) headers.emplace("token", token(request.userNo));
        auto r = [&] {
            if (!request.body.is_null())
                return client->Post(("/" + request.path).c_str(), headers, body.dump(), "application/json");
            httplib::Params params;
            for (const auto& [key, value] : body.items()) params.emplace(key, jsonAsText(value));
            return client->Post(("/" + request.path).c_str(), headers, params);
        }();
        if (!test::answeredElseFail(r, "POST /" + request.path)) return {0, {}};
        return {r->status, r->body};
    }
    // The same, answered in-process on the calling thread: what a thread builds for itself
    // (its date formatters) goes with the thread, and is not taken for records.
    std::pair<int, std::string> dispatch(const RecordedRequest& request, const Json& body,
                                         std::vector<Request::File> files = {}, const std::string& peer = {}) {
        Request r;
        r.method = "POST";
        r.path = request.path;
        r.files = std::move(files);
        r.peer = peer;
        if (!request.userNo.empty()) r.headers.emplace("token", token(request.userNo));
        if (!request.body.is_null()) {
            r.body = body.dump();
            r.headers.emplace("content-type", "application/json");
        } else {
            for (const auto& [key, value] : body.items()) r.params.emplace(key, jsonAsText(value));
        }
        const Answer answer = sandbox->dispatch(std::move(r));
        return {answer.status, answer.body};
    }
    // The recorded body (or form), its days moved to today's distance.
    Json bodyOf(const RecordedRequest& request) const {
        Json body = request.body.is_null() ? request.form : request.body;
        if (!request.day.empty() && isDayText(request.day)) moveDays(body, today - dayNumber(request.day));
        return body;
    }
    // The first recorded request of each write route.
    std::vector<RecordedRequest> oneWritePerRoute() const {
        std::vector<RecordedRequest> writes;
        std::set<std::string> seen;
        for (const RecordedRequest& r : recorded)
            if (sandbox->isWriteRoute(r.path) && seen.insert(r.path).second) writes.push_back(r);
        for (const auto& [path, body] : unreachedBodies())
            if (seen.insert(path).second) writes.push_back({path, true, "A0001", "", body, Json::object(), 0});
        return writes;
    }

    // The sources of the uploads a filing names (see UploadSource), and a fresh upload of
    // `userNo`'s from one, sent from `peer` as the walk sent it: the names its answer gives.
    std::vector<UploadSource> uploadSources() const;
    std::vector<std::string> freshUpload(const UploadSource& source, const std::string& userNo, const std::string& peer);

    std::vector<RecordedRequest> recorded;
    std::map<std::string, std::string> sessions;
    long long today = 0;
};

// A refusal is any answer but a server fault: the sandbox refuses with 4xx and its own 55x.
bool storedOrRefused(int status) { return status == 200 || (status >= 400 && status < 500) || (status >= 550 && status < 560); }

// Whether the app shows an answer to a person in words: its failure handler reads the
// text of 550, 551 and 552 and shows any other status as an unknown fault.
bool shownInWords(int status, const std::string& body) {
    if (status != 550 && status != 551 && status != 552) return false;
    return !jsonText(parseJson(body).value_or(Json()), "errormessage").empty();
}

// The first `most` bytes of `text` or fewer, cut between characters.
std::string excerpt(const std::string& text, std::size_t most = 200) {
    if (text.size() <= most) return text;
    while (most > 0 && (static_cast<unsigned char>(text[most]) & 0xC0) == 0x80) --most;
    return text.substr(0, most);
}

// Where `what` is found in `text`, with what stands around it; empty when it is not.
std::string around(const std::string& text, std::size_t at) {
    const std::size_t from = at < 150 ? 0 : at - 150;
    return text.substr(from, 300);
}

// The server's own route table decides what is swept: a write route no walk-through
// reaches fails here until it has a body.
TEST_F(WriteSweepTest, EveryWriteRouteOfTheTableHasABody) {
    std::set<std::string> bodied;
    for (const RecordedRequest& r : oneWritePerRoute()) bodied.insert(r.path);
    std::size_t writes = 0;
    for (const std::string& path : sandbox->routePaths()) {
        // A file is fetched, not posted: nothing of a body to mutate.
        if (!sandbox->isWriteRoute(path) || path.find("/resources/") != std::string::npos) continue;
        ++writes;
        EXPECT_TRUE(bodied.count(path)) << path << ": a write route no walk-through sends, and no body for it";
    }
    EXPECT_GT(writes, 0u);
}

// Each write the walk-throughs send, mutated: refused, or stored with no unknown key and
// every value within its column, as the walk-throughs' own reads show over the wire.
TEST_F(WriteSweepTest, MutatedWritesAreRefusedOrKeptWithinTheirColumns) {
    const std::vector<RecordedRequest> writes = oneWritePerRoute();
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const RecordedRequest& write = writes[i];
        SCOPED_TRACE(write.path);
        // Fresh sessions: a write before may have ended the last (a logout, a new password).
        sessions.clear();
        std::vector<std::pair<std::string, Json>> bodies;
        for (const Mutation& mutation : mutations()) {
            Json body = bodyOf(write);
            mutation.apply(body, i);
            bodies.emplace_back(mutation.name, std::move(body));
        }
        if (Json body = bodyOf(write); oneTextAtAMegabyte(body, i)) bodies.emplace_back("a text at a megabyte", std::move(body));
        for (const auto& [what, body] : bodies) {
            auto [status, answer] = send(write, body);
            EXPECT_TRUE(storedOrRefused(status)) << what << ": " << status << " " << answer.substr(0, 300);
            // Nor does the answer claim them as the record kept.
            for (const std::string& m : {mark(kUnknownKey, i), mark(kLongMark, i)})
                if (auto at = answer.find(m); at != std::string::npos)
                    ADD_FAILURE() << what << ": the answer holds " << around(answer, at);
        }
    }
    // What each employee's own screens read, after all of it: no mark of any write.
    sessions.clear();
    std::set<std::string> read;
    for (const RecordedRequest& r : recorded) {
        // Files (pictures, videos) show no record.
        if (sandbox->isWriteRoute(r.path) || r.files || r.path.find("/resources/") != std::string::npos ||
            !read.insert(r.userNo + " " + r.path + " " + bodyOf(r).dump()).second) continue;
        const std::string answer = send(r, bodyOf(r)).second;
        for (const char* m : {kUnknownKey, kLongMark, kOutOfRange, kImpossibleDay})
            if (auto at = answer.find(m); at != std::string::npos)
                ADD_FAILURE() << r.path << " (" << r.userNo << ") shows " << m << ": " << around(answer, at);
    }
    EXPECT_GT(read.size(), 0u);
}

// A thousand mutated writes on routes that keep what they take leave the server holding
// no more than the same number of the app's own bodies would, give or take 2 KB a request.
TEST_F(WriteSweepTest, AThousandMutatedWritesKeepTheStoredBytesBounded) {
    const std::vector<RecordedRequest> writes = oneWritePerRoute();
    constexpr std::size_t kClean = 100, kRequests = 1000, kSlack = 2 << 10;
    for (const char* path : {"vlhb/grouponAu/Group_insertNewOrder.action", "vlhb/grouponAu/Shop_insertNewOrder.action",
                             "vlhb/au/announcementMsg_saveReply.action"}) {
        SCOPED_TRACE(path);
        sessions.clear();
        const RecordedRequest* write = nullptr;
        for (const RecordedRequest& r : writes)
            if (r.path == path) write = &r;
        ASSERT_NE(write, nullptr) << "no walk-through sends it";
        // What the app's own body costs the server, each time it is kept.
        const std::size_t start = test::heapBytesInUse();
        // (Refused once its kind is at its bound: then it keeps nothing more.)
        for (std::size_t n = 0; n < kClean; ++n) ASSERT_TRUE(storedOrRefused(send(*write, bodyOf(*write)).first));
        const std::size_t clean = (test::heapBytesInUse() - std::min(start, test::heapBytesInUse())) / kClean;
        // What a route keeps once its columns are checked: an unknown key of 16 KB at
        // every depth, and every text past its column.
        std::vector<Json> bodies(2, bodyOf(*write));
        addUnknownKeyEverywhere(bodies[0], std::string(kLongText, 'u'));
        mutations()[1].apply(bodies[1], 0);
        const std::size_t before = test::heapBytesInUse();
        for (std::size_t n = 0; n < kRequests; ++n) {
            const int status = send(*write, bodies[n % bodies.size()]).first;
            ASSERT_TRUE(storedOrRefused(status)) << status;
        }
        const std::size_t after = test::heapBytesInUse();
        EXPECT_LE(after, before + kRequests * (clean + kSlack))
            << (after - std::min(before, after)) / 1024 << " KB more; the app's own body: " << clean << " bytes";
    }
}

// A resident identity number of 18 characters, its 17 digits and its check character.
bool isIdentityNumber(const std::string& s) {
    return s.size() == 18 && s.find_first_not_of("0123456789") >= 17 && (std::isdigit((unsigned char)s[17]) || s[17] == 'X');
}
std::string withCheckCharacter(std::string digits17) {
    static const int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (int i = 0; i < 17; ++i) sum += (digits17[i] - '0') * weights[i];
    return digits17 + "10X98765432"[sum % 11];
}

// A mobile number as the forms take it (eleven digits from 13, 14, 15 or 18), and a short
// number of the campus switchboard ("560-1234").
bool isMobileNumber(const std::string& s) {
    return s.size() == 11 && s[0] == '1' && std::string("3458").find(s[1]) != std::string::npos &&
           s.find_first_not_of("0123456789") == std::string::npos;
}
bool isShortNumber(const std::string& s) {
    const std::size_t dash = s.find('-');
    return dash != std::string::npos && dash > 0 && dash + 1 < s.size() &&
           s.find_first_not_of("0123456789-") == std::string::npos && s.find('-', dash + 1) == std::string::npos;
}

// Typed values known by their key, ASCII all: a code, a QQ number, a WeChat id.
void freshTypedKeys(Json& value, std::size_t n) {
    if (value.is_array()) {
        for (Json& inner : value) freshTypedKeys(inner, n);
        return;
    }
    if (!value.is_object()) return;
    for (auto& [key, inner] : value.items()) {
        if (inner.is_object() || inner.is_array()) {
            freshTypedKeys(inner, n);
        } else if (key == "smsCode") {
            char code[8];
            std::snprintf(code, sizeof code, "%04zu", n % 10000);
            inner = code;
        } else if (key == "qqNo") {
            inner = std::to_string(10000 + n % 1000000000);
        } else if (key == "weChatNo") {
            inner = "wx_" + std::to_string(n);
        }
    }
}

// The body with the values a person would type made new, so that nothing is taken for a
// repeat: each free text gets the number `n`, each identity number a new serial, each
// phone number, code and typed id a new one of its form.
Json freshBody(Json body, std::size_t n) {
    eachValue(body, [n](Json& v) {
        if (!v.is_string()) return;
        const std::string s = v.get<std::string>();
        if (isIdentityNumber(s)) {
            char serial[8];
            std::snprintf(serial, sizeof serial, "%03zu", n % 1000);
            v = withCheckCharacter(s.substr(0, 14) + serial);
        } else if (isMobileNumber(s)) {
            char number[16];
            std::snprintf(number, sizeof number, "137%08zu", n % 100000000);
            v = number;
        } else if (isShortNumber(s)) {
            char number[16];
            std::snprintf(number, sizeof number, "%s%04zu", s.substr(0, s.find('-') + 1).c_str(), n % 10000);
            v = number;
        } else if (std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            v = s + std::to_string(n);
        }
    });
    freshTypedKeys(body, n);
    return body;
}

// What the sweep learns over the routes before it starts, for the routes whose fresh
// bodies need it: the draws on sale, a photo group of each employee's own, and the
// working days ahead (a leave of a rest day counts for nothing and is refused).
struct SweepSetting {
    long long today = 0;  // days since 1970-01-01 on the campus clock
    std::vector<long long> drawsOnSale;
    std::map<std::string, std::string> photoGroups;  // userNo -> a group of hers holding a picture
    // userNo -> groups of hers holding a picture, each handed to one save in turn (a group
    // backs one live record); once they are all out, a save names her group above.
    std::map<std::string, std::vector<std::string>> unusedGroups;
    mutable std::map<std::string, std::size_t> groupsHandedOut;
    std::vector<std::string> workingDays;             // "yyyy-MM-dd", from tomorrow on
    long long freeBed = 0;                            // a lounge bed the list offers today
};

// One request of the sweep: its body, and the files of an upload.
struct FreshRequest {
    Json body;
    std::vector<Request::File> files;
};

// The value under `key` at any depth of `body`, set to `value`.
void setEverywhere(Json& body, const std::string& key, const Json& value) {
    if (body.is_object()) {
        for (auto& [name, inner] : body.items()) setEverywhere(inner, key, value);
        if (body.contains(key)) body[key] = value;
    } else if (body.is_array()) {
        for (Json& inner : body) setEverywhere(inner, key, value);
    }
}
// The values under `keys` at any depth of `made`, as `recorded` has them: choices of a
// list (a leave class, a restaurant, a pay item) are not texts a person types.
void keepChoices(Json& made, const Json& recorded, const std::vector<std::string>& keys) {
    if (made.is_object() && recorded.is_object()) {
        for (auto& [name, inner] : made.items())
            if (recorded.contains(name)) keepChoices(inner, recorded[name], keys);
        for (const std::string& key : keys)
            if (recorded.contains(key)) made[key] = recorded[key];
    } else if (made.is_array() && recorded.is_array()) {
        for (std::size_t i = 0; i < made.size() && i < recorded.size(); ++i) keepChoices(made[i], recorded[i], keys);
    }
}

// Where the body the app sent can be sent once only, or names what this server does not
// hold, what makes it new and valid: the draws on sale in turn (an employee orders once a
// draw), a written wish for a voice (a voice is taken by the one request it was uploaded
// for), the employee's own photo group for the walk's, the choices of a list as the walk
// made them (fresh texts there are no choice), a working day of its own for each leave,
// and the file an upload takes. `n` counts every request of the sweep, `ofRoute` the
// route's own from 0.
using FreshValues = std::function<void(FreshRequest& made, const RecordedRequest& recorded, const Json& body, std::size_t n,
                                       std::size_t ofRoute)>;
std::map<std::string, FreshValues> freshValuesByRoute(const SweepSetting& setting) {
    const auto ownGroup = [&setting](const char* key) {
        return [&setting, key](FreshRequest& made, const RecordedRequest& recorded, const Json&, std::size_t, std::size_t) {
            // A body with no place for a group uses none up.
            if (test::findAnywhere(made.body, key).is_null()) return;
            std::size_t& next = setting.groupsHandedOut[recorded.userNo];
            if (auto pool = setting.unusedGroups.find(recorded.userNo);
                pool != setting.unusedGroups.end() && next < pool->second.size())
                setEverywhere(made.body, key, pool->second[next++]);
            else if (auto it = setting.photoGroups.find(recorded.userNo); it != setting.photoGroups.end())
                setEverywhere(made.body, key, it->second);
        };
    };
    const auto choices = [](std::vector<std::string> keys) {
        return [keys](FreshRequest& made, const RecordedRequest&, const Json& body, std::size_t, std::size_t) {
            keepChoices(made.body, body, keys);
        };
    };
    const auto both = [](FreshValues first, FreshValues second) {
        return [first, second](FreshRequest& made, const RecordedRequest& recorded, const Json& body, std::size_t n,
                               std::size_t ofRoute) {
            first(made, recorded, body, n, ofRoute);
            second(made, recorded, body, n, ofRoute);
        };
    };
    const FreshValues portrait = [](FreshRequest& made, const RecordedRequest&, const Json&, std::size_t n, std::size_t) {
        made.files = {{"fileInfo", "portrait.png", "image/png", std::string("\x89PNG\r\n\x1a\n", 8) + std::to_string(n)}};
    };
    return {
        // Each draw in turn, then the last on: past the unpaid orders' bound, one she has
        // not ordered yet (while the draws last).
        {"vlhb/grouponAu/BonusGoods_insertOrder.action",
         [&setting](FreshRequest& made, const RecordedRequest&, const Json&, std::size_t, std::size_t ofRoute) {
             if (!setting.drawsOnSale.empty() && made.body.contains("bonusOrder"))
                 made.body["bonusOrder"]["bonusGoodsId"] =
                     setting.drawsOnSale[std::min(ofRoute, setting.drawsOnSale.size() - 1)];
         }},
        {"vlhb/hr_nau/RequestSong_submitRequestSong.action",
         [](FreshRequest& made, const RecordedRequest&, const Json&, std::size_t n, std::size_t) {
             if (!made.body.contains("requestSong")) return;
             made.body["requestSong"]["wishType"] = "A";
             made.body["requestSong"]["wishes"] = "生日快樂" + std::to_string(n);
         }},
        // The walk's class, as an hour's leave on a working day of its own: the leaves a loop
        // sends to sign-off draw on the class's days and a save past them is refused, so a
        // day each would spend the year's days well short of the drafts' bound.
        {"vlhb/hr/LeaveApply_insertLeave.action",
         both(choices({"applyTypeValueDesc", "leaveTypeValueDesc"}),
              [&setting](FreshRequest& made, const RecordedRequest&, const Json&, std::size_t, std::size_t ofRoute) {
                  if (setting.workingDays.empty()) return;
                  const std::string day = setting.workingDays[ofRoute % setting.workingDays.size()];
                  eachValue(made.body, [&day](Json& v) {
                      if (v.is_string() && isDayText(v.get<std::string>())) v = day + v.get<std::string>().substr(10);
                  });
                  if (!made.body.is_object()) return;
                  if (auto leave = made.body.find("leaveApplyB"); leave != made.body.end() && leave->is_object()) {
                      (*leave)["applyTypeValueDesc"] = "上半天小時假";
                      (*leave)["leaveEndTime"] = day + "T09:00:00";
                  }
              })},
        // A card of a new number, its holder's name and bank as picked.
        {"vlhb/hr/DebitCardApply_insertDebitCard.action",
         both(both(ownGroup("affixGroupNo"), choices({"currentBankCardOwner", "currentBankName"})),
              [](FreshRequest& made, const RecordedRequest&, const Json&, std::size_t n, std::size_t) {
                  char number[24];
                  std::snprintf(number, sizeof number, "62170000%011zu", n);
                  setEverywhere(made.body, "currentBankCardNo", number);
              })},
        // A birth is asked for once a birth certificate: each draft a child of its own
        // certificate number, born yesterday.
        {"vlhb/hr/cashgiftApply_insertCashgiftApply.action",
         both(both(ownGroup("appendix"), choices({"spouseName"})),
              [&setting](FreshRequest& made, const RecordedRequest&, const Json&, std::size_t n, std::size_t) {
                  if (!made.body.contains("cashgiftB")) return;
                  Json& gift = made.body["cashgiftB"];
                  gift["cashType"] = "2";
                  gift["childrenName"] = "王小寶";
                  gift["childrenBirthDate"] = civilFromDays(setting.today - 1) + "T00:00:00";
                  gift["childrenBirthno"] = "BC" + std::to_string(100000000 + n);
              })},
        {"vlhb/hr/personalApply_savePersonalApplys.action", both(ownGroup("affixGroupNo"), choices({"changedFieldName"}))},
        {"vlhb/hr/specialWomanApply_insertWomanApply.action", ownGroup("affixGroupNo")},
        // A marriage-and-birth certificate's reason is a choice of its table.
        {"vlhb/hr/certificateApply_insertCashgiftApply.action", both(ownGroup("affixNo"), choices({"certificateReason"}))},
        {"vlhb/party/womanZone_saveBedApply.action",
         both(ownGroup("applyFile"), [&setting](FreshRequest& made, const RecordedRequest&, const Json&, std::size_t, std::size_t) {
             if (setting.freeBed) setEverywhere(made.body, "specialWomanBedId", setting.freeBed);
         })},
        {"vlhb/au/complaint_submitComplaint.action", both(ownGroup("affixGroupNo"), choices({"target", "targetScope"}))},
        {"vlhb/party/partyComplaintRec_saveComplaint.action", both(ownGroup("affixGroupNo"), choices({"targetScope"}))},
        {"vlhb/grouponAu/Group_insertNewOrder.action", choices({"groupOrderAttr", "waresName"})},
        // The uploads of one file of their own kind: a voice, a portrait.
        {"vlhb/hr/voiceUpload.action",
         [](FreshRequest& made, const RecordedRequest&, const Json&, std::size_t, std::size_t) {
             static const std::string voice = test::voiceMp3(2);
             made.files = {{"files", "wishVoice.mp3", "audio/mpeg", voice}};
         }},
        {"vlhb/au/personImgUpload.action", portrait},
        {"vlhb/kvt/mobilejuri/personImgUpload.htmx", portrait},
    };
}

// What one employee keeps of each kind of the ledger.
std::map<std::string, std::size_t> ledgerCounts(const Sandbox& sandbox, const std::string& userNo) {
    std::map<std::string, std::size_t> counts;
    for (const std::string& kind : sandbox.ledger().kinds()) counts[kind] = sandbox.ledger().count(userNo, kind);
    return counts;
}

// Routes that file records of more than one kind, each picked by a choice of the body:
// the key that holds the choice. The sweep replays the first recorded request of each.
const std::map<std::string, std::string>& kindChoiceByRoute() {
    static const std::map<std::string, std::string> choices = {
        // A pay feedback ("C") or a complaint or report to the union ("A", "B").
        {"vlhb/party/partyComplaintRec_saveComplaint.action", "complainType"},
    };
    return choices;
}

// The choice of the body under `key`, at any depth; empty when it has none.
std::string choiceOf(const Json& body, const std::string& key) {
    if (body.is_object()) {
        if (body.contains(key)) return jsonAsText(body[key]);
        for (const auto& [name, inner] : body.items())
            if (std::string found = choiceOf(inner, key); !found.empty()) return found;
    }
    return {};
}

// What the sweep learns over the routes before it starts (see SweepSetting).
SweepSetting learnSetting(const std::function<std::pair<int, std::string>(const RecordedRequest&, const Json&)>& ask,
                          long long today) {
    SweepSetting setting;
    setting.today = today;
    const Json page{{"page", "1"}, {"pageSize", "100"}};
    const Json draws =
        parseJson(ask({"vlhb/grouponNau/BonusGoods_queryBonusGoodsInfo.action", false, "", "", Json(), page, 0}, page).second)
            .value_or(Json());
    if (const Json* rows = jsonFind(draws, "bonusGoodsInfo"); rows && rows->is_array())
        for (const Json& draw : *rows) setting.drawsOnSale.push_back(jsonInt(draw, "bonusGoodsId"));
    // The working days ahead, as the leave form learns them, enough for a leave of its own
    // for each request the sweep sends one route.
    for (long long day = today + 1; day < today + 400 && setting.workingDays.size() < 200; ++day) {
        const Json asked{{"leaveStartTime", civilFromDays(day)}, {"leaveEndTime", civilFromDays(day)}};
        const Json counted = parseJson(ask({"vlhb/hr/LeaveApply_queryRealDay.action", false, "A0001", "", asked,
                                            Json::object(), 0}, asked).second).value_or(Json());
        if (jsonInt(counted, "realDay") == 1) setting.workingDays.push_back(civilFromDays(day));
    }
    // A bed the lounge's list offers today, in the first room it offers, as the bed form
    // picks one (the walk's bed may be held at another instant).
    const auto answerOf = [&ask](const char* path, const Json& asked) {
        return parseJson(ask({path, false, "A0002", "", asked, Json::object(), 0}, asked).second).value_or(Json());
    };
    const Json rooms = answerOf("vlhb/party/womanZone_queryAvailableRoomByAreaType.action", Json{{"areaType", "1"}});
    if (const Json* list = jsonFind(rooms, "specialWomanRoomList"); list && list->is_array() && !list->empty()) {
        const Json beds = answerOf("vlhb/party/womanZone_queryAvailabelBedByRoomId.action",
                                   Json{{"roomId", (*list)[0]["specialWomanRoomId"]}});
        if (const Json* free = jsonFind(beds, "specialWomanBedList"); free && free->is_array() && !free->empty())
            setting.freeBed = jsonInt((*free)[0], "specialWomanBedId");
    }
    return setting;
}

using test::findAnywhere;

// Every bound of the ledger, as a figure of its own: a bound changed in the server fails here.
const std::map<std::string, std::size_t>& statedBounds() {
    static const std::map<std::string, std::size_t> bounds = {
        {"addresses", 20},
        {"attachment groups", 500},
        {"bank card drafts", 20},
        {"bed application drafts", 20},
        {"cash gift drafts", 50},
        {"certificate drafts", 50},
        {"comments on one document", 20},
        {"contribution drafts", 50},
        {"food complaints", 20},
        {"leave drafts", 50},
        {"open women's filings", 10},
        {"pay feedback", 20},
        {"personal data drafts", 20},
        {"ratings of one courseware", 20},
        {"song requests under review", 20},
        {"union complaints", 20},
        {"unpaid draw orders", 3},
        {"unpaid film sign-ups", 20},
        {"unpaid group orders", 20},
        {"unpaid ware orders", 20},
        {"unsent voices", 5},
    };
    return bounds;
}

TEST_F(WriteSweepTest, EveryBoundIsAFigureTheTestsState) {
    for (const std::string& kind : sandbox->ledger().kinds()) {
        auto stated = statedBounds().find(kind);
        if (stated == statedBounds().end()) {
            ADD_FAILURE() << kind << ": declared by the ledger with a bound of " << sandbox->ledger().most(kind).value_or(0)
                          << ", which no test states";
            continue;
        }
        EXPECT_EQ(sandbox->ledger().most(kind), stated->second) << kind;
    }
    for (const auto& [kind, most] : statedBounds())
        EXPECT_TRUE(sandbox->ledger().most(kind).has_value()) << kind << ": stated here, declared by no route";
}

constexpr const char* kSignOffStart = "vlhb/workflow/workFlow_startProcessByFormNo.action";

// How each way on of a kind names the record its add filed: a key of the way's body and the
// key of the add's answer that holds its value, and the key of the body that carries what
// the way asks for (the state it sets). A sign-off start is built from the model of the
// process it asks for, its order the record's head.
struct LoopStep {
    std::vector<std::pair<std::string, std::string>> carried;  // body key <- answer key
    const char* asksKey = nullptr;
};
// By kind, then by the way's route.
const std::map<std::string, std::map<std::string, LoopStep>>& loopSteps() {
    static const std::map<std::string, std::map<std::string, LoopStep>> steps = {
        {"bank card drafts",
         {{"vlhb/hr/DebitCardApply_updateDebitCardState.action", {{{"debitCardApplyHId", "debitCardApplyHId"}}, "state"}}}},
        {"bed application drafts", {{kSignOffStart, {{{"userOrderId", "specialWroomApplyHId"}}}}}},
        {"cash gift drafts", {{kSignOffStart, {{{"userOrderId", "cashgiftApplyHId"}}}}}},
        {"certificate drafts",
         {{"vlhb/hr/certificateApply_updateCertificateApplyHState.action", {{{"certificateApplyHId", "certificateApplyHId"}}, "status"}},
          {kSignOffStart, {{{"userOrderId", "certificateApplyHId"}}}}}},
        {"contribution drafts", {{"vlhb/hr/Contribute_submitContributeUserInfo.action", {{{"userContributeId", "userContributeId"}}}}}},
        {"leave drafts", {{kSignOffStart, {{{"userOrderId", "leaveApplyHId"}}}}}},
        {"open women's filings", {{kSignOffStart, {{{"userOrderId", "specialWomanApplyHId"}}}}}},
        {"personal data drafts",
         {{"vlhb/hr/personalApply_updateInfoEditApplyState.action", {{{"personalInfoApplyHId", "personalInfoApplyHId"}}, "status"}}}},
    };
    return steps;
}

// What a way on is called in a failure: its route and what it asks for.
std::string wayName(const EmployeeLedger::LoopRoute& way) {
    return way.asks.empty() ? way.path : way.path + " (" + way.asks + ")";
}

// The body of `way` moving on the record whose add answered `added` (else named in `sent`,
// the add's body), from the way's own `body`: a sign-off start of the process it asks for,
// its steps as the app sends them; else the state it asks for. The ids of the record as
// `step` carries them.
Json wayBody(Sandbox& server, const std::string& token, const EmployeeLedger::LoopRoute& way, const LoopStep& step,
             Json body, const Json& added, const Json& sent) {
    if (way.path == kSignOffStart)
        body = Json{{"formNo", way.asks}, {"vars", Json::object()}, {"modeles", test::signOffChain(server, token, way.asks)}};
    else if (step.asksKey)
        body[step.asksKey] = way.asks;
    for (const auto& [bodyKey, answerKey] : step.carried) {
        Json value = findAnywhere(added, answerKey);
        body[bodyKey] = value.is_null() ? findAnywhere(sent, answerKey) : value;
    }
    return body;
}

// Adds no walk-through sends, whose records a way on takes that the walk's do not: a
// marriage-and-birth certificate, the one that goes to sign-off.
const std::vector<std::pair<std::string, Json>>& addsForEveryWay() {
    static const std::vector<std::pair<std::string, Json>> adds = {
        {"vlhb/hr/certificateApply_insertCashgiftApply.action",
         Json{{"cerB", {{"certificateType", "1"}, {"certificateReason", "辦理一孩證件使用"}, {"marryCondition", "A"},
                        {"registDate", "2015-05-20T00:00:00"}, {"partnerName", "陳美玲"}, {"partnerSex", "0"},
                        {"partnerIdNumber", "440301199001011234"}, {"partnerDepartment", "園區醫院"}, {"affixNo", "0"}}}}},
    };
    return adds;
}

// How a record of a kind the ledger does not count is moved on: its sign-off started. Each
// is bounded otherwise: an exception application is one of HR's rows, a club application
// one a club.
const std::map<std::string, std::pair<EmployeeLedger::LoopRoute, LoopStep>>& movesOutsideTheLedger() {
    static const std::map<std::string, std::pair<EmployeeLedger::LoopRoute, LoopStep>> moves = {
        {"card exception applications", {{kSignOffStart, "HRM002-VLHB"}, {{{"userOrderId", "cardExceptApplyHId"}}}}},
        {"club applications", {{kSignOffStart, "UNION-VLHB"}, {{{"userOrderId", "unionEnterId"}}}}},
    };
    return moves;
}

// The kinds whose loop a stricter rule stops short of their bound, with that rule's words:
// one bank card change in review at a time, a bed held for the days, one gift per child,
// one pregnancy filed at a time, twenty songs a month.
const std::map<std::string, std::string>& stricterRules() {
    static const std::map<std::string, std::string> rules = {
        {"bank card drafts", "有正在審核的銀行卡變更申請單，暫不能申請！"},
        {"bed application drafts", "該床位在所選期間已被申請！"},
        // One birth gift a child, met by its certificate number or by the child itself.
        {"cash gift drafts", "已申請過生育禮金，不能重複申請！"},
        {"open women's filings", "已有懷孕備案記錄在申請中！"},
        {"song requests under review", "同一月份播放的點歌已達20筆，請改選其他月份！"},
    };
    return rules;
}

// Each kind of the ledger, its whole loop driven for one employee with fresh values: the
// record added, then moved on (submitted, sent on, its sign-off started), then another
// added, until the add is refused; the employee then holds no more than the bound, and a
// further round of the loop keeps the stored bytes flat. Each way on the loop names is taken
// in turn, each with an add whose record it takes. A kind that names no loop, a way on the
// sweep cannot get taken, and a way on the books or the walk-throughs take that no loop
// names fail by name, and so does a kind whose way on takes its record out of the count,
// at the way that does.
TEST_F(WriteSweepTest, EveryKindOfTheLedgerIsBoundedOverItsWholeLoop) {
    constexpr std::size_t kSlack = 10, kRound = 24;
    constexpr std::size_t kGroupsPerEmployee = 256;
    // What a turn of the loop may keep once the bound holds: less than the least entry a
    // book could keep for it (a number in a tree, 40 bytes), so one entry a turn fails.
    constexpr long long kFlatBytes = 24;
    SweepSetting setting = learnSetting([this](const RecordedRequest& r, const Json& b) { return dispatch(r, b); }, today);
    ASSERT_EQ(setting.workingDays.size(), 200u);
    ASSERT_NE(setting.freeBed, 0);
    std::map<std::string, std::vector<RecordedRequest>> byPath;
    for (const RecordedRequest& r : recorded) byPath[r.path].push_back(r);
    for (const auto& [path, body] : unreachedBodies())
        byPath[path].push_back({path, true, "A0001", "", body, Json::object(), 0});
    for (const auto& [path, body] : addsForEveryWay()) byPath[path].push_back({path, true, "A0001", "", body, Json::object(), 0});
    // Every process a book sends its records to sign-off by moves a kind of the ledger on,
    // or a kind the sweep moves outside it.
    std::set<std::string> signOffWays;
    for (const std::string& kind : sandbox->ledger().kinds())
        for (const auto& way : sandbox->ledger().loopOf(kind))
            if (way.path == kSignOffStart) signOffWays.insert(way.asks);
    for (const auto& [kind, move] : movesOutsideTheLedger()) signOffWays.insert(move.first.asks);
    for (const ApplicationKind* k : sandbox->applications().signOffKinds())
        EXPECT_TRUE(signOffWays.count(k->processCode))
            << k->seedKey << ": go to sign-off by " << k->processCode << ", a way on of no kind of the ledger";
    // And every way the walk-throughs take: each process they start, and each state they
    // ask of a route a loop moves records on by (but the open state, a way back).
    std::map<std::string, std::set<std::string>> declaredWays;  // route -> what it asks
    for (const std::string& kind : sandbox->ledger().kinds()) {
        const auto loop = sandbox->ledger().loopOf(kind);
        for (std::size_t w = 1; w < loop.size(); ++w) declaredWays[loop[w].path].insert(loop[w].asks);
    }
    for (const RecordedRequest& r : recorded) {
        const Json sent = r.body.is_null() ? r.form : r.body;
        if (r.path == kSignOffStart) {
            EXPECT_TRUE(signOffWays.count(jsonText(sent, "formNo")))
                << "the walk-throughs start sign-off by " << jsonText(sent, "formNo") << ", a way on of no kind of the ledger";
            continue;
        }
        const auto ways = declaredWays.find(r.path);
        if (ways == declaredWays.end()) continue;
        for (const auto& [kind, steps] : loopSteps())
            if (auto step = steps.find(r.path); step != steps.end() && step->second.asksKey)
                if (const std::string state = jsonText(sent, step->second.asksKey); state != "0")
                    EXPECT_TRUE(ways->second.count(state))
                        << "the walk-throughs move a record on by " << r.path << " (" << state << "), a way no loop names";
    }
    for (const auto& [path, requests] : byPath)
        for (const RecordedRequest& r : requests)
            if (!r.userNo.empty() && !setting.photoGroups.count(r.userNo)) {
                setting.photoGroups[r.userNo] = test::uploadPicture(*sandbox, token(r.userNo));
                // Enough for every kind that keeps a group to reach its bound, uploaded before
                // the sweep so that no turn past a bound uploads.
                auto& pool = setting.unusedGroups[r.userNo];
                while (pool.size() < kGroupsPerEmployee) {
                    pool.push_back(test::uploadPicture(*sandbox, token(r.userNo)));
                    ASSERT_FALSE(pool.back().empty()) << r.userNo << ": " << pool.size() << " photo groups";
                }
            }
    const auto freshValues = freshValuesByRoute(setting);
    std::size_t n = 1 << 20;
    for (const std::string& kind : sandbox->ledger().kinds()) {
        SCOPED_TRACE(kind);
        const auto loop = sandbox->ledger().loopOf(kind);
        if (loop.empty()) {
            ADD_FAILURE() << kind << ": declared by the ledger, yet names no routes of its loop";
            continue;
        }
        bool known = true;
        for (const auto& route : loop)
            if (!sandbox->isWriteRoute(route.path) || !byPath.count(route.path)) {
                ADD_FAILURE() << kind << ": its loop names " << route.path << ", no write route the sweep has a body for";
                known = false;
            }
        // Each way on, and the step that takes it.
        std::vector<EmployeeLedger::LoopRoute> ways(loop.begin() + 1, loop.end());
        std::vector<const LoopStep*> steps;
        for (const auto& way : ways) {
            const auto ofKind = loopSteps().find(kind);
            const auto step = ofKind == loopSteps().end() ? nullptr : [&]() -> const LoopStep* {
                auto it = ofKind->second.find(way.path);
                return it == ofKind->second.end() ? nullptr : &it->second;
            }();
            if (!step) {
                ADD_FAILURE() << kind << ": its loop moves a record on by " << wayName(way) << ", and the sweep has no step for it";
                known = false;
            }
            steps.push_back(step);
        }
        if (!known) continue;
        sessions.clear();
        // For each way on (or the add alone), the walk's add that files this kind and that
        // the way takes (a route may file several; not every record goes every way).
        const std::size_t wayCount = std::max<std::size_t>(ways.size(), 1);
        std::vector<const RecordedRequest*> adds(wayCount, nullptr);
        std::size_t ofRoute = 0;
        const auto fresh = [&](const RecordedRequest& write) {
            FreshRequest made{freshBody(bodyOf(write), n), {}};
            static const std::string picture = test::samplePicture();
            for (std::size_t i = 0; i < write.files; ++i)
                made.files.push_back({"file", "照片" + std::to_string(n) + ".jpg", "image/jpeg", picture});
            if (auto it = freshValues.find(write.path); it != freshValues.end())
                it->second(made, write, bodyOf(write), n, ofRoute);
            ++n;
            ++ofRoute;
            return made;
        };
        // Taken, by the add's route or by the way on's name.
        std::map<std::string, std::size_t> accepted;
        std::string lastAnswer;
        bool leftTheCount = false;  // reported once a kind
        // The add's own last answer, whole: past the bound, the refusal the app shows.
        std::pair<int, std::string> lastAdd;
        // One turn of the loop: the way's add, then the way on the record it added. Whether
        // the add was taken.
        const auto turn = [&](std::size_t w) {
            const RecordedRequest& add = *adds[w];
            FreshRequest made = fresh(add);
            const Json sent = made.body;
            auto [status, answer] = dispatch(add, made.body, std::move(made.files));
            lastAnswer = excerpt(answer);
            lastAdd = {status, answer};
            if (status != 200) return false;
            ++accepted[add.path];
            if (ways.empty()) return true;
            const Json added = parseJson(answer).value_or(Json());
            const std::size_t heldAfterAdd = sandbox->ledger().count(add.userNo, kind);
            const auto& way = ways[w];
            RecordedRequest moved = byPath.at(way.path).front();
            moved.userNo = add.userNo;
            const Json body = wayBody(*sandbox, token(add.userNo), way, *steps[w], bodyOf(moved), added, sent);
            auto [stepStatus, stepAnswer] = dispatch(moved, body);
            if (stepStatus == 200) ++accepted[wayName(way)];
            else lastAnswer = wayName(way) + ": " + excerpt(stepAnswer);
            // Moved on, the record is still hers to hold until someone else closes it.
            const std::size_t held = sandbox->ledger().count(add.userNo, kind);
            if (stepStatus == 200 && held < heldAfterAdd && !leftTheCount) {
                leftTheCount = true;
                ADD_FAILURE() << kind << ": its record left the count when " << wayName(way) << " moved it on ("
                              << heldAfterAdd << " held, then " << held << ")";
            }
            return true;
        };
        // The first of the walk's adds that adds to the kind and that the way takes, else
        // the first taken (a kind counted per document grows only past the busiest one), all
        // of one employee.
        std::string employee;
        for (std::size_t w = 0; w < wayCount; ++w) {
            const RecordedRequest* taken = nullptr;
            for (const RecordedRequest& candidate : byPath.at(loop[0].path)) {
                if (candidate.userNo.empty() || (!employee.empty() && candidate.userNo != employee)) continue;
                const std::size_t before = sandbox->ledger().count(candidate.userNo, kind);
                const std::size_t movedBefore = ways.empty() ? 0 : accepted[wayName(ways[w])];
                adds[w] = &candidate;
                const bool took = turn(w);
                if (took && sandbox->ledger().count(candidate.userNo, kind) > before &&
                    (ways.empty() || accepted[wayName(ways[w])] > movedBefore))
                    break;
                if (took && !taken) taken = &candidate;
                adds[w] = nullptr;
            }
            if (!adds[w]) adds[w] = taken;
            if (!adds[w]) break;
            employee = adds[w]->userNo;
        }
        if (std::find(adds.begin(), adds.end(), nullptr) != adds.end()) {
            ADD_FAILURE() << kind << ": no add of " << loop[0].path << " the sweep sends files it for every way on; the last answered "
                          << lastAnswer;
            continue;
        }
        const RecordedRequest* add = adds[0];
        const std::size_t most = *sandbox->ledger().most(kind);
        bool refused = false;
        // Each way on in turn.
        for (std::size_t i = 0; i < most + kSlack && !refused; ++i) refused = !turn(i % wayCount);
        EXPECT_TRUE(refused) << kind << ": " << most + kSlack << " turns of its loop, and its add of " << loop[0].path
                             << " was never refused";
        for (std::size_t r = 0; r < loop.size(); ++r)
            EXPECT_GT(accepted[r == 0 ? loop[0].path : wayName(loop[r])], 0u)
                << kind << ": the sweep never got " << wayName(loop[r]) << " taken: " << lastAnswer;
        EXPECT_LE(sandbox->ledger().count(add->userNo, kind), most) << kind;
        if (!refused) continue;
        // The refusal reaches the app in words; at the bound it is the kind's own. Short of
        // the bound only a kind a stricter rule stops first is refused, in that rule's words:
        // any other refusal there (a record the count lost on its way) fails by name.
        EXPECT_TRUE(shownInWords(lastAdd.first, lastAdd.second))
            << kind << ": its refused add reaches the app as no words: " << lastAdd.first << " " << excerpt(lastAdd.second);
        const std::size_t held = sandbox->ledger().count(add->userNo, kind);
        if (held == most) {
            const std::string refusal = sandbox->ledger().refusalPast(kind, most).value_or("");
            EXPECT_NE(lastAdd.second.find(refusal), std::string::npos)
                << kind << ": at its bound of " << most << " is refused for another reason: " << excerpt(lastAdd.second);
        } else if (auto stricter = stricterRules().find(kind); stricter == stricterRules().end()) {
            ADD_FAILURE() << kind << ": refused with " << held << " held, short of its bound of " << most << ": "
                          << excerpt(lastAdd.second);
        } else {
            EXPECT_NE(lastAdd.second.find(stricter->second), std::string::npos)
                << kind << ": refused with " << held << " held, short of its bound of " << most
                << ", for another reason than its stricter rule: " << excerpt(lastAdd.second);
        }
        // Past the bound, further turns keep nothing.
        const long long growth = test::heapGrowthOfARound([&] {
            for (std::size_t i = 0; i < kRound; ++i) turn(i % wayCount);
        });
        EXPECT_LT(growth, static_cast<long long>(kRound) * kFlatBytes)
            << kind << ": " << growth << " bytes kept for " << kRound << " turns of its loop past its bound";
        EXPECT_LE(sandbox->ledger().count(add->userNo, kind), most) << kind;
    }
}

// Each write route of the table, replayed for its employee with fresh values: one that
// adds to no kind of the ledger keeps the stored bytes flat: measured over two rounds, the lesser
// growth (what is built once, a cache or a server thread's own, grows one round, records
// grow both), a few bytes a request at most, so a route that keeps a short note each time
// is caught.
TEST_F(WriteSweepTest, EveryWriteRouteOfNoKindKeepsNothingARequest) {
    constexpr std::size_t kWarm = 8, kRound = 64;
    constexpr long long kFlatBytes = 24;
    std::size_t n = 0;
    SweepSetting setting = learnSetting([this](const RecordedRequest& r, const Json& b) { return dispatch(r, b); }, today);
    // The replays: one a write route, and one more for each other kind a route files.
    std::vector<RecordedRequest> replays = oneWritePerRoute();
    std::set<std::pair<std::string, std::string>> chosen;
    for (const RecordedRequest& r : replays)
        if (auto it = kindChoiceByRoute().find(r.path); it != kindChoiceByRoute().end())
            chosen.emplace(r.path, choiceOf(r.body, it->second));
    for (const RecordedRequest& r : recorded)
        if (auto it = kindChoiceByRoute().find(r.path); it != kindChoiceByRoute().end())
            if (chosen.emplace(r.path, choiceOf(r.body, it->second)).second) replays.push_back(r);
    // Each employee's own photo group, uploaded as the form's attachment panel does.
    for (const RecordedRequest& r : replays)
        if (!r.userNo.empty() && !setting.photoGroups.count(r.userNo)) {
            setting.photoGroups[r.userNo] = test::uploadPicture(*sandbox, token(r.userNo));
            ASSERT_FALSE(setting.photoGroups[r.userNo].empty()) << r.userNo << ": no photo group";
        }
    const auto freshValues = freshValuesByRoute(setting);
    for (const RecordedRequest& write : replays) {
        if (write.userNo.empty() || write.path.find("/resources/") != std::string::npos) continue;
        std::string route = write.path;
        if (auto it = kindChoiceByRoute().find(write.path); it != kindChoiceByRoute().end())
            route += " (" + it->second + " " + choiceOf(write.body, it->second) + ")";
        SCOPED_TRACE(route);
        sessions.clear();
        const Json body = bodyOf(write);
        std::size_t ofRoute = 0;
        const auto fresh = [&](std::size_t at) {
            FreshRequest made{freshBody(body, at), {}};
            static const std::string picture = test::samplePicture();
            for (std::size_t i = 0; i < write.files; ++i)
                made.files.push_back({"file", "照片" + std::to_string(at) + ".jpg", "image/jpeg", picture});
            if (auto it = freshValues.find(write.path); it != freshValues.end()) it->second(made, write, body, at, ofRoute);
            ++ofRoute;
            return made;
        };
        const auto send = [&](std::size_t at) {
            FreshRequest made = fresh(at);
            return dispatch(write, made.body, std::move(made.files));
        };
        const auto countsBefore = ledgerCounts(*sandbox, write.userNo);
        const auto kindAdded = [&] {
            std::string added;
            for (const auto& [kind, count] : ledgerCounts(*sandbox, write.userNo))
                if (count > countsBefore.at(kind)) added = kind;
            return added;
        };
        for (std::size_t i = 0; i < kWarm; ++i) send(n++);
        std::string added = kindAdded();
        // A route that adds to a kind is bounded with it (the loops above).
        if (!added.empty()) continue;
        std::pair<int, std::string> last;
        const long long growth = test::heapGrowthOfARound([&] {
            for (std::size_t i = 0; i < kRound; ++i) last = send(n++);
        });
        if (!kindAdded().empty()) continue;
        EXPECT_LT(growth, static_cast<long long>(kRound) * kFlatBytes)
            << route << " adds records of no kind of the ledger: " << growth << " bytes for " << kRound
            << " requests of " << excerpt(fresh(n).body.dump()) << ", the last answered " << last.first << " "
            << excerpt(last.second);
    }
}

// What a person meets through the screens is refused in words: each write the
// walk-throughs send, as the app sent it, once more right after (a second tap, a second
// device), and as sent a day after its days were picked (a form filled before midnight
// and sent after), is kept or refused with a text the app shows.
TEST_F(WriteSweepTest, EveryRefusalOfWhatTheScreensSendIsInWords) {
    std::set<std::string> seen;
    std::size_t refusals = 0;
    for (const RecordedRequest& write : recorded) {
        if (!sandbox->isWriteRoute(write.path) || write.files || write.userNo.empty() ||
            write.path.find("/resources/") != std::string::npos || !seen.insert(write.path).second)
            continue;
        SCOPED_TRACE(write.path);
        sessions.clear();
        Json late = write.body.is_null() ? write.form : write.body;
        if (isDayText(write.day)) moveDays(late, today - 1 - dayNumber(write.day));
        for (const auto& [what, body] : {std::pair<const char*, Json>{"as sent", bodyOf(write)},
                                         {"once more", bodyOf(write)},
                                         {"a day late", late}}) {
            auto [status, answer] = dispatch(write, body);
            if (status == 200) continue;
            ++refusals;
            EXPECT_TRUE(shownInWords(status, answer)) << what << ": " << status << " " << excerpt(answer);
        }
    }
    EXPECT_GT(refusals, 0u);
}

}  // namespace write_sweep

namespace write_sweep {

// The write routes whose walk-throughs attach no photo, and where the form keeps the
// group when a person attaches one: the walk's body with a group there (a complaint to
// the union, another kind than the walk's pay feedback on its path, as the app sends it).
struct WithPhoto {
    const char* path;
    const char* who;
    const char* pointer;
    Json body;  // null: the walk's own
};
const std::vector<WithPhoto>& bodiesWithAPhoto() {
    static const std::vector<WithPhoto> bodies = {
        {"vlhb/hr/LeaveApply_insertLeave.action", "A0001", "/leaveApplyB/affixGroupNo", nullptr},
        {"vlhb/hr/CardExceptApply_insertCardExcept.action", "A0001", "/cardExcept/affixGroupNo", nullptr},
        {"vlhb/hr/certificateApply_insertCashgiftApply.action", "A0001", "/cerB/affixNo", nullptr},
        {"vlhb/hr/Contribute_saveContributeUserInfo.action", "A0001", "/contributeUserInfo/affixGroupNo", nullptr},
        {"vlhb/party/partyComplaintRec_saveComplaint.action", "A0001", "/complain/affixGroupNo",
         Json{{"complain", {{"complainType", "A"}, {"isRealName", "Y"}, {"targetType", "B"}, {"targetScope", "宿舍"},
                            {"target", "三號樓"}, {"complainContent", "熱水不熱"}, {"affixGroupNo", "0"}}}}},
    };
    return bodies;
}

// Where the values of a body lie (JSON pointers, the body itself "" first), each object,
// list and scalar at every depth, in the body's order; of them, those `keep` keeps.
std::vector<std::string> valuePointers(const Json& body, const std::function<bool(const Json& value)>& keep) {
    std::vector<std::string> at;
    const std::function<void(const Json&, const std::string&)> walk = [&](const Json& value, const std::string& here) {
        if (keep(value)) at.push_back(here);
        if (value.is_object()) {
            for (const auto& [key, inner] : value.items()) walk(inner, here + "/" + key);
        } else if (value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i) walk(value[i], here + "/" + std::to_string(i));
        }
    };
    walk(body, "");
    return at;
}

// Where each scalar of a body lies: the texts of digits or none first, as a group number
// is one, then the rest.
std::vector<std::string> scalarPointers(const Json& body) {
    const auto digits = [](const Json& v) {
        return v.is_string() && v.get<std::string>().find_first_not_of("0123456789") == std::string::npos;
    };
    std::vector<std::string> first = valuePointers(body, digits);
    const auto rest = valuePointers(body, [&](const Json& v) { return v.is_number() || (v.is_string() && !digits(v)); });
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

// The record of `userNo` that names `group`, of any kind: its kind, or empty.
std::string kindNaming(const Sandbox& server, const std::string& userNo, const std::string& group) {
    std::string kind;
    server.photoGroupBackers().visitAll(userNo, [&](const PhotoGroupBackers::Backer& backer, const std::string& named) {
        if (named == group) kind = backer.kind;
    });
    return kind;
}

constexpr const char* kFrozenGroup = "申請已提交，附件不能再更改！";
constexpr const char* kGroupBacksAnother = "該附件已用於其他申請！";

// A used ware order of hers, for a review: the walk's own was used by the till.
std::string usedOrderOf(Sandbox& server, const std::string& token) {
    const Json listed = parseJson(test::postToSandbox(server, "grouponAu/MyOrder_queryOrders.action", token,
                                                      Json{{"page", 1}, {"pageSize", 100}, {"state", "3"}}).body)
                            .value_or(Json());
    for (const Json& order : listed.value("orders", Json::array()))
        if (jsonText(order, "state") == "3" && jsonText(order, "sourceType") == "A") return jsonText(order, "orderNo");
    return std::string();
}

// A write route found naming a photo group: the body that names one there.
struct Found {
    RecordedRequest write;
    Json body;  // fresh, the group's place holding "GROUP"
    std::string pointer;
    std::string kind;
    Json answered;  // what the probe that found it was answered
    // An edit: the found add whose record it names, filed first, and whose answer fills in
    // the ids and values of the edit's body.
    std::optional<std::size_t> edits;
};

// The edit's `body` naming the record an add answered with `added`: each scalar whose key
// the answer holds takes the answer's value (the record as stored, so the edit passes its
// checks), the group's `groupKey` aside.
Json filledFrom(Json body, const Json& added, const std::string& groupKey) {
    if (body.is_object()) {
        for (auto& [key, inner] : body.items()) {
            if (inner.is_object() || inner.is_array()) inner = filledFrom(inner, added, groupKey);
            else if (key != groupKey)
                if (Json value = findAnywhere(added, key); !value.is_null() && !value.is_object() && !value.is_array())
                    inner = value;
        }
    } else if (body.is_array()) {
        for (Json& inner : body) inner = filledFrom(inner, added, groupKey);
    }
    return body;
}

// Whether an edit's `body` names a record by an id the answer `added` holds.
bool namesARecordOf(const Json& body, const Json& added) {
    bool names = false;
    const std::function<void(const Json&)> walk = [&](const Json& value) {
        if (value.is_object()) {
            for (const auto& [key, inner] : value.items()) {
                if (inner.is_object() || inner.is_array()) walk(inner);
                else if (key.ends_with("Id") && !findAnywhere(added, key).is_null()) names = true;
            }
        } else if (value.is_array()) {
            for (const Json& inner : value) walk(inner);
        }
    };
    walk(body);
    return names;
}

// Where an object of a body lies, the body itself first.
std::vector<std::string> objectPointers(const Json& body) {
    return valuePointers(body, [](const Json& v) { return v.is_object(); });
}

// Sends `f` to `server` for `token` with `group` in the group's place: an edit fills in the
// record its add answered with `added`. The body sent goes to `sent`.
Answer sendNaming(Sandbox& server, const std::string& token, const Found& f, const std::string& group,
                  const Json& added, Json* sent = nullptr) {
    Json body = f.edits ? filledFrom(f.body, added, f.pointer.substr(f.pointer.rfind('/') + 1)) : f.body;
    body[Json::json_pointer(f.pointer)] = group;
    if (f.write.path == "vlhb/grouponAu/MyOrder_insertWaresCommets.action")
        body["waresCommets"]["orderNo"] = usedOrderOf(server, token);
    Request r;
    r.method = "POST";
    r.path = f.write.path;
    r.headers.emplace("token", token);
    if (!f.write.body.is_null()) r.body = body.dump();
    else
        for (const auto& [key, value] : body.items()) r.params.emplace(key, jsonAsText(value));
    if (sent) *sent = body;
    return server.dispatch(std::move(r));
}


// The write requests the photo sweeps send: one a write route (`writes`), and ahead of them
// the bodies that attach a photo where the walks attach none, and her open cash gift 61001
// edited to a marriage registered 20 days before `today`.
std::vector<RecordedRequest> photoCandidates(std::vector<RecordedRequest> candidates,
                                             const std::vector<RecordedRequest>& recorded, long long today) {
    for (const WithPhoto& w : bodiesWithAPhoto()) {
        RecordedRequest r{w.path, true, w.who, "", w.body, Json::object(), 0};
        for (const RecordedRequest& walked : recorded)
            if (w.body.is_null() && walked.path == w.path && r.body.is_null()) r = walked;
        if (auto unreached = unreachedBodies().find(w.path); r.body.is_null() && unreached != unreachedBodies().end())
            r.body = unreached->second;
        EXPECT_TRUE(r.body.is_object()) << w.path << ": no walk sends it";
        if (!r.body.is_object()) continue;
        r.body[Json::json_pointer(w.pointer)] = "0";
        // Its days as the walk sent them: a card exception is of a seeded day of its own.
        r.day.clear();
        // Ahead of the walk's own: a probe of the walk's may use up what it files (the
        // day's exception, say).
        candidates.insert(candidates.begin(), r);
    }
    candidates.insert(candidates.begin(),
                      {"vlhb/hr/cashgiftApply_updateCashgift.action", true, "A0001", "",
                       Json{{"cashgiftB", {{"cashgiftApplyBId", 61001}, {"cashType", "1"}, {"spouseName", "陳美玲"},
                                           {"spouseId", "440301199105061234"},
                                           {"registDate", civilFromDays(today - 20) + "T00:00:00"}, {"appendix", "0"}}}},
                       Json::object(), 0});
    return candidates;
}

// How a record of each kind that backs photo groups is deleted, as the app deletes one:
// the route, the key naming the record, and the record's own key holding its id (the
// save's answer has it, else the body sent). A kind whose records are never deleted has
// no route: every kind of the backers has a row here, and the routes the table declares
// as deleting a kind are these.
struct Deleting {
    const char* kind;
    const char* path;  // null: never deleted
    const char* key;
    const char* recordKey;
};
const std::vector<Deleting>& deletingByKind() {
    static const std::vector<Deleting> rows = {
        {"leave drafts", "vlhb/hr/LeaveApply_deleteLeave.action", "leaveApplyHId", "leaveApplyHId"},
        {"card exception applications", "vlhb/hr/CardExceptApply_deleteCardExceptById.action", "cardExceptApplyBId",
         "cardExceptApplyBId"},
        {"certificate drafts", "vlhb/hr/certificateApply_deleteCertificateApplyByBId.action", "certificateApplyBId",
         "certificateApplyBId"},
        {"cash gift drafts", "vlhb/hr/cashgiftApply_deleteCashgiftApplyByBId.action", "cashgiftApplyBId",
         "cashgiftApplyBId"},
        {"open women's filings", "vlhb/hr/specialWomanApply_deleteWomanApplyByBId.action", "sepecialWomanApplyBId",
         "specialWomanApplyBId"},
        {"bed application drafts", "vlhb/party/womanZone_deleteRoomApplyInfoById.action", "roomApplyInfoId",
         "specialWroomApplyHId"},
        {"bank card drafts", "vlhb/hr/DebitCardApply_deleteDebitCard.action", "debitCardApplyHId", "debitCardApplyHId"},
        {"personal data drafts", "vlhb/hr/personalApply_deletePersonalApply.action", "personalInfoApplyBId",
         "personalInfoApplyBId"},
        {"contribution drafts", "vlhb/hr/Contribute_delContributeInfo.action", "keyword", "userContributeId"},
        // Filed as they are stored, and kept: HR and the union answer them.
        {"union complaints", nullptr, nullptr, nullptr},
        {"food complaints", nullptr, nullptr, nullptr},
        {"ware reviews", nullptr, nullptr, nullptr},
        // Her one profile stands as long as she is a member.
        {"dating profiles", nullptr, nullptr, nullptr},
    };
    return rows;
}

// The key a JSON pointer ends in.
std::string lastKeyOf(const std::string& pointer) { return pointer.substr(pointer.rfind('/') + 1); }

// Every write route whose record names a photo group, as the server's own table and books
// show it: each scalar of the route's body in turn names a fresh group of the employee's,
// and the route names one where a record of hers then backs it; an edit is sent on the
// record a found add files, its group at the add's key. For each, in a server of its own:
// another employee's group is refused in words and stays hers and open; her own group, a
// photo added and another deleted before it is sent, is taken; and once the record is
// filed (as it is stored, for a kind filed so; moved on by a way of its kind, for a draft)
// the group takes no upload and no delete. It claims the group as it names it: a group of
// hers that another record of hers backs is refused as backing it. Every route the table
// declares naming a group is reached, naming it under the key and for the kind declared,
// and every route found naming one is declared so; every kind that backs a group is met.
TEST_F(WriteSweepTest, EveryRouteNamingAPhotoGroupClaimsItAsHersAndFreezesItOnceFiled) {
    const auto roles = sandbox->photoGroupRoutes();
    SweepSetting setting = learnSetting([this](const RecordedRequest& r, const Json& b) { return dispatch(r, b); }, today);
    const auto freshValues = freshValuesByRoute(setting);
    const std::vector<RecordedRequest> candidates = photoCandidates(oneWritePerRoute(), recorded, today);
    std::vector<Found> found;
    std::set<std::string> probed, foundPaths;
    // Typed values of their form's length (a WeChat id of six characters at least).
    std::size_t n = 1 << 20;
    std::map<std::string, std::string> probeGroup;  // userNo -> her group the probes name
    for (const RecordedRequest& write : candidates) {
        if (write.userNo.empty() || write.files || write.path.find("/resources/") != std::string::npos) continue;
        if (foundPaths.count(write.path) || !probed.insert(write.path + " " + bodyOf(write).dump()).second) continue;
        sessions.clear();
        FreshRequest made{freshBody(bodyOf(write), n), {}};
        if (auto it = freshValues.find(write.path); it != freshValues.end()) it->second(made, write, bodyOf(write), n, 0);
        ++n;
        // The fresh body, then the walk's own as it sent it (an edit of a seeded record
        // keeps its names and days).
        // Where the table says the route names a group first, in each object of the body
        // (a walk that attached no photo sends no group there), then each scalar in turn.
        std::vector<std::pair<Json, std::string>> probes;
        const auto role = roles.find(write.path);
        for (const Json& variant : {made.body, write.body.is_null() ? write.form : write.body}) {
            if (role != roles.end() && role->second.act == PhotoGroupRole::Act::Names)
                for (const std::string& object : objectPointers(variant))
                    probes.emplace_back(variant, object + "/" + role->second.key);
            for (const std::string& pointer : scalarPointers(variant)) probes.emplace_back(variant, pointer);
        }
        for (const auto& [variant, pointer] : probes) {
            std::string& group = probeGroup[write.userNo];
            if (group.empty() || !kindNaming(*sandbox, write.userNo, group).empty() ||
                test::postToSandbox(*sandbox, "hr/queryAffix.action", token(write.userNo), Json{{"affixGroupNo", group}})
                        .body.find("affixId") == std::string::npos)
                group = test::uploadPicture(*sandbox, token(write.userNo));
            ASSERT_FALSE(group.empty()) << write.userNo << ": no photo group";
            Json body = variant;
            body[Json::json_pointer(pointer)] = group;
            if (write.path == "vlhb/grouponAu/MyOrder_insertWaresCommets.action")
                body["waresCommets"]["orderNo"] = usedOrderOf(*sandbox, token(write.userNo));
            const Json answered = parseJson(dispatch(write, body).second).value_or(Json());
            if (std::string kind = kindNaming(*sandbox, write.userNo, group); !kind.empty()) {
                body[Json::json_pointer(pointer)] = "GROUP";
                found.push_back({write, body, pointer, kind, answered});
                foundPaths.insert(write.path);
                break;
            }
        }
    }
    // The edits: a write route not found so far that names a record by an id a found add
    // answers with, sent in a server of its own on the record that add files there, its
    // group at the add's key in each object of its body in turn.
    const std::size_t adds = found.size();
    for (const RecordedRequest& write : candidates) {
        if (write.userNo.empty() || write.files || foundPaths.count(write.path)) continue;
        for (std::size_t a = 0; a < adds && !foundPaths.count(write.path); ++a) {
            const Found add = found[a];  // a copy: an edit found joins the list
            if (add.write.userNo != write.userNo ||
                !namesARecordOf(write.body.is_null() ? write.form : write.body, add.answered))
                continue;
            Sandbox server(Sandbox::defaultDataDir());
            const std::string mine = server.issueSession(write.userNo);
            const Answer filed = sendNaming(server, mine, add, test::uploadPicture(server, mine), Json());

            const Json added = parseJson(filed.body).value_or(Json());
            const Json own = write.body.is_null() ? write.form : write.body;
            if (filed.status != 200 || !namesARecordOf(own, added)) continue;
            const std::string key = add.pointer.substr(add.pointer.rfind('/') + 1);
            for (const std::string& object : objectPointers(own)) {
                Found edit{write, own, object + "/" + key, add.kind, Json(), a};
                const std::string group = test::uploadPicture(server, mine);
                sendNaming(server, mine, edit, group, added);
                if (kindNaming(server, write.userNo, group) == add.kind) {
                    edit.body[Json::json_pointer(edit.pointer)] = "GROUP";
                    found.push_back(edit);
                    foundPaths.insert(write.path);
                    break;
                }
            }
        }
    }
    // The table's word and what the sweep found agree, route by route.
    for (const auto& [path, role] : roles) {
        if (role.act != PhotoGroupRole::Act::Names) continue;
        const std::string& route = path;
        const auto f = std::find_if(found.begin(), found.end(), [&](const Found& f) { return f.write.path == route; });
        if (f == found.end()) {
            ADD_FAILURE() << path << ": names a photo group of " << role.kind << " under \"" << role.key
                          << "\", and the sweep never got one of hers taken there";
            continue;
        }
        EXPECT_EQ(f->kind, role.kind) << path;
        EXPECT_EQ(lastKeyOf(f->pointer), role.key) << path << " names its group at " << f->pointer;
    }
    for (const Found& f : found) {
        const auto role = roles.find(f.write.path);
        EXPECT_TRUE(role != roles.end() && role->second.act == PhotoGroupRole::Act::Names)
            << f.write.path << ": names a photo group of " << f.kind << " at " << f.pointer
            << ", and the route table does not say so";
    }
    std::set<std::string> kindsMet;
    for (const Found& f : found) kindsMet.insert(f.kind);
    for (const std::string& kind : sandbox->photoGroupBackers().kinds())
        EXPECT_TRUE(kindsMet.count(kind)) << kind << ": backs photo groups, and no write route the sweep sends names one";

    for (const Found& f : found) {
        const std::string& who = f.write.userNo;
        SCOPED_TRACE(f.write.path + " " + f.pointer + " (" + f.kind + ", " + who + ")");
        Sandbox server(Sandbox::defaultDataDir());
        const std::string mine = server.issueSession(who);
        const std::string other = who == "A0001" ? "A0002" : "A0001";
        const std::string theirs = server.issueSession(other);
        // An edit names the record its add files first, with a group of hers.
        Json added, sent;
        if (f.edits) {
            const Answer filed = sendNaming(server, mine, found[*f.edits], test::uploadPicture(server, mine), Json());
            ASSERT_EQ(filed.status, 200) << found[*f.edits].write.path << ": " << excerpt(filed.body);
            added = parseJson(filed.body).value_or(Json());
        }
        const auto send = [&](const std::string& group) { return sendNaming(server, mine, f, group, added, &sent); };
        const auto photosOf = [&](const std::string& token, const std::string& group) {
            return parseJson(test::postToSandbox(server, "hr/queryAffix.action", token, Json{{"affixGroupNo", group}}).body)
                .value_or(Json())
                .value("fileInfoList", Json::array());
        };
        const auto addPhoto = [&](const std::string& token, const std::string& group) {
            Request r;
            r.method = "POST";
            r.path = "vlhb/hr/permissionImgUpload.action";
            r.headers.emplace("token", token);
            r.params.emplace("affixGroupNo", group);
            r.files.push_back({"file", "照片.jpg", "image/jpeg", test::samplePicture()});
            return server.dispatch(std::move(r));
        };
        const auto deleteFirst = [&](const std::string& token, const std::string& group) {
            const Json photos = photosOf(token, group);
            if (photos.empty()) return Answer::refusal("no photo in " + group);
            return test::postToSandbox(server, "hr/deleteImg.action", token, Json{{"keyword", photos[0]["affixId"]}});
        };
        const auto refusalOf = [](const Answer& a) { return jsonText(parseJson(a.body).value_or(Json()), "errormessage"); };

        // Another employee's group: refused in words, backing nothing of hers, and still
        // open to its owner.
        const std::string others = test::uploadPicture(server, theirs);
        const Answer foreign = send(others);
        EXPECT_TRUE(shownInWords(foreign.status, foreign.body)) << foreign.status << " " << excerpt(foreign.body);
        EXPECT_EQ(kindNaming(server, who, others), "");
        EXPECT_EQ(addPhoto(theirs, others).status, 200);
        EXPECT_EQ(photosOf(theirs, others).size(), 2u);

        // A group of hers another record of hers backs (filed by another route, or as
        // another employee files it, where she files by no other): refused as backing
        // it, and still that record's.
        const std::string backed = test::uploadPicture(server, mine);
        std::string backer;
        for (bool hers : {true, false})
            for (const Found& other : found) {
                if (!backer.empty() || other.edits || other.write.path == f.write.path || (other.write.userNo == who) != hers)
                    continue;
                sendNaming(server, mine, other, backed, Json());
                backer = kindNaming(server, who, backed);
            }
        if (backer.empty()) {
            ADD_FAILURE() << "no other route files a record of " << who << "'s on a group of hers";
        } else {
            const Answer twice = send(backed);
            EXPECT_EQ(refusalOf(twice), kGroupBacksAnother) << "a group her " << backer << " backs: " << twice.status << " "
                                                            << excerpt(twice.body);
            EXPECT_EQ(kindNaming(server, who, backed), backer);
        }

        // Her own, a photo added and the first deleted before it is sent: taken.
        const std::string group = test::uploadPicture(server, mine);
        ASSERT_EQ(addPhoto(mine, group).status, 200);
        ASSERT_EQ(deleteFirst(mine, group).status, 200);
        const Answer taken = send(group);
        ASSERT_EQ(taken.status, 200) << excerpt(taken.body);
        ASSERT_EQ(kindNaming(server, who, group), f.kind);
        const auto filing = server.photoGroupBackers().filingOf(f.kind);
        ASSERT_TRUE(filing.has_value());
        if (*filing == PhotoGroupBackers::Filing::Never) {
            // A profile: her photos stay hers to change for as long as it stands.
            EXPECT_EQ(addPhoto(mine, group).status, 200);
            continue;
        }
        if (*filing == PhotoGroupBackers::Filing::WhenMoved) {
            // A draft: its photos are hers to change until she sends it on.
            EXPECT_EQ(addPhoto(mine, group).status, 200);
            // Each way on in turn until one takes it.
            std::vector<std::pair<EmployeeLedger::LoopRoute, LoopStep>> ways;
            const auto loop = server.ledger().loopOf(f.kind);
            if (auto steps = loopSteps().find(f.kind); steps != loopSteps().end())
                for (std::size_t w = 1; w < loop.size(); ++w)
                    if (auto step = steps->second.find(loop[w].path); step != steps->second.end())
                        ways.emplace_back(loop[w], step->second);
            if (auto move = movesOutsideTheLedger().find(f.kind); move != movesOutsideTheLedger().end())
                ways.push_back(move->second);
            if (ways.empty()) {
                ADD_FAILURE() << f.kind << ": a draft, and no step moves it on";
                continue;
            }
            // The record as the save answered it, else as the edit's add did.
            Json moving = parseJson(taken.body).value_or(Json());
            if (f.edits) moving = Json{{"saved", moving}, {"added", added}};
            std::string refusals;
            bool moved = false;
            for (const auto& [way, step] : ways) {
                const Json body = wayBody(server, mine, way, step, Json::object(), moving, sent);
                const Answer answer = test::postToSandbox(server, way.path.substr(std::string("vlhb/").size()), mine, body);
                if ((moved = answer.status == 200)) break;
                refusals += wayName(way) + ": " + excerpt(answer.body) + "; ";
            }
            ASSERT_TRUE(moved) << "no way on took it: " << refusals;
        }
        const std::size_t held = photosOf(mine, group).size();
        EXPECT_GE(held, 1u);
        EXPECT_EQ(refusalOf(addPhoto(mine, group)), kFrozenGroup);
        EXPECT_EQ(refusalOf(deleteFirst(mine, group)), kFrozenGroup);
        EXPECT_EQ(photosOf(mine, group).size(), held);
    }
}


// A record's photo group goes with it: for every kind the table declares a delete of, in a
// server of its own, a record is saved naming a new group of hers by a route the table
// says names one of the kind (under the key it declares), then deleted as the app
// deletes it; its group lists no photo after, backs nothing, and counts against her bound
// of groups no more. Every kind of the backers has a row saying whether and how its
// records are deleted, and the table's deletes are the rows', or fail by name.
TEST_F(WriteSweepTest, EveryDeletedRecordTakesItsPhotoGroupWithIt) {
    const auto roles = sandbox->photoGroupRoutes();
    std::map<std::string, const Deleting*> rows;
    for (const Deleting& row : deletingByKind()) rows[row.kind] = &row;
    for (const std::string& kind : sandbox->photoGroupBackers().kinds())
        EXPECT_TRUE(rows.count(kind)) << kind << ": backs photo groups, and no row says whether or how its records are deleted";
    for (const auto& [path, role] : roles)
        if (role.act == PhotoGroupRole::Act::Deletes)
            EXPECT_TRUE(rows.count(role.kind) && rows[role.kind]->path && rows[role.kind]->path == path)
                << path << ": deletes " << role.kind << ", and no row says so";
    for (const Deleting& row : deletingByKind()) {
        if (!row.path) continue;
        const auto role = roles.find(row.path);
        EXPECT_TRUE(role != roles.end() && role->second.act == PhotoGroupRole::Act::Deletes && role->second.kind == row.kind)
            << row.kind << ": deleted by " << row.path << ", and the route table does not say so";
    }

    SweepSetting setting = learnSetting([this](const RecordedRequest& r, const Json& b) { return dispatch(r, b); }, today);
    const auto freshValues = freshValuesByRoute(setting);
    const std::vector<RecordedRequest> candidates = photoCandidates(oneWritePerRoute(), recorded, today);
    std::size_t n = 1 << 21;
    for (const auto& [deletePath, deleteRole] : roles) {
        if (deleteRole.act != PhotoGroupRole::Act::Deletes || !rows.count(deleteRole.kind)) continue;
        const Deleting& row = *rows[deleteRole.kind];
        const std::string& kind = deleteRole.kind;
        SCOPED_TRACE(kind + " (" + deletePath + ")");
        Sandbox server(Sandbox::defaultDataDir());
        std::map<std::string, std::string> tokens;
        const auto tokenOf = [&](const std::string& who) -> const std::string& {
            std::string& held = tokens[who];
            if (held.empty()) held = server.issueSession(who);
            return held;
        };
        const auto groupsOf = [&](const std::string& who) { return server.ledger().count(who, "attachment groups"); };
        bool lived = false;
        for (const RecordedRequest& write : candidates) {
            const auto role = roles.find(write.path);
            if (lived || write.userNo.empty() || role == roles.end() || role->second.act != PhotoGroupRole::Act::Names ||
                role->second.kind != kind)
                continue;
            const std::string& who = write.userNo;
            FreshRequest made{freshBody(bodyOf(write), n), {}};
            if (auto it = freshValues.find(write.path); it != freshValues.end()) it->second(made, write, bodyOf(write), n, 0);
            ++n;
            for (const Json& variant : {made.body, write.body.is_null() ? write.form : write.body}) {
                for (const std::string& object : objectPointers(variant)) {
                    if (lived) break;
                    const std::size_t before = groupsOf(who);
                    const std::string group = test::uploadPicture(server, tokenOf(who));
                    ASSERT_FALSE(group.empty()) << who << ": no photo group";
                    ASSERT_EQ(groupsOf(who), before + 1);
                    Json body = variant;
                    body[Json::json_pointer(object + "/" + role->second.key)] = group;
                    Request r;
                    r.method = "POST";
                    r.path = write.path;
                    r.headers.emplace("token", tokenOf(who));
                    if (!write.body.is_null()) r.body = body.dump();
                    else
                        for (const auto& [key, value] : body.items()) r.params.emplace(key, jsonAsText(value));
                    const Answer saved = server.dispatch(std::move(r));
                    if (kindNaming(server, who, group) != kind) continue;
                    lived = true;
                    SCOPED_TRACE("saved by " + write.path + " (" + who + ")");
                    Json id = findAnywhere(parseJson(saved.body).value_or(Json()), row.recordKey);
                    if (id.is_null()) id = findAnywhere(body, row.recordKey);
                    ASSERT_FALSE(id.is_null()) << "the save names no " << row.recordKey << ": " << excerpt(saved.body);
                    const Answer deleted = test::postToSandbox(server, deletePath.substr(std::string("vlhb/").size()),
                                                               tokenOf(who), Json{{row.key, id}});
                    ASSERT_EQ(deleted.status, 200) << excerpt(deleted.body);
                    const Json listed = parseJson(test::postToSandbox(server, "hr/queryAffix.action", tokenOf(who),
                                                                      Json{{"affixGroupNo", group}}).body)
                                            .value_or(Json());
                    EXPECT_EQ(listed.value("fileInfoList", Json::array()).size(), 0u)
                        << "the deleted record's group still lists its photos: " << excerpt(listed.dump());
                    EXPECT_EQ(kindNaming(server, who, group), "");
                    EXPECT_EQ(groupsOf(who), before) << "the deleted record's group still counts against her";
                }
            }
        }
        EXPECT_TRUE(lived) << kind << ": no route the table says names its group saved a record of hers on one";
    }
}

// A name the server makes for an upload, nobody can guess (a run of at least sixteen hex
// digits), with the run as "#": two names of one kind share their shape. Empty for a text
// that holds no such run.
std::string uploadNameShape(const std::string& text) {
    std::string shape;
    bool named = false;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = i;
        while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end]))) ++end;
        if (end - i >= 16) {
            shape += '#';
            named = true;
        } else if (end == i) {
            shape += text[end++];
        } else {
            shape.append(text, i, end - i);
        }
        i = end;
    }
    return named ? shape : std::string();
}

// Where the texts of `body` of shape `shape` lie.
std::vector<std::string> pointersShaped(const Json& body, const std::string& shape) {
    return valuePointers(body, [&](const Json& v) { return v.is_string() && uploadNameShape(v.get<std::string>()) == shape; });
}

// One field of a body broken as a careless or hostile client breaks it, the rest as the
// app sends them: a route's checks are each reached by a break of a field it reads.
struct FieldBreak {
    const char* name;
    // Breaks the value at `at`: false where the break does not fit it.
    std::function<bool(Json& body, const Json::json_pointer& at)> apply;
};
const std::vector<FieldBreak>& fieldBreaks() {
    static const std::vector<FieldBreak> all = {
        {"left out",
         [](Json& body, const Json::json_pointer& at) {
             Json& parent = body[at.parent_pointer()];
             if (parent.is_array()) parent.erase(std::stoul(at.back()));
             else parent.erase(at.back());
             return true;
         }},
        {"emptied",
         [](Json& body, const Json::json_pointer& at) {
             body[at] = "";
             return true;
         }},
        {"a text far past any column",
         [](Json& body, const Json::json_pointer& at) {
             if (body[at].is_structured()) return false;
             std::string text;
             for (std::size_t i = 0; i < kLongText; ++i) text += "長";
             body[at] = text;
             return true;
         }},
        {"of another type",
         [](Json& body, const Json::json_pointer& at) {
             body[at] = body[at].is_object() ? Json::array({"x"}) : Json{{"x", 1}};
             return true;
         }},
        {"a value no form offers",
         [](Json& body, const Json::json_pointer& at) {
             Json& v = body[at];
             if (v.is_number()) v = 987654321987654321LL;
             else if (v.is_string() && isDayText(v.get<std::string>())) v = kImpossibleDay + v.get<std::string>().substr(10);
             else if (v.is_string() && !v.get<std::string>().empty() &&
                      v.get<std::string>().find_first_not_of("0123456789.-") == std::string::npos)
                 v = kOutOfRange;
             else if (v.is_string()) v = "查無此項";
             else return false;
             return true;
         }},
    };
    return all;
}

// Where an upload comes from, for the sweeps below: a kind of the ledger an upload adds to
// (the kind's add route takes files), or an upload route that takes no login (its files held
// for a filing without one, by address and network); the walk's uploads of its route, the
// first making it and the later ones adding to it by the name the first answered.
struct UploadSource {
    std::string kind;  // empty: no login
    std::vector<RecordedRequest> uploads;
};

std::vector<UploadSource> WriteSweepTest::uploadSources() const {
    std::vector<UploadSource> sources;
    for (const std::string& kind : sandbox->ledger().kinds()) {
        const auto loop = sandbox->ledger().loopOf(kind);
        const auto walked = std::find_if(recorded.begin(), recorded.end(), [&](const RecordedRequest& r) {
            return !loop.empty() && r.path == loop[0].path && r.files > 0 && !r.userNo.empty();
        });
        if (walked != recorded.end()) sources.push_back({kind, {*walked}});
    }
    std::set<std::string> openUploads;
    for (const RecordedRequest& r : recorded)
        if (r.files > 0 && r.userNo.empty() && sandbox->isWriteRoute(r.path) && sandbox->isOpenRoute(r.path))
            openUploads.insert(r.path);
    for (const std::string& path : openUploads) {
        UploadSource source;
        for (const RecordedRequest& r : recorded)
            if (r.path == path && r.userNo.empty()) source.uploads.push_back(r);
        sources.push_back(source);
    }
    return sources;
}

std::vector<std::string> WriteSweepTest::freshUpload(const UploadSource& source, const std::string& userNo,
                                                     const std::string& peer) {
    static const SweepSetting none;  // the uploads' files need none of it
    static const auto freshValues = freshValuesByRoute(none);
    static const std::string picture = test::samplePicture();
    std::vector<std::string> names;
    for (RecordedRequest r : source.uploads) {
        r.userNo = userNo;
        FreshRequest made{bodyOf(r), {}};
        for (std::size_t i = 0; i < r.files; ++i) made.files.push_back({"file", "照片.jpg", "image/jpeg", picture});
        if (auto it = freshValues.find(r.path); it != freshValues.end()) it->second(made, r, bodyOf(r), 0, 0);
        // The later ones add to what the first made.
        if (!names.empty())
            for (const std::string& place : pointersShaped(made.body, uploadNameShape(names.front())))
                made.body[Json::json_pointer(place)] = names.front();
        auto [status, answer] = dispatch(r, made.body, std::move(made.files), peer);
        if (!names.empty()) continue;
        Json answered = parseJson(answer).value_or(Json());
        if (status == 200)
            eachValue(answered, [&names](Json& v) {
                if (v.is_string() && !uploadNameShape(v.get<std::string>()).empty()) names.push_back(v.get<std::string>());
            });
        if (names.empty()) break;
    }
    return names;
}

// A network of its own for each request without a login the sweeps send, so that the
// counts by address and network never refuse one.
std::string freshNetwork() {
    static std::size_t next = 0;
    ++next;
    return "10." + std::to_string(next / 250 % 250) + "." + std::to_string(next % 250) + ".1";
}

// An upload a filing takes out of its count goes with the record it files; a filing
// refused, by whatever rule, lets the upload go as well: the app uploads anew for each
// send, so nothing of a refused one may count against its person, nor stay served. Swept
// over the ledger's kinds an upload adds to (the kind's add route takes files) and the
// routes that file a kind of the ledger whose walk body names such an upload (a text
// shaped as the upload's answer names one): the walk's body is sent with a fresh upload
// named in it, and where the filing takes the upload out of its count, each field of the
// body broken in turn, the rest as the app sends them, with a fresh upload of its own
// named in it, leaves the count where it stood before that upload, and a refused one's
// upload is served no more. The breaks reach past the route's first check.
// A filing without a login (an open write route of the table whose walk body names what an
// open upload route answered) keeps the photos the person shows on screen for her next try:
// refused, by whatever rule, its upload is not filed and still takes the walk's next upload.
// Each filing is then sent as the app sends it, over and over, with fresh values and a fresh
// upload, till what its person already holds refuses it (a bound of her records, a month's
// limit): each such refusal lets its upload go as the others do.
TEST_F(WriteSweepTest, AnUploadAFilingTakesIsLetGoWhenTheFilingIsRefused) {
    // Turns of a filing as the app sends it: past every bound of a kind a filing adds (50 at
    // most) and a month's twenty.
    constexpr std::size_t kStateTurns = 60;
    std::set<std::string> filings;
    for (const std::string& kind : sandbox->ledger().kinds())
        if (const auto loop = sandbox->ledger().loopOf(kind); !loop.empty()) filings.insert(loop[0].path);
    const std::vector<RecordedRequest> writes = oneWritePerRoute();
    std::size_t takers = 0, openFilings = 0, n = 1 << 21;
    for (const UploadSource& source : uploadSources()) {
        const bool open = source.kind.empty();
        SCOPED_TRACE(open ? source.uploads[0].path : source.kind);
        const auto upload = [&](const std::string& userNo, const std::string& peer) {
            return freshUpload(source, userNo, peer);
        };
        // Whether the upload is served by the name its answer gives, as a voice is.
        const auto served = [&](const std::string& name) {
            Request r;
            r.method = "GET";
            r.path = "vlhb/resources/download/" + name;
            return sandbox->dispatch(std::move(r)).status == 200;
        };
        // Whether an upload without a login still takes the walk's upload that adds to it.
        const auto takesMore = [&](const std::string& name, const std::string& peer) {
            RecordedRequest r = source.uploads.back();
            Json body = bodyOf(r);
            const auto places = pointersShaped(body, uploadNameShape(name));
            if (source.uploads.size() < 2 || places.empty()) return false;
            for (const std::string& place : places) body[Json::json_pointer(place)] = name;
            return dispatch(r, body, {{"file", "照片.jpg", "image/jpeg", test::samplePicture()}}, peer).first == 200;
        };
        const auto learnt = upload(open ? "" : source.uploads[0].userNo, freshNetwork());
        if (learnt.empty()) {
            if (open) ADD_FAILURE() << "no fresh upload without a login";
            continue;
        }
        const std::string shape = uploadNameShape(learnt.front());
        for (const RecordedRequest& write : writes) {
            if (write.files || write.userNo.empty() != open) continue;
            if (open ? !sandbox->isOpenRoute(write.path) : !filings.count(write.path)) continue;
            const auto places = pointersShaped(bodyOf(write), shape);
            if (places.empty()) continue;
            SCOPED_TRACE(write.path);
            sessions.clear();
            const auto held = [&] { return open ? 0 : sandbox->ledger().count(write.userNo, source.kind); };
            // The body with a fresh upload named in its places, after `change`, from a network
            // of its own: the count before the upload, the upload's name (empty when none
            // came), the answer, and the network.
            const auto sendNaming = [&](const std::function<void(Json&)>& change) {
                const std::size_t before = held();
                const std::string peer = open ? freshNetwork() : std::string();
                const auto names = upload(write.userNo, peer);
                Json body = bodyOf(write);
                change(body);
                for (const std::string& place : places)
                    if (!names.empty()) body[Json::json_pointer(place)] = names.front();
                auto answered = dispatch(write, body, {}, peer);
                return std::make_tuple(before, names.empty() ? std::string() : names.front(), answered.first,
                                       answered.second, peer);
            };
            const auto [before, uploaded, status, answer, network] = sendNaming([](Json&) {});
            ASSERT_FALSE(uploaded.empty()) << "no fresh upload for " << write.userNo;
            // A filing that keeps the upload counted (a photo group stays hers) or that the
            // sweep cannot get taken says nothing here; one without a login is taken.
            if (open) {
                EXPECT_EQ(status, 200) << "the walk's filing without a login, refused: " << excerpt(answer);
                if (status != 200) continue;
                ++openFilings;
            } else if (status != 200 || held() != before) {
                continue;
            } else {
                ++takers;
            }
            const bool servesUploads = served(uploaded);
            // What a refused filing must have let go of its upload.
            const auto expectLetGo = [&](std::size_t countedBefore, const std::string& fresh, const std::string& peer) {
                if (open) {
                    EXPECT_TRUE(takesMore(fresh, peer)) << "the refused filing's upload is filed with nothing";
                    return;
                }
                EXPECT_EQ(held(), countedBefore) << "its upload still counts against " << write.userNo;
                if (servesUploads) EXPECT_FALSE(served(fresh)) << "the refused filing's upload is still served";
            };
            std::set<std::string> refusals;
            // The upload's places (and what holds them) stay as they are: a body that names
            // no upload holds none.
            for (const std::string& field : valuePointers(bodyOf(write), [](const Json&) { return true; })) {
                if (std::any_of(places.begin(), places.end(),
                                [&](const std::string& place) { return (place + "/").starts_with(field + "/"); }))
                    continue;
                for (const FieldBreak& broken : fieldBreaks()) {
                    Json brokenBody = bodyOf(write);
                    if (!broken.apply(brokenBody, Json::json_pointer(field))) continue;
                    const auto [countedBefore, fresh, brokenStatus, brokenAnswer, peer] =
                        sendNaming([&](Json& body) { body = brokenBody; });
                    SCOPED_TRACE(field + " " + broken.name + ": answered " + std::to_string(brokenStatus) + " " +
                                 excerpt(brokenAnswer));
                    ASSERT_FALSE(fresh.empty()) << "no fresh upload";
                    if (!open) EXPECT_EQ(held(), countedBefore) << "its upload still counts against " << write.userNo;
                    if (brokenStatus == 200) continue;
                    refusals.insert(jsonText(parseJson(brokenAnswer).value_or(Json()), "errormessage"));
                    expectLetGo(countedBefore, fresh, peer);
                }
            }
            EXPECT_GT(refusals.size(), 1u) << "the breaks reach one check only";
            // Her own state: the filing as the app sends it, fresh each time, and each turn's
            // days a month on from the last's (a year round), so that a month's limit is not all
            // that what she holds meets: every refusal lets its upload go.
            std::set<std::string> stateRefusals;
            for (std::size_t turn = 0; turn < kStateTurns; ++turn) {
                const auto [countedBefore, fresh, turnStatus, turnAnswer, peer] = sendNaming([&](Json& body) {
                    body = freshBody(body, n++);
                    moveDays(body, 30 * static_cast<long long>(turn % 12));
                });
                SCOPED_TRACE("as the app sends it, turn " + std::to_string(turn) + ": answered " +
                             std::to_string(turnStatus) + " " + excerpt(turnAnswer));
                ASSERT_FALSE(fresh.empty()) << "no fresh upload";
                if (turnStatus == 200) continue;
                EXPECT_TRUE(shownInWords(turnStatus, turnAnswer));
                stateRefusals.insert(jsonText(parseJson(turnAnswer).value_or(Json()), "errormessage"));
                expectLetGo(countedBefore, fresh, peer);
            }
            EXPECT_FALSE(stateRefusals.empty())
                << kStateTurns << " filings as the app sends them, and what she holds never refused one";
        }
    }
    EXPECT_GT(takers, 0u) << "no filing of the walk-throughs takes an upload out of its count";
    EXPECT_GT(openFilings, 0u) << "no filing without a login of the walk-throughs names an upload";
}

// The ids a stored record is named by: each key of the record as answered that ends in
// "Id" and holds a whole number, or its digits.
Json idsOf(const Json& record) {
    Json ids = Json::object();
    if (!record.is_object()) return ids;
    for (const auto& [key, value] : record.items()) {
        const bool digits = value.is_string() && !value.get<std::string>().empty() &&
                            value.get<std::string>().find_first_not_of("0123456789") == std::string::npos;
        if (key.ends_with("Id") && (value.is_number_integer() || digits)) ids[key] = value;
    }
    return ids;
}

// The ids of the first object of an answer, at any depth, that holds one: the record a
// filing answered with.
Json answeredIds(const Json& answer) {
    if (Json ids = idsOf(answer); !ids.empty()) return ids;
    if (answer.is_structured())
        for (const Json& inner : answer)
            if (Json ids = answeredIds(inner); !ids.empty()) return ids;
    return Json::object();
}

// The rows of an answer that hold one of `ids` (key and value), the outermost of each (a row
// holds its entries), each as its text under "<the id> <where> <its turn among them>": a
// row added beside them moves none.
void rowsNamed(const Json& answer, const Json& ids, const std::string& where, std::map<std::string, std::string>& rows) {
    for (const auto& [key, value] : ids.items()) {
        std::vector<std::string> outer;
        for (const std::string& at : valuePointers(answer, [](const Json& v) { return v.is_object(); })) {
            const Json& row = answer[Json::json_pointer(at)];
            if (!row.contains(key) || jsonAsText(row[key]) != jsonAsText(value)) continue;
            if (std::any_of(outer.begin(), outer.end(), [&](const std::string& o) { return (at + "/").starts_with(o + "/"); }))
                continue;
            outer.push_back(at);
            rows[key + "=" + jsonAsText(value) + " " + where + " #" + std::to_string(outer.size())] = row.dump();
        }
    }
}

// Every value of `body` set at every depth to the record's `ids`: each object of it names
// the record by each of them.
void nameEverywhere(Json& body, const Json& ids) {
    if (body.is_object()) {
        for (auto& [key, inner] : body.items()) nameEverywhere(inner, ids);
        for (const auto& [key, value] : ids.items()) body[key] = value;
    } else if (body.is_array()) {
        for (Json& inner : body) nameEverywhere(inner, ids);
    }
}

// A write without a login only ever adds. Each employee the walks log in as files a record of
// each kind of the ledger by the walk's add (as far as her data lets her); then every write
// route of the table that takes no login is sent as its walk sends it (with a fresh upload
// where it names one, from a network of its own) naming her records by every id they were
// answered with, at every depth of the body, and naming her by number where the walk names
// its own employee, or naming that employee still. Every record stays as her screens read
// it, byte for byte, and the employee the body names gets at most one record more, no other
// any.
TEST_F(WriteSweepTest, AWriteWithoutALoginNamingStoredRecordsLeavesThemAsTheyWere) {
    SweepSetting setting = learnSetting([this](const RecordedRequest& r, const Json& b) { return dispatch(r, b); }, today);
    std::set<std::string> employees;
    for (const RecordedRequest& r : recorded)
        if (!r.userNo.empty()) employees.insert(r.userNo);
    for (const std::string& who : employees) {
        setting.photoGroups[who] = test::uploadPicture(*sandbox, token(who));
        for (int i = 0; i < 12; ++i) setting.unusedGroups[who].push_back(test::uploadPicture(*sandbox, token(who)));
    }
    const auto freshValues = freshValuesByRoute(setting);
    std::map<std::string, std::vector<Json>> records;  // employee -> the ids of each of her records
    std::size_t n = 1 << 22;
    for (const std::string& kind : sandbox->ledger().kinds()) {
        const auto loop = sandbox->ledger().loopOf(kind);
        if (loop.empty()) continue;
        for (const std::string& who : employees)
            for (RecordedRequest add : recorded) {
                if (add.path != loop[0].path || add.userNo.empty() || add.files) continue;
                add.userNo = who;
                FreshRequest made{freshBody(bodyOf(add), n), {}};
                if (auto it = freshValues.find(add.path); it != freshValues.end()) it->second(made, add, bodyOf(add), n, n);
                ++n;
                auto [status, answer] = dispatch(add, made.body);
                const Json ids = answeredIds(parseJson(answer).value_or(Json()));
                if (status != 200 || ids.empty()) continue;
                records[who].push_back(ids);
                break;
            }
    }
    // Her records as her screens show them: each read route the walks send, as she reads it.
    std::map<std::string, RecordedRequest> reads;
    for (const RecordedRequest& r : recorded)
        if (!r.userNo.empty() && !r.files && !sandbox->isWriteRoute(r.path) && r.path.find("/resources/") == std::string::npos)
            reads.emplace(r.path, r);
    // Where her records show: the reads whose answers hold one.
    std::map<std::string, std::set<std::string>> showing;
    const auto shown = [&](const std::string& who) {
        std::map<std::string, std::string> rows;
        for (const auto& [path, read] : reads) {
            if (showing.count(who) && !showing[who].count(path)) continue;
            const Json answer = sandbox->answerAs(who, path, bodyOf(read));
            for (const Json& ids : records[who]) rowsNamed(answer, ids, path, rows);
        }
        return rows;
    };
    std::map<std::string, std::map<std::string, std::string>> before;
    for (const std::string& who : employees) {
        before[who] = shown(who);
        showing[who];
        for (const auto& [row, text] : before[who])
            for (const auto& [path, read] : reads)
                if (row.find(" " + path + " #") != std::string::npos) showing[who].insert(path);
    }
    EXPECT_GT(before["A0002"].size(), 0u) << "none of A0002's records shows on her screens";
    // The upload a filing without a login names, and where.
    const auto sources = uploadSources();
    const auto openSource = std::find_if(sources.begin(), sources.end(), [](const UploadSource& s) { return s.kind.empty(); });
    ASSERT_NE(openSource, sources.end()) << "no upload without a login in the walks";
    const auto learnt = freshUpload(*openSource, "", freshNetwork());
    ASSERT_FALSE(learnt.empty()) << "no fresh upload without a login";
    std::size_t sent = 0;
    for (RecordedRequest write : oneWritePerRoute()) {
        if (write.files || !sandbox->isOpenRoute(write.path) || write.path.find("/resources/") != std::string::npos)
            continue;
        SCOPED_TRACE(write.path);
        write.userNo.clear();  // sent without a login, whoever the walk was
        const auto places = pointersShaped(bodyOf(write), uploadNameShape(learnt.front()));
        // The employee the walk's body names by number, if any.
        std::string walker;
        Json walked = bodyOf(write);
        eachValue(walked, [&](Json& v) {
            if (walker.empty() && v.is_string() && employees.count(v.get<std::string>())) walker = v.get<std::string>();
        });
        for (const std::string& who : employees) {
            std::set<std::string> named{who};
            if (!walker.empty()) named.insert(walker);
            for (const std::string& number : named) {
                SCOPED_TRACE(who + "'s records, named with " + number);
                Json body = bodyOf(write);
                if (!walker.empty())
                    eachValue(body, [&](Json& v) {
                        if (v.is_string() && v.get<std::string>() == walker) v = number;
                    });
                for (const Json& ids : records[who]) nameEverywhere(body, ids);
                const std::string peer = freshNetwork();
                if (!places.empty())
                    if (const auto names = freshUpload(*openSource, "", peer); !names.empty())
                        for (const std::string& place : places) body[Json::json_pointer(place)] = names.front();
                std::map<std::string, std::map<std::string, std::size_t>> counts;
                for (const std::string& anyone : employees) counts[anyone] = ledgerCounts(*sandbox, anyone);
                dispatch(write, body, {}, peer);
                ++sent;
                for (const std::string& anyone : employees) {
                    std::size_t added = 0;
                    for (const auto& [kind, count] : ledgerCounts(*sandbox, anyone))
                        added += count > counts[anyone][kind] ? count - counts[anyone][kind] : 0;
                    EXPECT_LE(added, anyone == number ? 1u : 0u) << anyone << " got " << added << " records more";
                }
            }
        }
        for (const std::string& who : employees) {
            const auto after = shown(who);
            for (const auto& [row, text] : before[who]) {
                const auto now = after.find(row);
                EXPECT_TRUE(now != after.end() && now->second == text)
                    << who << "'s record " << row << " was " << excerpt(text, 400) << ", now "
                    << (now == after.end() ? std::string("gone") : excerpt(now->second, 400));
            }
            before[who] = after;
        }
    }
    EXPECT_GT(sent, 0u) << "no write route of the table takes no login";
}

}  // namespace write_sweep
