#include "sandbox/matchmaking/MeetingRoutes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>

#include "platform/foundation/Text.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/StoredRecordBuilder.h"
#include "sandbox/forms/CodeTableRoutes.h"
#include "sandbox/profile/EmployeeBook.h"
#include "sandbox/ui/AttachmentRoutes.h"

namespace hv::sandbox {

namespace {

constexpr int kZansPerDay = 10;
constexpr std::size_t kBatch = 6;
constexpr const char* kDatingProfileKind = "dating profiles";
// The profile editor's cap on each free text, in the phone's UTF-16 units.
constexpr std::size_t kFreeTextLimit = 200;
// A free text as sent may run past the cap with spaces the editor trims off.
constexpr std::size_t kLongestSentFreeText = 4 * kFreeTextLimit;

// Whether `text` is `least` to `most` characters, each one `allowed`.
template <class Allowed>
bool madeOf(const std::string& text, std::size_t least, std::size_t most, Allowed allowed) {
    return text.size() >= least && text.size() <= most && std::all_of(text.begin(), text.end(), allowed);
}

// A WeChat id as WeChat gives them out: 6 to 20 letters, digits, "_" or "-".
bool isWeChatId(const std::string& id) {
    return madeOf(id, 6, 20, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}

// A QQ number: 5 to 11 digits, never led by a 0.
bool isQqNumber(const std::string& number) {
    return !number.empty() && number.front() != '0' &&
           madeOf(number, 5, 11, [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// The display text of a code of the member table; empty when the code is not in it.
std::string datingCodeName(const Sandbox& sandbox, const std::string& userNo, const char* column, const std::string& code) {
    return codeTableText(sandbox, userNo, "QD_DATING_MEMBER", column, code);
}

// What a profile keeps of its body, each column refused with the editor's message in
// the editor's order. Free texts are kept trimmed, as the editor sends them; the app
// may send numbers for texts. A code is one of its table's, as the pickers offer them.
RecordColumns datingMemberColumns(const Sandbox& sandbox, const std::string& viewer) {
    auto trimmedIf = [](bool (*fits)(const std::string&)) {
        return [fits](const Json& text) -> std::optional<Json> {
            const std::string trimmed = Text::trim(text.get_ref<const std::string&>());
            return fits(trimmed) ? std::optional<Json>(trimmed) : std::nullopt;
        };
    };
    RecordColumns member("資料不完整！");
    // Whole centimetres, as the old form read them: a fraction is cut off.
    member.decimal("height")
        .needed()
        .between(1, 1000)
        .checkedBy([](const Json& height) -> std::optional<Json> {
            const long long whole = jsonInt(Json{{"height", height}}, "height");
            return whole >= 1 && whole <= 999 ? std::optional<Json>(whole) : std::nullopt;
        })
        .refusedWith("身高不正確！");
    member.text("isPersonalPublic").needed().orNumber().oneOf({"Y", "N"});
    member.text("weChatNo").needed().orNumber().checkedBy(trimmedIf(isWeChatId)).refusedWith(
        "微信號須為6至20位字母、數字、下劃線或減號！");
    member.text("qqNo").needed().orNumber().checkedBy(trimmedIf(isQqNumber)).refusedWith("QQ號須為5至11位數字！");
    for (const auto& [key, caption] : {std::pair{"intresting", "興趣愛好"}, {"partnerRequirment", "擇偶標準"},
                                       {"loveDeclaration", "愛情宣言"}})
        member.text(key)
            .upTo(kLongestSentFreeText)
            .orNumber()
            .checkedBy(trimmedIf([](const std::string& text) { return Text::utf16Length(text) <= kFreeTextLimit; }))
            .refusedWith(std::string(caption) + "不能超過" + std::to_string(kFreeTextLimit) + "字！");
    for (const auto& [key, table, refusal] : {std::tuple{"bloodType", "BLOOD_TYPE", "請選擇血型！"},
                                              {"constellation", "CONSTELLATION", "請選擇星座！"},
                                              {"incomeRange", "INCOME_RANGE", "請選擇月收入範圍！"}})
        member.text(key)
            .needed()
            .orNumber()
            .checkedBy([&sandbox, viewer, table = table](const Json& code) -> std::optional<Json> {
                if (datingCodeName(sandbox, viewer, table, code.get_ref<const std::string&>()).empty())
                    return std::nullopt;
                return code;
            })
            .refusedWith(refusal);
    return member;
}

// A picture's path under the download folder, from the full address a list gives.
std::string datingDownloadRelative(const std::string& address) {
    static const std::string folder = "/vlhb/resources/download/";
    auto at = address.find(folder);
    return at == std::string::npos ? address : address.substr(at + folder.size());
}

// The photos of an employee's own group as a profile lists them: the cover and the
// life photos, each with its path under the download folder.
struct GroupPhotos {
    Json covers = Json::array(), lives = Json::array();
    bool empty() const { return covers.empty() && lives.empty(); }
};
GroupPhotos photosOf(const Sandbox& sandbox, const std::string& owner, const std::string& group) {
    GroupPhotos photos;
    if (group.empty()) return photos;
    const Json listed = sandbox.answerAs(owner, "vlhb/hr/queryImgs.action", Json{{"affixGroupNo", group}});
    if (const Json* list = jsonFind(listed, "fileInfoList"); list && list->is_array())
        for (const Json& f : *list) {
            Json img{{"imgInfoId", f.value("imgInfoId", Json())},
                     {"imgGroupNo", group},
                     {"isCoverImg", jsonText(f, "isCoverImg") == "Y" ? "Y" : "N"},
                     {"imgUrl", datingDownloadRelative(jsonText(f, "imgUrl"))},
                     {"smallImgUrl", datingDownloadRelative(jsonText(f, "smallImgUrl"))}};
            (img["isCoverImg"] == "Y" ? photos.covers : photos.lives).push_back(std::move(img));
        }
    return photos;
}

// A profile shows its group's photos: the cover first, then the life photos, one and twelve
// at most, whatever the group came to hold.
void showPhotos(Json& member, const GroupPhotos& photos) {
    constexpr std::size_t kShownLives = 12;
    Json images = Json::array();
    if (!photos.covers.empty()) images.push_back(photos.covers.front());
    for (std::size_t i = 0; i < photos.lives.size() && i < kShownLives; ++i) images.push_back(photos.lives[i]);
    member["imgList"] = images;
    if (photos.covers.empty()) member.erase("coverImgInfo");
    else member["coverImgInfo"] = photos.covers.front();
}

struct PairRequest {
    long long id = 0;
    std::string applyEmpNo, empNo, status;
};

// A member's HR fields as HR's record of the employee has them: a profile never says
// otherwise of a person's name, sex, department or mobile.
void takeHrFields(Json& member, const Json& hr) {
    for (const auto& [to, from] : {std::pair{"empName", "empName"}, {"sex", "empSex"}, {"mobilePhone", "mobilePhone"},
                                   {"orgnizeName", "departmentName"}, {"ownerDept", "deptNo"}})
        member[to] = jsonText(hr, from);
}

class MeetingBook {
public:
    MeetingBook(Sandbox& sandbox, const Json& seed, const EmployeeBook* employees,
                std::shared_ptr<const CampusClock> clock)
        : sandbox_(sandbox), clock_(std::move(clock)) {
        if (const Json* list = jsonFind(seed, "members"); list && list->is_array())
            for (const Json& member : *list) {
                Json m = member;
                const std::string empNo = jsonText(member, "empNo");
                if (const Json* hr = employees ? employees->find(empNo) : nullptr) takeHrFields(m, *hr);
                // The photos are the group's as it is when the profile is read, and the
                // group keeps a profile's limits whatever route uploads to it.
                m.erase("imgList");
                m.erase("coverImgInfo");
                keepAsDatingGroup(sandbox, jsonText(m, "imgGroupNo"));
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

    // The lists below are made under the lock and given their photos after it: the
    // photos are another book's, and no member waits on them.
    Answer top5(const std::string& viewer) const {
        Json girls = Json::array(), boys = Json::array();
        std::unique_lock lock(mutex_);
        for (const char* sex : {"0", "1"}) {
            std::vector<const Json*> ranked;
            for (const Json& m : members_)
                if (jsonText(m, "sex") == sex) ranked.push_back(&m);
            std::stable_sort(ranked.begin(), ranked.end(),
                             [](const Json* a, const Json* b) { return jsonInt(*a, "likeNum") > jsonInt(*b, "likeNum"); });
            Json& out = std::string(sex) == "0" ? girls : boys;
            for (std::size_t i = 0; i < ranked.size() && i < 5; ++i) out.push_back(viewLocked(*ranked[i], viewer));
        }
        lock.unlock();
        for (Json* list : {&girls, &boys})
            for (Json& m : *list) addPhotos(m);
        return Answer::json(Json{{"datMemberGirlList", girls}, {"datMemberBoyList", boys}});
    }

    Answer member(const std::string& viewer, const std::string& empNo) const {
        std::unique_lock lock(mutex_);
        const Json* m = byEmpNoLocked(empNo);
        if (!m) return Answer::json(Json::object());
        Json view = viewLocked(*m, viewer);
        lock.unlock();
        addPhotos(view);
        return Answer::json(Json{{"datingMember", view}});
    }

    // The next few members other than the viewer, round the list.
    Answer batch(const std::string& viewer) {
        std::unique_lock lock(mutex_);
        std::vector<const Json*> others;
        for (const Json& m : members_)
            if (jsonText(m, "empNo") != viewer) others.push_back(&m);
        Json list = Json::array();
        for (std::size_t i = 0; i < others.size() && i < kBatch; ++i)
            list.push_back(viewLocked(*others[(batchStart_[viewer] + i) % others.size()], viewer));
        if (!others.empty()) batchStart_[viewer] = (batchStart_[viewer] + kBatch) % others.size();
        lock.unlock();
        for (Json& m : list) addPhotos(m);
        return Answer::json(Json{{"datMemberList", list}});
    }

    Answer like(const std::string& viewer, long long memberId) {
        std::lock_guard lock(mutex_);
        const Json* own = byEmpNoLocked(viewer);
        Json* m = byIdLocked(memberId);
        if (!own) return Answer::refusal("請先維護個人信息！");
        if (!m) return Answer::refusal("會員不存在！");
        const std::string target = jsonText(*m, "empNo");
        if (target == viewer) return Answer::refusal("自己不能喜歡自己！");
        if (jsonText(*m, "sex") == jsonText(*own, "sex")) return Answer::refusal("只能喜歡異性！");
        if (!likes_.insert({viewer, target}).second) return Answer::refusal("已經喜歡過了！");
        return Answer::json(Json{{"success", true}});
    }

    Answer zan(const std::string& viewer, long long memberId) {
        std::lock_guard lock(mutex_);
        // A zan is a member's, as a like is: one without a profile counts for nobody.
        if (!byEmpNoLocked(viewer)) return Answer::refusal("請先維護個人信息！");
        Json* m = byIdLocked(memberId);
        if (!m) return Answer::refusal("會員不存在！");
        const std::string target = jsonText(*m, "empNo");
        if (target == viewer) return Answer::refusal("自己不能給自己點讚！");
        // Ten a campus day, the day the phone counts by too, refused in the phone's words.
        int& count = zans_[{viewer, target, clock_->text("yyyyMMdd")}];
        if (count >= kZansPerDay)
            return Answer::refusal("每天最多給ta點" + std::to_string(kZansPerDay) + "個贊哦。");
        ++count;
        (*m)["likeNum"] = jsonInt(*m, "likeNum") + 1;
        return Answer::json(Json{{"success", true}});
    }

    Answer secretApply(const std::string& viewer, long long memberId) {
        std::lock_guard lock(mutex_);
        if (!byEmpNoLocked(viewer)) return Answer::refusal("請先維護個人信息！");
        const Json* m = byIdLocked(memberId);
        if (!m) return Answer::refusal("會員不存在！");
        const std::string target = jsonText(*m, "empNo");
        if (target == viewer) return Answer::refusal("不能向自己發起請求！");
        if (findLocked(secrets_, viewer, target)) return Answer::refusal("已發起過私密請求！");
        secrets_.push_back({nextId_++, viewer, target, "W"});
        return Answer::json(Json{{"success", true}});
    }

    // The requests of one kind as list rows, newest first: those the viewer received
    // ("type" "1") or sent ("2"), whatever else the body names. Each row carries the
    // picture and sex of the person it shows: the applicant of a received request, the
    // requested member of a sent one.
    Answer requestList(const std::string& viewer, bool secret, const Request& r) const {
        std::unique_lock lock(mutex_);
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
            for (const char* key : {"sex", "userImgPath", "coverImgInfo", "imgGroupNo"})
                if (const Json* v = jsonFind(shown, key)) row[key] = *v;
            row["totalCount"] = rows.size();
            out.push_back(std::move(row));
        }
        lock.unlock();
        // The shown person's cover, when she is a member with one.
        for (Json& row : out) {
            const std::string group = jsonText(row, "imgGroupNo");
            row.erase("imgGroupNo");
            const GroupPhotos photos = photosOf(sandbox_, jsonText(row, received ? "applyEmpNo" : "empNo"), group);
            if (!photos.covers.empty()) row["coverImgInfo"] = photos.covers.front();
        }
        return Answer::json(Json{{secret ? "datAuthorityList" : "datFollowerList", out}});
    }

    // An answer: only by the requested member, once, while the request waits.
    Answer answerRequest(const std::string& viewer, bool secret, long long id, const std::string& state) {
        std::lock_guard lock(mutex_);
        if (state != "Y" && state != "N") return Answer::refusal("狀態不正確！");
        for (PairRequest& q : secret ? secrets_ : matches_) {
            if (q.id != id) continue;
            if (q.empNo != viewer) return Answer::refusal("只能處理發給自己的請求！");
            if (q.status != "W") return Answer::refusal("該請求已處理過了！");
            q.status = state;
            return Answer::json(Json{{"success", true}});
        }
        return Answer::refusal("請求不存在！");
    }

    // A hand-holding request: with one's own profile, to another member of the other
    // sex, while none waits between the two. It takes the place of the asker's earlier
    // one to that member.
    Answer askHand(const std::string& viewer, long long memberId) {
        std::lock_guard lock(mutex_);
        const Json* own = byEmpNoLocked(viewer);
        const Json* m = byIdLocked(memberId);
        if (!own) return Answer::refusal("請先維護個人信息！");
        if (!m) return Answer::refusal("會員不存在！");
        const std::string target = jsonText(*m, "empNo");
        if (target == viewer) return Answer::refusal("自己不能與自己牽手！");
        if (jsonText(*m, "sex") == jsonText(*own, "sex")) return Answer::refusal("只能與異性牽手！");
        for (const PairRequest& q : matches_)
            if (q.status == "W" && ((q.applyEmpNo == viewer && q.empNo == target) ||
                                    (q.applyEmpNo == target && q.empNo == viewer)))
                return Answer::refusal("已有等待處理的牽手請求！");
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
        return Answer::refusal("你們還沒有牽手！");
    }

    // The members the viewer likes and who like the viewer back.
    Answer mutualLikes(const std::string& viewer, const Request& r) const {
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

    // The employee's profile, as the backer of the photo group it shows.
    void visitHeldGroup(const std::string& empNo, const PhotoGroupBackers::Visit& visit) {
        std::lock_guard lock(mutex_);
        const Json* own = byEmpNoLocked(empNo);
        if (own && !jsonText(*own, "imgGroupNo").empty()) visit(empNo, jsonText(*own, "imgGroupNo"));
    }
    // One's own profile, saved: the dating fields from the body, the HR fields, counts
    // and level the server's own, the photos those of the employee's own group (one
    // cover, at most twelve life photos, at least one photo, pictures only).
    Answer save(Sandbox& sandbox, const EmployeeBook* employees, const std::string& viewer, const Json& body) {
        const Json* in = jsonFind(body, "datingMember");
        if (!in || !in->is_object() || viewer.empty()) return Answer::refusal("資料不完整！");
        const std::string group = jsonText(*in, "imgGroupNo");
        // The portrait the profile shows stands as its cover, as the editor lets it: such
        // a profile may keep no photo of its own.
        const bool portraitIsCover = [&] {
            std::lock_guard lock(mutex_);
            const Json* own = byEmpNoLocked(viewer);
            return own && !jsonText(*own, "userImgPath").empty();
        }();
        // Counted and held to a profile's limits in one step: an upload that lands after
        // the count meets the limits.
        // One profile each: it is edited by its employee's number.
        auto claim = claimPhotoGroup(sandbox, viewer, group, {kDatingProfileKind, viewer});
        if (claim.refused) return *claim.refused;
        if (auto refused = takeAsDatingGroup(sandbox, viewer, group, portraitIsCover)) return Answer::refusal(*refused);
        const auto built = StoredRecordBuilder::build(*in, datingMemberColumns(sandbox, viewer));
        if (!built) return Answer::refusal(*built.refused);
        const Json& kept = built.record;
        // The codes' names are looked up before the book is locked, as the codes were.
        const std::string bloodName = datingCodeName(sandbox, viewer, "BLOOD_TYPE", jsonText(kept, "bloodType"));
        const std::string signName = datingCodeName(sandbox, viewer, "CONSTELLATION", jsonText(kept, "constellation"));
        const std::string incomeName = datingCodeName(sandbox, viewer, "INCOME_RANGE", jsonText(kept, "incomeRange"));

        std::unique_lock lock(mutex_);
        Json* own = nullptr;
        for (Json& m : members_)
            if (jsonText(m, "empNo") == viewer) own = &m;
        if (const Json* id = jsonFind(*in, "datingMemberId"); id && !id->is_null())
            if (!own || jsonInt(*own, "datingMemberId") != jsonInt(*in, "datingMemberId"))
                return Answer::refusal("只能維護自己的資料！");
        if (!own) {
            const Json* hr = employees ? employees->find(viewer) : nullptr;
            if (!hr) return Answer::refusal("查無員工資料！");
            long long next = 1;
            for (const Json& m : members_) next = std::max(next, jsonInt(m, "datingMemberId") + 1);
            Json fresh{{"datingMemberId", next}, {"empNo", viewer}, {"likeNum", 0}, {"memberLvl", 0},
                       {"status", "Y"}};
            takeHrFields(fresh, *hr);
            // A new profile starts from HR's birthday, address and degree too.
            for (const auto& [to, from] : {std::pair{"datBir", "datBir"}, {"idCardAddress", "idCardAddress"},
                                           {"degress", "degress"}})
                fresh[to] = jsonText(*hr, from);
            members_.push_back(std::move(fresh));
            own = &members_.back();
        }
        Json& m = *own;
        m["height"] = kept.at("height");
        for (const char* key : {"bloodType", "constellation", "incomeRange", "weChatNo", "qqNo", "intresting",
                                "partnerRequirment", "loveDeclaration", "isPersonalPublic"})
            m[key] = jsonText(kept, key);
        m["bloodTypeName"] = bloodName;
        m["constellationName"] = signName;
        m["incomeRangeName"] = incomeName;
        m["imgGroupNo"] = group;
        Json view = viewLocked(m, viewer);
        lock.unlock();
        addPhotos(view);
        return Answer::json(Json{{"datingMember", view}});
    }

    // The members other than the searcher who meet every condition given, a page at a
    // time, each as the searcher may see it.
    Answer search(const std::string& viewer, const Request& r) const {
        const Json body = r.json();
        auto text = [&](const char* key) { return jsonText(body, key); };
        auto bound = [&](const char* key) -> std::optional<long long> {
            const Json* v = jsonFind(body, key);
            if (!v || v->is_null()) return std::nullopt;
            return jsonInt(body, key);
        };
        const auto minAge = bound("minAge"), maxAge = bound("maxAge");
        const auto minHeight = bound("minHeit"), maxHeight = bound("maxHeit");
        const int year = clock_->today().year;
        std::unique_lock lock(mutex_);
        std::vector<const Json*> found;
        for (const Json& m : members_) {
            if (jsonText(m, "empNo") == viewer) continue;
            if (!text("sex").empty() && jsonText(m, "sex") != text("sex")) continue;
            if (!text("keyword").empty() && jsonText(m, "empName").find(text("keyword")) == std::string::npos &&
                jsonText(m, "empNo") != text("keyword"))
                continue;
            if (!text("degree").empty() && jsonText(m, "degress") != text("degree")) continue;
            const std::string address = jsonText(m, "idCardAddress");
            if (!text("province").empty() && address.find(text("province")) == std::string::npos) continue;
            if (!text("city").empty() && address.find(text("city")) == std::string::npos) continue;
            if (minAge || maxAge) {
                const std::string birth = jsonText(m, "datBir");
                if (birth.size() < 4) continue;
                const long long age = year - std::atoll(birth.substr(0, 4).c_str());
                if ((minAge && age < *minAge) || (maxAge && age > *maxAge)) continue;
            }
            if (minHeight || maxHeight) {
                const Json* h = jsonFind(m, "height");
                if (!h || h->is_null()) continue;
                const long long height = jsonInt(m, "height");
                if ((minHeight && height < *minHeight) || (maxHeight && height > *maxHeight)) continue;
            }
            found.push_back(&m);
        }
        auto [first, end] = r.pageSlice(found.size());
        Json out = Json::array();
        for (std::size_t i = first; i < end; ++i) {
            Json row = viewLocked(*found[i], viewer);
            row["totalCount"] = found.size();
            out.push_back(std::move(row));
        }
        lock.unlock();
        for (Json& row : out) addPhotos(row);
        return Answer::json(Json{{"datMemberList", out}});
    }

private:
    // A member (her photos are added after the lock), else an employee who asked without
    // a profile, else nothing.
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

    // A member with the photos her group holds now: a photo added or deleted after the
    // profile was saved shows, or is gone, at once. Asked without the lock.
    void addPhotos(Json& member) const {
        showPhotos(member, photosOf(sandbox_, jsonText(member, "empNo"), jsonText(member, "imgGroupNo")));
    }

    // A member as `viewer` may see it, with the viewer's likes and requests (her photos
    // are added after the lock).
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

    const Sandbox& sandbox_;
    std::shared_ptr<const CampusClock> clock_;
    mutable std::mutex mutex_;
    std::vector<Json> members_;
    std::vector<Json> applicants_;  // employees who asked without a profile of their own
    std::set<std::pair<std::string, std::string>> likes_;  // (liker, liked)
    std::vector<PairRequest> secrets_, matches_;
    std::map<std::tuple<std::string, std::string, std::string>, int> zans_;  // (viewer, member, day)
    std::map<std::string, std::size_t> batchStart_;
    long long nextId_ = 1;
};

// The module is for single employees, and HR's book, not the app, says who is married:
// a married employee is refused its reads and writes alike, whatever the client let
// through, so that nobody's profile reaches them.
std::optional<Answer> marriedRefusal(const EmployeeBook* employees, const Request& r) {
    if (employees && employees->text(r.userNo, "isMarried") == "1") return Answer::refusal("已婚人員勿入！");
    return std::nullopt;
}
Sandbox::Handler unmarriedOnly(std::shared_ptr<const EmployeeBook> employees, Sandbox::Handler handler) {
    return [employees = std::move(employees), handler = std::move(handler)](const Request& r) {
        if (auto refused = marriedRefusal(employees.get(), r)) return *refused;
        return handler(r);
    };
}
// A read of the module, for single employees only as its writes are.
template <Answer (*answer)(const MeetingBook&, const Request&)>
Answer unmarriedRead(const Sandbox&, const Request& r, const MeetingBook& meetings, const EmployeeBook& employees) {
    if (auto refused = marriedRefusal(&employees, r)) return *refused;
    return answer(meetings, r);
}
Answer topFive(const MeetingBook& meetings, const Request& r) { return meetings.top5(r.userNo); }
Answer memberByNumber(const MeetingBook& meetings, const Request& r) { return meetings.member(r.userNo, r.param("empNo")); }
Answer matchRequests(const MeetingBook& meetings, const Request& r) { return meetings.requestList(r.userNo, false, r); }
Answer secretRequests(const MeetingBook& meetings, const Request& r) { return meetings.requestList(r.userNo, true, r); }
Answer mutualLikes(const MeetingBook& meetings, const Request& r) { return meetings.mutualLikes(r.userNo, r); }
Answer memberSearch(const MeetingBook& meetings, const Request& r) { return meetings.search(r.userNo, r); }

}  // namespace

void addMeetingRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile, const std::filesystem::path& filesDir,
                      std::shared_ptr<const EmployeeBook> employees) {
    Json seed = Json::object();
    if (!seedFile.empty())
        if (auto parsed = readJsonFile(seedFile)) seed = *parsed;
    auto book = std::make_shared<MeetingBook>(sandbox, seed, employees.get(), sandbox.sharedClock());
    sandbox.photoGroupBackers().declare(kDatingProfileKind, [weak = std::weak_ptr<MeetingBook>(book)](
                                                                const std::string& userNo, const PhotoGroupBackers::Visit& visit) {
        if (auto profiles = weak.lock()) profiles->visitHeldGroup(userNo, visit);
    }, PhotoGroupBackers::Filing::Never);
    // `how`: whether it writes, or the photo-group role of a route that does.
    auto route = [&sandbox, employees](const std::string& path, auto how, Sandbox::Handler handler) {
        sandbox.handle(path, how, unmarriedOnly(employees, std::move(handler)));
    };
    sandbox.handleRead("vlhb/hr/dating_queryTop5.action", std::nullopt, unmarriedRead<topFive>, book, employees);
    sandbox.handleRead("vlhb/hr/dating_queryMemberByEmpNo.action", std::nullopt, unmarriedRead<memberByNumber>, book, employees);
    // Each asking moves the asker's place in the list on to the next few: it keeps that place.
    route("vlhb/hr/dating_queryMembers.action", Sandbox::Writes, [book](const Request& r) { return book->batch(r.userNo); });
    route("vlhb/hr/dating_insertInterestInfo.action", Sandbox::Writes,
          [book](const Request& r) { return book->like(r.userNo, r.intParam("datingMemberId", -1)); });
    route("vlhb/hr/dating_updateLikeNum.action", Sandbox::Writes,
          [book](const Request& r) { return book->zan(r.userNo, r.intParam("datingMemberId", -1)); });
    route("vlhb/hr/dating_secretInfoApply.action", Sandbox::Writes,
          [book](const Request& r) { return book->secretApply(r.userNo, r.intParam("datingMemberId", -1)); });
    sandbox.handleRead("vlhb/hr/dating_queryMatchList.action", std::nullopt, unmarriedRead<matchRequests>, book, employees);
    sandbox.handleRead("vlhb/hr/dating_querySecretApplyList.action", std::nullopt, unmarriedRead<secretRequests>, book,
                       employees);
    for (bool secret : {false, true})
        route(secret ? "vlhb/hr/dating_updateSecretApplyState.action" : "vlhb/hr/dating_updateMatchApplyState.action", Sandbox::Writes,
              [book, secret](const Request& r) {
                  return book->answerRequest(r.userNo, secret, r.intParam("applyId", -1), r.param("state"));
              });
    route("vlhb/hr/dating_insertMatchRec.action", Sandbox::Writes,
          [book](const Request& r) { return book->askHand(r.userNo, r.intParam("datingMemberId", -1)); });
    route("vlhb/hr/dating_partCompany.action", Sandbox::Writes,
          [book](const Request& r) { return book->partCompany(r.userNo, r.param("empNo")); });
    sandbox.handleRead("vlhb/hr/dating_queryInterestList.action", std::nullopt, unmarriedRead<mutualLikes>, book, employees);
    route("vlhb/hr/dating_updateDatingMember.action", PhotoGroupRole::names(kDatingProfileKind, "imgGroupNo"), [book, &sandbox, employees](const Request& r) {
        return book->save(sandbox, employees.get(), r.userNo, r.json());
    });
    sandbox.handleRead("vlhb/hr/dating_queryMemberByCon.action", std::nullopt, unmarriedRead<memberSearch>, book, employees);
    if (!filesDir.empty()) serveFiles(sandbox, filesDir, "vlhb/resources/download/");
}

}  // namespace hv::sandbox
