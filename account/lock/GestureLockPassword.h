#pragma once
#include <optional>
#include <string>

// Each user's gesture pattern in the standard user defaults under "<userNo>Lock".
// The pattern itself is never stored: the value is the user number followed by a
// slow salted key derivation of it and the wrong drawings still allowed, so that the
// count lasts across showings of the lock:
//   <userNo>pbkdf2-sha256$<iterations>$<salt, Base64>$<PBKDF2-HMAC-SHA256 of userNo +
//   pattern, hex>$<tries left>
// There are only a few hundred thousand patterns, so a fast digest would give the
// pattern away at once to whoever reads the file. A record in the earlier fast form
// (<userNo>sha256$<salt>$<digest>$<tries>) still unlocks, and is rewritten in the
// slow form the first time it does. No pattern is stored as the user number followed
// by "(null)".
class GestureLockPassword {
public:
    static constexpr int kRetryTimes = 5;
    static constexpr unsigned kDefaultIterations = 210000;

    // Rounds of the key derivation for patterns saved from now on (records keep their
    // own count). The default is the strong one; tests lower it to stay fast.
    static void setIterations(unsigned iterations);
    static unsigned iterations();

    // Stores `pattern` for the current user (a fresh salt, all tries left), or no
    // pattern; writes the defaults at once.
    static void saveLockPassword(const std::optional<std::string>& pattern);
    // The stored value, or nothing when there is none or no pattern follows the user number.
    static std::optional<std::string> loadLockPassword();
    // Whether `pattern` is the current user's pattern recorded in `stored` (a value
    // from loadLockPassword). A match with a record of the earlier form rewrites it.
    static bool isLockPassword(const std::string& stored, const std::string& pattern);

    // Wrong drawings still allowed for the current user's pattern (all with none stored).
    static int retryTimesRemain();
    static void setRetryTimesRemain(int remain);

    // "<userNo>Lock" for the user archived under "userInfo".
    static std::string lockKey();
};
