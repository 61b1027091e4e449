#pragma once
#include <optional>
#include <string>

namespace hv {

// A controller's entry in a tab bar.
class TabBarItem {
public:
    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }
    const std::string& imageName() const { return image_; }
    void setImageName(std::string n) { image_ = std::move(n); }
    const std::string& selectedImageName() const { return selectedImage_; }
    void setSelectedImageName(std::string n) { selectedImage_ = std::move(n); }
    // No value: no badge. An empty text still shows a (blank) badge, as the platform does.
    const std::optional<std::string>& badgeValue() const { return badge_; }
    void setBadgeValue(std::optional<std::string> b) { badge_ = std::move(b); }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }

private:
    std::string title_, image_, selectedImage_;
    std::optional<std::string> badge_;
    int tag_ = 0;
    bool enabled_ = true;
};

}  // namespace hv
