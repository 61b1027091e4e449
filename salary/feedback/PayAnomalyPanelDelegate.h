#pragma once

namespace hv {
struct HttpError;
}

// What the pay-anomaly panel tells its host. Every operation is optional.
class PayAnomalyPanelDelegate {
public:
    virtual ~PayAnomalyPanelDelegate() = default;
    // Cancel pressed, or a report was saved: close the panel.
    virtual void cancelItemClick() {}
    // The picker's cancel or the keyboard's done: closing only lowers keyboard or picker.
    virtual void cancelProBtnClickSalaryExceptView() {}
    // A field started editing: raise the panel by `height` points.
    virtual void viewShowMoveWithHeight(double height) {}
    // The picker's confirm: back to the open position.
    virtual void viewHiddenMoveWithHeight() {}
    virtual void submitSuccess() {}
    // The report could not be saved; the panel keeps its content.
    virtual void submitFailed(const hv::HttpError& error) {}
};
