#pragma once
#include <any>
#include <memory>
#include <string>

namespace hv {

class ViewController;

// A named transition between two screens of a storyboard, handed to the source's
// `prepareForSegue` before the destination is shown.
class StoryboardSegue {
public:
    enum class Kind { Push, Modal };

    StoryboardSegue(std::string identifier, std::shared_ptr<ViewController> source,
                    std::shared_ptr<ViewController> destination, Kind kind, std::any sender = {})
        : identifier_(std::move(identifier)), source_(std::move(source)),
          destination_(std::move(destination)), kind_(kind), sender_(std::move(sender)) {}

    const std::string& identifier() const { return identifier_; }
    const std::shared_ptr<ViewController>& sourceViewController() const { return source_; }
    // The source may replace the destination while preparing (rarely needed).
    const std::shared_ptr<ViewController>& destinationViewController() const { return destination_; }
    void setDestinationViewController(std::shared_ptr<ViewController> vc) { destination_ = std::move(vc); }
    Kind kind() const { return kind_; }
    const std::any& sender() const { return sender_; }

private:
    std::string identifier_;
    std::shared_ptr<ViewController> source_;
    std::shared_ptr<ViewController> destination_;
    Kind kind_;
    std::any sender_;
};

}  // namespace hv
