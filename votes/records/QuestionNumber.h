#pragma once
#include <cstddef>
#include <optional>
#include <string>

// The number a person reads beside a question of a paper: its item number, else its
// place (from one). Messages and the names of its answer boxes say it alike ("第3題").
inline std::string questionNumber(const std::optional<long long>& itemNo, std::size_t position) {
    return std::to_string(itemNo.value_or(static_cast<long long>(position) + 1));
}
