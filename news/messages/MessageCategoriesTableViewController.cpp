#include "news/messages/MessageCategoriesTableViewController.h"

#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "core/UnreadBadge.h"
#include "news/messages/MessageSettingViewController.h"
#include "news/messages/MessageTableViewController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Storyboard.h"
#include "news/messages/MessageTypeCode.h"
#include "news/messages/MessageCategoryCell.h"
#include "platform/core/Guarded.h"
#include "platform/core/NotificationCenter.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"

namespace {
constexpr const char* kMsgNotification = "autoMsgNotiKey";
constexpr std::size_t kMineTabIndex = 3;
}  // namespace

MessageCategoriesTableViewController::MessageCategoriesTableViewController() : hv::TableViewController(hv::TableView::Style::Grouped) {
    setTitle("我的消息");
}

MessageCategoriesTableViewController::~MessageCategoriesTableViewController() {
    hv::NotificationCenter::defaultCenter().removeObserver(static_cast<const hv::ViewController*>(this));
}

void MessageCategoriesTableViewController::viewDidLoad() {
    tableView()->setRowHeight(55);
    tableView()->setSeparatorStyle(hv::TableView::SeparatorStyle::None);
    isViewShow_ = false;
    hv::NotificationCenter::defaultCenter().addObserver(
        kMsgNotification, hv::guarded(this, [this](const hv::Notification& n) { receiveMsg(n); }), weak_from_this());
    // The notification settings page is reached from here.
    navigationItem().setRightBarButtonItem(hv::BarButtonItem::withTitle(
        "提醒設置", hv::BarButtonItem::Style::Plain, hv::guarded(this, [this](hv::BarButtonItem&) {
            Navigator::push(*this, MessageSettingViewController::kStoryboard, MessageSettingViewController::kIdentifier);
        })));
}

void MessageCategoriesTableViewController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) nav->navigationBar().setTranslucent(false);
}

void MessageCategoriesTableViewController::viewDidAppear(bool) {
    isViewShow_ = true;
    queryNewMsgNumber();
}

void MessageCategoriesTableViewController::viewDidDisappear(bool) { isViewShow_ = false; }

void MessageCategoriesTableViewController::receiveMsg(const hv::Notification&) {
    if (isViewShow_) queryNewMsgNumber();
}

void MessageCategoriesTableViewController::queryNewMsgNumber() {
    ServerRequest::post(kUnreadPath).send(this, [this](const hv::Json& answer) {
        const hv::Json* counts = hv::jsonFind(answer, "typeMessageCount");
        allInfo_ = counts ? std::optional<hv::Json>(*counts) : std::nullopt;
        queryNewMsgNumberForBadge();
        tableView()->reloadData();
    });
}

void MessageCategoriesTableViewController::queryNewMsgNumberForBadge() {
    hv::TabBarItem* mineTab = nullptr;
    if (auto* tabs = tabBarController(); tabs && tabs->viewControllers().size() > kMineTabIndex)
        mineTab = &tabs->viewControllers()[kMineTabIndex]->tabBarItem();
    UnreadBadge::apply(allInfo_ ? &*allInfo_ : nullptr, mineTab);
}

std::size_t MessageCategoriesTableViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    return MessageTypeCode::rowsInSection(section);
}

void MessageCategoriesTableViewController::badgeWithTypeNum(long long n, MessageCategoryCell& cell) {
    auto& label = *cell.msgCountLabel();
    if (n >= 1) {
        label.setText(std::to_string(n));
        label.setHidden(false);
    } else if (n == 0) {
        label.setText("");
        label.setHidden(true);
    } else {
        label.setText("!");
        label.setHidden(false);
    }
}

hv::TableViewCellPtr MessageCategoriesTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<MessageCategoryCell>(table.dequeueReusableCellWithIdentifier(MessageCategoryCell::kIdentifier));
    if (!cell) cell = MessageCategoryCell::create();
    cell->setAccessoryType(hv::TableViewCell::AccessoryType::DisclosureIndicator);
    const MessageTypeCode* category = MessageTypeCode::at(path.section, path.row);
    auto& badge = *cell->msgCountLabel();
    badge.setCornerRadius(badge.frame().width() / 2);
    badge.setClipsToBounds(true);
    badge.setBackgroundColor(hv::Color::rgb(255, 0, 0));
    badge.setHidden(true);
    if (!category) return cell;
    cell->imgView()->setImage(hv::Image::named(category->icon));
    cell->txtLabel()->setText(category->title);
    long long count = 0;
    if (allInfo_ && *category->countKey) count = hv::jsonInt(*allInfo_, category->countKey);
    switch (category->badge) {
    case MessageTypeCode::Badge::Number: badgeWithTypeNum(count, *cell); break;
    case MessageTypeCode::Badge::Exclaim: badgeWithTypeNum(count > 0 ? -1 : 0, *cell); break;
    case MessageTypeCode::Badge::None: break;
    }
    return cell;
}

void MessageCategoriesTableViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    const MessageTypeCode* category = MessageTypeCode::at(path.section, path.row);
    if (!category) return;
    msgType_ = category->messageType;
    isPubMsg_ = category->isPubNotice;
    title_ = category->title;
    performSegueWithIdentifier(kListSegue);
}

void MessageCategoriesTableViewController::prepareForSegue(hv::StoryboardSegue& segue) {
    auto list = std::dynamic_pointer_cast<MessageTableViewController>(segue.destinationViewController());
    if (!list) return;
    list->setTitle(title_);
    list->msgType = msgType_;
    list->isPubMsg = isPubMsg_;
}
