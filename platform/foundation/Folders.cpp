/*
 * Works out the app's folders from the environment and does the careful file operations on them.
 * Asking for a standard folder just builds a path; the folder itself comes into being through
 * `createDirectory`, which `writeFileAtomically` calls for the target's parent.
 * `writeFileAtomically` and `removeInterruptedWrites` share the form of the temporary name, so a
 * change to one needs the same change in the other.
 */
#include "platform/foundation/Folders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <climits>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hv {

namespace fs = std::filesystem;

namespace {

// Unset and empty variables look the same to the caller, so `home` moves on to its next choice for
// either.
std::string envValue(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string under(std::string_view rel) { return (fs::path(Folders::home()) / rel).string(); }

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

std::string Folders::home() {
    if (auto v = envValue("HV_HOME"); !v.empty()) return v;
    if (auto v = envValue("XDG_DATA_HOME"); !v.empty()) return (fs::path(v) / "campus-client").string();
    std::string userHome = envValue("HOME");
    if (userHome.empty()) userHome = fs::temp_directory_path().string();
    return (fs::path(userHome) / ".local/share/campus-client").string();
}

std::string Folders::documents() { return under("Documents"); }
std::string Folders::caches() { return under("Library/Caches"); }
std::string Folders::applicationSupport() { return under("Library/Application Support"); }
std::string Folders::preferences() { return under("Library/Preferences"); }
std::string Folders::temporary() { return under("tmp"); }

bool Folders::createDirectory(const std::string& path, bool intermediate, std::string* error) {
    std::error_code ec;
    if (path.empty()) {
        setError(error, "empty path");
        return false;
    }
    // No file system takes a longer path: refused before a walk of its parents.
    if (path.size() >= PATH_MAX) {
        setError(error, std::strerror(ENAMETOOLONG));
        return false;
    }
    if (fs::is_directory(path, ec)) return true;
    // Made one level at a time so each new folder is owner-only whatever the umask.
    fs::path target = fs::path(path).lexically_normal();
    // "a/b/" has an empty last component; dropping it gives "a/b", so the walk below does not list
    // the same folder twice.
    if (target.filename().empty()) target = target.parent_path();
    std::vector<fs::path> missing;
    // Gathers missing folders from the deepest up: for "a/b/c" where only "a" exists, "a/b/c" then
    // "a/b". Without `intermediate` it stops after one, and a missing parent then makes `mkdir`
    // fail. The comparison with the parent ends the walk at the root.
    for (fs::path p = target; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        missing.push_back(p);
        if (!intermediate || p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // Someone else may have made the folder since the walk, so EEXIST is no failure here; the
        // check after the loop catches a plain file of that name.
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            setError(error, std::strerror(errno));
            return false;
        }
    }
    if (!fs::is_directory(path, ec)) {
        setError(error, "not a folder: " + path);
        return false;
    }
    return true;
}

bool Folders::isInside(std::string_view root, std::string_view path) {
    if (root.empty() || path.empty()) return false;
    // Each taken as the file system takes it, a relative one from the working folder: so a
    // relative root and a path built on it name the folders they will open, whatever their
    // forms.
    std::error_code ec;
    fs::path base = fs::absolute(fs::path(root), ec).lexically_normal();
    if (ec) return false;
    fs::path target = fs::absolute(fs::path(path), ec).lexically_normal();
    if (ec) return false;
    // Trailing separators aside, `base` must be a prefix of `target` component by component.
    if (!base.empty() && base.filename().empty()) base = base.parent_path();
    if (!target.empty() && target.filename().empty()) target = target.parent_path();
    // Comparing components instead of characters keeps "/data/apple" out of "/data/app". A path
    // such as "/data/app/../x" has already become "/data/x" and fails at "x".
    auto b = base.begin();
    auto t = target.begin();
    // Normal absolute paths hold no "..": what follows the prefix stays below it.
    for (; b != base.end(); ++b, ++t)
        if (t == target.end() || *b != *t) return false;
    return true;
}

bool Folders::writeFileAtomically(const std::string& path, std::string_view bytes, unsigned mode, std::string* error) {
    fs::path target(path);
    fs::path folder = target.parent_path();
    // A bare file name has no parent part and means the working folder.
    if (folder.empty()) folder = ".";
    if (!createDirectory(folder.string(), true, error)) return false;

    // The temporary file sits beside the target because `rename` cannot cross file systems.
    // `mkstemp` overwrites the six X's in place, so `temp` holds the real name afterwards.
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        setError(error, std::string("cannot create a temporary file: ") + std::strerror(errno));
        return false;
    }
    // For failures while the descriptor is open. The message is built first, since closing and
    // unlinking may change `errno`.
    auto fail = [&](const char* what) {
        setError(error, std::string(what) + ": " + std::strerror(errno));
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    // Set on the descriptor, so the file has its final mode before it holds any bytes and the
    // umask plays no part.
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) return fail("cannot set the file mode");
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // `write` may take fewer bytes than asked or be interrupted by a signal, so the loop goes on
    // from where it got to.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write");
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The contents must reach the disk before the rename, or a crash could leave the target's name
    // on an incomplete file.
    if (::fsync(fd) != 0) return fail("cannot flush");
    // `fail` is not used from here on: it would close the descriptor a second time.
    if (::close(fd) != 0) {
        setError(error, std::string("cannot close: ") + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        setError(error, std::string("cannot rename: ") + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // The new file is already in place, so trouble with this flush does not turn the result into a
    // failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void Folders::removeInterruptedWrites(const std::string& path) {
    fs::path target(path);
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    // The name mkstemp makes from the one writeFileAtomically gives it: six letters or digits.
    const std::string prefix = "." + target.filename().string() + ".";
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // For a target called "name" the prefix is ".name.", so a match has 12 characters, as in
        // ".name.a1B2c3".
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (!std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                         [](unsigned char c) { return std::isalnum(c) != 0; }))
            continue;
        // A separate error code, so that one file that cannot be removed does not end the loop,
        // which watches `ec`.
        std::error_code removeEc;
        // The link itself is examined, not what it points to, so a symbolic link with a matching
        // name stays.
        if (fs::is_regular_file(fs::symlink_status(it->path(), removeEc))) fs::remove(it->path(), removeEc);
    }
}

std::optional<std::string> Folders::moveAside(const std::string& path, std::string* error) {
    for (int n = 0; n < 1000; ++n) {
        std::string aside = path + ".corrupt" + (n == 0 ? std::string() : "." + std::to_string(n));
        // With RENAME_NOREPLACE the kernel checks for an existing target and renames in one step;
        // EEXIST means this name is taken and the next number is tried.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno == EEXIST) continue;
        if (errno == EINVAL || errno == ENOSYS) {  // a file system without no-replace renames
            std::error_code ec;
            // A plain `rename` would replace an earlier backup, so the name is looked up first.
            if (fs::exists(aside, ec)) continue;
            if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        }
        setError(error, std::strerror(errno));
        return std::nullopt;
    }
    setError(error, "too many earlier copies");
    return std::nullopt;
}

}  // namespace hv
