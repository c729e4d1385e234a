#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <cstdint>
#include <memory>
#include <ostream>

#include "character/Character.h"
#include "map/Levels.h"
#include "map/TileMap.h"
#include "net/Console.h"
#include "net/NetSettings.h"
#include "net/Network.h"
#include "scene/EventQueue.h"
#include "scene/EventReader.h"
#include "scene/InputSettings.h"

namespace ostrelvale {

class ImageSet;

// The game object of one phase: the hero and the companion, the level's map, the input, the
// network console and the connection. Runs and draws one frame at a time; its trace lines
// ("Leaving", the companion's new states) go to the stream it is given. While the connection
// waits within a frame, a PlayerWatch on the frame's events answers for the player.
class Scene {
public:
    Scene(const ImageSet& images, std::ostream& trace, const NetSettings& net = NetSettings{},
          const InputSettings& input = InputSettings{});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A level of Levels: the hero goes to its start and the map is replaced by the level's;
    // an id with no row changes nothing. The new map's camera becomes the target's view, in
    // the viewport the target's view had.
    void LoadLevel(sf::RenderTarget& target, const ImageSet& images, LevelId level);
    // The door code under the hero (above 90), else 0.
    TileCode ExitTile() const;
    // The console's font comes from the store.
    void EnableConsole(const ImageSet& images, ResourceStore& resources);

    // One frame, drawing included; the caller displays. The camera is set on the target once
    // it has followed the hero, keeping the viewport of the target's view. The game takes the
    // events from its window, tests script them.
    void Update(sf::RenderTarget& target, EventQueue& events);

    const Character& Hero() const { return hero_; }
    const Character& Companion() const { return companion_; }
    const TileMap& Map() const { return *map_; }
    const Console& NetConsole() const { return console_; }
    const Network& Net() const { return network_; }
    std::int32_t KeyInput() const { return keyInput_; }

    // Kept for the design, never called by the game: the map to change, which tests use to lay
    // cells under the hero.
    TileMap& Map() { return *map_; }

private:
    void Draw(sf::RenderTarget& target) const;

    Character hero_;
    Character companion_;
    std::unique_ptr<TileMap> map_;
    EventReader input_;
    std::int32_t keyInput_ = 0;
    Console console_;
    Network network_;
    std::ostream& trace_;
};

}  // namespace ostrelvale
