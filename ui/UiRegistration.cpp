#include "ui/UiRegistration.h"

void registerUi() {
    // The carousel and the message button are made in code; nothing to register yet.
}
