#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrelvale {

// The record two connected copies exchange every frame: x ":" y ":" MoveState, with no
// terminator. Places are written with 6 significant digits; every field is read back as its
// leading integer, so any text at all is a valid record.
struct PositionMessage {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t state = 0;
    std::string stateText;  // the third field exactly as received

    static std::string Format(float x, float y, std::int32_t state);
    static PositionMessage Parse(std::string_view reply);

    // Skips leading white space, takes an optional sign and the digits after it; no digits
    // read as 0, and values beyond 32 bits saturate at the bounds.
    static std::int32_t LeadingInteger(std::string_view field);
};

}  // namespace ostrelvale
