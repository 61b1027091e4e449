#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>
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

// What a fixture look-up found, as a vector whose element access does not end the
// test program when the element asked for is not there: it records a failure saying
// what was asked of what (`what`) and how many there were, and reads as an empty value.
template <class T>
class LookupList : public std::vector<T> {
public:
    LookupList() = default;
    explicit LookupList(std::string what) : what_(std::move(what)) {}

    const T& operator[](std::size_t i) const { return checked(i); }
    const T& at(std::size_t i) const { return checked(i); }
    const T& front() const { return checked(0); }
    const T& back() const { return checked(this->empty() ? 0 : this->size() - 1); }
    T& operator[](std::size_t i) { return checked(i); }
    T& at(std::size_t i) { return checked(i); }
    T& front() { return checked(0); }
    T& back() { return checked(this->empty() ? 0 : this->size() - 1); }

private:
    T& checked(std::size_t i) const {
        auto& all = const_cast<std::vector<T>&>(static_cast<const std::vector<T>&>(*this));
        if (i < all.size()) return all[i];
        ADD_FAILURE() << "asked for #" << i + 1 << " of " << (what_.empty() ? "a list" : what_) << ", but there "
                      << (all.size() == 1 ? "is " : "are ") << all.size();
        if (!missing_) missing_ = std::make_shared<T>();
        return *missing_;
    }

    std::string what_;
    mutable std::shared_ptr<T> missing_;
};

}  // namespace hv::test
