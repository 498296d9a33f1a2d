/*
 * Exercises four cinematic bloc behaviours against a small in-memory scene: writing a bool member
 * through reflection, fading render settings, holding the physics world, and refusing bad start
 * times on load. Most tests create blocs through a fixture, set their fields, register the
 * cinematic, then call Start, Update and Stop by hand with explicit times, so no frame loop is
 * involved. The storage checks save a bloc, load it into a fresh one and save again, comparing
 * bytes so that a lost or altered field shows up.
 */
#include "ObjectCineBlocTestScene.h"

#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaAttribute.h"
#include "Common/Reflection/oIMetaConstraint.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Cinematics/Blocs/oServiceCineBlocs.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCRenderSettingsGo.h"
#include "Engine/Render/Pipeline/oMainRenderView.h"

#include <cstdint>
#include <limits>

using namespace oObjectCineBlocTest;

// A target with members of its own: bool and int attributes, a bool
// property and a bool attribute whose constraint turns every value false.
class oCValueSetTestGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCValueSetTestGo);

public:
    static constexpr std::uint32_t FlagId = 0x7E236001;
    static constexpr std::uint32_t CountId = 0x7E236002;
    static constexpr std::uint32_t LitId = 0x7E236003;
    static constexpr std::uint32_t GuardedId = 0x7E236004;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool GetLit() const { return m_bLit; }
    void SetLit(bool a_bLit) { m_bLit = a_bLit; }

    bool m_bFlag = false;
    std::int32_t m_iCount = 0;
    bool m_bLit = false;
    bool m_bGuarded = false;
};

namespace
{
// Accepts lets every value through, so the write is not refused; Apply then replaces the value in
// place. A bloc writing true therefore ends up storing false, which proves that constraints run on
// this path.
class oCFalseConstraint : public oIMetaConstraint
{
public:
    bool Accepts(const void*) const override { return true; }
    bool Apply(oCVariant& a_rValue) override
    {
        // Takes the variant as a bool without checking its type, so this constraint belongs only
        // on bool members.
        a_rValue.As<bool>() = false;
        return true;
    }
    void Describe(oCTString<char>&) const override {}
};
} // namespace

oMETA_CLASS_DEFINE_CONCRETE(oCValueSetTestGo, 0x7E236000, oCGameObject, oEMetaRoute::Virtual)

void oCValueSetTestGo::RegisterMembers(oCMetaClass*)
{
    using C = oCValueSetTestGo;
    // Attributes are reached by their byte offset in the object, while the property below goes
    // through its getter and setter. Registering both kinds lets the test cover both write paths.
    oCreateMetaAttribute<bool, C>(FlagId, "m_bFlag", oMETA_OFFSETOF(C, m_bFlag));
    oCreateMetaAttribute<std::int32_t, C>(CountId, "m_iCount", oMETA_OFFSETOF(C, m_iCount));
    oCreateMetaProperty<C>(LitId, oSStringRef("GetLit/SetLit"), &C::GetLit, &C::SetLit);
    oCreateMetaAttribute<bool, C>(GuardedId, "m_bGuarded", oMETA_OFFSETOF(C, m_bGuarded))
        ->AddConstraint(oMetaNew<oCFalseConstraint>());
}

TEST(oCCineBlocObjectValueSet, WritesABoolMemberOfTheTargetsOwnClassOnly)
{
    oSObjectScene f;
    auto* pTarget = f.Object<oCValueSetTestGo>("Target");
    auto* pBloc = f.Bloc<oCCineBlocObjectValueSet>();
    pBloc->m_pTargetGoPtr.SetPath(oSStringRef("scene:Target"));
    pBloc->m_bBoolValue = true;
    f.m_oCinematic.RegisterAll();
    // A bloc reporting no duration of its own still returns a short fixed length of 0.1, which is
    // why the first Stop below comes at that time.
    EXPECT_FLOAT_EQ(pBloc->GetDuration(), 0.1f);
    EXPECT_FALSE(pBloc->HasDuration());

    pBloc->m_uMetaMemberId = oCValueSetTestGo::FlagId;
    pBloc->Start(At(0.0f));
    pBloc->Stop(At(0.1f));
    EXPECT_TRUE(pTarget->m_bFlag) << "an attribute";
    pBloc->m_uMetaMemberId = oCValueSetTestGo::LitId;
    pBloc->Start(At(0.0f));
    EXPECT_TRUE(pTarget->m_bLit) << "a property";
    pBloc->m_uMetaMemberId = oCValueSetTestGo::GuardedId;
    // Set to true first, so that reading false afterwards can only come from a write. The bloc's
    // own value is still true here.
    pTarget->m_bGuarded = true;
    pBloc->Start(At(0.0f));
    EXPECT_FALSE(pTarget->m_bGuarded) << "the constrained value";
    // Not a bool: the int keeps every byte.
    pTarget->m_iCount = 0x12345678;
    // No byte of 0x12345678 is 0 or 1, so even a one-byte bool write over the int would change it
    // and be caught.
    pBloc->m_uMetaMemberId = oCValueSetTestGo::CountId;
    pBloc->Start(At(0.0f));
    EXPECT_EQ(pTarget->m_iCount, 0x12345678);
    // A member of no class of the target, or of a base class only: nothing.
    const bool bVisible = pTarget->IsVisible();
    // This id matches none of the four members registered above, so the lookup has to fail without
    // touching the object.
    pBloc->m_uMetaMemberId = 0x7E2360FF;
    pBloc->Start(At(0.0f));
    EXPECT_EQ(pTarget->IsVisible(), bVisible);
    // Without a target nothing happens.
    pBloc->m_pTargetGoPtr.SetPath(oSStringRef("scene:Nowhere"));
    pBloc->m_uMetaMemberId = oCValueSetTestGo::FlagId;
    // The first Start left this flag true. It is cleared so that a write to the earlier target
    // would be visible.
    pTarget->m_bFlag = false;
    pBloc->Start(At(0.0f));
    EXPECT_FALSE(pTarget->m_bFlag);

    oCCineBlocObjectValueSet oSaved;
    oSaved.m_bBoolValue = true;
    oSaved.m_uMetaMemberId = 0xABCDEF;
    oSaved.m_pTargetGoPtr.SetPath(oSStringRef("scene:Target"));
    const std::vector<uint8_t> vSaved = oSaveBinary(&oSaved);
    oCCineBlocObjectValueSet oBack;
    ASSERT_TRUE(oLoadBinary(vSaved, &oBack));
    EXPECT_TRUE(oBack.m_bBoolValue);
    EXPECT_EQ(oBack.m_uMetaMemberId, 0xABCDEFu);
    EXPECT_EQ(oSaveBinary(&oBack), vSaved);
}

namespace
{
// A main view, published as the engine does, over the object scene.
struct oSRenderScene : oSObjectScene
{
    // The view has to exist before it is published as the main one, since the pointer is handed
    // over by value of its current state.
    oSRenderScene()
    {
        oCreateGfxViewRef(m_pView);
        oSetMainRenderView(m_pView);
    }
    // Order matters: blocs unregister first so their users leave the view's stack, then the levels
    // unload, and the main view is cleared before the reference is released so that it does not
    // keep naming a view this fixture has let go.
    ~oSRenderScene()
    {
        m_oCinematic.UnregisterAll();
        EXPECT_TRUE(m_oScene.GetLevelManager().UnloadAll());
        oSetMainRenderView(nullptr);
        oCRefCountObject::ReleaseAndClear(&m_pView);
    }
    oCRenderPipelineSettingsStack& Stack() { return m_pView->GetPipeline()->GetSettingsStack(); }
    // Compares addresses, so another user with equal priority and weight does not count as a
    // match.
    bool Holds(const oCRenderPipelineSettingsUser& a_rUser)
    {
        for (const oCRenderPipelineSettingsUser* p : Stack().GetUsers())
            if (p == &a_rUser)
                return true;
        return false;
    }
    oCGfxView* m_pView = nullptr;
};
} // namespace

TEST(oCCineBlocRenderSettings, FadesTheUsersWeightInAndOutOfTheMainStack)
{
    oSRenderScene f;
    ASSERT_NE(f.m_pView, nullptr);
    auto* pFog = f.Object<oCRenderSettingsGo>("Fog");
    pFog->m_iPriority = 7;
    auto* pBloc = f.Bloc<oCCineBlocRenderSettings>();
    pBloc->m_fDuration = 2.0f;
    pBloc->m_fFadeIn = 0.5f;
    pBloc->m_fFadeOut = 0.5f;
    pBloc->m_vpSettings.AddPath(oSStringRef("scene:Fog"));
    pBloc->m_vpSettings.AddPath(oSStringRef("scene:Nowhere"));
    f.m_oCinematic.RegisterAll();
    f.m_oCinematic.PostGameRegisterAll();
    EXPECT_TRUE(pBloc->IsIgnoredOnSkip());
    oCTVector<oCVec2> vCurve;
    pBloc->BuildTimelineCurve(vCurve);
    ASSERT_EQ(vCurve.Count(), 4u);
    // With a duration of 2 and fades of 0.5, the full weight is reached at 0.5 and the fade out
    // begins at 2 - 0.5 = 1.5.
    EXPECT_EQ(vCurve[1].m_fX, 0.5f);
    EXPECT_EQ(vCurve[2].m_fX, 1.5f);
    EXPECT_EQ(vCurve[3].m_fY, 0.0f);

    pBloc->Start(At(0.0f));
    // One user is made per path, resolved or not, so user indices follow the order of the settings
    // list.
    ASSERT_EQ(pBloc->GetUserCount(), 2u);
    const oCRenderPipelineSettingsUser& rUser = pBloc->GetUser(0);
    EXPECT_EQ(rUser.m_pOwner, pFog);
    EXPECT_EQ(pBloc->GetUser(1).m_pOwner, nullptr) << "an object that does not resolve contributes nothing";
    struct oSRow
    {
        float m_fTime, m_fWeight;
    };
    // Expected weights: 0.25 / 0.5 = 0.5 while fading in, 1 on the plateau, (2 - 1.75) / 0.5 = 0.5
    // while fading out, and 0 at the end. Each row differs from the one before, so each update
    // must mark the stack dirty.
    for (const oSRow& r : {oSRow{0.25f, 0.5f}, oSRow{1.0f, 1.0f}, oSRow{1.75f, 0.5f}, oSRow{2.0f, 0.0f}})
    {
        // Cleared on each pass so that the flag checked below comes from this Update alone.
        f.Stack().ClearDirty();
        pBloc->Update(At(r.m_fTime));
        EXPECT_NEAR(rUser.m_fWeight, r.m_fWeight, 1e-6f) << r.m_fTime;
        EXPECT_TRUE(f.Stack().IsDirty()) << r.m_fTime;
        // Holds at weight 0 too: the user stays in the stack until the bloc stops or is
        // unregistered.
        EXPECT_TRUE(f.Holds(rUser));
        EXPECT_EQ(rUser.m_iPriority, 7);
        EXPECT_EQ(pBloc->GetUser(1).GetStack(), nullptr);
    }
    f.Stack().ClearDirty();
    pBloc->Update(At(2.0f));
    EXPECT_FALSE(f.Stack().IsDirty()) << "the same weight marks nothing";
    pBloc->Stop(At(2.0f));
    EXPECT_EQ(pBloc->GetUserCount(), 0u);
    EXPECT_FALSE(f.Stack().GetUsers().Count() != 0 && f.Holds(rUser));

    // No fades: 1 from the first update to the last; overlapping fades: the
    // fade out wins past the end less it.
    pBloc->m_fFadeIn = pBloc->m_fFadeOut = 0.0f;
    // Zero-length fades leave no ramp at either boundary, so even the end time gives 1, where the
    // 0.5 fade gave 0.
    EXPECT_EQ(pBloc->GetWeight(0.0f), 1.0f);
    EXPECT_EQ(pBloc->GetWeight(2.0f), 1.0f);
    pBloc->m_fFadeIn = pBloc->m_fFadeOut = 1.5f;
    // The fade out starts at 2 - 1.5 = 0.5. At 1.0 both ramps meet: 1 / 1.5 and (2 - 1) / 1.5 are
    // each 2/3. At 0.25 only the fade in applies, giving 0.25 / 1.5 = 1/6.
    EXPECT_NEAR(pBloc->GetWeight(1.0f), 2.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(pBloc->GetWeight(0.25f), 1.0f / 6.0f, 1e-6f);

    // Unregistered while running: the users leave the stack.
    pBloc->Start(At(0.0f));
    pBloc->Update(At(1.0f));
    // One rather than two, because the path that does not resolve never joins the stack.
    ASSERT_EQ(f.Stack().GetUsers().Count(), 1u);
    f.m_oCinematic.UnregisterAll();
    EXPECT_EQ(f.Stack().GetUsers().Count(), 0u);
    EXPECT_EQ(pBloc->GetUserCount(), 0u);
}

TEST(oCCineBlocRenderSettings, StoredFormKeepsFadesAndTheList)
{
    oCCineBlocRenderSettings oSaved;
    oSaved.m_fDuration = 3.0f;
    oSaved.m_fFadeIn = 0.25f;
    oSaved.m_fFadeOut = 0.75f;
    oSaved.m_vpSettings.AddPath(oSStringRef("level:A"));
    oSaved.m_vpSettings.AddPath(oSStringRef("scene:B"));
    const std::vector<uint8_t> vSaved = oSaveBinary(&oSaved);
    oCCineBlocRenderSettings oBack;
    ASSERT_TRUE(oLoadBinary(vSaved, &oBack));
    EXPECT_EQ(oBack.m_fFadeOut, 0.75f);
    ASSERT_EQ(oBack.m_vpSettings.Count(), 2u);
    EXPECT_STREQ(oBack.m_vpSettings[1].GetPath().GetText(), "scene:B");
    // Loaded paths must belong to the bloc that now holds them, not to the one that was saved.
    EXPECT_EQ(oBack.m_vpSettings[1].GetOwner(), &oBack);
    EXPECT_EQ(oSaveBinary(&oBack), vSaved);
    oCCineBlocRenderSettings oCopy(oBack);
    EXPECT_EQ(oSaveBinary(&oCopy), vSaved);
}

// Overlapping sleeps are counted: the world steps again at the last stop.
TEST(oCPreventPhysicWorldUpdateCineBloc, OverlappingSleepsResumeAtTheLastStop)
{
    oSObjectScene f;
    oCBulletWorld oWorld;
    // The scene only borrows this local world, so the pointer has to be reset before the test
    // ends.
    f.m_oScene.m_pPhysicWorld = &oWorld;
    auto* pFirst = f.Bloc<oCPreventPhysicWorldUpdateCineBloc>();
    auto* pSecond = f.Bloc<oCPreventPhysicWorldUpdateCineBloc>();
    f.m_oCinematic.RegisterAll();
    pFirst->Start(At(0.0f));
    EXPECT_EQ(pFirst->GetPausedWorld(), &oWorld);
    EXPECT_FALSE(oWorld.IsEnabled());
    pSecond->Start(At(0.0f));
    // Two holds drop to one here, which keeps the world stopped; the second Stop brings the count
    // to zero.
    pFirst->Stop(At(1.0f));
    EXPECT_FALSE(oWorld.IsEnabled()) << "the second still sleeps";
    pSecond->Stop(At(1.0f));
    EXPECT_TRUE(oWorld.IsEnabled());
    // A start again without a stop holds once; unregistering lets go.
    oWorld.SetEnabled(false);
    pFirst->Start(At(0.0f));
    pFirst->Start(At(0.0f));
    // The repeated Start must not add a second hold, or a single release would leave the world
    // stopped for good.
    EXPECT_EQ(oWorld.GetSteppingHolds(), 1u);
    f.m_oCinematic.UnregisterAll();
    EXPECT_EQ(oWorld.GetSteppingHolds(), 0u);
    EXPECT_TRUE(oWorld.IsEnabled()) << "set again whatever it was before";
    // The world is declared after the fixture and so is destroyed before it; clearing the pointer
    // keeps the scene's teardown from seeing a dead world. It also sets up the case below.
    f.m_oScene.m_pPhysicWorld = nullptr;
    // Without a world nothing is held.
    pFirst->Start(At(0.0f));
    EXPECT_EQ(pFirst->GetPausedWorld(), nullptr);
    pFirst->Stop(At(0.0f));
}

// A stored start that is no number is refused and the bloc kept: a NaN
// start breaks the ordering of a cinematic's blocs (its sort), so a save
// of the loaded cinematic would not load back to the same bytes.
TEST(oICineBloc, AStartTimeThatIsNoNumberIsRefused)
{
    oCPreventPhysicWorldUpdateCineBloc oSaved;
    oSaved.m_fStartTime = 1.25f;
    oSaved.m_fDuration = 3.0f;
    const std::vector<uint8_t> vSaved = oSaveBinary(&oSaved);
    for (float fBad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        // Each pass starts from the intact bytes, so the start value 1.25 is there to be replaced.
        // The duration of 3 differs from it and cannot be mistaken for it.
        std::vector<uint8_t> v = vSaved;
        oCBinaryFileBuilder oStart, oBad;
        oStart.Float(1.25f);
        oBad.Float(fBad);
        oCameraCineBlocTest::Splice(v, oStart, oBad);
        oCPreventPhysicWorldUpdateCineBloc oTarget;
        // Differs from the stored 1.25, so finding 0.5 afterwards shows that the refused load left
        // the field alone.
        oTarget.m_fStartTime = 0.5f;
        EXPECT_FALSE(oLoadBinary(v, &oTarget)) << fBad;
        EXPECT_EQ(oTarget.m_fStartTime, 0.5f);
    }
    // The unaltered bytes still load, so the refusals above come from the replaced value and not
    // from the data around it.
    oCPreventPhysicWorldUpdateCineBloc oBack;
    ASSERT_TRUE(oLoadBinary(vSaved, &oBack));
    EXPECT_EQ(oBack.m_fStartTime, 1.25f);
}
