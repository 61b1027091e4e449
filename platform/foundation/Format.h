#pragma once
// printf-style formatting with the placeholders the app's texts use: "%@" shows any
// argument as text, "%d" "%i" "%u" "%x" "%o" "%c" (with "hh" "h" "l" "ll" "q" "z"
// "t" "j" lengths) show integers, "%f" "%e" "%g" "%a" doubles, "%s" text, "%%" a
// percent sign; flags, width and precision (also "*") as in printf.
//
//   hv::format("page %zi of %zi, %@", page, pages, title);
//
// A placeholder without an argument prints nothing; an argument of another kind is
// converted (a number for "%@" or "%s", a numeric text for "%d" or "%f"); an empty
// std::optional shows "(null)". Widths count UTF-16 code units, as on the phone.
// Call it qualified (`hv::format`) so that no other `format` is found by argument type.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace hv {

class FormatArg {
public:
    enum class Kind { Null, Signed, Unsigned, Double, Text, Bool };

    FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
    FormatArg(const std::string& text) : kind_(Kind::Text), text_(text) {}
    FormatArg(const char* text) : kind_(text ? Kind::Text : Kind::Null), text_(text ? text : "") {}
    FormatArg(bool value) : kind_(Kind::Bool), signed_(value ? 1 : 0) {}
    template <class I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
    FormatArg(I value) {
        if constexpr (std::is_signed_v<I>) {
            kind_ = Kind::Signed;
            signed_ = value;
        } else {
            kind_ = Kind::Unsigned;
            unsigned_ = value;
        }
    }
    template <class F>
        requires std::is_floating_point_v<F>
    FormatArg(F value) : kind_(Kind::Double), double_(static_cast<double>(value)) {}
    template <class T>
    FormatArg(const std::optional<T>& value) : kind_(Kind::Null) {
        if (value) *this = FormatArg(*value);
    }

    Kind kind() const { return kind_; }
    long long asSigned() const;
    unsigned long long asUnsigned() const;
    double asDouble() const;
    // The argument as "%@" shows it.
    std::string asText() const;

private:
    Kind kind_ = Kind::Null;
    long long signed_ = 0;
    unsigned long long unsigned_ = 0;
    double double_ = 0;
    std::string_view text_;
};

std::string formatArgs(std::string_view fmt, const FormatArg* args, std::size_t count);

template <class... Args>
std::string format(std::string_view fmt, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return formatArgs(fmt, list.data(), list.size());
}

}  // namespace hv
