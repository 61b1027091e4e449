#pragma once
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

// Writes a kept file (KeptFile) on a thread of its own: its owner notes a change and goes
// on; the thread takes the owner's content (`content`, which takes the owner's lock
// itself) and writes it whole, several changes noted meanwhile at once. A change that must
// not be lost once told (a password, a session ended) is waited for with `flush`; the
// rest never hold a request up.
class KeptFileWriter {
public:
    using Content = std::function<Json()>;
    KeptFileWriter(std::filesystem::path file, Content content);
    // Writes what is still to be written.
    ~KeptFileWriter();
    KeptFileWriter(const KeptFileWriter&) = delete;
    KeptFileWriter& operator=(const KeptFileWriter&) = delete;

    void changed();
    // Returns once every change noted so far is in the file.
    void flush();

private:
    void writeLoop();

    const std::filesystem::path file_;
    const Content content_;
    std::mutex mutex_;
    std::condition_variable changed_, written_;
    unsigned long long changes_ = 1, changesWritten_ = 0;  // the first write is the content as taken up
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace hv::sandbox
