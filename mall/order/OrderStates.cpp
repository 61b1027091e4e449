/*
 * Maps an order's state text, and whether the order is for a ware, to fixed display values,
 * reading nothing else and keeping nothing between calls.
 */
#include "mall/order/OrderStates.h"

OrderCard orderCardFor(const std::string& state, bool ware) {
    if (state == "1") return {"待付款", 3, "付款", OrderAction::Pay};
    if (state == "2") return {"待消費", 3, "查看券碼", OrderAction::ShowCode};
    if (state == "3") return ware ? OrderCard{"已消費", 3, "評價", OrderAction::Comment} : OrderCard{"已消費", 2};
    if (state == "4") return {"已評價", 2};
    if (state == "5") return {"退款中", 2};
    // The till's refund is told on its own page, with its day.
    if (state == "6") return {"已退款", 3, "退款詳情", OrderAction::RefundDetail};
    if (state == "7") return {"已取消", 3};
    if (state == "8") return {"已失效", 3};
    return {"", 3};
}

CodeBlock codeBlockFor(const std::string& state, bool ware) {
    const hv::Color green = hv::Color::rgb(0, 201, 87), grey = hv::Color::lightGray();
    if (state == "1") return {true, "付款", OrderAction::Pay, false};
    if (state == "2") return {true, "申請退款", OrderAction::Refund, true, "待消費", green};
    // This test has to stand before the next one, which takes each remaining "3" together with "4"
    // and offers no button.
    if (state == "3" && ware) return {true, "去評價", OrderAction::Comment, true, "已使用", grey};
    if (state == "3" || state == "4") return {false, "", OrderAction::None, true, "已消費"};
    if (state == "5") return {true, "取消退款", OrderAction::None, true, "退款中", grey};
    if (state == "6") return {false, "", OrderAction::None, true, "退款已完成", hv::Color::red()};
    // States "7", "8" and unknown texts end here with the struct's defaults: an untitled button
    // row, codes shown and no status.
    return {};
}
