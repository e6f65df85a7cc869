/*
 * Checks a process-wide callback queue: work handed in with Post or PostAfterFrames waits until
 * Drain is called and runs on the thread that calls it. One Drain stands for one frame, so delays
 * are counted in drains. The callbacks write to locals of the test, which then compares the order
 * and the count that Drain returned. Since they hold those locals by reference, none may stay
 * queued past its test, so the fixture empties the queue before and after.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/io/Log.h"
#include "platform/services/ServiceCallbacks.h"

namespace tako {
namespace {

class ServiceCallbacksTest : public ::testing::Test {
protected:
    void SetUp() override { ServiceCallbacks::Clear(); }
    void TearDown() override { ServiceCallbacks::Clear(); }
};

TEST_F(ServiceCallbacksTest, DeliversInArrivalOrderOnlyWhenDrained) {
    std::vector<int> seen;
    // i is captured by value because the loop variable is gone by the time Drain runs the
    // callbacks.
    for (int i = 0; i < 5; ++i) ServiceCallbacks::Post([&seen, i] { seen.push_back(i); });
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(ServiceCallbacks::Drain(), 5);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(ServiceCallbacks::Drain(), 0);
}

TEST_F(ServiceCallbacksTest, CallbackPostedDuringDrainWaitsForNextDrain) {
    std::vector<std::string> seen;
    ServiceCallbacks::Post([&] {
        seen.push_back("a");
        ServiceCallbacks::Post([&] {
            seen.push_back("a2");
        });
        // A nested drain must not run anything.
        EXPECT_EQ(ServiceCallbacks::Drain(), 0);
    });
    ServiceCallbacks::Post([&] { seen.push_back("b"); });
    LogCapture capture;
    // The outer drain takes the two callbacks queued when it began and returns 2; a2, posted while
    // it runs, is the 1 that the following drain returns.
    EXPECT_EQ(ServiceCallbacks::Drain(), 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    // The refused nested Drain accounts for the one warning.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_EQ(ServiceCallbacks::Drain(), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "a2"}));
}

TEST_F(ServiceCallbacksTest, DelayedCallbacksKeepPostingOrderAmongDueOnes) {
    std::vector<std::string> seen;
    // In posting order these are due at drains 3, 2, 1 and 1. The second drain runs late2 before
    // second, because late2 was posted earlier even though it had to wait.
    ServiceCallbacks::PostAfterFrames(3, [&] { seen.push_back("late3"); });
    ServiceCallbacks::PostAfterFrames(2, [&] { seen.push_back("late2"); });
    ServiceCallbacks::PostAfterFrames(0, [&] { seen.push_back("now0"); });  // counts as the next drain
    ServiceCallbacks::Post([&] { seen.push_back("now"); });
    ServiceCallbacks::Drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"now0", "now"}));
    ServiceCallbacks::Post([&] { seen.push_back("second"); });
    ServiceCallbacks::Drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"now0", "now", "late2", "second"}));
    ServiceCallbacks::Drain();
    EXPECT_EQ(seen.back(), "late3");
    EXPECT_EQ(ServiceCallbacks::Pending(), 0u);
}

TEST_F(ServiceCallbacksTest, ThrowingCallbackIsLoggedAndOthersStillRun) {
    std::vector<int> seen;
    ServiceCallbacks::Post([&] { seen.push_back(1); });
    ServiceCallbacks::Post([] { throw std::runtime_error("sdk exploded"); });
    // An int is not a std::exception, so there is no type or message to report here.
    ServiceCallbacks::Post([] { throw 42; });
    ServiceCallbacks::Post([&] { seen.push_back(2); });
    LogCapture capture;
    // The engine's count is shared across the process, so the test compares the increase of 2 and
    // not the total.
    const int caughtBefore = Engine::Instance().CaughtExceptionCount();
    EXPECT_EQ(ServiceCallbacks::Drain(), 4);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    // Reported like any exception caught around game code: type and message, and counted, so a headless run
    // that fails on caught exceptions fails here too.
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "std::runtime_error: sdk exploded"));
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "unknown exception"));
    EXPECT_EQ(Engine::Instance().CaughtExceptionCount(), caughtBefore + 2);
}

TEST_F(ServiceCallbacksTest, PostsFromManyThreadsAllArriveOnTheDrainingThread) {
    constexpr int Threads = 8;
    constexpr int PerThread = 500;
    std::vector<std::vector<int>> perThread(Threads);
    const auto mainThread = std::this_thread::get_id();
    std::atomic<int> wrongThread{0};
    std::atomic<bool> stop{false};
    int delivered = 0;
    std::vector<std::thread> posters;
    for (int t = 0; t < Threads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < PerThread; ++i) {
                ServiceCallbacks::Post([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) ++wrongThread;
                    // Needs no lock: callbacks run on the draining thread alone, and the posting
                    // threads never touch these vectors.
                    perThread[t].push_back(i);
                });
            }
        });
    }
    // Drain concurrently with the posting, like frames going on while an SDK calls back.
    while (!stop) {
        delivered += ServiceCallbacks::Drain();
        if (delivered == Threads * PerThread) stop = true;
        std::this_thread::yield();
    }
    for (auto& poster : posters) poster.join();
    // The loop ends once 8 * 500 = 4000 callbacks are counted, so this drain should add nothing; a
    // callback delivered twice would push the total past 4000.
    delivered += ServiceCallbacks::Drain();
    EXPECT_EQ(delivered, Threads * PerThread);
    EXPECT_EQ(wrongThread, 0);
    for (int t = 0; t < Threads; ++t) {
        ASSERT_EQ(perThread[t].size(), static_cast<std::size_t>(PerThread));
        for (int i = 0; i < PerThread; ++i) EXPECT_EQ(perThread[t][i], i);  // each thread's order kept
    }
}

TEST_F(ServiceCallbacksTest, ClearDropsWaitingCallbacks) {
    int runs = 0;
    ServiceCallbacks::Post([&] { ++runs; });
    ServiceCallbacks::PostAfterFrames(4, [&] { ++runs; });
    EXPECT_EQ(ServiceCallbacks::Pending(), 2u);
    ServiceCallbacks::Clear();
    // Five drains go past the 4-frame delay, so a delayed callback that survived Clear would have
    // run by now.
    for (int i = 0; i < 5; ++i) ServiceCallbacks::Drain();
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace tako
