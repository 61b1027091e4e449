#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Json.h"

namespace hv {

// Small typed values by key that survive restarts: one JSON document at
// Library/Preferences/defaults.json under the app home, read at first use. Setting a
// value schedules a save on the main run loop; `synchronize` saves at once. The file
// is replaced atomically and readable by the owner only. A file that is not a
// dictionary is moved aside (".corrupt", never over an earlier copy) with a log line
// and the values start empty. A file that cannot be read at all (no permission, a
// read error) is kept as it is: the values start empty and are not saved over it in
// this run. Safe to use from any thread.
class UserDefaults : public std::enable_shared_from_this<UserDefaults> {
public:
    static UserDefaults& standard();
    // Drops the shared instance (unsaved changes with it), so that the next
    // `standard()` reads the file again, as after a restart. Tests only.
    static void resetStandardForTesting();

    // The value as text: a text, or a number shown as text; nothing otherwise.
    std::optional<std::string> stringForKey(std::string_view key);
    void setString(std::string_view key, std::string_view value);
    // true for true, a non-zero number, or the texts "YES", "yes", "true", "1"; false otherwise.
    bool boolForKey(std::string_view key);
    void setBool(std::string_view key, bool value);
    // A number (truncated) or a numeric text; 0 otherwise.
    long long integerForKey(std::string_view key);
    void setInteger(std::string_view key, long long value);
    double doubleForKey(std::string_view key);
    void setDouble(std::string_view key, double value);
    // Bytes, kept in Base64 inside the file.
    std::optional<std::string> dataForKey(std::string_view key);
    void setData(std::string_view key, std::string_view bytes);
    std::optional<Json> dictionaryForKey(std::string_view key);
    // A value that is not a dictionary removes the key.
    void setDictionary(std::string_view key, const Json& dictionary);
    // Any value as stored (data as its {"$data": Base64} wrapper); null when absent.
    Json objectForKey(std::string_view key);
    // Stores any JSON value; null removes the key.
    void setObject(std::string_view key, const Json& value);
    void removeObjectForKey(std::string_view key);

    // Writes the file now; false when it could not be written.
    bool synchronize();

    const std::string& path() const { return path_; }

    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

private:
    explicit UserDefaults(std::string path);
    const Json* find(std::string_view key);  // with mutex_ held
    void store(std::string_view key, Json value);
    void loadLocked();
    bool saveLocked();
    void scheduleSave();

    std::string path_;
    std::mutex mutex_;
    Json values_ = Json::object();
    bool loaded_ = false;
    bool dirty_ = false;
    bool saveScheduled_ = false;
    bool unreadable_ = false;  // the file exists but could not be read: never replace it
};

}  // namespace hv
