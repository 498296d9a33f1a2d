#include "oEntityCpntComputeTestKit.h"
#include "oEntityFlowTestKit.h"

#include "Engine/Entities/oCEntityCpntAttackPosComputer.h"
#include "Engine/Entities/oCEntityCpntPadSteering.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace oEntityComputeKit;
using oEType = oCEntityValueUnion::oEType;

namespace oSteeringTargetingTest
{
// A navigation context that records the path queries it is given and
// answers a scripted code.
class oCRecordingDetourContext : public oCDetourSceneContext
{
public:
    struct oSQuery
    {
        oCVec3 m_v3From;
        oCVec3 m_v3To;
    };
    oEDetourRequestState QueryPath(const oCVec3& a_v3From, const oCVec3& a_v3To) override
    {
        m_vQueries.push_back({a_v3From, a_v3To});
        return m_eAnswer;
    }
    oEDetourRequestState m_eAnswer = oEDetourRequestState::PathFound;
    std::vector<oSQuery> m_vQueries;
};
} // namespace oSteeringTargetingTest

using namespace oSteeringTargetingTest;

TEST(oCEntityCpntPadSteering, TurnsTheStickIntoASteeringCorrectionAtItsSpeed)
{
    struct oSCase
    {
        oCVec3 m_v3Stick;
        oCVec3 m_v3Velocity;
        float m_fLow;
        float m_fHigh;
        float m_fSpeed;
        oCVec3 m_v3Steering;
    } const aCases[] = {
        // Below the low threshold: the slow speed; above the high: the fast.
        {oCVec3(0.2f, 0.0f, 0.0f), oCVec3(), 0.3f, 0.9f, 2.0f, oCVec3(1.0f, 0.0f, 0.0f)},
        {oCVec3(0.0f, 0.0f, 1.0f), oCVec3(), 0.3f, 0.9f, 5.0f, oCVec3(0.0f, 0.0f, 1.0f)},
        // Length 0.6: halfway, 3.5.
        {oCVec3(0.0f, 0.0f, -0.6f), oCVec3(0.0f, 0.0f, -3.5f), 0.3f, 0.9f, 3.5f, oCVec3()},
        // A zero stick against a velocity of (2, 0, 0) at speed 2.
        {oCVec3(), oCVec3(2.0f, 0.0f, 0.0f), 0.3f, 0.9f, 2.0f, oCVec3(-1.0f, 0.0f, 0.0f)},
        // Straight up: nothing wanted; the velocity's y is left out.
        {oCVec3(0.0f, 1.0f, 0.0f), oCVec3(4.0f, 3.0f, 0.0f), 0.3f, 0.9f, 2.0f, oCVec3(-2.0f, 0.0f, 0.0f)},
        // Equal thresholds: the fast speed.
        {oCVec3(0.1f, 0.0f, 0.0f), oCVec3(), 0.5f, 0.5f, 5.0f, oCVec3(1.0f, 0.0f, 0.0f)},
    };
    for (const oSCase& r : aCases)
    {
        oSComputeEntity o;
        oCEntityCpntPadSteeringSettings* p = o.Add<oCEntityCpntPadSteeringSettings>("Pad");
        p->m_oInputDirection.m_oDefaultValue.SetVec3(r.m_v3Stick);
        p->m_fLowThreshold = r.m_fLow;
        p->m_fHighThreshold = r.m_fHigh;
        o.Spawn();
        auto* pPad = o.Named<oCEntityCpntPadSteering>("Pad");
        EXPECT_FLOAT_EQ(pPad->GetSpeed(r.m_v3Stick.LengthXZ()), r.m_fSpeed) << r.m_v3Stick.m_fX;
        oSRecorder oSteering;
        oSteering.Listen(pPad->m_oSteeringOutput);
        pPad->RequestActivate();
        o.m_pEntity->m_v3Velocity = r.m_v3Velocity;
        o.Frame(0.02f);
        ASSERT_EQ(oSteering.Count(), 1u);
        ExpectVec3(oSteering.Last().AsVec3(), r.m_v3Steering, "steering");
        ExpectVec3(pPad->GetSteering(), r.m_v3Steering, "kept");
    }
}

// Every stored version: 1.3 holds the six members in their order; 1.2
// the fast speed and a dropped switch; 1.0 and 1.1 the fast speed alone.
// A member not stored keeps its default, and each form reads alike from
// its binary file. KORVEL_PAD_SEEDS names a folder for the fuzzer's seeds.
TEST(oCEntityCpntPadSteeringSettings, ReadsEveryStoredVersion)
{
    using namespace oEntityFlowTestKit;
    oCEntityCpntPadSteeringSettings oSaved;
    EXPECT_EQ(oSaved.GetSortPriority(), 1000);
    oCString sLabel;
    oSaved.GetClassLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "Pad Steering");
    oSaved.m_oSlowSpeed.m_oDefaultValue.SetFloat(1.5f);
    oSaved.m_oInputDirection.m_oDefaultValue.SetVec3(oCVec3(0.25f, 0.0f, -0.5f));
    oSaved.m_oFastSpeed.m_oDefaultValue.SetFloat(7.0f);
    oSaved.m_fSpare = 0.75f;
    oSaved.m_fLowThreshold = 0.2f;
    oSaved.m_fHighThreshold = 0.8f;
    const std::string sText = SaveText(oSaved);
    oCEntityCpntPadSteeringSettings oBack;
    ASSERT_TRUE(oLoadTextBothForms(sText, &oBack)) << sText;
    EXPECT_EQ(SaveText(oBack), sText);
    EXPECT_EQ(oBack.m_oSlowSpeed.m_oDefaultValue.AsFloat(), 1.5f);
    EXPECT_EQ(oBack.m_oInputDirection.m_oDefaultValue.AsVec3(), oCVec3(0.25f, 0.0f, -0.5f));
    EXPECT_EQ(oBack.m_oFastSpeed.m_oDefaultValue.AsFloat(), 7.0f);
    EXPECT_EQ(oBack.m_fSpare, 0.75f);
    EXPECT_EQ(oBack.m_fLowThreshold, 0.2f);
    EXPECT_EQ(oBack.m_fHighThreshold, 0.8f);

    std::string sHead;
    const std::vector<std::string> vs = StoredFields(sText, sHead);
    const std::size_t B = StoredBaseFields;
    ASSERT_EQ(vs.size(), B + 6);
    const char* pSeeds = std::getenv("KORVEL_PAD_SEEDS");
    auto Seed = [pSeeds](const std::string& a_rsName, const std::string& a_rsText, oISerializable& a_rObject) {
        if (pSeeds == nullptr)
            return;
        std::ofstream oText(std::string(pSeeds) + "/pad-steering-" + a_rsName + "-text", std::ios::binary);
        oText.put(char(0x00));
        oText << a_rsText;
        const std::vector<uint8_t> vBinary = oTextAsBinary(a_rsText, &a_rObject);
        std::ofstream oBinary(std::string(pSeeds) + "/pad-steering-" + a_rsName + "-binary", std::ios::binary);
        oBinary.put(char(0x80));
        oBinary.write(reinterpret_cast<const char*>(vBinary.data()), std::streamsize(vBinary.size()));
    };
    Seed("1.3", sText, oBack);
    for (std::uint32_t uVersion : {0u, 1u, 2u})
    {
        SCOPED_TRACE(uVersion);
        std::string sOld = StoredWithVersion(sHead, oCEntityCpntPadSteeringSettings::ClassId, 3, uVersion) +
                           StoredJoin(vs, 0, B) + vs[B + 2];
        if (uVersion == 2)
            sOld += "b|(null)=1\n";
        sOld += "}\n";
        oCEntityCpntPadSteeringSettings oOld;
        ASSERT_TRUE(oLoadTextBothForms(sOld, &oOld)) << sOld;
        EXPECT_EQ(oOld.m_oFastSpeed.m_oDefaultValue.AsFloat(), 7.0f);
        EXPECT_EQ(oOld.m_oSlowSpeed.m_oDefaultValue.AsFloat(), 2.0f);
        EXPECT_EQ(oOld.m_oInputDirection.m_oDefaultValue.AsVec3(), oCVec3());
        EXPECT_EQ(oOld.m_fSpare, 0.5f);
        EXPECT_EQ(oOld.m_fLowThreshold, 0.3f);
        EXPECT_EQ(oOld.m_fHighThreshold, 0.9f);
        // Written again, it is the current form.
        std::string sNewHead;
        EXPECT_EQ(StoredFields(SaveText(oOld), sNewHead).size(), B + 6);
        Seed("1." + std::to_string(uVersion), sOld, oOld);
    }
    // A 1.2 file cut before its switch fails to load.
    const std::string sCut = StoredWithVersion(sHead, oCEntityCpntPadSteeringSettings::ClassId, 3, 2) +
                             StoredJoin(vs, 0, B) + vs[B + 2] + "}\n";
    oCEntityCpntPadSteeringSettings oCut;
    EXPECT_FALSE(LoadText(sCut, oCut));
}

TEST(oCEntityCpntAttackPosComputer, StandsShortOfTheTargetAndAsksTheNavigationForAPath)
{
    struct oSCase
    {
        oCVec3 m_v3Entity;
        oCVec3 m_v3Target;
        float m_fRadius;
        bool m_bStay;
        oCVec3 m_v3Attack;
        bool m_bInRange;
    } const aCases[] = {
        // 10 away on +x, radius 1, preferred 3: 4 short of the target.
        {oCVec3(), oCVec3(10.0f, 2.0f, 0.0f), 1.0f, false, oCVec3(6.0f, 2.0f, 0.0f), false},
        // 2.5 from a radius of 1: 1.5 left, in range [0, 2]; staying keeps
        // the entity where it is.
        {oCVec3(0.0f, 0.0f, -2.5f), oCVec3(), 1.0f, true, oCVec3(0.0f, 0.0f, -2.5f), true},
        {oCVec3(0.0f, 0.0f, -2.5f), oCVec3(), 1.0f, false, oCVec3(0.0f, 0.0f, -4.0f), true},
        // Straight above the target: no direction, the target itself.
        {oCVec3(1.0f, 5.0f, 1.0f), oCVec3(1.0f, 0.0f, 1.0f), 0.5f, false, oCVec3(1.0f, 0.0f, 1.0f), true},
    };
    for (const oSCase& r : aCases)
    {
        oSComputeEntity o;
        oCEntityCpntAttackPosComputerSettings* p = o.Add<oCEntityCpntAttackPosComputerSettings>("Attack");
        p->m_oTargetPosition.m_oDefaultValue.SetVec3(r.m_v3Target);
        p->m_oTargetRadius.m_oDefaultValue.SetFloat(r.m_fRadius);
        p->m_oStayWhenInRange.m_oDefaultValue.SetBool(r.m_bStay);
        p->m_fPreferredDistance = 3.0f;
        o.Spawn(r.m_v3Entity);
        auto* pAttack = o.Named<oCEntityCpntAttackPosComputer>("Attack");
        oSRecorder oPosition, oInRange, oReachable;
        oPosition.Listen(pAttack->m_oAttackPositionOutput);
        oInRange.Listen(pAttack->m_oInRangeOutput);
        oReachable.Listen(pAttack->m_oReachableOutput);
        pAttack->RequestActivate();
        ASSERT_EQ(oPosition.Count(), 1u);
        ExpectVec3(oPosition.Last().AsVec3(), r.m_v3Attack, "attack position");
        EXPECT_EQ(oInRange.Last().AsBool(), r.m_bInRange) << r.m_v3Entity.m_fZ;
        // Without the navigation check it is reachable.
        EXPECT_TRUE(oReachable.Last().AsBool());
        o.Frame(0.02f);
        EXPECT_EQ(oReachable.Count(), 2u);
    }
}

// Reachability is a path on the mesh of the entity's path-finding profile
// (tested on a real mesh with the action components): without a profile the
// computer asks no one, not even the scene's navigation context, and every
// position is reachable.
TEST(oCEntityCpntAttackPosComputer, WithoutAProfileEveryPositionIsReachableAndTheContextIsNotAsked)
{
    for (oEDetourRequestState eAnswer : {oEDetourRequestState::PathFound, oEDetourRequestState::PathNotFound})
    {
        oSComputeEntity o;
        oCRecordingDetourContext oNavigation;
        oNavigation.m_eAnswer = eAnswer;
        o.m_oScene.AddContext(&oNavigation);
        oCEntityCpntAttackPosComputerSettings* p = o.Add<oCEntityCpntAttackPosComputerSettings>("Attack");
        p->m_oTargetPosition.m_oDefaultValue.SetVec3(oCVec3(10.0f, 0.0f, 0.0f));
        p->m_oTargetRadius.m_oDefaultValue.SetFloat(1.0f);
        p->m_fPreferredDistance = 3.0f;
        o.Spawn(oCVec3(0.0f, 0.0f, 0.0f));
        auto* pAttack = o.Named<oCEntityCpntAttackPosComputer>("Attack");
        pAttack->RequestActivate();
        EXPECT_TRUE(pAttack->IsReachable()) << int(eAnswer);
        EXPECT_EQ(pAttack->GetRequest().GetState(), oEDetourRequestState::NotAvailable);
        EXPECT_TRUE(oNavigation.m_vQueries.empty());
        o.m_oScene.RemoveContext(&oNavigation);
    }
    // The context's own query, without meshes, has nothing to run on.
    oCDetourSceneContext oPlain;
    EXPECT_EQ(oPlain.QueryPath(oCVec3(), oCVec3(1.0f, 0.0f, 0.0f)), oEDetourRequestState::NotAvailable);
}
