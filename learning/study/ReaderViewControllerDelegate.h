#pragma once

class ReaderViewController;

// How the reader tells the page that opened it what was read when the learner is done:
// the share read in percent (the page it ends on), the page count and the reading time
// in milliseconds. The reader does not close itself: the delegate dismisses it.
class ReaderViewControllerDelegate {
public:
    virtual ~ReaderViewControllerDelegate() = default;
    virtual void dismissReaderViewController(ReaderViewController& reader, float sharePercent, int pageCount,
                                             double readMilliseconds) = 0;
};
