#pragma once
#include <memory>
#include <string>

namespace hv {
class ProgressOverlay;
}

// One busy overlay shared by the requests a screen runs side by side: it shows with
// the first request and hides when the last one has ended. Each request holds a
// ticket and ends it on its answer or failure (or when the ticket is dropped).
class BusyOverlay : public std::enable_shared_from_this<BusyOverlay> {
public:
    static constexpr const char* kQueryText = "努力查詢中，請稍候。。。";

    class Ticket {
    public:
        explicit Ticket(std::shared_ptr<BusyOverlay> owner) : owner_(std::move(owner)) {}
        ~Ticket() { end(); }
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        // Idempotent.
        void end();

    private:
        std::shared_ptr<BusyOverlay> owner_;
    };

    static std::shared_ptr<BusyOverlay> make(std::string text = kQueryText);
    // The overlay `owner`'s requests share: the one already showing, else a new one
    // with `text`.
    static std::shared_ptr<BusyOverlay> of(const void* owner, const std::string& text);
    std::shared_ptr<Ticket> begin();
    int running() const { return running_; }
    // A second line under the text while it shows (an upload's percentage).
    void setDetail(const std::string& detail);

    explicit BusyOverlay(std::string text) : text_(std::move(text)) {}

private:
    void finish();

    std::string text_;
    int running_ = 0;
    std::shared_ptr<hv::ProgressOverlay> overlay_;
};
