#include "sandbox/UploadSpool.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/core/Log.h"

namespace hv::sandbox {

namespace {

// Opens a folder and takes its lock without waiting; -1 when it is held (or gone).
int lockFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Empties the spool of the folders no running server holds.
void sweepSpool(const std::filesystem::path& root) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
        std::error_code ignored;
        if (!entry.is_directory(ignored)) {
            std::filesystem::remove(entry.path(), ignored);
            continue;
        }
        const int fd = lockFolder(entry.path());
        if (fd < 0) continue;  // a running server's
        std::filesystem::remove_all(entry.path(), ignored);
        ::close(fd);
    }
}

}  // namespace

std::filesystem::path UploadSpool::root() {
    std::error_code error;
    auto temp = std::filesystem::temp_directory_path(error);
    if (error) temp = "/tmp";
    return temp / "hv-sandbox-uploads";
}

UploadSpool::UploadSpool() {
    const auto spool = root();
    std::error_code error;
    std::filesystem::create_directories(spool, error);
    // The temp folder is everyone's: the spool must be this user's own folder, no link.
    struct stat own{};
    if (::lstat(spool.c_str(), &own) != 0 || !S_ISDIR(own.st_mode) || own.st_uid != ::getuid()) {
        HV_LOG("sandbox: the upload spool " + spool.string() + " is not this user's folder");
        return;
    }
    ::chmod(spool.c_str(), 0700);
    sweepSpool(spool);
    for (int attempt = 0; attempt < 8 && folder_.empty(); ++attempt) {
        std::string pattern = (spool / "server-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) break;
        const int fd = lockFolder(pattern);
        // Another server's sweep may have taken the new folder before its lock was held:
        // the folder locked must be the one at its path.
        struct stat locked{}, named{};
        if (fd >= 0 && ::fstat(fd, &locked) == 0 && ::stat(pattern.c_str(), &named) == 0 &&
            locked.st_ino == named.st_ino && locked.st_dev == named.st_dev) {
            folder_ = pattern;
            lock_ = fd;
        } else if (fd >= 0) {
            ::close(fd);
        }
    }
    if (folder_.empty()) HV_LOG("sandbox: no upload spool in " + spool.string());
}

UploadSpool::~UploadSpool() {
    if (folder_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    ::close(lock_);
}

}  // namespace hv::sandbox
