#include "scene/AddressPrompt.h"

#include <mutex>
#include <thread>

#include "common/InviteLink.h"

namespace ostrelvale {

// A name server may take many seconds, or never answer: the lookup runs on a thread of its own
// that the prompt does not wait for, and whose answer it takes once it is there.
struct AddressPrompt::Lookup {
    std::mutex mutex;
    bool done = false;
    sf::IpAddress address = sf::IpAddress::None;
    std::string name;
    unsigned short port = 0;
};

AddressPrompt::AddressPrompt(unsigned short port) : port_(port) {}

AddressPrompt::~AddressPrompt() = default;

void AddressPrompt::Hear(const EventReader::Typing& typing, const std::string& pasted) {
    using Typing = EventReader::Typing;
    for (const char key : typing.keys) {
        // Once it has its address, or looks up a name, what follows is no more its.
        if (!asks_ || lookup_) return;
        const std::string before = text_;
        switch (key) {
            case Typing::Enter:
                Read();
                continue;
            case Typing::Erase:
                if (!text_.empty()) text_.pop_back();
                break;
            case Typing::Empty:
                text_.clear();
                break;
            case Typing::Paste:
                Paste(pasted);
                break;
            default:
                text_ += key;
        }
        if (text_.size() > Longest) text_.resize(Longest);
        // Mended: what was wrong is said no more.
        if (text_ != before || key == Typing::Empty) says_ = Notice::AskAddress;
    }
}

void AddressPrompt::Paste(const std::string& pasted) {
    // An invite gives its host and port; anything else is taken as if typed.
    if (const std::optional<InviteLink::Parts> invite = InviteLink::Read(pasted)) {
        text_ = invite->host;
        if (invite->port) text_ += ":" + std::to_string(*invite->port);
        return;
    }
    for (const char c : pasted)
        if (InviteLink::IsAddressCharacter(c)) text_ += c;
}

void AddressPrompt::Read() {
    const std::optional<InviteLink::Parts> parts =
        InviteLink::Read(std::string(InviteLink::Scheme) + text_);
    if (!parts) {
        says_ = Notice::WrongAddress;
        return;
    }
    const unsigned short port = parts->port.value_or(port_);
    if (InviteLink::IsNumber(parts->host)) {
        target_ = Target{sf::IpAddress(parts->host), port, {}};
        asks_ = false;
        return;
    }
    says_ = Notice::LookingUp;
    lookup_ = std::make_shared<Lookup>();
    lookup_->name = parts->host;
    lookup_->port = port;
    std::thread([lookup = lookup_] {
        const sf::IpAddress address(lookup->name);
        const std::lock_guard lock(lookup->mutex);
        lookup->address = address;
        lookup->done = true;
    }).detach();
}

void AddressPrompt::LookUp(const std::string& name) {
    text_ = name.substr(0, Longest);
    Read();
}

std::optional<AddressPrompt::Target> AddressPrompt::Take() {
    if (lookup_) {
        std::optional<sf::IpAddress> found;
        {
            const std::lock_guard lock(lookup_->mutex);
            if (lookup_->done) found = lookup_->address;
        }
        if (found == sf::IpAddress::None) {
            says_ = Notice::NoSuchHost;
        } else if (found) {
            target_ = Target{*found, lookup_->port, lookup_->name};
            asks_ = false;
        }
        if (found) lookup_.reset();
    }
    return std::exchange(target_, std::nullopt);
}

}  // namespace ostrelvale
