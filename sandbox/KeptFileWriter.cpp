/*
 * A thread writes the file whenever the count of changes noted runs ahead of the count written.
 * Both counters live under mutex_, which flush waits on as well. The file itself is guarded by
 * writing_, and writesAhead_ tells the thread that writeAhead overtook the content it holds.
 */
#include "sandbox/KeptFileWriter.h"

#include "sandbox/KeptFile.h"

namespace hv::sandbox {

// The thread is the last member declared, so everything its loop reads is built before it starts.
KeptFileWriter::KeptFileWriter(std::filesystem::path file, Content content)
    : file_(std::move(file)), content_(std::move(content)), thread_([this] { writeLoop(); }) {}

KeptFileWriter::~KeptFileWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void KeptFileWriter::changed() {
    {
        std::lock_guard lock(mutex_);
        ++changes_;
    }
    changed_.notify_one();
}

void KeptFileWriter::flush() {
    std::unique_lock lock(mutex_);
    const auto wanted = changes_;
    written_.wait(lock, [&] { return changesWritten_ >= wanted; });
}

void KeptFileWriter::writeLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || changes_ != changesWritten_; });
        if (changes_ == changesWritten_) return;  // stopping, with everything written
        // Read before the content is taken: if this is 3 and two changes arrive during the write,
        // changes_ is 5 and the loop goes round again.
        const auto taking = changes_;
        // The content is taken with the owner's lock, and written without it.
        lock.unlock();
        writeTaken();
        lock.lock();
        changesWritten_ = taking;
        written_.notify_all();
    }
}

void KeptFileWriter::writeTaken() {
    for (;;) {
        unsigned long long ahead;
        {
            std::lock_guard writing(writing_);
            ahead = writesAhead_;
        }
        const Json content = content_();
        std::lock_guard writing(writing_);
        // A write ahead since the content was taken holds a change this content lacks.
        if (ahead != writesAhead_) continue;
        writeKeptFile(file_, content);
        return;
    }
}

bool KeptFileWriter::writeAhead(const Json& content) {
    std::lock_guard writing(writing_);
    if (!writeKeptFile(file_, content)) return false;
    // Raised only on success, since a failed write leaves nothing newer in the file.
    ++writesAhead_;
    return true;
}

}  // namespace hv::sandbox
