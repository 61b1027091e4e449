/*
 * Answers the learning module's list, filter and search requests from a catalogue that
 * addLearningRoutes loads once. The handlers receive that shared catalogue as const and copy the
 * rows they pick. The list handlers choose rows, put them in order with learningOrdered and cut
 * one page with learningPage, which drops the seed's own keys on the way out. The class, attribute
 * and carousel handlers answer straight from the catalogue without paging. Creation dates must be
 * filled in at loading, because the ordering uses the seed keys while the answers carry only the
 * finished date.
 */
#include "sandbox/learning/LearningRoutes.h"

#include "sandbox/SeedFiles.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "sandbox/Sandbox.h"

namespace hv::sandbox {

namespace {

constexpr const char* kActions = "vlhb/kvt/mobilejuri/";

// Every member starts empty, so a part that is missing from the seed file, or has the wrong type,
// gives empty answers. `attributes` maps a class number to its array of attribute items, each
// holding its values in "typeAttrValList".
struct LearningCatalogue {
    Json classes = Json::array();
    Json attributes = Json::object();
    std::vector<Json> courseware;
    Json carousel = Json::array();
};

// A record as the server sends it: the sandbox's own keys left out.
Json learningWireRecord(const Json& seed) {
    Json record = seed;
    for (const char* own : {"yearsAgo", "monthDay", "attrVals"}) record.erase(own);
    return record;
}

// The page the request asks for ("page" from 1, "limit" rows) with the total.
Answer learningPage(const Request& r, const std::vector<Json>& rows) {
    long long page = std::max(r.intParam("page", 1), 1LL);
    long long limit = r.intParam("limit", 10);
    // A limit out of range falls back to 10 and is not cut to the nearest bound: 500 gives 10
    // rows, not 100.
    if (limit < 1 || limit > 100) limit = 10;
    Json list = Json::array();
    // Page 2 of 10 takes indexes 10 to 19. A page past the end gives an empty list, still with the
    // full total.
    for (std::size_t i = std::size_t((page - 1) * limit); i < rows.size() && i < std::size_t(page * limit); ++i)
        list.push_back(learningWireRecord(rows[i]));
    return Answer::json(Json{{"total", rows.size()}, {"coursewareList", list}});
}

// "1"/"new" newest first, "2"/"hot" most viewed, "3"/"grade" best rated, "top" the
// recommended ones.
std::vector<Json> learningOrdered(std::vector<Json> rows, const std::string& order) {
    // The years are negated so that a greater pair is a newer one: this year's 0 is above last
    // year's -1. Within a year the month-days compare as text, which follows the calendar only
    // while they are zero-padded, as "05-20" before "11-02".
    auto created = [](const Json& r) {
        return std::make_pair(-jsonInt(r, "yearsAgo"), jsonText(r, "monthDay"));
    };
    // "top" only removes rows here; what is left is then sorted newest first like any order not
    // named below.
    if (order == "top") std::erase_if(rows, [](const Json& r) { return jsonText(r, "isTop") != "Y"; });
    // Stable, so rows that tie keep their catalogue order and do not move between pages from one
    // request to the next.
    std::stable_sort(rows.begin(), rows.end(), [&](const Json& a, const Json& b) {
        if (order == "2" || order == "hot") return jsonInt(a, "totalClickNum") > jsonInt(b, "totalClickNum");
        if (order == "3" || order == "grade") return jsonDouble(a, "avgGradeNum") > jsonDouble(b, "avgGradeNum");
        return created(a) > created(b);
    });
    return rows;
}

// A member of an object, null when it has none.
Json learningMember(const Json& object, const char* key) {
    const Json* found = jsonFind(object, key);
    return found ? *found : Json(nullptr);
}

// Only numeric entries can match, so an id written as text in "attrVals" does not count.
// Courseware without the list has no values.
bool learningHasValue(const Json& seed, long long valueId) {
    const Json* values = jsonFind(seed, "attrVals");
    if (!values || !values->is_array()) return false;
    return std::any_of(values->begin(), values->end(), [&](const Json& v) { return v.is_number() && v == valueId; });
}

std::vector<Json> learningOfClass(const LearningCatalogue& c, const std::string& classNo) {
    std::vector<Json> rows;
    for (const auto& seed : c.courseware)
        if (jsonText(seed, "classNo") == classNo) rows.push_back(seed);
    return rows;
}

// The values of a class's attributes as the filter panel takes them.
Json learningFilterOptions(const LearningCatalogue& c, const std::string& classNo) {
    Json options = Json::array();
    const Json* items = jsonFind(c.attributes, classNo);
    // An unknown class gives an empty list, not an error, and below an item without a value list
    // is passed over.
    if (!items || !items->is_array()) return options;
    for (const auto& item : *items) {
        const Json* values = jsonFind(item, "typeAttrValList");
        if (!values || !values->is_array()) continue;
        // One flat row for each value, with its item's fields repeated: an item of 3 values gives
        // 3 rows, each with "itemCount" 3.
        for (const auto& value : *values)
            options.push_back(Json{{"typeAttrValId", learningMember(value, "typeAttrValId")},
                                   {"typeAttrItemId", learningMember(item, "typeAttrItemId")},
                                   {"attrVal", learningMember(value, "attrVal")},
                                   {"attrItemName", learningMember(item, "attrItemName")},
                                   {"itemNo", learningMember(item, "itemNo")},
                                   {"itemCount", values->size()}});
    }
    return options;
}

// The list routes and the order each answers in.
constexpr std::pair<const char*, const char*> kOrders[] = {
    {"queryNews.action", "new"}, {"queryHots.action", "hot"}, {"queryGrades.action", "grade"}, {"queryTops.action", "top"}};

// The order of the list route `r` came by.
std::string orderOfList(const Request& r) {
    // Matches the end of the path, since the registered operation follows a prefix. No match gives
    // an empty order, which learningOrdered treats as newest first.
    for (const auto& [operation, order] : kOrders)
        if (r.path.ends_with(operation)) return order;
    return {};
}

}  // namespace

void addLearningRoutes(Sandbox& sandbox, const std::filesystem::path& catalogueFile,
                       const std::filesystem::path& filesDir) {
    auto catalogue = std::make_shared<LearningCatalogue>();
    // Each part is taken only when it has the expected type, so one bad part does not cost the
    // others.
    if (auto seed = readJsonFile(catalogueFile); seed && seed->is_object()) {
        if (auto* v = jsonFind(*seed, "classes"); v && v->is_array()) catalogue->classes = *v;
        if (auto* v = jsonFind(*seed, "attributes"); v && v->is_object()) catalogue->attributes = *v;
        if (auto* v = jsonFind(*seed, "courseware"); v && v->is_array())
            catalogue->courseware.assign(v->begin(), v->end());
        // Made years back on a month-day, counted from this year at the campus.
        const int year = sandbox.clock().today().year;
        // With 2025 as the current year, 2 years ago and "03-15" give "2023-03-15". The year is
        // read once here, so the dates stay as they are if the sandbox runs on into a new year.
        for (Json& record : catalogue->courseware)
            record["createDate"] = std::to_string(year - int(jsonInt(record, "yearsAgo"))) + "-" + jsonText(record, "monthDay");
        if (auto* v = jsonFind(*seed, "carousel"); v && v->is_array()) catalogue->carousel = *v;
    } else {
        // The routes are still registered below and answer from the empty catalogue.
        HV_LOG("Sandbox: no learning catalogue at " + catalogueFile.string());
    }
    // Every route here only reads the catalogue, without a login.
    auto read = [&sandbox, catalogue](const std::string& operation,
                                      Answer (*answer)(const Sandbox&, const Request&, const LearningCatalogue&)) {
        // `answer` is a plain function pointer, so the lambdas given to `read` cannot capture
        // anything: what they need must come from their arguments.
        sandbox.handleRead(std::string(kActions) + operation, false, answer, catalogue);
    };

    // One lambda serves all four routes. It cannot capture `order`, so it finds the order again
    // from the request's path.
    for (const auto& [operation, order] : kOrders)
        read(operation, [](const Sandbox&, const Request& r, const LearningCatalogue& catalogue) {
            return learningPage(r, learningOrdered(catalogue.courseware, orderOfList(r)));
        });

    read("queryIndexLargeImage.action", [](const Sandbox&, const Request&, const LearningCatalogue& catalogue) {
        Json images = Json::object();
        // An entry [k, a, b] becomes the member k: [a, b]. Entries of another shape are left out,
        // and a repeated k keeps the last one.
        for (const auto& entry : catalogue.carousel)
            if (entry.is_array() && entry.size() == 3) images[jsonAsText(entry[0])] = Json::array({entry[1], entry[2]});
        return Answer::json(images);
    });
    read("queryCoursewareClass.action", [](const Sandbox&, const Request&, const LearningCatalogue& catalogue) {
        return Answer::json(catalogue.classes);
    });
    read("queryFilterParams.action", [](const Sandbox&, const Request& r, const LearningCatalogue& catalogue) {
        return Answer::json(Json{{"typeAttrVals", learningFilterOptions(catalogue, r.param("classNo"))}});
    });
    read("queryCoursewareTypeAttr.action", [](const Sandbox&, const Request& r, const LearningCatalogue& catalogue) {
        const Json* items = jsonFind(catalogue.attributes, r.param("classNo"));
        return Answer::json(items && items->is_array() ? *items : Json::array());
    });
    read("queryCategoryCoursewares.action", [](const Sandbox&, const Request& r, const LearningCatalogue& catalogue) {
        return learningPage(r, learningOrdered(learningOfClass(catalogue, r.param("classNo")), r.param("orderType")));
    });
    // Courseware that has every chosen value.
    read("filterCourseware.action", [](const Sandbox&, const Request& r, const LearningCatalogue& catalogue) {
        Json body = r.json();
        const Json* chosen = jsonFind(body, "typeAttrVals");
        std::vector<Json> rows;
        for (const auto& seed : learningOfClass(catalogue, r.param("classNo"))) {
            // Starts true, so a request that chooses nothing gets the whole class. Choosing 3 and
            // 7 keeps courseware with [3, 7, 9] and drops one with [3, 9].
            bool all = true;
            if (chosen && chosen->is_array())
                for (const auto& value : *chosen) all = all && learningHasValue(seed, jsonInt(value, "typeAttrValId"));
            if (all) rows.push_back(seed);
        }
        return learningPage(r, learningOrdered(std::move(rows), r.param("orderType")));
    });
    read("queryCoursewareByAttrItemAndValue.action", [](const Sandbox&, const Request& r, const LearningCatalogue& catalogue) {
        const std::string classNo = r.param("classNo"), itemNo = r.param("itemNo"), value = r.param("itemVal");
        // The request names the value by its text, so it is first turned into ids. Several items
        // may share the number and the text, hence a set; a courseware needs just one of the ids,
        // and no ids means no rows.
        std::set<long long> ids;
        if (const Json* items = jsonFind(catalogue.attributes, classNo); items && items->is_array())
            for (const auto& item : *items)
                if (jsonAsText(learningMember(item, "itemNo")) == itemNo)
                    for (const auto& v : learningMember(item, "typeAttrValList"))
                        if (jsonText(v, "attrVal") == value) ids.insert(jsonInt(v, "typeAttrValId"));
        std::vector<Json> rows;
        for (const auto& seed : learningOfClass(catalogue, classNo))
            if (std::any_of(ids.begin(), ids.end(), [&](long long id) { return learningHasValue(seed, id); }))
                rows.push_back(seed);
        // This list is newest first whatever "orderType" the request carries.
        return learningPage(r, learningOrdered(std::move(rows), "new"));
    });
    read("searchCoursewares.action", [](const Sandbox&, const Request& r, const LearningCatalogue& catalogue) {
        const std::string key = r.param("searchKey");
        std::vector<Json> rows;
        // An empty key would be found in every text and return the whole catalogue, so it is
        // answered with no rows. Otherwise the key must occur exactly, letter case included, in
        // the name or the description, in whichever class.
        if (!key.empty())
            for (const auto& seed : catalogue.courseware)
                if (jsonText(seed, "coursewareName").find(key) != std::string::npos ||
                    jsonText(seed, "coursewareDesc").find(key) != std::string::npos)
                    rows.push_back(seed);
        return learningPage(r, learningOrdered(std::move(rows), r.param("orderType")));
    });

    // Covers, carousel pictures and chapter files, the last ones resumable; the seed beside
    // the folder adds chapter files of a few megabytes and one sent without a length.
    serveDownloads(sandbox, filesDir, "kvt/resources/download/",
                   DownloadFolder::read(filesDir.empty() ? filesDir : filesDir.parent_path() / "download-files.json"));
}

}  // namespace hv::sandbox
