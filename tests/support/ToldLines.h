#pragma once

#include <string>

#include "common/NoticeQueue.h"
#include "common/Phrasebook.h"
#include "common/ProgramLine.h"

// The notices put in the queue, as standard error says them, gathered into its text: for the
// tests of the rooms below the reporter. Read and reset like a string stream's text.
class ToldLines {
public:
    ostrelvale::NoticeQueue queue;

    const std::string& str() {
        for (const ostrelvale::NoticeQueue::Entry& entry : queue.Take())
            text_ += ostrelvale::ProgramLine::Of(
                         ostrelvale::Phrasebook::ErrorLine(entry.notice, entry.facts)) +
                     "\n";
        return text_;
    }
    void str(const std::string& text) {
        queue.Take();
        text_ = text;
    }

private:
    std::string text_;
};
