#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// The message centre: every employee gets their own copy of the messages seeded from
// "messages.json" ({"messages": [...]}; a message with a "userNo" only that employee),
// newest first, read and deleted per employee of the token; the unread counts by
// category. A message is there once its date has come by the campus clock. A message names its record by its link only: the record is the one its book
// keeps (a parcel message is dated by its parcel; a date "@-N" is N days before the day the
// messages are first read, as the seeds place records near today). The notices behind application
// messages are the application books' (addApplicationNoticeRoutes).
void addMessageRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
