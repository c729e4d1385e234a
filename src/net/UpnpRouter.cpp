#include "net/UpnpRouter.h"

#include <arpa/inet.h>
#include <miniupnpc/upnpcommands.h>
#include <miniupnpc/upnperrors.h>

#include <cstdlib>

#include "common/BuildSettings.h"
#include "net/LocalNetworks.h"

namespace ostrelvale {

namespace {

// The gateway's refusal, in the library's words for it, or by its number when it has none.
RouterAnswer Refusal(int error, sf::IpAddress outer) {
    const char* words = strupnperror(error);
    return words ? RouterAnswer::Refused(RouterRefusal::InItsWords, words, outer)
                 : RouterAnswer::Refused(RouterRefusal::ErrorNumber, std::to_string(error), outer);
}

// The devices of the list whose description is on the host; the others are freed.
UPNPDev* OnlyAt(UPNPDev* devices, const sf::IpAddress& host) {
    UPNPDev* kept = nullptr;
    UPNPDev** last = &kept;
    while (devices) {
        UPNPDev* const next = devices->pNext;
        if (UpnpRouter::AtHost(devices->descURL ? devices->descURL : "", host)) {
            *last = devices;
            last = &devices->pNext;
        } else {
            std::free(devices);  // one block with its texts, as the library allocates it
        }
        devices = next;
    }
    *last = nullptr;
    return kept;
}

// The router's words for an address: four dotted numbers, else none.
std::optional<sf::IpAddress> DottedAddress(const char* text) {
    in_addr address{};
    if (::inet_pton(AF_INET, text, &address) != 1) return std::nullopt;
    return sf::IpAddress(ntohl(address.s_addr));
}

}  // namespace

bool UpnpRouter::AtHost(std::string_view url, const sf::IpAddress& host) {
    constexpr std::string_view Scheme = "http://";
    if (url.substr(0, Scheme.size()) != Scheme) return false;
    url.remove_prefix(Scheme.size());
    const std::string_view authority = url.substr(0, url.find('/'));
    const std::string_view name = authority.substr(0, authority.find(':'));
    if (name != host.toString()) return false;
    const std::string_view port = authority.substr(name.size());
    return port.empty() || (port.size() > 1 && port.size() <= 6 &&
                            port.find_first_not_of("0123456789", 1) == std::string_view::npos);
}

UpnpRouter::~UpnpRouter() {
    if (found_) FreeUPNPUrls(&urls_);
}

std::optional<RouterAnswer> UpnpRouter::Find() {
    using Outcome = RouterAnswer::Outcome;
    if (found_) return std::nullopt;
    // Gateways answer for the device or for its connection service, in either version; every
    // kind is asked at once, so the search lasts SearchTime however many go unanswered.
    const char* kinds[] = {"urn:schemas-upnp-org:device:InternetGatewayDevice:1",
                           "urn:schemas-upnp-org:device:InternetGatewayDevice:2",
                           "urn:schemas-upnp-org:service:WANIPConnection:1",
                           "urn:schemas-upnp-org:service:WANIPConnection:2", nullptr};
    const sf::IpAddress gateway = DefaultGateway();
    if (gateway == sf::IpAddress::None) return RouterAnswer{Outcome::NoRouter, {}, 0, {}, {}};
    int error = 0;
    UPNPDev* devices = upnpDiscoverDevices(kinds, static_cast<int>(SearchTime.count()), nullptr,
                                           nullptr, UPNP_LOCAL_PORT_ANY, 0, 2, &error, 1);
    devices = OnlyAt(devices, gateway);
    if (!devices) return RouterAnswer{Outcome::NoRouter, {}, 0, {}, {}};
    int found = UPNP_GetValidIGD(devices, &urls_, &data_, ownAddress_, sizeof ownAddress_);
    freeUPNPDevlist(devices);
    if (found != 0 && !AtHost(urls_.controlURL ? urls_.controlURL : "", gateway)) {
        FreeUPNPUrls(&urls_);
        found = 0;  // a description that sends the calls elsewhere is no router's
    }
    if (found == 1) {
        found_ = true;
        return std::nullopt;
    }
    if (found != 0) FreeUPNPUrls(&urls_);
    if (found == 2) return RouterAnswer::Refused(RouterRefusal::NotConnected);
    return RouterAnswer{Outcome::NoRouter, {}, 0, {}, {}};
}

RouterAnswer UpnpRouter::Open(unsigned short port, std::chrono::seconds lease) {
    using Outcome = RouterAnswer::Outcome;
    if (std::optional<RouterAnswer> notFound = Find()) return *notFound;
    const char* service = data_.first.servicetype;
    char outerText[40] = {};
    const int asked = UPNP_GetExternalIPAddress(urls_.controlURL, service, outerText);
    const std::optional<sf::IpAddress> outer = DottedAddress(outerText);
    if (asked != UPNPCOMMAND_SUCCESS || !outer || *outer == sf::IpAddress::Any)
        return RouterAnswer::Refused(RouterRefusal::NoOuterAddress);
    if (!IsPublicAddress(*outer)) return RouterAnswer{Outcome::PrivateOuter, *outer, 0, {}, {}};
    const std::string portText = std::to_string(port);
    const std::string leaseText = std::to_string(lease.count());
    // The same port outside as inside, so the other player types the port they know.
    const int added = UPNP_AddPortMapping(urls_.controlURL, service, portText.c_str(),
                                          portText.c_str(), ownAddress_, BuildSettings::ProgramName,
                                          "TCP", nullptr, leaseText.c_str());
    if (added != UPNPCOMMAND_SUCCESS) return Refusal(added, *outer);
    opened_ = portText;
    return RouterAnswer{Outcome::Opened, *outer, port, lease, {}};
}

void UpnpRouter::Remove() {
    if (opened_.empty()) return;
    UPNP_DeletePortMapping(urls_.controlURL, data_.first.servicetype, opened_.c_str(), "TCP",
                           nullptr);
    opened_.clear();
}

}  // namespace ostrelvale
