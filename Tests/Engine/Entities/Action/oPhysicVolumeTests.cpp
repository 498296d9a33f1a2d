/*
 * Runs a physic volume component against a real Bullet world: a body is made on activation,
 * stepped, and its pose read back into the entity each frame. The shared scene type ties world,
 * ground, entity and settings together, and its tests shape the settings before spawning, then
 * activate, then run steps. Other tests take the stored text apart and rebuild earlier versions of
 * it field by field, or hand the component a recording drawer and compare the shapes it receives.
 * Since a body exists only between activation and deactivation, several checks look at both sides
 * of that span.
 */
#include "Engine/Entities/oEntityCpntComputeTestKit.h"
#include "Engine/Entities/oEntityFlowTestKit.h"

#include "Engine/Entities/Action/oCEntityCpntPhysicVolume.h"
#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"
#include "oPlacedShapeRecorder.h"
#include "Engine/Entities/oCEntity3dNodeCpntLocatorSettings.h"
#include "Engine/Physics/oCBulletDynamicBodies.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace oEntityComputeKit;

namespace
{
// An entity with a physic volume "Body" (a box of half extents 0.5) in a
// scene whose Bullet world holds a ground whose top is y = 0.
struct oSVolumeScene : oSComputeEntity
{
    // The ground has half height 0.5 and its centre at y = -0.5, which puts its top at exactly 0.
    // The settings are added here but the entity is not spawned, so a test can still change them.
    oSVolumeScene()
    {
        m_pGround = m_oWorld3d.CreateStaticBox(oPhysicFilterAll, oCVec3(10.0f, 0.5f, 10.0f), nullptr);
        m_pGround->SetPosition(oCVec3(0.0f, -0.5f, 0.0f));
        m_pGround->SetEnabled(true);
        m_oScene.m_pPhysicWorld = &m_oWorld3d;
        m_pSettings = Add<oCEntityCpntPhysicVolumeSettings>("Body");
        m_pSettings->m_oFilter = oPhysicFilterAll;
        m_pSettings->m_oShape.m_v3BoxHalfExtents = oCVec3(0.5f, 0.5f, 0.5f);
    }
    ~oSVolumeScene()
    {
        // The entity goes first, while the world that holds its body is still reachable. The test
        // for null covers a scene that was never spawned.
        if (m_pEntity != nullptr)
            m_pEntity->Despawn();
        // The world is a member of this type and is destroyed before the base part, so the scene
        // must not keep its address.
        m_oScene.m_pPhysicWorld = nullptr;
        m_oWorld3d.DestroyStaticBox(m_pGround);
    }
    // Looked up by name at each call, so it is meant for use after Spawn.
    oCEntityCpntPhysicVolume* Body() const { return Named<oCEntityCpntPhysicVolume>("Body"); }
    // Physics steps, each followed by the entity's frame (its last update
    // reads the body back).
    void Run(int a_iSteps)
    {
        for (int i = 0; i < a_iSteps; ++i)
        {
            // The step comes before the frame: the other way round, the entity would show the
            // body's pose from one step earlier.
            m_oWorld3d.Step(1.0f / 60.0f);
            Frame(1.0f / 60.0f);
        }
    }
    oCBulletWorld m_oWorld3d;
    // Made by the world and handed back to it in the destructor; not deleted here.
    oIStaticBox* m_pGround = nullptr;
    oCEntityCpntPhysicVolumeSettings* m_pSettings = nullptr;
};
} // namespace

TEST(oCEntityCpntPhysicVolume, TheEntityFollowsItsBodyFallingOntoTheGround)
{
    oSVolumeScene o;
    o.Spawn(oCVec3(1.0f, 5.0f, 2.0f));
    o.Body()->RequestActivate();
    ASSERT_NE(o.Body()->GetBody(), nullptr);
    // Ten steps are a sixth of a second, enough to see the fall begin without relying on an exact
    // height.
    o.Run(10);
    EXPECT_LT(o.m_pEntity->GetPosition().m_fY, 5.0f);
    // Four more seconds let the box land. With a half extent of 0.5 on a ground at 0, its centre
    // should settle at 0.5.
    o.Run(240);
    EXPECT_NEAR(o.m_pEntity->GetPosition().m_fY, 0.5f, 0.05f) << "resting on the ground";
    EXPECT_NEAR(o.m_pEntity->GetPosition().m_fX, 1.0f, 1e-3f);
    // Deactivated, the body goes and the entity stays.
    const oCVec3 v3Rest = o.m_pEntity->GetPosition();
    o.Body()->RequestDeactivate();
    EXPECT_EQ(o.Body()->GetBody(), nullptr);
    // The impulse is large, so a body still attached would move the entity visibly. The exact
    // comparison afterwards holds only if nothing writes the position.
    o.m_pEntity->ApplyImpulse(oCVec3(0.0f, 50.0f, 0.0f), v3Rest);
    o.Run(5);
    EXPECT_EQ(o.m_pEntity->GetPosition(), v3Rest) << "an impulse while inactive does nothing";
}

TEST(oCEntityCpntPhysicVolume, AnAsleepBodyWaitsForAnImpulseAndLocksKeepItsOrientation)
{
    oSVolumeScene o;
    o.m_pSettings->m_bStartAsleep = true;
    // All three axes are locked, because the push below would turn a free body about two of them.
    o.m_pSettings->m_bLockRotationX = o.m_pSettings->m_bLockRotationY = o.m_pSettings->m_bLockRotationZ = true;
    o.Spawn(oCVec3(0.0f, 3.0f, 0.0f));
    o.Body()->RequestActivate();
    o.Run(30);
    EXPECT_NEAR(o.m_pEntity->GetPosition().m_fY, 3.0f, 1e-4f) << "asleep";
    // An off-centre push wakes it; the locks keep it from turning.
    o.m_pEntity->ApplyImpulse(oCVec3(3.0f, 0.0f, 0.0f), oCVec3(0.0f, 3.4f, 0.3f));
    // The push acts 0.4 above and 0.3 beside the centre. Its moment is (0, 0.9, -1.2), so without
    // the locks the box would turn about y and z.
    o.Run(30);
    EXPECT_GT(o.m_pEntity->GetPosition().m_fX, 0.5f);
    // Having lost height as well shows that the body is fully awake and under gravity, not just
    // shifted by the push.
    EXPECT_LT(o.m_pEntity->GetPosition().m_fY, 3.0f);
    // A quaternion and its negative are the same rotation, hence the absolute value: 1 means no
    // turn at all.
    EXPECT_NEAR(std::fabs(o.m_pEntity->GetOrientation().m_fW), 1.0f, 1e-4f);
}

TEST(oCEntityCpntPhysicVolume, ALocalMatrixWithoutInverseKeepsTheEntityAndIsNoted)
{
    oSVolumeScene o;
    // Clears the y scale on the diagonal, leaving a row of zeros. The determinant is then 0 and
    // the body's pose cannot be turned back into an entity pose.
    o.m_pSettings->m_m4Local.At(1, 1) = 0.0f;
    oSCheckReport oReport;
    o.m_pSettings->CollectEditionNotes(0, oReport, nullptr);
    EXPECT_TRUE(oReport.HasEntriesFrom(1));
    o.Spawn(oCVec3(0.0f, 5.0f, 0.0f));
    o.Body()->RequestActivate();
    o.Run(30);
    // Compared exactly: half a second of stepping must not have written any position to the
    // entity.
    EXPECT_EQ(o.m_pEntity->GetPosition(), oCVec3(0.0f, 5.0f, 0.0f));
    // A local offset is undone when reading back.
    oSVolumeScene oOffset;
    // Row 3 holds the translation, so this moves the body 2 up from the entity and the matrix can
    // still be inverted.
    oOffset.m_pSettings->m_m4Local.At(3, 1) = 2.0f;
    oSCheckReport oClean;
    oOffset.m_pSettings->CollectEditionNotes(0, oClean, nullptr);
    // A valid local matrix must raise no note, which shows that the note above comes from the
    // missing inverse and not from just any change to the matrix.
    EXPECT_FALSE(oClean.HasEntriesFrom(1));
    oOffset.Spawn(oCVec3(0.0f, 5.0f, 0.0f));
    oOffset.Body()->RequestActivate();
    // Read before any step: entity height 5 plus offset 2 gives 7.
    EXPECT_NEAR(oOffset.Body()->GetBody()->GetPosition().m_fY, 7.0f, 1e-4f);
    oOffset.Run(1);
    // After one step the entity must be a little under 5. If the offset were kept it would be near
    // 7, and if it were taken off twice, near 3.
    EXPECT_LT(oOffset.m_pEntity->GetPosition().m_fY, 5.0f);
    EXPECT_GT(oOffset.m_pEntity->GetPosition().m_fY, 4.9f);
}

TEST(oCEntityCpntPhysicVolumeSettings, StoredFormsReadBackAndOlderVersionsConvert)
{
    using namespace oEntityFlowTestKit;
    oCEntityCpntPhysicVolumeSettings oSaved;
    oSaved.m_fMass = 3.0f;
    oSaved.m_fFriction = 0.25f;
    oSaved.m_bStartAsleep = true;
    oSaved.m_oFilter.m_u16Group = 2;
    oSaved.m_oShape.m_iKind = oSVolumeShape::Sphere;
    oSaved.m_oShape.m_fSphereRadius = 0.75f;
    oSaved.m_m4Local.At(3, 1) = 2.0f;
    oSaved.m_bLockRotationY = true;
    const std::string sText = SaveText(oSaved);
    oCEntityCpntPhysicVolumeSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack));
    // Saving the loaded object must give the same text, which also covers the fields not compared
    // one by one.
    EXPECT_EQ(SaveText(oBack), sText);
    EXPECT_EQ(oBack.m_m4Local.At(3, 1), 2.0f);
    EXPECT_TRUE(oBack.m_bLockRotationY);
    EXPECT_EQ(oBack.m_oShape.m_fSphereRadius, 0.75f);
    std::string sHead;
    const std::vector<std::string> vs = StoredFields(sText, sHead);
    const std::size_t B = StoredBaseFields;
    // Fields: mass, four floats, asleep, then the filter, the shape, the
    // matrix (16 floats) and three locks close the record.
    ASSERT_GT(vs.size(), B + 6 + 19);
    // Counted from the end, as 16 floats and 3 locks close the record. That way the number of
    // fields taken by the filter and the shape need not be known.
    const std::size_t uMatrix = vs.size() - 19;
    const std::string sFilterShape = StoredJoin(vs, B + 6, uMatrix);
    const std::uint32_t uId = oCEntityCpntPhysicVolumeSettings::ClassId;
    // 1.3: a node-locator settings object in the matrix's place (its offset
    // taken), a 1.2 file the same without the locks.
    {
        const std::string sLocatorClass = "oCEntity3dNodeCpntLocatorSettings[" +
                                          std::to_string(oCEntity3dNodeCpntLocatorSettings::ClassId) + "](1.2)<[" +
                                          std::to_string(oISerializable::ClassId) + "]";
        // The head's class table has to gain an entry before a record can use the locator class.
        // The marker is nine characters long, hence the + 9 when reading the count.
        const std::size_t uCount = sHead.find("*Classes=");
        const std::size_t uEnd = sHead.find('\n', uCount);
        const int iClasses = std::stoi(sHead.substr(uCount + 9, uEnd - uCount - 9));
        // Raises the count and adds the new class just before the objects. Numbering starts at 0,
        // so with 5 classes the new one is Class5 and the count becomes 6.
        std::string sHead3 = sHead.substr(0, uCount) + "*Classes=" + std::to_string(iClasses + 1) +
                             sHead.substr(uEnd, sHead.find("*Objects=") - uEnd) + "*Class" + std::to_string(iClasses) +
                             "=" + sLocatorClass + "\n" + sHead.substr(sHead.find("*Objects="));
        // Borrows the first object field of the base part to serve as the locator's picker; rfind
        // at position 0 tests only the start of the string.
        std::string sPicker;
        for (std::size_t i = 0; i < B && sPicker.empty(); ++i)
            if (vs[i].rfind("(null)=C", 0) == 0)
                sPicker = vs[i];
        ASSERT_FALSE(sPicker.empty());
        std::string sMatrix;
        // Writes an identity matrix row by row: indices 0, 5, 10 and 15 are the diagonal, and 13
        // is row 3, column 1, the y offset, set to 4.
        for (int i = 0; i < 16; ++i)
            sMatrix += i == 13 ? "f|(null)=4\n" : (i % 5 == 0 ? "f|(null)=1\n" : "f|(null)=0\n");
        const std::string sLocator = "(null)=C" + std::to_string(iClasses) + "\n{\n" + sPicker + "s|(null)=\n" +
                                     sMatrix + "}\n";
        for (std::uint32_t uVersion : {3u, 2u})
        {
            const std::string sOld = StoredWithVersion(sHead3, uId, 4, uVersion) + StoredJoin(vs, 0, B + 6) +
                                     sFilterShape + sLocator + (uVersion == 3 ? StoredJoin(vs, vs.size() - 3, vs.size()) : "") +
                                     "}\n";
            oCEntityCpntPhysicVolumeSettings oOld;
            ASSERT_TRUE(LoadText(sOld, oOld)) << sOld;
            // The offset 4 is in the locator only; the settings saved above had 2, so the value
            // must come from the conversion.
            EXPECT_EQ(oOld.m_m4Local.At(3, 1), 4.0f) << uVersion;
            EXPECT_EQ(oOld.m_m4Local.At(0, 0), 1.0f) << uVersion;
            EXPECT_TRUE(oOld.m_bStartAsleep) << uVersion;
            // The lock was saved as true. Version 2 has no lock fields, so there it must stay
            // false.
            EXPECT_EQ(oOld.m_bLockRotationY, uVersion == 3) << uVersion;
        }
    }
    // 1.1: no asleep flag, no matrix, no locks.
    oCEntityCpntPhysicVolumeSettings oV1;
    // Taking B + 5 fields keeps the mass and four floats and leaves out the asleep flag, which
    // that version does not have.
    ASSERT_TRUE(LoadText(StoredWithVersion(sHead, uId, 4, 1) + StoredJoin(vs, 0, B + 5) + sFilterShape + "}\n", oV1));
    EXPECT_EQ(oV1.m_fFriction, 0.25f);
    EXPECT_FALSE(oV1.m_bStartAsleep);
    EXPECT_EQ(oV1.m_m4Local.At(3, 1), 0.0f);
    EXPECT_FALSE(oV1.m_bLockRotationY);
    EXPECT_EQ(oV1.m_oFilter.m_u16Group, 2);
    // 1.0: the mass alone before the filter.
    oCEntityCpntPhysicVolumeSettings oV0;
    ASSERT_TRUE(LoadText(StoredWithVersion(sHead, uId, 4, 0) + StoredJoin(vs, 0, B + 1) + sFilterShape + "}\n", oV0));
    EXPECT_EQ(oV0.m_fMass, 3.0f);
    // The saved 0.25 is not in this record, so the default 0.5 has to remain.
    EXPECT_EQ(oV0.m_fFriction, 0.5f);
    EXPECT_EQ(oV0.m_oShape.m_iKind, oSVolumeShape::Sphere);
}

// The body's own shape, sized as the body is (a local scale included), in
// its transform: its group's colour, then the same at alpha 0.25; only
// while the body exists and the switch or the settings ask for it.
TEST(oCEntityCpntPhysicVolume, ItsDebugDrawingIsTheBodysShapeTwice)
{
    struct oSCase
    {
        std::int32_t m_iKind;
        const char* m_szKind;
        // Laid out as the recorder stores sizes: components that a kind does not use are 0.
        oCVec3 m_v3Size;
    } const aCases[] = {
        // The local matrix doubles x: the box's half extent 0.5 becomes 1.
        {oSVolumeShape::Box, "box", oCVec3(1.0f, 0.75f, 1.25f)},
        {oSVolumeShape::Sphere, "sphere", oCVec3(0.6f, 0.0f, 0.0f)},
        {oSVolumeShape::Cylinder, "cylinder", oCVec3(0.4f, 0.9f, 0.0f)},
        {oSVolumeShape::Capsule, "capsule", oCVec3(0.3f, 1.2f, 0.0f)},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_szKind);
        oCDebugDrawFlagsMgr oFlags;
        oSVolumeScene o;
        // Each kind gets its own distinct sizes and all are set in every case, so drawing with
        // another kind's dimensions fails.
        o.m_pSettings->m_oShape.m_iKind = r.m_iKind;
        o.m_pSettings->m_oShape.m_v3BoxHalfExtents = oCVec3(0.5f, 0.75f, 1.25f);
        o.m_pSettings->m_oShape.m_fSphereRadius = 0.6f;
        o.m_pSettings->m_oShape.m_fCylinderRadius = 0.4f;
        o.m_pSettings->m_oShape.m_fCylinderHalfHeight = 0.9f;
        o.m_pSettings->m_oShape.m_fCapsuleRadius = 0.3f;
        o.m_pSettings->m_oShape.m_fCapsuleHeight = 1.2f;
        o.m_pSettings->m_oFilter.m_u16Group = 2;
        if (r.m_iKind == oSVolumeShape::Box)
            o.m_pSettings->m_m4Local.At(0, 0) = 2.0f;
        o.Spawn(oCVec3(1.0f, 4.0f, -2.0f));
        {
            oCPlacedShapeRecorder oInactive;
            o.m_pSettings->m_bDebugDraw = true;
            // The setting and both options are on, so only the lack of a body can explain an empty
            // recording.
            o.Body()->DebugDraw(oInactive, true, true);
            EXPECT_TRUE(oInactive.m_vShapes.empty()) << "no body yet";
        }
        o.Body()->RequestActivate();
        ASSERT_NE(o.Body()->GetBody(), nullptr);
        oCPlacedShapeRecorder oDrawn;
        // The setting is still on from the block above while both options are off, so the setting
        // alone has to be enough.
        o.Body()->DebugDraw(oDrawn, false, false);
        ASSERT_EQ(oDrawn.m_vShapes.size(), 2u);
        const oCColor cGroup = oGetPhysicGroupColour(2);
        for (std::size_t u = 0; u < 2; ++u)
        {
            const oCPlacedShapeRecorder::oSShape& rShape = oDrawn.m_vShapes[u];
            EXPECT_EQ(rShape.m_sKind, r.m_szKind);
            EXPECT_NEAR(rShape.m_v3Size.m_fX, r.m_v3Size.m_fX, 1e-3f);
            EXPECT_NEAR(rShape.m_v3Size.m_fY, r.m_v3Size.m_fY, 1e-3f);
            EXPECT_NEAR(rShape.m_v3Size.m_fZ, r.m_v3Size.m_fZ, 1e-3f);
            EXPECT_NEAR(rShape.m_m4Frame.GetTranslation().m_fX, 1.0f, 1e-4f);
            EXPECT_NEAR(rShape.m_m4Frame.GetTranslation().m_fY, 4.0f, 1e-4f);
            // For the box this shows that the doubled x went into the size: row 0 of the frame has
            // length 1, not 2.
            EXPECT_NEAR(rShape.m_m4Frame.GetRow(0).Length(), 1.0f, 1e-4f) << "the body's own, unscaled";
            EXPECT_EQ(rShape.m_cColor.m_fR, cGroup.m_fR);
            EXPECT_EQ(rShape.m_cColor.m_fG, cGroup.m_fG);
            EXPECT_EQ(rShape.m_cColor.m_fA, u == 0 ? cGroup.m_fA : 0.25f);
        }
        // Neither the switch nor the settings: nothing, whatever the options.
        o.m_pSettings->m_bDebugDraw = false;
        oCPlacedShapeRecorder oOff;
        o.Body()->DebugDraw(oOff, true, true);
        EXPECT_TRUE(oOff.m_vShapes.empty());
        // The "Physic" switch alone draws it.
        oFlags.RegisterFlag(oIPhysicSceneContext::DebugDrawFlagId, "Physic", "").m_bActive = true;
        oCPlacedShapeRecorder oSwitched;
        o.Body()->DebugDraw(oSwitched, false, false);
        EXPECT_EQ(oSwitched.m_vShapes.size(), 2u);
        // Switched off again so that the last check rests on the setting alone.
        oFlags.SetFlagEnabled(oIPhysicSceneContext::DebugDrawFlagId, false);
        o.Body()->RequestDeactivate();
        oCPlacedShapeRecorder oGone;
        o.m_pSettings->m_bDebugDraw = true;
        o.Body()->DebugDraw(oGone, false, false);
        EXPECT_TRUE(oGone.m_vShapes.empty()) << "the body went";
    }
}
