/*
 * Repeats sleep, window handling, a redraw when due and an update until the frame is finished or
 * the window ends it.
 */
#include "scene/HeldFrame.h"

#include "scene/WaitPictures.h"

namespace ostrelvale {

int HeldFrame::Run(Scene& scene, sf::RenderTarget& target, EventQueue& events, Window& window) {
    WaitPictures pictures;
    while (scene.Holds() && !window.Ends()) {
        scene.Net().Sleep(Network::LookPeriod);
        window.Handle();
        if (pictures.Due(scene.Net().Status(), WaitPictures::Clock::now())) {
            scene.ShowAsItStands(target, window.Viewport());
            window.Display();
        }
        // May carry the frame past its waiting step, which is what turns Holds false.
        scene.Update(target, events, window.Viewport());
    }
    return pictures.Shown();
}

}  // namespace ostrelvale
