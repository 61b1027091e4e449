#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// The attachment groups of the forms' attachment panel: uploads (multipart, stored in
// memory for the run), lists, single and whole-group deletes, and the stored files
// served back under "vlhb/resources/download/affix/<group>/". Seeded from
// "attachments.json": {"groups": {"<group>": [{"fileOldName", "text" | "base64"}]}}.
void addAttachmentRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
