#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace hv::test {

// What a fixture look-up found, or nothing. Used like std::optional, except that
// reading a value that is not there does not end the test program: it records a
// failure saying what was missing and reads as an empty value, so the test that
// asked fails by its name and the others still run.
template <class T>
class Lookup {
public:
    Lookup(std::optional<T> value, std::string what) : value_(std::move(value)), what_(std::move(what)) {}

    explicit operator bool() const { return value_.has_value(); }
    bool has_value() const { return value_.has_value(); }
    T& operator*() const { return get(); }
    T* operator->() const { return &get(); }
    T& value() const { return get(); }
    T value_or(T other) const { return value_ ? *value_ : std::move(other); }

    // Compared as an optional: nothing equals nothing only.
    friend bool operator==(const Lookup& a, const T& b) { return a.value_ && *a.value_ == b; }
    friend bool operator==(const Lookup& a, const Lookup& b) { return a.value_ == b.value_; }
    friend void PrintTo(const Lookup& a, std::ostream* out) {
        if (a.value_) *out << ::testing::PrintToString(*a.value_);
        else *out << "(nothing)";
    }

private:
    T& get() const {
        if (!value_) {
            ADD_FAILURE() << what_;
            value_.emplace();
        }
        return *value_;
    }

    mutable std::optional<T> value_;
    std::string what_;
};

}  // namespace hv::test
