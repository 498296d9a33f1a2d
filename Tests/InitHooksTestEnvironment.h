// The start-up a test process needs before its tests, as the application
// does it: the init hooks run (meta classes, registrations) before the first
// test and are stopped after the last. A process that also needs a service
// started after the hooks (the resource manager, say) passes it as a_pAfterStart.
#pragma once

#include "Kernel/Threads/oSInitHook.h"

#include <gtest/gtest.h>

class oCInitHooksTestEnvironment : public ::testing::Environment
{
public:
    explicit oCInitHooksTestEnvironment(void (*a_pAfterStart)() = nullptr)
        : m_pAfterStart(a_pAfterStart)
    {
    }
    void SetUp() override
    {
        oSortInitHooks();
        oRunInitHooks(true);
        if (m_pAfterStart)
            m_pAfterStart();
    }
    void TearDown() override { oRunInitHooks(false); }

private:
    void (*m_pAfterStart)();
};
