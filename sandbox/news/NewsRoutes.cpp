#include "sandbox/news/NewsRoutes.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/foundation/Text.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/StoredRecordBuilder.h"
#include "sandbox/news/PublishedDocuments.h"

namespace hv::sandbox {

namespace {

// The longest comment, in UTF-16 units, as the comment box counts.
constexpr std::size_t kCommentLimit = 200;
// Comments are kept for good: an employee writes at most this many on one document, so
// that what she can make the server keep is bounded by the documents it publishes.
constexpr const char* kCommentsKind = "comments on one document";
constexpr std::size_t kMostCommentsOnADocument = 20;
constexpr const char* kTooManyComments = "您在此公告的留言已達20則，不能再留言！";

// The longest document id a comment may name: a key past it names no document, and a
// read answers it as one without comments before looking.
constexpr std::size_t kLongestDocId = 20;

struct CommentBook {
    mutable std::mutex mutex;
    std::map<std::string, Json> byDoc;  // doc id -> array, newest first
    std::set<std::pair<std::string, std::string>> praised;  // (comment id, employee)
    long long nextId = 9001;

    // The employee's comments on one document.
    std::size_t commentsOf(const std::string& userNo, const std::string& doc) const {
        auto it = byDoc.find(doc);
        if (it == byDoc.end()) return 0;
        return std::count_if(it->second.begin(), it->second.end(),
                             [&](const Json& c) { return jsonText(c, "userNo") == userNo; });
    }
    // The most the employee wrote on any one document.
    std::size_t mostOnOneDocument(const std::string& userNo) {
        std::lock_guard lock(mutex);
        std::size_t most = 0;
        for (const auto& [doc, list] : byDoc) most = std::max(most, commentsOf(userNo, doc));
        return most;
    }

    // The comments on a document, newest first: none for a document nobody commented on.
    const Json& on(const std::string& doc) const {
        static const Json none = Json::array();
        if (doc.size() > kLongestDocId) return none;
        auto it = byDoc.find(doc);
        return it == byDoc.end() ? none : it->second;
    }
};

}  // namespace

void addNewsRoutes(Sandbox& sandbox, const std::filesystem::path& commentsFile, const std::filesystem::path& filesDir) {
    auto book = std::make_shared<CommentBook>();
    if (!commentsFile.empty()) {
        auto seed = readJsonFile(commentsFile);
        if (seed && seed->is_object())
            for (auto it = seed->begin(); it != seed->end(); ++it)
                if (it.value().is_array()) book->byDoc[it.key()] = it.value();
    } else {
        HV_LOG("Sandbox: no comments seed");
    }

    sandbox.ledger().declare(kCommentsKind, kMostCommentsOnADocument, kTooManyComments,
                             [weak = std::weak_ptr<CommentBook>(book)](const std::string& userNo) {
                                 auto comments = weak.lock();
                                 return comments ? comments->mostOnOneDocument(userNo) : 0;
                             },
                             {"vlhb/au/announcementMsg_saveReply.action"});
    sandbox.handleRead("vlhb/nau/announcementMsg_queryMsgFirst3.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const CommentBook& comments) {
                           std::lock_guard lock(comments.mutex);
                           const Json& all = comments.on(r.param("keyword"));
                           Json list = Json::array();
                           for (std::size_t i = 0; i < all.size() && i < 3; ++i) list.push_back(all[i]);
                           return Answer::json(Json{{"list", list}});
                       }, book);
    sandbox.handleRead("vlhb/nau/announcementMsg_queryMessageCount.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const CommentBook& comments) {
                           std::lock_guard lock(comments.mutex);
                           return Answer::json(Json{{"total", comments.on(r.param("keyword")).size()}});
                       }, book);
    sandbox.handleRead("vlhb/nau/announcementMsg_queryMessageByDocID.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const CommentBook& comments) {
                           std::lock_guard lock(comments.mutex);
                           const Json& all = comments.on(r.param("keyword"));
                           const auto [first, end] = r.pageSlice(all.size());
                           Json list = Json::array();
                           for (std::size_t i = first; i < end; ++i) list.push_back(all[i]);
                           return Answer::json(Json{{"list", list}, {"total", all.size()}});
                       }, book);
    // The own comments are those of the token's employee, whatever "userNo" the body names.
    sandbox.handleRead("vlhb/au/announcementMsg_queryMessageByUserNo.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const CommentBook& comments) {
                           std::lock_guard lock(comments.mutex);
                           Json own = Json::array();
                           for (const auto& [doc, list] : comments.byDoc)
                               for (const Json& c : list)
                                   if (jsonText(c, "userNo") == r.userNo) own.push_back(c);
                           const auto [first, end] = r.pageSlice(own.size());
                           Json list = Json::array();
                           for (std::size_t i = first; i < end; ++i) list.push_back(own[i]);
                           return Answer::json(Json{{"list", list}, {"total", own.size()}});
                       }, book);
    // What a comment reads of its body: its text and the document it is on; the rest is
    // the server's.
    static const RecordColumns replyColumns = [] {
        RecordColumns reply("留言內容不能為空！");
        reply.text("message").orNumber().upTo(kCommentLimit).refusedWith("留言不能超過200字！");
        reply.text("keyword").orNumber().upTo(kLongestDocId).refusedWith("公告不存在！");
        return reply;
    }();
    sandbox.handle("vlhb/au/announcementMsg_saveReply.action", Sandbox::Writes, [&sandbox, book](const Request& r) {
        const auto built = StoredRecordBuilder::build(r.json(), replyColumns);
        if (!built) return Answer::refusal(*built.refused);
        const std::string doc = jsonText(built.record, "keyword");
        const std::string text = jsonText(built.record, "message");
        if (doc.empty() || Text::trim(text).empty()) return Answer::refusal("留言內容不能為空！");
        // A comment belongs to a document the server publishes.
        if (!publishedDocument(sandbox, doc).is_object())
            return Answer::refusal("公告不存在！");
        const Account* account = sandbox.accounts().find(r.userNo);
        std::lock_guard lock(book->mutex);
        if (auto full = sandbox.ledger().refusalPast(kCommentsKind, book->commentsOf(r.userNo, doc)))
            return Answer::refusal(*full);
        Json comment = {{"htmlDocMessageId", std::to_string(book->nextId++)},
                        {"htmlDocId", doc},
                        {"userNo", r.userNo},
                        {"userNoName", account ? account->empName : r.userNo},
                        {"messageContent", text},
                        {"messageTime", sandbox.clock().text()},
                        {"priseNum", 0}};
        Json& list = book->byDoc[doc];
        if (!list.is_array()) list = Json::array();
        list.insert(list.begin(), comment);
        return Answer::json(Json{{"success", true}});
    });
    // One praise a comment from each employee.
    sandbox.handle("vlhb/au/announcementMsg_addPrise.action", Sandbox::Writes, [book](const Request& r) {
        std::string id = r.param("keyword");
        std::lock_guard lock(book->mutex);
        for (auto& [doc, list] : book->byDoc)
            for (auto& c : list)
                if (jsonAsText(c.value("htmlDocMessageId", Json(""))) == id) {
                    if (!book->praised.emplace(id, r.userNo).second) return Answer::refusal("您已經讚過了！");
                    c["priseNum"] = jsonInt(c, "priseNum") + 1;
                    return Answer::json(Json{{"success", true}});
                }
        return Answer::refusal("留言不存在！");
    });

    // Document files: only what the folder holds is served.
    serveFiles(sandbox, filesDir, "vlhb/resources/download/");
}

}  // namespace hv::sandbox
