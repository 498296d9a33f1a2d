// The detector as a started scene runs it: which volumes hold which points,
// the signals of entering, staying and leaving, auto-deactivation and
// re-activation, its stored forms old and new, and the detect component's
// data checks.

#include "../Calls/GameCallTestObjects.h"
#include "../States/GoStateTestObjects.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/World/GameObjects/Periphery/oCDummyGo.h"
#include "Engine/World/GameObjects/Standard/oCDetectorGo.h"
#include "Engine/World/GameObjects/Standard/oCGoCptDetect.h"
#include "Engine/World/Levels/oCGameLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace oDetectorGoTest
{
std::string Calls()
{
    std::string sOut;
    const std::string& rsJournal = GameCallJournal();
    std::size_t uAt = 0;
    while (uAt < rsJournal.size())
    {
        std::size_t uEnd = rsJournal.find(' ', uAt);
        if (uEnd == std::string::npos)
            uEnd = rsJournal.size();
        const std::string sWord = rsJournal.substr(uAt, uEnd - uAt);
        if (sWord.rfind("reg:", 0) != 0 && sWord.rfind("unreg:", 0) != 0)
            sOut += sWord.substr(0, sWord.find('@')) + " ";
        uAt = uEnd + 1;
    }
    return sOut;
}

class oCDetectorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameCallJournal().clear();
        m_pLevel = m_oTest.NewLevel("L");
        m_oTest.m_oScene.Start();
    }

    template <class C> C* New(const char* a_pszName)
    {
        auto* pObject = static_cast<C*>(oCreateSerializable(C::GetStaticMetaClass()));
        pObject->SetName(oCString(a_pszName));
        return pObject;
    }
    // A detector at the origin whose signals log "E", "I" and "X".
    oCDetectorGo* NewDetector()
    {
        auto* pDetector = New<oCDetectorGo>("Detector");
        pDetector->m_oEnterSignal.AddCall(NewTestCall("E"));
        pDetector->m_oInsideSignal.AddCall(NewTestCall("I"));
        pDetector->m_oExitSignal.AddCall(NewTestCall("X"));
        return pDetector;
    }
    oCDummyGo* AddTarget(const char* a_pszName, const oCVec3& a_rv3At)
    {
        auto* pTarget = New<oCDummyGo>(a_pszName);
        pTarget->SetPosition(a_rv3At);
        Join(pTarget);
        return pTarget;
    }
    void Join(oCGameObject* a_pObject) { m_pLevel->m_oLevel.AddObject(a_pObject); }
    void Leave(oCGameObject* a_pObject)
    {
        m_pLevel->m_oLevel.RemoveObject(a_pObject);
        oDestroySerializable(a_pObject);
    }
    // A frame, then the calls it queued. Calls queued at one time run
    // newest first: an entry's "E I" (enter fired first) runs as "I E".
    std::string Frame()
    {
        GameCallJournal().clear();
        Advance(0.1f);
        m_oTest.m_oScene.GetGameCallStep().Run(m_oTest.m_oScene.GetGameTime());
        return Calls();
    }
    void Advance(float a_fDelta)
    {
        m_oTest.m_oScene.Frame(oSTime{a_fDelta, m_oTest.m_oScene.GetGameTime().m_fTotal + a_fDelta});
    }
    bool HasStep()
    {
        return m_oTest.m_oScene.GetMainScheduler().FindStep(oCDetectorGo::UpdatePriority,
                                                            oCDetectorGo::ClassId) != nullptr;
    }

    oCGoStateTestScene m_oTest;
    oSLoadedLevel* m_pLevel = nullptr;
};

// Each kind of volume, turned a quarter about Y and moved, takes a point
// just inside and leaves one just outside; a capsule holds what lies
// within its radius of its axis segment.
TEST_F(oCDetectorFixture, VolumesOfEveryKindHoldWhatLiesInside)
{
    struct oSCase
    {
        const char* m_pName;
        oCExtentUnion::EKind m_eKind;
        oCVec3 m_v3Inside;  // in the detector's frame
        oCVec3 m_v3Outside; // in the detector's frame
    };
    const oSCase aCases[] = {
        {"box", oCExtentUnion::Box, {1.9f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.1f}},
        {"sphere", oCExtentUnion::Sphere, {0.0f, 1.4f, 0.0f}, {1.1f, 1.1f, 0.0f}},
        {"cylinder", oCExtentUnion::Cylinder, {0.0f, 1.9f, 0.9f}, {0.0f, 2.1f, 0.0f}},
        {"cone", oCExtentUnion::Cone, {0.0f, 1.9f, 0.9f}, {0.0f, -1.9f, 0.5f}},
        {"capsule top", oCExtentUnion::Capsule, {0.0f, 1.9f, 0.0f}, {0.0f, 2.1f, 0.0f}},
        {"capsule side", oCExtentUnion::Capsule, {0.9f, 0.5f, 0.0f}, {1.1f, 0.5f, 0.0f}},
    };
    const oCVec3 v3At(10.0f, 0.0f, 5.0f);
    const oCQuaternion qQuarterY(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f));
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        auto* pDetector = NewDetector();
        pDetector->SetPosition(v3At);
        pDetector->SetRotation(qQuarterY);
        oCExtentUnion& rExtent = pDetector->m_oExtent;
        rExtent.SetBox(oCVec3(2.0f, 1.0f, 1.0f));
        rExtent.SetSphere(1.5f);
        rExtent.SetCylinder(1.0f, 2.0f);
        rExtent.SetCone(0.7853982f, 2.0f); // base radius 4 at y = 2, apex at y = -2
        rExtent.SetCapsule(1.0f, 2.0f);
        rExtent.m_uKind = rCase.m_eKind;
        pDetector->m_vpTargets.AddPath(oSStringRef("level:T"));
        // The detector's frame in the world: x' = row0, y' = row1, z' = row2.
        auto ToWorld = [&](const oCVec3& a_rv3Local)
        {
            return v3At + pDetector->GetRow(0) * a_rv3Local.m_fX + pDetector->GetRow(1) * a_rv3Local.m_fY +
                   pDetector->GetRow(2) * a_rv3Local.m_fZ;
        };
        auto* pTarget = AddTarget("T", ToWorld(rCase.m_v3Outside));
        Join(pDetector);
        EXPECT_EQ(Frame(), "");
        pTarget->SetWorldPosition(ToWorld(rCase.m_v3Inside));
        EXPECT_EQ(Frame(), "I E ");
        EXPECT_TRUE(pDetector->Sc_ContainsTarget());
        pTarget->SetWorldPosition(ToWorld(rCase.m_v3Outside));
        EXPECT_EQ(Frame(), "X ");
        Leave(pDetector);
        Leave(pTarget);
    }
}

// Any or all targets, with empty lists and pointers that name nothing.
TEST_F(oCDetectorFixture, AnyOrAllTargetsDecideInside)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bAll;
        std::vector<const char*> m_vPaths;
        std::string m_sFirst;
        std::string m_sSecond;
    };
    const oSCase aCases[] = {
        {"empty list, all: inside from the first frame", true, {}, "I E ", "I "},
        {"empty list, any: never inside", false, {}, "", ""},
        {"all, one target outside", true, {"level:In", "level:Out"}, "", ""},
        {"any, one target inside", false, {"level:Out", "level:In"}, "I E ", "I "},
        {"all, a pointer naming nothing", true, {"level:In", "level:Nobody"}, "", ""},
        {"any, a pointer naming nothing is skipped", false, {"level:Nobody", "level:In"}, "I E ", "I "},
        {"all, every target inside", true, {"level:In", "level:In2"}, "I E ", "I "},
    };
    auto* pIn = AddTarget("In", oCVec3(0.5f, 0.0f, 0.0f));
    auto* pIn2 = AddTarget("In2", oCVec3(-0.5f, 0.2f, 0.5f));
    auto* pOut = AddTarget("Out", oCVec3(0.0f, 0.6f, 0.0f));
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        auto* pDetector = NewDetector();
        pDetector->m_bAllTargets = rCase.m_bAll;
        for (const char* pPath : rCase.m_vPaths)
            pDetector->m_vpTargets.AddPath(oSStringRef(pPath));
        Join(pDetector);
        EXPECT_EQ(Frame(), rCase.m_sFirst);
        EXPECT_EQ(Frame(), rCase.m_sSecond);
        // The first entry's object for scripts, null when it names nothing.
        const bool bFirstFound = !rCase.m_vPaths.empty() && std::string(rCase.m_vPaths[0]) != "level:Nobody";
        EXPECT_EQ(pDetector->Sc_GetFirstTarget().m_pObject != nullptr, bFirstFound);
        Leave(pDetector);
    }
    Leave(pIn);
    Leave(pIn2);
    Leave(pOut);
}

// Auto-deactivation leaves the step on entry; exit never fires while off;
// switching on again with the target still inside fires inside alone.
TEST_F(oCDetectorFixture, AutoDeactivationAndReactivationInside)
{
    auto* pTarget = AddTarget("T", oCVec3(5.0f, 0.0f, 0.0f));
    auto* pDetector = NewDetector();
    pDetector->m_bAutoDeactivate = true;
    pDetector->m_vpTargets.AddPath(oSStringRef("level:T"));
    Join(pDetector);
    EXPECT_TRUE(HasStep());
    EXPECT_EQ(Frame(), "");
    pTarget->SetWorldPosition(oCVec3());
    EXPECT_EQ(Frame(), "I E ");
    EXPECT_FALSE(pDetector->IsActive());
    EXPECT_FALSE(HasStep());
    EXPECT_TRUE(pDetector->IsInside());
    EXPECT_FALSE(pDetector->Sc_ContainsTarget()) << "inactive detectors contain nothing";
    EXPECT_EQ(Frame(), "");
    pDetector->Sc_EnableDetection();
    EXPECT_EQ(Frame(), "I ") << "still inside: no new entry";
    EXPECT_TRUE(pDetector->IsActive()) << "only an entry deactivates";
    pTarget->SetWorldPosition(oCVec3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(Frame(), "X ");
    EXPECT_TRUE(pDetector->IsActive());
    // The first target, with its class.
    const oCTypedPtr oFirst = pDetector->Sc_GetFirstTarget();
    EXPECT_EQ(oFirst.m_pObject, static_cast<void*>(static_cast<oCGameObject*>(pTarget)));
    pDetector->Sc_DisableDetection();
    EXPECT_FALSE(HasStep());
    // A stop and a start keep inside as it was and rejoin when active on start.
    pDetector->GameStop();
    pDetector->GameStart();
    EXPECT_TRUE(pDetector->IsActive());
    Leave(pDetector);
    EXPECT_FALSE(HasStep());
    Leave(pTarget);
}

// Moving the detector moves its volume: the world setters move the frame
// detection uses, the stored setters both.
TEST_F(oCDetectorFixture, TheVolumeFollowsTheCurrentTransform)
{
    auto* pTarget = AddTarget("T", oCVec3(3.0f, 0.0f, 0.0f));
    auto* pDetector = NewDetector();
    pDetector->m_vpTargets.AddPath(oSStringRef("level:T"));
    Join(pDetector);
    EXPECT_EQ(Frame(), "");
    pDetector->SetWorldPosition(oCVec3(2.5f, 0.0f, 0.0f));
    EXPECT_EQ(Frame(), "I E ");
    EXPECT_EQ(pDetector->GetPosition(), oCVec3()) << "the stored position stays";
    pDetector->GameStop();
    pDetector->GameStart();
    EXPECT_EQ(Frame(), "X ") << "a start puts the detector back where it was placed";
    oCBox3 oBounds;
    pDetector->SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    pDetector->GetBounds(oBounds);
    EXPECT_NEAR(oBounds.m_v3Min.m_fY, 1.5f, 1e-5f);
    EXPECT_NEAR(oBounds.m_v3Max.m_fX, 2.0f, 1e-5f);
    Leave(pDetector);
    Leave(pTarget);
}

// The stored form read back, in text and binary.
TEST_F(oCDetectorFixture, StoresEveryOption)
{
    for (const bool bBinary : {false, true})
    {
        SCOPED_TRACE(bBinary ? "binary" : "text");
        oCDetectorGo oSource;
        oSource.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
        oSource.m_bActiveOnStart = false;
        oSource.m_bAutoDeactivate = true;
        oSource.m_bAllTargets = true;
        oSource.m_oExtent.SetSphere(2.5f);
        oSource.m_vpTargets.AddPath(oSStringRef("level:A"));
        oSource.m_vpTargets.AddPath(oSStringRef("level:B"));
        oSource.m_oExitSignal.AddCall(NewTestCall("X"));
        oCDetectorGo oRead;
        if (bBinary)
        {
            oCTVector<uint8_t> vBytes;
            ASSERT_TRUE(SaveToBinaryBuffer(&oSource, vBytes));
            ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
        }
        else
        {
            oCString sText;
            ASSERT_TRUE(SaveToText(&oSource, sText));
            ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.GetText();
        }
        EXPECT_EQ(oRead.GetPosition(), oCVec3(1.0f, 2.0f, 3.0f));
        EXPECT_FALSE(oRead.m_bActiveOnStart);
        EXPECT_TRUE(oRead.m_bAutoDeactivate);
        EXPECT_TRUE(oRead.m_bAllTargets);
        EXPECT_EQ(oRead.m_oExtent.m_uKind, std::uint32_t(oCExtentUnion::Sphere));
        EXPECT_EQ(oRead.m_oExtent.m_fSphereRadius, 2.5f);
        ASSERT_EQ(oRead.m_vpTargets.Count(), 2u);
        EXPECT_STREQ(oRead.m_vpTargets[1].GetPath().GetText(), "level:B");
        EXPECT_EQ(oRead.m_oExitSignal.GetAttachedCalls().GetCount(), 1u);
    }
}
// Older files, made from the current text form: minors 0 to 2 hold a single
// target pointer after the active flag (minor 0 also an old box of six
// floats, dropped); the extent came with minor 1, auto-deactivation with
// minor 2, the list and the all-targets flag with minor 3.
TEST_F(oCDetectorFixture, ReadsTheOlderVersions)
{
    oCDetectorGo oSource;
    oSource.m_bActiveOnStart = false;
    oSource.m_bAutoDeactivate = true;
    oSource.m_bAllTargets = true;
    oSource.m_oExtent.SetSphere(1.5f);
    oSource.m_vpTargets.AddPath(oSStringRef("level:A"));
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSource, sText));
    std::vector<std::string> vsLines;
    {
        std::string sLine;
        for (const char* p = sText.GetText(); *p; ++p)
            if (*p == '\n')
            {
                vsLines.push_back(sLine);
                sLine.clear();
            }
            else
                sLine += *p;
        if (!sLine.empty())
            vsLines.push_back(sLine);
    }
    auto Find = [&](const std::string& a_sLine, std::size_t a_uFrom)
    {
        for (std::size_t i = a_uFrom; i < vsLines.size(); ++i)
            if (vsLines[i] == a_sLine)
                return i;
        ADD_FAILURE() << a_sLine << " not found in " << sText.GetText();
        return vsLines.size();
    };
    // The active flag is the only false bool before the signals' first
    // call container ("u|(null)=1" then an empty call list).
    const std::size_t uSignals = Find("u|Vector.Length=0", 0) - 1;
    const std::size_t uActive = uSignals - 1;
    const std::size_t uExtent = Find("u|(null)=2", uSignals);
    const std::size_t uList = uExtent + 4; // version, kind, radius, auto flag
    ASSERT_LT(uList, vsLines.size());
    ASSERT_EQ(vsLines[uActive], "b|(null)=0");
    ASSERT_EQ(vsLines[uExtent + 3], "b|(null)=1");
    const std::size_t uListEnd = Find("}", uList + 1);
    for (std::uint32_t uMinor = 0; uMinor < 3; ++uMinor)
    {
        SCOPED_TRACE(uMinor);
        std::vector<std::string> vsOld(vsLines.begin(), vsLines.begin() + uActive + 1);
        if (uMinor == 0)
            for (int i = 0; i < 6; ++i)
                vsOld.push_back("f|(null)=7");
        vsOld.push_back("i|(null)=2");
        vsOld.push_back("s|(null)=level:Single");
        vsOld.insert(vsOld.end(), vsLines.begin() + uSignals, vsLines.begin() + uExtent);
        if (uMinor >= 1)
            vsOld.insert(vsOld.end(), vsLines.begin() + uExtent, vsLines.begin() + uExtent + 3);
        if (uMinor >= 2)
            vsOld.push_back(vsLines[uExtent + 3]);
        vsOld.insert(vsOld.end(), vsLines.begin() + uListEnd + 2, vsLines.end());
        std::string sOld;
        for (const std::string& rsLine : vsOld)
            sOld += rsLine + "\n";
        const std::string sVersion = "oCDetectorGo[8220](1.3)";
        const std::size_t uAt = sOld.find(sVersion);
        ASSERT_NE(uAt, std::string::npos);
        sOld.replace(uAt, sVersion.size(), "oCDetectorGo[8220](1." + std::to_string(uMinor) + ")");
        oCDetectorGo oRead;
        ASSERT_TRUE(LoadFromText(oCString(sOld.c_str()), &oRead)) << sOld;
        ASSERT_EQ(oRead.m_vpTargets.Count(), 1u);
        EXPECT_STREQ(oRead.m_vpTargets[0].GetPath().GetText(), "level:Single");
        EXPECT_FALSE(oRead.m_bActiveOnStart);
        EXPECT_FALSE(oRead.m_bAllTargets);
        EXPECT_EQ(oRead.m_bAutoDeactivate, uMinor >= 2);
        EXPECT_EQ(oRead.m_oExtent.m_uKind,
                  std::uint32_t(uMinor >= 1 ? oCExtentUnion::Sphere : oCExtentUnion::Box));
        if (uMinor == 0)
            EXPECT_EQ(oRead.m_oExtent.m_v3Extent, oCVec3(1.0f, 0.5f, 1.0f));
    }
}

// The component's checks: the target's pointer report and the matrix's
// rows, which must stay orthonormal (a scale is not).
TEST_F(oCDetectorFixture, DetectComponentChecksItsTargetAndMatrix)
{
    struct oSCase
    {
        const char* m_pName;
        const char* m_pTarget;
        oCVec3 m_v3Scale;
        std::vector<std::string> m_vsEntries;
    };
    const oSCase aCases[] = {
        {"found target, rotation", "level:T", {1.0f, 1.0f, 1.0f}, {}},
        {"found target, scaled", "level:T", {1.0f, 1.1f, 1.0f}, {"Transform is not orthonormal"}},
        {"missing target",
         "level:Nobody",
         {1.0f, 1.0f, 1.0f},
         {"Detector has unknown target: Pointer (Game object): 'level:Nobody' not found"}},
    };
    auto* pTarget = AddTarget("T", oCVec3());
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        auto* pOwner = New<oCDummyGo>("Owner");
        auto* pDetect = static_cast<oCGoCptDetect*>(oCreateSerializable(oCGoCptDetect::GetStaticMetaClass()));
        pOwner->AddComponent(pDetect, oCString("Detect"), true);
        pDetect->m_pTarget.SetPath(oSStringRef(rCase.m_pTarget));
        // A quarter turn about X, then the case's scale.
        oCMatrix4& rm4 = pDetect->m_m4Matrix;
        rm4.SetRow(0, oCVec3(rCase.m_v3Scale.m_fX, 0.0f, 0.0f));
        rm4.SetRow(1, oCVec3(0.0f, 0.0f, rCase.m_v3Scale.m_fY));
        rm4.SetRow(2, oCVec3(0.0f, -rCase.m_v3Scale.m_fZ, 0.0f));
        Join(pOwner);
        EXPECT_EQ(pDetect->m_pTarget.GetTarget() != nullptr, std::string(rCase.m_pTarget) == "level:T");
        oSCheckReport oReport;
        pDetect->CheckData(0, oReport);
        std::vector<std::string> vsEntries;
        for (const oSCheckReport::oSEntry* pEntry : oReport.GetEntries())
        {
            vsEntries.push_back(pEntry->m_sText.GetText());
            EXPECT_EQ(pEntry->m_uSeverity, 1u);
        }
        EXPECT_EQ(vsEntries, rCase.m_vsEntries);
        oSCheckReport oOtherLevel;
        pDetect->CheckData(1, oOtherLevel);
        EXPECT_EQ(oOtherLevel.GetEntries().Count(), 0u);
        Leave(pOwner);
    }
    Leave(pTarget);
    // Its stored form.
    oCGoCptDetect oSource;
    oSource.m_pTarget.SetPath(oSStringRef("level:T"));
    oSource.m_oExtent.SetCylinder(1.5f, 3.0f);
    oSource.m_m4Matrix.SetRow(3, oCVec3(1.0f, 2.0f, 3.0f));
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSource, sText));
    oCGoCptDetect oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.GetText();
    EXPECT_STREQ(oRead.m_pTarget.GetPath().GetText(), "level:T");
    EXPECT_EQ(oRead.m_oExtent.m_fCylinderHalfHeight, 3.0f);
    EXPECT_EQ(oRead.m_m4Matrix.GetRow(3), oCVec3(1.0f, 2.0f, 3.0f));
}
} // namespace oDetectorGoTest
