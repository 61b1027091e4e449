#pragma once
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace hv {
class Button;
class Label;
}  // namespace hv
class FormStateViewDelegate;

// The state bar of an application form: the state text, right-aligned, and on
// request the button "查看簽核歷程" that opens the sign-off history. It measures the
// height it needs (`selfHeight`), which the form uses for the bar's row.
class FormStateView : public hv::View {
public:
    static constexpr double kLabelX = 117;
    static constexpr double kLabelInset = 125;  // the label is the screen's width less this

    FormStateView();
    static std::shared_ptr<FormStateView> formStateView();

    // Lays the bar out for state `code` showing `formStateDesc`, with the history
    // button when `needSignStateBtn` is set and the form has left the open state.
    void viewWithFormState(const std::string& code, const std::string& formStateDesc, bool needSignStateBtn);
    // The history button's action.
    void signStatusBtnClick();

    double selfHeight() const { return selfHeight_; }
    const std::shared_ptr<hv::Label>& formStateLabel() const { return formStateLabel_; }
    const std::shared_ptr<hv::Button>& signStateBtn() const { return signStateBtn_; }
    const std::shared_ptr<hv::View>& lineView1() const { return lineView1_; }
    const std::shared_ptr<hv::View>& lineView() const { return lineView_; }
    void setDelegate(std::weak_ptr<FormStateViewDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    // Places `line` (made on first use) at `y` across the screen in `color`.
    void placeLine(std::shared_ptr<hv::View>& line, double y, hv::Color color);

    std::shared_ptr<hv::Label> formStateLabel_;
    std::shared_ptr<hv::Button> signStateBtn_;
    std::shared_ptr<hv::View> lineView1_, lineView_;
    double selfHeight_ = 0;
    std::weak_ptr<FormStateViewDelegate> delegate_;
};
