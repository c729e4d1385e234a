#pragma once

// The game's side of the walk: a Scene on the home map with the pictures of this run's folder,
// sent the scripted walk's keys. Each frame is the Scene's update with drawing, then the display.

#include <SFML/Graphics/RenderWindow.hpp>
#include <iostream>
#include <optional>
#include <sstream>

#include "HomeWalk.h"
#include "common/MoveState.h"
#include "resources/ResourceStore.h"
#include "scene/ImageSet.h"
#include "scene/Scene.h"

namespace ostrelvale::bench {

class GameHomeWalk {
public:
    explicit GameHomeWalk(sf::RenderWindow& window) : window_(window), events_(window) {
        images_.Load(resources_);
        CurrentMoveState = 0;
        scene_.emplace(images_, trace_, status_);
        scene_->LoadLevel(window, images_, Home.id);
    }

    // The view lands in the viewport (the game's letterbox), the whole window by default.
    void Frame(int frame, const sf::FloatRect& viewport = Scene::WholeTarget) {
        if (TurnsAt(frame)) events_.Turn(Direction(frame));
        scene_->Update(window_, events_, viewport);
        window_.display();
    }

    const ImageSet& Images() const { return images_; }
    const Scene& GetScene() const { return *scene_; }

private:
    sf::RenderWindow& window_;
    // The font draws from the store's bytes.
    NoticeQueue notices_;
    ResourceStore resources_{ResourceFolder::OfThisRun(), notices_};
    ImageSet images_;
    std::ostringstream trace_;
    StatusLine status_;
    std::optional<Scene> scene_;
    WalkEvents events_;
};

}  // namespace ostrelvale::bench
