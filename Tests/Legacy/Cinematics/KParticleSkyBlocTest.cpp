#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/CKParticleCinematicBloc.h"
#include "Legacy/Cinematics/CKSkyCinematicBloc.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Core/KLegacyTestObjects.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Effects/CSkyNodeFx.h"
#include "Tools/LegacyRecords/oLegacyCinematicRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Blocs of a scene updated in 0.02 s frames.
class KEffectBlocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KGetLegacyGameLayer().m_pfnFrameTime = [] { return 0.02f; };
        m_oTime.Init(nullptr);
        m_oTime.Start();
        m_oTime.Update();
    }
    void TearDown() override
    {
        m_oScene.UnlinkRunning();
        KGetLegacyGameLayer().m_pfnFrameTime = nullptr;
    }
    template<class TBloc>
    std::unique_ptr<TBloc> MakeBloc(std::uint32_t a_uOptions)
    {
        auto pBloc = std::make_unique<TBloc>();
        pBloc->m_pScene = &m_oScene;
        pBloc->m_u32Flags = IKCinematicElement::FlagUpdates | a_uOptions;
        return pBloc;
    }
    // Updates until the bloc left the running list (a_iMost + 1 when it
    // did not).
    int RunFrames(IKCinematicBloc& a_rBloc, int a_iMost)
    {
        for (int i = 1; i <= a_iMost; ++i)
        {
            m_oTime.Update();
            a_rBloc.Update(&m_oTime);
            if (!a_rBloc.HasFlag(IKCinematicElement::FlagRunning))
                return i;
        }
        return a_iMost + 1;
    }
    static bool Active(const CParticlesNodeFx& a_rEffect) { return a_rEffect.IsActive(); }

    CKCinematicScene m_oScene;
    CKTime m_oTime;
};
} // namespace

// Burst, timed, leave-running and plain blocs: when they end, which
// effects run meanwhile and after, and what a stop or a rewind leaves.
TEST_F(KEffectBlocTest, ParticleBlocsStartTheirEffectsAndStopThemAsTheirOptionsSay)
{
    using B = CKParticleCinematicBloc;
    struct SCase
    {
        std::uint32_t m_uOptions;
        bool m_bEndsAtStart;
        int m_iEndFrame;     // the update that ends it (11: still running)
        bool m_bRunAfterEnd; // the effects after it ended (or after 10 frames)
        bool m_bRunAfterStop; // and after a rewind
    };
    const SCase aCases[] = {
        {0, false, 11, true, false},
        {B::FlagTimed, false, 6, false, false}, // 0.1 s after the first update's clock
        {B::FlagBurst, true, 0, true, false},               // a stop still stops them
        {B::FlagBurst | B::FlagTimed, true, 0, true, false}, // the duration never does
        {B::FlagLeaveRunning, true, 0, true, true},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_uOptions);
        CParticlesNodeFx aoEffects[2];
        auto pBloc = MakeBloc<B>(r.m_uOptions);
        pBloc->m_vEffects = {&aoEffects[0], &aoEffects[1]};
        pBloc->m_fDuration = 0.1f;
        pBloc->Start();
        EXPECT_TRUE(Active(aoEffects[0]) && Active(aoEffects[1]));
        EXPECT_EQ(r.m_bEndsAtStart, pBloc->HasFlag(IKCinematicElement::FlagDone));
        EXPECT_EQ((r.m_uOptions & B::FlagBurst) != 0,
                  (aoEffects[0].m_uFlags & CParticlesNodeFx::FlagStartLocal) != 0);
        if (!r.m_bEndsAtStart)
            EXPECT_EQ(r.m_iEndFrame, RunFrames(*pBloc, 10));
        EXPECT_EQ(r.m_bRunAfterEnd, Active(aoEffects[0]));
        // Started again and stopped; then rewound after a new start.
        pBloc->Start();
        pBloc->Stop();
        EXPECT_EQ(r.m_bRunAfterStop, Active(aoEffects[1]));
        EXPECT_TRUE(pBloc->HasFlag(IKCinematicElement::FlagDone));
        pBloc->Start();
        pBloc->Rewind();
        EXPECT_EQ(r.m_bRunAfterStop, Active(aoEffects[1]));
        EXPECT_FLOAT_EQ(-1.0f, pBloc->m_fStartTime);
        m_oScene.UnlinkRunning();
    }
}

TEST_F(KEffectBlocTest, AParticleBlocLeavesDetachedEffectsAloneAndEndsWithoutEffects)
{
    CParticlesNodeFx oFree, oDetached;
    oDetached.m_uDetached = 1;
    auto pBloc = MakeBloc<CKParticleCinematicBloc>(CKParticleCinematicBloc::FlagBurst);
    pBloc->m_vEffects = {&oFree, nullptr, &oDetached};
    pBloc->Start();
    EXPECT_TRUE(Active(oFree));
    EXPECT_FALSE(Active(oDetached));
    // Marked for the local start all the same.
    EXPECT_TRUE(oDetached.m_uFlags & CParticlesNodeFx::FlagStartLocal);
    oDetached.SetActive(true);
    pBloc->m_u32Flags &= ~CKParticleCinematicBloc::FlagBurst;
    pBloc->Start();
    pBloc->Stop();
    EXPECT_FALSE(Active(oFree));
    EXPECT_TRUE(Active(oDetached));

    auto pEmpty = MakeBloc<CKParticleCinematicBloc>(0);
    pEmpty->Start();
    EXPECT_TRUE(pEmpty->HasFlag(IKCinematicElement::FlagDone));
    EXPECT_FALSE(m_oScene.IsInRunningList(pEmpty.get()));
}

TEST_F(KEffectBlocTest, ParticleRecordsReadTheirEffectsAndSaveThemBack)
{
    CParticlesNodeFx aoEffects[2];
    CSkyNodeFx oSky;
    KTestReader oReader;
    oReader.m_vObjects = {&aoEffects[0], &aoEffects[1], &oSky};
    oSLegacyBlocRecord oRecord;
    oSLegacyParticleBlocFields oFields;
    oFields.m_vuEffects = {0x101, 0x100};
    oFields.m_fDuration = 2.5f;
    oRecord.m_oLinks.m_uFlags = CKParticleCinematicBloc::FlagTimed;
    oRecord.m_vOwn = oLegacyParticleBlocFields(oFields);
    const std::vector<std::uint8_t> vBytes = oLegacyBlocData(oRecord);
    CKParticleCinematicBloc oBloc;
    {
        KMemBytes oIn(vBytes);
        oIn.m_oFile.SetReader(&oReader);
        oIn.m_oFile.SetRecordEnd(std::int64_t(vBytes.size()));
        ASSERT_EQ(1, oBloc.Load(&oIn.m_oFile, KSaveLevel));
    }
    EXPECT_EQ((std::vector<CParticlesNodeFx*>{&aoEffects[1], &aoEffects[0]}), oBloc.m_vEffects);
    EXPECT_FLOAT_EQ(2.5f, oBloc.m_fDuration);
    KTestWriter oWriter;
    oWriter.m_vObjects = oReader.m_vObjects;
    KMemBytes oOut({});
    oOut.m_oFile.SetWriter(&oWriter);
    oBloc.Save(&oOut.m_oFile, KSaveLevel);
    EXPECT_EQ(vBytes, oOut.Used());

    // A reference to the sky, and a count beyond the record, fail the load.
    struct SBad
    {
        std::vector<std::uint32_t> m_vuEffects;
        bool m_bCut;
    };
    for (const SBad& r : {SBad{{0x100, 0x102}, false}, SBad{{0x100, 0x101}, true}})
    {
        oFields.m_vuEffects = r.m_vuEffects;
        oRecord.m_vOwn = oLegacyParticleBlocFields(oFields);
        std::vector<std::uint8_t> vBad = oLegacyBlocData(oRecord);
        if (r.m_bCut)
            vBad.resize(vBad.size() - 8); // one reference and the duration missing
        KMemBytes oIn(vBad);
        oIn.m_oFile.SetReader(&oReader);
        oIn.m_oFile.SetRecordEnd(std::int64_t(vBad.size()));
        CKParticleCinematicBloc oOther;
        EXPECT_EQ(0, oOther.Load(&oIn.m_oFile, KSaveLevel)) << r.m_bCut;
    }
}

// A sky bloc's values at its start (blended or at once), held without a
// duration until a stop restores the defaults; a timed one restores by
// itself, blended back and hiding the sky as its options say.
TEST_F(KEffectBlocTest, SkyBlocsSetTheValuesAndRestoreTheDefaults)
{
    using B = CKSkyCinematicBloc;
    CSkyNodeFx oSky;
    oSky.m_uFlags |= CSGLeaf::FlagHidden;
    CSSkyCinematicValues& r = oSky.m_oCinematic;
    r.m_afDefault[0] = 0.25f;
    r.m_afDefault[1] = 0.75f;
    r.m_u16Steps = 9;
    auto pBloc = MakeBloc<B>(B::FlagBlendSecond);
    pBloc->m_pSky = &oSky;
    pBloc->m_fBlendSpeed = 3.0f;
    pBloc->m_afValues[0] = 2.0f;
    pBloc->m_afValues[1] = 5.0f;
    pBloc->m_fDuration = 0.1f;
    pBloc->Start();
    EXPECT_TRUE(r.m_uFlags & CSSkyCinematicValues::FlagActive);
    EXPECT_FALSE(oSky.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_EQ((std::vector<float>{2.0f, 5.0f, 2.0f, 0.0f, 0.0f, 1.0f, 3.0f, 10.0f}),
              (std::vector<float>{r.m_afTarget[0], r.m_afTarget[1], r.m_afCurrent[0], r.m_afCurrent[1],
                                  r.m_afBlend[0], r.m_afBlend[1], r.m_fBlendSpeed, r.m_fSecondSpeed}));
    EXPECT_EQ(11, RunFrames(*pBloc, 10)); // no duration without the option
    pBloc->Stop();
    EXPECT_EQ((std::vector<float>{0.25f, 0.75f, 0.25f, 0.75f, 1.0f, 1.0f}),
              (std::vector<float>{r.m_afTarget[0], r.m_afTarget[1], r.m_afCurrent[0], r.m_afCurrent[1],
                                  r.m_fBlendSpeed, r.m_fThirdSpeed}));
    EXPECT_EQ(0, r.m_u16Steps);
    EXPECT_TRUE(r.m_uFlags & CSSkyCinematicValues::FlagActive); // not hidden on restore

    // Timed, blended back and hidden: five frames of 0.02 s, then the restore.
    r = CSSkyCinematicValues{};
    r.m_afDefault[0] = 0.25f;
    pBloc->m_u32Flags = IKCinematicElement::FlagUpdates | B::FlagTimed | B::FlagBlendBack | B::FlagHideOnRestore;
    pBloc->Start();
    EXPECT_FLOAT_EQ(2.0f, r.m_afCurrent[0]);
    EXPECT_EQ(6, RunFrames(*pBloc, 10));
    EXPECT_FLOAT_EQ(0.25f, r.m_afTarget[0]);
    EXPECT_FLOAT_EQ(2.0f, r.m_afCurrent[0]); // blended back, not set
    EXPECT_FLOAT_EQ(1.0f, r.m_afBlend[0]);
    EXPECT_FLOAT_EQ(1.0f, r.m_afBlend[1]);
    EXPECT_FALSE(r.m_uFlags & CSSkyCinematicValues::FlagActive);
    EXPECT_TRUE(oSky.m_uFlags & CSGLeaf::FlagHidden);

    auto pNoSky = MakeBloc<B>(B::FlagTimed);
    pNoSky->Start();
    EXPECT_TRUE(pNoSky->HasFlag(IKCinematicElement::FlagDone));
    pNoSky->Rewind(); // nothing to restore
}

TEST_F(KEffectBlocTest, SkyRecordsReadTheirSkyAndSaveTheBaseOnly)
{
    CSkyNodeFx oSky;
    CParticlesNodeFx oParticles;
    KTestReader oReader;
    oReader.m_vObjects = {&oSky, &oParticles};
    oSLegacyBlocRecord oRecord;
    oSLegacySkyBlocFields oFields;
    oFields.m_uSky = 0x100;
    oFields.m_fBlendSpeed = 0.5f;
    oFields.m_afValues[1] = 4.0f;
    oFields.m_fDuration = 3.0f;
    oRecord.m_vOwn = oLegacySkyBlocFields(oFields);
    const std::vector<std::uint8_t> vBytes = oLegacyBlocData(oRecord);
    oRecord.m_vOwn.clear();
    const std::vector<std::uint8_t> vBase = oLegacyBlocData(oRecord);
    CKSkyCinematicBloc oBloc;
    {
        KMemBytes oIn(vBytes);
        oIn.m_oFile.SetReader(&oReader);
        oIn.m_oFile.SetRecordEnd(std::int64_t(vBytes.size()));
        ASSERT_EQ(1, oBloc.Load(&oIn.m_oFile, KSaveLevel));
        KMemBytes oOut({});
        oBloc.Save(&oOut.m_oFile, KSaveLevel);
        EXPECT_EQ(vBase, oOut.Used());
    }
    EXPECT_EQ(&oSky, oBloc.m_pSky);
    EXPECT_FLOAT_EQ(0.5f, oBloc.m_fBlendSpeed);
    EXPECT_FLOAT_EQ(4.0f, oBloc.m_afValues[1]);
    EXPECT_FLOAT_EQ(3.0f, oBloc.m_fDuration);
    // A particle effect in the sky's place, or a record cut short, fail.
    oFields.m_uSky = 0x101;
    oRecord.m_vOwn = oLegacySkyBlocFields(oFields);
    for (const bool bCut : {false, true})
    {
        std::vector<std::uint8_t> vBad = bCut ? vBytes : oLegacyBlocData(oRecord);
        if (bCut)
            vBad.pop_back();
        KMemBytes oIn(vBad);
        oIn.m_oFile.SetReader(&oReader);
        oIn.m_oFile.SetRecordEnd(std::int64_t(vBad.size()));
        CKSkyCinematicBloc oOther;
        EXPECT_EQ(0, oOther.Load(&oIn.m_oFile, KSaveLevel)) << bCut;
    }
}
