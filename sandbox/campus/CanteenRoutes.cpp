#include "sandbox/campus/CanteenRoutes.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"

namespace hv::sandbox {

namespace {

class CanteenBook {
public:
    explicit CanteenBook(const Json& seed) {
        if (const Json* list = jsonFind(seed, "positions"); list && list->is_array()) positions_ = *list;
        if (const Json* areas = jsonFind(seed, "saleAreas"); areas && areas->is_object())
            for (const auto& [restaNo, list] : areas->items()) {
                Json copy = list.is_array() ? list : Json::array();
                for (Json& area : copy)
                    if (Json* dishes = area.contains("dishes") ? &area["dishes"] : nullptr; dishes && dishes->is_array())
                        for (Json& dish : *dishes) {
                            dish["createDate"] = seedDay(jsonInt(dish, "createInDays"));
                            dish.erase("createInDays");
                            dishIds_.insert(jsonInt(dish, "dishInfoId"));
                        }
                saleAreas_[restaNo] = std::move(copy);
            }
        if (const Json* list = jsonFind(seed, "praises"); list && list->is_array())
            for (const Json& praise : *list) {
                long long id = jsonInt(praise, "praiseId");
                praises_[{jsonInt(praise, "dishId"), jsonText(praise, "empNo")}] = id;
                nextId_ = std::max(nextId_, id + 1);
            }
        if (const Json* list = jsonFind(seed, "announcements"); list && list->is_array()) announcements_ = *list;
    }

    Json places() const { return Json{{"restarants", positions_}}; }
    Json announcements() const { return Json{{"announcements", announcements_}}; }

    // The sale areas of a restaurant with the counts and the employee's own praises.
    Json dishes(const std::string& restaNo, const std::string& empNo) {
        std::lock_guard lock(mutex_);
        auto it = saleAreas_.find(restaNo);
        Json areas = it == saleAreas_.end() ? Json::array() : it->second;
        for (Json& area : areas)
            if (area.contains("dishes") && area["dishes"].is_array())
                for (Json& dish : area["dishes"]) {
                    const long long id = jsonInt(dish, "dishInfoId");
                    dish["priseCount"] = countLocked(id);
                    if (auto own = praises_.find({id, empNo}); own != praises_.end()) dish["userPraiseId"] = own->second;
                }
        return Json{{"restarants", areas}};
    }

    Answer add(long long dishId, const std::string& empNo) {
        std::lock_guard lock(mutex_);
        if (!dishIds_.count(dishId)) return Answer::error(551, "菜品不存在！");
        auto [it, added] = praises_.try_emplace({dishId, empNo}, nextId_);
        if (added) ++nextId_;
        return Answer::json(Json{{"praiseId", it->second}});
    }

    Answer withdraw(long long dishId, long long praiseId, const std::string& empNo) {
        std::lock_guard lock(mutex_);
        auto it = praises_.find({dishId, empNo});
        // Only one's own praise of that dish; without a praise id the dish names it.
        if (it == praises_.end() || (praiseId > 0 && it->second != praiseId))
            return Answer::error(551, "沒有可取消的點讚！");
        praises_.erase(it);
        return Answer::json(Json{{"praiseCount", countLocked(dishId)}});
    }

private:
    long long countLocked(long long dishId) const {
        long long count = 0;
        for (const auto& [key, id] : praises_)
            if (key.first == dishId) ++count;
        return count;
    }

    std::mutex mutex_;
    Json positions_ = Json::array();
    Json announcements_ = Json::array();
    std::map<std::string, Json> saleAreas_;
    std::set<long long> dishIds_;
    std::map<std::pair<long long, std::string>, long long> praises_;  // (dish, employee) -> praise id
    long long nextId_ = 1;
};

}  // namespace

void addCanteenRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile, const std::filesystem::path& filesDir) {
    auto book = std::make_shared<CanteenBook>(seedFile.empty() ? Json::object()
                                                               : parseJson(readFileBytes(seedFile)).value_or(Json::object()));
    sandbox.handle("vlhb/au/dish_queryRestaurants.action", [book](const Request&) { return Answer::json(book->places()); });
    sandbox.handle("vlhb/au/dish_queryDishes.action",
                   [book](const Request& r) { return Answer::json(book->dishes(r.param("restaNo"), r.userNo)); });
    sandbox.handle("vlhb/au/dish_addPraise.action",
                   [book](const Request& r) { return book->add(r.intParam("dishId"), r.userNo); });
    sandbox.handle("vlhb/au/dish_delPraise.action", [book](const Request& r) {
        return book->withdraw(r.intParam("dishId"), r.intParam("praiseId"), r.userNo);
    });
    sandbox.handle("vlhb/nau/announcement_queryAnnounceForDish.action",
                   [book](const Request&) { return Answer::json(book->announcements()); }, false);
    serveFiles(sandbox, filesDir, "vlhb/resources/download/");
}

}  // namespace hv::sandbox
