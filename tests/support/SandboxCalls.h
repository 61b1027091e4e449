#pragma once
#include <string>

#include "platform/foundation/Json.h"
#include "platform/media/ImageEncoding.h"
#include "sandbox/Sandbox.h"

namespace hv::test {

// A JSON POST to the sandbox's "/vlhb/<path>", as the app sends one: with the session's
// token when there is one, from the address `peer`. Answered in-process, without a socket.
inline hv::sandbox::Answer postToSandbox(hv::sandbox::Sandbox& sandbox, const std::string& path,
                                         const std::string& token, const hv::Json& body,
                                         const std::string& peer = {}) {
    hv::sandbox::Request r;
    r.method = "POST";
    r.path = "vlhb/" + path;
    r.peer = peer;
    if (!token.empty()) r.headers.emplace("token", token);
    r.body = body.dump();
    return sandbox.dispatch(r);
}

// The steps the app sends to start the sign-off of `formNo` ("modeles"): the server's
// process model without its optional steps, each signing step signed by its first
// candidate or, where it has none, by the employee `entered` (a number of the book).
inline hv::Json signOffChain(hv::sandbox::Sandbox& sandbox, const std::string& token, const std::string& formNo,
                             const std::string& entered = "B3001") {
    hv::Json model = hv::parseJson(postToSandbox(sandbox, "workflow/workFlow_queryFormModel.action", token,
                                                 hv::Json{{"formNo", formNo}})
                                       .body)
                         .value_or(hv::Json::object());
    hv::Json chain = hv::Json::array();
    if (!model.contains("modeles") || !model["modeles"].is_array()) return chain;
    for (auto step : model["modeles"]) {
        const std::string type = hv::jsonText(step, "modelType");
        if (type == "TaskModel" || type == "CustomModel") {
            if (hv::jsonText(step, "allowEmpty") != "N") continue;
            hv::Json& actors = step["signActores"];
            if (!actors.is_array() || actors.empty())
                actors = hv::Json::array({{{"actorEmpNo", entered}, {"actorEmpName", entered}}});
            else
                actors = hv::Json::array({actors[0]});
        }
        chain.push_back(step);
    }
    return chain;
}

// The first value under `key` at any depth of an answer; null when it has none.
inline hv::Json findAnywhere(const hv::Json& value, const std::string& key) {
    if (value.is_object()) {
        if (value.contains(key)) return value[key];
        for (const auto& [name, inner] : value.items())
            if (hv::Json found = findAnywhere(inner, key); !found.is_null()) return found;
    } else if (value.is_array()) {
        for (const hv::Json& inner : value)
            if (hv::Json found = findAnywhere(inner, key); !found.is_null()) return found;
    }
    return nullptr;
}

// The bytes of a small real picture (a JPEG of 4 x 3 grey pixels), for the uploads
// that take pictures only.
inline std::string samplePicture() {
    hv::RgbPixels pixels{4, 3, std::string(4 * 3 * 3, '\x80')};
    return hv::encodeJpeg(pixels, 80).value_or(std::string());
}

// A new photo group of the session's employee holding one picture: its number.
inline std::string uploadPicture(hv::sandbox::Sandbox& sandbox, const std::string& token) {
    hv::sandbox::Request r;
    r.method = "POST";
    r.path = "vlhb/hr/permissionImgUpload.action";
    r.headers.emplace("token", token);
    r.files.push_back({"file", "照片.jpg", "image/jpeg", samplePicture()});
    return hv::jsonText(hv::parseJson(sandbox.dispatch(r).body).value_or(hv::Json::object()), "affixGroupNo");
}

// Deletes every picture of the session's own group one by one, as the attachment panel
// does, leaving the group empty: how many went.
inline int removePictures(hv::sandbox::Sandbox& sandbox, const std::string& token, const std::string& group) {
    hv::Json listed = hv::parseJson(postToSandbox(sandbox, "hr/queryAffix.action", token,
                                                  hv::Json{{"affixGroupNo", group}})
                                        .body)
                          .value_or(hv::Json::object());
    int removed = 0;
    const hv::Json* files = hv::jsonFind(listed, "fileInfoList");
    for (const auto& file : files && files->is_array() ? *files : hv::Json::array())
        if (postToSandbox(sandbox, "hr/deleteImg.action", token, hv::Json{{"keyword", file["affixId"]}}).status == 200)
            ++removed;
    return removed;
}

}  // namespace hv::test
