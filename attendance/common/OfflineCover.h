#pragma once
#include <functional>
#include <memory>

class NoNetworkView;
namespace hv {
class View;
}

// The no-network placeholder of a record screen, made once: with no network it lies
// over the screen (added only once, however often the screen asks) and nothing is
// sent; the next look-up that finds the network takes it away. Its button runs the
// screen's reload.
class OfflineCover {
public:
    explicit OfflineCover(std::function<void()> reload);

    // Whether the network is up. When it is not, the placeholder covers `host`.
    bool networkUp(hv::View& host);
    bool isShown() const;
    const std::shared_ptr<NoNetworkView>& view() const { return netView_; }

private:
    std::shared_ptr<NoNetworkView> netView_;
};
