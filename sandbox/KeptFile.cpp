#include "sandbox/KeptFile.h"

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace hv::sandbox {

Json readKeptFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    return parseJson(text.str()).value_or(Json());
}

void writeKeptFile(const std::filesystem::path& file, const Json& json) {
    auto temp = file;
    temp += ".tmp";
    std::error_code ignored;
    // The file's folder (an app home not used yet) comes with the first write.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    {
        std::ofstream out(temp, std::ios::trunc);
        out << json.dump();
    }
    std::filesystem::permissions(temp, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 ignored);
    std::filesystem::rename(temp, file, ignored);
    if (ignored) Log::line("sandbox: " + file.filename().string() + " could not be kept: " + ignored.message());
}

}  // namespace hv::sandbox
