#pragma once

#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/KInputTestHelpers.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"

#include <gtest/gtest.h>

// Three coordinates of a camera vector within a tolerance.
inline void KExpectCameraVector(const GfxVector3& a_rV, float a_fX, float a_fY, float a_fZ, float a_fTolerance = 1e-3f)
{
    EXPECT_NEAR(a_fX, a_rV.x, a_fTolerance);
    EXPECT_NEAR(a_fY, a_rV.y, a_fTolerance);
    EXPECT_NEAR(a_fZ, a_rV.z, a_fTolerance);
}

// The input module with a "Camera" map of eight analog actions whose values
// a scripted bridge gives; Set writes the values and refreshes the module.
class KCameraInputRig
{
public:
    KCameraInputRig()
    {
        KGetLegacyGameLayer().m_pInputBridge = &m_oBridge;
        m_oInput.Init(nullptr);
        oSLegacyInputConfig oConfig;
        oConfig.m_vDictionaries = {"Camera"};
        oConfig.m_uGroups = 1;
        oConfig.m_vGroupActions = {{}};
        oConfig.m_vGroupCombos = {{}};
        oConfig.m_vCells = {{{8, 0}}};
        for (std::uint8_t i = 0; i < 8; ++i)
        {
            oSLegacyInputAction oAction;
            oAction.m_aBindings[0] = {1, std::uint8_t(10 + i), 0};
            oAction.m_uContinuous = 1;
            oAction.m_uFilterKind = 2;
            oAction.m_vParameters = {0};
            oConfig.m_vActions.push_back(oAction);
            oConfig.m_vGroupActions[0].push_back(i);
        }
        KMemBytes oBytes(oLegacyInputConfigData(oConfig));
        m_iLoaded = m_oInput.LoadConfiguration(&oBytes.m_oFile);
        m_oInput.SetMappingEnabled(0, 1);
    }
    ~KCameraInputRig()
    {
        m_oInput.Shutdown();
        KGetLegacyGameLayer().m_pInputBridge = nullptr;
    }
    // The action values from now on (the others 0).
    void Set(std::initializer_list<std::pair<int, int>> a_oValues)
    {
        m_oBridge.m_oValues.clear();
        for (const auto& r : a_oValues)
            m_oBridge.m_oValues[{0, r.first}] = r.second;
        m_oInput.BeginFrame(nullptr);
    }
    const CKInputDico* Map() { return KFindCameraInput(&m_oInput); }

    KTestInputBridge m_oBridge;
    CKInput m_oInput;
    int m_iLoaded = 0;
};
