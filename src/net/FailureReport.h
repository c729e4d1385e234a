#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace ostrelvale {

// Says a failure once. An attempt that a held key repeats in every frame (S on a busy port)
// fails in every frame too; its line is written the first time only, and again
// once the player has done something else: a frame whose key was another key. A different
// failure of the same key is written as well, since it says something new.
class FailureReport {
public:
    explicit FailureReport(std::ostream& out) : out_(out) {}

    // The frame's key, before any attempt of the frame.
    void Hear(std::int32_t keyInput);
    // The attempt started by the frame's key failed; line says why.
    void Fail(std::int32_t keyInput, const std::string& line);

private:
    std::ostream& out_;
    std::int32_t key_ = 0;  // the key whose failure was written last, 0 once another key came
    std::string written_;
};

}  // namespace ostrelvale
