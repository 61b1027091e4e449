#include "app/account/lock/LLLockPassword.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "app/core/records/User.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/UserDefaults.h"

namespace {

constexpr std::string_view kScheme = "sha256";
constexpr std::string_view kNoPattern = "(null)";
constexpr std::size_t kSaltBytes = 16;

std::string currentUserNo() {
    auto user = User::stored();
    return user ? user->userNo : std::string(kNoPattern);
}

// The parts after the user number: scheme, salt, digest, tries left.
struct StoredRecord {
    std::string salt;  // Base64
    std::string digest;
    int tries = LLLockPassword::kRetryTimes;
};

std::optional<StoredRecord> parseRecord(const std::string& stored, const std::string& userNo) {
    if (stored.compare(0, userNo.size(), userNo) != 0) return std::nullopt;
    std::string_view rest(stored);
    rest.remove_prefix(userNo.size());
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        std::size_t end = rest.find('$', start);
        parts.push_back(rest.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (parts.size() != 4 || parts[0] != kScheme || parts[1].empty() || parts[2].empty()) return std::nullopt;
    StoredRecord record{std::string(parts[1]), std::string(parts[2])};
    int tries = 0;
    auto [ptr, ec] = std::from_chars(parts[3].data(), parts[3].data() + parts[3].size(), tries);
    if (ec != std::errc() || ptr != parts[3].data() + parts[3].size()) return std::nullopt;
    record.tries = std::clamp(tries, 0, LLLockPassword::kRetryTimes);
    return record;
}

std::string digestOf(const std::string& saltBytes, const std::string& userNo, const std::string& pattern) {
    return hv::sha256Hex(saltBytes + userNo + pattern);
}

std::string formatRecord(const std::string& userNo, const StoredRecord& record) {
    return userNo + std::string(kScheme) + "$" + record.salt + "$" + record.digest + "$" +
           std::to_string(record.tries);
}

void write(const std::string& value) {
    auto& defaults = hv::UserDefaults::standard();
    defaults.setString(LLLockPassword::lockKey(), value);
    defaults.synchronize();
}

}  // namespace

std::string LLLockPassword::lockKey() { return currentUserNo() + "Lock"; }

void LLLockPassword::saveLockPassword(const std::optional<std::string>& pattern) {
    std::string userNo = currentUserNo();
    if (!pattern || pattern->empty()) return write(userNo + std::string(kNoPattern));
    std::string salt = hv::randomBytes(kSaltBytes);
    // Without a salt the pattern (at most a few hundred thousand) would be easy to look
    // up; refusing to store leaves the lock asking for a new pattern next time.
    if (salt.size() != kSaltBytes) return write(userNo + std::string(kNoPattern));
    write(formatRecord(userNo, {hv::base64Encode(salt), digestOf(salt, userNo, *pattern), kRetryTimes}));
}

std::optional<std::string> LLLockPassword::loadLockPassword() {
    auto stored = hv::UserDefaults::standard().stringForKey(lockKey());
    if (!stored) return std::nullopt;
    std::string userNo = currentUserNo();
    if (stored->compare(0, userNo.size(), userNo) == 0) {
        std::string_view rest = std::string_view(*stored).substr(userNo.size());
        if (rest.empty() || rest == kNoPattern) return std::nullopt;
    }
    return stored;
}

bool LLLockPassword::isLockPassword(const std::string& stored, const std::string& pattern) {
    std::string userNo = currentUserNo();
    auto record = parseRecord(stored, userNo);
    if (!record || pattern.empty()) return false;
    auto salt = hv::base64Decode(record->salt);
    if (!salt) return false;
    return digestOf(*salt, userNo, pattern) == record->digest;
}

int LLLockPassword::retryTimesRemain() {
    auto stored = loadLockPassword();
    if (!stored) return kRetryTimes;
    auto record = parseRecord(*stored, currentUserNo());
    return record ? record->tries : kRetryTimes;
}

void LLLockPassword::setRetryTimesRemain(int remain) {
    auto stored = loadLockPassword();
    if (!stored) return;
    std::string userNo = currentUserNo();
    auto record = parseRecord(*stored, userNo);
    if (!record) return;
    record->tries = std::clamp(remain, 0, kRetryTimes);
    write(formatRecord(userNo, *record));
}
