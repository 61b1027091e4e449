#pragma once
#include <memory>

#include "news/messages/UserMessage.h"

// A message row: the message (shared with the list, so a read mark shows in both)
// and the row's height, measured when the message is set.
class MyMsgCellHeight {
public:
    static std::shared_ptr<MyMsgCellHeight> myMsgCellHeight() { return std::make_shared<MyMsgCellHeight>(); }

    void setUserMessage(std::shared_ptr<UserMessage> message);
    const std::shared_ptr<UserMessage>& userMessage() const { return userMessage_; }
    double cellHeight() const { return cellHeight_; }

private:
    std::shared_ptr<UserMessage> userMessage_;
    double cellHeight_ = 0;
};

using MyMsgCellHeightPtr = std::shared_ptr<MyMsgCellHeight>;
