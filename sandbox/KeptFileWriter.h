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
// itself) and writes it whole, several changes noted meanwhile at once. Such a change is
// one whose loss costs little (a new session, a use, a device known: a login or a code
// asked again).
//
// A change that must not be lost once told (a password, a session ended) is written ahead
// instead (`writeAhead`): the owner writes the content as the change would make it, and
// makes the change only once that is in the file. A change that cannot be kept is then
// never made, nor seen. The owner holds its lock only to take that content and to make the
// change, not across the write, so that its readers never wait for the disk; its changes
// written ahead take turns, and `content` waits for a turn's end (a content taken between
// the write and the change would lack the change).
class KeptFileWriter {
public:
    using Content = std::function<Json()>;
    KeptFileWriter(std::filesystem::path file, Content content);
    // Writes what is still to be written.
    ~KeptFileWriter();
    KeptFileWriter(const KeptFileWriter&) = delete;
    KeptFileWriter& operator=(const KeptFileWriter&) = delete;

    void changed();
    // Returns once every change noted so far has had its write.
    void flush();
    // Writes `content` now, in the owner's turn; false, the file as it was, when it cannot.
    // No content the thread took before lands after it.
    bool writeAhead(const Json& content);

private:
    void writeLoop();
    // Writes the owner's content, taken again when a write ahead came between.
    void writeTaken();

    const std::filesystem::path file_;
    const Content content_;
    std::mutex mutex_;
    std::condition_variable changed_, written_;
    unsigned long long changes_ = 1, changesWritten_ = 0;  // the first write is the content as taken up
    bool stopping_ = false;
    // One write of the file at a time; never held while the owner's locks are taken.
    std::mutex writing_;
    unsigned long long writesAhead_ = 0;
    std::thread thread_;
};

}  // namespace hv::sandbox
