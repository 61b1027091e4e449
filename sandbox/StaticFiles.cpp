/*
 * Walks a folder once and registers one route for each regular file found at any depth. A route
 * holds only the file's path: the bytes and content type are worked out when a request is
 * answered, so a changed file is served as it then is, while a file added later has no route until
 * serveFiles runs again.
 */
#include "sandbox/StaticFiles.h"

#include <fstream>
#include <map>
#include <sstream>

#include "sandbox/Sandbox.h"

namespace hv::sandbox {

namespace {
std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string typeOfFile(const std::filesystem::path& file) {
    static const std::map<std::string, std::string> types = {
        {".png", "image/png"}, {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"}, {".gif", "image/gif"},
        {".txt", "text/plain; charset=utf-8"}, {".pdf", "application/pdf"}, {".html", "text/html; charset=utf-8"}};
    // The extension is compared exactly as written, dot included; one that is not listed goes out
    // as plain bytes.
    auto it = types.find(file.extension().string());
    return it == types.end() ? "application/octet-stream" : it->second;
}
}  // namespace

void serveFiles(Sandbox& sandbox, const std::filesystem::path& dir, const std::string& prefix) {
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return;
    // With the error_code overloads, a folder that cannot be read ends the walk instead of
    // throwing.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        // A copy, since the iterator's entry changes with the next step while the route keeps its
        // path.
        std::filesystem::path file = it->path();
        // Forward slashes on any platform: prefix "docs/" and dir/a/b.png give "docs/a/b.png".
        std::string relative = std::filesystem::relative(file, dir).generic_string();
        sandbox.handle(prefix + relative, [file](const Request&) {
            return Answer{200, typeOfFile(file), fileBytes(file)};
        }, false);
    }
}

}  // namespace hv::sandbox
