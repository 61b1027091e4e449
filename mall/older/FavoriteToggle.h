#pragma once
#include <memory>
#include <optional>
#include <string>

namespace hv {
class BarButtonItem;
struct HttpError;
class ViewController;
}  // namespace hv

// The "shoucang" bar button of the older ware and shop pages: it asks whether the
// record is one of the user's favourites, shows the answer (orange while kept, white
// otherwise) and adds or removes the favourite on a tap. The button is off while a
// toggle is on its way, so two toggles never overlap.
class FavoriteToggle : public std::enable_shared_from_this<FavoriteToggle> {
public:
    static constexpr const char* kCheckPath = "au/personalsetupservice_queryFavoriteExsit.action";
    static constexpr const char* kAddPath = "au/personalsetupservice_insertUserFavorite.action";
    static constexpr const char* kRemovePath = "au/personalsetupservice_deleteFavorite.action";

    // A toggle of favourites of `type` ("B" ware, "C" shop) on `screen`'s navigation
    // bar; `busyText` non-empty shows that overlay while a toggle runs.
    static std::shared_ptr<FavoriteToggle> on(hv::ViewController& screen, std::string type, std::string busyText = {});

    void setSourceId(std::optional<long long> id) { sourceId_ = id; }
    // Logged in: asks the server (offline: says so and asks nothing). Logged out:
    // nothing, and the button keeps its tint.
    void check();
    // The button's action.
    void favorate();

    bool saved() const { return saveFlag_; }
    const std::shared_ptr<hv::BarButtonItem>& button() const { return button_; }

    FavoriteToggle(hv::ViewController& screen, std::string type, std::string busyText);

private:
    void show(bool saved);
    void toggled(bool saved);
    void failed(const hv::HttpError& error, bool isLogin);

    hv::ViewController* screen_;  // the owner: the toggle lives no longer than it
    std::string type_, busyText_;
    std::optional<long long> sourceId_;
    bool saveFlag_ = false;
    std::shared_ptr<hv::BarButtonItem> button_;
};
