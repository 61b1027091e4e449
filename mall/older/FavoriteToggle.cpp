/*
 * Keeps one favourite button in step with the server. on() builds the toggle and puts its button
 * on the screen's navigation bar; the owner then sets the source id and calls check(), whose
 * answer goes through show() into saveFlag_, the tint and the spoken label. A tap runs favorate(),
 * which picks adding or removing by saveFlag_ and ends in toggled() or failed(), and both of these
 * turn the button on again.
 */
#include "mall/older/FavoriteToggle.h"

#include "core/AppDelegate.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/net/HttpError.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"

namespace {
const hv::Color kKeptTint = hv::Color::rgb(255, 128, 0);

// Without an id the sourceId key is still sent, holding an empty Json value.
hv::Json favoriteBody(const std::optional<long long>& id, const std::string& type) {
    return hv::Json{{"sourceId", id ? hv::Json(*id) : hv::Json()}, {"type", type}};
}
}  // namespace

FavoriteToggle::FavoriteToggle(hv::ViewController& screen, std::string type, std::string busyText)
    : screen_(&screen), type_(std::move(type)), busyText_(std::move(busyText)) {}

std::shared_ptr<FavoriteToggle> FavoriteToggle::on(hv::ViewController& screen, std::string type, std::string busyText) {
    auto toggle = std::make_shared<FavoriteToggle>(screen, std::move(type), std::move(busyText));
    // The handler captures a plain pointer on purpose: the toggle owns button_, so a shared
    // pointer inside the button's handler would make the two keep each other alive.
    toggle->button_ = hv::BarButtonItem::withImage(
        "shoucang", hv::BarButtonItem::Style::Plain,
        hv::guarded(toggle.get(), [t = toggle.get()](hv::BarButtonItem&) { t->favorate(); }));
    toggle->button_->setAccessibilityLabel("收藏");
    screen.navigationItem().setRightBarButtonItem(toggle->button_);
    return toggle;
}

void FavoriteToggle::show(bool saved) {
    saveFlag_ = saved;
    button_->setTintColor(saved ? kKeptTint : hv::Color::white());
    // The tint alone says it is kept; the name says it to readers of the screen too.
    button_->setAccessibilityLabel(saved ? "已收藏" : "收藏");
}


void FavoriteToggle::check() {
    if (!AppDelegate::shared().isLogined()) return;
    ServerRequest::post(kCheckPath)
        .params(favoriteBody(sourceId_, type_))
        .needsNetwork(NetworkCheck::kMessage)
        .send(this, [this](const hv::Json& answer) { show(hv::jsonBool(answer, "saveSate")); })
        .orElse([this](const hv::HttpError& error) { failed(error, false); });
}

void FavoriteToggle::favorate() {
    if (!AppDelegate::shared().isLogined()) {
        MixUtil::showError("登陸後才能收藏哦！");
        return;
    }
    // The direction is fixed at the tap and carried into the reply. An answer to check() may
    // change saveFlag_ in the meantime, so flipping the flag on arrival could show the opposite of
    // what was requested.
    const bool removing = saveFlag_;
    auto request = ServerRequest::post(removing ? kRemovePath : kAddPath);
    request.params(favoriteBody(sourceId_, type_)).needsNetwork(NetworkCheck::kMessage);
    if (!busyText_.empty()) request.busy(busyText_);
    auto reply = request.send(this, [this, removing](const hv::Json&) { toggled(!removing); })
                     .orElse([this](const hv::HttpError& error) { failed(error, true); });
    // Turned off only for a request that really went out, since it is the reply that turns the
    // button on again.
    if (reply.sent()) button_->setEnabled(false);
}

void FavoriteToggle::toggled(bool saved) {
    button_->setEnabled(true);
    show(saved);
    MixUtil::showSuccess(saved ? "收藏成功！" : "已取消收藏！");
}

// Shared by both requests: check() passes false for isLogin and a tapped toggle passes true.
// saveFlag_ and the tint stay as they were.
void FavoriteToggle::failed(const hv::HttpError& error, bool isLogin) {
    button_->setEnabled(true);
    ErrorMessage::showError(error, isLogin, screen_);
}
