#include "oGpnQueryTestKit.h"
#include "oSampleGpnTemplates.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Entities/Perception/oCEntityEventTargetDetectedEntity.h"
#include "Engine/Entities/oCEntityCpntNamedEventSender.h"
#include "Engine/Entities/oLocatorStoredForm.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"

#include "Engine/Entities/Perception/oCEntityCpntGpnDetector.h"
#include "Engine/Entities/Perception/oCEntityCpntLosOccluder.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTargetComputer.h"
#include "Engine/Entities/Perception/oCEntityGpnDistanceScoreComputer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace oGpnQueryKit;

namespace
{
// A guard "Guard" whose target computer "Targets" (or detector "Detector")
// reads its traverser component "Traverser" (around, radius 50).
struct oSTargeting
{
    oSScene m_oScene;
    oCEntityCpntGpnTraverserSettings* m_pTraverser = nullptr;
    oCEntityCpntGpnTargetComputerSettings* m_pSettings = nullptr;

    oSTargeting()
    {
        m_oScene.Template("Guard");
        m_pTraverser = m_oScene.Add<oCEntityCpntGpnTraverserSettings>("Guard", "Traverser");
        m_pTraverser->m_bActivatedOnStart = true;
        AddAround(*m_pTraverser, 50.0f);
        m_pSettings = m_oScene.Add<oCEntityCpntGpnTargetComputerSettings>("Guard", "Targets");
        PickCpnt(m_pSettings->m_oGpnTraverserCpnt, "Traverser");
    }
    // A distance score computer whose score is the distance / 100 (so the
    // farther target scores higher), of the weight.
    void ScoreByDistance(float a_fWeight = 1.0f)
    {
        auto* p = oTCreateSerializable<oCEntityGpnDistanceScoreComputerSettings>();
        p->m_oFullScoreDistance = FloatPicker(100.0f);
        p->m_oZeroScoreDistance = FloatPicker(0.0f);
        p->m_oWeight = FloatPicker(a_fWeight);
        m_pSettings->AddScoreComputer(p);
    }
    oCEntityCpntGpnTargetComputer* Spawn(const oCVec3& a_v3Position = oCVec3())
    {
        m_oScene.SpawnAll("Guard", a_v3Position);
        return Targets();
    }
    oCEntityCpntGpnTargetComputer* Targets() { return m_oScene.Named<oCEntityCpntGpnTargetComputer>("Guard", "Targets"); }
    std::vector<std::string> Selected()
    {
        oCTVector<oCEntityCpntGpn*> vp;
        Targets()->GetSelectedTargets(vp);
        oCGpnNodeArray vNodes;
        for (oCEntityCpntGpn* p : vp)
            vNodes.Add(&p->GetNode());
        return Owners(m_oScene, vNodes);
    }
};
} // namespace

TEST(oCEntityCpntGpnTargetComputer, TheBestScoredTargetIsAimedAtAndTheSelectedBonusDecidesTies)
{
    // Scores are the distance / 100 times the weight 100: "Old" at 3 or
    // 2.5, "New" at 5.5. With the bonus of 3, Old (selected last time)
    // ranks first with 6; at 5.5 the two tie and the one the traverser
    // component returns first ranks first (null: that one).
    struct oSCase
    {
        float m_fOldDistance;
        float m_fBonus;
        const char* m_pBest;
    } const aCases[] = {
        {3.0f, 3.0f, "Old"},
        {2.5f, 3.0f, nullptr},
        {3.0f, 0.0f, "New"},
    };
    for (const oSCase& r : aCases)
    {
        oSTargeting o;
        o.m_oScene.AddTarget("Old", oCVec3(r.m_fOldDistance, 0.0f, 0.0f), 2.0f);
        o.m_oScene.AddTarget("New", oCVec3(0.0f, 0.0f, 5.5f), 1.0f);
        o.ScoreByDistance(100.0f);
        o.m_pSettings->m_oMaxTargetCount.m_oDefaultValue.SetInt(1);
        o.m_pSettings->m_oSelectedTargetBonus = FloatPicker(r.m_fBonus);
        oCEntityCpntGpnTargetComputer* p = o.Spawn();
        // New is hidden at first (its GPN inactive): Old is the only one
        // and selected.
        o.m_oScene.Node("New")->RequestDeactivate();
        p->RequestActivate();
        EXPECT_EQ(o.Selected(), (std::vector<std::string>{"Old"}));
        o.m_oScene.Node("New")->RequestActivate();
        oSRecorder oCount, oHas, oPosition, oRadius;
        oCount.Listen(p->m_oTargetCountOutput);
        oHas.Listen(p->m_oHasTargetOutput);
        oPosition.Listen(p->m_oTargetPositionOutput);
        oRadius.Listen(p->m_oTargetRadiusOutput);
        oCGpnNodeArray vOrder;
        p->GetTraverserCpnt()->Traverse(vOrder, p);
        const std::string sBest = r.m_pBest ? r.m_pBest : Owners(o.m_oScene, vOrder).at(0);
        o.m_oScene.Frame(0.1f);
        ASSERT_EQ(p->GetTargets().GetCount(), 2u);
        EXPECT_EQ(o.Selected(), (std::vector<std::string>{sBest})) << r.m_fOldDistance << " " << r.m_fBonus;
        EXPECT_EQ(oCount.Last().AsInt(), 1);
        EXPECT_TRUE(oHas.Last().AsBool());
        ExpectVec3(oPosition.Last().AsVec3(), o.m_oScene.Node(sBest.c_str())->GetNode().m_v3Position, "aim");
        EXPECT_EQ(oRadius.Last().AsFloat(), sBest == "Old" ? 2.0f : 1.0f);
    }
}

TEST(oCEntityCpntGpnTargetComputer, AveragePosAimsAtTheMeanOrAtTheOriginAndATargetAtTheOriginGivesTheForwardAxis)
{
    struct oSCase
    {
        oSEntityTargetComputerTargeting m_eTargeting;
        std::vector<oCVec3> m_vTargets;
        oCVec3 m_v3Position;
        oCVec3 m_v3Direction;
    } const aCases[] = {
        {oSEntityTargetComputerTargeting::AveragePos,
         {oCVec3(3.0f, 0.0f, 0.0f), oCVec3(0.0f, 3.0f, 0.0f), oCVec3(0.0f, 0.0f, 0.0f)}, oCVec3(1.0f, 1.0f, 0.0f),
         oCVec3(std::sqrt(0.5f), std::sqrt(0.5f), 0.0f)},
        // No target: the own origin and the forward axis (a quarter turn
        // about y faces +x).
        {oSEntityTargetComputerTargeting::AveragePos, {}, oCVec3(), oCVec3(1.0f, 0.0f, 0.0f)},
        {oSEntityTargetComputerTargeting::BestOne, {oCVec3()}, oCVec3(), oCVec3(1.0f, 0.0f, 0.0f)},
    };
    for (const oSCase& r : aCases)
    {
        oSTargeting o;
        for (std::size_t i = 0; i < r.m_vTargets.size(); ++i)
            o.m_oScene.AddTarget(("T" + std::to_string(i)).c_str(), r.m_vTargets[i], 1.0f);
        o.m_pSettings->m_eTargeting = r.m_eTargeting;
        oCEntityCpntGpnTargetComputer* p = o.Spawn();
        oCQuaternion q;
        q.m_fY = std::sqrt(0.5f);
        q.m_fW = std::sqrt(0.5f);
        EXPECT_TRUE(o.m_oScene.Entity("Guard").SetOrientation(q));
        oSRecorder oCount, oFlat, oRadius;
        oCount.Listen(p->m_oTargetCountOutput);
        oFlat.Listen(p->m_oTargetFlatDirectionOutput);
        oRadius.Listen(p->m_oTargetRadiusOutput);
        p->RequestActivate();
        EXPECT_EQ(oCount.Last().AsInt(), int(r.m_vTargets.size()));
        ExpectVec3(p->GetTargetPosition(), r.m_v3Position, "position");
        ExpectVec3(p->GetTargetDirection(), r.m_v3Direction, "direction");
        ExpectVec3(oFlat.Last().AsVec3(), oEntityFlatForward(r.m_v3Direction), "flat");
        EXPECT_EQ(oRadius.Last().AsFloat(), r.m_eTargeting == oSEntityTargetComputerTargeting::BestOne ? 1.0f : 0.0f);
    }
}

TEST(oCEntityCpntGpnTargetComputer, DeactivationClearsOnceAndATargetWhoseNodeGoesDuringAListenerCallLeavesAtOnce)
{
    oSTargeting o;
    o.m_oScene.AddTarget("A", oCVec3(4.0f, 0.0f, 0.0f));
    o.m_oScene.AddTarget("B", oCVec3(0.0f, 0.0f, 9.0f));
    oCEntityCpntGpnTargetComputer* p = o.Spawn(oCVec3(1.0f, 0.0f, 0.0f));
    p->RequestActivate();
    ASSERT_EQ(p->GetTargets().GetCount(), 2u);
    // A listener of the count deactivates A's GPN component while the
    // computer publishes: A leaves the list in that call.
    struct oSKiller
    {
        oCEntityCpntGpn* m_pVictim;
        oCEntityCpntGpnTargetComputer* m_pComputer;
        std::uint32_t m_uCountSeen = 99;
        static void On(void* a_p, const oCEntityValueUnion&)
        {
            auto& r = *static_cast<oSKiller*>(a_p);
            if (r.m_pVictim->IsActive())
            {
                r.m_pVictim->RequestDeactivate();
                r.m_uCountSeen = r.m_pComputer->GetTargets().GetCount();
            }
        }
    } oKiller{o.m_oScene.Node("A"), p};
    p->m_oTargetCountOutput.Add(oSEntityCpntOutputReceiver{&oKiller, &oSKiller::On});
    o.m_oScene.Frame(0.1f);
    p->m_oTargetCountOutput.Remove(oSEntityCpntOutputReceiver{&oKiller, &oSKiller::On});
    EXPECT_EQ(oKiller.m_uCountSeen, 1u);
    EXPECT_EQ(o.Selected(), (std::vector<std::string>{"B"}));
    o.m_oScene.Frame(0.1f);
    EXPECT_EQ(o.Selected(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(o.m_oScene.Node("A")->m_oDeactivatingCallbacks.Count(), 0u);

    oSRecorder oCount, oHas, oPosition, oDirection, oRadius;
    oCount.Listen(p->m_oTargetCountOutput);
    oHas.Listen(p->m_oHasTargetOutput);
    oPosition.Listen(p->m_oTargetPositionOutput);
    oDirection.Listen(p->m_oTargetDirectionOutput);
    oRadius.Listen(p->m_oTargetRadiusOutput);
    p->RequestDeactivate();
    EXPECT_EQ(p->GetTargets().GetCount(), 0u);
    EXPECT_EQ(o.m_oScene.Node("B")->m_oDeactivatingCallbacks.Count(), 0u);
    EXPECT_EQ(oCount.Ints(), (std::vector<int>{0}));
    EXPECT_EQ(oHas.Bools(), (std::vector<bool>{false}));
    ExpectVec3(oPosition.Last().AsVec3(), oCVec3(1.0f, 0.0f, 0.0f), "entity");
    ExpectVec3(oDirection.Last().AsVec3(), oCVec3(0.0f, 0.0f, 1.0f), "forward");
    EXPECT_EQ(oRadius.Floats(), (std::vector<float>{0.0f}));
}

TEST(oCEntityCpntGpnTargetComputer, ComputedOnActivationOnlyANewNodeNeverJoinsButTheAimFollowsTheTargets)
{
    oSTargeting o;
    o.m_pSettings->m_bComputeOnActivation = true;
    o.m_oScene.AddTarget("First", oCVec3(4.0f, 0.0f, 0.0f));
    o.m_oScene.AddTarget("Late", oCVec3(0.0f, 0.0f, 3.0f));
    oCEntityCpntGpnTargetComputer* p = o.Spawn();
    o.m_oScene.Node("Late")->RequestDeactivate();
    p->RequestActivate();
    o.m_oScene.Node("Late")->RequestActivate();
    EXPECT_TRUE(o.m_oScene.Entity("First").SetPosition(oCVec3(6.0f, 0.0f, 0.0f)));
    o.m_oScene.Frame(0.1f);
    o.m_oScene.Frame(0.1f);
    EXPECT_EQ(o.Selected(), (std::vector<std::string>{"First"}));
    ExpectVec3(p->GetTargetPosition(), oCVec3(6.0f, 0.0f, 0.0f), "follows");
    // Without a traverser component the list is never computed.
    oSTargeting oNone;
    oNone.m_oScene.AddTarget("Near", oCVec3(1.0f, 0.0f, 0.0f));
    PickCpnt(oNone.m_pSettings->m_oGpnTraverserCpnt, "Nothing");
    oCEntityCpntGpnTargetComputer* pNone = oNone.Spawn();
    pNone->RequestActivate();
    EXPECT_EQ(pNone->GetTraverserCpnt(), nullptr);
    EXPECT_EQ(pNone->GetTargets().GetCount(), 0u);
}

namespace
{
struct oSDetecting
{
    oSScene m_oScene;
    oCEntityCpntGpnDetectorSettings* m_pSettings = nullptr;
    oSDetecting()
    {
        m_oScene.Template("Guard");
        auto* pTraverser = m_oScene.Add<oCEntityCpntGpnTraverserSettings>("Guard", "Traverser");
        pTraverser->m_bActivatedOnStart = true;
        AddAround(*pTraverser, 50.0f);
        m_pSettings = m_oScene.Add<oCEntityCpntGpnDetectorSettings>("Guard", "Detector");
        PickCpnt(m_pSettings->m_oGpnTraverserCpnt, "Traverser");
        PickCpnt(m_pSettings->m_oActivateOnDetectionCpnt, "OnDetection");
        PickCpnt(m_pSettings->m_oActiveWhileDetectedCpnt, "WhileDetected");
        oSWorld::AddCpnt(m_oScene.m_oWorld.Go("Guard"), "OnDetection");
        oSWorld::AddCpnt(m_oScene.m_oWorld.Go("Guard"), "WhileDetected");
    }
    oCEntityCpntGpnDetector* Detector() { return m_oScene.Named<oCEntityCpntGpnDetector>("Guard", "Detector"); }
};
} // namespace

TEST(oCEntityCpntGpnDetector, PublishesWhatItFindsAndDrivesItsComponentsWhenTheCountCrossesZero)
{
    struct oSCase
    {
        std::vector<oCVec3> m_vNodes;
        oCVec3 m_v3Position;
        oCVec3 m_v3Direction;
        float m_fRadius;
        float m_fDistance;
    } const aCases[] = {
        {{oCVec3(3.0f, 0.0f, 4.0f)}, oCVec3(3.0f, 0.0f, 4.0f), oCVec3(0.6f, 0.0f, 0.8f), 2.0f, 5.0f},
        {{oCVec3(2.0f, 0.0f, 0.0f), oCVec3(4.0f, 0.0f, 0.0f)}, oCVec3(3.0f, 0.0f, 0.0f), oCVec3(1.0f, 0.0f, 0.0f), 0.0f,
         3.0f},
        {{oCVec3()}, oCVec3(), oCVec3(0.0f, 0.0f, 1.0f), 2.0f, 0.0f},
    };
    for (const oSCase& r : aCases)
    {
        oSDetecting o;
        for (std::size_t i = 0; i < r.m_vNodes.size(); ++i)
            o.m_oScene.AddTarget(("T" + std::to_string(i)).c_str(), r.m_vNodes[i], 2.0f);
        o.m_oScene.SpawnAll("Guard");
        oCEntityCpntGpnDetector* p = o.Detector();
        std::vector<bool> vSwitches;
        struct oSLog
        {
            static void On(void* a_p, bool a_b) { static_cast<std::vector<bool>*>(a_p)->push_back(a_b); }
        };
        p->m_oDetectionListeners.Connect(&vSwitches, &oSLog::On);
        oSRecorder oDetected, oCount, oPosition, oDirection, oRadius, oDistance;
        oDetected.Listen(p->m_oDetectedOutput);
        oCount.Listen(p->m_oDetectedCountOutput);
        oPosition.Listen(p->m_oDetectedPositionOutput);
        oDirection.Listen(p->m_oDetectedDirectionOutput);
        oRadius.Listen(p->m_oDetectedRadiusOutput);
        oDistance.Listen(p->m_oDetectedDistanceOutput);
        p->RequestActivate();
        EXPECT_EQ(oCount.Ints(), (std::vector<int>{0}));
        EXPECT_TRUE(oDistance.m_vValues.empty());
        o.m_oScene.Frame(0.1f);
        EXPECT_EQ(oDetected.Bools(), (std::vector<bool>{false, true}));
        EXPECT_EQ(oCount.Ints(), (std::vector<int>{0, int(r.m_vNodes.size())}));
        ExpectVec3(oPosition.Last().AsVec3(), r.m_v3Position, "position");
        ExpectVec3(oDirection.Last().AsVec3(), r.m_v3Direction, "direction");
        EXPECT_EQ(oRadius.Last().AsFloat(), r.m_fRadius);
        EXPECT_NEAR(oDistance.Last().AsFloat(), r.m_fDistance, 1e-5f);
        EXPECT_EQ(vSwitches, (std::vector<bool>{true}));
        EXPECT_TRUE(o.m_oScene.Named("Guard", "OnDetection")->IsActive());
        EXPECT_TRUE(o.m_oScene.Named("Guard", "WhileDetected")->IsActive());
        // Deactivating while detecting: the kept component goes, count 0
        // and detected false, no new position, no listener call.
        const std::size_t uPositions = oPosition.m_vValues.size();
        p->RequestDeactivate();
        EXPECT_FALSE(o.m_oScene.Named("Guard", "WhileDetected")->IsActive());
        EXPECT_EQ(oCount.Ints().back(), 0);
        EXPECT_EQ(oDetected.Bools().back(), false);
        EXPECT_EQ(oPosition.m_vValues.size(), uPositions);
        EXPECT_EQ(vSwitches, (std::vector<bool>{true}));
    }
}

TEST(oCEntityCpntGpnDetector, ACountFromTwoToThreeIsSentWithoutTheSwitchAndNothingIsSeenWithoutATraverser)
{
    oSDetecting o;
    o.m_oScene.AddTarget("A", oCVec3(1.0f, 0.0f, 0.0f));
    o.m_oScene.AddTarget("B", oCVec3(2.0f, 0.0f, 0.0f));
    o.m_oScene.AddTarget("C", oCVec3(3.0f, 0.0f, 0.0f));
    o.m_oScene.SpawnAll("Guard");
    o.m_oScene.Node("C")->RequestDeactivate();
    oCEntityCpntGpnDetector* p = o.Detector();
    p->RequestActivate();
    o.m_oScene.Frame(0.1f);
    oIEntityCpnt* pOnDetection = o.m_oScene.Named("Guard", "OnDetection");
    pOnDetection->RequestDeactivate();
    oSRecorder oDetected, oCount;
    oDetected.Listen(p->m_oDetectedOutput);
    oCount.Listen(p->m_oDetectedCountOutput);
    o.m_oScene.Node("C")->RequestActivate();
    o.m_oScene.Frame(0.1f);
    o.m_oScene.Frame(0.1f);
    EXPECT_EQ(oCount.Ints(), (std::vector<int>{3}));
    EXPECT_TRUE(oDetected.m_vValues.empty());
    EXPECT_FALSE(pOnDetection->IsActive());
    // A detector with no traverser component never detects.
    oSDetecting oNone;
    oNone.m_oScene.AddTarget("A", oCVec3(1.0f, 0.0f, 0.0f));
    oNone.m_pSettings->m_oGpnTraverserCpnt = oCEntityCpntPicker();
    oNone.m_oScene.SpawnAll("Guard");
    oNone.Detector()->RequestActivate();
    oNone.m_oScene.Frame(0.1f);
    EXPECT_EQ(oNone.Detector()->GetDetectedCount(), 0u);
}

TEST(oCEntityEventTargetDetectedEntity, EachEntityTheTraverserFindsReceivesTheEventOnceInTheOrderFound)
{
    oSScene o;
    o.AddTarget("Twice", oCVec3(1.0f, 0.0f, 0.0f));
    o.Add<oCEntityCpntGpnSettings>("Twice", "Second")->m_bActivatedOnStart = true;
    o.AddTarget("Once", oCVec3(0.0f, 0.0f, 2.0f));
    o.Template("Guard");
    AddAround(*o.Add<oCEntityCpntGpnTraverserSettings>("Guard", "Traverser"), 5.0f);
    o.SpawnAll("Guard");
    o.Named("Guard", "Traverser")->RequestActivate();
    std::vector<std::string> vReceived;
    struct oSReceiver
    {
        std::vector<std::string>* m_pv;
        std::string m_sName;
        static void On(void* a_p, const oCGameNamedEvent& a_rEvent)
        {
            auto& r = *static_cast<oSReceiver*>(a_p);
            r.m_pv->push_back(r.m_sName + ":" + a_rEvent.GetName().GetText());
        }
    } oTwice{&vReceived, "Twice"}, oOnce{&vReceived, "Once"};
    o.Entity("Twice").AddNamedEventReceiver(&oTwice, &oSReceiver::On);
    o.Entity("Once").AddNamedEventReceiver(&oOnce, &oSReceiver::On);

    oCEntityEventTargetDetectedEntitySettings oSettings;
    PickCpnt(oSettings.m_oEntityTraverser, "Traverser");
    oCEntityEventTargetDetectedEntity oTarget;
    oTarget.Bind(&o.Entity("Guard"), &oSettings);
    ASSERT_NE(oTarget.GetTraverserCpnt(), nullptr);
    oCGpnNodeArray vNodes;
    oTarget.GetTraverserCpnt()->Traverse(vNodes, nullptr);
    ASSERT_EQ(vNodes.Count(), 3u);
    std::vector<std::string> vExpected;
    for (const std::string& s : Owners(o, vNodes))
        if (std::find(vExpected.begin(), vExpected.end(), s + ":ALERT") == vExpected.end())
            vExpected.push_back(s + ":ALERT");
    EXPECT_TRUE(oTarget.Send(oCGameNamedEvent(oCString("ALERT"))));
    EXPECT_EQ(vReceived, vExpected);
    oTarget.Unbind();
    // No component named: bound with none, nothing sent.
    oCEntityEventTargetDetectedEntitySettings oNone;
    oCEntityEventTargetDetectedEntity oNoTarget;
    oNoTarget.Bind(&o.Entity("Guard"), &oNone);
    EXPECT_EQ(oNoTarget.GetTraverserCpnt(), nullptr);
    EXPECT_FALSE(oNoTarget.Send(oCGameNamedEvent(oCString("ALERT"))));
    o.Entity("Twice").RemoveNamedEventReceiver(&oTwice, &oSReceiver::On);
    o.Entity("Once").RemoveNamedEventReceiver(&oOnce, &oSReceiver::On);
}

TEST(oCEntityEventTargetDetectedEntitySettings, AnOldSendersDetectedKindBecomesTheTargetWithItsPicker)
{
    oCEntityCpntNamedEventSenderSettings oSender;
    oSender.m_sEventName = oCString("OPEN");
    const std::string s = oSaveText(&oSender);
    const std::size_t uTargets = s.rfind("u|Vector.Length=0\n");
    ASSERT_NE(uTargets, std::string::npos);
    const std::string sPicker = "(null)=C" + oLocatorStoredForm::ClassIndex(s, "oCEntityCpntPicker") +
                                "\n{\ns|(null)=Traverser\ns|(null)=Traverser\n}\n";
    std::string sOld = s.substr(0, uTargets) + "u|(null)=2\n" + sPicker + s.substr(uTargets + 18);
    const std::string sId = "[" + std::to_string(oCEntityCpntNamedEventSenderSettings::ClassId) + "](1.";
    sOld = oReplaceFirst(sOld, sId + "3)", sId + "2)");
    oCEntityCpntNamedEventSenderSettings oRead;
    ASSERT_TRUE(oLoadTextBothForms(sOld, &oRead)) << sOld;
    ASSERT_EQ(oRead.m_vpTargets.Count(), 1u);
    auto* p = dynamic_cast<oCEntityEventTargetDetectedEntitySettings*>(oRead.m_vpTargets[0]);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_oEntityTraverser.m_sSelection.GetHash(), oCHashId(oSStringRef("Traverser")).GetHash());
    // The current form reads back.
    oCEntityCpntNamedEventSenderSettings oNow;
    auto* pTarget = oTCreateSerializable<oCEntityEventTargetDetectedEntitySettings>();
    PickCpnt(pTarget->m_oEntityTraverser, "Traverser");
    oNow.AddTarget(pTarget);
    oCEntityCpntNamedEventSenderSettings oBack;
    ASSERT_TRUE(oLoadTextBothForms(oSaveText(&oNow), &oBack));
    ASSERT_EQ(oBack.m_vpTargets.Count(), 1u);
    auto* pBack = dynamic_cast<oCEntityEventTargetDetectedEntitySettings*>(oBack.m_vpTargets[0]);
    ASSERT_NE(pBack, nullptr);
    EXPECT_EQ(pBack->m_oEntityTraverser.m_sSelection.GetHash(), oCHashId(oSStringRef("Traverser")).GetHash());
}

TEST(oCEntityCpntGpnTargetComputer, TheSampleGuardReadsBackAndTargetsTheOneOfTwoTargetsNoWallHides)
{
    oCEntitySettings oWritten;
    oSampleBuildGuardTemplate(oWritten);
    const std::string sText = oSaveText(&oWritten);
    oSScene o;
    o.AddTarget("Seen", oCVec3(3.0f, 0.0f, 6.0f), 0.5f);
    o.AddTarget("Hidden", oCVec3(-3.0f, 0.0f, 5.0f), 0.5f);
    o.AddWall(-6.0f, 3.0f, -1.0f, 3.0f);
    oCTemplateGo& rGuard = o.Template("Guard");
    ASSERT_TRUE(oLoadTextBothForms(sText, &rGuard.GetSettings())) << sText;
    rGuard.GetSettings().SetOwner(&rGuard);
    o.SpawnAll("Guard");
    auto* pTargets = o.Named<oCEntityCpntGpnTargetComputer>("Guard", "Targets");
    auto* pDetector = o.Named<oCEntityCpntGpnDetector>("Guard", "Detector");
    ASSERT_NE(pTargets, nullptr);
    ASSERT_NE(pDetector, nullptr);
    ASSERT_TRUE(pTargets->IsActive());
    o.Frame(0.1f);
    // The guard's own node is refused, the hidden target fails the sight
    // test: one target, one node detected.
    EXPECT_EQ(pDetector->GetDetectedCount(), 1u);
    ASSERT_EQ(pTargets->GetTargets().GetCount(), 1u);
    ExpectVec3(pTargets->GetTargetPosition(), oCVec3(3.0f, 0.0f, 6.0f), "aim");
    // Without the wall both are seen and the nearer one is selected.
    o.m_vpWalls.clear();
    o.Frame(0.1f);
    EXPECT_EQ(pDetector->GetDetectedCount(), 2u);
    EXPECT_EQ(pTargets->GetTargets().GetCount(), 2u);
    ExpectVec3(pTargets->GetTargetPosition(), oCVec3(-3.0f, 0.0f, 5.0f), "nearer");
}

TEST(oCEntityCpntGpnTargetComputer, TheSampleGuardDoesNotSeeATargetBehindAWallEntitysOccluder)
{
    oCEntitySettings oWritten;
    oSampleBuildGuardTemplate(oWritten);
    const std::string sText = oSaveText(&oWritten);
    oSScene o;
    o.AddTarget("Seen", oCVec3(3.0f, 0.0f, 6.0f), 0.5f);
    o.AddTarget("Hidden", oCVec3(-3.0f, 0.0f, 5.0f), 0.5f);
    // A wall entity: a rectangle 5 wide and 0.2 deep, x from -6 to -1 at z 3.
    o.Template("Wall");
    auto* pWall = o.Add<oCEntityCpntLosOccluderSettings>("Wall", "Occluder");
    pWall->m_bActivatedOnStart = true;
    pWall->m_eShape = oELosOccluderShape::Rectangle;
    pWall->m_v2Size = oCVec2(5.0f, 0.2f);
    pWall->RebuildEdgeMesh();
    o.m_vToSpawn.emplace_back("Wall", oCVec3(-3.5f, 0.0f, 3.0f));
    oCTemplateGo& rGuard = o.Template("Guard");
    ASSERT_TRUE(oLoadTextBothForms(sText, &rGuard.GetSettings())) << sText;
    rGuard.GetSettings().SetOwner(&rGuard);
    o.SpawnAll("Guard");
    auto* pTargets = o.Named<oCEntityCpntGpnTargetComputer>("Guard", "Targets");
    auto* pDetector = o.Named<oCEntityCpntGpnDetector>("Guard", "Detector");
    ASSERT_NE(pTargets, nullptr);
    ASSERT_NE(pDetector, nullptr);
    o.Frame(0.1f);
    EXPECT_EQ(pDetector->GetDetectedCount(), 1u);
    ASSERT_EQ(pTargets->GetTargets().GetCount(), 1u);
    ExpectVec3(pTargets->GetTargetPosition(), oCVec3(3.0f, 0.0f, 6.0f), "aim");
    // The wall moved aside hides nothing.
    EXPECT_TRUE(o.Entity("Wall").SetPosition(oCVec3(-3.5f, 0.0f, -20.0f)));
    o.Frame(0.1f);
    EXPECT_EQ(pDetector->GetDetectedCount(), 2u);
    ExpectVec3(pTargets->GetTargetPosition(), oCVec3(-3.0f, 0.0f, 5.0f), "nearer");
    // Back in place, then switched off: the occluder leaves the tree.
    EXPECT_TRUE(o.Entity("Wall").SetPosition(oCVec3(-3.5f, 0.0f, 3.0f)));
    o.Frame(0.1f);
    EXPECT_EQ(pDetector->GetDetectedCount(), 1u);
    o.Named<oCEntityCpntLosOccluder>("Wall", "Occluder")->Deactivate();
    o.Frame(0.1f);
    EXPECT_EQ(pDetector->GetDetectedCount(), 2u);
}
