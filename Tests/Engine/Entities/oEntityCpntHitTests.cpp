/*
 * Drives the hittable and the hit point components on a spawned entity and compares what they
 * publish, return and activate. In the first test a hit goes out through the entity's hit signal,
 * reaches the component while it is active, is published to recorders, then passes a filter before
 * a handler gets it. A test subclass records those last two steps. The second test runs a table of
 * heal and damage calls, one new entity per row. Recorders are attached after the spawn, when the
 * components exist, and before the first activation.
 */
#include "oEntityCpntComputeTestKit.h"

#include "Engine/Entities/oCBasicDamage.h"
#include "Engine/Entities/oCEntityCpntHitPoint.h"
#include "Engine/Entities/oCEntityCpntHittable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace oEntityComputeKit;

namespace oHitTest
{
// A hittable whose filter refuses hits whose clone carries a damage of 0,
// and that remembers what its handler was given.
class oCFilteringHittable : public oCEntityCpntHittable
{
public:
    using oCEntityCpntHittable::oCEntityCpntHittable;
    // The hit still points to the damage that was emitted, while the second argument is the clone.
    // m_pDelivered must therefore be set before the first hit that gets this far, or the
    // expectation fails against null.
    bool AcceptHit(const oSEntityHit& a_rHit, const oCBasicDamage& a_rDamage) override
    {
        m_vpFiltered.push_back(&a_rDamage);
        EXPECT_EQ(a_rHit.m_pDamage, m_pDelivered);
        return a_rDamage.m_fDamage != 0.0f;
    }
    // The damage value is copied out during the call because the stored hit keeps only a pointer
    // to the clone. Later checks compare that pointer as an address and do not read through it.
    void ApplyHit(const oSEntityHit& a_rHit) override
    {
        m_vHandled.push_back(a_rHit);
        m_vfHandledDamage.push_back(a_rHit.m_pDamage->m_fDamage);
        oCEntityCpntHittable::ApplyHit(a_rHit);
    }
    const oCBasicDamage* m_pDelivered = nullptr;
    std::vector<const oCBasicDamage*> m_vpFiltered;
    std::vector<oSEntityHit> m_vHandled;
    std::vector<float> m_vfHandledDamage;
};

class oCFilteringHittableSettings : public oCEntityCpntHittableSettings
{
    oMETA_CLASS_DECLARE(oCFilteringHittableSettings);

public:
    static constexpr std::uint32_t ClassId = 0x7E5E7301;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}
    // Building the subclass here is what lets the test fetch the component as oCFilteringHittable
    // and read its records.
    oIEntityCpnt* CreateCpnt() const override { return new oCFilteringHittable(this); }
};
} // namespace oHitTest

using namespace oHitTest;

oMETA_CLASS_DEFINE_CONCRETE(oCFilteringHittableSettings, oCFilteringHittableSettings::ClassId,
                            oCEntityCpntHittableSettings, oEMetaRoute::Virtual)

TEST(oCEntityCpntHittable, PublishesTheHitAndHandsItOnWithAClone)
{
    oSComputeEntity o;
    oCFilteringHittableSettings* p = o.Add<oCFilteringHittableSettings>("Hittable");
    o.AddProbe("OnHit");
    PickCpnt(p->m_oActivateOnHit, "OnHit");
    o.Spawn();
    auto* pHittable = o.Named<oCFilteringHittable>("Hittable");
    oSRecorder oPosition, oDirection, oParam2, oParam3, oParam1;
    oPosition.Listen(pHittable->m_oHitPositionOutput);
    oDirection.Listen(pHittable->m_oHitDirectionOutput);
    oParam2.Listen(pHittable->m_oHitParam2Output);
    oParam3.Listen(pHittable->m_oHitParam3Output);
    oParam1.Listen(pHittable->m_oHitParam1Output);

    oCBasicDamage oDamage;
    oDamage.m_fDamage = 12.0f;
    oDamage.m_fHitParam1 = 1.0f;
    oDamage.m_fHitParam2 = 2.0f;
    oDamage.m_fHitParam3 = 3.0f;
    // A quarter turn about y: the attack along -z (normal +z) turns to -x.
    oDamage.m_qOrientation = oCQuaternion(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f));
    oSEntityHit oHit;
    oHit.m_pDamage = &oDamage;
    oHit.m_v3Position = oCVec3(1.0f, 2.0f, 3.0f);
    oHit.m_v3Normal = oCVec3(0.0f, 0.0f, 1.0f);
    pHittable->m_pDelivered = &oDamage;

    // Inactive: nothing is published or handed on.
    EXPECT_FALSE(pHittable->OnHit(oHit));
    // The direct call above covers the component's own answer; this one covers the path through
    // the entity's signal, which must not reach an inactive component either.
    o.m_pEntity->EmitHit(oHit);
    EXPECT_EQ(oPosition.Count(), 0u);
    EXPECT_TRUE(pHittable->m_vpFiltered.empty());

    pHittable->RequestActivate();
    o.m_pEntity->EmitHit(oHit);
    ASSERT_EQ(oPosition.Count(), 1u);
    ExpectVec3(oPosition.Last().AsVec3(), oCVec3(1.0f, 2.0f, 3.0f), "position");
    ExpectVec3(oDirection.Last().AsVec3(), oCVec3(-1.0f, 0.0f, 0.0f), "direction");
    EXPECT_EQ(oParam2.Floats(), (std::vector<float>{2.0f}));
    EXPECT_EQ(oParam3.Floats(), (std::vector<float>{3.0f}));
    EXPECT_EQ(oParam1.Floats(), (std::vector<float>{1.0f}));
    // The filter and the handler saw a clone; the handler's copy keeps the
    // rest of the hit.
    ASSERT_EQ(pHittable->m_vpFiltered.size(), 1u);
    EXPECT_NE(pHittable->m_vpFiltered[0], &oDamage);
    ASSERT_EQ(pHittable->m_vHandled.size(), 1u);
    EXPECT_EQ(pHittable->m_vHandled[0].m_pDamage, pHittable->m_vpFiltered[0]);
    EXPECT_EQ(pHittable->m_vfHandledDamage[0], 12.0f);
    EXPECT_EQ(pHittable->m_vHandled[0].m_v3Position, oHit.m_v3Position);
    EXPECT_TRUE(o.Named("OnHit")->IsActive());

    // A hit the filter refuses is published but not handed on.
    oDamage.m_fDamage = 0.0f;
    // The position count rises to 2 and the filter is asked a second time, but the handled count
    // stays at 1. Refusal stops the hand-on, not the outputs.
    o.m_pEntity->EmitHit(oHit);
    EXPECT_EQ(oPosition.Count(), 2u);
    EXPECT_EQ(pHittable->m_vpFiltered.size(), 2u);
    EXPECT_EQ(pHittable->m_vHandled.size(), 1u);

    // Deactivated, it leaves the entity's hit signal.
    pHittable->RequestDeactivate();
    EXPECT_EQ(o.m_pEntity->m_oHitSignal.Count(), 0u);
}

// The answer is the change really made, while the output carries the amount asked for: healing 98
// by 5 stops at 100 and answers 2, yet publishes 5. Damage of 30 on 20 stops at 0 and answers 20.
// Amounts of zero or below change and publish nothing, though a damage of -4 is answered with -4.
// A NaN damage answers the 20 points held and leaves them as they are.
TEST(oCEntityCpntHitPoint, HealsAndDamagesWithinItsLimitsAndAnswersWhatTheyDid)
{
    struct oSCase
    {
        float m_fStart;
        bool m_bHeal;
        float m_fAmount;
        float m_fAnswer;
        float m_fAfter;
        bool m_bPublished;
    } const aCases[] = {
        {98.0f, true, 5.0f, 2.0f, 100.0f, true},
        {50.0f, true, 5.0f, 5.0f, 55.0f, true},
        {50.0f, true, 0.0f, 0.0f, 50.0f, false},
        {50.0f, true, -3.0f, 0.0f, 50.0f, false},
        {20.0f, false, 30.0f, 20.0f, 0.0f, true},
        {20.0f, false, 5.0f, 5.0f, 15.0f, true},
        {20.0f, false, 0.0f, 0.0f, 20.0f, false},
        {20.0f, false, -4.0f, -4.0f, 20.0f, false},
        {20.0f, false, NAN, 20.0f, 20.0f, false},
    };
    for (const oSCase& r : aCases)
    {
        // A new entity for each row starts the recorder counts at zero and both probes inactive.
        oSComputeEntity o;
        oCEntityCpntHitPointSettings* p = o.Add<oCEntityCpntHitPointSettings>("Life");
        o.AddProbe("Hurt");
        o.AddProbe("Cured");
        PickCpnt(p->m_oActivateOnDamageCpnt, "Hurt");
        PickCpnt(p->m_oActivateOnHealCpnt, "Cured");
        o.Spawn();
        auto* pLife = o.Named<oCEntityCpntHitPoint>("Life");
        oSRecorder oHealed, oDamaged;
        oHealed.Listen(pLife->m_oHealedOutput);
        oDamaged.Listen(pLife->m_oDamagedOutput);
        pLife->RequestActivate();
        EXPECT_EQ(pLife->GetMaxHitPoint(), 100.0f);
        // Setting the points directly must fire neither output, since the counts checked below
        // would include it.
        pLife->SetHitPoint(r.m_fStart);
        EXPECT_EQ(pLife->GetHitPoint(), r.m_fStart);
        const float fAnswer = r.m_bHeal ? pLife->Heal(r.m_fAmount) : pLife->Damage(r.m_fAmount);
        EXPECT_EQ(fAnswer, r.m_fAnswer) << r.m_fStart << " " << r.m_fAmount;
        EXPECT_EQ(pLife->GetHitPoint(), r.m_fAfter) << r.m_fStart << " " << r.m_fAmount;
        const oSRecorder& rPublished = r.m_bHeal ? oHealed : oDamaged;
        EXPECT_EQ(rPublished.Count(), r.m_bPublished ? 1u : 0u) << r.m_fAmount;
        EXPECT_EQ((r.m_bHeal ? oDamaged : oHealed).Count(), 0u);
        if (r.m_bPublished)
        {
            EXPECT_EQ(rPublished.Last().AsFloat(), r.m_fAmount);
        }
        EXPECT_EQ(o.Named(r.m_bHeal ? "Cured" : "Hurt")->IsActive(), r.m_bPublished) << r.m_fAmount;
    }
}
