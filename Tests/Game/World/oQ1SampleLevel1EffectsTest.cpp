// The sample's placed effects of level 1, as the sample writer adds them to
// the level: each instance names a description of the level that passes the
// data check and plays on start, each description's control bloc drives the
// one effect of its list, the sparks are drawn by the trail particle
// renderer and the beam's far end reaches the top of its second post.
#include "Tools/SampleData/oSampleLevel1Effects.h"

#include "Common/Files/oISerializable.h"
#include "Engine/Render/Resources/Meshes/oCStaticMeshGO.h"
#include "Engine/Vfx/Beams/oC3dBeamEmitter.h"
#include "Engine/Vfx/Effects/oCVFxGo.h"
#include "Engine/Vfx/Effects/oCVFxSettingsGo.h"
#include "Engine/Vfx/Effects/oCVfxCineBlocs.h"
#include "Engine/Vfx/Effects/oCVisualEffectKinds.h"
#include "Engine/Vfx/Trails/oC3dTrailParticleRenderer.h"
#include "Engine/World/Levels/oCGameLevel.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct oSInstanceCase
{
    const char* m_pszInstance;
    const char* m_pszSettings;
    const char* m_pszEffect;
    oIMetaClass* (*m_pfnKind)();
};

const oSInstanceCase s_aInstances[] = {
    {"Torch", "TorchFx", "Flames", &oCVisualEffectParticleSetting::GetStaticMetaClass},
    {"Sparks", "SparksFx", "Trail Fx", &oCVisualEffectParticleSetting::GetStaticMetaClass},
    {"Beam", "BeamFx", "Beam", &oCVisualEffectBeamSetting::GetStaticMetaClass},
};
} // namespace

TEST(oSampleLevel1Effects, EachInstancePlaysADescriptionThatDrivesItsEffect)
{
    oCGameLevel oLevel;
    oSampleAddLevel1Effects(oLevel);
    for (const oSInstanceCase& rCase : s_aInstances)
    {
        SCOPED_TRACE(rCase.m_pszInstance);
        auto* pInstance = dynamic_cast<oCVFxGo*>(oLevel.FindGoByName(oCString(rCase.m_pszInstance)));
        ASSERT_NE(pInstance, nullptr);
        EXPECT_TRUE(pInstance->m_bPlayOnStart);
        EXPECT_EQ(std::string(pInstance->m_pSettings.GetPath().c_str()), rCase.m_pszSettings);
        auto* pSettings = dynamic_cast<oCVFxSettingsGo*>(oLevel.FindGoByName(oCString(rCase.m_pszSettings)));
        ASSERT_NE(pSettings, nullptr);
        oSCheckReport oReport;
        pSettings->CheckData(0, oReport);
        EXPECT_EQ(oReport.GetEntries().Count(), 0u);
        const oCScheduledVfxSettings& rVfx = pSettings->m_oVfxSettings;
        EXPECT_TRUE(rVfx.m_bLoop);
        ASSERT_EQ(rVfx.m_oSetting.GetCount(), 1u);
        const oIVisualEffectSetting* pEffect = rVfx.m_oSetting.Get(0);
        EXPECT_EQ(pEffect->GetMetaClass(), rCase.m_pfnKind());
        EXPECT_EQ(std::string(pEffect->m_sName.c_str()), rCase.m_pszEffect);
        ASSERT_EQ(rVfx.m_oCine.GetBlocs().Count(), 1u);
        auto* pBloc = dynamic_cast<oCVfxControlCineBloc*>(rVfx.m_oCine.GetBlocs()[0]);
        ASSERT_NE(pBloc, nullptr);
        EXPECT_EQ(std::string(pBloc->m_sVfxName.c_str()), rCase.m_pszEffect);
        // The bloc lasts the whole timeline: the effect never stops between
        // loops.
        EXPECT_FLOAT_EQ(pBloc->GetEndTime(), rVfx.m_oCine.GetDuration());
        EXPECT_FLOAT_EQ(pBloc->GetDuration(), rVfx.m_oCine.GetDuration());
    }

    auto* pSparks = static_cast<const oCVisualEffectParticleSetting*>(
        static_cast<oCVFxSettingsGo*>(oLevel.FindGoByName(oCString("SparksFx")))->m_oVfxSettings.m_oSetting.Get(0));
    ASSERT_EQ(pSparks->m_oEffectSetting.m_oRenderers.GetCount(), 1u);
    EXPECT_EQ(pSparks->m_oEffectSetting.m_oRenderers.GetSettings(0)->GetMetaClass(),
              oC3dTrailParticleRendererSettings::GetStaticMetaClass());
}

// The beam runs from its instance to the target no one sets (the origin);
// its end offset, turned by the frame the emitter builds there, must land
// the end on the top of the second post, and with no tangents the inner
// points lie on the ends.
TEST(oSampleLevel1Effects, TheBeamJoinsTheTopsOfItsTwoPosts)
{
    oCGameLevel oLevel;
    oSampleAddLevel1Effects(oLevel);
    auto* pInstance = dynamic_cast<oCVFxGo*>(oLevel.FindGoByName(oCString("Beam")));
    auto* pSettings = dynamic_cast<oCVFxSettingsGo*>(oLevel.FindGoByName(oCString("BeamFx")));
    auto* pFirst = dynamic_cast<oCStaticMeshGO*>(oLevel.FindGoByName(oCString("BeamPost1")));
    auto* pSecond = dynamic_cast<oCStaticMeshGO*>(oLevel.FindGoByName(oCString("BeamPost2")));
    ASSERT_TRUE(pInstance && pSettings && pFirst && pSecond);
    auto* pBeam = static_cast<const oCVisualEffectBeamSetting*>(pSettings->m_oVfxSettings.m_oSetting.Get(0));
    ASSERT_EQ(pBeam->m_oEffectSetting.m_oEmitters.GetCount(), 1u);
    auto* pDirect = dynamic_cast<const oC3dBeamEmitterSettings*>(pBeam->m_oEffectSetting.m_oEmitters.GetSettings(0));
    ASSERT_NE(pDirect, nullptr);
    ASSERT_EQ(pBeam->m_oEffectSetting.m_oRenderers.GetCount(), 1u);

    auto Top = [](oCStaticMeshGO& a_rPost) { return a_rPost.GetPosition() + oCVec3(0.0f, a_rPost.GetScale().m_fY, 0.0f); };
    const oCVec3 v3Start = pInstance->GetPosition();
    EXPECT_LT((v3Start - Top(*pFirst)).Length(), 1e-4f);
    const oSBeamLookFrame oEnd = oSBeamLookFrame::Of(v3Start * (1.0f / v3Start.Length()));
    const oCVec3 v3End = oEnd(pDirect->m_v3EndOffset);
    EXPECT_LT((v3End - Top(*pSecond)).Length(), 1e-4f) << v3End.m_fX << " " << v3End.m_fY << " " << v3End.m_fZ;
    EXPECT_FALSE(pDirect->m_bUseNodeOrientation);
    EXPECT_EQ(pDirect->m_v3StartOffset.Length(), 0.0f);
    EXPECT_EQ(pDirect->m_v3StartTangent.Length(), 0.0f);
    EXPECT_EQ(pDirect->m_v3EndTangent.Length(), 0.0f);
}
