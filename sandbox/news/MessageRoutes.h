#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// The message centre: every employee gets their own copy of the messages seeded from
// "messages.json" ({"messages": [...], "notices": {"<bid>": {...}}}; a message with a
// "userNo" only that employee), read and
// deleted per employee of the token; the unread counts by category; the notice
// look-up of application messages, answered only to the employee whose seeded message
// links to the notice.
void addMessageRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
