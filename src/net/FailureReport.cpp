#include "net/FailureReport.h"

#include <cstdlib>

#include "common/KeyCodes.h"

namespace ostrelvale {

void FailureReport::Hear(std::int32_t keyInput) {
    if (key_ != 0 && !IsKey(keyInput, key_)) {
        key_ = 0;
        written_.clear();
    }
}

void FailureReport::Fail(std::int32_t keyInput, const std::string& line) {
    // A press and a release of the key start the same attempt.
    const std::int32_t key = std::abs(keyInput);
    if (key == key_ && line == written_) return;
    out_ << line << std::endl;
    key_ = key;
    written_ = line;
}

}  // namespace ostrelvale
