#pragma once

namespace hv::shell {

// The "gallery2" command: a list of the shared fields, bars, calendar, pickers, linked
// text, step bar and small controls, each on a page of its own with sample data,
// opened over whatever screen is showing. False when no screen is showing.
bool openWidgetGallery2();

}  // namespace hv::shell
