#pragma once

#include <string>

#include "net/Listener.h"
#include "net/Sockets.h"

// What a listener on a port that another holds is told, as the system numbers it, and the
// words the game then shows: Linux's "Address already in use", Windows' own.
inline int BusyPortError() {
    static const int error = [] {
        ostrelvale::Listener holder, second;
        if (holder.Listen(0, sf::IpAddress::LocalHost) != sf::Socket::Done) return -1;
        second.Listen(holder.getLocalPort(), sf::IpAddress::LocalHost);
        return second.Error();
    }();
    return error;
}
inline std::string BusyPortWords() {
    return ostrelvale::Sockets::ErrorText(BusyPortError());
}
