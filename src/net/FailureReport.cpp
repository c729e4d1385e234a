#include "net/FailureReport.h"

#include <cstdlib>

#include "common/KeyCodes.h"

namespace ostrelvale {

void FailureReport::Hear(std::int32_t keyInput) {
    if (key_ != 0 && !IsKey(keyInput, key_)) {
        key_ = 0;
        told_ = Notice::Stopped;
    }
}

void FailureReport::Fail(std::int32_t keyInput, Notice notice, const Facts& facts) {
    // A press and a release of the key start the same attempt.
    const std::int32_t key = std::abs(keyInput);
    if (key == key_ && notice == told_ && facts == toldFacts_) return;
    notices_.Put(notice, facts);
    key_ = key;
    told_ = notice;
    toldFacts_ = facts;
}

}  // namespace ostrelvale
