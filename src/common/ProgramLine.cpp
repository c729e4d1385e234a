/*
 * Puts the program's name before a text; Write has Of build the whole line first, so the stream
 * gets a single write call.
 */
#include "common/ProgramLine.h"

#include "common/BuildSettings.h"

namespace ostrelvale {

std::string ProgramLine::Of(std::string_view text) {
    std::string line = BuildSettings::ProgramName;
    line += ": ";
    line += text;
    return line;
}

void ProgramLine::Write(std::ostream& out, std::string_view text) {
    const std::string line = Of(text) + '\n';
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.flush();
}

}  // namespace ostrelvale
