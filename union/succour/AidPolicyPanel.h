#pragma once
#include <memory>
#include <string>

#include "platform/ui/View.h"
#include "union/succour/AidPolicy.h"

// The policy of one kind of aid as four titled rows of text.
class AidPolicyPanel : public hv::View {
public:
    // A panel as wide as the screen and as high as the kind's policy needs.
    static std::shared_ptr<AidPolicyPanel> forKind(const std::string& code);

    const AidPolicy& policy() const { return policy_; }

private:
    explicit AidPolicyPanel(AidPolicy policy);
    AidPolicy policy_;
};
