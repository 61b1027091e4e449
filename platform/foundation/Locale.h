#pragma once
#include <string>
#include <string_view>

namespace hv {

// A locale by its id ("zh_Hans_CN", "en_US_POSIX"); only formats read it. The device's
// locale is a setting of the platform (the machine's unless a test sets another).
class Locale {
public:
    explicit Locale(std::string_view id) : id_(id) {}
    static Locale current();
    static void setCurrent(std::string_view id);

    const std::string& identifier() const { return id_; }
    bool operator==(const Locale&) const = default;

private:
    std::string id_;
};

}  // namespace hv
