#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "common/Notice.h"
#include "scene/EventReader.h"

namespace ostrelvale {

// The field of the status line that asks for the other player's address, for a copy that
// joins over the internet with none given: typed, or pasted as an invite or a bare address.
// Enter reads it as HOST[:PORT]; a host name is looked up beside the frames, so that a slow
// name server never holds one. What cannot be joined is said, and the field stays for mending.
class AddressPrompt {
public:
    // The longest address: a host name of 253 characters and a port.
    static constexpr std::size_t Longest = 253 + 6;

    // Where to join, and how the player named it: a host name, or empty for a number.
    struct Target {
        sf::IpAddress address;
        unsigned short port = 0;
        std::string name;
    };

    // A port the address does not name is the game's.
    explicit AddressPrompt(unsigned short port);
    ~AddressPrompt();
    AddressPrompt(const AddressPrompt&) = delete;
    AddressPrompt& operator=(const AddressPrompt&) = delete;

    // Looks the host name up at once, as if it had been typed and Enter pressed.
    void LookUp(const std::string& name);
    // Whether it still asks; once it has a target it asks no more.
    bool Asks() const { return asks_; }
    // The frame's typing, key after key; pasted is what the clipboard holds, for a paste.
    void Hear(const EventReader::Typing& typing, const std::string& pasted);
    // The address to join, once it has one: at Enter, or when its name has been found.
    std::optional<Target> Take();
    // What the status line says of it.
    Notice Says() const { return says_; }
    const std::string& Text() const { return text_; }

private:
    struct Lookup;

    // Reads the text at Enter: a target at once, a lookup begun, or what is wrong.
    void Read();
    void Paste(const std::string& pasted);

    unsigned short port_;
    bool asks_ = true;
    std::string text_;
    Notice says_ = Notice::AskAddress;
    std::optional<Target> target_;
    std::shared_ptr<Lookup> lookup_;  // of a host name, on a thread of its own
};

}  // namespace ostrelvale
