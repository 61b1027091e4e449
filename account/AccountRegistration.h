#pragma once

// The account screens of the "Mine" storyboard (login, registration, union agreement,
// password reset), the gesture lock behind AppServices::makeLockViewController and the
// SMS-verification client's keys.
void registerAccount();
