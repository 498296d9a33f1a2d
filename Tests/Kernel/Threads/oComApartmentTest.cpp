/*
 * Checks the counting of COM initialisations on a thread and the one reference that the init hook
 * takes and gives back.
 */
#include "Kernel/Threads/oComApartment.h"

#include <gtest/gtest.h>

#include <thread>

TEST(oComApartment, FirstInitialisationIsOkLaterOnesFalse)
{
    // COM is initialised per thread, so a new thread begins with a count of 0.
    std::thread oThread([] {
        EXPECT_EQ(oCoInitialize(), oComResultOk);
        EXPECT_EQ(oCoInitialize(), oComResultFalse);
        EXPECT_EQ(oGetComInitCount(), 2u);
        oCoUninitialize();
        oCoUninitialize();
        EXPECT_EQ(oGetComInitCount(), 0u);
        EXPECT_EQ(oCoInitialize(), oComResultOk);
        oCoUninitialize();
    });
    oThread.join();
}

TEST(oComApartment, HookOnInitialisedThreadTakesAndReleasesOneReference)
{
    ASSERT_EQ(oCoInitialize(), oComResultOk);
    oComInitHook(true);
    EXPECT_TRUE(oIsComInitialised());
    EXPECT_EQ(oGetComInitCount(), 2u);
    oComInitHook(false);
    // This answer follows the hook's reference, not the count, which is still 1.
    EXPECT_FALSE(oIsComInitialised());
    EXPECT_EQ(oGetComInitCount(), 1u);
    oCoUninitialize();
    // A stop without a successful start releases nothing.
    oComInitHook(false);
    EXPECT_EQ(oGetComInitCount(), 0u);
}
