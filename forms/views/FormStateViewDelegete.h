#pragma once

// The host of a state bar that shows the sign-off history button.
class FormStateViewDelegete {
public:
    virtual ~FormStateViewDelegete() = default;
    virtual void signStateBtnClick() = 0;
};
