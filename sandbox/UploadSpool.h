#pragma once
#include <filesystem>

namespace hv::sandbox {

// Where the server holds on disk what anyone may upload: one fixed folder,
// "<temp>/hv-sandbox-uploads", in which each running server keeps a folder of its own,
// locked while it runs. A server's start empties the spool of every folder no running
// server holds, so that a killed server's uploads do not stay in the temp folder for good.
class UploadSpool {
public:
    UploadSpool();
    // Removes the server's own folder and what it holds.
    ~UploadSpool();
    UploadSpool(const UploadSpool&) = delete;
    UploadSpool& operator=(const UploadSpool&) = delete;

    // The server's own folder; empty when none could be made.
    const std::filesystem::path& folder() const { return folder_; }
    static std::filesystem::path root();

private:
    std::filesystem::path folder_;
    int lock_ = -1;  // the folder's descriptor, holding its lock
};

}  // namespace hv::sandbox
