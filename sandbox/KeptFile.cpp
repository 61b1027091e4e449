#include "sandbox/KeptFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"
#include "sandbox/SeedFiles.h"

namespace hv::sandbox {

namespace {

// Writes all of `bytes` to `fd` and syncs it; false at the first error (a full disk among them).
bool writeAllAndSync(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return ::fsync(fd) == 0;
}

}  // namespace

Json readKeptFile(const std::filesystem::path& file) { return parseJson(readFileBytes(file)).value_or(Json()); }

bool writeKeptFile(const std::filesystem::path& file, const Json& json,
                   const std::function<void(const std::filesystem::path& temp)>& written) {
    auto temp = file;
    temp += ".tmp";
    std::error_code ignored;
    // The file's folder (an app home not used yet) comes with the first write.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    auto fail = [&](const std::string& why) {
        std::filesystem::remove(temp, ignored);
        Log::line("sandbox: " + file.filename().string() + " could not be kept: " + why);
        return false;
    };
    // Owner-only from its first byte; a temporary file a crash left keeps its own mode, so
    // that is set too before anything is written.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return fail(std::strerror(errno));
    const bool wrote = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAllAndSync(fd, json.dump());
    const int error = errno;
    if (::close(fd) != 0 || !wrote) return fail(std::strerror(wrote ? errno : error));
    if (written) written(temp);
    std::error_code renamed;
    std::filesystem::rename(temp, file, renamed);
    if (renamed) return fail(renamed.message());
    // The rename itself is kept once the folder is.
    if (const int folder = ::open(file.has_parent_path() ? file.parent_path().c_str() : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

}  // namespace hv::sandbox
