#pragma once
#include "platform/ui/ViewController.h"

// What a paper exam without items opens: a note that there is nothing to answer.
class ExamEmptyViewController : public hv::ViewController {
public:
    ExamEmptyViewController();
    void viewDidLoad() override;
};
