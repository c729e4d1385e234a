#pragma once

#include <utility>
#include <vector>

#include "common/Notice.h"

namespace ostrelvale {

// What is to be told to the player, in the order it happened, each notice once with its facts.
// Whoever learns of a problem or of news puts it here; the reporter words each in the
// phrasebook's words, for standard error and for the status line.
class NoticeQueue {
public:
    struct Entry {
        Notice notice;
        Facts facts;
    };

    void Put(Notice notice, Facts facts = {}) { entries_.push_back({notice, std::move(facts)}); }
    // Every notice put since the last take, oldest first.
    std::vector<Entry> Take() { return std::exchange(entries_, {}); }

private:
    std::vector<Entry> entries_;
};

}  // namespace ostrelvale
