#pragma once

namespace ostrelvale {

enum class WaitVerdict { KeepWaiting, GiveUp };

// What the connection asks, every few tens of milliseconds, while it waits on the other copy:
// whether the player still wants it to wait. The connection knows nothing of windows or keys;
// whoever runs the frame answers for the player.
class WaitWatch {
public:
    virtual WaitVerdict Check() = 0;

protected:
    ~WaitWatch() = default;
};

}  // namespace ostrelvale
