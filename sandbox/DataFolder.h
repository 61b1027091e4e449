#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "sandbox/Answer.h"

namespace hv::sandbox {

// The canned answers on disk. A request path "vlhb/au/queryUser.action" is answered
// from "<data>/vlhb/au/queryUser.action.json" or, when that does not exist, from the
// same path under one of the data folder's module folders ("<data>/news/vlhb/...",
// which mirror the app's subsystem folders; searched in name order). The file is the JSON answer itself
// (status 200, "application/json"), or an envelope
//   {"$answer": {"status": 551, "contentType": "text/html", "login": false}, "body": ...}
// whose "$answer" keys are each optional: "login" overrides whether the path's group
// needs a session, and a text "body" is sent as it stands (HTML pages), anything
// else as JSON.
class DataFolder {
public:
    enum class State { Missing, Broken, Found };
    struct Entry {
        State state = State::Missing;
        Answer answer;
        std::optional<bool> login;
    };

    explicit DataFolder(std::filesystem::path dir) : dir_(std::move(dir)) {}
    const std::filesystem::path& dir() const { return dir_; }

    // Paths with empty, "." or ".." segments never reach the disk (Missing).
    Entry lookup(const std::string& path) const;

    static bool isSafePath(const std::string& path);

    // The first existing file of that relative name: at the top, then in the module
    // folders in name order. Empty when none has it.
    std::filesystem::path find(const std::string& relative) const;

private:
    std::filesystem::path dir_;
};

}  // namespace hv::sandbox
