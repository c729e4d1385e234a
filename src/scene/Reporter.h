#pragma once

#include <ostream>

#include "common/NoticeQueue.h"
#include "scene/StatusLine.h"

namespace ostrelvale {

// The one teller of what the player is told: takes the queued notices and words each once, as
// the phrasebook has it, on standard error when it has a line there and on the status line when
// it is news there. What the connection waits on, and its own news, the status line says as it
// follows the connection.
class Reporter {
public:
    Reporter(NoticeQueue& notices, std::ostream& errors, StatusLine& status)
        : notices_(notices), errors_(errors), status_(status) {}

    // Tells what has been queued since the last report.
    void Report();

private:
    NoticeQueue& notices_;
    std::ostream& errors_;
    StatusLine& status_;
};

}  // namespace ostrelvale
