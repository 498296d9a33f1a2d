#pragma once

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KStartParams.h"
#include "Legacy/Scene/CRenderer.h"
#include "Legacy/Scene/DODezedid.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/KSceneLevelFile.h"
#include "Legacy/Scene/KSceneModule.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/Ui2d/IKNode2d.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A 2D node that records what it is told: "N<code>" for a notification,
// "R" for a render; it answers renders with m_bDraws.
class KNode2dProbe : public IKNode2d
{
public:
    static constexpr int ClassId = 40;

    int GetClassCategory() const override { return 13; }
    int GetClassId() const override { return ClassId; }
    void Notify(int a_iCode, void*) override { m_vSeen.push_back("N" + std::to_string(a_iCode)); }
    void GetRect(KRect2d* a_pOut) override { *a_pOut = KRect2d{m_fX, m_fY, m_fX, m_fY}; }
    void Scale(const float*) override {}
    bool Render(IKTime*) override
    {
        m_vSeen.push_back("R");
        return m_bDraws;
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> v;
        v.swap(m_vSeen);
        return v;
    }

    std::vector<std::string> m_vSeen;
    bool m_bDraws = true;
};

// Probes made through the factory (so that purges can destroy them).
inline KNode2dProbe* KNewProbe(std::uint8_t a_uKind = 0, std::uint8_t a_uFlags = 0)
{
    static const CKTClassRegistration<KNode2dProbe> s_oProbeRegistration(13, KNode2dProbe::ClassId);
    auto* p = dynamic_cast<KNode2dProbe*>(oGetLegacyFactory()->Create(13, KNode2dProbe::ClassId));
    p->SetKind(a_uKind);
    p->SetFlags(a_uFlags);
    return p;
}

// A started graphics module and renderer on a 320 x 240 window, published
// in the registry, with its 2D manager (the toolkit open on the overlay
// camera).
class KUi2dTest : public ::testing::Test, protected KSceneModule, protected KSceneLevelFile
{
protected:
    static void Ui2dWindow(int* a_piWidth, int* a_piHeight)
    {
        *a_piWidth = s_iWidth;
        *a_piHeight = s_iHeight;
    }
    void SetUp() override
    {
        oRestoreLegacyCore();
        KGetSceneGameLayer() = KSceneGameLayer{};
        KGetSceneGameLayer().m_pfnMainWindowSize = &Ui2dWindow;
        s_iWidth = 320;
        s_iHeight = 240;
        ASSERT_NO_FATAL_FAILURE(StartModule());
        m_pManager = m_pModule->GetRenderer()->GetManager2d();
        ASSERT_NE(nullptr, m_pManager);
    }
    void TearDown() override
    {
        // Level objects first: their brushes live in the toolkit's pools.
        m_pLoader.reset();
        StopModule();
        KGetSceneGameLayer() = KSceneGameLayer{};
    }


    static inline int s_iWidth = 320, s_iHeight = 240;
    CManager2d* m_pManager = nullptr;
};
