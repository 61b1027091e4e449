#include "sandbox/mall/OrderShelf.h"

namespace hv::sandbox {

void OrderShelf::add(const std::string& userNo, Json order) {
    std::lock_guard lock(mutex_);
    orders_.emplace(userNo, std::move(order));
}

Json OrderShelf::ofEmployee(const std::string& userNo) const {
    std::lock_guard lock(mutex_);
    Json list = Json::array();
    auto [first, last] = orders_.equal_range(userNo);
    for (auto it = first; it != last; ++it) list.push_back(it->second);
    return list;
}

std::optional<std::string> OrderShelf::withPaymentNo(const std::string& paymentNo,
                                                     const std::function<std::string(Json&)>& change) {
    std::lock_guard lock(mutex_);
    if (paymentNo.empty()) return std::nullopt;
    for (auto& [userNo, order] : orders_)
        if (jsonText(order, "paymentNo") == paymentNo) return change(order);
    return std::nullopt;
}

std::optional<std::string> OrderShelf::withOrderNo(const std::string& userNo, const std::string& orderNo,
                                                   const std::function<std::string(Json&)>& change) {
    std::lock_guard lock(mutex_);
    if (userNo.empty() || orderNo.empty()) return std::nullopt;
    auto [first, last] = orders_.equal_range(userNo);
    for (auto it = first; it != last; ++it)
        if (jsonText(it->second, "orderNo") == orderNo) return change(it->second);
    return std::nullopt;
}

}  // namespace hv::sandbox
