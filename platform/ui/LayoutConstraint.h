#pragma once
#include <memory>
#include <string>

namespace hv {

class View;

// What screens built from layout files change at run time: a constraint's constant.
// Changing it asks the owning view to lay out again; the screen's layout code reads it.
class LayoutConstraint {
public:
    LayoutConstraint() = default;
    LayoutConstraint(double constant, std::weak_ptr<View> owner = {}, std::string identifier = {})
        : constant_(constant), identifier_(std::move(identifier)), owner_(std::move(owner)) {}
    double constant() const { return constant_; }
    void setConstant(double c);
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string id) { identifier_ = std::move(id); }
    double multiplier() const { return multiplier_; }
    void setMultiplier(double m) { multiplier_ = m; }
    bool isActive() const { return active_; }
    void setActive(bool a);
    double priority() const { return priority_; }
    void setPriority(double p) { priority_ = p; }
    std::shared_ptr<View> owner() const { return owner_.lock(); }
    void setOwner(std::weak_ptr<View> v) { owner_ = std::move(v); }

private:
    double constant_ = 0, multiplier_ = 1, priority_ = 1000;
    std::string identifier_;
    bool active_ = true;
    std::weak_ptr<View> owner_;
};

}  // namespace hv
