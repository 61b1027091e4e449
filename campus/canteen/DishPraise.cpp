/*
 * Runs the praise button of a row whose dish may change while a request is under way. A tap goes
 * through toggle, which posts the request; the answer updates the dish it was sent for, and
 * settled redraws the button from whichever dish is shown by then.
 */
#include "campus/canteen/DishPraise.h"

#include "platform/core/Guarded.h"

#include <string>

#include "campus/canteen/DishInfo.h"
#include "core/ServerRequest.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

DishPraise::DishPraise(std::shared_ptr<hv::Button> button) : button_(std::move(button)) {}

std::shared_ptr<DishPraise> DishPraise::on(std::shared_ptr<hv::Button> button) {
    auto praise = std::make_shared<DishPraise>(button);
    // Captures a plain pointer because this object owns the button; a shared one would make a
    // cycle that frees neither.
    button->addTarget(hv::ControlEvent::TouchUpInside,
                      hv::guarded(praise.get(), [owner = praise.get()](hv::Control&) { owner->toggle(); }));
    return praise;
}

void DishPraise::show(std::shared_ptr<DishInfo> dish) {
    dish_ = std::move(dish);
    if (!dish_) return;
    const bool praised = dish_->isPraised();
    button_->setTitle(std::to_string(dish_->praiseCount()));
    button_->setImage(hv::Image::named(DishInfo::praiseImageName(praised)));
    button_->setSelected(praised);
    // The state in words, for readers of the screen and the terminal.
    button_->setAccessibilityLabel(praised ? "已讚" : "讚");
    // Off only when the shown dish is the one being waited for.
    button_->setEnabled(!running_ || running_ != dish_);
}

void DishPraise::toggle() {
    if (!dish_ || (running_ && running_ == dish_)) return;
    // Kept apart from dish_, which show may replace before the answer comes.
    auto dish = dish_;
    const bool adding = !dish->isPraised();
    // Flips the flag at once; the count and icon wait for the answer.
    button_->setSelected(adding);
    hv::Json body{{"dishId", dish->dishInfoId.value_or(0)}};
    if (!adding && dish->userPraiseId) body["praiseId"] = *dish->userPraiseId;
    running_ = dish;
    button_->setEnabled(false);
    auto reply = ServerRequest::post(adding ? kAddPath : kDeletePath)
                     .params(std::move(body))
                     .busy(adding ? kAddingText : kWithdrawingText)
                     .send(this, [this, dish, adding](const hv::Json& answer) { answered(dish, adding, answer); });
    // A refused praise says nothing; the row shows the record as it stands.
    reply.orElse([this, dish](const hv::HttpError&) { settled(dish); });
    if (!reply.sent()) settled(dish);
}

void DishPraise::answered(const std::shared_ptr<DishInfo>& dish, bool adding, const hv::Json& answer) {
    if (adding) dish->praised(hv::jsonInt(answer, "praiseId"));
    else dish->withdrawn();
    settled(dish);
}

void DishPraise::settled(const std::shared_ptr<DishInfo>& dish) {
    // Another dish's request may have taken this place since, and must stay marked. Clearing comes
    // before show, which would otherwise leave the button off.
    if (running_ == dish) running_.reset();
    if (dish_) show(dish_);
}
