#pragma once
#include <string>

namespace hv {

// The outcome of a driver action: done, or why not (no such element, hidden,
// disabled, not the right kind...). `message` may also carry a note on success.
struct ActionResult {
    bool ok = true;
    std::string message;

    static ActionResult done(std::string note = {}) { return {true, std::move(note)}; }
    static ActionResult failed(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

}  // namespace hv
