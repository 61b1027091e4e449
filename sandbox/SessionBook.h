#pragma once
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "sandbox/KeptFileWriter.h"

namespace hv::sandbox {

class CampusClock;

// The sessions the server issued: a token (40 hex digits) names an account's session.
// An account holds one session per device (a new login there replaces the old one, whose
// token is refused from then on), a few over all its devices (the least recently used
// giving way), and a session unused for a month ends, by the server's clock.
//
// Kept in a file when one is named, so that sessions outlast a restart: SHA-256 digests
// of the tokens and of the devices, none that one could send. The file is written on a
// thread of its own, whole, after each change (several changes at once, once). A session
// ended on request (a logout, a password's change) is in the file before it ends, so that
// no crash brings back a session its owner was told is over, and one whose end cannot be
// kept stays live; a new session and a use are written behind, as one lost only asks for a
// login again. Such an ending is written with the book's lock free (one ending at a time,
// in its own order), so that no token check or login waits for the disk.
class SessionBook {
public:
    explicit SessionBook(std::shared_ptr<const CampusClock> clock);
    SessionBook(const SessionBook&) = delete;
    SessionBook& operator=(const SessionBook&) = delete;

    // Where the account's sessions stand against its password: a login reads it before it
    // checks the password, and hands it to `issue`. It moves when a new password starts
    // ending the account's sessions and again when it has.
    using Standing = unsigned long long;
    Standing standingOf(const std::string& userNo) const;
    // A new session of the account on `device` (replacing the account's session there),
    // or, without a device, one of its own; empty when no token could be made, or when
    // `checked` is given and the account's standing has moved since (the password the
    // login checked may be one a change has replaced, and its session would outlive the
    // ending of the others).
    std::string issue(const std::string& userNo, const std::optional<std::string>& device = std::nullopt,
                      std::optional<Standing> checked = std::nullopt);
    // The account of a live session, empty when the token names none; a use keeps the
    // session alive.
    std::string userOf(const std::string& token);
    // Ends a session; false, the session live, when its end cannot be kept.
    bool end(const std::string& token);
    // Ends every session of an account but the one of `kept`, when given, in one step with
    // `cause` (the change that ends them, kept by another book): the file holds them ended
    // before `cause` runs, so that no crash leaves one live beside what it made, and no
    // session is issued to the account meanwhile on a password checked before. When either
    // cannot be kept, false and neither is made; only a file that, holding them ended,
    // cannot take them back has them end, the safe way.
    bool endAllOf(const std::string& userNo, const std::string& kept, const std::function<bool()>& cause);
    // Keeps the sessions in `file` from now on, and takes up those already there whose
    // account `exists` (a file of an older form, token digest to account, as well).
    void keepIn(std::filesystem::path file, const std::function<bool(const std::string& userNo)>& exists);
    // Returns once every change made so far is in the file.
    void flush();
    std::size_t size() const;

    static constexpr std::time_t kIdleLimit = 30 * 24 * 3600;
    static constexpr std::size_t kPerAccount = 16;

private:
    struct Session {
        std::string userNo;
        std::string device;  // digest; empty for a session of its own
        std::time_t used = 0;
        std::time_t usedInFile = 0;
    };
    // A use is written to the file once it is this much newer than the file's.
    static constexpr std::time_t kUseWrittenAfter = 3600;

    void changedLocked();
    void dropIdleLocked(std::time_t now);
    // Whether the file holds the sessions but those `ending` (always, with no file); called
    // in an ending's turn (`ending_` held), without the book's lock.
    bool writtenWithout(const std::set<std::string>& ending);
    // The file's content: the sessions but those `ending`.
    Json contentLocked(const std::set<std::string>& ending = {}) const;
    void writtenLocked();
    Json contentOfFile();

    std::shared_ptr<const CampusClock> clock_;
    // One ending written ahead at a time, from its content to its change in memory; taken
    // before `mutex_`, which it holds only for those two steps. The writer's thread takes
    // its content in no ending's midst.
    std::mutex ending_;
    mutable std::mutex mutex_;
    std::map<std::string, Session> sessions_;  // by SHA-256 of the token
    // By account: odd while a new password ends its sessions.
    std::map<std::string, Standing> standings_;
    // Last: it goes first, writing what is left while the sessions are still here.
    std::unique_ptr<KeptFileWriter> writer_;
};

}  // namespace hv::sandbox
