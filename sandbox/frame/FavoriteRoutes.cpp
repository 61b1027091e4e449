#include "sandbox/frame/FavoriteRoutes.h"

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

#include "platform/core/Log.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/StoredRecordBuilder.h"
#include "sandbox/news/PublishedDocuments.h"

namespace hv::sandbox {

namespace {

// Type code -> the answer's list and the id field of its records.
struct FavoriteKind {
    const char* list;
    const char* idField;
};
const std::map<std::string, FavoriteKind> kKinds = {
    {"A", {"docs", "htmlDocId"}},
    {"B", {"wares", "shopWaresId"}},
    {"C", {"shops", "shopInfoId"}},
};

// The record a favourite of `type` and `id` keeps; null when there is none.
using RecordFinder = std::function<Json(const std::string& type, long long id)>;

class FavoriteBook {
public:
    FavoriteBook(Json seed, RecordFinder find) : seed_(std::move(seed)), find_(std::move(find)) {}

    Json listOf(const std::string& userNo) const {
        std::lock_guard lock(mutex_);
        return viewOf(userNo);
    }

    // Removes the records of `ids`; the number removed.
    std::size_t remove(const std::string& userNo, const std::string& type, const std::set<long long>& ids) {
        auto kind = kKinds.find(type);
        if (kind == kKinds.end()) return 0;
        std::lock_guard lock(mutex_);
        Json& list = favoritesOf(userNo)[kind->second.list];
        std::size_t before = list.size();
        Json kept = Json::array();
        for (auto& item : list)
            if (!ids.count(jsonInt(item, kind->second.idField, -1))) kept.push_back(item);
        list = std::move(kept);
        return before - list.size();
    }

    bool contains(const std::string& userNo, const std::string& type, long long id) const {
        auto kind = kKinds.find(type);
        if (kind == kKinds.end()) return false;
        std::lock_guard lock(mutex_);
        const Json all = viewOf(userNo);
        if (const Json* list = jsonFind(all, kind->second.list); list && list->is_array())
            for (const auto& item : *list)
                if (jsonInt(item, kind->second.idField, -1) == id) return true;
        return false;
    }

    void insert(const std::string& userNo, const std::string& type, Json record) {
        auto kind = kKinds.find(type);
        if (kind == kKinds.end()) return;
        long long id = jsonInt(record, kind->second.idField, -1);
        if (contains(userNo, type, id)) return;
        std::lock_guard lock(mutex_);
        Json& list = favoritesOf(userNo)[kind->second.list];
        list.insert(list.begin(), std::move(record));
    }

private:
    Json& favoritesOf(const std::string& userNo) {
        auto it = byUser_.find(userNo);
        if (it == byUser_.end()) it = byUser_.emplace(userNo, viewOf(userNo)).first;
        return it->second;
    }
    // The employee's favourites as they stand: the seeded ones until she first adds or
    // removes one.
    Json viewOf(const std::string& userNo) const {
        if (auto it = byUser_.find(userNo); it != byUser_.end()) return it->second;
        resolveSeedLocked();
        Json start = Json::object();
        for (auto& [code, kind] : kKinds) {
            const Json* list = jsonFind(seed_, kind.list);
            start[kind.list] = list && list->is_array() ? *list : Json::array();
        }
        return start;
    }

    // The seed names records by number: each is taken whole as an added one is, once the
    // routes it comes from are there (they are added after this one), so that each row
    // opens its page. A number nothing has stays as seeded.
    void resolveSeedLocked() const {
        if (resolved_ || !find_) return;
        resolved_ = true;
        for (auto& [type, kind] : kKinds) {
            Json* list = seed_.is_object() && seed_.contains(kind.list) ? &seed_[kind.list] : nullptr;
            if (!list || !list->is_array()) continue;
            for (auto& item : *list)
                if (Json found = find_(type, jsonInt(item, kind.idField, -1)); found.is_object()) item = std::move(found);
        }
    }

    // The seed, its numbers resolved to records once, by whichever use comes first: the
    // same few rows for everyone, whatever is asked.
    mutable Json seed_;
    RecordFinder find_;
    mutable bool resolved_ = false;
    mutable std::mutex mutex_;
    std::map<std::string, Json> byUser_;
};

Json readSeed(const std::filesystem::path& file) {
    if (auto json = readJsonFile(file); json && json->is_object()) return *json;
    HV_LOG("Sandbox: no favourites seed at " + file.string());
    return Json::object();
}

// "4,8,15," and the like; parts that are not numbers are skipped.
std::set<long long> idList(const std::string& text) {
    std::set<long long> ids;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        long long id = 0;
        if (record_detail::parseInteger(part, id)) ids.insert(id);
    }
    return ids;
}

}  // namespace

void addFavoriteRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile, MallRecordFinder mallRecord) {
    // An announcement is the one its own route shows (columns, documents, clubs' notices);
    // a ware or shop the mall's record.
    RecordFinder find = [&sandbox, mallRecord](const std::string& type, long long id) -> Json {
        const FavoriteKind& kind = kKinds.at(type);
        Json found;
        if (type == "A") found = publishedDocument(sandbox, std::to_string(id));
        else if (mallRecord) found = mallRecord(type, id);
        return found.is_object() && jsonInt(found, kind.idField, -1) == id ? found : Json();
    };
    auto book = std::make_shared<FavoriteBook>(readSeed(seedFile), find);
    sandbox.handleRead("vlhb/au/personalsetupservice_queryFavoriteExsit.action", std::nullopt,
                       [](const Sandbox&, const Request& request, const FavoriteBook& favorites) {
                           return Answer::json(Json{{"saveSate", favorites.contains(request.userNo, request.param("type"),
                                                                                    request.intParam("sourceId"))}});
                       }, book);
    // A favourite is the record it names as its own route shows it: a bare id would make
    // a row of nothing, and nothing of the body is kept.
    RecordColumns favorite("收藏對象不存在！");
    favorite.text("type").needed().orNumber().oneOf({"A", "B", "C"}).refusedWith("收藏類型有誤！");
    favorite.wholeNumber("sourceId").needed().refusedWith("收藏類型有誤！");
    favorite.checkedBy([find](const Json& named) -> std::optional<Json> {
        const std::string type = jsonText(named, "type");
        Json found = find(type, jsonInt(named, "sourceId"));
        if (!found.is_object()) return std::nullopt;
        return Json{{"type", type}, {"record", std::move(found)}};
    });
    sandbox.handle("vlhb/au/personalsetupservice_insertUserFavorite.action", Sandbox::Writes,
                   [book, favorite = std::move(favorite)](const Request& request) {
                       auto built = StoredRecordBuilder::build(request.json(), favorite);
                       if (!built) return Answer::refusal(*built.refused);
                       book->insert(request.userNo, jsonText(built.record, "type"), std::move(built.record["record"]));
                       return Answer::json(Json{{"success", true}});
                   });
    sandbox.handleRead("vlhb/au/personalsetupservice_queryUserFavoriteByEmpNo.action", std::nullopt,
                       [](const Sandbox&, const Request& request, const FavoriteBook& favorites) {
                           return Answer::json(favorites.listOf(request.userNo));
                       }, book);
    sandbox.handle("vlhb/au/personalsetupservice_deleteFavorite.action", Sandbox::Writes, [book](const Request& request) {
        std::string type = request.param("type");
        if (!kKinds.count(type)) return Answer::refusal("收藏類型有誤！");
        book->remove(request.userNo, type, idList(request.param("sourceId")));
        return Answer::json(Json{{"success", true}});
    });
    sandbox.handle("vlhb/au/personalsetupservice_batchDeleteFavourite.action", Sandbox::Writes, [book](const Request& request) {
        std::string type = request.param("type");
        if (!kKinds.count(type)) return Answer::refusal("收藏類型有誤！");
        book->remove(request.userNo, type, idList(request.param("srcIds")));
        return Answer::json(Json{{"success", true}});
    });
}

}  // namespace hv::sandbox
