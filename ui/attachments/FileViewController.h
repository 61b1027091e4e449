#pragma once
#include <string>

#include "platform/ui/ViewController.h"

// A local file shown full screen in a web view.
class FileViewController : public hv::ViewController {
public:
    const std::string& fileUrl() const { return fileUrl_; }
    void setFileUrl(std::string path) { fileUrl_ = std::move(path); }
    void viewDidLoad() override;

private:
    std::string fileUrl_;
};
