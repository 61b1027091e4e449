/*
 * Issues login tokens, maps them back to their accounts and ends them, keeping sessions in memory
 * under a token's SHA-256 digest and, once keepIn has run, in a file too. Ordinary changes mark
 * the file's writer, which later takes its content from contentOfFile; endings write the file
 * first and change memory after. mutex_ guards the maps, while ending_ spans a whole ending; where
 * both are held, ending_ is taken first.
 */
#include "sandbox/SessionBook.h"

#include <algorithm>
#include <vector>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Json.h"
#include "sandbox/CampusClock.h"
#include "sandbox/KeptFile.h"

namespace hv::sandbox {

SessionBook::SessionBook(std::shared_ptr<const CampusClock> clock) : clock_(std::move(clock)) {}

// Read before the password check and handed to issue as `checked`. Even means no endAllOf is
// running for the account, odd that one is.
SessionBook::Standing SessionBook::standingOf(const std::string& userNo) const {
    std::lock_guard lock(mutex_);
    const auto it = standings_.find(userNo);
    return it == standings_.end() ? 0 : it->second;
}

// Returns the plain token, which is not kept here, or an empty string when random bytes are short
// or the standing has moved.
std::string SessionBook::issue(const std::string& userNo, const std::optional<std::string>& device,
                               std::optional<Standing> checked) {
    const std::string bytes = randomBytes(20);
    if (bytes.size() != 20) return {};
    static const char* hex = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        token += hex[b >> 4];
        token += hex[b & 15];
    }
    const std::time_t now = clock_->seconds();
    const std::string deviceDigest = device ? sha256Hex(*device) : std::string();
    std::lock_guard lock(mutex_);
    if (checked) {
        const auto standing = standings_.find(userNo);
        const Standing current = standing == standings_.end() ? 0 : standing->second;
        // A login that read 0 is refused once endAllOf has made it 1 or 2; one that read 1 is
        // refused as odd even if nothing changed since.
        if (current != *checked || current % 2 != 0) return {};
    }
    dropIdleLocked(now);
    // The account's session on this device gives way; past the account's few, so does
    // its least recently used.
    std::erase_if(sessions_, [&](const auto& entry) {
        // Without a device nothing is replaced, so such sessions are bounded only by the
        // per-account limit.
        return device && entry.second.userNo == userNo && entry.second.device == deviceDigest;
    });
    for (;;) {
        auto oldest = sessions_.end();
        std::size_t held = 0;
        for (auto it = sessions_.begin(); it != sessions_.end(); ++it)
            if (it->second.userNo == userNo) {
                ++held;
                if (oldest == sessions_.end() || it->second.used < oldest->second.used) oldest = it;
            }
        // Stops below the limit, not at it, to leave room for the session added next.
        if (held < kPerAccount) break;
        sessions_.erase(oldest);
    }
    sessions_[sha256Hex(token)] = Session{userNo, deviceDigest, now, now};
    changedLocked();
    return token;
}

std::string SessionBook::userOf(const std::string& token) {
    const std::string digest = sha256Hex(token);
    const std::time_t now = clock_->seconds();
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(digest);
    if (it == sessions_.end()) return {};
    Session& session = it->second;
    if (now - session.used >= kIdleLimit) {
        sessions_.erase(it);
        changedLocked();
        return {};
    }
    // A clock that steps back must not make the session look older.
    session.used = std::max(session.used, now);
    // Uses closer together than this stay in memory, sparing the file a write on each request.
    if (session.used - session.usedInFile >= kUseWrittenAfter) changedLocked();
    return session.userNo;
}

// False means the file could not be written and the session still stands; an unknown token counts
// as ended.
bool SessionBook::end(const std::string& token) {
    const std::string digest = sha256Hex(token);
    std::lock_guard turn(ending_);
    {
        std::lock_guard lock(mutex_);
        if (!sessions_.count(digest)) return true;
    }
    if (!writtenWithout({digest})) return false;
    std::lock_guard lock(mutex_);
    sessions_.erase(digest);
    return true;
}

// `cause` runs with ending_ held, so it must not call end or endAllOf, and only after the file has
// dropped the sessions. False when that write or the cause itself failed.
bool SessionBook::endAllOf(const std::string& userNo, const std::string& kept, const std::function<bool()>& cause) {
    // An empty digest matches no session, so without a kept token all of the account's sessions
    // end.
    const std::string keptDigest = kept.empty() ? std::string() : sha256Hex(kept);
    std::lock_guard turn(ending_);
    std::set<std::string> ending;
    {
        std::lock_guard lock(mutex_);
        // No login that checked the password before issues a session until this is over:
        // it would be none of those ending here.
        ++standings_[userNo];
        for (const auto& [digest, session] : sessions_)
            if (session.userNo == userNo && digest != keptDigest) ending.insert(digest);
    }
    bool caused = false;
    if (ending.empty() || writtenWithout(ending)) {
        caused = cause();
        // Not caused: the file takes the sessions back, or, when it cannot, they end as it has them.
        if (!caused && !ending.empty() && writtenWithout({})) ending.clear();
    } else {
        ending.clear();
    }
    std::lock_guard lock(mutex_);
    for (const auto& digest : ending) sessions_.erase(digest);
    // Even again, yet two higher than before, so standings read earlier no longer match.
    ++standings_[userNo];
    return caused;
}

void SessionBook::keepIn(std::filesystem::path file, const std::function<bool(const std::string& userNo)>& exists) {
    const std::time_t now = clock_->seconds();
    std::map<std::string, Session> kept;
    if (const Json parsed = readKeptFile(file); parsed.is_object()) {
        for (const auto& [digest, entry] : parsed.items()) {
            Session session;
            if (entry.is_string()) {
                // The older form: the account alone, last used when it is read.
                session = Session{entry.get<std::string>(), {}, now, now};
            } else if (entry.is_object()) {
                const long long used = jsonInt(entry, "used");
                session = Session{jsonText(entry, "userNo"), jsonText(entry, "device"), std::time_t(used),
                                  std::time_t(used)};
            }
            // Entries that are neither text nor object have no account and fall out here.
            if (!session.userNo.empty() && exists(session.userNo)) kept[digest] = std::move(session);
        }
    }
    {
        std::lock_guard lock(mutex_);
        // On an equal digest the file's entry stays; sessions issued before this call are added.
        kept.merge(sessions_);
        sessions_ = std::move(kept);
        dropIdleLocked(now);
    }
    // The first write is the sessions as taken up; a second file replaces the first.
    auto next = std::make_unique<KeptFileWriter>(std::move(file), [this] { return contentOfFile(); });
    std::lock_guard lock(mutex_);
    // The replaced writer leaves with `next`, declared before the lock and so destroyed after its
    // release; its callback needs mutex_.
    std::swap(writer_, next);
}

void SessionBook::flush() {
    if (writer_) writer_->flush();
}

std::size_t SessionBook::size() const {
    std::lock_guard lock(mutex_);
    return sessions_.size();
}

// Called with mutex_ held, so the writer must not run contentOfFile from within changed().
void SessionBook::changedLocked() {
    if (writer_) writer_->changed();
}

void SessionBook::dropIdleLocked(std::time_t now) {
    if (std::erase_if(sessions_, [now](const auto& entry) { return now - entry.second.used >= kIdleLimit; }) > 0)
        changedLocked();
}

// Callers hold ending_. The content is copied under mutex_ but written outside it, so lookups
// don't wait for the file. Without a writer there is nothing to fail.
bool SessionBook::writtenWithout(const std::set<std::string>& ending) {
    if (!writer_) return true;
    Json content;
    {
        std::lock_guard lock(mutex_);
        content = contentLocked(ending);
    }
    return writer_->writeAhead(content);
}

Json SessionBook::contentLocked(const std::set<std::string>& ending) const {
    Json content = Json::object();
    for (const auto& [digest, session] : sessions_)
        if (!ending.count(digest))
            content[digest] = Json{{"userNo", session.userNo}, {"device", session.device}, {"used", session.used}};
    return content;
}

void SessionBook::writtenLocked() {
    // Restarts the measure userOf uses to decide when a use is worth writing.
    for (auto& entry : sessions_) entry.second.usedInFile = entry.second.used;
}

Json SessionBook::contentOfFile() {
    // Never between an ending's write and its change in memory: this content would lack it.
    std::lock_guard turn(ending_);
    std::lock_guard lock(mutex_);
    Json content = contentLocked();
    writtenLocked();
    return content;
}

}  // namespace hv::sandbox
