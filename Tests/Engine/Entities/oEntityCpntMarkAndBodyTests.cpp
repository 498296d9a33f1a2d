/*
 * Checks the component that marks navigation areas, the two basic body components, and the storing
 * and loading of a whole set of component kinds. Mark requests go to a recording navigation
 * context in the scene, so flags, areas and order can be compared without a navigation mesh. The
 * bodies are built, copied and destroyed through their meta class callbacks in raw storage, and
 * timed impulses are followed until they expire. The last test saves settings as text, loads them
 * into a game object, spawns it and runs it. A context is added before activation and removed
 * before it is destroyed.
 */
#include "oEntityCpntComputeTestKit.h"

#include "Engine/Entities/oCEntityCpntBasicDynamic.h"
#include "Engine/Entities/oCEntityCpntBasicMove.h"
#include "Engine/Entities/oCEntityCpntDetourMarkArea.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace oEntityComputeKit;
using oEType = oCEntityValueUnion::oEType;

namespace oMarkAndBodyTest
{
// A navigation context that keeps the mark requests it is given.
class oCMarkRecorder : public oCDetourSceneContext
{
public:
    // The request is stored by value, so earlier marks can still be compared after later ones; the
    // requester is kept only as an address. The base class is not called.
    void SubmitMarkRequest(const void* a_pRequester, const oSDetourMarkRequest& a_rRequest) override
    {
        m_vpRequesters.push_back(a_pRequester);
        m_vRequests.push_back(a_rRequest);
    }
    std::vector<const void*> m_vpRequesters;
    std::vector<oSDetourMarkRequest> m_vRequests;
};

struct oSMarkEntity : oSComputeEntity
{
    // The context joins the scene here, before a test spawns or activates anything, because
    // activation already submits a mark. The six sizes become 10 to 15, distinct values that would
    // show a swapped or dropped element.
    oSMarkEntity(std::uint8_t a_u8Base, std::uint8_t a_u8Area, std::uint8_t a_u8AreaMask = 0xFF)
    {
        m_oScene.AddContext(&m_oNavigation);
        AddConstant("Toggle", oCEntityValueUnion(false));
        m_pSettings = Add<oCEntityCpntDetourMarkAreaSettings>("Mark");
        m_pSettings->m_u8BaseFlags = a_u8Base;
        m_pSettings->m_u8Area = a_u8Area;
        m_pSettings->m_u8AreaMask = a_u8AreaMask;
        m_pSettings->m_u8ShapeKind = 2;
        for (std::uint32_t i = 0; i < 6; ++i)
            m_pSettings->m_au32Size[i] = 10 + i;
        m_pSettings->m_oToggle =
            SourcePicker("Toggle", oEntityValueOutputIdOf(oEType::Bool), oCEntityValueUnion(false));
    }
    // m_oNavigation is destroyed before the base part that holds the scene, so the scene has to
    // let go of it here or it would be left with a dangling pointer.
    ~oSMarkEntity() { m_oScene.RemoveContext(&m_oNavigation); }
    void Toggle(bool a_b) { Named<oCEntityCpntConstantValue>("Toggle")->PushValue(oCEntityValueUnion(a_b)); }

    oCMarkRecorder m_oNavigation;
    oCEntityCpntDetourMarkAreaSettings* m_pSettings = nullptr;
};
} // namespace oMarkAndBodyTest

using namespace oMarkAndBodyTest;

// The inverse is taken within six flag bits: 0x05 becomes 0x3F ^ 0x05 = 0x3A, not 0xFA.
TEST(oCEntityCpntDetourMarkArea, MarksTheBaseFlagsOrTheirInverseOncePerChangeOfState)
{
    oSMarkEntity o(0x05, 7);
    o.Spawn(oCVec3(1.0f, 2.0f, 3.0f));
    auto* pMark = o.Named<oCEntityCpntDetourMarkArea>("Mark");
    oSRecorder oState;
    oState.Listen(pMark->m_oStateOutput);
    pMark->RequestActivate();
    EXPECT_TRUE(pMark->IsInPhase(oIEntityCpnt::oEPhase::Post));
    ASSERT_EQ(o.m_oNavigation.m_vRequests.size(), 1u);
    // This reference points into the recorder's vector and may dangle as soon as another request
    // is added, so it is read only before the next frame or toggle.
    const oSDetourMarkRequest& rFirst = o.m_oNavigation.m_vRequests[0];
    EXPECT_EQ(o.m_oNavigation.m_vpRequesters[0], pMark);
    EXPECT_EQ(rFirst.m_u16Kind, 1u);
    EXPECT_EQ(rFirst.m_u8ShapeKind, 2u);
    EXPECT_EQ(rFirst.m_u8Flags, 0x05u);
    EXPECT_EQ(rFirst.m_u8Area, 7u);
    EXPECT_EQ(rFirst.m_au32Size[5], 15u);
    ExpectVec3(rFirst.m_m4Transform.GetTranslation(), oCVec3(1.0f, 2.0f, 3.0f), "transform");
    EXPECT_EQ(oState.Bools(), (std::vector<bool>{false}));

    // The same state submits nothing; each change one mark.
    o.Frame(0.02f);
    EXPECT_EQ(o.m_oNavigation.m_vRequests.size(), 1u);
    o.Toggle(true);
    // The toggle only changes the input; the component picks it up when a frame runs, and that is
    // when the mark is submitted.
    o.Frame(0.02f);
    ASSERT_EQ(o.m_oNavigation.m_vRequests.size(), 2u);
    EXPECT_EQ(o.m_oNavigation.m_vRequests[1].m_u8Flags, 0x3Au);
    o.Frame(0.02f);
    EXPECT_EQ(o.m_oNavigation.m_vRequests.size(), 2u);
    // The state output follows the same rule as the marks: one value at activation, one for the
    // change, none for the frames in between.
    EXPECT_EQ(oState.Bools(), (std::vector<bool>{false, true}));
    // Forcing submits again (a navigation context that came later).
    pMark->OnNavigationContextAvailable();
    ASSERT_EQ(o.m_oNavigation.m_vRequests.size(), 3u);
    EXPECT_EQ(o.m_oNavigation.m_vRequests[2].m_u8Flags, 0x3Au);
    o.Toggle(false);
    o.Frame(0.02f);
    ASSERT_EQ(o.m_oNavigation.m_vRequests.size(), 4u);
    EXPECT_EQ(o.m_oNavigation.m_vRequests[3].m_u8Flags, 0x05u);
    EXPECT_FALSE(pMark->GetState());
}

// The loaded area is 0x36 and the settings' mask 0x0C, so a state change marks 0x36 & 0x0C = 0x04.
// Areas passed in are cut by the loaded one instead: 0x1F & 0x36 = 0x16 and 0xF0 & 0x36 = 0x30.
// Activation and reset use 0x36 whole. The flags alternate between 0x0F and its six-bit inverse
// 0x30.
TEST(oCEntityCpntDetourMarkArea, AreasAreMaskedAsEachOperationSays)
{
    oSMarkEntity o(0x0F, 0x36, 0x0C);
    o.Spawn();
    auto* pMark = o.Named<oCEntityCpntDetourMarkArea>("Mark");
    pMark->RequestActivate();
    // No frame is run in this test, so the toggle input adds no marks and the five requests come
    // from activation and these four calls alone.
    pMark->SetState(true, false);
    pMark->MarkBase(0x1F);
    pMark->MarkInverse(0xF0);
    pMark->Reset();
    struct oSMark
    {
        std::uint8_t m_u8Flags;
        std::uint8_t m_u8Area;
    } const aExpected[] = {
        {0x0F, 0x36}, // activation: the loaded area
        {0x30, 0x04}, // a state: masked by the settings' mask
        {0x0F, 0x16}, // given areas: masked by the loaded one
        {0x30, 0x30},
        {0x0F, 0x36}, // reset
    };
    ASSERT_EQ(o.m_oNavigation.m_vRequests.size(), std::size(aExpected));
    for (std::size_t i = 0; i < std::size(aExpected); ++i)
    {
        EXPECT_EQ(o.m_oNavigation.m_vRequests[i].m_u8Flags, aExpected[i].m_u8Flags) << i;
        EXPECT_EQ(o.m_oNavigation.m_vRequests[i].m_u8Area, aExpected[i].m_u8Area) << i;
    }
    // The reset leaves the state false; MarkBase and MarkInverse did not touch it.
    EXPECT_FALSE(pMark->GetState());
    // Without a navigation context nothing is submitted.
    o.m_oScene.RemoveContext(&o.m_oNavigation);
    pMark->SetState(true, true);
    EXPECT_EQ(o.m_oNavigation.m_vRequests.size(), std::size(aExpected));
    // Put back so that the fixture's destructor finds a registered context to remove.
    o.m_oScene.AddContext(&o.m_oNavigation);
}

TEST(oCEntityCpntBasicBodies, MetaClassesBuildAndCopyThemInPlace)
{
    // Dynamic: default in place, zero; a copy takes vectors and listeners.
    {
        oIMetaClass* pClass = oCEntityCpntBasicDynamic::GetStaticMetaClass();
        auto* pMeta = static_cast<oCMetaClass*>(pClass);
        alignas(oCEntityCpntBasicDynamic) unsigned char aStorage[sizeof(oCEntityCpntBasicDynamic)];
        // The pattern makes the zero checks below meaningful: a member the constructor left unset
        // would read as 0xCD bytes, not as zero by luck.
        std::memset(aStorage, 0xCD, sizeof aStorage);
        // Null storage is passed through as a null result, with nothing constructed.
        EXPECT_EQ(pMeta->GetConstructCallback()(nullptr), nullptr);
        auto* pBody = static_cast<oCEntityCpntBasicDynamic*>(pMeta->GetConstructCallback()(aStorage));
        EXPECT_EQ(pBody->GetSettings(), nullptr);
        EXPECT_FALSE(pBody->m_oForces.HasModifiers());
        EXPECT_EQ(pBody->m_oGravity.m_v3Value, oCVec3());
        EXPECT_EQ(pBody->m_oInstantImpulses.m_v3Value, oCVec3());
        EXPECT_FALSE(pBody->m_bGrounded);
        EXPECT_EQ(pBody->m_au32GroundState[1], 0u);
        EXPECT_EQ(pBody->m_aOutputs[3].Count(), 0u);
        pBody->m_oGravity.m_v3Value = oCVec3(0.0f, -10.0f, 0.0f);
        pBody->m_oForceRatio.m_oValue.SetFloat(0.5f);
        alignas(oCEntityCpntBasicDynamic) unsigned char aCopy[sizeof(oCEntityCpntBasicDynamic)];
        // The destination comes first and the source second. The source has just been given values
        // that differ from the defaults, so a copy that merely default-constructs would fail.
        pMeta->GetCopyConstructCallback()(aCopy, pBody);
        auto* pCopy = reinterpret_cast<oCEntityCpntBasicDynamic*>(aCopy);
        EXPECT_EQ(pCopy->m_oGravity.m_v3Value, oCVec3(0.0f, -10.0f, 0.0f));
        EXPECT_EQ(pCopy->m_oForceRatio.GetFloat(), 0.5f);
        // Both objects live in local arrays, so their destructors must be run by hand, and exactly
        // once each; the storage itself is not freed.
        pMeta->GetDestroyCallback()(pCopy);
        pMeta->GetDestroyCallback()(pBody);
    }
    // Move: the copy takes the velocity, the listener and the locator.
    {
        auto* pMeta = static_cast<oCMetaClass*>(oCEntityCpntBasicMove::GetStaticMetaClass());
        alignas(oCEntityCpntBasicMove) unsigned char aStorage[sizeof(oCEntityCpntBasicMove)];
        auto* pMove = static_cast<oCEntityCpntBasicMove*>(pMeta->GetConstructCallback()(aStorage));
        EXPECT_EQ(pMove->m_oVelocity.m_v3Value, oCVec3());
        EXPECT_EQ(pMove->m_au32SpeedState[0], 0u);
        EXPECT_FALSE(pMove->m_oLocator.IsBound());
        oCEntityCpntBasicMoveSettings oSettings;
        oCEntity3dLocatorSettings oLocator;
        oLocator.m_oLocalTransform.AddPosition(0.0f, 1.0f, 0.0f);
        // Bound without an entity, the locator has only its local transform, so the offset (0, 1,
        // 0) is also the world position expected from the copy. The locator settings are declared
        // in this block and outlast both bodies, which are destroyed explicitly before it ends.
        pMove->m_oLocator.Bind(nullptr, &oLocator);
        pMove->m_oVelocity.m_v3Value = oCVec3(1.0f, 2.0f, 3.0f);
        pMove->m_oSpeed.m_oValue.SetFloat(4.0f);
        alignas(oCEntityCpntBasicMove) unsigned char aCopy[sizeof(oCEntityCpntBasicMove)];
        pMeta->GetCopyConstructCallback()(aCopy, pMove);
        auto* pCopy = reinterpret_cast<oCEntityCpntBasicMove*>(aCopy);
        EXPECT_EQ(pCopy->m_oVelocity.m_v3Value, oCVec3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(pCopy->m_oSpeed.GetFloat(), 4.0f);
        EXPECT_EQ(pCopy->m_oLocator.GetWorldPosition(), oCVec3(0.0f, 1.0f, 0.0f));
        pMeta->GetDestroyCallback()(pCopy);
        pMeta->GetDestroyCallback()(pMove);
    }
    // The function hands over a new modifier, which the unique_ptr frees.
    std::unique_ptr<oCEntityVec3Modifier> pZero(oNewEntityVec3Modifier());
    EXPECT_EQ(pZero->m_v3Value, oCVec3());
}

TEST(oCEntityCpntBasicDynamic, TimedImpulsesAreTemporaryForcesFreedWhenTheyExpire)
{
    oSComputeEntity o;
    o.Add<oCEntityCpntBasicDynamicSettings>("Body");
    o.Spawn();
    auto* pBody = o.Named<oCEntityCpntBasicDynamic>("Body");
    EXPECT_EQ(pBody->GetForces().GetName(), oCString("Force"));
    // A duration of zero or less makes an impulse instant: the two vectors are summed to (1, 2, 0)
    // and no timed entry is created.
    pBody->AddImpulse(oCVec3(1.0f, 0.0f, 0.0f), 0.0f);
    pBody->AddImpulse(oCVec3(0.0f, 2.0f, 0.0f), -1.0f);
    EXPECT_EQ(pBody->GetInstantImpulses().m_v3Value, oCVec3(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(pBody->GetTimedImpulseCount(), 0u);
    pBody->AddImpulse(oCVec3(0.0f, 0.0f, 5.0f), 0.05f);
    pBody->AddImpulse(oCVec3(0.0f, 0.0f, 7.0f), 0.5f);
    EXPECT_EQ(pBody->GetForces().GetTemporaryCount(), 2);
    EXPECT_TRUE(pBody->GetForces().IsRegistered());
    oCEntityModifierVec3AddComputer oSum;
    // Both timed impulses act at full strength while they last: 5 + 7 = 12 along z, without the
    // instant ones.
    pBody->GetForces().ComputeModifiers(oSum);
    EXPECT_EQ(oSum.m_v3Result, oCVec3(0.0f, 0.0f, 12.0f));
    // The countdown runs in the step phase; the short one goes first.
    o.Frame(0.1f);
    EXPECT_EQ(pBody->GetForces().GetTemporaryCount(), 1);
    EXPECT_EQ(pBody->GetTimedImpulseCount(), 1u);
    // The body goes with one still held: it is freed with it (the leak
    // check holds the rest).
}

#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Engine/Entities/oCEntityCpntAttackPosComputer.h"
#include "Engine/Entities/oCEntityCpntCharacterLocomotion.h"
#include "Engine/Entities/oCEntityCpntHitPoint.h"
#include "Engine/Entities/oCEntityCpntHittable.h"
#include "Engine/Entities/oCEntityCpntPadSteering.h"
#include "Engine/Entities/oCEntityCpntSmoothValue.h"
#include "Engine/Entities/oCEntityCpntStringFormatValue.h"
#include "Engine/Entities/oCEntityCpntTimer.h"

// The list of meta classes drives both ends of the test: it creates the stored settings and later
// finds each loaded one. A kind added here is covered by the whole round trip, but it must also
// stay active or be harmless over the four seconds run below.
TEST(oEntityCpntComputingKinds, EachKindIsReadBackFromAStoredTemplateAndRunsActive)
{
    oIMetaClass* const apKinds[] = {
        oCEntityCpntStringFormatValueSettings::GetStaticMetaClass(),
        oCEntityCpntTimerSettings::GetStaticMetaClass(),
        oCEntityCpntSmoothValueSettings::GetStaticMetaClass(),
        oCEntityCpntCharacterLocomotionSettings::GetStaticMetaClass(),
        oCEntityCpntPadSteeringSettings::GetStaticMetaClass(),
        oCEntityCpntAttackPosComputerSettings::GetStaticMetaClass(),
        oCEntityCpntHittableSettings::GetStaticMetaClass(),
        oCEntityCpntHitPointSettings::GetStaticMetaClass(),
        oCEntityCpntDetourMarkAreaSettings::GetStaticMetaClass(),
        oCEntityCpntBasicDynamicSettings::GetStaticMetaClass(),
        oCEntityCpntBasicMoveSettings::GetStaticMetaClass(),
    };
    oCEntitySettings oStored;
    for (oIMetaClass* pKind : apKinds)
    {
        oIEntityCpntSettings* p = oStored.CreateCpntSettings(pKind);
        ASSERT_NE(p, nullptr);
        // This is set before saving because the loaded object knows only what the text carries;
        // the test never requests activation itself.
        p->m_bActivatedOnStart = true;
    }
    oCMemoryTextStream oStream;
    oCTextSaver oSaver;
    ASSERT_TRUE(oSaver.WriteHeader(oStream) && oSaver.Process(&oStored, "Object"));

    oSComputeEntity o;
    oMarkAndBodyTest::oCMarkRecorder oNavigation;
    // The components start with the spawn, so the context must be in the scene by then to receive
    // the first mark.
    o.m_oScene.AddContext(&oNavigation);
    oCMemoryTextStream oIn;
    // Only the text is carried over into a second stream, so loading depends on nothing else left
    // in the first one.
    oIn.Text = oStream.Text;
    oCTextLoader oLoader;
    ASSERT_TRUE(oLoader.ReadHeader(oIn) && oLoader.Process(&o.m_pGo->GetSettings(), "Object"));
    // The same count as the list, with every kind found below, means that none was lost or doubled
    // on the way.
    ASSERT_EQ(o.m_pGo->GetSettings().GetCpntSettings().Count(), std::size(apKinds));
    o.Spawn();
    ASSERT_EQ(o.m_pEntity->GetCpnts().Count(), std::size(apKinds));
    for (oIMetaClass* pKind : apKinds)
    {
        const oIEntityCpntSettings* pSettings = nullptr;
        for (const oIEntityCpntSettings* p : o.m_pGo->GetSettings().GetCpntSettings())
            if (p->GetMetaClass() == pKind)
                pSettings = p;
        ASSERT_NE(pSettings, nullptr);
        // Looking the component up by its settings ties each loaded entry to the instance made
        // from it, and the meta class check then confirms the kind.
        oIEntityCpnt* pCpnt = o.m_pEntity->FindCpntBySettings(pSettings);
        ASSERT_NE(pCpnt, nullptr);
        EXPECT_EQ(pCpnt->GetMetaClass(), pSettings->GetCpntMetaClass());
    }
    // Eight frames of 0.5 make 4 seconds, enough to pass the timer's 3.
    for (int i = 0; i < 8; ++i)
        o.Frame(0.5f);
    // The timer ends (duration 3, one tick); the others stay active.
    EXPECT_FALSE(o.m_pEntity->FindCpnt<oCEntityCpntTimer>()->IsActive());
    EXPECT_TRUE(o.m_pEntity->FindCpnt<oCEntityCpntCharacterLocomotion>()->IsActive());
    EXPECT_TRUE(o.m_pEntity->FindCpnt<oCEntityCpntDetourMarkArea>()->IsActive());
    EXPECT_FALSE(oNavigation.m_vRequests.empty());
    // The context was declared after the entity and is destroyed first, so it has to leave the
    // scene before the scope ends.
    o.m_oScene.RemoveContext(&oNavigation);
}
