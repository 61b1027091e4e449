#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace hv {

// The app home and its standard folders. The home is $HV_HOME, else
// $XDG_DATA_HOME/campus-client, else ~/.local/share/campus-client; it is read at each
// call, so a test that points HV_HOME elsewhere gets fresh folders at once.
class Folders {
public:
    static std::string home();
    static std::string documents();           // home/Documents
    static std::string caches();              // home/Library/Caches
    static std::string applicationSupport();  // home/Library/Application Support
    static std::string preferences();         // home/Library/Preferences
    static std::string temporary();           // home/tmp

    // Creates the folder (and its parents when `intermediate`); true when it exists
    // afterwards. Folders it makes are owner-only (0700); existing ones are left as
    // they are. A path of PATH_MAX bytes or more is refused untouched. On failure
    // `error`, when given, says why.
    static bool createDirectory(const std::string& path, bool intermediate = true, std::string* error = nullptr);

    // Whether `path` stays inside `root` once "." and ".." are resolved lexically; `root`
    // itself counts as inside. Either may be relative: each is taken from the working
    // folder, as opening it would take it. Symbolic links are not followed. An empty
    // root or path is not inside.
    static bool isInside(std::string_view root, std::string_view path);

    // Writes `bytes` to `path` so that a crash leaves either the old file or the new
    // one: a temporary file in the same folder, flushed to disk, then renamed over the
    // target. The file gets `mode` (owner-only by default); the folder is created
    // when missing. On failure `error`, when given, says why.
    static bool writeFileAtomically(const std::string& path, std::string_view bytes, unsigned mode = 0600,
                                    std::string* error = nullptr);

    // Removes the temporary files an interrupted `writeFileAtomically` of `path` left
    // beside it (".name.XXXXXX"): they may hold what the file holds, a token among it.
    // Call it before the first write of the run.
    static void removeInterruptedWrites(const std::string& path);

    // Moves a damaged file out of the way, keeping it for inspection: to
    // "<path>.corrupt", or "<path>.corrupt.1", ".2", ... when earlier ones exist (an
    // earlier backup is never replaced). The new path, or nothing (with `error`).
    static std::optional<std::string> moveAside(const std::string& path, std::string* error = nullptr);
};

}  // namespace hv
