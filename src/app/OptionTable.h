#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace ostrelvale {

// The game's command-line options, each spelled here and nowhere else: what the parser
// accepts, what --help lists, what the refusals name, and what --pair passes to the second
// copy all come from this table.
class OptionTable {
public:
    enum class Id {
        Connect,
        Port,
        Keys,
        Scale,
        FullScreen,
        Serve,
        Join,
        Internet,
        Invite,
        Pair,
        Side,
        Help,
        Version
    };

    // What follows the option's name.
    enum class Value {
        None,  // nothing: "--name=text" is no option of the game
        // a word, "--name=WORD" or the next argument unless that starts with '-', so that a
        // forgotten value does not swallow the option after it
        Word,
        // a number, "--name=N" or the next argument whatever it starts with, so that "-1" is
        // refused as a number
        Number,
    };

    struct Option {
        Id id;
        const char* name;       // as typed, dashes included
        const char* shortName;  // empty when there is none
        Value value;
        const char* valueName;  // what --help calls the value; empty without one
        // What --help says it does: lines joined by '\n', the first beside the name.
        std::string (*help)();
    };

    static constexpr std::size_t Count = static_cast<std::size_t>(Id::Version) + 1;

    // All of them, in the order --help lists them.
    static const std::array<Option, Count>& All();

    static const Option& Of(Id id);
    // "--scale", for texts that name an option.
    static std::string Name(Id id) { return Of(id).name; }
    // The option as --help shows it: "--scale N", "--fullscreen".
    static std::string Spelled(Id id);
    // The option of that name or short name, "--port" as in "--port=80"; null when none.
    static const Option* Named(std::string_view name);
};

}  // namespace ostrelvale
