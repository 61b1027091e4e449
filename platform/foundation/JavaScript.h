#pragma once
#include <string>
#include <string_view>

namespace hv {

// `text` as a single-quoted JavaScript string literal (quotes included), safe to
// splice into a script: backslashes, quotes, control characters, line and paragraph
// separators and "<" (so "</script>" cannot end an inline script) are escaped.
// Invalid UTF-8 bytes pass through unchanged inside the quotes.
std::string javaScriptQuoted(std::string_view text);

}  // namespace hv
