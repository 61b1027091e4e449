#include "sandbox/profile/HeadImageUpload.h"

#include <memory>
#include <string>

#include "sandbox/Sandbox.h"

namespace hv::sandbox {

namespace {

bool isPng(const std::string& bytes) {
    static const std::string signature("\x89PNG\r\n\x1a\n", 8);
    return bytes.size() > signature.size() && bytes.compare(0, signature.size(), signature) == 0;
}

}  // namespace

Answer HeadImageUpload::take(Sandbox& sandbox, const Request& request) {
    if (!sandbox.accounts().find(request.userNo)) return Answer::error(550, "登錄已過期，請重新登錄！");
    const Request::File* picture = nullptr;
    for (const auto& file : request.files)
        if (file.name == "fileInfo") picture = &file;
    if (!picture || picture->content.empty()) return Answer::refusal("請選擇圖片");
    if (!isPng(picture->content)) return Answer::refusal("頭像須為PNG圖片");
    if (picture->content.size() > kMaxBytes) return Answer::refusal("圖片過大");
    const std::string path = "portrait/" + request.userNo + ".png";
    // The route holds the one image; a new upload replaces it.
    auto bytes = std::make_shared<const std::string>(picture->content);
    // Served by the app server and by the learning server (the rankings show it from there).
    for (const char* folder : {"vlhb/resources/download/", "kvt/resources/download/"})
        sandbox.handleRead(folder + path, false,
                           [](const Sandbox&, const Request&, const std::string& image) { return Answer{200, "image/png", image}; },
                           bytes);
    sandbox.accounts().setUserField(request.userNo, "portraitPath", path);
    return Answer::json(Json{{"filePath", path}});
}

}  // namespace hv::sandbox
