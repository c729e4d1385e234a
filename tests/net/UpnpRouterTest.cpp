#include <gtest/gtest.h>

#include "net/UpnpRouter.h"

namespace {

using namespace ostrelvale;

// Only the gateway is the router: an address a stranger's answer names is passed over unless it
// is a plain http address on the gateway itself.
TEST(UpnpRouter, OnlyAnAddressOnTheGatewayIsTheRouters) {
    const sf::IpAddress gateway(192, 168, 1, 1);
    const std::pair<const char*, bool> cases[] = {
        {"http://192.168.1.1:5000/rootDesc.xml", true},
        {"http://192.168.1.1/ctl/IPConn", true},
        {"http://192.168.1.1", true},
        {"http://192.168.1.10:5000/rootDesc.xml", false},  // a stranger on the network
        {"http://127.0.0.1:8081/secret-admin", false},     // this computer's own services
        {"http://11.55.0.99:80/desc.xml", false},
        {"http://192.168.1.1.example.org/desc.xml", false},
        {"http://user@192.168.1.1/desc.xml", false},
        {"http://192.168.1.1@11.55.0.99/desc.xml", false},
        {"http://192.168.1.1:/desc.xml", false},
        {"http://192.168.1.1:80x/desc.xml", false},
        {"https://192.168.1.1/desc.xml", false},
        {"HTTP://192.168.1.1/desc.xml", false},
        {"192.168.1.1/desc.xml", false},
        {"", false},
    };
    for (const auto& [url, atGateway] : cases)
        EXPECT_EQ(UpnpRouter::AtHost(url, gateway), atGateway) << url;
}

}  // namespace
