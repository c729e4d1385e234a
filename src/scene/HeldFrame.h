#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include "scene/EventQueue.h"
#include "scene/Scene.h"

namespace ostrelvale {

// A frame held by a wait of its connection (the accept after S, the connect after C, the
// partner's record), run to its end: it sleeps on the connection between two looks at the
// player, at most Network::LookPeriod at a time. At each look the window is handled first (F11
// and a new size act at once), the frame is shown as it stands once the wait has lasted a moment
// and every little while after (WaitPictures), and the Scene goes on from the step that waited,
// hearing a close or A.
class HeldFrame {
public:
    // What the frame loop does for its window around the held frame; by default nothing, and
    // the picture lands on the whole target.
    class Window {
    public:
        virtual ~Window() = default;
        // Before each look: the window's own events.
        virtual void Handle() {}
        // Where the game's view lands in the target.
        virtual sf::FloatRect Viewport() const { return Scene::WholeTarget; }
        // After the frame was drawn as it stands.
        virtual void Display() {}
        // Whether the game must end now, leaving the frame as it stands.
        virtual bool Ends() const { return false; }
    };

    // Runs the frame, held since its last update, to its end; how often it was shown as it
    // stood.
    static int Run(Scene& scene, sf::RenderTarget& target, EventQueue& events, Window& window);
};

}  // namespace ostrelvale
