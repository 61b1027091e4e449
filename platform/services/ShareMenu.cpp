/*
 * Runs a share as two screens in turn: an action sheet picks the target, then an alert's answer
 * becomes the outcome. The app key must be stored before a sheet can be presented. Each
 * presentation works on its own copy of the per-target defaults, which the delegate may alter
 * before the message is built. The delegate is held weakly, so one that has gone away simply
 * misses its calls.
 */
#include "platform/services/ShareMenu.h"

#include "platform/core/Log.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"

namespace hv {

ShareMenu& ShareMenu::shared() {
    static ShareMenu menu;
    return menu;
}

// Assigning over the singleton keeps its address, so references obtained from shared() stay valid.
void ShareMenu::resetForTesting() { *this = ShareMenu(); }

ShareAppInfo ShareMenu::connector(const std::string& target) const {
    auto it = connectors_.find(target);
    return it == connectors_.end() ? ShareAppInfo{} : it->second;
}

// The titles a phone set to Chinese shows in the kit's sheet.
std::string ShareMenu::targetTitle(const std::string& target) {
    static const std::map<std::string, std::string> titles{{kSms, "短信"},
                                                           {kSina, "新浪微博"},
                                                           {kWechatSession, "微信好友"},
                                                           {kWechatTimeline, "微信朋友圈"},
                                                           {kRenren, "人人网"}};
    auto it = titles.find(target);
    return it == titles.end() ? target : it->second;
}

bool ShareMenu::presentSnsIconSheet(const std::shared_ptr<View>& over, const std::string& appKey,
                                    const std::string& text, const std::string& imageName,
                                    const std::vector<std::string>& targets, std::weak_ptr<ShareMenuDelegate> delegate) {
    // The empty check is needed because an empty argument would otherwise equal a key that was
    // never set.
    if (appKey_.empty() || appKey != appKey_) {
        HV_LOG("share menu: not registered with this key");
        return false;
    }
    std::vector<std::string> titles;
    for (auto& t : targets) titles.push_back(targetTitle(t));
    ShareData data = defaults_;
    data.text = text;
    data.imageName = imageName;
    auto sheet = std::make_shared<ActionSheet>(
        kSheetTitle, kCancelTitle, "", titles, [this, targets, data, delegate](ActionSheet& s, int index) {
            // Indices are rebased on the first target button: with first at 1, index 3 picks
            // targets[2]. Anything outside the targets ends as Cancel with an empty target name,
            // since none was chosen.
            int first = s.firstOtherButtonIndex();
            if (index == s.cancelButtonIndex() || first < 0 || index < first ||
                index - first >= static_cast<int>(targets.size())) {
                if (auto d = delegate.lock()) d->didFinishShare(ShareResponse::make(ShareResponse::State::Cancel, ""));
                return;
            }
            share(targets[index - first], data, delegate);
        });
    sheet->showInView(over);
    return true;
}

void ShareMenu::share(const std::string& target, ShareData data, std::weak_ptr<ShareMenuDelegate> delegate) {
    if (auto d = delegate.lock()) d->willShareTo(target, data);
    std::string message = data.text;
    // Runs after willShareTo so that the delegate's edits show. Title T, text hello and link U
    // give three lines in that order; a target without an entry shows the text alone.
    if (auto it = data.targets.find(target); it != data.targets.end()) {
        if (!it->second.title.empty()) message = it->second.title + "\n" + message;
        if (!it->second.url.empty()) message += "\n" + it->second.url;
    }
    // The target's own screen would take over here; the alert lets the user decide
    // how it ends.
    auto alert = std::make_shared<AlertView>(targetTitle(target), message, kCancelTitle,
                                             std::vector<std::string>{kShareTitle, kFailTitle},
                                             [target, delegate](AlertView& a, int index) {
                                                 // The outcome depends on the order of the titles
                                                 // passed above: swapping them would swap success and
                                                 // failure.
                                                 auto state = index == a.firstOtherButtonIndex()
                                                                  ? ShareResponse::State::Success
                                                              : index == a.firstOtherButtonIndex() + 1
                                                                  ? ShareResponse::State::Failure
                                                                  : ShareResponse::State::Cancel;
                                                 if (auto d = delegate.lock())
                                                     d->didFinishShare(ShareResponse::make(state, target));
                                             });
    alert->show();
}

}  // namespace hv
