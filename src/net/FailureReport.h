#pragma once

#include <cstdint>

#include "common/NoticeQueue.h"

namespace ostrelvale {

// Says a failure once. An attempt that a held key repeats in every frame (S on a busy port)
// fails in every frame too; it is told the first time only, and again once the player has done
// something else: a frame whose key was another key. A different failure of the same key is told
// as well, since it says something new.
class FailureReport {
public:
    explicit FailureReport(NoticeQueue& notices) : notices_(notices) {}

    // The frame's key, before any attempt of the frame.
    void Hear(std::int32_t keyInput);
    // The attempt started by the frame's key failed: the notice, with its facts, says why.
    void Fail(std::int32_t keyInput, Notice notice, const Facts& facts);

private:
    NoticeQueue& notices_;
    std::int32_t key_ = 0;  // the key whose failure was told last, 0 once another key came
    Notice told_ = Notice::Stopped;
    Facts toldFacts_;
};

}  // namespace ostrelvale
