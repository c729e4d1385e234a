/*
 * Routes each queued notice by two independent phrasebook answers, so one may reach the error
 * stream, the status line, both or neither.
 */
#include "scene/Reporter.h"

#include "common/Phrasebook.h"
#include "common/ProgramLine.h"

namespace ostrelvale {

void Reporter::Report() {
    for (const NoticeQueue::Entry& entry : notices_.Take()) {
        const std::string line = Phrasebook::ErrorLine(entry.notice, entry.facts);
        if (!line.empty()) ProgramLine::Write(errors_, line);
        if (Phrasebook::SaidAsNews(entry.notice)) status_.Say(entry.notice, entry.facts);
    }
}

}  // namespace ostrelvale
