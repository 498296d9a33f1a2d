/*
 * Drives the look at, root motion and teleport components on a single entity, then checks the
 * saved layouts of their settings. The cases add settings, spawn, fetch the live components by
 * name and activate them by hand. Look at does its work in a frame's update, root motion when the
 * graphic object sends a matrix, and teleport at once on activation. Several cases connect
 * listeners held in locals to the entity, and these must be disconnected before the locals go. One
 * helper rebuilds each older layout from the current text for the three kinds of settings.
 */
#include "Engine/Entities/oEntityCpntComputeTestKit.h"
#include "Engine/Entities/oEntityFlowTestKit.h"

#include "Engine/Entities/Action/oCEntityCpntCharacterLocomotion.h"
#include "Engine/Entities/Action/oCEntityCpntLookAt.h"
#include "Engine/Entities/Action/oCEntityCpntRootMotion.h"
#include "Engine/Entities/Action/oCEntityCpntTeleport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace oEntityComputeKit;
using oEType = oCEntityValueUnion::oEType;

namespace
{
constexpr float StepSeconds = 1.0f / 60.0f;

// A quaternion and its negative are the same rotation, so the dot product is compared by its
// absolute value: yaw pi and yaw -pi both pass as one facing. The dot is the cosine of half the
// angle between them, so 1e-5 allows an error of about 0.009 radians.
void ExpectYaw(const oCEntity& a_rEntity, float a_fYaw, const char* a_pWhat)
{
    const oCQuaternion q = oHeadingToQuaternion(a_fYaw);
    const oCQuaternion& r = a_rEntity.GetOrientation();
    EXPECT_NEAR(std::fabs(oCQuaternion::Dot(q, r)), 1.0f, 1e-5f) << a_pWhat;
}

// Counts the rotations the entity reports. The callback gets the counter through the untyped
// pointer given to Connect, and the same pair is needed to disconnect it.
struct oSRotations
{
    int m_iCalls = 0;
    static void On(void* a_p, const oCQuaternion&) { ++static_cast<oSRotations*>(a_p)->m_iCalls; }
};
} // namespace

TEST(oCEntityCpntLookAt, FacesTheDirectionOrTheTargetPosition)
{
    oSComputeEntity o;
    o.AddConstant("Dir", oCEntityValueUnion(1.0f, 0.0f, 0.0f));
    o.AddConstant("Instant", oCEntityValueUnion(true));
    auto* pSettings = o.Add<oCEntityCpntLookAtSettings>("Look");
    // Both pickers name a constant component as their source, so the test can push another
    // direction or switch between updates.
    pSettings->m_oDirectionPicker =
        SourcePicker("Dir", oEntityValueOutputIdOf(oEType::Vec3), oCEntityValueUnion(1.0f, 0.0f, 0.0f));
    pSettings->m_oInstantPicker =
        SourcePicker("Instant", oEntityValueOutputIdOf(oEType::Bool), oCEntityValueUnion(true));
    oCEntity& rEntity = o.Spawn();
    // Activation starts from the entity's yaw.
    EXPECT_TRUE(rEntity.SetOrientation(oHeadingToQuaternion(-1.0f)));
    auto* pLook = o.Named<oCEntityCpntLookAt>("Look");
    pLook->RequestActivate();
    // The heading is taken over on activation, before any update. Without that a turn would start
    // from some other angle than the one the entity faces.
    EXPECT_NEAR(pLook->GetSteeringAngle().GetHeading(), -1.0f, 1e-5f);
    EXPECT_TRUE(pLook->IsInPhase(oIEntityCpnt::oEPhase::Step));
    // Immediate: the yaw of (1, 0, 0) in the same update.
    o.Frame(StepSeconds);
    ExpectYaw(rEntity, oSteeringPi * 0.5f, "immediate");
    EXPECT_EQ(pLook->GetSteeringAngle().GetSpeed(), 0.0f);
    // Straight up: no horizontal part, the target stays.
    EXPECT_TRUE(o.Named<oCEntityCpntConstantValue>("Dir")->PushValue(oCEntityValueUnion(0.0f, 1.0f, 0.0f)));
    o.Frame(StepSeconds);
    EXPECT_EQ(pLook->GetSteeringAngle().GetTarget(), oSteeringPi * 0.5f);
    ExpectYaw(rEntity, oSteeringPi * 0.5f, "kept");
    // Turning: towards -z (yaw -pi) a step at a time.
    EXPECT_TRUE(o.Named<oCEntityCpntConstantValue>("Instant")->PushValue(oCEntityValueUnion(false)));
    EXPECT_TRUE(o.Named<oCEntityCpntConstantValue>("Dir")->PushValue(oCEntityValueUnion(0.0f, 0.0f, -1.0f)));
    o.Frame(StepSeconds);
    EXPECT_EQ(pLook->GetSteeringAngle().GetTarget(), -oSteeringPi);
    // The target -pi is the same facing as pi, and the short way there from pi / 2 is upwards. The
    // heading must therefore grow, by less than 0.1 in one step, and not run down through 0.
    const float fHeading = pLook->GetSteeringAngle().GetHeading();
    EXPECT_GT(fHeading, oSteeringPi * 0.5f);
    EXPECT_LT(fHeading, oSteeringPi * 0.5f + 0.1f);
    ExpectYaw(rEntity, fHeading, "turning");
    pLook->RequestDeactivate();
    EXPECT_FALSE(pLook->IsInPhase(oIEntityCpnt::oEPhase::Step));
}

// From (2, 0, 2) to (4, 7, 2) the offset is (2, 7, 0). The height of 7 is ignored, which leaves
// +x, a yaw of pi / 2.
TEST(oCEntityCpntLookAt, TheTargetPositionIsTakenFromTheEntity)
{
    oSComputeEntity o;
    auto* pSettings = o.Add<oCEntityCpntLookAtSettings>("Look");
    pSettings->m_oUseTargetPosPicker.m_oDefaultValue.SetBool(true);
    pSettings->m_oTargetPosPicker.m_oDefaultValue.SetVec3(oCVec3(4.0f, 7.0f, 2.0f));
    pSettings->m_oInstantPicker.m_oDefaultValue.SetBool(true);
    oCEntity& rEntity = o.Spawn(oCVec3(2.0f, 0.0f, 2.0f));
    o.Named("Look")->RequestActivate();
    o.Frame(StepSeconds);
    ExpectYaw(rEntity, oSteeringPi * 0.5f, "target on +x");
    // Standing on the target: the yaw stays.
    EXPECT_TRUE(rEntity.SetPosition(oCVec3(4.0f, 0.0f, 2.0f)));
    o.Frame(StepSeconds);
    ExpectYaw(rEntity, oSteeringPi * 0.5f, "on the target");
}

TEST(oCEntityCpntRootMotion, MovesAndTurnsTheEntityInItsFrame)
{
    oSComputeEntity o;
    auto* pGraphic = o.Add<oCEntityCpnt3dGraphicObjectSettings>("Gfx");
    auto* pSettings = o.Add<oCEntityCpntRootMotionSettings>("Root");
    oCEntity& rEntity = o.Spawn();
    auto* pGfx = o.Named<oCEntityCpnt3dGraphicObject>("Gfx");
    auto* pRoot = o.Named<oCEntityCpntRootMotion>("Root");
    // The first graphic object when none is named.
    ASSERT_EQ(pRoot->GetGraphicObject(), pGfx);
    pRoot->RequestActivate();
    ASSERT_TRUE(pRoot->IsListening());
    oSRotations oRotations;
    rEntity.m_oRotationListeners.Connect(&oRotations, &oSRotations::On);
    // Facing +x, a step of (0, 0, 1) moves by (1, 0, 0); the identity
    // rotation turns nothing.
    EXPECT_TRUE(rEntity.SetOrientation(oHeadingToQuaternion(oSteeringPi * 0.5f)));
    // The matrix holds one step of root motion, a move and a turn, both in the entity's own frame.
    oCMatrix4 m4;
    m4.SetRotationTranslation(oCVec3(0.0f, 0.0f, 1.0f), oCQuaternion());
    ASSERT_TRUE(pGfx->SendRootMotion(m4));
    EXPECT_NEAR(rEntity.GetPosition().m_fX, 1.0f, 1e-6f);
    EXPECT_NEAR(rEntity.GetPosition().m_fZ, 0.0f, 1e-6f);
    // An identity rotation must not reach the listeners, or each step that only moves would be
    // announced as a turn.
    EXPECT_EQ(oRotations.m_iCalls, 0);
    // A turn of the root turns the entity by it.
    m4.SetRotationTranslation(oCVec3(), oHeadingToQuaternion(0.5f));
    ASSERT_TRUE(pGfx->SendRootMotion(m4));
    EXPECT_EQ(oRotations.m_iCalls, 1);
    ExpectYaw(rEntity, oSteeringPi * 0.5f + 0.5f, "turned");
    // Deactivated: the root motion no longer reaches it.
    pRoot->RequestDeactivate();
    EXPECT_FALSE(pRoot->IsListening());
    m4.SetRotationTranslation(oCVec3(0.0f, 0.0f, 1.0f), oCQuaternion());
    // Sending still succeeds with nobody listening. The x of 1 left from the first step shows that
    // the move was not applied.
    ASSERT_TRUE(pGfx->SendRootMotion(m4));
    EXPECT_NEAR(rEntity.GetPosition().m_fX, 1.0f, 1e-6f);
    // The counter is declared after the scene and so is destroyed before it. The entity must not
    // keep a pointer to it.
    rEntity.m_oRotationListeners.Disconnect(&oRotations, &oSRotations::On);
    (void)pGraphic;
    (void)pSettings;
}

// The step's move tells the entity's moved listeners before the turn, and
// they may act then: one removed or added leaves the turn to be made; an
// entity they destroy (its components with it) is not turned.
TEST(oCEntityCpntRootMotion, AMovedListenerThatDestroysTheEntityEndsTheStepBeforeTheTurn)
{
    // What the moved listener does to the entity while the move is being announced.
    enum class oEAct
    {
        Nothing,
        RemovesAnother,
        AddsAnother,
        Destroys,
    };
    struct oSCase
    {
        const char* m_pWhat;
        oEAct m_eAct;
    };
    const oSCase aCases[] = {
        {"nothing", oEAct::Nothing},
        {"removes another moved listener", oEAct::RemovesAnother},
        {"adds another moved listener", oEAct::AddsAnother},
        {"destroys the entity", oEAct::Destroys},
    };
    // Holds both the act to perform and the counts. On is the listener that acts, and Other is the
    // second one, which it removes or adds.
    struct oSMoves
    {
        oEAct m_eAct = oEAct::Nothing;
        oCEntity* m_pEntity = nullptr;
        int m_iHeard = 0;
        int m_iOthers = 0;
        // Must never run in these cases: it is either removed before it is reached, or added while
        // the round is already under way.
        static void Other(void* a_p, const oCVec3&, const oCVec3&) { ++static_cast<oSMoves*>(a_p)->m_iOthers; }
        static void On(void* a_p, const oCVec3&, const oCVec3&)
        {
            auto& r = *static_cast<oSMoves*>(a_p);
            ++r.m_iHeard;
            switch (r.m_eAct)
            {
            case oEAct::Nothing:
                break;
            case oEAct::RemovesAnother:
                r.m_pEntity->RemoveMovedListener({a_p, &Other});
                break;
            case oEAct::AddsAnother:
                r.m_pEntity->AddMovedListener({a_p, &Other});
                break;
            case oEAct::Destroys:
                // The entity is gone after this call, so the callback touches only its own data
                // from here on.
                r.m_pEntity->RemoveFromSpawner();
                break;
            }
        }
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        oSComputeEntity o;
        o.Add<oCEntityCpnt3dGraphicObjectSettings>("Gfx");
        o.Add<oCEntityCpntRootMotionSettings>("Root");
        oCEntity& rEntity = o.Spawn();
        auto* pGfx = o.Named<oCEntityCpnt3dGraphicObject>("Gfx");
        o.Named<oCEntityCpntRootMotion>("Root")->RequestActivate();
        oSRotations oRotations;
        rEntity.m_oRotationListeners.Connect(&oRotations, &oSRotations::On);
        oSMoves oMoves;
        oMoves.m_eAct = c.m_eAct;
        oMoves.m_pEntity = &rEntity;
        // On is added before Other, so that it is heard first and can still remove the other one
        // in time.
        rEntity.AddMovedListener({&oMoves, &oSMoves::On});
        if (c.m_eAct == oEAct::RemovesAnother)
            rEntity.AddMovedListener({&oMoves, &oSMoves::Other});
        // Taken while the entity lives, because after the step only the guard may be asked whether
        // it still exists; rEntity may refer to a destroyed object.
        const oCLifeGuard oEntity(rEntity.GetLife());
        oCMatrix4 m4;
        // Move and turn come in one matrix: the move sets off the listener, and the turn is what
        // is left to do or to drop after it.
        m4.SetRotationTranslation(oCVec3(0.0f, 0.0f, 1.0f), oHeadingToQuaternion(0.5f));
        const bool bDestroys = c.m_eAct == oEAct::Destroys;
        // The result tells the sender whether the step ran to its end, and it is false when the
        // entity was destroyed on the way.
        EXPECT_EQ(pGfx->SendRootMotion(m4), !bDestroys);
        EXPECT_EQ(oMoves.m_iHeard, 1);
        EXPECT_EQ(oMoves.m_iOthers, 0) << "removed before its turn, or added during the move";
        EXPECT_EQ(oEntity.IsAlive(), !bDestroys);
        EXPECT_EQ(oRotations.m_iCalls, bDestroys ? 0 : 1);
        // Nothing is left to disconnect from, and the lines below would reach into the destroyed
        // entity.
        if (bDestroys)
            continue;
        ExpectYaw(rEntity, 0.5f, "turned");
        rEntity.m_oRotationListeners.Disconnect(&oRotations, &oSRotations::On);
        rEntity.RemoveMovedListener({&oMoves, &oSMoves::On});
        // In the cases other than the adding one this pair is not registered at this point, so
        // removing an absent listener has to do nothing.
        rEntity.RemoveMovedListener({&oMoves, &oSMoves::Other});
    }
}

// The direction (0, 0, 2) has length 2 and counts only as a direction. Were its length to count, z
// would come out as 4 and not 2.
TEST(oCEntityCpntRootMotion, DirectionRatioAndScaleShapeTheStep)
{
    oSComputeEntity o;
    auto* pGraphic = o.Add<oCEntityCpnt3dGraphicObjectSettings>("Gfx");
    pGraphic->m_fUniformScale = 0.5f;
    auto* pSettings = o.Add<oCEntityCpntRootMotionSettings>("Root");
    pSettings->m_bUseDirectionPicker = true;
    pSettings->m_oDirectionPicker.m_oDefaultValue.SetVec3(oCVec3(0.0f, 0.0f, 2.0f));
    pSettings->m_oRatioPicker.m_oDefaultValue.SetFloat(2.0f);
    oCEntity& rEntity = o.Spawn();
    // The entity's own facing does not count with a direction.
    EXPECT_TRUE(rEntity.SetOrientation(oHeadingToQuaternion(1.0f)));
    o.Named("Root")->RequestActivate();
    oCMatrix4 m4;
    m4.SetRotationTranslation(oCVec3(1.0f, 0.0f, 2.0f), oCQuaternion());
    ASSERT_TRUE(o.Named<oCEntityCpnt3dGraphicObject>("Gfx")->SendRootMotion(m4));
    // forward 2 x 0.5 = 1, side 1 x 0.5, along (0, 0, 1), times 2.
    EXPECT_NEAR(rEntity.GetPosition().m_fX, 1.0f, 1e-6f);
    EXPECT_NEAR(rEntity.GetPosition().m_fY, 0.0f, 1e-6f);
    EXPECT_NEAR(rEntity.GetPosition().m_fZ, 2.0f, 1e-6f);
}

// Without a graphic object the root motion listens to nothing (and does
// not reach through a null component).
TEST(oCEntityCpntRootMotion, WithoutAGraphicObjectItListensToNothing)
{
    oSComputeEntity o;
    o.Add<oCEntityCpntRootMotionSettings>("Root");
    o.Spawn();
    auto* pRoot = o.Named<oCEntityCpntRootMotion>("Root");
    EXPECT_EQ(pRoot->GetGraphicObject(), nullptr);
    // Activation succeeds all the same, so being active does not imply listening. The deactivation
    // below must also cope with having no listener to take away.
    pRoot->RequestActivate();
    EXPECT_TRUE(pRoot->IsActive());
    EXPECT_FALSE(pRoot->IsListening());
    pRoot->RequestDeactivate();
}

TEST(oCEntityCpntTeleport, TeleportsOncePerActivationAndAMovingCharacterKeepsMoving)
{
    oSComputeEntity o;
    o.AddConstant("Stick", oCEntityValueUnion(0.0f, 0.0f, 1.0f));
    auto* pMoveSettings = o.Add<oCEntityCpntCharacterLocomotionSettings>("Move");
    pMoveSettings->m_oSteeringValuePicker =
        SourcePicker("Stick", oEntityValueOutputIdOf(oEType::Vec3), oCEntityValueUnion(0.0f, 0.0f, 1.0f));
    pMoveSettings->m_oMaxMoveSpeed.m_oDefaultValue.SetFloat(4.0f);
    pMoveSettings->m_oMoveAcceleration.m_oDefaultValue.SetFloat(30.0f);
    auto* pSettings = o.Add<oCEntityCpntTeleportSettings>("Teleport");
    // Relied on further down, where the component is expected to be inactive after the next frame
    // without a request.
    EXPECT_TRUE(pSettings->m_bAutoDeactivate);
    oCEntity3dLocatorSettings& rTo = pSettings->m_oDestinationLocator;
    rTo.m_ePositionMode = oSEntityLocatorPositionOverride::WorldPositionValue;
    rTo.m_oPositionValue.m_oDefaultValue.SetVec3(oCVec3(5.0f, 1.0f, -3.0f));
    rTo.m_eOrientationMode = oSEntityLocatorOrientationOverride::WorldAtValue;
    rTo.m_oOrientationValue.m_oDefaultValue.SetVec3(oCVec3(1.0f, 0.0f, 0.0f));
    oCEntity& rEntity = o.Spawn();
    auto* pMove = o.Named<oCEntityCpntCharacterLocomotion>("Move");
    pMove->RequestActivate();
    // 20 frames are a third of a second. At an acceleration of 30 the top speed 4 is reached after
    // about 0.13 seconds, so the speed is clamped and can be compared exactly.
    for (int i = 0; i < 20; ++i)
        o.Frame(StepSeconds);
    ASSERT_TRUE(pMove->IsMoving());
    ASSERT_EQ(pMove->GetMoveSpeed(), 4.0f);
    auto* pTeleport = o.Named("Teleport");
    // The jump happens inside this call. The position and facing are read with no frame in
    // between, and the frames before have moved the character away from where it was spawned.
    pTeleport->RequestActivate();
    const oCVec3& v3 = rEntity.GetPosition();
    EXPECT_NEAR(v3.m_fX, 5.0f, 1e-5f);
    EXPECT_NEAR(v3.m_fY, 1.0f, 1e-5f);
    EXPECT_NEAR(v3.m_fZ, -3.0f, 1e-5f);
    const oCVec3 v3Forward = oEntityForwardAxis(rEntity.GetOrientation());
    EXPECT_NEAR(v3Forward.m_fX, 1.0f, 1e-5f);
    // The character heard it: still moving at speed 0, its heading that of
    // the new facing; the next update clamps the speed to the minimum.
    EXPECT_TRUE(pMove->IsMoving());
    EXPECT_EQ(pMove->GetMoveSpeed(), 0.0f);
    EXPECT_NEAR(pMove->GetSteeringAngle().GetHeading(), oSteeringPi * 0.5f, 1e-5f);
    // An update of 0 seconds adds no acceleration, so the speed of 1 below can only come from the
    // clamp to the minimum.
    o.Frame(0.0f);
    EXPECT_FALSE(pTeleport->IsActive());
    EXPECT_TRUE(pMove->IsMoving());
    EXPECT_EQ(pMove->GetMoveSpeed(), 1.0f);
}

namespace
{
// The saved text of the settings, in each older layout (a_rvDropped: for
// each older minor version, the indices after the base fields it lacks),
// loads from text and binary alike and writes back as saved; each layout
// becomes a fuzzer seed under KORVEL_MOTION_SEEDS (first byte a_u8Root).
void ExpectStoredVersions(oIEntityCpntSettings& a_rSaved, std::uint32_t a_uClassId, std::uint32_t a_uCurrent,
                          const std::vector<std::vector<std::size_t>>& a_rvDropped, const char* a_pSeed,
                          std::uint8_t a_u8Root)
{
    using namespace oEntityFlowTestKit;
    // The field list is taken from the current text. Each older layout is that list with some
    // fields left out and the version in the head changed, so no old text has to be kept by hand.
    const std::string sText = SaveText(a_rSaved);
    std::string sHead;
    const std::vector<std::string> vs = StoredFields(sText, sHead);
    const char* pSeeds = std::getenv("KORVEL_MOTION_SEEDS");
    for (std::uint32_t V = 0; V <= a_uCurrent; ++V)
    {
        // The current version keeps its head as it was saved; only the older ones need another
        // version number written in.
        std::string s = V == a_uCurrent ? sHead : StoredWithVersion(sHead, a_uClassId, a_uCurrent, V);
        for (std::size_t u = 0; u < vs.size(); ++u)
        {
            bool bDropped = false;
            // The table has one entry for each older version and none for the current one, so this
            // test also guards the index. For root motion, version 0 leaves out fields 1 and 3 and
            // version 1 only field 1.
            if (V < a_uCurrent)
                for (std::size_t uDropped : a_rvDropped[V])
                    bDropped = bDropped || u == StoredBaseFields + uDropped;
            if (!bDropped)
                s += vs[u];
        }
        s += "}\n";
        // A new object for each version, so that a field missing from an older layout cannot be
        // hidden by a value from the load before.
        oISerializable* pBack = oCreateSerializable(a_rSaved.GetMetaClass());
        ASSERT_NE(pBack, nullptr);
        EXPECT_TRUE(LoadText(s, *pBack)) << V << "\n" << s;
        // Only the current layout is compared with the saved text. An older one lacks fields, and
        // these need not hold the saved values after loading.
        if (V == a_uCurrent)
            EXPECT_EQ(SaveText(*pBack), sText);
        if (pSeeds != nullptr)
        {
            const std::string sName = std::string(pSeeds) + "/" + a_pSeed + "-1." + std::to_string(V);
            std::ofstream oTextSeed(sName + "-text", std::ios::binary);
            oTextSeed.put(char(a_u8Root));
            oTextSeed << s;
            // The binary seed is made from this version's text, so that both seeds hold the same
            // layout.
            const std::vector<uint8_t> vBinary = oTextAsBinary(s, pBack);
            std::ofstream oBinarySeed(sName + "-binary", std::ios::binary);
            // The high bit of the first byte marks the binary form: root 2 becomes 0x82.
            oBinarySeed.put(char(a_u8Root | 0x80));
            oBinarySeed.write(reinterpret_cast<const char*>(vBinary.data()), std::streamsize(vBinary.size()));
        }
        // Pairs with oCreateSerializable and comes after the seeds, since the binary conversion
        // still uses the object.
        oDestroySerializable(pBack);
    }
    // Cut short, it fails.
    oISerializable* pCut = oCreateSerializable(a_rSaved.GetMetaClass());
    // The head still names the current version while the last field is missing, so the load must
    // fail and not fill in a default.
    EXPECT_FALSE(LoadText(sHead + StoredJoin(vs, 0, vs.size() - 1) + "}\n", *pCut));
    oDestroySerializable(pCut);
}
} // namespace

TEST(oCEntityCpntLookAtSettings, StoredFormsOfTheThreeKinds)
{
    oCEntityCpntLookAtSettings oLook;
    // Set to true so that the field missing from 1.0 holds something worth saving in the current
    // layout.
    oLook.m_oInstantPicker.m_oDefaultValue.SetBool(true);
    oLook.m_oDirectionPicker.m_oDefaultValue.SetVec3(oCVec3(1.0f, 0.0f, 0.0f));
    oLook.m_oTurnSettings.m_fBrakeDist = 0.5f;
    oCString sLabel;
    oLook.GetClassLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "Look At");
    // 1.0 has no instant picker.
    ExpectStoredVersions(oLook, oCEntityCpntLookAtSettings::ClassId, 1, {{3}}, "look-at", 1);
    oCEntityCpntRootMotionSettings oRoot;
    oRoot.m_bUseDirectionPicker = true;
    oRoot.m_oRatioPicker.m_oDefaultValue.SetFloat(0.5f);
    oEntityFlowTestKit::Pick(oRoot.m_oAnimatedCpntPicker, "Gfx");
    // 1.0 lacks the flag and the ratio, 1.1 the flag.
    ExpectStoredVersions(oRoot, oCEntityCpntRootMotionSettings::ClassId, 2, {{1, 3}, {1}}, "root-motion", 2);
    oCEntityCpntTeleportSettings oTeleport;
    oTeleport.m_oDestinationLocator.m_ePositionMode = oSEntityLocatorPositionOverride::WorldPositionValue;
    oTeleport.m_oDestinationLocator.m_oPositionValue.m_oDefaultValue.SetVec3(oCVec3(1.0f, 2.0f, 3.0f));
    // Version 0 is the only layout, so the table is empty: the loop runs once, on the current
    // text, and the cut text is tried after it.
    ExpectStoredVersions(oTeleport, oCEntityCpntTeleportSettings::ClassId, 0, {}, "teleport", 3);
}
