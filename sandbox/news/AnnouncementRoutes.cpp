/*
 * Loads announcement columns and documents from two JSON files into one shared book, then
 * registers the routes that list, open and search them and that arrange columns per employee.
 * Seeding runs once, in a fixed order: read both files, sort the documents by date, then copy out
 * those of known columns. The handlers share the book by pointer. After seeding only the saved
 * arrangements change, so the mutex guards that map alone and the document routes read without it.
 */
#include "sandbox/news/AnnouncementRoutes.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "platform/foundation/Text.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/StoredRecordBuilder.h"

namespace hv::sandbox {

namespace {

// The most columns an arrangement names: the campus has a dozen.
constexpr std::size_t kMostChosenColumns = 50;

// Columns, defaults and both document lists are filled before the first route is registered and
// stay unchanged afterwards. A handler that starts changing one of them would have to bring every
// reader of it under the mutex as well.
struct AnnouncementBook {
    // Mutable because read handlers get the book as const and still have to lock it.
    mutable std::mutex mutex;
    Json columns = Json::array();
    std::vector<std::string> defaults;
    std::vector<Json> docs;                                // newest first
    // Copies taken after the sort, which is how they come to share the order of `docs`.
    std::vector<Json> columnDocs;                          // those of the columns, newest first
    // Holds codes, not column records, so a reply always shows the columns as seeded. An employee
    // without an entry gets `defaults`.
    std::map<std::string, std::vector<std::string>> chosen;  // userNo -> menuNos

    // The pointer leads into `columns` and holds only while that array is left alone; null means
    // no column has this code.
    const Json* column(const std::string& menuNo) const {
        for (const auto& c : columns)
            if (jsonText(c, "menuNo") == menuNo) return &c;
        return nullptr;
    }
    // {"userColumn", "optionalColumn"} for an arrangement of chosen column codes.
    Json arrangement(const std::vector<std::string>& picked) const {
        // The chosen columns follow the order of `picked`, the remaining ones the seeded order.
        // With columns A, B, C and picked C, A the reply has C, A as user columns and B as
        // optional. A code that matches no column is skipped.
        Json user = Json::array(), optional = Json::array();
        for (const auto& no : picked)
            if (const Json* c = column(no)) user.push_back(*c);
        for (const auto& c : columns)
            if (std::find(picked.begin(), picked.end(), jsonText(c, "menuNo")) == picked.end()) optional.push_back(c);
        return Json{{"userColumn", user}, {"optionalColumn", optional}};
    }
};

// Covers code points up to U+FFFF, which is enough because the caller reads at most four hex
// digits. U+4E2D takes the last branch and becomes the three bytes E4 B8 AD.
void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) out += char(cp);
    else if (cp < 0x800) { out += char(0xC0 | (cp >> 6)); out += char(0x80 | (cp & 0x3F)); }
    else { out += char(0xE0 | (cp >> 12)); out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F)); }
}

// The app's escape form back to text: "%uXXXX" and "%XX".
std::string unescapeSearchKey(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned value = 0;
        // The long form is tried first and needs six characters from the percent sign on. For
        // "%u4E2D" at the start of a six-character text, 0 + 5 < 6 holds.
        if (text[i] == '%' && i + 5 < text.size() + 0 && text[i + 1] == 'u' &&
            std::sscanf(text.substr(i + 2, 4).c_str(), "%4x", &value) == 1) {
            appendUtf8(out, value);
            i += 5;
        } else if (text[i] == '%' && i + 2 < text.size() && std::sscanf(text.substr(i + 1, 2).c_str(), "%2x", &value) == 1) {
            // The two digits are a code point, not a raw byte: "%E9" is U+00E9 and comes out as
            // the two bytes C3 A9.
            appendUtf8(out, value);
            i += 2;
        } else {
            // A percent sign that starts neither form stays in the text as it is.
            out += text[i];
        }
    }
    return out;
}

// Each row carries the size of the whole list, not of the page: with 23 rows and a page of 10, all
// ten say 23. An empty page is an empty array and so carries no total.
Answer pageOf(const std::vector<Json>& rows, const Request& r) {
    const auto [first, end] = r.pageSlice(rows.size());
    Json list = Json::array();
    for (std::size_t i = first; i < end; ++i) {
        Json row = rows[i];
        row["totalCount"] = rows.size();
        list.push_back(row);
    }
    return Answer::json(list);
}

}  // namespace

void addAnnouncementRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile,
                           const std::filesystem::path& documentsFile) {
    auto book = std::make_shared<AnnouncementBook>();
    // A seed that can't be read or isn't an object leaves the book empty, and the routes are
    // registered all the same.
    if (auto seed = readJsonFile(seedFile); seed && seed->is_object()) {
        if (auto* c = jsonFind(*seed, "columns"); c && c->is_array()) book->columns = *c;
        if (auto* d = jsonFind(*seed, "defaultUserColumns"); d && d->is_array())
            for (const auto& no : *d) book->defaults.push_back(jsonAsText(no));
        if (auto* docs = jsonFind(*seed, "docs"); docs && docs->is_array())
            for (const auto& doc : *docs) book->docs.push_back(doc);
    }
    if (auto docs = readJsonFile(documentsFile); docs && docs->is_array())
        for (const auto& doc : *docs) book->docs.push_back(doc);
    // Dates are compared as text, so they sort by time only when written year first with padded
    // parts: "2024-10-01" comes before "2024-09-30" here. The sort is stable, so documents of
    // equal date keep their reading order, those of the seed file first.
    std::stable_sort(book->docs.begin(), book->docs.end(), [](const Json& a, const Json& b) {
        return jsonText(a, "createDate") > jsonText(b, "createDate");
    });
    // The lists show the announcement columns; a document of another menu (an
    // insurance's, the union's policies, the canteen's) opens by its id.
    for (const auto& doc : book->docs)
        if (book->column(jsonText(doc, "menuNo"))) book->columnDocs.push_back(doc);

    sandbox.handleRead("vlhb/nau/announcement_queryNewestAnnounce.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const AnnouncementBook& news) {
                           return pageOf(news.columnDocs, r);
                       }, book);
    sandbox.handleRead("vlhb/nau/announcement_queryCategoryAnnounce.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const AnnouncementBook& news) {
                           std::string menuNo = r.param("menuNo");
                           std::vector<Json> pinned, plain;
                           // Walks all documents, not just those of the columns, so a menu outside
                           // the columns can be listed too. Both groups inherit newest-first order
                           // from `docs`. A missing, empty or "N" `isTop` counts as not pinned.
                           for (const auto& doc : news.docs)
                               if (jsonText(doc, "menuNo") == menuNo) (jsonText(doc, "isTop") == "N" || jsonText(doc, "isTop").empty() ? plain : pinned).push_back(doc);
                           // Alters the copies in `plain`, not the book.
                           for (auto& doc : plain)
                               if (!doc.contains("isTop")) doc["isTop"] = "N";
                           pinned.insert(pinned.end(), plain.begin(), plain.end());
                           return pageOf(pinned, r);
                       }, book);
    sandbox.handleRead("vlhb/nau/announcement_queryAnnounceById.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const AnnouncementBook& news) {
                           std::string id = r.param("id");
                           // The id is compared as text, so a document may store it as a number.
                           for (const auto& doc : news.docs)
                               if (jsonAsText(doc.value("htmlDocId", Json(""))) == id) return Answer::json(Json{{"announcement", doc}});
                           return Answer::refusal("公告不存在！");
                       }, book);
    sandbox.handleRead("vlhb/nau/announcement_queryConditionAnnounce.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const AnnouncementBook& news) {
                           std::string key = unescapeSearchKey(r.param("searchKey"));
                           std::vector<Json> hits;
                           // An empty key gives an empty result, not the whole list.
                           if (!key.empty())
                               for (const auto& doc : news.columnDocs)
                                   if (Text::containsInsensitive(jsonText(doc, "htmlTitle"), key)) hits.push_back(doc);
                           return pageOf(hits, r);
                       }, book);
    sandbox.handleRead("vlhb/nau/announcement_queryUserWideColumn.action", std::nullopt,
                       [](const Sandbox&, const Request&, const AnnouncementBook& news) {
                           // The seeded defaults for everyone; a saved arrangement plays no part
                           // here.
                           return Answer::json(news.arrangement(news.defaults));
                       }, book);
    sandbox.handleRead("vlhb/nau/announcement_validLocalMenus.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const AnnouncementBook& news) {
                           Json body = r.json();
                           // Works from the menus in the request and stores nothing. Codes without
                           // a column drop out, and columns the request didn't name come last,
                           // marked false.
                           std::vector<std::string> picked;
                           if (auto* menus = body.is_object() ? jsonFind(body, "webMenus") : nullptr; menus && menus->is_array())
                               for (const auto& m : *menus)
                                   if (news.column(jsonText(m, "menuNo"))) picked.push_back(jsonText(m, "menuNo"));
                           Json out = Json::array();
                           Json arranged = news.arrangement(picked);
                           for (auto c : arranged["userColumn"]) { c["userMenu"] = true; out.push_back(c); }
                           for (auto c : arranged["optionalColumn"]) { c["userMenu"] = false; out.push_back(c); }
                           return Answer::json(Json{{"webMenus", out}});
                       }, book);
    sandbox.handleRead("vlhb/au/queryUserAnnounceColumn.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const AnnouncementBook& news) {
                           // Held until the reply is built, since `it->second` is read in place
                           // and a save could replace it meanwhile.
                           std::lock_guard lock(news.mutex);
                           auto it = news.chosen.find(r.userNo);
                           // An employee who saved an empty arrangement has an entry, so she gets
                           // no user columns instead of the defaults.
                           return Answer::json(news.arrangement(it == news.chosen.end() ? news.defaults : it->second));
                       }, book);
    // An arrangement keeps the chosen columns' codes in order, of the columns there are;
    // the records sent with them are the columns' own.
    static const RecordColumns arrangementColumns = [] {
        RecordColumns chosen("欄目信息有誤！");
        chosen.text("menuNo").needed().orNumber().upTo(20);
        RecordColumns arrangement("欄目信息有誤！");
        arrangement.list("webMenus", std::move(chosen)).upTo(kMostChosenColumns).refusedWith("欄目不能超過50個！");
        return arrangement;
    }();
    sandbox.handle("vlhb/au/updateUserMenus.action", Sandbox::Writes, [book](const Request& r) {
        // `arrangementColumns` is static, so the handler can use it without capturing it, long
        // after the registering function has returned.
        const auto built = StoredRecordBuilder::build(r.json(), arrangementColumns);
        if (!built) return Answer::refusal(*built.refused);
        std::vector<std::string> picked;
        // Each column once, where it was first named.
        if (const Json* menus = jsonFind(built.record, "webMenus"))
            for (const auto& m : *menus)
                if (const std::string no = jsonText(m, "menuNo");
                    book->column(no) && std::find(picked.begin(), picked.end(), no) == picked.end())
                    picked.push_back(no);
        // Taken only for the store: the lookups above read `columns`, which no longer changes.
        // Codes sent as B, A, B, Z, with Z unknown, are stored as B, A and replace the earlier
        // arrangement whole.
        std::lock_guard lock(book->mutex);
        book->chosen[r.userNo] = picked;
        return Answer::json(Json{{"success", true}});
    });
}

}  // namespace hv::sandbox
