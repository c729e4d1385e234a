/*
 * Reduces a stream of window events to one signed key value per frame, setting aside commands and
 * typed text on the way. PollClose, PollKey and PollWalkKeys run in that order: the first notes
 * its key in closeKey_ for the second, and both set windowGaveKey_ for the third. Each event is
 * offered to Command first, and only what that leaves can become the frame's key through Take.
 * CopyAsked and AsksToStop look at the queue's kept events instead, while a wait lasts.
 */
#include "scene/EventReader.h"

#include <algorithm>
#include <utility>

#include "common/GameKeys.h"
#include "common/InviteLink.h"
#include "scene/LibraryKeys.h"

namespace ostrelvale {

namespace {

// What the window still gives a copy that reads its walking keys from the keyboard: the keys
// of the connection, which go to the window in front.
bool IsConnectionKey(std::int32_t code) {
    return std::any_of(GameKeys::Connection.begin(), GameKeys::Connection.end(),
                       [code](const GameKey& key) { return key.code == code; });
}

// A press or a release of Ctrl+C, which copies the invite.
bool IsCopyKey(const sf::Event& event) {
    return (event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased) &&
           event.key.control && LibraryKeys::CodeOf(event.key.code) == GameKeys::CopyInvite.code;
}

// The keys that stay the game's while an address is typed.
bool StaysAKey(std::int32_t code) {
    // Arrows and the full-screen key write nothing in the field, so they pass through it.
    return code == KeyLeft || code == KeyRight || code == KeyUp || code == KeyDown ||
           code == GameKeys::FullScreen.code;
}

}  // namespace

EventReader::EventReader(const InputSettings& input) : windowCommands_(input.windowCommands) {
    // An empty walkKeys_ means that every key comes from the window; KeyOf and PollWalkKeys both
    // test it.
    if (input.walkKeys) walkKeys_.emplace(*input.walkKeys, input.isDown, input.seen);
}

bool EventReader::Command(const sf::Event& event) {
    const bool isKey = event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased;
    const bool pressed = event.type == sf::Event::KeyPressed;
    // The key member of the event's union is valid for key events only, hence the 0 for others.
    const std::int32_t code = isKey ? LibraryKeys::CodeOf(event.key.code) : 0;
    if (windowCommands_ && isKey && event.key.control) {
        if (code == GameKeys::CopyInvite.code) typing_.copy = typing_.copy || pressed;
        if (code == GameKeys::Paste.code && pressed && typingOn_) typing_.keys += Typing::Paste;
        // The release is swallowed as well, or it would become the frame's key without its press.
        if (code == GameKeys::CopyInvite.code || code == GameKeys::Paste.code) return true;
    }
    if (!typingOn_) return false;
    if (event.type == sf::Event::TextEntered) {
        // The bound comes before the cast, which could turn a larger code into a plain letter: 321
        // would become 65, an 'A'.
        if (event.text.unicode < 128 &&
            InviteLink::IsAddressCharacter(static_cast<char>(event.text.unicode)))
            typing_.keys += static_cast<char>(event.text.unicode);
        return true;
    }
    if (!isKey) return false;
    const std::pair<std::int32_t, char> fieldKeys[] = {{GameKeys::Enter.code, Typing::Enter},
                                                       {GameKeys::Erase.code, Typing::Erase},
                                                       {GameKeys::Empty.code, Typing::Empty}};
    for (const auto& [fieldKey, key] : fieldKeys)
        if (pressed && code == fieldKey) typing_.keys += key;
    // Releases and keys without a use in the field are swallowed too, so typing an s starts
    // nothing.
    return !StaysAKey(code);
}

std::optional<std::int32_t> EventReader::KeyOf(const sf::Event& event) const {
    if (event.type != sf::Event::KeyPressed && event.type != sf::Event::KeyReleased)
        return std::nullopt;
    const std::int32_t code = LibraryKeys::CodeOf(event.key.code);
    if (walkKeys_ && !IsConnectionKey(code)) return std::nullopt;
    return code;
}

bool EventReader::Take(const sf::Event& event, EventQueue& events) {
    if (event.type == sf::Event::Closed) {
        events.Close();
        return false;
    }
    const std::optional<std::int32_t> code = KeyOf(event);
    if (!code) return false;
    pressed_ = event.type == sf::Event::KeyPressed;
    code_ = *code;
    windowGaveKey_ = true;
    return true;
}

void EventReader::PollClose(EventQueue& events) {
    closeKey_.reset();
    sf::Event event;
    // Command must come before Take, or a pasted or typed key would also count as a key of the
    // game.
    if (events.PollEvent(event) && !Command(event) && Take(event, events)) closeKey_ = code_;
}

void EventReader::PollKey(EventQueue& events) {
    const std::optional<std::int32_t> first = std::exchange(closeKey_, std::nullopt);
    sf::Event event;
    while (events.PollEvent(event)) {
        if (Command(event)) continue;
        const std::optional<std::int32_t> code = KeyOf(event);
        // If PollClose took the release of an arrow and S is pressed next, this frame gives the
        // arrow's -code and the next one gives S.
        if (code && first && *code != *first) {
            // Taken now, it would hide the first key's event: the frame would never show it.
            events.PutBack(event);
            return;
        }
        if (Take(event, events)) return;
    }
}

bool EventReader::CopyAsked(EventQueue& events) const {
    if (!windowCommands_) return false;
    const bool pressed =
        std::any_of(events.Kept().begin(), events.Kept().end(), [](const sf::Event& kept) {
            return kept.type == sf::Event::KeyPressed && IsCopyKey(kept);
        });
    // Done after the search, since it removes the presses it looks for. Releases go too, so that
    // no later frame copies again.
    events.TakeKept(IsCopyKey);
    return pressed;
}

bool EventReader::AsksToStop(EventQueue& events) {
    // False means that the window is closed, which ends the wait like the stop key.
    if (!events.KeepPending()) return true;
    // The stop key is not taken here: the key that started the wait would otherwise stay the
    // frame's key, and start it again.
    for (const sf::Event& kept : events.Kept()) {
        const bool isKey =
            kept.type == sf::Event::KeyPressed || kept.type == sf::Event::KeyReleased;
        if (isKey && LibraryKeys::CodeOf(kept.key.code) == GameKeys::Stop.code) return true;
    }
    return false;
}

void EventReader::PollWalkKeys() {
    if (!walkKeys_) return;
    walkKeys_->Poll();
    std::int32_t change = 0;
    // When the window gave a key, Take is not called and the change waits for a later frame.
    if (!windowGaveKey_ && walkKeys_->Take(change)) {
        pressed_ = change > 0;
        // The sign carries press or release: a change of -71 gives code 71, not pressed, so
        // KeyValue returns -71.
        code_ = pressed_ ? change : -change;
    }
    // Reset last, so that the next frame starts without a window key.
    windowGaveKey_ = false;
}

}  // namespace ostrelvale
