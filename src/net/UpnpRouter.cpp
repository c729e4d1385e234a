#include "net/UpnpRouter.h"

#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <miniupnpc/upnperrors.h>
#include <miniupnpc/upnpreplyparse.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "common/BuildSettings.h"
#include "common/InviteLink.h"
#include "net/LocalNetworks.h"
#include "net/RouterHttp.h"
#include "net/SoapWords.h"

namespace ostrelvale {

namespace {

// The gateway's refusal, in the library's words for it, or by its number when it has none.
RouterAnswer Refusal(int error, sf::IpAddress outer) {
    const char* words = strupnperror(error);
    return words ? RouterAnswer::Refused(RouterRefusal::InItsWords, words, outer)
                 : RouterAnswer::Refused(RouterRefusal::ErrorNumber, std::to_string(error), outer);
}

RouterAnswer NoRouter() {
    return RouterAnswer{RouterAnswer::Outcome::NoRouter, {}, 0, {}, {}};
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

// A service type fit to name the calls in a header and in XML: "urn:...:WANIPConnection:1".
bool PlainName(std::string_view name) {
    return !name.empty() &&
           name.find_first_not_of(
               "abcdefghijklmnopqrstuvwxyz"
               "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:.-_") == std::string_view::npos;
}

// The service's answer to a SOAP call with the arguments, as XML elements.
std::optional<RouterHttp::Reply> Call(const std::string& control, const std::string& service,
                                      const std::string& action, const std::string& arguments) {
    return RouterHttp::Post(control, service + "#" + action,
                            SoapWords::Envelope(service, action, arguments));
}

// A named value of the answer, or of its fault: "NewExternalIPAddress", "errorCode".
std::optional<std::string> Value(const RouterHttp::Reply& reply, const char* name) {
    NameValueParserData values{};
    ParseNameValue(reply.body.data(), static_cast<int>(reply.body.size()), &values);
    const char* value = GetValueFromNameValueList(&values, name);
    std::optional<std::string> found = value ? std::optional<std::string>(value) : std::nullopt;
    ClearNameValueList(&values);
    return found;
}

// The error a call that failed answered with: its UPnP error code, else the library's number
// for an answer it could not read.
int ErrorOf(const RouterHttp::Reply& reply) {
    const std::optional<std::string> code = Value(reply, "errorCode");
    if (!code || code->empty() || code->size() > 6 ||
        code->find_first_not_of("0123456789") != std::string::npos)
        return UPNPCOMMAND_UNKNOWN_ERROR;
    return std::atoi(code->c_str());
}

std::string Element(const char* name, const std::string& value) {
    return std::string("<") + name + ">" + value + "</" + name + ">";
}

}  // namespace

bool UpnpRouter::AtHost(std::string_view url, const sf::IpAddress& host) {
    const std::optional<RouterHttp::Address> address = RouterHttp::Address::Parse(url);
    return address && sf::IpAddress(address->host) == host;
}

UpnpRouter::Device UpnpRouter::Describe(const UPNPDev& device, const sf::IpAddress& gateway) {
    const std::optional<RouterHttp::Reply> description = RouterHttp::Get(device.descURL);
    if (!description || description->status != 200) return Device::None;
    IGDdatas data{};
    parserootdesc(description->body.data(), static_cast<int>(description->body.size()), &data);
    Device found = Device::None;
    // Its IP connection service, else its PPP one, whichever is connected.
    const IGDdatas_service services[] = {data.first, data.second};
    for (const IGDdatas_service& service : services) {
        if (!PlainName(service.servicetype)) continue;
        data.first = service;
        UPNPUrls urls{};
        GetUPNPUrls(&urls, &data, device.descURL, device.scope_id);
        const std::string control = urls.controlURL ? urls.controlURL : "";
        FreeUPNPUrls(&urls);
        // A description that sends the calls elsewhere is no router's.
        if (!AtHost(control, gateway)) continue;
        const std::optional<RouterHttp::Reply> status =
            Call(control, service.servicetype, "GetStatusInfo", "");
        if (!status || status->status != 200) continue;
        if (Value(*status, "NewConnectionStatus") != "Connected") {
            found = Device::Unconnected;
            continue;
        }
        control_ = control;
        service_ = service.servicetype;
        ownAddress_ = description->ownHost;
        return Device::Connected;
    }
    return found;
}

std::optional<RouterAnswer> UpnpRouter::Find() {
    if (!control_.empty()) return std::nullopt;
    // Gateways answer for the device or for its connection service, in either version; every
    // kind is asked at once, so the search lasts SearchTime however many go unanswered.
    const char* kinds[] = {"urn:schemas-upnp-org:device:InternetGatewayDevice:1",
                           "urn:schemas-upnp-org:device:InternetGatewayDevice:2",
                           "urn:schemas-upnp-org:service:WANIPConnection:1",
                           "urn:schemas-upnp-org:service:WANIPConnection:2", nullptr};
    const sf::IpAddress gateway = DefaultGateway();
    if (gateway == sf::IpAddress::None) return NoRouter();
    int error = 0;
    UPNPDev* devices = upnpDiscoverDevices(kinds, static_cast<int>(SearchTime.count()), nullptr,
                                           nullptr, UPNP_LOCAL_PORT_ANY, 0, 2, &error, 1);
    devices = OnlyAt(devices, gateway);
    Device found = Device::None;
    std::vector<std::string> read;  // a gateway answers once for each kind asked
    for (const UPNPDev* device = devices; device && found != Device::Connected;
         device = device->pNext) {
        if (std::find(read.begin(), read.end(), device->descURL) != read.end()) continue;
        read.emplace_back(device->descURL);
        const Device described = Describe(*device, gateway);
        if (described != Device::None) found = described;
    }
    freeUPNPDevlist(devices);
    if (found == Device::Connected) return std::nullopt;
    if (found == Device::Unconnected) return RouterAnswer::Refused(RouterRefusal::NotConnected);
    return NoRouter();
}

RouterAnswer UpnpRouter::Open(unsigned short port, std::chrono::seconds lease) {
    using Outcome = RouterAnswer::Outcome;
    if (std::optional<RouterAnswer> notFound = Find()) return *notFound;
    const std::optional<RouterHttp::Reply> asked =
        Call(control_, service_, "GetExternalIPAddress", "");
    if (!asked) return NoRouter();
    const std::optional<std::string> outerText = Value(*asked, "NewExternalIPAddress");
    const std::optional<std::uint32_t> dotted =
        asked->status == 200 && outerText ? InviteLink::Dotted(*outerText) : std::nullopt;
    if (!dotted || *dotted == 0) return RouterAnswer::Refused(RouterRefusal::NoOuterAddress);
    const sf::IpAddress outer(*dotted);
    if (!IsPublicAddress(outer)) return RouterAnswer{Outcome::PrivateOuter, outer, 0, {}, {}};
    const std::string portText = std::to_string(port);
    // The same port outside as inside, so the other player types the port they know.
    const std::optional<RouterHttp::Reply> added =
        Call(control_, service_, "AddPortMapping",
             Element("NewRemoteHost", "") + Element("NewExternalPort", portText) +
                 Element("NewProtocol", "TCP") + Element("NewInternalPort", portText) +
                 Element("NewInternalClient", ownAddress_) + Element("NewEnabled", "1") +
                 Element("NewPortMappingDescription", BuildSettings::ProgramName) +
                 Element("NewLeaseDuration", std::to_string(lease.count())));
    if (!added) return NoRouter();
    if (added->status != 200) return Refusal(ErrorOf(*added), outer);
    opened_ = portText;
    return RouterAnswer{Outcome::Opened, outer, port, lease, {}};
}

void UpnpRouter::Remove() {
    if (opened_.empty()) return;
    Call(control_, service_, "DeletePortMapping",
         Element("NewRemoteHost", "") + Element("NewExternalPort", opened_) +
             Element("NewProtocol", "TCP"));
    opened_.clear();
}

}  // namespace ostrelvale
