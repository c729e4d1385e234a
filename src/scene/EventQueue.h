#pragma once

#include <SFML/Window/Event.hpp>
#include <deque>

namespace ostrelvale {

// The frame's events, in order: those kept while the game waited on the network first, then
// the window's own. The game's queue is the window (WindowEvents); tests script one.
class EventQueue {
public:
    virtual ~EventQueue() = default;

    // The next event: the kept ones first, then the window's own.
    bool PollEvent(sf::Event& event);
    // Returns the event PollEvent gave last, which the next PollEvent gives again.
    void PutBack(const sf::Event& event);
    // Honours a close request. Events still pending stay available to PollEvent.
    void Close();
    // While a wait lasts: takes what the window has pending and keeps it for the following
    // frames. A close request is honoured at once, as in a frame. False once the window is
    // closed, so that nothing is waited for any more.
    virtual bool KeepPending();
    const std::deque<sf::Event>& Kept() const { return kept_; }
    // Takes the kept events that match out of the queue; whether there were any.
    bool TakeKept(bool (*matches)(const sf::Event&));
    // A press of the key that comes before every event pending, as if the player had pressed
    // it first.
    void PressFirst(sf::Keyboard::Key key);

protected:
    virtual bool PollOwnEvent(sf::Event& event) = 0;
    virtual void CloseWindow() = 0;
    virtual bool IsOpen() const = 0;

private:
    std::deque<sf::Event> kept_;
};

}  // namespace ostrelvale
