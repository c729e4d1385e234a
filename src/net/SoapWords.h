#pragma once

#include <string>
#include <string_view>

namespace ostrelvale {

// The envelope of a UPnP control call, SOAP 1.1 as every gateway reads it: the action, in the
// service's own namespace, holds its arguments as elements.
struct SoapWords {
    static std::string Envelope(std::string_view service, std::string_view action,
                                std::string_view arguments) {
        const std::string name(action);
        return "<?xml version=\"1.0\"?>\r\n"
               "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
               "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body><u:" +
               name + " xmlns:u=\"" + std::string(service) + "\">" + std::string(arguments) +
               "</u:" + name + "></s:Body></s:Envelope>\r\n";
    }
};

}  // namespace ostrelvale
