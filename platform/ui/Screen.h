#pragma once
#include "platform/ui/Geometry.h"

namespace hv {

// The main screen. Its size is a setting because many layouts depend on the width
// (320, 375 and 414 points are the ones that matter); the default is 375 x 667.
class Screen {
public:
    static Rect bounds();
    static Size mainSize();
    static void setMainSize(double width, double height);
    static double scale() { return 2.0; }
    // Back to 375 x 667.
    static void resetForTesting();
};

}  // namespace hv
