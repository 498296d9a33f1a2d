/*
 * Checks a component that pushes the entities its chosen spawners create, with a force that fades
 * over distance. The force formula is tested alone on a table of positions and radii; then a
 * spawner and the component run together while a listener on each new piece records the pushes.
 * The last test rearranges the stored fields into the 1.0 layout and loads the result.
 */
#include "oEntityFlowTestKit.h"

#include "Engine/Entities/oCEntityCpntEntitySpawner.h"
#include "Engine/Entities/oCEntityCpntHitEjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace oEntityFlowTestKit;

namespace
{
// Both lists grow together, so equal indexes belong to the same push. Hear casts its first
// argument without a check, so Connect has to be given an oSPushes.
struct oSPushes
{
    std::vector<oCVec3> m_vForces;
    std::vector<oCVec3> m_vOrigins;
    static void Hear(void* a_pThis, const oCVec3& a_rForce, const oCVec3& a_rOrigin)
    {
        static_cast<oSPushes*>(a_pThis)->m_vForces.push_back(a_rForce);
        static_cast<oSPushes*>(a_pThis)->m_vOrigins.push_back(a_rOrigin);
    }
};

void ExpectNear(const oCVec3& a_rv3, const oCVec3& a_rv3Expected, const std::string& a_rsWhat)
{
    EXPECT_NEAR(a_rv3.m_fX, a_rv3Expected.m_fX, 1e-3f) << a_rsWhat;
    EXPECT_NEAR(a_rv3.m_fY, a_rv3Expected.m_fY, 1e-3f) << a_rsWhat;
    EXPECT_NEAR(a_rv3.m_fZ, a_rv3Expected.m_fZ, 1e-3f) << a_rsWhat;
}
} // namespace

TEST(oCEntityCpntHitEjection, TheForceFadesFromTheCentreAndTheAxis)
{
    // Centre (1, 0, 0), axis +y (the located frame's third row).
    oCMatrix4 m4;
    m4.At(2, 0) = 0.0f;
    m4.At(2, 1) = 1.0f;
    m4.At(2, 2) = 0.0f;
    m4.At(1, 1) = 0.0f;
    m4.At(1, 2) = 1.0f;
    m4.At(3, 0) = 1.0f;
    // The axial part fades with the distance from the axis and the radial part with the distance
    // from the centre, each by 1 - distance / radius. Beside the centre at 1 of 2, radial gives 40
    // x 0.5 x 0.5 = 10 along x and axial 100 x 0.5 x 0.5 = 25 along y. At the centre the radial
    // part has no direction of its own and follows the axis: 140 x 0.5 = 70.
    struct oSCase
    {
        const char* m_pWhat;
        oCVec3 m_v3Position;
        float m_fRadius;
        bool m_bForce;
        oCVec3 m_v3Force;
    } const aCases[] = {
        // Axial 100, radial 40, factor 0.5 below.
        {"at the centre", {1.0f, 0.0f, 0.0f}, 2.0f, true, {0.0f, 70.0f, 0.0f}},
        {"on the axis at R/2", {1.0f, 1.0f, 0.0f}, 2.0f, true, {0.0f, 50.0f + 10.0f, 0.0f}},
        {"beside the centre at R/2", {2.0f, 0.0f, 0.0f}, 2.0f, true, {10.0f, 25.0f, 0.0f}},
        {"beyond R, off the axis by R", {3.0f, 2.0f, 0.0f}, 2.0f, true, {0.0f, 0.0f, 0.0f}},
        {"radius 0", {2.0f, 0.0f, 0.0f}, 0.0f, false, {}},
        {"radius below 1e-7", {2.0f, 0.0f, 0.0f}, 1e-8f, false, {}},
        {"radius NaN", {2.0f, 0.0f, 0.0f}, NAN, false, {}},
    };
    for (const oSCase& r : aCases)
    {
        // Starting values that no case expects reveal a force that was reported but not written.
        // When the function returns false, the vector is not examined.
        oCVec3 v3Force(-9.0f, -9.0f, -9.0f);
        EXPECT_EQ(oCEntityCpntHitEjection::ComputeForce(r.m_v3Position, m4, 100.0f, 40.0f, r.m_fRadius, 0.5f, v3Force),
                  r.m_bForce)
            << r.m_pWhat;
        if (r.m_bForce)
            ExpectNear(v3Force, r.m_v3Force, r.m_pWhat);
    }
}

TEST(oCEntityCpntHitEjection, PushesWhatItsSpawnersSpawnWhileActive)
{
    oSSceneEntity o;
    o.m_oWorld.Add("Piece", {"C"});
    auto* pSpawner = o.Add<oCEntityCpntEntitySpawnerSettings>("Spawner");
    pSpawner->m_oEntitySettingsGo.SetPath(oSStringRef("Piece"));
    pSpawner->m_eSpawnMode = oSEntityCpntEntitySpawnerMode::WorldSpawn;
    // Each activation ends by itself, so the later requests can spawn again.
    pSpawner->m_bAutoDeactivate = true;
    auto* pEjection = o.Add<oCEntityCpntHitEjectionSettings>("Ejection");
    pEjection->m_fForceFactor = 2.0f;
    pEjection->m_oRadialForce.m_oDefaultValue.SetFloat(10.0f);
    pEjection->m_voEntitySpawners.Add(oCEntityCpntPicker());
    pEjection->m_voEntitySpawners.Add(oCEntityCpntPicker());
    Pick(pEjection->m_voEntitySpawners[0], "Spawner");
    // No component has this name: the entry resolves to null but keeps its place, so spawner and
    // picker indexes still match.
    Pick(pEjection->m_voEntitySpawners[1], "Nothing");
    o.Spawn();
    EXPECT_TRUE(o.m_pEntity->SetPosition(oCVec3(1.0f, 2.0f, 3.0f)));
    auto* pRuntime = o.Named<oCEntityCpntHitEjection>("Ejection");
    ASSERT_EQ(pRuntime->GetSpawners().Count(), 2u);
    EXPECT_NE(pRuntime->GetSpawners()[0], nullptr);
    EXPECT_EQ(pRuntime->GetSpawners()[1], nullptr);
    auto& rSpawner = *o.Named<oCEntityCpntEntitySpawner>("Spawner");
    oSPushes oPushes;
    struct oSHook
    {
        oSPushes* m_pPushes;
        static void Created(void* a_p, oCEntity& a_r)
        {
            // The listener is attached in the spawner's created relay, because the piece does not
            // exist earlier and the listener has to be in place before the push.
            a_r.m_oImpulseListeners.Connect(static_cast<oSHook*>(a_p)->m_pPushes, &oSPushes::Hear);
        }
    } oHook{&oPushes};
    rSpawner.m_oCreatedRelays.Connect(&oHook, &oSHook::Created);

    // Inactive: the piece is left alone.
    rSpawner.RequestActivate();
    EXPECT_TRUE(oPushes.m_vForces.empty());
    pRuntime->RequestActivate();
    // A second request while active must not hook the spawner twice, or the piece would be pushed
    // two times.
    pRuntime->RequestActivate();
    rSpawner.RequestActivate();
    // At the centre: (axial 100 + radial 10) x 2 along the entity's third axis.
    ASSERT_EQ(oPushes.m_vForces.size(), 1u) << "one push per spawned entity";
    ExpectNear(oPushes.m_vForces[0], oCVec3(0.0f, 0.0f, 220.0f), "force");
    ExpectNear(oPushes.m_vOrigins[0], oCVec3(1.0f, 2.0f, 3.0f), "origin");
    pRuntime->RequestDeactivate();
    rSpawner.RequestActivate();
    EXPECT_EQ(oPushes.m_vForces.size(), 1u);
    // oHook and oPushes are declared after o and so are destroyed before it; disconnecting keeps
    // the relay from holding a pointer to them.
    rSpawner.m_oCreatedRelays.Disconnect(&oHook, &oSHook::Created);
}

TEST(oCEntityCpntHitEjectionSettings, StoredFormsReadBackAndTheOldLayoutDropsItsExtras)
{
    oCEntityCpntHitEjectionSettings oSaved;
    oSaved.m_oAxialForce.m_oDefaultValue.SetFloat(7.0f);
    oSaved.m_oRadialForce.m_oDefaultValue.SetFloat(8.0f);
    oSaved.m_oRadius.m_oDefaultValue.SetFloat(3.0f);
    oSaved.m_fForceFactor = 0.5f;
    oSaved.m_voEntitySpawners.Add(oCEntityCpntPicker());
    Pick(oSaved.m_voEntitySpawners[0], "Spawner");
    const std::string sText = SaveText(oSaved);
    oCEntityCpntHitEjectionSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack));
    EXPECT_EQ(SaveText(oBack), sText);
    ASSERT_EQ(oBack.m_voEntitySpawners.Count(), 1u);
    EXPECT_STREQ(oBack.m_voEntitySpawners[0].GetEffectiveName().GetNameString().GetText(), "Spawner");

    std::string sHead;
    const std::vector<std::string> vs = StoredFields(sText, sHead);
    const std::size_t B = StoredBaseFields;
    // After the base fields come B locator, B + 1 axial, B + 2 radial, B + 3 radius, B + 4 factor,
    // B + 5 count and B + 6 picker. The old text below repeats B and leaves out B + 2.
    ASSERT_EQ(vs.size(), B + 7) << "locator, three pickers, factor, spawner count and picker";
    // 1.0: a locator before the locator, no radial force, a Float after the
    // factor, no spawners.
    const std::string sOld = StoredWithVersion(sHead, oCEntityCpntHitEjectionSettings::ClassId, 1, 0) +
                             StoredJoin(vs, 0, B) + vs[B] + vs[B] + vs[B + 1] + vs[B + 3] + vs[B + 4] +
                             "f|(null)=9\n}\n";
    oCEntityCpntHitEjectionSettings oOld;
    ASSERT_TRUE(LoadText(sOld, oOld)) << sOld;
    EXPECT_EQ(oOld.m_oAxialForce.m_oDefaultValue.AsFloat(), 7.0f);
    // The old text carries no radial force, so the default of 100 stays instead of the 8 that was
    // saved.
    EXPECT_EQ(oOld.m_oRadialForce.m_oDefaultValue.AsFloat(), 100.0f);
    EXPECT_EQ(oOld.m_oRadius.m_oDefaultValue.AsFloat(), 3.0f);
    EXPECT_EQ(oOld.m_fForceFactor, 0.5f);
    EXPECT_EQ(oOld.m_voEntitySpawners.Count(), 0u);
    oCEntityCpntHitEjectionSettings oShort;
    // The same text without the trailing Float must fail: its value is dropped, but the field
    // still has to be there.
    EXPECT_FALSE(LoadText(StoredWithVersion(sHead, oCEntityCpntHitEjectionSettings::ClassId, 1, 0) +
                              StoredJoin(vs, 0, B) + vs[B] + vs[B] + vs[B + 1] + vs[B + 3] + vs[B + 4] + "}\n",
                          oShort));
}
