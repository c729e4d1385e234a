#include "scene/PlayerWatch.h"

#include "net/Network.h"
#include "scene/EventReader.h"

namespace ostrelvale {

WaitVerdict PlayerWatch::Check() {
    if (!events_.KeepPending()) return WaitVerdict::GiveUp;
    // The stop key stays pending so that it also becomes the frame's key: the key that started
    // the wait would otherwise still be the last one, and start it again.
    for (const sf::Event& kept : events_.Kept()) {
        const bool isKey =
            kept.type == sf::Event::KeyPressed || kept.type == sf::Event::KeyReleased;
        if (isKey && EventReader::KeyCodeOf(kept.key.code) == Network::StopKey)
            return WaitVerdict::GiveUp;
    }
    return WaitVerdict::KeepWaiting;
}

}  // namespace ostrelvale
