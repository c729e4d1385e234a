#include <gtest/gtest.h>

#include "net/LocalNetworks.h"

namespace {

using namespace ostrelvale;

// A router whose own outer address is in one of these stands behind another translation: a
// port it opens is still out of reach from the internet.
TEST(LocalNetworks, TellsPublicAddressesFromPrivateAndReservedOnes) {
    struct Case {
        const char* address;
        bool isPublic;
    };
    const Case cases[] = {
        {"11.45.67.1", true},       {"81.2.69.160", true},     {"100.63.255.255", true},
        {"100.128.0.0", true},      {"172.15.255.255", true},  {"172.32.0.0", true},
        {"198.17.255.255", true},   {"198.20.0.0", true},      {"223.255.255.255", true},
        {"10.0.0.1", false},        {"100.64.0.1", false},     {"100.127.255.255", false},
        {"127.0.0.1", false},       {"169.254.10.1", false},   {"172.16.0.1", false},
        {"172.31.255.255", false},  {"192.168.1.1", false},    {"192.0.2.1", false},
        {"198.18.0.1", false},      {"198.19.255.255", false}, {"198.51.100.1", false},
        {"203.0.113.9", false},     {"0.0.0.0", false},        {"224.0.0.1", false},
        {"255.255.255.255", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPublicAddress(sf::IpAddress(c.address)), c.isPublic) << c.address;
}

}  // namespace
