// Feeds arbitrary peer bytes to the record reader and to a companion, as a peer could.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "character/Character.h"
#include "common/PositionMessage.h"

using namespace ostrelvale;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    const PositionMessage message = PositionMessage::Parse(reply);
    if (reply.find(message.stateText) == std::string::npos) std::abort();
    // A state read from any record is written and read back unchanged.
    if (PositionMessage::Parse(PositionMessage::Format(0, 0, message.state)).state != message.state)
        std::abort();

    static Character companion;
    std::ostringstream trace;
    const MoveState before = companion.State();
    companion.ApplyMessage(reply, trace);
    if (companion.State() != message.state) std::abort();
    // A change of state makes exactly one line, with no control byte but its end.
    const std::string line = trace.str();
    if (line.empty() != (before == message.state)) std::abort();
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if ((byte < 0x20 || byte == 0x7F) && !(byte == '\n' && i + 1 == line.size())) std::abort();
    }
    return 0;
}
