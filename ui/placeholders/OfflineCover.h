#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/NetworkCheck.h"

class NoNetworkView;
namespace hv {
class View;
}

// The no-network placeholder of a record screen, made once: with no network it lies
// over the screen (added only once, however often the screen asks) and nothing is
// sent; the next look-up that finds the network takes it away. Its button runs the
// screen's reload. As a gate of the request road it covers the host it was made for:
//
//     ServerRequest::get(kPath).needsNetwork(*cover_).send(this, &Screen::arrived);
class OfflineCover : public NetworkGate {
public:
    explicit OfflineCover(std::function<void()> reload);
    // A cover that gates requests for `host` (held weakly).
    OfflineCover(const std::shared_ptr<hv::View>& host, std::function<void()> reload);

    // Whether the network is up. When it is not, the placeholder covers `host`.
    bool networkUp(hv::View& host);
    // Lays the placeholder over `host` after a failed request: with the network up it
    // says why the server failed (`failure`), not that the network is down.
    void showFailure(hv::View& host, const std::string& failure);
    bool allows() override;
    bool isShown() const;
    const std::shared_ptr<NoNetworkView>& view() const { return netView_; }

private:
    std::shared_ptr<NoNetworkView> netView_;
    std::weak_ptr<hv::View> host_;
};
