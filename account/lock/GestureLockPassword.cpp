/*
 * Keeps each user's gesture pattern as one text record and checks drawings against it.
 * saveLockPassword builds a record with a fresh salt through makeRecord and formatRecord;
 * loadLockPassword hands the raw text back, and isLockPassword parses it, derives the digest again
 * with the record's own salt and rounds, and compares. The try counter is part of the same text,
 * so changing it rewrites the whole record. The current user is worked out afresh on these calls,
 * so a value loaded for one user does not match once another is current.
 */
#include "account/lock/GestureLockPassword.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <vector>

#include "core/records/User.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/UserDefaults.h"

namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr std::string_view kOldScheme = "sha256";  // the earlier, fast form
constexpr std::string_view kNoPattern = "(null)";
constexpr std::size_t kSaltBytes = 16;
// A damaged or hostile record cannot make one check take minutes.
constexpr unsigned kMaxIterations = 10'000'000;

std::atomic<unsigned> gIterations{GestureLockPassword::kDefaultIterations};

// With no stored user "(null)" stands in for the number, so lockKey gives "(null)Lock".
std::string currentUserNo() {
    auto user = User::stored();
    return user ? user->userNo : std::string(kNoPattern);
}

// The parts after the user number.
struct StoredRecord {
    bool old = false;        // the earlier form: salted SHA-256
    unsigned iterations = 0;
    std::string salt;        // Base64
    std::string digest;
    int tries = GestureLockPassword::kRetryTimes;
};

template <class N>
bool parseNumber(std::string_view text, N& out) {
    // The whole text has to be the number: "5" parses, "5x" and an empty text fail.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

std::optional<StoredRecord> parseRecord(const std::string& stored, const std::string& userNo) {
    // No separator follows the user number, so the scheme test below also catches a longer one:
    // for user "12", a record of "123" leaves "3pbkdf2-sha256" as first part and is refused.
    if (stored.compare(0, userNo.size(), userNo) != 0) return std::nullopt;
    std::string_view rest(stored);
    rest.remove_prefix(userNo.size());
    std::vector<std::string_view> parts;
    // Splits at each '$', which neither Base64 nor hex contains.
    // "pbkdf2-sha256$210000$c2FsdA==$ab12$5" gives five parts, the earlier form four.
    for (std::size_t start = 0;;) {
        std::size_t end = rest.find('$', start);
        parts.push_back(rest.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    StoredRecord record;
    if (parts.size() == 4 && parts[0] == kOldScheme) {
        record.old = true;
        parts.erase(parts.begin());
    } else if (parts.size() == 5 && parts[0] == kScheme && parseNumber(parts[1], record.iterations) &&
               record.iterations >= 1 && record.iterations <= kMaxIterations) {
        parts.erase(parts.begin(), parts.begin() + 2);
    } else {
        return std::nullopt;
    }
    // parts: salt, digest, tries
    if (parts[0].empty() || parts[1].empty()) return std::nullopt;
    record.salt = std::string(parts[0]);
    record.digest = std::string(parts[1]);
    int tries = 0;
    if (!parseNumber(parts[2], tries)) return std::nullopt;
    // A count outside the range is pulled in, so 9 becomes 5 and -1 becomes 0.
    record.tries = std::clamp(tries, 0, GestureLockPassword::kRetryTimes);
    return record;
}

// Both forms mix in the user number, so the same pattern gives two users different digests even
// under an equal salt.
std::string digestOf(const StoredRecord& record, const std::string& saltBytes, const std::string& userNo,
                     const std::string& pattern) {
    if (record.old) return hv::sha256Hex(saltBytes + userNo + pattern);
    return hv::pbkdf2Sha256Hex(userNo + pattern, saltBytes, record.iterations);
}

bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // Gathers the differences of all bytes instead of stopping at the first, so the time taken
    // does not tell where the texts part.
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

std::string formatRecord(const std::string& userNo, const StoredRecord& record) {
    if (record.old)
        return userNo + std::string(kOldScheme) + "$" + record.salt + "$" + record.digest + "$" +
               std::to_string(record.tries);
    return userNo + std::string(kScheme) + "$" + std::to_string(record.iterations) + "$" + record.salt + "$" +
           record.digest + "$" + std::to_string(record.tries);
}

// A new record of `pattern` with a fresh salt, or nothing without random bytes.
std::optional<StoredRecord> makeRecord(const std::string& userNo, const std::string& pattern, int tries) {
    std::string salt = hv::randomBytes(kSaltBytes);
    if (salt.size() != kSaltBytes) return std::nullopt;
    StoredRecord record;
    record.iterations = std::clamp(gIterations.load(), 1u, kMaxIterations);
    record.salt = hv::base64Encode(salt);
    record.digest = digestOf(record, salt, userNo, pattern);
    record.tries = tries;
    if (record.digest.empty()) return std::nullopt;
    return record;
}

void write(const std::string& value) {
    auto& defaults = hv::UserDefaults::standard();
    defaults.setString(GestureLockPassword::lockKey(), value);
    defaults.synchronize();
}

}  // namespace

// Clamped to 1 up to kMaxIterations, the range parseRecord accepts, so a record written with this
// count can be read again.
void GestureLockPassword::setIterations(unsigned iterations) { gIterations = std::clamp(iterations, 1u, kMaxIterations); }
unsigned GestureLockPassword::iterations() { return gIterations.load(); }

std::string GestureLockPassword::lockKey() { return currentUserNo() + "Lock"; }

void GestureLockPassword::saveLockPassword(const std::optional<std::string>& pattern) {
    std::string userNo = currentUserNo();
    if (!pattern || pattern->empty()) return write(userNo + std::string(kNoPattern));
    // Without a salt the pattern would be easy to look up; refusing to store leaves
    // the lock asking for a new pattern next time.
    auto record = makeRecord(userNo, *pattern, kRetryTimes);
    write(record ? formatRecord(userNo, *record) : userNo + std::string(kNoPattern));
}

std::optional<std::string> GestureLockPassword::loadLockPassword() {
    auto stored = hv::UserDefaults::standard().stringForKey(lockKey());
    if (!stored) return std::nullopt;
    std::string userNo = currentUserNo();
    if (stored->compare(0, userNo.size(), userNo) == 0) {
        std::string_view rest = std::string_view(*stored).substr(userNo.size());
        if (rest.empty() || rest == kNoPattern) return std::nullopt;
    }
    return stored;
}

// Does not look at the tries left or lower them; that goes through retryTimesRemain and
// setRetryTimesRemain.
bool GestureLockPassword::isLockPassword(const std::string& stored, const std::string& pattern) {
    std::string userNo = currentUserNo();
    auto record = parseRecord(stored, userNo);
    if (!record || pattern.empty()) return false;
    auto salt = hv::base64Decode(record->salt);
    if (!salt) return false;
    std::string digest = digestOf(*record, *salt, userNo, pattern);
    if (digest.empty() || !sameText(digest, record->digest)) return false;
    // Rewrites only while this record is still the stored one, so checking an outdated value
    // cannot overwrite a newer pattern. If no new record can be made, the old one stays and the
    // match still counts.
    if (record->old && GestureLockPassword::loadLockPassword() == stored) {
        // Upgraded while the pattern is at hand; the tries left carry over.
        if (auto upgraded = makeRecord(userNo, pattern, record->tries)) write(formatRecord(userNo, *upgraded));
    }
    return true;
}

int GestureLockPassword::retryTimesRemain() {
    auto stored = loadLockPassword();
    if (!stored) return kRetryTimes;
    auto record = parseRecord(*stored, currentUserNo());
    return record ? record->tries : kRetryTimes;
}

// Only the count changes: salt, digest, rounds and scheme are written back as read, so the pattern
// still matches. Without a readable record nothing is written.
void GestureLockPassword::setRetryTimesRemain(int remain) {
    auto stored = loadLockPassword();
    if (!stored) return;
    std::string userNo = currentUserNo();
    auto record = parseRecord(*stored, userNo);
    if (!record) return;
    record->tries = std::clamp(remain, 0, kRetryTimes);
    write(formatRecord(userNo, *record));
}
