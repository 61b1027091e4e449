#include "sandbox/matchmaking/MeetingRoutes.h"

#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>

#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"

namespace hv::sandbox {

namespace {

constexpr int kZansPerDay = 10;
constexpr std::size_t kBatch = 6;

std::string gmtToday() {
    std::time_t now = std::time(nullptr);
    std::tm day{};
    gmtime_r(&now, &day);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &day);
    return text;
}

struct PairRequest {
    long long id = 0;
    std::string applyEmpNo, empNo, status;
};

class MeetingBook {
public:
    explicit MeetingBook(const Json& seed) {
        if (const Json* list = jsonFind(seed, "members"); list && list->is_array())
            for (const Json& member : *list) {
                Json m = member;
                if (const Json* images = jsonFind(member, "imgList"); images && images->is_array())
                    for (const Json& img : *images)
                        if (jsonText(img, "isCoverImg") == "Y") m["coverImgInfo"] = img;
                members_.push_back(std::move(m));
            }
        if (const Json* list = jsonFind(seed, "likes"); list && list->is_array())
            for (const Json& pair : *list)
                if (pair.is_array() && pair.size() == 2) likes_.insert({jsonAsText(pair[0]), jsonAsText(pair[1])});
        if (const Json* list = jsonFind(seed, "applicants"); list && list->is_array())
            for (const Json& person : *list) applicants_.push_back(person);
        readRequests(seed, "secretRequests", secrets_);
        readRequests(seed, "matches", matches_);
    }

    Answer top5(const std::string& viewer) {
        std::lock_guard lock(mutex_);
        Json girls = Json::array(), boys = Json::array();
        for (const char* sex : {"0", "1"}) {
            std::vector<const Json*> ranked;
            for (const Json& m : members_)
                if (jsonText(m, "sex") == sex) ranked.push_back(&m);
            std::stable_sort(ranked.begin(), ranked.end(),
                             [](const Json* a, const Json* b) { return jsonInt(*a, "likeNum") > jsonInt(*b, "likeNum"); });
            Json& out = std::string(sex) == "0" ? girls : boys;
            for (std::size_t i = 0; i < ranked.size() && i < 5; ++i) out.push_back(viewLocked(*ranked[i], viewer));
        }
        return Answer::json(Json{{"datMemberGirlList", girls}, {"datMemberBoyList", boys}});
    }

    Answer member(const std::string& viewer, const std::string& empNo) {
        std::lock_guard lock(mutex_);
        const Json* m = byEmpNoLocked(empNo);
        if (!m) return Answer::json(Json::object());
        return Answer::json(Json{{"datingMember", viewLocked(*m, viewer)}});
    }

    // The next few members other than the viewer, round the list.
    Answer batch(const std::string& viewer) {
        std::lock_guard lock(mutex_);
        std::vector<const Json*> others;
        for (const Json& m : members_)
            if (jsonText(m, "empNo") != viewer) others.push_back(&m);
        Json list = Json::array();
        for (std::size_t i = 0; i < others.size() && i < kBatch; ++i)
            list.push_back(viewLocked(*others[(batchStart_[viewer] + i) % others.size()], viewer));
        if (!others.empty()) batchStart_[viewer] = (batchStart_[viewer] + kBatch) % others.size();
        return Answer::json(Json{{"datMemberList", list}});
    }

    Answer like(const std::string& viewer, long long memberId) {
        std::lock_guard lock(mutex_);
        const Json* own = byEmpNoLocked(viewer);
        Json* m = byIdLocked(memberId);
        if (!own) return Answer::error(551, "請先維護個人信息！");
        if (!m) return Answer::error(551, "會員不存在！");
        const std::string target = jsonText(*m, "empNo");
        if (target == viewer) return Answer::error(551, "自己不能喜歡自己！");
        if (jsonText(*m, "sex") == jsonText(*own, "sex")) return Answer::error(551, "只能喜歡異性！");
        if (!likes_.insert({viewer, target}).second) return Answer::error(551, "已經喜歡過了！");
        return Answer::json(Json{{"success", true}});
    }

    Answer zan(const std::string& viewer, long long memberId) {
        std::lock_guard lock(mutex_);
        Json* m = byIdLocked(memberId);
        if (!m) return Answer::error(551, "會員不存在！");
        const std::string target = jsonText(*m, "empNo");
        if (target == viewer) return Answer::error(551, "自己不能給自己點讚！");
        int& count = zans_[{viewer, target, gmtToday()}];
        if (count >= kZansPerDay) return Answer::error(551, "每天最多點10個讚！");
        ++count;
        (*m)["likeNum"] = jsonInt(*m, "likeNum") + 1;
        return Answer::json(Json{{"success", true}});
    }

    Answer secretApply(const std::string& viewer, long long memberId) {
        std::lock_guard lock(mutex_);
        if (!byEmpNoLocked(viewer)) return Answer::error(551, "請先維護個人信息！");
        const Json* m = byIdLocked(memberId);
        if (!m) return Answer::error(551, "會員不存在！");
        const std::string target = jsonText(*m, "empNo");
        if (target == viewer) return Answer::error(551, "不能向自己發起請求！");
        if (findLocked(secrets_, viewer, target)) return Answer::error(551, "已發起過私密請求！");
        secrets_.push_back({nextId_++, viewer, target, "W"});
        return Answer::json(Json{{"success", true}});
    }

    // The requests of one kind as list rows, newest first: those the viewer received
    // ("type" "1") or sent ("2"), whatever else the body names. Each row carries the
    // picture and sex of the person it shows: the applicant of a received request, the
    // requested member of a sent one.
    Answer requestList(const std::string& viewer, bool secret, const Request& r) {
        std::lock_guard lock(mutex_);
        const bool received = r.param("type") == "1";
        std::vector<const PairRequest*> rows;
        const auto& list = secret ? secrets_ : matches_;
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if ((received ? it->empNo : it->applyEmpNo) == viewer) rows.push_back(&*it);
        auto [first, end] = r.pageSlice(rows.size());
        Json out = Json::array();
        for (std::size_t i = first; i < end; ++i) {
            const PairRequest& q = *rows[i];
            Json row = requestJson(q, secret ? "datingAuthorityId" : "datingFollowerId");
            row["applyEmpName"] = nameLocked(q.applyEmpNo);
            row["empName"] = nameLocked(q.empNo);
            const Json shown = personLocked(received ? q.applyEmpNo : q.empNo);
            for (const char* key : {"sex", "userImgPath", "coverImgInfo"})
                if (const Json* v = jsonFind(shown, key)) row[key] = *v;
            row["totalCount"] = rows.size();
            out.push_back(std::move(row));
        }
        return Answer::json(Json{{secret ? "datAuthorityList" : "datFollowerList", out}});
    }

    // An answer: only by the requested member, once, while the request waits.
    Answer answerRequest(const std::string& viewer, bool secret, long long id, const std::string& state) {
        std::lock_guard lock(mutex_);
        if (state != "Y" && state != "N") return Answer::error(551, "狀態不正確！");
        for (PairRequest& q : secret ? secrets_ : matches_) {
            if (q.id != id) continue;
            if (q.empNo != viewer) return Answer::error(551, "只能處理發給自己的請求！");
            if (q.status != "W") return Answer::error(551, "該請求已處理過了！");
            q.status = state;
            return Answer::json(Json{{"success", true}});
        }
        return Answer::error(551, "請求不存在！");
    }

    // A hand-holding request: with one's own profile, to another member of the other
    // sex, while none waits between the two. It takes the place of the asker's earlier
    // one to that member.
    Answer askHand(const std::string& viewer, long long memberId) {
        std::lock_guard lock(mutex_);
        const Json* own = byEmpNoLocked(viewer);
        const Json* m = byIdLocked(memberId);
        if (!own) return Answer::error(551, "請先維護個人信息！");
        if (!m) return Answer::error(551, "會員不存在！");
        const std::string target = jsonText(*m, "empNo");
        if (target == viewer) return Answer::error(551, "自己不能與自己牽手！");
        if (jsonText(*m, "sex") == jsonText(*own, "sex")) return Answer::error(551, "只能與異性牽手！");
        for (const PairRequest& q : matches_)
            if (q.status == "W" && ((q.applyEmpNo == viewer && q.empNo == target) ||
                                    (q.applyEmpNo == target && q.empNo == viewer)))
                return Answer::error(551, "已有等待處理的牽手請求！");
        std::erase_if(matches_, [&](const PairRequest& q) { return q.applyEmpNo == viewer && q.empNo == target; });
        matches_.push_back({nextId_++, viewer, target, "W"});
        return Answer::json(Json{{"success", true}});
    }

    // A break-up, only within an accepted pair, whichever of the two asked.
    Answer partCompany(const std::string& viewer, const std::string& partner) {
        std::lock_guard lock(mutex_);
        for (PairRequest& q : matches_)
            if (q.status == "Y" && !partner.empty() && ((q.applyEmpNo == viewer && q.empNo == partner) ||
                                                        (q.applyEmpNo == partner && q.empNo == viewer))) {
                q.status = "X";
                return Answer::json(Json{{"success", true}});
            }
        return Answer::error(551, "你們還沒有牽手！");
    }

    // The members the viewer likes and who like the viewer back.
    Answer mutualLikes(const std::string& viewer, const Request& r) {
        std::lock_guard lock(mutex_);
        std::vector<const Json*> pairs;
        for (const Json& m : members_) {
            const std::string other = jsonText(m, "empNo");
            if (likes_.count({viewer, other}) && likes_.count({other, viewer})) pairs.push_back(&m);
        }
        const Json* own = byEmpNoLocked(viewer);
        auto [first, end] = r.pageSlice(pairs.size());
        Json out = Json::array();
        for (std::size_t i = first; i < end; ++i) {
            const Json& m = *pairs[i];
            Json row{{"datingInterestId", 1000 + jsonInt(m, "datingMemberId")},
                     {"empNo", jsonText(m, "empNo")},
                     {"empName", jsonText(m, "empName")},
                     {"interestEmpNo", viewer},
                     {"totalCount", pairs.size()}};
            if (own && !jsonText(*own, "userImgPath").empty()) row["userImgPath"] = jsonText(*own, "userImgPath");
            if (!jsonText(m, "userImgPath").empty()) row["userLikeImgPath"] = jsonText(m, "userImgPath");
            out.push_back(std::move(row));
        }
        return Answer::json(Json{{"datInterestList", out}});
    }

private:
    // A member, else an employee who asked without a profile, else nothing.
    Json personLocked(const std::string& empNo) const {
        if (const Json* m = byEmpNoLocked(empNo)) return *m;
        for (const Json& person : applicants_)
            if (jsonText(person, "empNo") == empNo) return person;
        return Json::object();
    }
    std::string nameLocked(const std::string& empNo) const { return jsonText(personLocked(empNo), "empName"); }

    void readRequests(const Json& seed, const char* key, std::vector<PairRequest>& into) {
        if (const Json* list = jsonFind(seed, key); list && list->is_array())
            for (const Json& r : *list)
                into.push_back({nextId_++, jsonText(r, "applyEmpNo"), jsonText(r, "empNo"), jsonText(r, "status")});
    }

    const PairRequest* findLocked(const std::vector<PairRequest>& list, const std::string& from,
                                  const std::string& to) const {
        for (const PairRequest& r : list)
            if (r.applyEmpNo == from && r.empNo == to) return &r;
        return nullptr;
    }

    const Json* byEmpNoLocked(const std::string& empNo) const {
        for (const Json& m : members_)
            if (!empNo.empty() && jsonText(m, "empNo") == empNo) return &m;
        return nullptr;
    }

    Json* byIdLocked(long long id) {
        for (Json& m : members_)
            if (jsonInt(m, "datingMemberId") == id) return &m;
        return nullptr;
    }

    Json requestJson(const PairRequest& r, const char* idKey) const {
        return Json{{idKey, r.id}, {"applyEmpNo", r.applyEmpNo}, {"empNo", r.empNo}, {"status", r.status}};
    }

    // A member as `viewer` may see it, with the viewer's likes and requests.
    Json viewLocked(const Json& member, const std::string& viewer) const {
        Json m = member;
        const std::string empNo = jsonText(m, "empNo");
        const PairRequest* secret = findLocked(secrets_, viewer, empNo);
        const bool visible = jsonText(m, "isPersonalPublic") == "Y" || empNo == viewer ||
                             (secret && secret->status == "Y");
        if (!visible)
            for (const char* key : {"weChatNo", "qqNo", "mobilePhone", "incomeRangeName"}) m.erase(key);
        if (secret) m["datAuthority"] = requestJson(*secret, "datingAuthorityId");
        if (const PairRequest* mine = findLocked(matches_, viewer, empNo)) m["datFollower"] = requestJson(*mine, "datingFollowerId");
        if (const PairRequest* theirs = findLocked(matches_, empNo, viewer))
            m["datMyFollower"] = requestJson(*theirs, "datingFollowerId");
        m["isLike"] = likes_.count({viewer, empNo}) ? "Y" : "N";
        m["isLikeMe"] = likes_.count({empNo, viewer}) ? "Y" : "N";
        return m;
    }

    std::mutex mutex_;
    std::vector<Json> members_;
    std::vector<Json> applicants_;  // employees who asked without a profile of their own
    std::set<std::pair<std::string, std::string>> likes_;  // (liker, liked)
    std::vector<PairRequest> secrets_, matches_;
    std::map<std::tuple<std::string, std::string, std::string>, int> zans_;  // (viewer, member, day)
    std::map<std::string, std::size_t> batchStart_;
    long long nextId_ = 1;
};

}  // namespace

void addMeetingRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile, const std::filesystem::path& filesDir) {
    Json seed = Json::object();
    if (!seedFile.empty())
        if (auto parsed = parseJson(readFileBytes(seedFile))) seed = *parsed;
    auto book = std::make_shared<MeetingBook>(seed);
    sandbox.handle("vlhb/hr/dating_queryTop5.action", [book](const Request& r) { return book->top5(r.userNo); });
    sandbox.handle("vlhb/hr/dating_queryMemberByEmpNo.action",
                   [book](const Request& r) { return book->member(r.userNo, r.param("empNo")); });
    sandbox.handle("vlhb/hr/dating_queryMembers.action", [book](const Request& r) { return book->batch(r.userNo); });
    sandbox.handle("vlhb/hr/dating_insertInterestInfo.action",
                   [book](const Request& r) { return book->like(r.userNo, r.intParam("datingMemberId", -1)); });
    sandbox.handle("vlhb/hr/dating_updateLikeNum.action",
                   [book](const Request& r) { return book->zan(r.userNo, r.intParam("datingMemberId", -1)); });
    sandbox.handle("vlhb/hr/dating_secretInfoApply.action",
                   [book](const Request& r) { return book->secretApply(r.userNo, r.intParam("datingMemberId", -1)); });
    for (bool secret : {false, true})
        sandbox.handle(secret ? "vlhb/hr/dating_querySecretApplyList.action" : "vlhb/hr/dating_queryMatchList.action",
                       [book, secret](const Request& r) { return book->requestList(r.userNo, secret, r); });
    for (bool secret : {false, true})
        sandbox.handle(secret ? "vlhb/hr/dating_updateSecretApplyState.action"
                              : "vlhb/hr/dating_updateMatchApplyState.action",
                       [book, secret](const Request& r) {
                           return book->answerRequest(r.userNo, secret, r.intParam("applyId", -1), r.param("state"));
                       });
    sandbox.handle("vlhb/hr/dating_insertMatchRec.action",
                   [book](const Request& r) { return book->askHand(r.userNo, r.intParam("datingMemberId", -1)); });
    sandbox.handle("vlhb/hr/dating_partCompany.action",
                   [book](const Request& r) { return book->partCompany(r.userNo, r.param("empNo")); });
    sandbox.handle("vlhb/hr/dating_queryInterestList.action",
                   [book](const Request& r) { return book->mutualLikes(r.userNo, r); });
    if (!filesDir.empty()) serveFiles(sandbox, filesDir, "vlhb/resources/download/");
}

}  // namespace hv::sandbox
