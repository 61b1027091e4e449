#pragma once
#include "platform/foundation/Json.h"
#include "platform/ui/Geometry.h"

namespace hv {

// The on-screen keyboard. It rises when a text field or text view becomes first
// responder and falls when none is, posting the will/did show and hide notifications
// through the default NotificationCenter. The did-notifications follow after the
// animation duration on the run loop. Switching straight from one field to another
// posts a hide and a show.
//
// userInfo: begin and end frames (screen coordinates, {"x","y","width","height"}),
// the animation duration and curve, under the keys below.
class Keyboard {
public:
    static constexpr const char* WillShowNotification = "UIKeyboardWillShowNotification";
    static constexpr const char* DidShowNotification = "UIKeyboardDidShowNotification";
    static constexpr const char* WillHideNotification = "UIKeyboardWillHideNotification";
    static constexpr const char* DidHideNotification = "UIKeyboardDidHideNotification";
    static constexpr const char* FrameBeginKey = "UIKeyboardFrameBeginUserInfoKey";
    static constexpr const char* FrameEndKey = "UIKeyboardFrameEndUserInfoKey";
    static constexpr const char* AnimationDurationKey = "UIKeyboardAnimationDurationUserInfoKey";
    static constexpr const char* AnimationCurveKey = "UIKeyboardAnimationCurveUserInfoKey";
    static constexpr double kDefaultHeight = 216;
    static constexpr double kAnimationDuration = 0.25;

    // Starts watching first-responder changes; windows and the application call it,
    // and calling it again does nothing.
    static void install();
    static bool isVisible();
    // Height of the keyboard with its accessory view; 0 while hidden.
    static double height();
    // Reads a frame written in a notification's userInfo; an empty rect when absent.
    static Rect frameFromUserInfo(const Json& userInfo, const char* key);
    static void resetForTesting();
};

}  // namespace hv
