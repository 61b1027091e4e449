#pragma once
#include <memory>

namespace hv::sandbox {

class ApplicationBook;
class Sandbox;

// The notice behind an application message ("E|<id>|<notice type>"): the asking
// employee's own application of the type's kind, by its body id, as the book that keeps
// that kind holds it now (the same record the employee's own list shows), else 551. Card
// exceptions (1), leaves (2), certificates (3), women's filings (4) and cash gifts (7)
// are the application book's; personal-data changes (5) and bank cards (6) are read from
// the employee's own lists of their books.
void addApplicationNoticeRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> applications);

}  // namespace hv::sandbox
