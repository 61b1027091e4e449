/*
 * Looks up the exam screen in its navigation stack and pops to the screen two places below it.
 */
#include "learning/exams/ExamReturn.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

void ExamReturn::toList(hv::ViewController& examScreen) {
    auto* nav = examScreen.navigationController();
    if (!nav) return;
    const auto& stack = nav->viewControllers();
    for (std::size_t i = stack.size(); i-- > 0;) {
        if (stack[i].get() != &examScreen) continue;
        // A screen at index 3 returns to index 1. At index 0 or 1 there is nothing two places
        // below, so the stack goes back to its root.
        if (i >= 2) nav->popToViewController(stack[i - 2].get(), true);
        else nav->popToRootViewControllerAnimated(true);
        return;
    }
}
