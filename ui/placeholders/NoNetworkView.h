#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace hv {
class Button;
class Label;
}  // namespace hv

// The full-screen panel a screen lays over its content while there is no network,
// with a button that repeats the screen's request.
class NoNetworkView : public hv::View {
public:
    static constexpr const char* kNibName = "NoNetWorkView";

    // Loads the nib, sizes the panel to the main screen (keeping its origin) and
    // keeps the callback; the host adds the panel itself.
    static std::shared_ptr<NoNetworkView> NoNetworkViewWithBtnBlock(std::function<void()> block);
    // What the nib "NoNetWorkView" makes.
    static std::shared_ptr<NoNetworkView> fromNib();

    const char* kind() const override { return "NoNetworkView"; }
    const std::shared_ptr<hv::Button>& reloadBtn() const { return reloadBtn_; }
    void setBtnBlock(std::function<void()> block) { btnBlock_ = std::move(block); }
    bool hasBtnBlock() const { return static_cast<bool>(btnBlock_); }
    // Runs the callback when one is set.
    void reloadBtnClick();
    // What the panel says: no network (the default), or why the server failed.
    void showNoNetwork();
    void showServerFailure(const std::string& text);
    const std::shared_ptr<hv::Label>& messageLabel() const { return messageLabel_; }

    explicit NoNetworkView(hv::Rect frame);

private:
    std::shared_ptr<hv::Label> messageLabel_;
    std::shared_ptr<hv::Button> reloadBtn_;
    std::function<void()> btnBlock_;
};
