#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/MoveState.h"

namespace ostrelvale {

// The states a live copy sends: 0 before its first key, then the eight walking and standing
// states. None is the start of another, so a record written with one of them ends right after
// its state.
constexpr MoveState SentStates[] = {0,          WalkRight, WalkLeft,  WalkDown, WalkUp,
                                    StandRight, StandLeft, StandDown, StandUp};

// The record two connected copies exchange every frame: x ":" y ":" MoveState, with no
// terminator. Places are written with 6 significant digits; every field is read back as its
// leading integer, so any text at all is a valid record. Its text is written, split, framed and
// recognised here alone.
struct PositionMessage {
    // Where the three fields of a text lie: each runs up to the next ':' or the end, so the
    // third ends at a further ':' and what follows is not read. Fields past the text's end are
    // empty; separators counts the ':' found between the fields (0 to 2).
    struct Fields {
        std::string_view x, y, state;
        int separators = 0;
    };

    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t state = 0;
    std::string stateText;  // the third field exactly as received

    static std::string Format(float x, float y, std::int32_t state);
    // One place as Format writes it: general notation, 6 significant digits, "." and no
    // grouping, whatever the locale.
    static std::string FormatPlace(float place);
    static PositionMessage Parse(std::string_view reply);
    static Fields Split(std::string_view text);
    // Whether the text holds a record as every copy's first one is, whatever its state: three
    // fields split by ':', each beginning with a number. A service probe ("GET / HTTP/1.0") or
    // a record cut short ("655:41") does not.
    static bool HoldsRecord(std::string_view text);

    // Whether the text holds no record yet but could be the start of one as any peer writes it
    // (HoldsRecord): each field so far begins with a number, the last perhaps only with its
    // sign or not at all. A client's first bytes, the rest of its record on its way.
    static bool BeginsRecord(std::string_view text);

    // What a copy of ours writes: a place is the text FormatPlace writes for the float it reads
    // as; a state is one of SentStates.
    static bool IsWrittenPlace(std::string_view text);
    // The length of the sent state the text begins with; 0 when it begins with none.
    static std::size_t SentStateLength(std::string_view text);

    // How a text begins, read as a copy of ours writes its records: with a whole record of
    // `length` bytes; with one cut short, whose bytes so far more could still complete; or with
    // none such. The states written are a prefix-free set, so a record needs no terminator.
    struct Front {
        enum class Kind { Whole, Cut, None };
        Kind kind = Kind::None;
        std::size_t length = 0;
    };
    static Front FrontRecord(std::string_view text);
    // The records one receive holds. A receive that is, exactly and entirely, two or more whole
    // records as a copy of ours writes them gives those records, in order: a peer whose records
    // reach us together has each of them applied. Any other receive, a single record, an empty
    // one or one cut anywhere, gives one record read from the whole of it (Parse), as every
    // peer expects a reply to be read. Nothing is kept from one receive to the next.
    static std::vector<PositionMessage> ReadReceive(std::string_view received);

    // Follows a record, in the first second of a connection, from a copy that can play at its
    // own pace: the records of two such copies stop waiting for each other once each has seen
    // the other's. A reader of records never reads past a third ':', so it ignores the mark.
    static constexpr std::string_view FreeMark = ":f1";

    // Skips leading white space, takes an optional sign and the digits after it; no digits
    // read as 0, and values beyond 32 bits saturate at the bounds.
    static std::int32_t LeadingInteger(std::string_view field);
};

// Received text made safe for one line of a terminal, as plain ASCII: every byte outside
// printable ASCII (below 0x20, 0x7F, and 0x80 and above, where a lone 0x9B starts a control
// sequence on terminals that honour 8-bit controls) becomes \xNN with two lowercase hex digits.
// Printable bytes stay as they are, a backslash too, so a peer can send text that reads like an
// escape; the line is for people to read, and nothing parses it back.
std::string EscapeUnprintable(std::string_view text);

}  // namespace ostrelvale
