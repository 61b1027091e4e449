#pragma once
#include <string>

#include "platform/core/BackgroundQueue.h"

namespace hv {

// A labelled queue that runs its jobs one at a time, in order, on a thread of its own
// (where a device hands over its data, such as camera frames).
class SerialQueue : public BackgroundQueue {
public:
    explicit SerialQueue(std::string label) : BackgroundQueue(1), label_(std::move(label)) {}
    const std::string& label() const { return label_; }

private:
    std::string label_;
};

}  // namespace hv
