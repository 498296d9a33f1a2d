/*
 * Runs a plain int function on a thread object and checks the result, what a copy takes along, and
 * that a thread without a function refuses to start.
 */
#include "Engine/Resources/oCProcThread.h"

#include <gtest/gtest.h>

namespace
{
int PlusOne(int a_i)
{
    return a_i + 1;
}
} // namespace

TEST(oCProcThread, RunsItsFunctionOnItsThread)
{
    oCProcThread oThread(&PlusOne, 41);
    ASSERT_NE(nullptr, oThread.Start(oSThreadSettings()));
    EXPECT_EQ(0u, oThread.Join());
    // The result is read after Join, when the function has returned: 41 + 1 = 42.
    EXPECT_EQ(42, oThread.GetResult());
    // A copy takes the function and the argument, not the thread.
    const oCProcThread oCopy(oThread);
    EXPECT_EQ(&PlusOne, oCopy.GetFunction());
    EXPECT_EQ(41, oCopy.GetArgument());
    EXPECT_FALSE(oCopy.IsStarted());
}

TEST(oCProcThread, RefusesToStartWithoutAFunction)
{
    oCProcThread oThread;
    EXPECT_EQ(nullptr, oThread.Start(oSThreadSettings()));
    EXPECT_FALSE(oThread.IsStarted());
    EXPECT_EQ(0, oThread.GetArgument());
}
