// The stand-in server's routes on any request: the first byte picks the method and the
// session (none, or one of two employees), the second a registered route (255: the path
// on the first line instead); then "name=value" lines of parameters, an empty line and
// the body. Every answer is a status and, for JSON, a body that reads.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "sandbox/Sandbox.h"

namespace {

struct Server {
    hv::sandbox::Sandbox sandbox;
    std::vector<std::string> routes = sandbox.routePaths();
    std::string tokens[2] = {sandbox.issueSession("A0001"), sandbox.issueSession("A0002")};
};

Server& server() {
    static auto* made = new Server();
    return *made;
}

std::string nextLine(std::string_view& rest) {
    auto end = rest.find('\n');
    std::string line(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return line;
}

}  // namespace

// The server starts before the first input, so its start-up (all the sample data read)
// never counts against an input's time limit on a busy machine.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    server();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    auto& s = server();
    hv::sandbox::Request request;
    request.method = data[0] & 4 ? "GET" : "POST";
    if (data[0] & 3) request.headers.emplace("token", s.tokens[(data[0] & 3) == 1 ? 0 : 1]);
    std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    request.path = data[1] == 255 || s.routes.empty() ? nextLine(rest) : s.routes[data[1] % s.routes.size()];
    for (std::string line = nextLine(rest); !line.empty(); line = nextLine(rest)) {
        auto equals = line.find('=');
        request.params.emplace(line.substr(0, equals), equals == std::string::npos ? "" : line.substr(equals + 1));
    }
    request.body = std::string(rest);
    auto answer = s.sandbox.dispatch(std::move(request));
    if (answer.status < 100 || answer.status > 599) __builtin_trap();
    if (answer.contentType == "application/json" && !answer.body.empty() && !hv::parseJson(answer.body))
        __builtin_trap();
    return 0;
}
