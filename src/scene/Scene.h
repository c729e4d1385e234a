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
#include "scene/StatusLine.h"

namespace ostrelvale {

class ImageSet;

// The game object of one phase: the hero and the companion, the level's map, the input, the
// network console and the connection. Runs and draws one frame at a time; its trace lines
// ("Leaving", the companion's new states) go to the stream it is given, and what its
// connection does to the status line it is given, which it draws last. While the connection
// waits within a frame, a PlayerWatch on the frame's events answers for the player and keeps
// showing the frame.
class Scene {
public:
    Scene(const ImageSet& images, std::ostream& trace, StatusLine& status,
          const NetSettings& net = NetSettings{}, const InputSettings& input = InputSettings{});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A level of Levels: the hero goes to its start and the map is replaced by the level's;
    // an id with no row changes nothing. The new map's camera becomes the target's view.
    void LoadLevel(sf::RenderTarget& target, const ImageSet& images, LevelId level);
    // The level loaded last; none (0) before the first.
    LevelId Shown() const { return level_; }
    // The door code under the hero (above 90), else 0.
    TileCode ExitTile() const;
    // The console's font comes from the store.
    void EnableConsole(const ImageSet& images, ResourceStore& resources);

    // One frame, drawing included; the caller displays. Once it has followed the hero the
    // camera becomes the window's view, shown in the viewport it is handed (the letterbox;
    // the whole window by default). The game takes the events from its window, tests script
    // them. While the network waits longer than a moment, the window is shown (displayed)
    // within the frame, as ShowWhileWaiting says.
    void Update(sf::RenderWindow& window, EventQueue& events,
                const sf::FloatRect& viewport = WholeTarget);
    // The frame as it stands and the status line as the network has it now, displayed on the
    // window: while the network waits within Update. Changes nothing of the game.
    void ShowWhileWaiting(sf::RenderWindow& window, const sf::FloatRect& viewport);

    inline static const sf::FloatRect WholeTarget{0.f, 0.f, 1.f, 1.f};

    const Character& Hero() const { return hero_; }
    const Character& Companion() const { return companion_; }
    const TileMap& Map() const { return *map_; }
    const Console& NetConsole() const { return console_; }
    const Network& Net() const { return network_; }
    std::int32_t KeyInput() const { return keyInput_; }

    // For tests, which lay cells under the hero; the game never changes a map.
    TileMap& Map() { return *map_; }

private:
    // The status line brought up to what the network says now, then the frame drawn.
    void DrawWithStatus(sf::RenderTarget& target, const sf::FloatRect& viewport);
    void Draw(sf::RenderTarget& target, const sf::FloatRect& viewport) const;

    Character hero_;
    Character companion_;
    std::unique_ptr<TileMap> map_;
    LevelId level_ = 0;
    EventReader input_;
    std::int32_t keyInput_ = 0;
    Console console_;
    Network network_;
    std::ostream& trace_;
    StatusLine& status_;
};

}  // namespace ostrelvale
