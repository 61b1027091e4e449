#pragma once

// Whether the gesture lock stands before the protected screens and how a person passes
// it: the one answer the settings switch and every page that opens the payslip read.
class GestureLockRule {
public:
    // The lock guards while it is switched on, as it is at launch, with a stored pattern
    // or not: without one, the first guarded screen begins by making it.
    static bool guards();
    // The lock's mode for passing it now: drawing the stored pattern, or making one when
    // none is stored.
    static int passMode();
};
