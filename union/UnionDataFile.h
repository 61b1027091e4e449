#pragma once
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/foundation/Json.h"

// Site texts the union screens read at run time: the app's resources ($HV_RESOURCES,
// else "Resources" in the app home) first, then the copy that ships with the build.
class UnionDataFile {
public:
    static std::vector<std::filesystem::path> candidates(const char* file);
    // The first candidate that reads as JSON; nothing when none does.
    static std::optional<hv::Json> read(const char* file);
};
