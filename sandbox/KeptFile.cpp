#include "sandbox/KeptFile.h"

#include <fstream>

#include "platform/core/Log.h"
#include "sandbox/SeedFiles.h"

namespace hv::sandbox {

Json readKeptFile(const std::filesystem::path& file) { return parseJson(readFileBytes(file)).value_or(Json()); }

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
