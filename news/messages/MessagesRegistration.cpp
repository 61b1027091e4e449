/*
 * Ties storyboard names to the controllers behind them for the message centre and the own-comments
 * list. Each controller entry pairs a storyboard and an identifier, both read from the
 * controller's own constants, with a factory that makes a fresh controller in a shared_ptr.
 */
#include "news/messages/MessagesRegistration.h"

#include "news/messages/MessageSettingViewController.h"
#include "news/messages/MessageTableViewController.h"
#include "news/messages/MessageCategoriesTableViewController.h"
#include "news/mycomments/MyCommentsTableViewController.h"
#include "platform/ui/Storyboard.h"

void registerMessages() {
    using hv::Storyboard;
    using M = MessageCategoriesTableViewController;
    Storyboard::registerController(M::kStoryboard, M::kIdentifier, [] { return std::make_shared<M>(); });
    Storyboard::registerController(MessageTableViewController::kStoryboard, MessageTableViewController::kIdentifier,
                                   [] { return std::make_shared<MessageTableViewController>(); });
    // The segue runs from the categories screen to the message list; both ends are named by the
    // identifiers the two controllers are registered under above.
    Storyboard::registerSegue(M::kStoryboard, M::kIdentifier, M::kListSegue, MessageTableViewController::kIdentifier,
                              hv::StoryboardSegue::Kind::Push);
    Storyboard::registerController(MessageSettingViewController::kStoryboard, MessageSettingViewController::kIdentifier,
                                   [] { return std::make_shared<MessageSettingViewController>(); });
    Storyboard::registerController(MyCommentsTableViewController::kStoryboard,
                                   MyCommentsTableViewController::kIdentifier,
                                   [] { return std::make_shared<MyCommentsTableViewController>(); });
}
