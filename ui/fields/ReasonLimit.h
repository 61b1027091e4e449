#pragma once
#include <cstddef>
#include <string>

#include "platform/ui/Geometry.h"

namespace hv {
class TextView;
}

// The length cap of a form's free-text reason, counted in UTF-16 units as the phone
// counts. A change that would pass the cap is refused and as much of the inserted text
// as still fits is put in place instead (plain ASCII cut by characters, anything else
// by whole composed characters).
namespace ReasonLimit {

// Whether the change as typed may go ahead; when not, the fitting part was inserted.
bool shouldChange(hv::TextView& view, hv::Range range, const std::string& replacement, std::size_t limit);
// After a change: a text past the cap (pasted or set) is cut to it.
void cut(hv::TextView& view, std::size_t limit);

}  // namespace ReasonLimit
