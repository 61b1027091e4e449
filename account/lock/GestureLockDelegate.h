#pragma once
#include <string>

// Hears the pad's finished drawings.
class GestureLockDelegate {
public:
    virtual ~GestureLockDelegate() = default;
    // The finished pattern: the dots' numbers 1 to 9 in drawing order.
    virtual void lockString(const std::string& pattern) = 0;
};
