#pragma once
#include <optional>
#include <string>

// Each user's gesture pattern in the standard user defaults under "<userNo>Lock".
// The pattern itself is never stored: the value is the user number followed by a
// salted digest of it and the wrong drawings still allowed, so that the count lasts
// across showings of the lock:
//   <userNo>sha256$<salt, Base64>$<sha256 of salt + userNo + pattern, hex>$<tries left>
// No pattern is stored as the user number followed by "(null)".
class LLLockPassword {
public:
    static constexpr int kRetryTimes = 5;

    // Stores `pattern` for the current user (a fresh salt, all tries left), or no
    // pattern; writes the defaults at once.
    static void saveLockPassword(const std::optional<std::string>& pattern);
    // The stored value, or nothing when there is none or no pattern follows the user number.
    static std::optional<std::string> loadLockPassword();
    // Whether `pattern` is the current user's pattern recorded in `stored` (a value
    // from loadLockPassword).
    static bool isLockPassword(const std::string& stored, const std::string& pattern);

    // Wrong drawings still allowed for the current user's pattern (all with none stored).
    static int retryTimesRemain();
    static void setRetryTimesRemain(int remain);

    // "<userNo>Lock" for the user archived under "userInfo".
    static std::string lockKey();
};
