#pragma once
#include <string>

// Hears the pad's finished drawings.
class LLLockDelegate {
public:
    virtual ~LLLockDelegate() = default;
    // The finished pattern: the dots' numbers 1 to 9 in drawing order.
    virtual void lockString(const std::string& pattern) = 0;
};
