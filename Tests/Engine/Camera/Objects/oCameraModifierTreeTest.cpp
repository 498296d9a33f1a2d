// The camera modifier tree: blend curves, Start and Stop, effective weights,
// the walk's drops, and a walk whose modifiers add, remove and destroy
// others; then the transform-like modifiers on a camera record.

#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/Objects/Modifiers/oCFovCameraModifier.h"
#include "Engine/Camera/Objects/Modifiers/oCNearFarCameraModifier.h"
#include "Engine/Camera/Objects/Modifiers/oCPanToLookAtCameraModifier.h"
#include "Engine/Camera/Objects/Modifiers/oCPositionCameraModifier.h"
#include "Engine/Camera/Objects/Modifiers/oCTransformCameraModifier.h"
#include "Engine/Camera/Objects/Modifiers/oCZoomCameraModifier.h"
#include "Engine/Camera/oCCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace oCameraModifierTreeTest
{
constexpr float Pi = 3.14159265358979f;

void ExpectVec3(const oCVec3& a_rA, const oCVec3& a_rB, const char* a_pszWhat, float a_fTolerance = 1e-5f)
{
    SCOPED_TRACE(a_pszWhat);
    EXPECT_NEAR(a_rA.m_fX, a_rB.m_fX, a_fTolerance);
    EXPECT_NEAR(a_rA.m_fY, a_rB.m_fY, a_fTolerance);
    EXPECT_NEAR(a_rA.m_fZ, a_rB.m_fZ, a_fTolerance);
}

// Logs each Apply with its weight, and runs a hook from it.
class oCLogModifier : public oCCameraModifier
{
public:
    explicit oCLogModifier(std::string* a_psLog, const char* a_pszName)
        : m_psLog(a_psLog), m_pszName(a_pszName)
    {
    }
    void Apply(const oSTime&, oCCamera&, float a_fWeight) override
    {
        char ac[64];
        std::snprintf(ac, sizeof(ac), "%s%.3g ", m_pszName, a_fWeight);
        *m_psLog += ac;
        if (m_fnHook)
            m_fnHook();
    }
    std::string* m_psLog;
    const char* m_pszName;
    std::function<void()> m_fnHook;
};

TEST(oCCameraModifier, BlendKindsGiveTheirCurves)
{
    struct oSCase
    {
        oCCameraModifier::EBlend m_eBlend;
        float m_fElapsedAfter; // of a blend time of 1, after one update
        float m_fWeight;
    };
    const oSCase aCases[] = {
        {oCCameraModifier::BlendLinear, 0.25f, 0.25f},
        {oCCameraModifier::BlendEaseIn, 0.5f, 1.0f - std::cos(0.25f * Pi)},
        {oCCameraModifier::BlendEaseOut, 0.5f, std::sin(0.25f * Pi)},
        {oCCameraModifier::BlendEaseInOut, 0.25f, (1.0f - std::cos(0.25f * Pi)) * 0.5f},
        {oCCameraModifier::BlendEaseIn, 1.5f, 1.0f}, // clamped at the blend time
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(static_cast<int>(rCase.m_eBlend));
        oCCameraModifier oModifier;
        oModifier.m_eBlend = rCase.m_eBlend;
        oCCamera oCamera;
        oModifier.Update(oSTime{rCase.m_fElapsedAfter, 0.0f}, oCamera, 1.0f);
        EXPECT_NEAR(oModifier.m_fWeight, rCase.m_fWeight, 1e-5f);
        EXPECT_LE(oModifier.m_fBlendElapsed, 1.0f);
    }
    // Kind none: the update leaves the weight to its owner.
    oCCameraModifier oNone;
    oNone.m_fWeight = 0.3f;
    oCCamera oCamera;
    oNone.Update(oSTime{0.5f, 0.0f}, oCamera, 1.0f);
    EXPECT_EQ(oNone.m_fWeight, 0.3f);
}

// A root of kind none keeps weight 1; children apply with the product of the
// weights down to them; a parent at 0 skips its Apply but its children's
// blends go on.
TEST(oCCameraModifier, EffectiveWeightsMultiplyDownTheTree)
{
    std::string sLog;
    oCCameraModifier oRoot;
    oCLogModifier oChild(&sLog, "c"), oGrandchild(&sLog, "g");
    oChild.m_fWeight = 0.5f;
    oGrandchild.m_fWeight = 0.5f;
    oRoot.AddChild(&oChild);
    oChild.AddChild(&oGrandchild);
    oCCamera oCamera;
    oRoot.Update(oSTime{0.1f, 0.0f}, oCamera, 1.0f);
    EXPECT_EQ(oRoot.m_fWeight, 1.0f);
    EXPECT_EQ(sLog, "c0.5 g0.25 ");
    sLog.clear();
    oChild.m_fWeight = 0.0f;
    oGrandchild.m_eBlend = oCCameraModifier::BlendLinear;
    oGrandchild.m_fBlendElapsed = 0.0f;
    oRoot.Update(oSTime{0.25f, 0.0f}, oCamera, 1.0f);
    EXPECT_EQ(sLog, "");
    EXPECT_FLOAT_EQ(oGrandchild.m_fBlendElapsed, 0.25f);
}

// Start then Stop on a linear modifier of blend time 2: up by delta / 2 a
// frame to 1, then down; the parent drops it on the update where its blend
// reaches 0 (not applying it with that 0). A cut Stop drops it at the next
// update. A plain AddChild keeps it for ever.
TEST(oCCameraModifier, StartStopBlendsAndTheParentDropsFadedChildren)
{
    std::string sLog;
    oCCameraModifier oRoot;
    oCLogModifier oBlended(&sLog, "b");
    oBlended.m_eBlend = oCCameraModifier::BlendLinear;
    oBlended.m_fBlendTime = 2.0f;
    oBlended.m_fWeight = 0.0f;
    oBlended.Start(oRoot, false);
    EXPECT_FALSE(oBlended.m_bRemoveWhenFaded);
    oCCamera oCamera;
    for (float fExpected : {0.5f, 1.0f, 1.0f})
    {
        oRoot.Update(oSTime{1.0f, 0.0f}, oCamera, 1.0f);
        EXPECT_FLOAT_EQ(oBlended.m_fWeight, fExpected);
    }
    oBlended.Stop();
    oRoot.Update(oSTime{1.0f, 0.0f}, oCamera, 1.0f);
    EXPECT_FLOAT_EQ(oBlended.m_fWeight, 0.5f);
    EXPECT_TRUE(oRoot.HasChild(&oBlended));
    sLog.clear();
    oRoot.Update(oSTime{1.0f, 0.0f}, oCamera, 1.0f);
    EXPECT_EQ(oBlended.m_fWeight, 0.0f);
    EXPECT_EQ(sLog, "");
    EXPECT_FALSE(oRoot.HasChild(&oBlended));
    EXPECT_EQ(oBlended.GetParentCount(), 0u);

    oCLogModifier oCut(&sLog, "x");
    oCut.m_fBlendTime = 0.0f;
    oCut.Start(oRoot, false);
    EXPECT_EQ(oCut.m_fWeight, 1.0f);
    oCut.Stop();
    EXPECT_EQ(oCut.m_fWeight, 0.0f);
    EXPECT_TRUE(oRoot.HasChild(&oCut));
    oRoot.Update(oSTime{0.1f, 0.0f}, oCamera, 1.0f);
    EXPECT_FALSE(oRoot.HasChild(&oCut));

    oCLogModifier oPlain(&sLog, "p");
    oRoot.AddChild(&oPlain);
    for (int i = 0; i < 3; ++i)
        oRoot.Update(oSTime{1.0f, 0.0f}, oCamera, 1.0f);
    EXPECT_TRUE(oRoot.HasChild(&oPlain));
    EXPECT_TRUE(oRoot.RemoveChild(&oPlain));
    EXPECT_FALSE(oRoot.RemoveChild(&oPlain));
}

// Two children dropped in one update both go and the others are updated
// once each; a modifier added twice applies twice and one RemoveChild takes
// out one entry.
TEST(oCCameraModifier, DropsAndDuplicatesKeepEveryOtherChildOnce)
{
    std::string sLog;
    oCCameraModifier oRoot;
    oCLogModifier oA(&sLog, "a"), oB(&sLog, "b"), oC(&sLog, "c"), oD(&sLog, "d");
    for (oCLogModifier* p : {&oA, &oB, &oC, &oD})
        oRoot.AddChild(p);
    for (oCLogModifier* p : {&oA, &oC})
    {
        p->m_fBlendTime = 0.0f;
        p->Stop();
    }
    oCCamera oCamera;
    oRoot.Update(oSTime{0.1f, 0.0f}, oCamera, 1.0f);
    EXPECT_EQ(sLog, "b1 d1 ");
    EXPECT_EQ(oRoot.GetChildCount(), 2u);
    sLog.clear();
    oRoot.AddChild(&oB);
    oRoot.Update(oSTime{0.1f, 0.0f}, oCamera, 1.0f);
    EXPECT_EQ(sLog, "b1 d1 b1 ");
    EXPECT_TRUE(oRoot.RemoveChild(&oB));
    EXPECT_TRUE(oRoot.HasChild(&oB));
    EXPECT_EQ(oB.GetParentCount(), 1u);
}

// An Apply that removes a later sibling, adds a new one and destroys an
// earlier one: the removed one is not updated, the added one waits for the
// next walk, the destroyed one leaves the list, and nothing dangles.
TEST(oCCameraModifier, AWalkSurvivesModifiersThatRemoveAddAndDestroy)
{
    std::string sLog;
    oCCameraModifier oRoot;
    auto pFirst = std::make_unique<oCLogModifier>(&sLog, "f");
    oCLogModifier oHook(&sLog, "h"), oLater(&sLog, "l"), oAdded(&sLog, "n");
    oRoot.AddChild(pFirst.get());
    oRoot.AddChild(&oHook);
    oRoot.AddChild(&oLater);
    oHook.m_fnHook = [&]
    {
        oRoot.RemoveChild(&oLater);
        oRoot.AddChild(&oAdded);
        pFirst.reset();
        oHook.m_fnHook = nullptr;
    };
    oCCamera oCamera;
    oRoot.Update(oSTime{0.1f, 0.0f}, oCamera, 1.0f);
    EXPECT_EQ(sLog, "f1 h1 ");
    sLog.clear();
    oRoot.Update(oSTime{0.1f, 0.0f}, oCamera, 1.0f);
    EXPECT_EQ(sLog, "h1 n1 ");
    EXPECT_EQ(oRoot.GetChildCount(), 2u);

    // A child that destroys its parent mid-walk ends the walk at once.
    auto pParent = std::make_unique<oCCameraModifier>();
    oCLogModifier oKiller(&sLog, "k"), oAfter(&sLog, "z");
    pParent->AddChild(&oKiller);
    pParent->AddChild(&oAfter);
    oKiller.m_fnHook = [&] { pParent.reset(); };
    sLog.clear();
    pParent->Update(oSTime{0.1f, 0.0f}, oCamera, 1.0f);
    EXPECT_EQ(sLog, "k1 ");
    EXPECT_EQ(oKiller.GetParentCount(), 0u);
    EXPECT_EQ(oAfter.GetParentCount(), 0u);
}

// A child that adds another child under its parent, then destroys the
// parent, in the parent's walk: the added child (still waiting in the
// parent's list) forgets the parent too, so nothing dangles when it goes.
TEST(oCCameraModifier, AParentDestroyedAfterAChildJoinedItsRunningWalkLeavesNoChildHoldingIt)
{
    std::string sLog;
    auto pParent = std::make_unique<oCCameraModifier>();
    oCLogModifier oHook(&sLog, "h");
    auto pJoined = std::make_unique<oCLogModifier>(&sLog, "j");
    pParent->AddChild(&oHook);
    oHook.m_fnHook = [&]
    {
        pParent->AddChild(pJoined.get());
        pParent.reset();
        oHook.m_fnHook = nullptr; // last: it destroys this closure
    };
    oCCamera oCamera;
    pParent->Update(oSTime{0.1f, 0.0f}, oCamera, 1.0f);
    EXPECT_EQ(sLog, "h1 ");
    EXPECT_EQ(oHook.GetParentCount(), 0u);
    EXPECT_EQ(pJoined->GetParentCount(), 0u);
    pJoined.reset(); // would leave a freed parent's list
}

// A copy carries every member and the child entries, in no parent.
TEST(oCCameraModifier, CopiesShareChildrenButNoParent)
{
    std::string sLog;
    oCCameraModifier oRoot, oGroup;
    oCLogModifier oChild(&sLog, "c");
    oRoot.AddChild(&oGroup);
    oGroup.AddChild(&oChild);
    oGroup.m_fWeight = 0.5f;
    {
        oCCameraModifier oCopy(oGroup);
        EXPECT_EQ(oCopy.m_fWeight, 0.5f);
        EXPECT_TRUE(oCopy.HasChild(&oChild));
        EXPECT_EQ(oCopy.GetParentCount(), 0u);
        EXPECT_EQ(oChild.GetParentCount(), 2u);
    }
    EXPECT_EQ(oChild.GetParentCount(), 1u);
}

oCCamera LookingAlongZ()
{
    oCCamera oCamera;
    oCamera.SetPositionTarget(oCVec3(0.0f, 0.0f, 0.0f), oCVec3(0.0f, 0.0f, 10.0f));
    oCamera.SetUp(oCVec3(0.0f, 1.0f, 0.0f));
    oCamera.m_fFieldOfView = 60.0f;
    oCamera.m_fNear = 1.0f;
    oCamera.m_fFar = 100.0f;
    return oCamera;
}

TEST(oCTransformCameraModifier, MovesAndTurnsRelativeToTheView)
{
    const oSTime oTime;
    {
        // All zero: nothing moves, the distance is rewritten.
        oCCamera oCamera = LookingAlongZ();
        oCamera.m_fTargetDistance = 3.0f;
        oCTransformCameraModifier oModifier;
        oModifier.Apply(oTime, oCamera, 1.0f);
        ExpectVec3(oCamera.m_v3Position, oCVec3(0.0f, 0.0f, 0.0f), "eye");
        ExpectVec3(oCamera.m_v3Target, oCVec3(0.0f, 0.0f, 10.0f), "target");
        EXPECT_FLOAT_EQ(oCamera.m_fTargetDistance, 10.0f);
        EXPECT_FALSE(oCamera.m_bUseViewMatrix);
    }
    struct oSCase
    {
        const char* m_pszWhat;
        float m_afMembers[7];
        float m_fWeight;
        oCVec3 m_v3Eye, m_v3Target, m_v3Up;
        float m_fFov;
    };
    // Looking along +z with up +y, the right of the view (F x U) is -x.
    const oSCase aCases[] = {
        {"move x at half weight",
         {1, 0, 0, 0, 0, 0, 0},
         0.5f,
         {-0.5f, 0, 0},
         {-0.5f, 0, 10},
         {0, 1, 0},
         60.0f},
        {"move y goes down", {0, 2, 0, 0, 0, 0, 0}, 1.0f, {0, -2, 0}, {0, -2, 10}, {0, 1, 0}, 60.0f},
        {"move z along the view", {0, 0, 3, 0, 0, 0, 0}, 1.0f, {0, 0, 3}, {0, 0, 13}, {0, 1, 0}, 60.0f},
        {"roll y turns about world y",
         {0, 0, 0, 0, Pi / 2, 0, 0},
         1.0f,
         {0, 0, 0},
         {10, 0, 0},
         {0, 1, 0},
         60.0f},
        {"roll x turns about world x",
         {0, 0, 0, Pi / 2, 0, 0, 0},
         1.0f,
         {0, 0, 0},
         {0, -10, 0},
         {0, 1, 0},
         60.0f},
        {"roll z rolls the up", {0, 0, 0, 0, 0, Pi / 2, 0}, 1.0f, {0, 0, 0}, {0, 0, 10}, {-1, 0, 0}, 60.0f},
        {"field of view offset", {0, 0, 0, 0, 0, 0, 10}, 0.5f, {0, 0, 0}, {0, 0, 10}, {0, 1, 0}, 65.0f},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszWhat);
        oCCamera oCamera = LookingAlongZ();
        oCTransformCameraModifier oModifier;
        float* apf[7] = {&oModifier.m_fMoveX,
                         &oModifier.m_fMoveY,
                         &oModifier.m_fMoveZ,
                         &oModifier.m_fRollX,
                         &oModifier.m_fRollY,
                         &oModifier.m_fRollZ,
                         &oModifier.m_fFieldOfViewOffset};
        for (int i = 0; i < 7; ++i)
            *apf[i] = rCase.m_afMembers[i];
        oModifier.Apply(oTime, oCamera, rCase.m_fWeight);
        ExpectVec3(oCamera.m_v3Position, rCase.m_v3Eye, "eye", 1e-4f);
        ExpectVec3(oCamera.m_v3Target, rCase.m_v3Target, "target", 1e-4f);
        ExpectVec3(oCamera.m_v3Up, rCase.m_v3Up, "up", 1e-4f);
        EXPECT_NEAR(oCamera.m_fFieldOfView, rCase.m_fFov, 1e-4f);
    }
}

// Degenerate views: eye on the target looks along (0, 0, 1); an up parallel
// to the view takes the record's true up, so a roll gives a unit up, never
// a zero or non-finite one.
TEST(oCTransformCameraModifier, DegenerateViewsStayFinite)
{
    const oSTime oTime;
    oCCamera oOnTarget;
    oOnTarget.SetPositionTarget(oCVec3(1.0f, 1.0f, 1.0f), oCVec3(1.0f, 1.0f, 1.0f));
    oCTransformCameraModifier oMove;
    oMove.m_fMoveZ = 2.0f;
    oMove.Apply(oTime, oOnTarget, 1.0f);
    ExpectVec3(oOnTarget.m_v3Position, oCVec3(1.0f, 1.0f, 3.0f), "along z");

    oCCamera oDown;
    oDown.SetPositionTarget(oCVec3(0.0f, 10.0f, 0.0f), oCVec3(0.0f, 0.0f, 0.0f));
    oDown.SetUp(oCVec3(0.0f, 1.0f, 0.0f));
    oCTransformCameraModifier oRoll;
    oRoll.m_fRollZ = 0.5f;
    oRoll.m_fMoveX = 1.0f;
    oRoll.Apply(oTime, oDown, 1.0f);
    for (float f : {oDown.m_v3Up.m_fX, oDown.m_v3Up.m_fY, oDown.m_v3Up.m_fZ, oDown.m_v3Position.m_fX})
        EXPECT_TRUE(std::isfinite(f));
    EXPECT_NEAR(oDown.m_v3Up.Length(), 1.0f, 1e-4f);
    EXPECT_NEAR(oCVec3::Dot(oDown.m_v3Up, oCVec3(0.0f, -1.0f, 0.0f)), 0.0f, 1e-4f);
}

TEST(oCameraModifiers, PositionZoomPanFovAndNearFarBlendByTheWeight)
{
    const oSTime oTime;
    {
        oCCamera oCamera = LookingAlongZ();
        oCPositionCameraModifier oPosition;
        oPosition.m_v3Eye = oCVec3(4.0f, 0.0f, 0.0f);
        oPosition.m_v3Target = oCVec3(4.0f, 0.0f, 2.0f);
        oPosition.m_v3Up = oCVec3(1.0f, 0.0f, 0.0f);
        oPosition.m_fFieldOfView = 100.0f;
        oPosition.Apply(oTime, oCamera, 0.25f);
        ExpectVec3(oCamera.m_v3Position, oCVec3(1.0f, 0.0f, 0.0f), "quarter eye");
        ExpectVec3(oCamera.m_v3Target, oCVec3(1.0f, 0.0f, 8.0f), "quarter target");
        ExpectVec3(oCamera.m_v3Up, oCVec3(0.25f, 0.75f, 0.0f), "up not normalised");
        EXPECT_FLOAT_EQ(oCamera.m_fFieldOfView, 70.0f);
        oPosition.Apply(oTime, oCamera, 1.0f);
        EXPECT_EQ(oCamera.m_v3Position, oPosition.m_v3Eye);
        EXPECT_EQ(oCamera.m_v3Target, oPosition.m_v3Target);
        EXPECT_EQ(oCamera.m_fFieldOfView, 100.0f);
    }
    {
        oCCamera oCamera = LookingAlongZ();
        oCZoomCameraModifier oZoom;
        oZoom.m_fZoomFactor = 0.5f;
        oZoom.Apply(oTime, oCamera, 1.0f);
        ExpectVec3(oCamera.m_v3Position, oCVec3(0.0f, 0.0f, 5.0f), "halved");
        oCCamera oTight;
        oTight.SetPositionTarget(oCVec3(0.0f, 0.0f, 0.0f), oCVec3(0.0f, 0.0f, 1e-8f));
        oZoom.Apply(oTime, oTight, 1.0f);
        ExpectVec3(oTight.m_v3Position, oCVec3(0.0f, 0.0f, 0.0f), "too close: unchanged");
    }
    {
        oCCamera oCamera = LookingAlongZ();
        oCPanToLookAtCameraModifier oPan;
        oPan.m_v3LookAt = oCVec3(2.0f, 0.0f, 10.0f);
        oPan.Apply(oTime, oCamera, 0.5f);
        ExpectVec3(oCamera.m_v3Target, oCVec3(1.0f, 0.0f, 10.0f), "target");
        ExpectVec3(oCamera.m_v3Position, oCVec3(1.0f, 0.0f, 0.0f), "eye slides along");
    }
    {
        oCCamera oCamera = LookingAlongZ();
        oCFovCameraModifier oFov;
        oFov.m_fFieldOfView = 80.0f;
        oFov.Apply(oTime, oCamera, 0.5f);
        EXPECT_FLOAT_EQ(oCamera.m_fFieldOfView, 70.0f);
        oCNearFarCameraModifier oNearFar;
        oNearFar.Apply(oTime, oCamera, 1.0f);
        EXPECT_EQ(oCamera.m_fNear, 0.0f);
        EXPECT_EQ(oCamera.m_fFar, 0.0f);
    }
}
} // namespace oCameraModifierTreeTest
