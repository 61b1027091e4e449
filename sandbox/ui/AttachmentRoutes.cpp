#include "sandbox/ui/AttachmentRoutes.h"

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/foundation/Crypto.h"
#include "sandbox/Sandbox.h"

namespace hv::sandbox {

namespace {

struct StoredFile {
    long long affixId = 0;
    long long itemNo = 0;
    std::string fileOldName, fileName, contentType, content;
    bool cover = false;
};

struct Store {
    std::mutex mutex;
    std::map<std::string, std::vector<StoredFile>> groups;
    long long nextId = 1;
    long long nextGroup = 2001;
};

// A stored name that keeps the upload's extension but nothing else of its name, so
// that no client-chosen text becomes a path.
std::string storedName(long long id, const std::string& uploaded) {
    std::string ext;
    auto dot = uploaded.rfind('.');
    if (dot != std::string::npos) {
        for (char c : uploaded.substr(dot + 1))
            if (std::isalnum(static_cast<unsigned char>(c))) ext += static_cast<char>(std::tolower(c));
    }
    return std::to_string(id) + (ext.empty() ? "" : "." + ext.substr(0, 8));
}

bool safeGroup(const std::string& g) {
    if (g.empty() || g.size() > 32) return false;
    for (char c : g)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string relativeFolder(const std::string& group) { return "affix/" + group; }

std::string origin(const Request& r) {
    auto host = r.headers.find("host");
    return "http://" + (host == r.headers.end() ? std::string("127.0.0.1") : host->second);
}

Json listOf(const Request& r, const std::vector<StoredFile>& files, const std::string& group) {
    Json list = Json::array();
    std::string base = origin(r) + "/vlhb/resources/download/";
    for (const auto& f : files) {
        std::string rel = relativeFolder(group) + "/" + f.fileName;
        list.push_back(Json{{"affixId", f.affixId},     {"itemNo", f.itemNo},
                            {"filePath", relativeFolder(group)}, {"fileName", f.fileName},
                            {"fileOldName", f.fileOldName},      {"afffixGroupNo", group},
                            {"imgInfoId", f.affixId},     {"imgUrl", base + rel},
                            {"smallImgUrl", base + rel},  {"isCoverImg", f.cover ? "Y" : "N"}});
    }
    return list;
}

void serveFile(Sandbox& sandbox, const std::shared_ptr<Store>& store, const std::string& group,
               const StoredFile& f) {
    std::string path = "vlhb/resources/download/" + relativeFolder(group) + "/" + f.fileName;
    long long id = f.affixId;
    sandbox.handle(path, [store, group, id](const Request&) {
        std::lock_guard lock(store->mutex);
        for (const auto& s : store->groups[group])
            if (s.affixId == id) return Answer{200, s.contentType.empty() ? "application/octet-stream" : s.contentType, s.content};
        return Answer::error(404, "no such file");
    }, false);
}

}  // namespace

void addAttachmentRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile) {
    auto store = std::make_shared<Store>();
    if (!seedFile.empty()) {
        std::ifstream in(seedFile);
        std::stringstream text;
        text << in.rdbuf();
        auto seed = parseJson(text.str());
        if (seed && seed->is_object() && seed->contains("groups")) {
            for (auto it = (*seed)["groups"].begin(); it != (*seed)["groups"].end(); ++it) {
                if (!safeGroup(it.key())) continue;
                for (const auto& entry : it.value()) {
                    StoredFile f;
                    f.affixId = store->nextId++;
                    f.itemNo = static_cast<long long>(store->groups[it.key()].size()) + 1;
                    f.fileOldName = jsonAsText(entry.value("fileOldName", Json("")));
                    f.fileName = storedName(f.affixId, f.fileOldName);
                    f.contentType = jsonAsText(entry.value("contentType", Json("")));
                    if (entry.contains("base64")) f.content = base64Decode(jsonAsText(entry["base64"])).value_or("");
                    else f.content = jsonAsText(entry.value("text", Json("")));
                    f.cover = entry.value("isCoverImg", Json("N")) == "Y";
                    store->groups[it.key()].push_back(f);
                    serveFile(sandbox, store, it.key(), f);
                }
            }
        }
    }

    auto upload = [&sandbox, store](const Request& r) {
        std::string group = r.param("affixGroupNo");
        std::lock_guard lock(store->mutex);
        if (group.empty()) group = std::to_string(store->nextGroup++);
        if (!safeGroup(group)) return Answer::error(551, "附件組號無效");
        auto& files = store->groups[group];
        bool cover = r.param("isCoverImg") == "Y";
        if (cover)
            for (auto& f : files) f.cover = false;
        for (const auto& part : r.files) {
            StoredFile f;
            f.affixId = store->nextId++;
            f.itemNo = static_cast<long long>(files.size()) + 1;
            f.fileOldName = part.fileName;
            f.fileName = storedName(f.affixId, part.fileName);
            f.contentType = part.contentType;
            f.content = part.content;
            f.cover = cover;
            files.push_back(f);
            serveFile(sandbox, store, group, f);
        }
        return Answer::json(Json{{"affixGroupNo", group}});
    };
    auto list = [store](const Request& r) {
        std::string group = r.param("affixGroupNo");
        std::lock_guard lock(store->mutex);
        auto it = store->groups.find(group);
        return Answer::json(
            Json{{"fileInfoList", it == store->groups.end() ? Json::array() : listOf(r, it->second, group)}});
    };
    // One attachment by id, within the named group when one is named.
    auto removeOne = [store](const std::string& group, const std::string& id) {
        std::lock_guard lock(store->mutex);
        for (auto& [name, files] : store->groups) {
            if (!group.empty() && name != group) continue;
            for (auto f = files.begin(); f != files.end(); ++f)
                if (std::to_string(f->affixId) == id) {
                    files.erase(f);
                    return true;
                }
        }
        return false;
    };
    auto deleteById = [removeOne](const Request& r) {
        if (!removeOne(r.param("affixGroupNo"), r.param("affixId"))) return Answer::error(551, "附件不存在");
        return Answer::json(Json{{"success", true}});
    };
    auto deleteByKeyword = [removeOne](const Request& r) {
        if (!removeOne("", r.param("keyword"))) return Answer::error(551, "附件不存在");
        return Answer::json(Json{{"success", true}});
    };
    auto deleteGroup = [store](const Request& r) {
        std::lock_guard lock(store->mutex);
        store->groups.erase(r.param("affixGroupNo"));
        return Answer::json(Json{{"success", true}});
    };

    for (const char* p : {"vlhb/hr/permissionImgUpload.action", "vlhb/hvAffix/uploadImgs.action",
                          "vlhb/hr/uploadImgs.action"})
        sandbox.handle(p, upload);
    // The number change before login uploads, lists and deletes without a session.
    sandbox.handle("vlhb/hr_nau/permissionImgUpload.action", upload, false);
    sandbox.handle("vlhb/hr_nau/queryAffix.action", list, false);
    sandbox.handle("vlhb/hr_nau/deletePermissionImg.action", deleteById, false);
    for (const char* p : {"vlhb/hr/queryAffix.action", "vlhb/hvAffix/queryAffix.action", "vlhb/hr/queryImgs.action"})
        sandbox.handle(p, list);
    sandbox.handle("vlhb/hr/deletePermissionImg.action", deleteById);
    sandbox.handle("vlhb/hvAffix/deleteImg.action", deleteByKeyword);
    sandbox.handle("vlhb/hr/deleteImg.action", deleteByKeyword);
    for (const char* p : {"vlhb/hr/deletePermissionImgs.action", "vlhb/hvAffix/deleteImgs.action",
                          "vlhb/hr/deleteImgs.action"})
        sandbox.handle(p, deleteGroup);
}

}  // namespace hv::sandbox
