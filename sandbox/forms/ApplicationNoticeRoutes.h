#pragma once
#include <memory>

namespace hv::sandbox {

class ApplicationBook;
class Sandbox;

// The notice behind an application message for the kinds the application book keeps
// live (cash gifts, notice type 7; pregnancy and nursing filings, type 4): the asking
// employee's own record as it stands now, by its body id, else 551. Other notice types
// go on to the message routes' seeded notices. Registered after those.
void addApplicationNoticeRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> applications);

}  // namespace hv::sandbox
