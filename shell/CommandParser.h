#pragma once
#include <string>
#include <string_view>

#include "shell/Command.h"

namespace hv::shell {

// Reads the shell's command language, one command a line:
//   tap N|TEXT   type N TEXT   clear N   return N   pick N ROW [COMPONENT]
//   swipe N      back          tab N     alert N|TITLE
//   pull [N]     more [N]      wait SECONDS       show   help   quit
// Blank lines and lines starting with '#' are Empty, so scripts may carry comments.
class CommandParser {
public:
    static Command parse(std::string_view line);
    static const char* helpText();
};

}  // namespace hv::shell
