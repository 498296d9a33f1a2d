#include "oEntityCpntComputeTestKit.h"
#include "oEntityFlowTestKit.h"

#include "Engine/Entities/oCEntityCpntKeyController.h"
#include "Engine/Input/oInputKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace oKeyControllerTest
{
using oEntityComputeKit::oSComputeEntity;

// A frame: the key's state into the key table, the active actions updated
// (as the input module's step does), then the entity phases.
struct oSKeyEntity : oSComputeEntity
{
    float m_fKeyTime = 0.0f;
    // The modifier set the module derives from the modifier keys held.
    std::uint8_t m_uModifiersWhileDown = 0;
    void KeyFrame(std::uint32_t a_uKey, bool a_bDown)
    {
        m_fKeyTime += 0.02f;
        oInputSetKeyDown(a_uKey, a_bDown, 0.02f, m_fKeyTime);
        oInputSetModifiers(a_bDown ? m_uModifiersWhileDown : 0);
        oGetActiveInputActions().Update(0.02f, m_fKeyTime);
        Frame(0.02f);
    }
    ~oSKeyEntity() { oInputClearModifiers(); }
};
} // namespace oKeyControllerTest

using namespace oKeyControllerTest;

// The target follows stroke and release while the controller is active,
// by key (the default pad button, a modifier key, a code past the table).
TEST(oCEntityCpntKeyController, StrokeActivatesAndReleaseDeactivatesTheTarget)
{
    struct oSCase
    {
        std::uint32_t m_uSetting;
        std::uint32_t m_uPressed;
        std::uint8_t m_uModifiers;
        bool m_bDrives;
    };
    for (const oSCase& r : {oSCase{oCEntityCpntKeyControllerSettings::DefaultKey, 94, 0, true},
                            oSCase{75, 75, oSInputModifiers::Shift, true},
                            // 65536 + 94 must not wrap onto key 94.
                            oSCase{65536 + 94, 94, 0, false}})
    {
        SCOPED_TRACE(r.m_uSetting);
        oSKeyEntity o;
        o.m_uModifiersWhileDown = r.m_uModifiers;
        o.AddProbe("Target");
        auto* p = o.Add<oCEntityCpntKeyControllerSettings>("Keys");
        EXPECT_EQ(p->m_uKey, 94u);
        p->m_uKey = r.m_uSetting;
        oEntityFlowTestKit::Pick(p->m_oTargetPicker, "Target");
        o.Spawn();
        auto* pKeys = o.Named<oCEntityCpntKeyController>("Keys");
        oIEntityCpnt* pTarget = o.Named("Target");
        ASSERT_EQ(pKeys->GetTarget(), pTarget);
        EXPECT_EQ(pKeys->GetAction().GetKeyCode(0), r.m_bDrives ? r.m_uPressed : 0u);
        EXPECT_EQ(pKeys->GetAction().m_aKeys[0].m_oModifiers.m_uBits, r.m_bDrives ? r.m_uModifiers : 0u);
        EXPECT_FALSE(pKeys->GetAction().HasKey(1) || pKeys->GetAction().HasKey(2));
        // Not active: the key is not seen.
        o.KeyFrame(r.m_uPressed, true);
        o.KeyFrame(r.m_uPressed, false);
        EXPECT_FALSE(pTarget->IsActive());
        pKeys->RequestActivate();
        EXPECT_TRUE(pKeys->GetAction().IsActive());
        o.KeyFrame(r.m_uPressed, true);
        EXPECT_EQ(pTarget->IsActive(), r.m_bDrives);
        o.KeyFrame(r.m_uPressed, true);
        EXPECT_EQ(pTarget->IsActive(), r.m_bDrives);
        o.KeyFrame(r.m_uPressed, false);
        EXPECT_FALSE(pTarget->IsActive());
        // Switched off while the key is held: the target stays on.
        o.KeyFrame(r.m_uPressed, true);
        pKeys->RequestDeactivate();
        EXPECT_FALSE(pKeys->GetAction().IsActive());
        o.KeyFrame(r.m_uPressed, false);
        EXPECT_EQ(pTarget->IsActive(), r.m_bDrives);
    }
}

// A later controller on the same key goes above the first; neither masks,
// so both drive their targets. A masking action above them hides the key.
TEST(oCEntityCpntKeyController, PrioritiesStackAndAMaskingActionHidesTheKey)
{
    oSKeyEntity o;
    o.AddProbe("T1");
    o.AddProbe("T2");
    for (const char* pName : {"K1", "K2"})
    {
        auto* p = o.Add<oCEntityCpntKeyControllerSettings>(pName);
        oEntityFlowTestKit::Pick(p->m_oTargetPicker, pName[1] == '1' ? "T1" : "T2");
    }
    o.Spawn();
    auto* pK1 = o.Named<oCEntityCpntKeyController>("K1");
    auto* pK2 = o.Named<oCEntityCpntKeyController>("K2");
    pK1->RequestActivate();
    pK2->RequestActivate();
    EXPECT_GT(pK2->GetAction().m_uPriority, pK1->GetAction().m_uPriority);
    o.KeyFrame(94, true);
    EXPECT_TRUE(o.Named("T1")->IsActive());
    EXPECT_TRUE(o.Named("T2")->IsActive());
    o.KeyFrame(94, false);
    oSInputAction oMenu(94, oSInputModifiers());
    oMenu.SetMasksLower(true);
    oMenu.ActivateOnTop();
    o.KeyFrame(94, true);
    EXPECT_FALSE(o.Named("T1")->IsActive());
    EXPECT_FALSE(o.Named("T2")->IsActive());
    oMenu.Deactivate();
    o.KeyFrame(94, false);
    pK1->RequestDeactivate();
    pK2->RequestDeactivate();
}

TEST(oCEntityCpntKeyControllerSettings, StoredFormRoundTrips)
{
    oCEntityCpntKeyControllerSettings o;
    o.m_uKey = 28;
    oEntityFlowTestKit::Pick(o.m_oTargetPicker, "Door");
    const std::string sText = oEntityFlowTestKit::SaveText(o);
    oCEntityCpntKeyControllerSettings oBack;
    ASSERT_TRUE(oEntityFlowTestKit::LoadText(sText, oBack)) << sText;
    EXPECT_EQ(oBack.m_uKey, 28u);
    EXPECT_EQ(oEntityFlowTestKit::SaveText(oBack), sText);
}
