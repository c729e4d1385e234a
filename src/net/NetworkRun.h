#pragma once

#include <memory>

#include "common/NoticeQueue.h"
#include "net/HomeRouter.h"
#include "net/Listener.h"

namespace ostrelvale {

// What the connections of one run share, made before the first phase and kept for the whole
// run: the home router, the notices they put what goes wrong in, and a listener listening
// already (the first copy of --pair's, on the loopback address), which the first connection
// takes for its server's first wait. A part left empty is none.
struct NetworkRun {
    HomeRouter* router = nullptr;
    NoticeQueue* notices = nullptr;
    std::unique_ptr<Listener> listener;
};

}  // namespace ostrelvale
