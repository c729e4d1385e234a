#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>

#include "character/Character.h"
#include "map/Levels.h"
#include "map/TileMap.h"
#include "net/NetSettings.h"
#include "net/Network.h"
#include "scene/AddressPrompt.h"
#include "scene/Console.h"
#include "scene/EventQueue.h"
#include "scene/EventReader.h"
#include "scene/InputSettings.h"
#include "scene/Playout.h"
#include "scene/StatusLine.h"

namespace ostrelvale {

class ImageSet;

// The game object of one phase: the hero and the companion, the level's map, the input, the
// network console and the connection. Runs and draws one frame at a time; its trace lines
// ("Leaving", the companion's new states) go to the stream it is given, and what its
// connection does to the status line it is given, which it draws last. A frame whose
// connection must wait (the accept after S, the connect after C, the partner's record) is held
// at that step for the frame loop to keep the window alive, and goes on from it.
class Scene {
public:
    // The connection shares what the run gives it (NetworkRun), which must outlive the Scene.
    Scene(const ImageSet& images, std::ostream& trace, StatusLine& status,
          const NetSettings& net = NetSettings{}, const InputSettings& input = InputSettings{},
          NetworkRun* run = nullptr);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A level of Levels: the hero goes to its start and the map is replaced by the level's;
    // an id with no row changes nothing. The new map's camera becomes the target's view.
    void LoadLevel(sf::RenderTarget& target, const ImageSet& images, LevelId level);
    // The level loaded last; none (0) before the first.
    LevelId CurrentLevel() const { return level_; }
    // The door code under the hero (above 90), else 0.
    TileCode ExitTile() const;
    // The console on its background, in the game's font.
    void EnableConsole(const ImageSet& images);

    // One frame, drawing included; the caller displays. Once it has followed the hero the
    // camera becomes the target's view, shown in the viewport it is handed (the letterbox;
    // the whole target by default). The game takes the events from its window, tests script
    // them. A frame held by its connection returns at the step that waits; called again it
    // goes on from there, the player's events heard first: a close or A gives the wait up,
    // every other event stays pending for the frames that follow.
    void Update(sf::RenderTarget& target, EventQueue& events,
                const sf::FloatRect& viewport = WholeTarget);
    // Whether the frame is held by a wait of its connection.
    bool Holds() const { return step_ != Step::NewFrame; }
    // The frame as it stands, with the status line as the connection has it now, drawn anew
    // on the target: while the frame is held. Changes nothing of the game.
    void ShowAsItStands(sf::RenderTarget& target, const sf::FloatRect& viewport);

    inline static const sf::FloatRect WholeTarget{0.f, 0.f, 1.f, 1.f};

    const Character& Hero() const { return hero_; }
    const Character& Companion() const { return companion_; }
    const TileMap& Map() const { return *map_; }
    const Console& NetConsole() const { return console_; }
    const Network& Net() const { return network_; }
    std::int32_t KeyInput() const { return keyInput_; }

private:
    // The tests' seam: they lay cells under the hero; the game never changes a map.
    friend class SceneSeam;

    // Where a frame stands: a held frame goes on from the step it reached.
    enum class Step { NewFrame, Keys, Exchange };

    // Steps 1 to 7 of a frame: up to the connection's key.
    void BeginFrame(sf::RenderTarget& target, EventQueue& events, const sf::FloatRect& viewport);
    // What the connection has; the partner's records at its own pace go to the playout in the
    // order they come, whichever step polled.
    Arrivals PollNetwork();
    // The records due from the playout, and the reply of a lockstep exchange (or the partner's
    // end), applied to the companion.
    void Apply(const Arrivals& news);
    // The window's commands and an address typed: the invite copied, the address field's
    // typing, and the join once it has an address.
    void HearTyping(EventQueue& events);
    // Puts the waiting host's invite on the clipboard, when the router gave one.
    void CopyInvite();
    // The camera as the target's view, in the viewport.
    void Aim(sf::RenderTarget& target, const sf::FloatRect& viewport) const;
    // The status line brought up to what the network says now, then the frame drawn.
    void DrawWithStatus(sf::RenderTarget& target, const sf::FloatRect& viewport);
    void Draw(sf::RenderTarget& target, const sf::FloatRect& viewport) const;

    Character hero_;
    Character companion_;
    std::unique_ptr<TileMap> map_;
    LevelId level_ = 0;
    EventReader input_;
    std::optional<AddressPrompt> prompt_;  // while a copy for internet play asks where to join
    std::int32_t keyInput_ = 0;
    Console console_;
    Network network_;
    Playout playout_;
    std::ostream& trace_;
    StatusLine& status_;
    Step step_ = Step::NewFrame;
    bool shownAsItStood_ = false;  // in the frame held now
};

}  // namespace ostrelvale
