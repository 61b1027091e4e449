#pragma once
#include <memory>
#include <string>

namespace hv {

// The ID-card recognition engine: reads the fields of a resident ID card from a grey
// picture. `recognise` writes its result (the side byte, then fields as a tag byte
// 0x21-0x27 and GB18030 text, each ended by 0x20 or by the end) into `result` and
// gives the number of bytes written; below 1 nothing was read. One engine is
// installed for the process; calls may come from any one thread at a time.
class IDCardEngine {
public:
    virtual ~IDCardEngine() = default;
    // 0 when the engine found its data files in `resourceFolder` (UTF-8 text).
    virtual int initialise(const std::string& resourceFolder) = 0;
    virtual int recognise(const unsigned char* grey, int width, int height, int stride, int bitDepth,
                          unsigned char* result, int resultSize) = 0;

    static constexpr int kResultSize = 1024;
    // The installed engine; null when none is.
    static std::shared_ptr<IDCardEngine> shared();
    static void install(std::shared_ptr<IDCardEngine> engine);
};

}  // namespace hv
