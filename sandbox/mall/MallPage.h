#pragma once
#include "platform/foundation/Json.h"

namespace hv::sandbox {

struct Request;

// One page of a mall list, as the request asks for it, under `key`: the list's total in
// each row ("totalCount") or beside the rows ("total"), as each route of the mall answers.
Json mallPage(const Json& rows, const char* key, const Request& request, bool totalInRows);

}  // namespace hv::sandbox
