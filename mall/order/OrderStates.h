#pragma once
#include <string>

#include "platform/ui/Geometry.h"

// What the order screens show and offer in each order state (the server alone sets
// the state): the list's card and the detail's code block.
enum class OrderAction { None, Pay, ShowCode, Comment, Refund, RefundDetail };

struct OrderCard {
    std::string stateText;    // the card's first row
    int rows = 3;             // 2: no button row
    std::string buttonTitle;  // empty on a bordered button without title
    OrderAction action = OrderAction::None;
};

struct CodeBlock {
    bool buttonRow = true;    // a row above the codes (empty without a title)
    std::string buttonTitle;
    OrderAction action = OrderAction::None;
    bool showsCodes = true;   // an unpaid order has no code yet
    std::string status;       // beside each code
    hv::Color statusColour = hv::Color::black();
};

OrderCard orderCardFor(const std::string& state, bool ware);
CodeBlock codeBlockFor(const std::string& state, bool ware);
