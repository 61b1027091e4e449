/*
 * Converts resume data to a small JSON text and back, and derives the path of the hidden partial
 * file from the destination.
 */
#include "platform/net/ResumeData.h"

#include <algorithm>

#include "platform/foundation/Json.h"

namespace hv {

std::string ResumeData::encode() const { return Json{{"validator", validator}, {"bytes", bytes}}.dump(); }

std::optional<ResumeData> ResumeData::decode(std::string_view text) {
    auto parsed = parseJson(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const auto validator = parsed->find("validator");
    const auto bytes = parsed->find("bytes");
    // The validator is mandatory and must be a non-empty string; without it the text is rejected
    // as a whole.
    if (validator == parsed->end() || !validator->is_string() || validator->get<std::string>().empty())
        return std::nullopt;
    ResumeData data;
    data.validator = validator->get<std::string>();
    // The byte count is lenient: a missing or non-integer value stays 0, and a negative one such
    // as -5 is raised to 0.
    if (bytes != parsed->end() && bytes->is_number_integer()) data.bytes = std::max<std::int64_t>(0, bytes->get<std::int64_t>());
    return data;
}

std::filesystem::path ResumeData::partialFile(const std::filesystem::path& destination) {
    // "/tmp/a.pdf" gives "/tmp/.a.pdf.partial".
    return destination.parent_path() / ("." + destination.filename().string() + ".partial");
}

void ResumeData::discard(const std::filesystem::path& destination) {
    std::error_code ignored;
    // A part that does not exist is no error, and other failures are dropped without throwing.
    std::filesystem::remove(partialFile(destination), ignored);
}

}  // namespace hv
