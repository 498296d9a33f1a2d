#pragma once

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KStartParams.h"
#include "Legacy/Scene/DODezedid.h"

#include <gtest/gtest.h>

// The graphics module the factory makes, started on a 320 x 240, 32-bit
// screen with its renderer and published in the registry (a fixture derives
// from it beside ::testing::Test).
class KSceneModule
{
protected:
    // In SetUp: ASSERT_NO_FATAL_FAILURE(StartModule()).
    void StartModule()
    {
        m_oParams.m_uScreenWidth = 320;
        m_oParams.m_uScreenHeight = 240;
        m_oParams.m_uColorDepth = 32;
        m_pModule = dynamic_cast<DODezedid*>(oGetLegacyFactory()->Create(0, 2));
        ASSERT_NE(nullptr, m_pModule);
        ASSERT_EQ(1, m_pModule->Init(&m_oParams));
        ASSERT_TRUE(m_pModule->CreateRenderer(&m_oParams));
        oGetLegacyYellowPages()->SetGraphicsModule(m_pModule);
    }
    // Out of the registry, shut down and destroyed (nothing without one).
    void StopModule()
    {
        oGetLegacyYellowPages()->SetGraphicsModule(nullptr);
        if (m_pModule)
        {
            m_pModule->Shutdown();
            oGetLegacyFactory()->Destroy(m_pModule);
        }
        m_pModule = nullptr;
    }

    KStartParams m_oParams;
    DODezedid* m_pModule = nullptr;
};
