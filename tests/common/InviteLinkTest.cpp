#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "common/InviteLink.h"

namespace {

using namespace ostrelvale;

TEST(InviteLink, ReadsTheHostAndThePortOfALinkItMakes) {
    const std::string made = InviteLink::Make("11.45.67.1", 4567);
    EXPECT_EQ(made, "ostrelvale://11.45.67.1:4567");
    const auto read = InviteLink::Read(made);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->host, "11.45.67.1");
    EXPECT_EQ(read->port, 4567);
    struct Case {
        const char* link;
        const char* host;
        std::optional<unsigned short> port;
    };
    const Case cases[] = {
        {"ostrelvale://11.45.67.1:4567/", "11.45.67.1", 4567},
        {"ostrelvale://game.example.org", "game.example.org", std::nullopt},
        {"OSTRELVALE://my-home.example.org:80", "my-home.example.org", 80},
        {"ostrelvale://localhost:65535", "localhost", 65535},
    };
    for (const Case& c : cases) {
        const auto parts = InviteLink::Read(c.link);
        ASSERT_TRUE(parts) << c.link;
        EXPECT_EQ(parts->host, c.host) << c.link;
        EXPECT_EQ(parts->port, c.port) << c.link;
    }
}

// Nothing in a link reaches anything but the host and the port: every other shape is refused.
TEST(InviteLink, RefusesEveryOtherShape) {
    const std::string longHost(300, 'a');
    const std::string tenKilobytes = "ostrelvale://" + std::string(10 * 1024, '1');
    const std::string refused[] = {
        "",
        "ostrelvale:",
        "ostrelvale://",
        "ostrelvale:11.45.67.1:4567",
        "ostrelvale:///11.45.67.1",
        "ostrelvale://11.45.67.1:4567 --serve",
        "ostrelvale://--serve",
        "ostrelvale://-h",
        "ostrelvale://11.45.67.1:4567//",
        "ostrelvale://11.45.67.1:4567/join",
        "ostrelvale://11.45.67.1:4567?port=80",
        "ostrelvale://11.45.67.1:4567#here",
        "ostrelvale://user@11.45.67.1:4567",
        "ostrelvale://user:secret@11.45.67.1",
        "ostrelvale://11%2E45.67.1",
        "ostrelvale://11.45.67.1%3A4567",
        "ostrelvale://11.45.67.1:0",
        "ostrelvale://11.45.67.1:65536",
        "ostrelvale://11.45.67.1:04567",
        "ostrelvale://11.45.67.1:",
        "ostrelvale://11.45.67.1:45x",
        "ostrelvale://11.45.67.1:-1",
        "ostrelvale://11.45.67",
        "ostrelvale://011.45.67.1",
        "ostrelvale://256.45.67.1",
        "ostrelvale://[::1]:4567",
        "ostrelvale://game .example.org",
        "ostrelvale://game\n.example.org",
        "ostrelvale://game\x1b[31m.org",
        "ostrelvale://-game.example.org",
        "ostrelvale://game-.example.org",
        "ostrelvale://game..example.org",
        "ostrelvale://game.example.org.",
        "ostrelvale://" + longHost,
        tenKilobytes,
        "http://11.45.67.1:4567",
        "file:///etc/passwd",
        "ostrelvalex://11.45.67.1",
        " ostrelvale://11.45.67.1",
    };
    for (const std::string& link : refused)
        EXPECT_FALSE(InviteLink::Read(link)) << link.substr(0, 60);
}

// Four dotted numbers and nothing else, the same on every system: a name is never looked up,
// as the router's addresses must be numbers.
TEST(InviteLink, DottedNumbersAreReadAndNamesAreNeverLookedUp) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> address;
    };
    const Case cases[] = {
        {"192.168.1.1", 0xc0a80101u}, {"0.0.0.0", 0u},         {"127.0.0.1", 0x7f000001u},
        {"localhost", std::nullopt},  {"1.2.3", std::nullopt}, {"1.2.3.256", std::nullopt},
        {" 1.2.3.4", std::nullopt},   {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(InviteLink::Dotted(c.text), c.address) << c.text;
}

}  // namespace
