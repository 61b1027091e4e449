#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "sandbox/Answer.h"

namespace hv::sandbox {

// The canned answers on disk. A request path "vlhb/au/queryUser.action" is answered
// from "<data>/vlhb/au/queryUser.action.json". The file is the JSON answer itself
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

private:
    std::filesystem::path dir_;
};

}  // namespace hv::sandbox
