/*
 * Looks documents up through the sandbox's own announcement route instead of keeping a copy; the
 * list lookup resolves each reference through the single one.
 */
#include "sandbox/news/PublishedDocuments.h"

#include "platform/core/Log.h"
#include "sandbox/Sandbox.h"

namespace hv::sandbox {

namespace {

constexpr const char* kDocumentPath = "vlhb/nau/announcement_queryAnnounceById.action";

}  // namespace

Json publishedDocument(const Sandbox& sandbox, const std::string& id) {
    if (id.empty()) return nullptr;
    Json answer = sandbox.answerAs("", kDocumentPath, Json{{"id", id}});
    const Json* doc = jsonFind(answer, "announcement");
    // Ids are compared as text, so an htmlDocId of 12 matches "12"; an answer about another
    // document counts as none.
    return doc && doc->is_object() && jsonAsText(doc->value("htmlDocId", Json(""))) == id ? *doc : Json(nullptr);
}

Json publishedDocuments(const Sandbox& sandbox, const Json& references) {
    Json docs = Json::array();
    if (!references.is_array()) return docs;
    for (const Json& reference : references) {
        // A reference may also be the bare id; an object without the key gives an empty id, which
        // is logged and skipped.
        const std::string id = jsonAsText(reference.is_object() ? reference.value("htmlDocId", Json("")) : reference);
        if (Json doc = publishedDocument(sandbox, id); doc.is_object()) docs.push_back(std::move(doc));
        else HV_LOG("Sandbox: a seed names document " + id + ", which nothing publishes");
    }
    return docs;
}

}  // namespace hv::sandbox
