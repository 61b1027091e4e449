#pragma once
#include <memory>

#include "platform/foundation/Json.h"

namespace hv {
class Button;
struct HttpError;
}  // namespace hv
struct DishInfo;

// The praise button of a dish row: shows the record's count and state and gives or
// withdraws the user's praise. The button is off while its request runs, so one tap
// sends one request; a failure puts button and record back in line, silently.
class DishPraise : public std::enable_shared_from_this<DishPraise> {
public:
    static constexpr const char* kAddPath = "au/dish_addPraise.action";
    static constexpr const char* kDeletePath = "au/dish_delPraise.action";
    static constexpr const char* kAddingText = "點讚中。。。";
    static constexpr const char* kWithdrawingText = "取消點讚中。。。";

    explicit DishPraise(std::shared_ptr<hv::Button> button);
    // The praise of `button`, taking its taps (the button holds it weakly).
    static std::shared_ptr<DishPraise> on(std::shared_ptr<hv::Button> button);
    // Shows `dish` on the button (count, icon, flag).
    void show(std::shared_ptr<DishInfo> dish);
    // The tap: praise a dish not praised, withdraw the praise of a praised one.
    void toggle();
    const std::shared_ptr<DishInfo>& dish() const { return dish_; }

private:
    void answered(const std::shared_ptr<DishInfo>& dish, bool adding, const hv::Json& answer);
    void settled(const std::shared_ptr<DishInfo>& dish);

    std::shared_ptr<hv::Button> button_;
    std::shared_ptr<DishInfo> dish_;
    std::shared_ptr<DishInfo> running_;  // the dish whose request is under way
};
