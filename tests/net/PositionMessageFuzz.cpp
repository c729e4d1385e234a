// Feeds arbitrary peer bytes to the record reader and to a companion, as a peer could.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "character/Character.h"
#include "net/PositionMessage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::cout.setstate(std::ios::failbit);  // keep the companion's trace lines out of the log
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    const PositionMessage message = PositionMessage::Parse(reply);
    if (reply.find(message.stateText) == std::string::npos) std::abort();
    // A state read from any record is written and read back unchanged.
    if (PositionMessage::Parse(PositionMessage::Format(0, 0, message.state)).state != message.state)
        std::abort();

    static Character companion;
    companion.ApplyMessage(reply);
    if (companion.State() != message.state) std::abort();
    return 0;
}
