#pragma once

// The host of a state bar that shows the sign-off history button.
class FormStateViewDelegate {
public:
    virtual ~FormStateViewDelegate() = default;
    virtual void signStateBtnClick() = 0;
};
