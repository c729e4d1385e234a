#pragma once

#include <SFML/Graphics/RenderTarget.hpp>

#include "scene/EventQueue.h"
#include "scene/Scene.h"
#include "scene/WaitPictures.h"

// A test seam that stands in for the game's frame loop: one frame of the Scene run to its end.
// While the frame is held by its connection it sleeps on the connection, shows the frame as it
// stands when a picture is due (updating the status line, as the game does) and lets the Scene
// go on; it displays nothing. Returns how often the frame was shown as it stood.
inline int RunFrame(ostrelvale::Scene& scene, sf::RenderTarget& target,
                    ostrelvale::EventQueue& events) {
    using ostrelvale::WaitPictures;
    scene.Update(target, events);
    WaitPictures pictures;
    while (scene.Holds()) {
        scene.Net().Sleep(WaitPictures::LookPeriod);
        if (pictures.Due(scene.Net().Status(), WaitPictures::Clock::now()))
            scene.ShowAsItStands(target, ostrelvale::Scene::WholeTarget);
        scene.Update(target, events);
    }
    return pictures.Shown();
}
