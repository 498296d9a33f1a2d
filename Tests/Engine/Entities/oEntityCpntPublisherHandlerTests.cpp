// Components that publish several outputs in a row (or publish, then switch
// other components) while a receiver of the first output unbinds itself,
// binds a receiver on a later output, or destroys the publishing component
// by removing its entity from the spawner (the entity is deleted at once).
#include "oEntityCpntComputeTestKit.h"

#include "Engine/Entities/oCEntityCpntAngleValue.h"
#include "Engine/Entities/oCEntityCpntAttackPosComputer.h"
#include "Engine/Entities/oCEntityCpntCounter.h"
#include "Engine/Entities/oCEntityCpntHitPoint.h"
#include "Engine/Entities/oCEntityCpntHittable.h"
#include "Engine/Entities/oCEntityCpntSmoothValue.h"
#include "Engine/Entities/oCEntityCpntTester.h"
#include "Engine/Entities/oCEntityCpntTimer.h"
#include "Engine/Entities/oCEntityCpntValueAnim.h"
#include "Engine/Entities/oCEntityCpntValueOperation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace oEntityComputeKit;

namespace oPublisherHandlerTest
{
enum class oEAct
{
    None,
    UnbindSelf,
    BindOnLast, // binds a new receiver on the last output of the sequence
    DestroyEntity,
};

// The receivers of one component's first and last outputs. They never
// unbind on their own destruction: the outputs may be gone by then.
struct oSProbe
{
    oCEntity* m_pEntity = nullptr;
    oIEntityCpnt* m_pCpnt = nullptr;
    std::uint32_t m_uFirst = 0;
    std::uint32_t m_uLast = 0;
    oEAct m_eAct = oEAct::None;
    bool m_bActed = false;
    int m_iFirst = 0;
    int m_iLast = 0;
    int m_iAdded = 0;

    static void OnFirst(void* a_p, const oCEntityValueUnion&)
    {
        oSProbe& r = *static_cast<oSProbe*>(a_p);
        ++r.m_iFirst;
        if (r.m_bActed)
            return;
        r.m_bActed = true;
        switch (r.m_eAct)
        {
        case oEAct::None: break;
        case oEAct::UnbindSelf: r.m_pCpnt->GetOutput(r.m_uFirst)->Remove(oSEntityCpntOutputReceiver{a_p, &OnFirst}); break;
        case oEAct::BindOnLast: r.m_pCpnt->GetOutput(r.m_uLast)->Add(oSEntityCpntOutputReceiver{a_p, &OnAdded}); break;
        case oEAct::DestroyEntity: r.m_pEntity->RemoveFromSpawner(); break;
        }
    }
    static void OnLast(void* a_p, const oCEntityValueUnion&) { ++static_cast<oSProbe*>(a_p)->m_iLast; }
    static void OnAdded(void* a_p, const oCEntityValueUnion&) { ++static_cast<oSProbe*>(a_p)->m_iAdded; }
};

// One publishing component: its template part, the first and last outputs
// of the sequence under test and what starts the sequence.
struct oSPublisher
{
    const char* m_pName;
    std::function<void(oSComputeEntity&)> m_fnAdd; // adds the component "P"
    std::uint32_t m_uFirst;
    std::uint32_t m_uLast;
    std::function<void(oIEntityCpnt&)> m_fnStart;
};

void Activate(oIEntityCpnt& a_rCpnt) { a_rCpnt.RequestActivate(); }

template <class tSettings> std::function<void(oSComputeEntity&)> Adds()
{
    return [](oSComputeEntity& a_r) { a_r.Add<tSettings>("P")->m_bActivatedOnStart = false; };
}

const std::vector<oSPublisher>& Publishers()
{
    static const std::vector<oSPublisher> s_v = {
        {"angle value", Adds<oCEntityCpntAngleValueSettings>(), oCEntityCpntAngleValue::AngleOutputId,
         oCEntityCpntAngleValue::UnitCosineOutputId, &Activate},
        {"counter", Adds<oCEntityCpntCounterSettings>(), oCEntityCpntCounter::ValueOutputId,
         oCEntityCpntCounter::RatioOutputId, &Activate},
        {"timer", Adds<oCEntityCpntTimerSettings>(), oCEntityCpntTimer::ProgressOutputId,
         oCEntityCpntTimer::TickCountOutputId, &Activate},
        {"hit points", Adds<oCEntityCpntHitPointSettings>(), oCEntityCpntHitPoint::HitPointRatioOutputId,
         oCEntityCpntHitPoint::MaxHitPointOutputId, &Activate},
        {"value operation", Adds<oCEntityCpntValueOperationSettings>(), oCEntityCpntValueOperation::FloatOutputId,
         oCEntityCpntValueOperation::IntOutputId, &Activate},
        {"tester", Adds<oCEntityCpntTesterSettings>(), oCEntityCpntTester::ResultOutputId,
         oCEntityCpntTester::NegatedResultOutputId, &Activate},
        // Its activation publishes, then registers its update.
        {"smooth value", Adds<oCEntityCpntSmoothValueSettings>(), oCEntityCpntSmoothValue::ValueOutputId,
         oCEntityCpntSmoothValue::ReachedOutputId, &Activate},
        {"value animation",
         [](oSComputeEntity& a_r) {
             oCEntityCpntValueAnimSettings* p = a_r.Add<oCEntityCpntValueAnimSettings>("P");
             p->m_bActivatedOnStart = false;
             p->m_oDuration.m_oDefaultValue.SetFloat(2.0f);
         },
         oCEntityCpntValueAnim::ValueOutputId,
         oCEntityCpntValueAnim::TimeOutputId, &Activate},
        {"attack position", Adds<oCEntityCpntAttackPosComputerSettings>(),
         oCEntityCpntAttackPosComputer::AttackPositionOutputId, oCEntityCpntAttackPosComputer::ReachableOutputId,
         &Activate},
        {"hittable", Adds<oCEntityCpntHittableSettings>(), oCEntityCpntHittable::HitPositionOutputId,
         oCEntityCpntHittable::HitDirectionOutputId,
         [](oIEntityCpnt& a_rCpnt) {
             // Active without publishing, then hit (no damage: position and
             // direction only).
             a_rCpnt.RequestActivate();
             oSEntityHit oHit;
             oHit.m_v3Position = oCVec3(1.0f, 0.0f, 0.0f);
             static_cast<oCEntityCpntHittable&>(a_rCpnt).OnHit(oHit);
         }},
    };
    return s_v;
}
} // namespace oPublisherHandlerTest

using namespace oPublisherHandlerTest;

// For every publisher: a receiver that unbinds itself leaves the rest of the
// sequence as it was; one bound on a later output hears that output in the
// same sequence; a receiver that deletes the component's entity ends the
// sequence at once (nothing more is published, no freed component is
// touched, the entity is gone from its spawner).
TEST(oIEntityCpnt, PublishersWhoseReceiversUnbindBindOrDestroyThem)
{
    for (const oSPublisher& rPublisher : Publishers())
        for (oEAct eAct : {oEAct::None, oEAct::UnbindSelf, oEAct::BindOnLast, oEAct::DestroyEntity})
        {
            const std::string sName = std::string(rPublisher.m_pName) + ", act " + std::to_string(int(eAct));
            oSProbe oProbe; // outlives the entity
            oSComputeEntity o;
            rPublisher.m_fnAdd(o);
            oCEntity& rEntity = o.Spawn();
            oIEntityCpnt* pCpnt = o.Named("P");
            ASSERT_NE(pCpnt, nullptr) << sName;
            ASSERT_NE(pCpnt->GetOutput(rPublisher.m_uFirst), nullptr) << sName;
            ASSERT_NE(pCpnt->GetOutput(rPublisher.m_uLast), nullptr) << sName;
            oProbe.m_pEntity = &rEntity;
            oProbe.m_pCpnt = pCpnt;
            oProbe.m_uFirst = rPublisher.m_uFirst;
            oProbe.m_uLast = rPublisher.m_uLast;
            oProbe.m_eAct = eAct;
            pCpnt->GetOutput(rPublisher.m_uFirst)->Add(oSEntityCpntOutputReceiver{&oProbe, &oSProbe::OnFirst});
            pCpnt->GetOutput(rPublisher.m_uLast)->Add(oSEntityCpntOutputReceiver{&oProbe, &oSProbe::OnLast});
            rPublisher.m_fnStart(*pCpnt);
            ASSERT_TRUE(oProbe.m_bActed) << sName << ": the first output was published";
            switch (eAct)
            {
            case oEAct::None:
                EXPECT_GE(oProbe.m_iLast, 1) << sName;
                break;
            case oEAct::UnbindSelf:
                EXPECT_EQ(oProbe.m_iFirst, 1) << sName;
                EXPECT_GE(oProbe.m_iLast, 1) << sName;
                EXPECT_EQ(pCpnt->GetOutput(rPublisher.m_uFirst)->Count(), 0u) << sName;
                break;
            case oEAct::BindOnLast:
                EXPECT_GE(oProbe.m_iLast, 1) << sName;
                EXPECT_GE(oProbe.m_iAdded, 1) << sName << ": bound before the last output was published";
                break;
            case oEAct::DestroyEntity:
                EXPECT_EQ(oProbe.m_iLast, 0) << sName;
                EXPECT_EQ(o.m_oContext.GetDefaultSpawner().GetCount(), 0u) << sName;
                break;
            }
        }
}
