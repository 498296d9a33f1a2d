/*
 * Runs two ray components against a real Bullet world holding one box: one publishes what a ray
 * from its entity meets, the other cuts the entity's own moves short of an obstacle. Each case
 * spawns a fresh scene, clears the journal and then casts or moves, so that the probe named
 * "Struck" counts only the starts caused by that case. The last test saves settings as text and
 * rebuilds older versions from the stored fields.
 */
#include "Engine/Entities/oEntityCpntComputeTestKit.h"
#include "Engine/Entities/oEntityFlowTestKit.h"

#include "Engine/Entities/Action/oCEntityCpntCollisionEntityRaycast.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionRaycast.h"
#include "Engine/Physics/oCBulletWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace oEntityComputeKit;

namespace
{
// An entity in a scene whose Bullet world holds a unit box centred on
// (0, 0, 5).
struct oSRayScene : oSComputeEntity
{
    // The box reaches from z 4.5 to 5.5, so a ray along z from the origin meets it at 4.5. The
    // probe switches itself off again, which lets each new start leave its own journal entry.
    oSRayScene()
    {
        m_pBox = m_oWorld3d.CreateStaticBox(oPhysicFilterAll, oCVec3(0.5f, 0.5f, 0.5f), nullptr);
        m_pBox->SetPosition(oCVec3(0.0f, 0.0f, 5.0f));
        m_pBox->SetEnabled(true);
        m_oScene.m_pPhysicWorld = &m_oWorld3d;
        AddProbe("Struck")->m_bAutoDeactivate = true;
    }
    // The entity despawns while the scene still has its physics world; the world is detached after
    // that, and the box goes back to the world that made it before the world itself is destroyed
    // as a member.
    ~oSRayScene()
    {
        if (m_pEntity != nullptr)
            m_pEntity->Despawn();
        m_oScene.m_pPhysicWorld = nullptr;
        m_oWorld3d.DestroyStaticBox(m_pBox);
    }
    int Struck() const
    {
        int i = 0;
        for (const std::string& r : Journal())
            i += r == "activate Struck";
        return i;
    }
    oCBulletWorld m_oWorld3d;
    oIStaticBox* m_pBox = nullptr;
};

// Row 3 holds the translation; the rest of the matrix stays as built by default.
oCMatrix4 Offset(const oCVec3& a_v3)
{
    oCMatrix4 m4;
    m4.At(3, 0) = a_v3.m_fX;
    m4.At(3, 1) = a_v3.m_fY;
    m4.At(3, 2) = a_v3.m_fZ;
    return m4;
}
} // namespace

TEST(oCEntityCpntCollisionRaycast, PublishesTheClosestHitOrTheEndAndStartsItsTarget)
{
    // The end is given relative to the entity: from x = 3 an end of (0, 0, 10) lies at (3, 0, 10).
    // On a miss the position is that end and the normal points back along the ray; a ray of no
    // length has no direction and gives (0, 0, 1).
    struct oSCase
    {
        const char* m_pWhat;
        oCVec3 m_v3Entity;
        oCVec3 m_v3End;
        bool m_bHit;
        oCVec3 m_v3Position;
        oCVec3 m_v3Normal;
    } const aCases[] = {
        {"through the box", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, true, {0.0f, 0.0f, 4.5f}, {0.0f, 0.0f, -1.0f}},
        {"beside the box", {3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, false, {3.0f, 0.0f, 10.0f}, {0.0f, 0.0f, -1.0f}},
        {"short of the box", {0.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, false, {0.0f, 2.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},
        {"start on end", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, false, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    };
    for (const oSCase& r : aCases)
    {
        oSRayScene o;
        auto* p = o.Add<oCEntityCpntCollisionRaycastSettings>("Ray");
        p->m_oFilter = oPhysicFilterAll;
        p->m_oEnd.m_oLocalTransform.SetFromMatrix(Offset(r.m_v3End));
        PickCpnt(p->m_oTarget, "Struck");
        p->m_bAutoDeactivate = true;
        o.Spawn(r.m_v3Entity);
        auto* pRay = o.Named<oCEntityCpntCollisionRaycast>("Ray");
        oSRecorder oHit, oPosition, oNormal;
        oHit.Listen(pRay->m_oHitOutput);
        oPosition.Listen(pRay->m_oHitPositionOutput);
        oNormal.Listen(pRay->m_oHitNormalOutput);
        // Entries from the spawn would otherwise count as strikes.
        Journal().clear();
        pRay->RequestActivate();
        o.Frame(0.02f);
        ASSERT_EQ(oHit.Count(), 1u) << r.m_pWhat << ": one cast at activation";
        EXPECT_EQ(oHit.Last().AsBool(), r.m_bHit) << r.m_pWhat;
        ExpectVec3(oPosition.Last().AsVec3(), r.m_v3Position, r.m_pWhat);
        ExpectVec3(oNormal.Last().AsVec3(), r.m_v3Normal, r.m_pWhat);
        EXPECT_EQ(o.Struck(), r.m_bHit ? 1 : 0) << r.m_pWhat;
    }
    // Not auto-deactivating, it casts every step.
    oSRayScene o;
    auto* p = o.Add<oCEntityCpntCollisionRaycastSettings>("Ray");
    p->m_oFilter = oPhysicFilterAll;
    p->m_oEnd.m_oLocalTransform.SetFromMatrix(Offset(oCVec3(0.0f, 0.0f, 10.0f)));
    o.Spawn();
    auto* pRay = o.Named<oCEntityCpntCollisionRaycast>("Ray");
    oSRecorder oHit;
    oHit.Listen(pRay->m_oHitOutput);
    pRay->RequestActivate();
    // Activation alone casts nothing; each of the two frames that follow adds one result, and the
    // frame after the deactivation adds none.
    EXPECT_EQ(oHit.Count(), 0u);
    o.Frame(0.02f);
    o.Frame(0.02f);
    EXPECT_EQ(oHit.Bools(), (std::vector<bool>{true, true}));
    pRay->RequestDeactivate();
    o.Frame(0.02f);
    EXPECT_EQ(oHit.Count(), 2u);
}

TEST(oCEntityCpntCollisionEntityRaycast, StopsMovesShortOfWhatTheyHit)
{
    // The box's near face is at z = 4.5 and the back-off is taken from there, so 0.5 leaves the
    // entity at 4.0. A move of 10 under a minimum of 20 is not checked and passes through the box.
    struct oSCase
    {
        const char* m_pWhat;
        oCVec3 m_v3From;
        oCVec3 m_v3To;
        float m_fMinimum;
        float m_fBackOff;
        oCVec3 m_v3After;
        bool m_bStruck;
    } const aCases[] = {
        {"into the box", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, 0.0f, 0.5f, {0.0f, 0.0f, 4.0f}, true},
        {"into the box, no back-off", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, 0.0f, 0.0f, {0.0f, 0.0f, 4.5f}, true},
        {"beside the box", {3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 10.0f}, 0.0f, 0.5f, {3.0f, 0.0f, 10.0f}, false},
        {"shorter than the minimum", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, 20.0f, 0.5f, {0.0f, 0.0f, 10.0f}, false},
        {"longer than the minimum", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, 2.0f, 0.5f, {0.0f, 0.0f, 4.0f}, true},
    };
    for (const oSCase& r : aCases)
    {
        oSRayScene o;
        auto* p = o.Add<oCEntityCpntCollisionEntityRaycastSettings>("Guard");
        p->m_oFilter = oPhysicFilterAll;
        p->m_fMinimumMove = r.m_fMinimum;
        p->m_fBackOff = r.m_fBackOff;
        p->m_bActivatedOnStart = true;
        PickCpnt(p->m_oTarget, "Struck");
        o.Spawn(r.m_v3From);
        Journal().clear();
        // MoveTo reports success for a shortened move too, so the position has to be compared.
        EXPECT_TRUE(o.m_pEntity->MoveTo(r.m_v3To));
        ExpectVec3(o.m_pEntity->GetPosition(), r.m_v3After, r.m_pWhat);
        EXPECT_EQ(o.Struck(), r.m_bStruck ? 1 : 0) << r.m_pWhat;
    }
    // Inactive, or without a physics world, moves pass.
    oSRayScene o;
    auto* p = o.Add<oCEntityCpntCollisionEntityRaycastSettings>("Guard");
    p->m_oFilter = oPhysicFilterAll;
    o.Spawn();
    EXPECT_TRUE(o.m_pEntity->MoveTo(oCVec3(0.0f, 0.0f, 10.0f)));
    ExpectVec3(o.m_pEntity->GetPosition(), oCVec3(0.0f, 0.0f, 10.0f), "inactive");
    EXPECT_TRUE(o.m_pEntity->SetPosition(oCVec3()));
    o.Named("Guard")->RequestActivate();
    // The guard is active now, so the missing world alone lets the move through. The world is put
    // back at the end, and the teardown then despawns the entity with it attached.
    o.m_oScene.m_pPhysicWorld = nullptr;
    EXPECT_TRUE(o.m_pEntity->MoveTo(oCVec3(0.0f, 0.0f, 10.0f)));
    ExpectVec3(o.m_pEntity->GetPosition(), oCVec3(0.0f, 0.0f, 10.0f), "no world");
    o.m_oScene.m_pPhysicWorld = &o.m_oWorld3d;
}

TEST(oCEntityCpntCollisionRaycastSettings, StoredFormsReadBackAndOlderVersionsConvert)
{
    using namespace oEntityFlowTestKit;
    {
        oCEntityCpntCollisionRaycastSettings oSaved;
        oSaved.m_oFilter.m_u16Group = 3;
        oSaved.m_oFilter.m_u16Mask = 5;
        PickCpnt(oSaved.m_oTarget, "Struck");
        const std::string sText = SaveText(oSaved);
        oCEntityCpntCollisionRaycastSettings oBack;
        ASSERT_TRUE(LoadText(sText, oBack));
        EXPECT_EQ(SaveText(oBack), sText);
        EXPECT_EQ(oBack.m_oFilter.m_u16Mask, 5);
    }
    oCEntityCpntCollisionEntityRaycastSettings oSaved;
    oSaved.m_fMinimumMove = 0.25f;
    oSaved.m_fBackOff = 0.5f;
    oSaved.m_oFilter.m_u16Group = 3;
    PickCpnt(oSaved.m_oTarget, "Struck");
    const std::string sText = SaveText(oSaved);
    oCEntityCpntCollisionEntityRaycastSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack));
    EXPECT_EQ(SaveText(oBack), sText);
    std::string sHead;
    const std::vector<std::string> vs = StoredFields(sText, sHead);
    const std::size_t B = StoredBaseFields;
    // After the base fields come the minimum move at B, the back-off at B + 1, the filter from B +
    // 2 and the target as the last field; the older layouts below are cut from these places.
    ASSERT_GT(vs.size(), B + 3);
    const std::uint32_t uId = oCEntityCpntCollisionEntityRaycastSettings::ClassId;
    // 1.1: no back-off; 1.0: no target either.
    const std::string sFilterAndTarget = StoredJoin(vs, B + 2, vs.size());
    const std::string sFilter = StoredJoin(vs, B + 2, vs.size() - 1);
    oCEntityCpntCollisionEntityRaycastSettings oV1;
    // Joining up to B + 1 keeps the base and the minimum move and leaves out the back-off. It was
    // saved as 0.5, so reading 0 shows the default.
    ASSERT_TRUE(LoadText(StoredWithVersion(sHead, uId, 2, 1) + StoredJoin(vs, 0, B + 1) + sFilterAndTarget + "}\n", oV1));
    EXPECT_EQ(oV1.m_fMinimumMove, 0.25f);
    EXPECT_EQ(oV1.m_fBackOff, 0.0f);
    EXPECT_EQ(oV1.m_oFilter.m_u16Group, 3);
    EXPECT_STREQ(oV1.m_oTarget.GetEffectiveName().GetNameString().GetText(), "Struck");
    oCEntityCpntCollisionEntityRaycastSettings oV0;
    // Without the last field the record ends after the filter, and the target stays unnamed.
    ASSERT_TRUE(LoadText(StoredWithVersion(sHead, uId, 2, 0) + StoredJoin(vs, 0, B + 1) + sFilter + "}\n", oV0));
    EXPECT_EQ(oV0.m_oTarget.GetEffectiveName().GetNameString().Length(), 0u);
}
