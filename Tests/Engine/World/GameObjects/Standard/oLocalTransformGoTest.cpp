// The local transform as a started scene runs it: the target placed at the
// composed transform, pushed only when something changed, the Euler setters
// (a pitch at the asin limit included), activation with and without a
// target, and the reset of the offset at each start.

#include "../HookedSetterGo.h"
#include "../States/GoStateTestObjects.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/World/GameObjects/Periphery/oCDummyGo.h"
#include "Engine/World/GameObjects/Standard/oCDetectorGo.h"
#include "Engine/World/GameObjects/Standard/oCLocalTransformGo.h"
#include "Engine/World/Levels/oCGameLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace oLocalTransformGoTest
{
void ExpectNear(const oCVec3& a_rv3Actual, const oCVec3& a_rv3Expected)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a_rv3Actual[i], a_rv3Expected[i], 1e-5f) << "axis " << i;
}

void ExpectNear(const oCQuaternion& a_rqActual, const oCQuaternion& a_rqExpected)
{
    EXPECT_NEAR(a_rqActual.m_fX, a_rqExpected.m_fX, 1e-5f);
    EXPECT_NEAR(a_rqActual.m_fY, a_rqExpected.m_fY, 1e-5f);
    EXPECT_NEAR(a_rqActual.m_fZ, a_rqExpected.m_fZ, 1e-5f);
    EXPECT_NEAR(a_rqActual.m_fW, a_rqExpected.m_fW, 1e-5f);
}

const float c_fHalf = std::sqrt(0.5f);

class oCLocalTransformFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pLevel = m_oTest.NewLevel("L");
        m_oTest.m_oScene.Start();
        m_pTarget = oCGoStateTestScene::Add<oCDummyGo>(m_pLevel, "Target");
    }
    // Placed at (1, 0, 0), turned a quarter about Y (its x axis becomes
    // -z), offset by (0, 0, 2) turned a quarter about X; joins the level.
    oCLocalTransformGo* NewLocal(const char* a_pszTarget, bool a_bActiveOnStart)
    {
        auto* pLocal =
            static_cast<oCLocalTransformGo*>(oCreateSerializable(oCLocalTransformGo::GetStaticMetaClass()));
        pLocal->SetName(oCString("Local"));
        pLocal->SetPosition(oCVec3(1.0f, 0.0f, 0.0f));
        pLocal->SetRotation(oCQuaternion(0.0f, c_fHalf, 0.0f, c_fHalf));
        pLocal->m_v3InitLocalTranslation = oCVec3(0.0f, 0.0f, 2.0f);
        pLocal->m_qInitLocalRotation = oCQuaternion(c_fHalf, 0.0f, 0.0f, c_fHalf);
        pLocal->m_pLocalTransformedGo.SetPath(oSStringRef(a_pszTarget));
        pLocal->m_bActiveOnStart = a_bActiveOnStart;
        m_pLevel->m_oLevel.AddObject(pLocal);
        return pLocal;
    }
    void Advance() { m_oTest.m_oScene.Frame(oSTime{0.1f, m_oTest.m_oScene.GetGameTime().m_fTotal + 0.1f}); }

    oCGoStateTestScene m_oTest;
    oSLoadedLevel* m_pLevel = nullptr;
    oCDummyGo* m_pTarget = nullptr;
};

TEST_F(oCLocalTransformFixture, TheTargetTakesTheComposedTransformWhenSomethingChanged)
{
    oCLocalTransformGo* pLocal = NewLocal("level:Target", true);
    ASSERT_TRUE(pLocal->Sc_IsActive());
    EXPECT_NE(m_oTest.m_oScene.GetMainScheduler().FindStep(oCLocalTransformGo::UpdatePriority,
                                                           oCLocalTransformGo::ClassId),
              nullptr);
    Advance();
    // (0, 0, 2) turned a quarter about Y is (2, 0, 0).
    ExpectNear(m_pTarget->GetWorldPosition(), oCVec3(3.0f, 0.0f, 0.0f));
    // Q x L: the quarter about Y after the quarter about X.
    ExpectNear(m_pTarget->GetWorldRotation(), oCQuaternion(0.5f, 0.5f, -0.5f, 0.5f));

    struct oSCase
    {
        const char* m_pName;
        void (*m_pfnChange)(oCLocalTransformGo&);
        bool m_bMoves;
    };
    const oSCase aCases[] = {
        {"nothing changed", [](oCLocalTransformGo&) {}, false},
        {"the same translation", [](oCLocalTransformGo& r) { r.Sc_SetLocalTranslationZ(2.0f); }, false},
        {"a stored move (editor placement)",
         [](oCLocalTransformGo& r) { r.SetPosition(oCVec3(5.0f, 0.0f, 0.0f)); }, false},
        {"a new translation", [](oCLocalTransformGo& r) { r.Sc_SetLocalTranslationZ(3.0f); }, true},
        {"a world move", [](oCLocalTransformGo& r) { r.SetWorldPosition(oCVec3(1.0f, 1.0f, 0.0f)); }, true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // Another system moves the target; a push puts it back.
        m_pTarget->SetWorldPosition(oCVec3(-9.0f, -9.0f, -9.0f));
        rCase.m_pfnChange(*pLocal);
        Advance();
        if (rCase.m_bMoves)
            ExpectNear(m_pTarget->GetWorldPosition(), pLocal->ComposedPosition());
        else
            ExpectNear(m_pTarget->GetWorldPosition(), oCVec3(-9.0f, -9.0f, -9.0f));
    }
    // Offsets set while inactive are pushed at the first run after.
    pLocal->Sc_Deactivate();
    m_pTarget->SetWorldPosition(oCVec3(-9.0f, -9.0f, -9.0f));
    pLocal->Sc_SetLocalTranslationX(1.0f);
    Advance();
    ExpectNear(m_pTarget->GetWorldPosition(), oCVec3(-9.0f, -9.0f, -9.0f));
    pLocal->Sc_ToggleActivation();
    Advance();
    ExpectNear(m_pTarget->GetWorldPosition(), pLocal->ComposedPosition());
    // A stop and a start restore the stored offset and transform.
    pLocal->GameStop();
    EXPECT_FALSE(pLocal->Sc_IsActive());
    pLocal->GameStart();
    ExpectNear(pLocal->GetLocalTranslation(), oCVec3(0.0f, 0.0f, 2.0f));
    Advance();
    // Placed at (5, 0, 0) by the editor.
    ExpectNear(m_pTarget->GetWorldPosition(), oCVec3(7.0f, 0.0f, 0.0f));
    m_pLevel->m_oLevel.RemoveObject(pLocal);
    oDestroySerializable(pLocal);
    EXPECT_EQ(m_oTest.m_oScene.GetMainScheduler().FindStep(oCLocalTransformGo::UpdatePriority,
                                                           oCLocalTransformGo::ClassId),
              nullptr);
}

// One Euler angle replaced, the two others kept; 90 degrees of pitch sits
// at the asin limit and stays defined.
// A target whose own setters call out (an entity spawner teleports its
// entity) may be destroyed there, or destroy the local transform: the push
// ends, and nothing more of what went is touched.
TEST_F(oCLocalTransformFixture, ATargetsOwnSetterThatDestroysItOrThisObjectEndsThePush)
{
    using oEStep = oEPlaceStep;
    using oCHookedTargetGo = oTHookedSetterGo<oCDummyGo>;
    const struct
    {
        const char* m_pWhat;
        oEStep m_eAt;
        bool m_bDestroysTarget; // else this object
        int m_iMoves; // the target's move listeners told
    } aCases[] = {
        {"kept", oEStep::None, true, 2},
        {"target destroyed at its position", oEStep::Position, true, 0},
        {"target destroyed at its rotation", oEStep::Rotation, true, 1},
        {"this object destroyed at the target's position", oEStep::Position, false, 1},
    };
    int iCase = 0;
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(r.m_pWhat);
        const std::string sName = "Hooked" + std::to_string(iCase++);
        auto* pTarget = new oCHookedTargetGo;
        pTarget->SetName(oCString(sName.c_str()));
        m_pLevel->m_oLevel.AddObject(pTarget);
        oSToldCount oMoves;
        const oSGoTransformListener oListener{&oMoves, &oSToldCount::Told};
        pTarget->SetTransformListener(oListener, oListener, true);
        oCLocalTransformGo* pLocal = NewLocal(("level:" + sName).c_str(), true);
        ASSERT_TRUE(pLocal->Sc_IsActive());
        const oCLifeGuard oTargetAlive(pTarget->GetObjectLife());
        const oCLifeGuard oLocalAlive(pLocal->GetObjectLife());
        pTarget->m_eAt = r.m_eAt;
        // The target is made with new, the local through its meta class.
        const auto fnDestroyTarget = [this, pTarget] {
            m_pLevel->m_oLevel.RemoveObject(pTarget);
            delete pTarget;
        };
        const auto fnDestroyLocal = [this, pLocal] {
            m_pLevel->m_oLevel.RemoveObject(pLocal);
            oDestroySerializable(pLocal);
        };
        if (r.m_bDestroysTarget)
            pTarget->m_fnHook = fnDestroyTarget;
        else
            pTarget->m_fnHook = fnDestroyLocal;
        Advance();
        EXPECT_EQ(oMoves.m_iCount, r.m_iMoves);
        EXPECT_EQ(oTargetAlive.IsAlive(), r.m_eAt == oEStep::None || !r.m_bDestroysTarget);
        EXPECT_EQ(oLocalAlive.IsAlive(), r.m_eAt == oEStep::None || r.m_bDestroysTarget);
        if (oLocalAlive.IsAlive())
            fnDestroyLocal();
        if (oTargetAlive.IsAlive())
        {
            pTarget->m_fnHook = nullptr;
            fnDestroyTarget();
        }
    }
}

TEST_F(oCLocalTransformFixture, EulerSettersReplaceOneAngle)
{
    oCLocalTransformGo* pLocal = NewLocal("level:Target", false);
    pLocal->Sc_SetLocalRotationX(0.0f);
    ExpectNear(pLocal->GetLocalRotation(), oCQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
    pLocal->Sc_SetLocalRotationY(90.0f);
    ExpectNear(pLocal->GetLocalRotation(), oCQuaternion(0.0f, c_fHalf, 0.0f, c_fHalf));
    // At the limit x and z are no longer apart; the result stays a unit
    // rotation and still pitches by 90 degrees.
    pLocal->Sc_SetLocalRotationZ(30.0f);
    const oCQuaternion& q = pLocal->GetLocalRotation();
    EXPECT_FALSE(std::isnan(q.m_fX) || std::isnan(q.m_fY) || std::isnan(q.m_fZ) || std::isnan(q.m_fW));
    EXPECT_NEAR(q.m_fX * q.m_fX + q.m_fY * q.m_fY + q.m_fZ * q.m_fZ + q.m_fW * q.m_fW, 1.0f, 1e-5f);
    ExpectNear(q.Rotate(oCVec3(0.0f, 1.0f, 0.0f)), oCVec3(-0.5f, std::sqrt(0.75f), 0.0f));

    m_pLevel->m_oLevel.RemoveObject(pLocal);
    oDestroySerializable(pLocal);
}

// Without a target nothing activates; a static target ignores the pushes.
TEST_F(oCLocalTransformFixture, ActivationNeedsATargetAndStaticTargetsStay)
{
    oCLocalTransformGo* pLost = NewLocal("level:Nobody", true);
    EXPECT_FALSE(pLost->Sc_IsActive());
    pLost->Sc_Activate();
    pLost->Sc_SetActive(true);
    pLost->Sc_ToggleActivation();
    EXPECT_FALSE(pLost->Sc_IsActive());
    m_pLevel->m_oLevel.RemoveObject(pLost);
    oDestroySerializable(pLost);

    auto* pStatic = oCGoStateTestScene::Add<oCDetectorGo>(m_pLevel, "Static");
    oCLocalTransformGo* pLocal = NewLocal("level:Static", false);
    pLocal->Sc_SetActive(true);
    EXPECT_TRUE(pLocal->Sc_IsActive());
    pLocal->Sc_SetActive(true);
    EXPECT_TRUE(pLocal->Sc_IsActive());
    Advance();
    // The detector's world setters do move its current transform.
    ExpectNear(pStatic->GetWorldPosition(), oCVec3(3.0f, 0.0f, 0.0f));
    pLocal->Sc_SetActive(false);
    pLocal->m_pLocalTransformedGo.SetPath(oSStringRef("level:Target"));
    m_pLevel->m_oLevel.RemoveObject(pLocal);
    oDestroySerializable(pLocal);
}

TEST_F(oCLocalTransformFixture, StoresItsTargetAndInitialOffset)
{
    oCLocalTransformGo oSource;
    oSource.m_pLocalTransformedGo.SetPath(oSStringRef("level:Target"));
    oSource.m_v3InitLocalTranslation = oCVec3(1.0f, 2.0f, 3.0f);
    oSource.m_qInitLocalRotation = oCQuaternion(0.0f, 0.0f, c_fHalf, c_fHalf);
    oSource.m_bActiveOnStart = true;
    oSource.SetPosition(oCVec3(4.0f, 5.0f, 6.0f));
    for (const bool bBinary : {false, true})
    {
        SCOPED_TRACE(bBinary ? "binary" : "text");
        oCLocalTransformGo oRead;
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
        EXPECT_STREQ(oRead.m_pLocalTransformedGo.GetPath().GetText(), "level:Target");
        EXPECT_TRUE(oRead.m_bActiveOnStart);
        ExpectNear(oRead.GetLocalTranslation(), oCVec3(1.0f, 2.0f, 3.0f));
        ExpectNear(oRead.GetLocalRotation(), oCQuaternion(0.0f, 0.0f, c_fHalf, c_fHalf));
        ExpectNear(oRead.GetWorldPosition(), oCVec3(4.0f, 5.0f, 6.0f));
    }
}
} // namespace oLocalTransformGoTest
