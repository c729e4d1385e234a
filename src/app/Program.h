#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <cstddef>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/GameFlow.h"
#include "app/Screen.h"
#include "app/ScreenEvents.h"
#include "app/ScreenSettings.h"
#include "app/SongPlayer.h"
#include "app/StandardStreams.h"
#include "app/TraceOutput.h"
#include "common/NoticeQueue.h"
#include "net/HomeRouter.h"
#include "net/Listener.h"
#include "net/NetSettings.h"
#include "net/NetworkRun.h"
#include "resources/ResourceStore.h"
#include "scene/ImageSet.h"
#include "scene/InputSettings.h"
#include "scene/Reporter.h"
#include "scene/StatusLine.h"

namespace ostrelvale {

// Owns everything that lives for the whole run: the window with its screen and events, the
// pictures, the music, the trace on standard output, the status line, the home router, and the
// game flow with the current Scene. Runs the game: phase after phase, frame after frame. What
// went wrong at start-up, or as a phase began (a file that could not be loaded, no sound), the
// status line says as well as standard error.
class Program {
public:
    // A listener, when given, is the first server's wait's (the first copy of --pair's).
    Program(const NetSettings& net, const InputSettings& input, const ScreenSettings& screen,
            std::unique_ptr<Listener> listener = nullptr);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs the game until the window closes or a door ends it.
    void Run();

private:
    // Declared in reverse order of destruction: the flow with its Scene, the router, the
    // reporter and the status line, the trace, music, images, events, the screen that makes the
    // window, the window. The resources come first: the music and the fonts read from the bytes
    // they keep; and before them what the player is told, queued by whoever learns of it and
    // told by the reporter at the start, once a frame and at every look of a held frame.
    NoticeQueue notices_;
    ResourceStore resources_{ResourceFolder::OfThisRun(), notices_};
    sf::RenderWindow window_;
    Screen screen_;
    ScreenEvents events_{window_};
    ImageSet images_;
    // Made only when the machine can play sound: making it opens the sound output.
    std::optional<SongPlayer> music_;
    // The trace lines on standard output, which a frame never waits for.
    TraceOutput traceOutput_{StandardStreams::Output};
    std::ostream trace_{&traceOutput_};
    StatusLine status_;
    Reporter reporter_{notices_, std::cerr, status_};
    // For the whole run, so that no door waits for the router or searches for it again; at the
    // end of the game it removes what it opened, waiting a bounded time.
    HomeRouter router_;
    NetworkRun run_;
    GameFlow flow_;
};

}  // namespace ostrelvale
