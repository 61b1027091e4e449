#include "news/messages/MessagesRegistration.h"

#include "news/messages/MessageSettingViewController.h"
#include "news/messages/MessageTableViewController.h"
#include "news/messages/MsgClassfiyTableViewController.h"
#include "news/mycomments/MyLeaveMessageTableViewController.h"
#include "platform/ui/Storyboard.h"

void registerMessages() {
    using hv::Storyboard;
    using M = MsgClassfiyTableViewController;
    Storyboard::registerController(M::kStoryboard, M::kIdentifier, [] { return std::make_shared<M>(); });
    Storyboard::registerController(MessageTableViewController::kStoryboard, MessageTableViewController::kIdentifier,
                                   [] { return std::make_shared<MessageTableViewController>(); });
    Storyboard::registerSegue(M::kStoryboard, M::kIdentifier, M::kListSegue, MessageTableViewController::kIdentifier,
                              hv::StoryboardSegue::Kind::Push);
    Storyboard::registerController(MessageSettingViewController::kStoryboard, MessageSettingViewController::kIdentifier,
                                   [] { return std::make_shared<MessageSettingViewController>(); });
    Storyboard::registerController(MyLeaveMessageTableViewController::kStoryboard,
                                   MyLeaveMessageTableViewController::kIdentifier,
                                   [] { return std::make_shared<MyLeaveMessageTableViewController>(); });
}
