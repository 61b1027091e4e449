/*
 * Keeps typed values in one JSON object in memory, backed by a file. Getters lock the instance,
 * load the file if that has not been tried yet and convert the value found; setters all pass
 * through store, which changes the object, marks it dirty and posts a save. synchronize and the
 * posted task share saveLocked. One mutex guards each instance's state, and a separate one guards
 * the shared instance.
 */
#include "platform/foundation/UserDefaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Record.h"

namespace hv {

namespace {

// The key of the one-entry object that marks a stored value as bytes, since JSON has no type for
// them.
constexpr const char* kDataKey = "$data";

std::mutex gStandardMutex;
std::shared_ptr<UserDefaults>& standardSlot() {
    static std::shared_ptr<UserDefaults> instance;
    return instance;
}

// The whole file, or false on any open or read error (errno says why).
bool readWhole(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the read before any data came; it is simply tried again.
            if (errno == EINTR) continue;
            // close may overwrite errno, which the caller still needs for its log line.
            int saved = errno;
            ::close(fd);
            errno = saved;
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// A dictionary whose only key is this one is therefore taken for data, and dictionaryForKey does
// not return it.
bool isDataWrapper(const Json& v) { return v.is_object() && v.size() == 1 && v.contains(kDataKey); }

}  // namespace

UserDefaults& UserDefaults::standard() {
    std::lock_guard lock(gStandardMutex);
    auto& slot = standardSlot();
    if (!slot) {
        auto path = std::filesystem::path(Folders::preferences()) / "defaults.json";
        // The shared_ptr is what makes weak_from_this work in scheduleSave. The constructor is
        // private, so make_shared could not call it.
        slot.reset(new UserDefaults(path.string()));
    }
    return *slot;
}

void UserDefaults::resetStandardForTesting() {
    std::lock_guard lock(gStandardMutex);
    // References obtained earlier from standard() dangle once the slot held the last owner.
    standardSlot().reset();
}

UserDefaults::UserDefaults(std::string path) : path_(std::move(path)) {}
UserDefaults::~UserDefaults() = default;

void UserDefaults::loadLocked() {
    if (loaded_) return;
    // Set before reading, so a failed load is not tried again by later calls.
    loaded_ = true;
    Folders::removeInterruptedWrites(path_);
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;
    std::string text;
    if (!readWhole(path_, text)) {
        // Not corruption: the values may be fine once the file can be read again.
        unreadable_ = true;
        HV_LOG("UserDefaults: cannot read " + path_ + ": " + std::strerror(errno) + "; kept as it is, starting empty");
        return;
    }
    auto parsed = parseJson(text);
    // Valid JSON of another kind, such as an array, is handled like text that does not parse.
    if (parsed && parsed->is_object()) {
        values_ = std::move(*parsed);
        return;
    }
    std::string error;
    if (auto aside = Folders::moveAside(path_, &error))
        HV_LOG("UserDefaults: " + path_ + " is unreadable; moved aside to " + *aside + ", starting empty");
    else
        HV_LOG("UserDefaults: " + path_ + " is unreadable and could not be moved aside: " + error);
}

bool UserDefaults::saveLocked() {
    // Without this, a synchronize before any read would write the empty starting object over the
    // stored values.
    loadLocked();
    if (unreadable_) {
        HV_LOG("UserDefaults: not saving over " + path_ + ", which could not be read");
        return false;
    }
    std::string error;
    // The replace handler writes ill-formed UTF-8 as U+FFFD, where the default one would throw.
    std::string text = values_.dump(2, ' ', false, Json::error_handler_t::replace);
    if (!Folders::writeFileAtomically(path_, text, 0600, &error)) {
        HV_LOG("UserDefaults: cannot save " + path_ + ": " + error);
        return false;
    }
    // Reached only after a successful write; a failed one leaves the values dirty for a later
    // save.
    dirty_ = false;
    return true;
}

// The platform saves changed defaults by itself soon after they change; here that
// is the next turn of the main loop.
void UserDefaults::scheduleSave() {
    // One pending save covers all changes made before it runs: three setters in a row post a
    // single task.
    if (saveScheduled_) return;
    // The task holds no ownership, so an instance dropped in the meantime is not kept alive and
    // its pending save does nothing. An instance without a shared owner gets no automatic save.
    std::weak_ptr<UserDefaults> weak = weak_from_this();
    if (weak.expired()) return;
    saveScheduled_ = true;
    RunLoop::main().post([weak] {
        auto self = weak.lock();
        if (!self) return;
        // Declared after self, so the mutex is released before self can drop the last reference
        // and destroy it.
        std::lock_guard lock(self->mutex_);
        self->saveScheduled_ = false;
        // A synchronize since the change has already cleared the flag, and the file is not written
        // twice.
        if (self->dirty_) self->saveLocked();
    });
}

// The pointer leads into the stored values, so callers take their copy before releasing the mutex.
const Json* UserDefaults::find(std::string_view key) {
    loadLocked();
    return jsonFind(values_, key);
}

// Takes the mutex itself, so it must not be called with it held. A null value erases the key.
void UserDefaults::store(std::string_view key, Json value) {
    std::lock_guard lock(mutex_);
    loadLocked();
    if (value.is_null()) values_.erase(std::string(key));
    else values_[std::string(key)] = std::move(value);
    dirty_ = true;
    scheduleSave();
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    const Json* v = find(key);
    // Booleans, dictionaries and arrays have no text form here and give nothing.
    if (!v || !(v->is_string() || v->is_number())) return std::nullopt;
    return jsonAsText(*v);
}

bool UserDefaults::boolForKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    const Json* v = find(key);
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() != 0;
    if (v->is_string()) {
        const auto& s = v->get_ref<const std::string&>();
        return s == "YES" || s == "yes" || s == "true" || s == "1";
    }
    return false;
}

long long UserDefaults::integerForKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    const Json* v = find(key);
    long long out = 0;
    // Containers are refused before the conversion, and a failed conversion gives 0 whatever it
    // left in out.
    if (!v || v->is_object() || v->is_array() || !record_detail::assign(out, *v)) return 0;
    return out;
}

double UserDefaults::doubleForKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    const Json* v = find(key);
    double out = 0;
    if (!v || v->is_object() || v->is_array() || !record_detail::assign(out, *v)) return 0;
    return out;
}

std::optional<std::string> UserDefaults::dataForKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    const Json* v = find(key);
    // The wrapper test comes first: indexing a const Json by a key it lacks is undefined.
    if (!v || !isDataWrapper(*v) || !(*v)[kDataKey].is_string()) return std::nullopt;
    return base64Decode((*v)[kDataKey].get_ref<const std::string&>());
}

std::optional<Json> UserDefaults::dictionaryForKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    const Json* v = find(key);
    if (!v || !v->is_object() || isDataWrapper(*v)) return std::nullopt;
    return *v;
}

Json UserDefaults::objectForKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    const Json* v = find(key);
    return v ? *v : Json();
}

void UserDefaults::setString(std::string_view key, std::string_view value) { store(key, Json(std::string(value))); }
void UserDefaults::setBool(std::string_view key, bool value) { store(key, Json(value)); }
void UserDefaults::setInteger(std::string_view key, long long value) { store(key, Json(value)); }
void UserDefaults::setDouble(std::string_view key, double value) { store(key, Json(value)); }
void UserDefaults::setData(std::string_view key, std::string_view bytes) {
    // The nested braces build an object with one entry, the shape isDataWrapper recognises.
    store(key, Json{{kDataKey, base64Encode(bytes)}});
}
void UserDefaults::setDictionary(std::string_view key, const Json& dictionary) {
    // Anything but an object turns into null, which store takes as a removal.
    store(key, dictionary.is_object() ? dictionary : Json());
}
void UserDefaults::setObject(std::string_view key, const Json& value) { store(key, value); }
void UserDefaults::removeObjectForKey(std::string_view key) { store(key, Json()); }

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    // Writes even when nothing has changed since the last save.
    return saveLocked();
}

}  // namespace hv
