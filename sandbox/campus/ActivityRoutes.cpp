/*
 * Lists the union's activities, hands out their questions and takes or cancels sign-ups, all from
 * one book kept in memory. The seed is read once when the routes are added, and its day offsets
 * become fixed moments then. Each handler shares that book, so a sign-up shows in the next list as
 * a higher count and a changed "isEnter". Signing up and cancelling both depend on the same
 * sign-up period, and every refusal leaves the book as it was.
 */
#include "sandbox/campus/ActivityRoutes.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Json.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/StoredRecordBuilder.h"

namespace hv::sandbox {

namespace {

// Activities and questions are filled in by the constructor and stay as they are; only the set of
// sign-ups changes afterwards. Counts and "isEnter" are worked out from that set on each request,
// so there is no stored total to keep in step.
class ActivityBook {
public:
    ActivityBook(const Json& seed, std::shared_ptr<const CampusClock> clock) : clock_(std::move(clock)) {
        // Each pair is the key the answer carries, then the seed's key for the same moment as a
        // count of days.
        static const std::pair<const char*, const char*> kMoments[] = {
            {"signStartTime", "signStartInDays"}, {"signEndTime", "signEndInDays"},
            {"startTime", "startInDays"}, {"endTime", "endInDays"}};
        if (const Json* list = jsonFind(seed, "activities"); list && list->is_array())
            for (const Json& entry : *list) {
                Json activity = entry;
                const std::string id = jsonText(entry, "activityInfoId");
                // Questions are kept apart so that the list does not carry them. Every activity
                // gets an entry, an empty array when it has none, and signUp relies on that when
                // it looks them up.
                questions_[id] = entry.contains("questions") && entry["questions"].is_array() ? entry["questions"]
                                                                                              : Json::array();
                activity.erase("questions");
                for (const auto& [key, days] : kMoments) {
                    // Read from the untouched `entry`, since `activity` loses its keys along the
                    // way. A moment that comes out empty removes the key, and an activity without
                    // both sign-up times takes no sign-ups.
                    std::string moment = clock_->moment(entry, days, key);
                    activity.erase(days);
                    if (!moment.empty()) activity[key] = moment;
                    else activity.erase(key);
                }
                activities_.push_back(std::move(activity));
            }
        // A set, so a pair seeded twice counts as one sign-up.
        if (const Json* list = jsonFind(seed, "signUps"); list && list->is_array())
            for (const Json& signUp : *list) signUps_.insert({jsonText(signUp, "empNo"), jsonText(signUp, "activityInfoId")});
    }

    Json page(const std::string& empNo, const Request& r) const {
        std::lock_guard lock(mutex_);
        long long size = r.intParam("limit", 10);
        // A size out of range falls back to 10 and is not clamped: a limit of 500 gives pages of
        // 10, not of 100.
        if (size < 1 || size > 100) size = 10;
        auto [first, end] = Request::slice(activities_.size(), std::max(r.intParam("page", 1), 1LL), size);
        Json rows = Json::array();
        for (std::size_t i = first; i < end; ++i) {
            Json row = activities_[i];
            const std::string id = jsonText(row, "activityInfoId");
            // The seed's own "enterCount" is a base that the recorded sign-ups are added to: a
            // base of 12 with 3 sign-ups in the set shows 15. Seeded "signUps" are in the set too,
            // so the base must not include them.
            row["enterCount"] = countLocked(id) + jsonInt(row, "enterCount");
            row["isEnter"] = signUps_.count({empNo, id}) ? "Y" : "N";
            row["totalCount"] = static_cast<long long>(activities_.size());
            rows.push_back(std::move(row));
        }
        return Json{{"activityList", rows}};
    }

    // The activity's own questions, with its id.
    Answer questions(const std::string& id) const {
        std::lock_guard lock(mutex_);
        const Json* activity = findLocked(id);
        if (!activity) return Answer::refusal("查無此活動！");
        // Copied as JSON, not through jsonText, so the id goes back as the number or text the seed
        // gave.
        const Json key = activity->at("activityInfoId");
        Json list = Json::array();
        if (auto questions = questions_.find(id); questions != questions_.end())
            for (Json question : questions->second) {
                question["activityInfoId"] = key;
                list.push_back(std::move(question));
            }
        return Answer::json(Json{{"activityRequestList", list}, {"activityInfoId", key}});
    }

    // Signs `empNo` up once, while sign-ups are taken and places are left, with an answer
    // to each of the activity's questions (a choice from its list where it has one).
    Answer signUp(const std::string& empNo, const Json& sent) {
        // The form's shape is checked before the lock is taken, as it needs nothing from the book.
        const auto built = StoredRecordBuilder::build(sent, enterColumns());
        if (!built) return Answer::refusal(*built.refused);
        const Json& enter = built.record;
        // Held from the first check to the insert, so two requests cannot both pass the limit
        // check and take the last place.
        std::lock_guard lock(mutex_);
        const std::string id = jsonText(enter, "activityInfoId");
        const Json* activity = findLocked(id);
        if (empNo.empty() || !activity) return Answer::refusal("查無此活動！");
        if (signUps_.count({empNo, id})) return Answer::refusal("您已報名該活動！");
        if (!takingSignUps(*activity)) return Answer::refusal("不在報名時間內！");
        // Uses the same sum as the list shows: with a limit of 30, a base of 28 and 2 recorded
        // sign-ups, the next one is refused.
        if (countLocked(id) + jsonInt(*activity, "enterCount") >= jsonInt(*activity, "enterLimit"))
            return Answer::refusal("報名人數已滿！");
        const Json* replies = jsonFind(enter, "activityEntReqList");
        const Json& asked = questions_[id];
        // Equal sizes, together with the search for each question below, leave no room for extra
        // or repeated replies: two replies to the first of two questions pass here, but the second
        // question then finds none.
        if (!replies || !replies->is_array() || replies->size() != asked.size())
            return Answer::refusal("請完善相關信息！");
        for (const Json& question : asked) {
            const std::string questionId = jsonText(question, "activityRequestId");
            const Json* reply = nullptr;
            for (const Json& r : *replies)
                if (jsonText(r, "activityRequestId") == questionId) reply = &r;
            if (!reply) return Answer::refusal("請完善相關信息！");
            const std::string text = jsonText(*reply, "requestReply");
            // Only type "B" is held to a list of choices; for other types the limits in
            // enterColumns are enough. A "B" question without a list refuses every reply, because
            // nothing sets `offered`.
            if (jsonText(question, "requestType") != "B") continue;
            bool offered = false;
            if (const Json* choices = jsonFind(question, "activityReqValList"); choices && choices->is_array())
                for (const Json& choice : *choices) offered = offered || jsonText(choice, "requestValue") == text;
            if (!offered) return Answer::refusal("請完善相關信息！");
        }
        // Last on purpose: whatever is refused above has recorded nothing.
        signUps_.insert({empNo, id});
        return Answer::json(Json{{"success", true}});
    }

    // Cancels `empNo`'s sign-up while sign-ups are taken; once.
    Answer cancel(const std::string& empNo, const std::string& id) {
        std::lock_guard lock(mutex_);
        const Json* activity = findLocked(id);
        if (!activity) return Answer::refusal("查無此活動！");
        // Tested before the period, so someone who never signed up is told that even after
        // sign-ups have closed.
        if (!signUps_.count({empNo, id})) return Answer::refusal("您尚未報名該活動！");
        if (!takingSignUps(*activity)) return Answer::refusal("已過報名時間，不能取消！");
        // Frees the place at once, since the count is taken from this set, and lets the employee
        // sign up again while the period lasts.
        signUps_.erase({empNo, id});
        return Answer::json(Json{{"success", true}});
    }

private:
    // An answer of at most 50 characters (its field's hint), none empty.
    static constexpr std::size_t kLongestReply = 50;
    // What a sign-up reads of its form: the activity and an answer to each question.
    static const RecordColumns& enterColumns() {
        // Built on the first call and shared by later ones; the language makes that first call
        // thread-safe, which matters because signUp comes here before it locks.
        static const RecordColumns columns = [] {
            RecordColumns reply("請完善相關信息！");
            reply.text("activityRequestId").needed().orNumber().upTo(20);
            reply.text("requestReply")
                .needed()
                .orNumber()
                .notEmpty()
                .upTo(kLongestReply, "答案不能超過" + std::to_string(kLongestReply) + "字！");
            RecordColumns enter("請完善相關信息！");
            enter.text("activityInfoId").needed().orNumber().upTo(20).refusedWith("查無此活動！");
            enter.list("activityEntReqList", std::move(reply)).needed();
            return enter;
        }();
        return columns;
    }
    // The caller holds the mutex. The pointer stays good because `activities_` does not change
    // after construction. An empty id finds nothing, even if a seeded activity lacks its id.
    const Json* findLocked(const std::string& id) const {
        for (const Json& activity : activities_)
            if (!id.empty() && jsonText(activity, "activityInfoId") == id) return &activity;
        return nullptr;
    }
    // From the opening moment to the end of the closing day ("yyyy-MM-ddTHH:mm:ss" texts
    // compare as text).
    bool takingSignUps(const Json& activity) const {
        const std::string now = clock_->text();
        const std::string start = jsonText(activity, "signStartTime"), end = jsonText(activity, "signEndTime");
        // The closing time of day is ignored: an end at noon on the 10th still takes sign-ups
        // until 23:59:59 on the 10th. A missing start, or an end too short to hold a date, means
        // sign-ups are closed.
        return !start.empty() && end.size() >= 10 && start <= now && now <= end.substr(0, 10) + "T23:59:59";
    }
    // The set is ordered by employee first, so counting for an activity has to go through all of
    // it.
    long long countLocked(const std::string& id) const {
        return std::count_if(signUps_.begin(), signUps_.end(), [&](const auto& s) { return s.second == id; });
    }

    std::shared_ptr<const CampusClock> clock_;
    mutable std::mutex mutex_;
    std::vector<Json> activities_;
    std::set<std::pair<std::string, std::string>> signUps_;  // (employee, activity)
    std::map<std::string, Json> questions_;                   // activity -> its questions
};

}  // namespace

void addActivityRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile) {
    // No seed file, or one that cannot be read, gives an empty book: the list is then empty and
    // ids are refused as unknown.
    auto book = std::make_shared<ActivityBook>(
        seedFile.empty() ? Json::object() : readJsonFile(seedFile).value_or(Json::object()),
        sandbox.sharedClock());
    sandbox.handleRead("vlhb/party/activity_queryActivityList.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const ActivityBook& activities) {
                           return Answer::json(activities.page(r.userNo, r));
                       }, book);
    sandbox.handleRead("vlhb/party/activity_queryActivityRequestByActivityId.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const ActivityBook& activities) {
                           return activities.questions(r.param("activityInfoId"));
                       }, book);
    sandbox.handle("vlhb/party/activity_submitActivityApply.action", Sandbox::Writes, [book](const Request& r) {
        // The form must be an object under "activityEnter"; anything else is refused here, so
        // signUp only sees objects. The employee comes from the request's `userNo`, not from the
        // form.
        const Json body = r.json();
        const Json* enter = body.is_object() ? jsonFind(body, "activityEnter") : nullptr;
        return enter && enter->is_object() ? book->signUp(r.userNo, *enter) : Answer::refusal("缺少報名內容！");
    });
    sandbox.handle("vlhb/party/activity_cancelEnter.action", Sandbox::Writes,
                   [book](const Request& r) { return book->cancel(r.userNo, r.param("activityInfoId")); });
}

}  // namespace hv::sandbox
