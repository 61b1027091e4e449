#pragma once
#include <optional>
#include <string>

namespace hv {

// A local file read as a URL load reads it: its bytes and the MIME type the platform
// tells from its name. A folder or an unreadable file gives no bytes and no type; a
// name of an unknown kind gives the bytes and no type.
struct LoadedFile {
    bool ok = false;
    std::string data;
    std::optional<std::string> mimeType;
};
LoadedFile loadLocalFile(const std::string& path);
// The MIME type of a file name by its extension (case-insensitive); nothing when unknown.
std::optional<std::string> mimeTypeForFileName(const std::string& name);

}  // namespace hv
