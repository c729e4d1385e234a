// A GoogleTest program for Windows: one test that passes, with a mock to show GoogleMock links,
// and one disabled test that fails when asked for, to show its exit status comes through Wine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

struct Clock {
    virtual ~Clock() = default;
    virtual int now() = 0;
};

struct MockClock : Clock {
    MOCK_METHOD(int, now, (), (override));
};

}  // namespace

TEST(Wine, RunsGoogleTest) {
    MockClock clock;
    EXPECT_CALL(clock, now()).WillOnce(testing::Return(42));
    EXPECT_EQ(clock.now(), 42);
}

TEST(Wine, DISABLED_Fails) {
    ADD_FAILURE() << "fails on purpose: its exit status must reach the caller";
}
