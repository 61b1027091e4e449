/*
 * Answers the canteen's restaurants, dishes, dish search and notices, and lets employees praise a
 * dish or take the praise back. One book is built from the seed when the routes are added; after
 * that only its praises and the next praise id change. Dish answers are copies of the seeded
 * dishes, with the praise count and the employee's own praise id filled in per request. The same
 * setup also serves the campus files under the download path.
 */
#include "sandbox/campus/CanteenRoutes.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "platform/foundation/Text.h"

#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/news/PublishedDocuments.h"

namespace hv::sandbox {

namespace {

// Each dish is held twice: within its sale area for browsing by restaurant, and in a flat list for
// searching. Neither copy keeps a live praise count, so a praise never has to be written to both.
class CanteenBook {
public:
    CanteenBook(const Json& seed, const CampusClock& clock) {
        if (const Json* list = jsonFind(seed, "positions"); list && list->is_array()) positions_ = *list;
        // Gathered before the sale areas, whose dishes need it for their place. The names join
        // without a separator, so "North" and "Grill" give "NorthGrill"; a restaurant missing from
        // the positions leaves the area's name alone.
        std::map<std::string, std::string> restaurantNames;
        for (const Json& position : positions_)
            if (const Json* children = jsonFind(position, "children"); children && children->is_array())
                for (const Json& restaurant : *children)
                    restaurantNames[jsonText(restaurant, "areaNo")] = jsonText(restaurant, "areaName");
        if (const Json* areas = jsonFind(seed, "saleAreas"); areas && areas->is_object())
            for (const auto& [restaNo, list] : areas->items()) {
                // Something other than an array becomes an empty one, which lets the rest treat
                // every entry as a list of areas.
                Json copy = list.is_array() ? list : Json::array();
                for (Json& area : copy)
                    if (Json* dishes = area.contains("dishes") ? &area["dishes"] : nullptr; dishes && dishes->is_array())
                        for (Json& dish : *dishes) {
                            // Worked out once, here: the date does not move on while the server
                            // runs.
                            dish["createDate"] = clock.day(jsonInt(dish, "createInDays"));
                            dish.erase("createInDays");
                            // Where it is sold: the restaurant and its sale area.
                            if (!dish.contains("restaName"))
                                dish["restaName"] = restaurantNames[restaNo] + jsonText(area, "areaName");
                            dishIds_.insert(jsonInt(dish, "dishInfoId"));
                            // Copied only after the date and place are set, because search reads
                            // "restaName" from this copy. A dish sold in two areas is in this list
                            // twice, but its praises are shared through its id.
                            allDishes_.push_back(dish);
                        }
                saleAreas_[restaNo] = std::move(copy);
            }
        if (const Json* list = jsonFind(seed, "praises"); list && list->is_array())
            for (const Json& praise : *list) {
                long long id = jsonInt(praise, "praiseId");
                // If the seed repeats a dish and employee, the later id replaces the earlier.
                praises_[{jsonInt(praise, "dishId"), jsonText(praise, "empNo")}] = id;
                // Keeps new ids above every seeded one: seeded ids 3 and 7 make the next one 8.
                nextId_ = std::max(nextId_, id + 1);
            }
        if (const Json* list = jsonFind(seed, "announcements"); list && list->is_array()) announcements_ = *list;
    }

    // Needs no lock, like the notice ids below: both are set in the constructor and only read
    // afterwards.
    Json places() const { return Json{{"restarants", positions_}}; }
    // The seed names the notices by id.
    const Json& announcementIds() const { return announcements_; }

    // The sale areas of a restaurant with the counts and the employee's own praises.
    Json dishes(const std::string& restaNo, const std::string& empNo) const {
        std::lock_guard lock(mutex_);
        auto it = saleAreas_.find(restaNo);
        // A copy, so the counts and one employee's praise id go into this answer and not into the
        // shared areas. An unknown restaurant gives an empty list.
        Json areas = it == saleAreas_.end() ? Json::array() : it->second;
        for (Json& area : areas)
            if (area.contains("dishes") && area["dishes"].is_array())
                for (Json& dish : area["dishes"]) withPraisesLocked(dish, empNo);
        return Json{{"restarants", areas}};
    }

    // One page of the dishes whose name, place or ingredients hold the condition
    // (trimmed; an empty one finds nothing), with "totalCount".
    Json search(const std::string& condition, long long page, long long size, const std::string& empNo) const {
        std::lock_guard lock(mutex_);
        // The match is on exact text, so letter case counts.
        const std::string wanted = Text::trim(condition);
        std::vector<const Json*> found;
        if (!wanted.empty())
            for (const Json& dish : allDishes_)
                for (const char* key : {"dishName", "restaName", "material"})
                    if (jsonText(dish, key).find(wanted) != std::string::npos) {
                        // Pointers are enough, as `allDishes_` does not change after construction;
                        // only the dishes on the page are copied. Leaving the loop at the first
                        // matching key keeps a dish that matches by name and ingredients from
                        // being listed twice.
                        found.push_back(&dish);
                        break;
                    }
        // As with a missing size, one outside 1 to 100 becomes 10.
        if (size < 1 || size > 100) size = 10;
        auto [first, end] = Request::slice(found.size(), page, size);
        Json rows = Json::array();
        for (std::size_t i = first; i < end; ++i) {
            Json dish = *found[i];
            withPraisesLocked(dish, empNo);
            rows.push_back(std::move(dish));
        }
        // Counts all the matches, not just this page's rows.
        return Json{{"dishes", rows}, {"totalCount", found.size()}};
    }

    Answer add(long long dishId, const std::string& empNo) {
        std::lock_guard lock(mutex_);
        if (!dishIds_.count(dishId)) return Answer::refusal("菜品不存在！");
        // Praising again changes nothing and answers the id already held. With the next id at 8, a
        // first praise gets 8, a repeat gets 8 again, and another employee's gets 9.
        auto [it, added] = praises_.try_emplace({dishId, empNo}, nextId_);
        if (added) ++nextId_;
        return Answer::json(Json{{"praiseId", it->second}});
    }

    Answer withdraw(long long dishId, long long praiseId, const std::string& empNo) {
        std::lock_guard lock(mutex_);
        auto it = praises_.find({dishId, empNo});
        // Only one's own praise of that dish; without a praise id the dish names it.
        if (it == praises_.end() || (praiseId > 0 && it->second != praiseId))
            return Answer::refusal("沒有可取消的點讚！");
        // The id is not handed out again, since `nextId_` only grows; praising the dish later
        // gives a new one.
        praises_.erase(it);
        // Counted under the same lock as the removal, so the answer already leaves this praise
        // out.
        return Answer::json(Json{{"praiseCount", countLocked(dishId)}});
    }

private:
    // A dish's count from the stored praises and the employee's own praise.
    void withPraisesLocked(Json& dish, const std::string& empNo) const {
        const long long id = jsonInt(dish, "dishInfoId");
        // Replaces any count the seed gave the dish. "userPraiseId" is added only when the
        // employee has a praise, and its value is what withdraw compares with.
        dish["priseCount"] = countLocked(id);
        if (auto own = praises_.find({id, empNo}); own != praises_.end()) dish["userPraiseId"] = own->second;
    }

    // The caller holds the mutex. Goes through all praises for each dish shown, which is why
    // search fills in counts only after cutting the page.
    long long countLocked(long long dishId) const {
        long long count = 0;
        for (const auto& [key, id] : praises_)
            if (key.first == dishId) ++count;
        return count;
    }

    // Guards `praises_` and `nextId_`, the members that change after construction.
    mutable std::mutex mutex_;
    Json positions_ = Json::array();
    Json announcements_ = Json::array();
    std::map<std::string, Json> saleAreas_;
    std::set<long long> dishIds_;
    std::vector<Json> allDishes_;  // every sale area's, in the seed's order
    std::map<std::pair<long long, std::string>, long long> praises_;  // (dish, employee) -> praise id
    long long nextId_ = 1;
};

}  // namespace

void addCanteenRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile, const std::filesystem::path& filesDir) {
    // The handlers share ownership of the book, so it lives as long as they do. A seed that is
    // absent or unreadable leaves it empty, and every praise is then refused.
    auto book = std::make_shared<CanteenBook>(seedFile.empty() ? Json::object()
                                                               : readJsonFile(seedFile).value_or(Json::object()),
                                              sandbox.clock());
    sandbox.handleRead("vlhb/au/dish_queryRestaurants.action", std::nullopt,
                       [](const Sandbox&, const Request&, const CanteenBook& canteen) {
                           return Answer::json(canteen.places());
                       }, book);
    sandbox.handleRead("vlhb/au/dish_queryDishes.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const CanteenBook& canteen) {
                           return Answer::json(canteen.dishes(r.param("restaNo"), r.userNo));
                       }, book);
    sandbox.handleRead("vlhb/au/dish_queryDishesByCondition.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const CanteenBook& canteen) {
                           return Answer::json(canteen.search(r.param("condition"), r.intParam("page", 1), r.intParam("pageSize", 10), r.userNo));
                       }, book);
    sandbox.handle("vlhb/au/dish_addPraise.action", Sandbox::Writes,
                   [book](const Request& r) { return book->add(r.intParam("dishId"), r.userNo); });
    sandbox.handle("vlhb/au/dish_delPraise.action", Sandbox::Writes, [book](const Request& r) {
        return book->withdraw(r.intParam("dishId"), r.intParam("praiseId"), r.userNo);
    });
    sandbox.handleRead("vlhb/nau/announcement_queryAnnounceForDish.action", false,
                       [](const Sandbox& server, const Request&, const CanteenBook& canteen) {
                           // The book holds only ids; the notices are looked up anew for each
                           // request.
                           return Answer::json(Json{{"announcements", publishedDocuments(server, canteen.announcementIds())}});
                       }, book);
    // Covers more than dishes: the activities' cover pictures are among these files too.
    serveFiles(sandbox, filesDir, "vlhb/resources/download/");
}

}  // namespace hv::sandbox
