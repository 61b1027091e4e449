/*
 * Shows a single centred note, set 15 in from either side of the screen and free to wrap over
 * several lines.
 */
#include "learning/exams/ExamEmptyViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

ExamEmptyViewController::ExamEmptyViewController() { setTitle("在線考試"); }

void ExamEmptyViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    auto note = std::make_shared<hv::Label>(hv::Rect(15, 40, hv::Screen::mainSize().width - 30, 42));
    note->setNumberOfLines(0);
    note->setTextAlignment(hv::TextAlignment::Center);
    note->setText("本試卷暫無試題，請稍後再來。");
    view()->addSubview(note);
}
