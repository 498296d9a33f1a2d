/*
 * Runs a GPN component inside a small real scene and watches the node it files in the GPN context.
 * A test first edits the template's settings, then spawns the entity, and from there drives the
 * component by activation, by values pushed through constant components and by scheduler frames.
 * Settings have to be complete before the spawn, and lookups of live components need the spawned
 * entity. The last test takes its template from saved text instead and finds the node with a flag
 * query.
 */
#include "Engine/Entities/oEntitySettingsTestKit.h"
#include "Engine/Entities/oAddedCpntSettings.h"
#include "oSampleGpnTemplates.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Entities/Perception/oCEntityCpntGpn.h"
#include "Engine/Entities/Perception/oCGpnSceneContext.h"
#include "Engine/Entities/Perception/oCGpnShapeTraversers.h"
#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The kit's recording kind, defined once per test program.
oMETA_CLASS_DEFINE_CONCRETE(oEntityTestKit::oCTestCpntSettings, oEntityTestKit::oCTestCpntSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)

using namespace oEntityTestKit;

namespace
{
constexpr std::uint32_t s_uGpnBoolOutput = oEntityValueOutputIdOf(oCEntityValueUnion::oEType::Bool);
constexpr std::uint32_t s_uGpnFloatOutput = oEntityValueOutputIdOf(oCEntityValueUnion::oEType::Float);

// A picker fed by one output of a named component, with the default it holds beside that link. The
// output id is unsigned where it is computed but stored signed, hence the cast.
oCEntityCpntValuePicker GpnPicker(const char* a_pCpnt, std::uint32_t a_uOutput, const oCEntityValueUnion& a_rDefault)
{
    oCEntityCpntValuePicker o;
    o.SetSource(oCHashId(oSStringRef(a_pCpnt)), std::int32_t(a_uOutput));
    o.m_oDefaultValue = a_rDefault;
    return o;
}

// One entity of a template with a GPN component and constants that feed
// its pickers, in a scene with an entity context and a GPN context.
struct oSGpnEntity
{
    oSWorld m_oWorld;
    oIGameScene m_oScene;
    oCEntitySceneContext m_oEntities;
    oCGpnSceneContext m_oGpn;
    // Null until Spawn, which leaves the test time to edit the template. Named, Gpn and Push go
    // through this pointer, so they may be called only after Spawn.
    std::unique_ptr<oCEntity> m_pEntity;
    oCTemplateGo* m_pGo = nullptr;
    // Points into the template's settings; stays null when the fixture is built without its own
    // "Node".
    oCEntityCpntGpnSettings* m_pSettings = nullptr;

    // With a_bNode, the template starts with a GPN component "Node".
    explicit oSGpnEntity(bool a_bNode = true)
    {
        m_oScene.AddContext(&m_oEntities);
        m_oScene.AddContext(&m_oGpn);
        m_oEntities.OnSceneStarting();
        m_pGo = &m_oWorld.Add("Gpn");
        if (a_bNode)
            m_pSettings = Add<oCEntityCpntGpnSettings>("Node");
    }
    // The entity goes first, while both contexts are still running and registered, because it
    // holds a raw pointer to the entity context. The contexts are then stopped and taken out in
    // the reverse order of their adding.
    ~oSGpnEntity()
    {
        if (m_pEntity)
            m_pEntity->Despawn();
        m_pEntity.reset();
        m_oEntities.OnSceneStopping();
        m_oEntities.OnSceneStopped();
        m_oScene.RemoveContext(&m_oGpn);
        m_oScene.RemoveContext(&m_oEntities);
    }
    template <class T> T* Add(const char* a_pName)
    {
        T* p = oEntityTestKit::Added<T>(m_pGo->GetSettings().CreateCpntSettings(T::GetStaticMetaClass()));
        if (p != nullptr)
            p->SetUniqueName(oCString(a_pName));
        return p;
    }
    void AddConstant(const char* a_pName, const oCEntityValueUnion& a_rValue)
    {
        auto* p = Add<oCEntityCpntConstantValueSettings>(a_pName);
        p->m_oValue = a_rValue;
        // The constant comes up with the entity, so its value is published before a test activates
        // the GPN component by hand.
        p->m_bActivatedOnStart = true;
    }
    // Registers the templates as they stand now, then places the entity before spawning it, so
    // that its components start at the given position.
    void Spawn(const oCVec3& a_v3Position = oCVec3())
    {
        m_oWorld.RegisterAll();
        m_pEntity = std::make_unique<oCEntity>(&m_pGo->GetSettings());
        m_pEntity->m_pSceneContext = &m_oEntities;
        EXPECT_TRUE(m_pEntity->SetPosition(a_v3Position));
        m_pEntity->Spawn(nullptr);
    }
    template <class T = oIEntityCpnt> T* Named(const char* a_pName) const
    {
        // The cast is not checked at run time: T must be the class of the component with that
        // name. A null result stays null through the cast, which is why the tests assert on Gpn().
        return static_cast<T*>(m_pEntity->FindCpntByName(oCHashId(oSStringRef(a_pName)).GetHash()));
    }
    oCEntityCpntGpn* Gpn() const { return Named<oCEntityCpntGpn>("Node"); }
    // One frame of both schedulers with the same time step, the unscaled one first.
    void Frame(float a_fDelta)
    {
        const oSTime oTime{a_fDelta, 0.0f};
        EXPECT_TRUE(m_oScene.GetUnscaledScheduler().Run(oTime));
        EXPECT_TRUE(m_oScene.GetMainScheduler().Run(oTime));
    }
    void Push(const char* a_pConstant, const oCEntityValueUnion& a_rValue)
    {
        EXPECT_TRUE(Named<oCEntityCpntConstantValue>(a_pConstant)->PushValue(a_rValue));
    }
};

// The flag's name and its source are separate names: flag "A" follows the Bool output of the
// constant "FlagA". With no published value the default is false.
oCEntityGpnCustomFlagSettings* GpnNamedFlag(const char* a_pFlag, const char* a_pSource)
{
    auto* p = oMetaNew<oCEntityGpnCustomFlagSettings>();
    p->m_oFlag = oCHashId(oSStringRef(a_pFlag));
    p->m_oValue = GpnPicker(a_pSource, s_uGpnBoolOutput, oCEntityValueUnion(false));
    return p;
}
} // namespace

TEST(oCEntityCpntGpn, ActiveItsNodeIsFiledAndFollowsTheEntityEveryStepUnlessStatic)
{
    for (bool bStatic : {false, true})
    {
        oSGpnEntity e;
        e.m_pSettings->m_bStatic = bStatic;
        e.m_pSettings->m_iGpnId = 3;
        e.Spawn(oCVec3(1.0f, 0.0f, 2.0f));
        oCEntityCpntGpn* pGpn = e.Gpn();
        ASSERT_NE(pGpn, nullptr);
        // Spawning alone does not file the node, though its owner is already set; activation does
        // that.
        EXPECT_FALSE(pGpn->GetNode().IsFiled());
        EXPECT_EQ(pGpn->GetNode().m_pOwner, pGpn);
        EXPECT_EQ(pGpn->GetNode().m_pOwnerClass, oCEntityCpntGpn::GetStaticMetaClass());
        pGpn->RequestActivate();
        ASSERT_NE(e.m_oGpn.GetWorld(3), nullptr);
        EXPECT_EQ(pGpn->GetNode().m_pTree, e.m_oGpn.GetWorld(3));
        // One unit to each side of X 1 and Z 2, written as lowest X, lowest Z, highest X, highest
        // Z.
        EXPECT_EQ(pGpn->GetNode().m_oBox, (oSQuadBox2{0.0f, 1.0f, 2.0f, 3.0f}));
        EXPECT_EQ(pGpn->GetNode().m_v3Direction, oCVec3(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(pGpn->IsInPhase(oIEntityCpnt::oEPhase::Step), !bStatic);
        EXPECT_TRUE(e.m_pEntity->SetPosition(oCVec3(5.0f, 0.0f, 5.0f)));
        e.m_pEntity->m_v3Velocity = oCVec3(1.0f, 0.0f, 0.0f);
        e.Frame(0.1f);
        const oCVec3 v3Expected = bStatic ? oCVec3(1.0f, 0.0f, 2.0f) : oCVec3(5.0f, 0.0f, 5.0f);
        EXPECT_EQ(pGpn->GetNode().m_v3Position, v3Expected) << bStatic;
        EXPECT_EQ(pGpn->GetNode().m_bHasVelocity, !bStatic);
        oCGpnNodeArray vFound;
        // The query goes through the tree, so it also proves that a moved node was filed again at
        // its new place and did not merely change its position field.
        e.m_oGpn.GetWorld(3)->QueryAroundPosition(vFound, v3Expected, 0.0f, 0.5f, true);
        EXPECT_EQ(vFound.Count(), 1u) << bStatic;
        pGpn->RequestDeactivate();
        EXPECT_FALSE(pGpn->GetNode().IsFiled());
        // The world outlives its last node and is left empty.
        EXPECT_EQ(e.m_oGpn.GetWorld(3)->m_uItemCount, 0u);
        EXPECT_FALSE(pGpn->IsInPhase(oIEntityCpnt::oEPhase::Step));
    }
}

// Each picker's index is its bit: B0 and B2 true give 1 + 4 = 0b101, and pushing true to B1 adds 2
// for 0b111. Flags and radius change at the push itself, with no frame between.
TEST(oCEntityCpntGpn, RadiusAndCustomFlagBitsFollowTheirPickers)
{
    oSGpnEntity e;
    e.AddConstant("Radius", oCEntityValueUnion(2.0f));
    e.AddConstant("B0", oCEntityValueUnion(true));
    e.AddConstant("B1", oCEntityValueUnion(false));
    e.AddConstant("B2", oCEntityValueUnion(true));
    e.m_pSettings->m_oRadius = GpnPicker("Radius", s_uGpnFloatOutput, oCEntityValueUnion(1.0f));
    for (const char* p : {"B0", "B1", "B2"})
        e.m_pSettings->m_vCustomFlags.Add(GpnPicker(p, s_uGpnBoolOutput, oCEntityValueUnion(false)));
    e.Spawn();
    oCEntityCpntGpn* pGpn = e.Gpn();
    ASSERT_NE(pGpn, nullptr);
    // The constants publish on their activation at the entity's start.
    pGpn->RequestActivate();
    EXPECT_EQ(pGpn->GetNode().m_uCustomFlags, 0b101u);
    EXPECT_EQ(pGpn->GetNode().m_fRadius, 2.0f);
    EXPECT_TRUE(pGpn->GetNode().m_bHasRadius);
    EXPECT_EQ(pGpn->GetNode().m_oBox, (oSQuadBox2{-2.0f, -2.0f, 2.0f, 2.0f}));
    e.Push("B1", oCEntityValueUnion(true));
    EXPECT_EQ(pGpn->GetNode().m_uCustomFlags, 0b111u);
    // A radius change reaches the footprint at the next step.
    e.Push("Radius", oCEntityValueUnion(3.0f));
    EXPECT_EQ(pGpn->GetNode().m_fRadius, 3.0f);
    EXPECT_EQ(pGpn->GetNode().m_oBox, (oSQuadBox2{-2.0f, -2.0f, 2.0f, 2.0f}));
    e.Frame(0.016f);
    EXPECT_EQ(pGpn->GetNode().m_oBox, (oSQuadBox2{-3.0f, -3.0f, 3.0f, 3.0f}));
}

TEST(oCEntityCpntGpn, NamedFlagsAreCarriedWhileTrueAndEmptiedByDeactivation)
{
    oSGpnEntity e;
    e.AddConstant("FlagA", oCEntityValueUnion(true));
    e.AddConstant("FlagB", oCEntityValueUnion(false));
    e.m_pSettings->AddNamedCustomFlag(GpnNamedFlag("A", "FlagA"));
    e.m_pSettings->AddNamedCustomFlag(GpnNamedFlag("B", "FlagB"));
    e.Spawn();
    oCEntityCpntGpn* pGpn = e.Gpn();
    ASSERT_NE(pGpn, nullptr);
    const std::uint32_t uA = oCHashId("A").GetHash(), uB = oCHashId("B").GetHash();
    pGpn->RequestActivate();
    ASSERT_EQ(pGpn->GetNode().m_vuCustomFlagIds.Count(), 1u);
    EXPECT_EQ(pGpn->GetNode().m_vuCustomFlagIds[0], uA);
    pGpn->RequestDeactivate();
    pGpn->RequestActivate();
    // Activating again does not bring "A" back, although its constant still holds true: nothing
    // has been published since the list was emptied.
    EXPECT_EQ(pGpn->GetNode().m_vuCustomFlagIds.Count(), 0u);
    // One push to either source rebuilds the list from all named flags, so "A" returns along with
    // "B", in the order the flags were added.
    e.Push("FlagB", oCEntityValueUnion(true));
    ASSERT_EQ(pGpn->GetNode().m_vuCustomFlagIds.Count(), 2u);
    EXPECT_EQ(pGpn->GetNode().m_vuCustomFlagIds[0], uA);
    EXPECT_EQ(pGpn->GetNode().m_vuCustomFlagIds[1], uB);
}

TEST(oCEntityCpntGpn, TheSamplePerceivedTemplateReadsBackAndItsNodeCarriesTheHostileFlag)
{
    oCEntitySettings oWritten;
    oSampleBuildGpnTemplate(oWritten);
    const std::string sText = oSaveText(&oWritten);
    // Built without a "Node", since the loaded text brings the component. Gpn() still looks it up
    // by that name, so the sample template has to use it.
    oSGpnEntity e(false);
    ASSERT_TRUE(oLoadTextBothForms(sText, &e.m_pGo->GetSettings())) << sText;
    e.m_pGo->GetSettings().SetOwner(e.m_pGo);
    e.Spawn(oCVec3(3.0f, 0.0f, 4.0f));
    oCEntityCpntGpn* pGpn = e.Gpn();
    ASSERT_NE(pGpn, nullptr);
    // No activation is requested here; the component must have come up through the template at the
    // spawn.
    ASSERT_TRUE(pGpn->IsActive());
    EXPECT_EQ(pGpn->GetNode().m_pTree, e.m_oGpn.GetWorld(0));
    EXPECT_EQ(pGpn->GetNode().m_fRadius, 0.5f);
    ASSERT_EQ(pGpn->GetNode().m_vuCustomFlagIds.Count(), 1u);
    EXPECT_EQ(pGpn->GetNode().m_vuCustomFlagIds[0], oCHashId("Hostile").GetHash());
    // A query for hostile nodes that are not hidden finds it.
    oCGpnAroundPosTraverser oQuery;
    oQuery.SetPosition(oCVec3(3.0f, 0.0f, 4.0f));
    oQuery.m_oFlagTester.AddRequiredId(oCHashId("Hostile").GetHash());
    oQuery.m_oFlagTester.AddExcludedId(oCHashId("Hidden").GetHash());
    oQuery.Attach(e.m_oGpn.GetWorld(0));
    oCGpnNodeArray vFound;
    oQuery.Traverse(vFound);
    oQuery.Detach();
    ASSERT_EQ(vFound.Count(), 1u);
    EXPECT_EQ(vFound[0], &pGpn->GetNode());
}
