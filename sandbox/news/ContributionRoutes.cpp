#include "sandbox/news/ContributionRoutes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/core/Log.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Record.h"
#include "platform/foundation/Text.h"
#include "sandbox/BookMutex.h"
#include "sandbox/Sandbox.h"
#include "sandbox/StoredRecordBuilder.h"
#include "sandbox/profile/EmployeeBook.h"
#include "sandbox/ui/AttachmentRoutes.h"
#include "sandbox/SeedFiles.h"

namespace hv::sandbox {

namespace {

// Contributions their writer holds open (drafts, under review, refused): past this many a
// new one waits until a reviewer takes one or she deletes one.
constexpr const char* kContributionDraftsKind = "contribution drafts";
constexpr std::size_t kMostContributionDrafts = 50;
constexpr const char* kTooManyContributionDrafts = "未審核的投稿已達50筆，請待審核或刪除草稿後再投稿！";
// What a photo contribution is refused without its photos.
constexpr const char* kContributionPhotosNeeded = "請上傳附件！";

// A text's length as the contribution forms measure it: half the number of non-zero
// bytes of its UTF-16 units, rounded up (a Chinese character 1, a Latin letter 1/2).
// Bytes that are no UTF-8 count as U+FFFD.
long long contributionFormLength(std::string_view text) {
    long long bytes = 0;
    auto count = [&bytes](char32_t unit) { bytes += ((unit & 0xFF) != 0) + (((unit >> 8) & 0xFF) != 0); };
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t size = lead < 0x80 ? 1 : lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : lead >> 3 == 0x1E ? 4 : 0;
        char32_t cp = size == 1 ? lead : size == 2 ? lead & 0x1F : size == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = size != 0 && i + size <= text.size();
        for (std::size_t k = 1; valid && k < size; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = next >> 6 == 0x2;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!valid) {
            count(0xFFFD);
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            count(0xD800 + ((cp - 0x10000) >> 10));
            count(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            count(cp);
        }
        i += size;
    }
    return (bytes + 1) / 2;
}

class ContributionBook {
public:
    ContributionBook(Json seed, std::shared_ptr<const CampusClock> clock, std::shared_ptr<const EmployeeBook> employees)
        : seed_(std::move(seed)), clock_(std::move(clock)), employees_(std::move(employees)) {
        // The themes are placed around the day the world is seeded, once: a theme that
        // ended yesterday then keeps its days on every later day.
        if (auto list = seed_.find("themes"); list != seed_.end() && list->is_array())
            for (Json& theme : *list) {
                theme["startDate"] = clock_->day(jsonInt(theme, "startInDays"));
                theme["endDate"] = clock_->day(jsonInt(theme, "endInDays"));
                theme.erase("startInDays");
                theme.erase("endInDays");
            }
        // A new contribution's id follows every seeded one, whoever's history is opened first.
        if (const Json* history = jsonFind(seed_, "history"); history && history->is_object())
            for (const auto& [userNo, records] : history->items())
                if (records.is_array())
                    for (const Json& r : records) lastId_ = std::max(lastId_, jsonInt(r, "userContributeId"));
    }

    Json themes() const {
        const Json* list = jsonFind(seed_, "themes");
        return list && list->is_array() ? *list : Json::array();
    }

    Json employees(long long page, long long size, long long& total) const {
        const Json* list = jsonFind(seed_, "employees");
        Json rows = Json::array();
        total = list && list->is_array() ? (long long)list->size() : 0;
        auto [first, end] = Request::slice(std::size_t(total), page, size);
        for (std::size_t i = first; i < end; ++i) rows.push_back((*list)[i]);
        return rows;
    }

    Json page(const std::string& userNo, long long page, long long size) const {
        std::lock_guard lock(mutex_);
        const Json& list = mine(userNo);
        Json rows = Json::array();
        long long total = (long long)list.size();
        auto [first, end] = Request::slice(list.size(), page, size);
        for (std::size_t i = first; i < end; ++i) {
            Json row = list[i];
            row["totalCount"] = total;
            rows.push_back(std::move(row));
        }
        return rows;
    }

    // A new contribution answers a theme running today (by the campus calendar) of its
    // kind; an update changes only the columns its form fills, and only while the record
    // is open or refused. Who contributes and from which department is HR's word.
    Answer save(const EmployeeLedger& ledger, const std::string& userNo, const Json& sent, bool hasPhotos) {
        if (!sent.is_object()) return Answer::refusal("缺少投稿內容！");
        const auto keys = StoredRecordBuilder::build(sent, keyColumns());
        if (!keys) return Answer::refusal(*keys.refused);
        std::lock_guard lock(mutex_);
        Json& list = mine(userNo);
        std::string id = jsonText(keys.record, "userContributeId");
        Json* stored = find(list, id);
        if (!id.empty() && !stored) return Answer::refusal("投稿記錄不存在！");
        if (stored && !changeable(*stored)) return Answer::refusal("稿件審核中，不能修改！");
        const std::string type = stored ? jsonText(*stored, "contributeType") : jsonText(keys.record, "contributeType");
        if (type != "A" && type != "B") return Answer::refusal("投稿類型有誤！");
        const Json* answered = nullptr;
        if (!stored) {
            answered = theme(jsonText(keys.record, "contributeInfoId"));
            if (!answered) return Answer::refusal("投稿主題不存在！");
            if (!running(*answered)) return Answer::refusal("該主題不在徵稿期間！");
            const std::string asked = jsonText(*answered, "contributeType");
            if ((asked == "A" || asked == "B") && asked != type) return Answer::refusal("該主題不徵集此類稿件！");
        }
        const auto form = StoredRecordBuilder::build(sent, formColumns(type));
        if (!form) return Answer::refusal(*form.refused);
        if (std::string why = formRefusal(type, form.record, hasPhotos); !why.empty()) return Answer::refusal(why);
        // The form fills all its columns: one it leaves out is emptied.
        Json record = stored ? *stored : Json::object();
        for (const RecordColumns::Column& column : formColumns(type).columns()) {
            if (const Json* value = jsonFind(form.record, column.key)) record[column.key] = *value;
            else record.erase(column.key);
        }
        record["empNo"] = userNo;
        record["empName"] = employees_->text(userNo, "empName");
        record["empTelephone"] = employees_->text(userNo, "telephone");
        record["departmentLevelNo"] = employees_->text(userNo, "departmentNo");
        if (stored) {
            *stored = std::move(record);
            return Answer::json(Json{{"contributeUserInfo", *stored}});
        }
        if (auto full = ledger.refusalPast(kContributionDraftsKind, drafts(list))) return Answer::refusal(*full);
        id = std::to_string(++lastId_);
        record["userContributeId"] = id;
        record["contributeNo"] = "WX" + id;
        record["contributeDate"] = clock_->day(0);
        record["contributeInfoId"] = jsonText(*answered, "contributeInfoId");
        record["contributeSubject"] = jsonText(*answered, "contributeSubject");
        record["contributeType"] = type;
        record["status"] = "0";
        list.insert(list.begin(), std::move(record));
        return Answer::json(Json{{"contributeUserInfo", list.front()}});
    }

    // The employee's records she holds open: drafts, those under review and those refused
    // (hers to mend and send again), until a reviewer takes one.
    std::size_t drafts(const std::string& userNo) const {
        std::lock_guard lock(mutex_);
        return drafts(mine(userNo));
    }

    // Her records, as the backers of the photo groups they name: those a reviewer took
    // too, for what a record filed stays its own.
    void visitGroups(const std::string& userNo, const PhotoGroupBackers::Visit& visit) {
        std::lock_guard lock(mutex_);
        for (const Json& r : mine(userNo))
            if (!jsonText(r, "affixGroupNo").empty())
                visit(jsonText(r, "userContributeId"), jsonText(r, "affixGroupNo"));
    }

    // Deletes the caller's own open or refused record, and its photo group with it.
    Answer remove(const std::string& userNo, const std::string& id, const PhotoGroupBackers& backers) {
        const auto deletion = backers.deletion();
        std::lock_guard lock(mutex_);
        Json& list = mine(userNo);
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (jsonText(*it, "userContributeId") != id) continue;
            if (!changeable(*it)) return Answer::refusal("稿件審核中，不能修改！");
            const std::string group = jsonText(*it, "affixGroupNo");
            list.erase(it);
            deletion.release(userNo, group);
            return Answer::json(Json{{"success", true}});
        }
        return Answer::refusal("投稿記錄不存在！");
    }

    // Sends the caller's own open or refused record to review, when it still passes its
    // save's checks as stored. Under review, its photos are frozen with it: a photo
    // contribution's are checked and frozen in one step (the attachments never call back
    // here), last, so that no delete lands between the check and the freeze.
    Answer submit(const std::string& userNo, const std::string& id, const PhotoGroupBackers& backers) {
        std::lock_guard lock(mutex_);
        Json* stored = find(mine(userNo), id);
        if (!stored) return Answer::refusal("投稿記錄不存在！");
        if (!changeable(*stored)) return Answer::refusal("稿件審核中，不能修改！");
        const std::string type = jsonText(*stored, "contributeType");
        // The photos are the form's last check: asked below, in the step that freezes them.
        if (std::string why = formRefusal(type, *stored, true); !why.empty()) return Answer::refusal(why);
        const std::string group = jsonText(*stored, "affixGroupNo");
        if (type == "A") backers.freeze(userNo, group, true);
        else if (!backers.freezeWithPhotos(userNo, group)) return Answer::refusal(kContributionPhotosNeeded);
        (*stored)["status"] = "S";
        return Answer::json(Json{{"success", true}});
    }

private:
    static constexpr long long kLongestArticle = 5000;
    static std::size_t drafts(const Json& list) {
        return std::count_if(list.begin(), list.end(), isHeld);
    }
    static bool isHeld(const Json& r) {
        const std::string s = jsonText(r, "status");
        return s == "0" || s == "S" || s == "X";
    }
    // Which record a save names: one of the caller's by its number, or a new one of a
    // kind answering a theme.
    static const RecordColumns& keyColumns() {
        static const RecordColumns columns = [] {
            RecordColumns keys("投稿記錄不存在！");
            keys.text("userContributeId").orNumber().upTo(20);
            keys.text("contributeType").orNumber().upTo(20).refusedWith("投稿類型有誤！");
            keys.text("contributeInfoId").orNumber().upTo(20).refusedWith("投稿主題不存在！");
            return keys;
        }();
        return columns;
    }
    // The columns each kind's form fills in. A text's bound here is its form length's in
    // UTF-16 units (a Latin letter counts half there); `formRefusal` measures it as the
    // form does.
    static const RecordColumns& formColumns(const std::string& type) {
        static const auto columns = [](bool article) {
            RecordColumns form("投稿內容有誤！");
            form.text("contributeName").orNumber().upTo(2 * 15).refusedWith("名稱長度超限！");
            if (article) {
                form.text("contributeArticle").orNumber().upTo(2 * kLongestArticle).refusedWith("正文不能超過5000字！");
            } else {
                form.text("contributeDesc").orNumber().upTo(2 * 100).refusedWith("描述長度超限！");
                form.text("photoPlace").orNumber().upTo(2 * 15).refusedWith("拍攝地點長度超限！");
                form.text("photoDate").orNumber().upTo(32).refusedWith("拍攝時間有誤！");
            }
            form.text("affixGroupNo").orNumber().upTo(32).refusedWith("附件不存在或不是您的附件！");
            return form;
        };
        static const RecordColumns articles = columns(true), photos = columns(false);
        return type == "A" ? articles : photos;
    }
    // What the form refuses to send: the first missing field, by its form's message.
    // Photos are required of a photo contribution, in its own group.
    static std::string formRefusal(const std::string& type, const Json& sent, bool hasPhotos) {
        auto empty = [&sent](const char* key) { return Text::trim(jsonText(sent, key)).empty(); };
        // The forms' lengths: a title and a place under 16, a description at most 100.
        auto longer = [&sent](const char* key, long long most) { return contributionFormLength(jsonText(sent, key)) > most; };
        if (empty("contributeName")) return "名稱不能為空！";
        if (type == "A") {
            if (longer("contributeName", 15)) return "名稱長度超限！";
            if (empty("contributeArticle")) return "正文不能為空！若附件為正文的內容，請在正文中進行說明。";
            // Ours: the form sets no bound, and an article is a page or two, not a megabyte.
            return longer("contributeArticle", kLongestArticle) ? "正文不能超過5000字！" : "";
        }
        if (empty("contributeDesc")) return "描述不能為空！";
        if (longer("contributeName", 15)) return "名稱長度超限！";
        if (longer("contributeDesc", 100)) return "描述長度超限！";
        if (empty("photoDate")) return "拍攝時間不能為空！";
        if (!CampusClock::read(jsonText(sent, "photoDate"))) return "拍攝時間有誤！";
        if (empty("photoPlace")) return "拍攝地點不能為空！";
        if (longer("photoPlace", 15)) return "拍攝地點長度超限！";
        if (!hasPhotos) return kContributionPhotosNeeded;
        return "";
    }
    // Whether a theme takes contributions today: from its first day to its last, both
    // included, as the theme page offers its button.
    bool running(const Json& theme) const {
        const std::string today = clock_->day(0);
        return jsonText(theme, "startDate") <= today && today <= jsonText(theme, "endDate");
    }
    static bool changeable(const Json& r) {
        std::string s = jsonText(r, "status");
        return s == "0" || s == "X";
    }
    static Json* find(Json& list, const std::string& id) {
        if (id.empty()) return nullptr;
        for (auto& r : list)
            if (jsonText(r, "userContributeId") == id) return &r;
        return nullptr;
    }
    const Json* theme(const std::string& id) const {
        if (const Json* list = jsonFind(seed_, "themes"); list && list->is_array())
            for (const auto& t : *list)
                if (jsonText(t, "contributeInfoId") == id) return &t;
        return nullptr;
    }
    Json& mine(const std::string& userNo) {
        auto it = byUser_.find(userNo);
        if (it == byUser_.end()) it = byUser_.emplace(userNo, std::as_const(*this).mine(userNo)).first;
        return it->second;
    }
    // The employee's contributions as they stand: her seeded history until she first
    // saves or sends one.
    const Json& mine(const std::string& userNo) const {
        if (auto it = byUser_.find(userNo); it != byUser_.end()) return it->second;
        static const Json kNone = Json::array();
        const Json* history = jsonFind(seed_, "history");
        const Json* seeded = history ? jsonFind(*history, userNo) : nullptr;
        return seeded && seeded->is_array() ? *seeded : kNone;
    }

    Json seed_;
    std::shared_ptr<const CampusClock> clock_;
    std::shared_ptr<const EmployeeBook> employees_;
    mutable BookMutex mutex_;
    std::map<std::string, Json> byUser_;
    long long lastId_ = 1000;
};

Json readContributionSeed(const std::filesystem::path& file) {
    if (auto json = readJsonFile(file); json && json->is_object()) return *json;
    HV_LOG("Sandbox: no contributions seed at " + file.string());
    return Json::object();
}

long long requestNumber(const Request& request, const std::string& name, long long fallback) {
    long long value = 0;
    return record_detail::parseInteger(request.param(name), value) && value > 0 ? value : fallback;
}

// The division counts of a period: the seeded rows as they stand for this month and this
// year, the periods still open; every earlier period has numbers of its own calendar
// period, which differ from period to period (so that stepping shows other figures) and
// read the same at any later instant. One month gone by fails, as a server does now and
// then: always that one calendar month, so that the failure is there to be seen on any
// day and no other month ever meets it.
Answer divisionCounts(const CampusClock& clock, const Json& seeded, const std::string& period) {
    if (period == monthBefore(clock, 0) || period == monthBefore(clock, 0).substr(0, 4)) return Answer::json(seeded);
    if (period == kFailingCountsMonth) return Answer::refusal("查詢失敗，請稍後再試！");
    // Months in a row get neighbouring shifts, so figures differ from one to the next.
    unsigned year = 0, month = 0;
    std::sscanf(period.c_str(), "%u-%u", &year, &month);
    unsigned shift = year * 12 + month;
    const Json* rows = jsonFind(seeded, "contributeUserInfoList");
    Json out = Json::array();
    std::size_t i = 0;
    for (const auto& row : rows && rows->is_array() ? *rows : Json::array()) {
        Json varied = row;
        long long submitted = jsonInt(row, "deptConNum", 0) + 1 + static_cast<long long>((shift + i * 7) % 5);
        long long accepted = std::min(submitted, jsonInt(row, "accessNum", 0) + static_cast<long long>((shift + i) % 3));
        varied["deptConNum"] = submitted;
        varied["accessNum"] = accepted;
        out.push_back(std::move(varied));
        ++i;
    }
    return Answer::json(Json{{"contributeUserInfoList", std::move(out)}});
}

}  // namespace

void addContributionRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile,
                           std::shared_ptr<const EmployeeBook> employees) {
    auto book = std::make_shared<ContributionBook>(readContributionSeed(seedFile), sandbox.sharedClock(), std::move(employees));
    for (const char* span : {"Month", "Year"}) {
        std::string route = std::string("hr/Contribute_queryContributeNumBy") + span + ".action";
        auto seeded = std::make_shared<const Json>(readContributionSeed(seedFile.parent_path() / "vlhb" / (route + ".json")));
        sandbox.handleRead("vlhb/" + route, std::nullopt,
                           [](const Sandbox& server, const Request& request, const Json& counts) {
                               std::string period = request.param("keyword");
                               return divisionCounts(server.clock(), counts, period.empty() ? request.param("monthStr") : period);
                           }, seeded);
    }
    sandbox.handleRead("vlhb/hr/Contribute_queryContributeInfo.action", std::nullopt,
                       [](const Sandbox&, const Request&, const ContributionBook& contributions) {
                           return Answer::json(Json{{"contributeInfoList", contributions.themes()}});
                       }, book);
    sandbox.handleRead("vlhb/hr/Contribute_queryEmpContributeNum.action", std::nullopt,
                       [](const Sandbox&, const Request& request, const ContributionBook& contributions) {
                           long long total = 0;
                           Json rows = contributions.employees(requestNumber(request, "page", 1), requestNumber(request, "pageSize", 10), total);
                           return Answer::json(Json{{"contributeUserInfoList", std::move(rows)}, {"total", total}});
                       }, book);
    sandbox.handleRead("vlhb/hr/Contribute_queryContributeRecordByEmpNo.action", std::nullopt,
                       [](const Sandbox&, const Request& request, const ContributionBook& contributions) {
                           return Answer::json(Json{{"contributeUserInfoList",
                                                     contributions.page(request.userNo, requestNumber(request, "page", 1), requestNumber(request, "pageSize", 10))}});
                       }, book);
    sandbox.ledger().declare(kContributionDraftsKind, kMostContributionDrafts, kTooManyContributionDrafts,
                             [weak = std::weak_ptr<ContributionBook>(book)](const std::string& userNo) {
                                 auto contributions = weak.lock();
                                 return contributions ? contributions->drafts(userNo) : 0;
                             },
                             {"vlhb/hr/Contribute_saveContributeUserInfo.action", "vlhb/hr/Contribute_submitContributeUserInfo.action"});
    sandbox.photoGroupBackers().declare(kContributionDraftsKind, [weak = std::weak_ptr<ContributionBook>(book)](
                                                                     const std::string& userNo, const PhotoGroupBackers::Visit& visit) {
        if (auto contributions = weak.lock()) contributions->visitGroups(userNo, visit);
    });
    Sandbox* server = &sandbox;
    sandbox.handle("vlhb/hr/Contribute_saveContributeUserInfo.action", PhotoGroupRole::names(kContributionDraftsKind, "affixGroupNo"), [book, server](const Request& request) {
        Json body = request.json();
        const Json* record = body.is_object() ? jsonFind(body, "contributeUserInfo") : nullptr;
        const std::string group = record && record->is_object() ? jsonText(*record, "affixGroupNo") : std::string();
        // A group named is the contributor's own, though its files may all be gone.
        if (!group.empty() && !isOwnPhotoGroupNumber(*server, request.userNo, group))
            return Answer::refusal("附件不存在或不是您的附件！");
        const bool hasPhotos = !ownPhotoGroup(*server, request.userNo, group).empty();
        auto claim = claimPhotoGroup(*server, request.userNo, group,
                                     {kContributionDraftsKind, group.empty() ? "" : jsonText(*record, "userContributeId")});
        if (claim.refused) return *claim.refused;
        return book->save(server->ledger(), request.userNo, record ? *record : Json(), hasPhotos);
    });
    sandbox.handle("vlhb/hr/Contribute_submitContributeUserInfo.action", Sandbox::Writes, [book, server](const Request& request) {
        return book->submit(request.userNo, request.param("userContributeId"), server->photoGroupBackers());
    });
    sandbox.handle("vlhb/hr/Contribute_delContributeInfo.action", PhotoGroupRole::deletes(kContributionDraftsKind),
                   [book, server](const Request& request) {
        return book->remove(request.userNo, request.param("keyword"), server->photoGroupBackers());
    });
}

std::string monthBefore(const CampusClock& clock, int back) {
    const DateComponents today = clock.today();
    const int month = today.year * 12 + today.month - 1 - back;
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d", month / 12, month % 12 + 1);
    return text;
}

}  // namespace hv::sandbox
