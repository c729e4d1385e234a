#include "scene/PlayerWatch.h"

#include "net/Network.h"
#include "scene/EventReader.h"
#include "scene/Scene.h"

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
    ShowWait();
    return WaitVerdict::KeepWaiting;
}

void PlayerWatch::ShowWait() {
    if (!scene_) return;
    const NetStatus& status = scene_->Net().Status();
    const auto now = std::chrono::steady_clock::now();
    // A short wait leaves the picture alone: a frame comes soon enough.
    if (!status.IsWait() || now - status.since < FirstShow || now - lastShown_ < ShowPeriod) return;
    lastShown_ = now;
    ++shown_;
    scene_->ShowWhileWaiting(*window_, viewport_);
}

}  // namespace ostrelvale
