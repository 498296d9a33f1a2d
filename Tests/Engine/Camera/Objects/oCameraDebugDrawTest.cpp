// What the camera context, stagings and general cameras draw for the
// editor, the scene's camera-context reference and the inspector's debug
// object, the level signal of stagings, the script methods through
// reflection and the old class chain of camera objects.

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Memory/oMemoryManager.h"
#include "Kernel/Time/oSTime.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Common/Reflection/oIMetaProperty.h"
#include "Engine/Camera/Objects/oCCameraGameObject.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/Objects/oCCameraSceneContextDebugObject.h"
#include "Engine/Camera/Objects/oCCameraStagingGO.h"
#include "Engine/Camera/Objects/oCameraDebugDraw.h"
#include "Engine/Camera/Objects/oICameraInterfaceGo.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Editor/oDebugDrawBuiltInFlags.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/GameObjects/States/GoStateTestObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace oCameraDebugDrawTest
{
std::string ColorName(const oCColor& a_c)
{
    struct oSName
    {
        float m_fR, m_fG, m_fB, m_fA;
        const char* m_psz;
    };
    static const oSName s_aNames[] = {
        {1.0f, 1.0f, 0.0f, 1.0f, "yellow"}, {0.0f, 1.0f, 0.0f, 1.0f, "green"},
        {0.0f, 0.5f, 0.0f, 1.0f, "darkgreen"}, {0.0f, 1.0f, 0.0f, 0.1f, "glass"},
        {0.5f, 0.5f, 0.5f, 1.0f, "grey"},   {1.0f, 0.0f, 0.0f, 1.0f, "red"},
        {0.0f, 0.0f, 1.0f, 1.0f, "blue"},   {1.0f, 0.5f, 0.25f, 1.0f, "options"},
    };
    for (const oSName& r : s_aNames)
        if (a_c.m_fR == r.m_fR && a_c.m_fG == r.m_fG && a_c.m_fB == r.m_fB && a_c.m_fA == r.m_fA)
            return r.m_psz;
    return "other";
}

// Records each drawing call as "kind colour"; lines keep their ends.
class oCRecordingDrawer : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor& a_cColor, float) override
    {
        m_vsCalls.push_back("line " + ColorName(a_cColor));
        m_vLines.push_back({a_v3From, a_v3To});
    }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor& a_cColor, float) override
    {
        m_vsCalls.push_back("strip " + ColorName(a_cColor));
    }
    void DrawSphere(const oCVec3&, float a_fRadius, const oCColor& a_cColor) override
    {
        char ac[32];
        std::snprintf(ac, sizeof(ac), "sphere %.2f ", a_fRadius);
        m_vsCalls.push_back(ac + ColorName(a_cColor));
    }
    void DrawAlignedBox(const oCBox3& a_rBox, const oCColor& a_cColor, float) override
    {
        char ac[32];
        std::snprintf(ac, sizeof(ac), "cube %.2f ", (a_rBox.m_v3Max.m_fX - a_rBox.m_v3Min.m_fX) * 0.5f);
        m_vsCalls.push_back(ac + ColorName(a_cColor));
    }
    void DrawPlacedBox(const oCVec3& a_v3Min, const oCVec3& a_v3Max, const oCMatrix4&,
                       const oCColor& a_cColor) override
    {
        m_vsCalls.push_back("box " + ColorName(a_cColor));
        m_v3BoxMin = a_v3Min;
        m_v3BoxMax = a_v3Max;
    }
    void DrawHeadedArrow(const oCVec3& a_v3From, const oCVec3& a_v3To, float, const oCColor& a_cColor,
                         float) override
    {
        m_vsCalls.push_back("arrow " + ColorName(a_cColor));
        m_vArrows.push_back({a_v3From, a_v3To});
    }
    void DrawConvexPolygon(const oCVec3*, uint32_t a_uCount, const oCColor& a_cColor, float,
                           bool a_bFilled) override
    {
        m_vsCalls.push_back(std::string(a_bFilled ? "face" : "outline") + std::to_string(a_uCount) + " " +
                            ColorName(a_cColor));
    }
    void DrawLabel(const char*, const oCVec3&, float, const oCColor& a_cColor) override
    {
        m_vsCalls.push_back("marker " + ColorName(a_cColor));
    }

    // The calls with runs of equal entries folded: "line red x12".
    std::string Summary() const
    {
        std::string s;
        for (std::size_t i = 0; i < m_vsCalls.size();)
        {
            std::size_t j = i;
            while (j < m_vsCalls.size() && m_vsCalls[j] == m_vsCalls[i])
                ++j;
            s += (s.empty() ? "" : ", ") + m_vsCalls[i];
            if (j - i > 1)
                s += " x" + std::to_string(j - i);
            i = j;
        }
        return s;
    }

    std::vector<std::string> m_vsCalls;
    std::vector<std::pair<oCVec3, oCVec3>> m_vLines, m_vArrows;
    oCVec3 m_v3BoxMin, m_v3BoxMax;
};

// A camera at its position looking 5 along +z.
class oCDrawTestCameraGo : public oCBasicCameraGo
{
public:
    void ComputeCameraParams(oCCamera& a_rCamera) override
    {
        a_rCamera.SetPosition(m_v3Position);
        a_rCamera.SetTarget(m_v3Position + oCVec3(0.0f, 0.0f, 5.0f));
        a_rCamera.SetUp(oCVec3(0.0f, 1.0f, 0.0f));
    }
};

class oCCameraDrawFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oFlags.RegisterFlag(oCameraDebugDrawFlagId, "Camera", "");
        m_oTest.m_oScene.AddContext(&m_oCameras);
        m_pLevel = m_oTest.NewLevel("L");
        m_oOptions.m_cColor = oCColor(1.0f, 0.5f, 0.25f, 1.0f);
    }
    void TearDown() override
    {
        m_oTest.m_oScene.Stop();
        EXPECT_TRUE(m_oTest.m_oScene.GetLevelManager().UnloadAll());
        m_oTest.m_oScene.RemoveContext(&m_oCameras);
    }
    void SetCameraFlag(bool a_bOn) { m_oFlags.SetFlagEnabled(oCameraDebugDrawFlagId, a_bOn); }
    oCDrawTestCameraGo* Placed(const char* a_pszName, const oCVec3& a_v3Position)
    {
        // Levels free their objects as the meta classes allocate them.
        void* pStorage = oAlignedMalloc(sizeof(oCDrawTestCameraGo), alignof(oCDrawTestCameraGo));
        auto* p = ::new (pStorage) oCDrawTestCameraGo();
        p->SetName(oCString(a_pszName));
        p->SetPosition(a_v3Position);
        m_pLevel->m_oLevel.AddObject(p);
        return p;
    }
    oCCameraStagingGO* Staging(const char* a_pszName, const char* a_pszCamera, const char* a_pszActivator)
    {
        auto* p =
            static_cast<oCCameraStagingGO*>(oCreateSerializable(oCCameraStagingGO::GetStaticMetaClass()));
        p->SetName(oCString(a_pszName));
        p->m_pCamera.SetPath(oSStringRef(a_pszCamera));
        p->m_pActivator.SetPath(oSStringRef(a_pszActivator));
        p->m_v3BoxMin = oCVec3(-1.0f, -1.0f, -1.0f);
        p->m_v3BoxMax = oCVec3(1.0f, 1.0f, 1.0f);
        p->m_fMargin = 0.25f;
        m_pLevel->m_oLevel.AddObject(p);
        return p;
    }
    void Frame(float a_fDelta = 0.1f)
    {
        m_fTotal += a_fDelta;
        m_oTest.m_oScene.Frame(oSTime{a_fDelta, m_fTotal});
    }
    oSDebugDrawContext Options(bool a_bBounds, bool a_bSelected, bool a_bEdited) const
    {
        oSDebugDrawContext o = m_oOptions;
        o.m_u8DrawBounds = a_bBounds;
        o.m_u8Selected = a_bSelected;
        o.m_u8Edited = a_bEdited;
        return o;
    }

    oCDebugDrawFlagsMgr m_oFlags;
    oCGoStateTestScene m_oTest;
    oCCameraSceneContext m_oCameras;
    oSLoadedLevel* m_pLevel = nullptr;
    oSDebugDrawContext m_oOptions;
    float m_fTotal = 0.0f;
};

// The switch the cameras draw under is the editor's built-in "Camera" flag.
TEST(oCameraDebugDraw, TheCameraFlagIsTheEditorsBuiltInOne)
{
    bool bFound = false;
    for (const oSBuiltInDebugDrawFlag& r : oBuiltInDebugDrawFlags)
        if (std::string(r.m_pName) == "Camera")
        {
            EXPECT_EQ(r.m_uId, oCameraDebugDrawFlagId);
            bFound = true;
        }
    EXPECT_TRUE(bFound);
    EXPECT_EQ(oCameraDebugDrawFlagId, 0x1206E143u);
}

// A box with a minimum above its maximum or a value that is not finite
// draws nothing; a filled box is its six faces.
TEST(oCameraDebugDraw, BoxesAndFrustaRefuseWhatTheyCannotDraw)
{
    const oCMatrix4 m4Identity;
    const float fNan = std::nanf("");
    struct oSCase
    {
        const char* m_pszWhat;
        oCVec3 m_v3Min, m_v3Max;
        bool m_bFilled;
        const char* m_pszDrawn;
    };
    const oSCase aCases[] = {
        {"edges", oCVec3(-1, -1, -1), oCVec3(1, 1, 1), false, "box green"},
        {"faces", oCVec3(-1, -1, -1), oCVec3(1, 1, 1), true, "face4 green x6"},
        {"flat is drawn", oCVec3(-1, 0, -1), oCVec3(1, 0, 1), false, "box green"},
        {"inverted", oCVec3(-1, 2, -1), oCVec3(1, 1, 1), false, ""},
        {"not finite", oCVec3(-1, fNan, -1), oCVec3(1, 1, 1), true, ""},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszWhat);
        oCRecordingDrawer oDrawer;
        oDrawCameraBox(oDrawer, rCase.m_v3Min, rCase.m_v3Max, m4Identity, oCColor(0.0f, 1.0f, 0.0f, 1.0f),
                       rCase.m_bFilled);
        EXPECT_EQ(oDrawer.Summary(), rCase.m_pszDrawn);
    }
    // A frustum looking straight along its up hint still has an up; one with
    // a field of view that is not finite is not drawn.
    oCRecordingDrawer oDown, oBad;
    oDrawCameraFrustum(oDown, oCVec3(), oCVec3(0.0f, -2.0f, 0.0f), oCVec3(0.0f, 1.0f, 0.0f), 1.0f, 0.5f, 4.0f,
                       oCColor(0.0f, 0.0f, 1.0f, 1.0f));
    ASSERT_EQ(oDown.m_vLines.size(), 12u);
    for (const auto& rLine : oDown.m_vLines)
        EXPECT_TRUE(std::isfinite(rLine.second.m_fX) && std::isfinite(rLine.second.m_fZ));
    EXPECT_NEAR(oDown.m_vLines[0].second.m_fY, -4.0f, 1e-5f);
    oDrawCameraFrustum(oBad, oCVec3(), oCVec3(0.0f, 0.0f, 1.0f), oCVec3(0.0f, 1.0f, 0.0f), fNan, 0.5f, 4.0f,
                       oCColor(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_TRUE(oBad.m_vLines.empty());
    // Planes so far out that their corners overflow are not drawn either.
    oCRecordingDrawer oFar;
    oDrawCameraFrustum(oFar, oCVec3(), oCVec3(0.0f, 0.0f, 1.0f), oCVec3(0.0f, 1.0f, 0.0f), 3.1f, 0.5f, 3e38f,
                       oCColor(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_TRUE(oFar.m_vLines.empty());
}

// Attached, the context is the scene's camera context and owns its debug
// object; a second context leaves the reference alone; detaching clears
// what it set.
TEST_F(oCCameraDrawFixture, TheSceneKnowsItsCameraContextWhileAttached)
{
    oCGameScene& rScene = m_oTest.m_oScene;
    ASSERT_EQ(rScene.m_pCameraSceneContext, &m_oCameras);
    EXPECT_EQ(oCCameraSceneContext::Find(&rScene), &m_oCameras);
    ASSERT_NE(m_oCameras.GetDebugObject(), nullptr);
    EXPECT_EQ(m_oCameras.GetDebugObject()->GetContext(), &m_oCameras);
    {
        oCCameraSceneContext oSecond;
        ASSERT_TRUE(rScene.AddContext(&oSecond));
        EXPECT_EQ(rScene.m_pCameraSceneContext, &m_oCameras);
        EXPECT_NE(oSecond.GetDebugObject(), nullptr);
        rScene.RemoveContext(&oSecond);
        EXPECT_EQ(oSecond.GetDebugObject(), nullptr);
        EXPECT_EQ(rScene.m_pCameraSceneContext, &m_oCameras);
    }
    rScene.RemoveContext(&m_oCameras);
    EXPECT_EQ(rScene.m_pCameraSceneContext, nullptr);
    EXPECT_EQ(oCCameraSceneContext::Find(&rScene), nullptr);
    EXPECT_EQ(m_oCameras.GetDebugObject(), nullptr);
    ASSERT_TRUE(rScene.AddContext(&m_oCameras));
    EXPECT_EQ(rScene.m_pCameraSceneContext, &m_oCameras);
}

// The inspector reads the frame camera's and the current staging's names
// through the debug object's two read-only properties.
TEST_F(oCCameraDrawFixture, TheDebugObjectNamesTheCameraAndTheStaging)
{
    Placed("Cam", oCVec3());
    Placed("Hero", oCVec3());
    oCCameraStagingGO* pStaging = Staging("Hall", "level:Cam", "level:Hero");
    oIMetaClass* pClass = oCCameraSceneContextDebugObject::GetStaticMetaClass();
    EXPECT_EQ(pClass->GetId(), 0x08095825u);
    auto Read = [&](std::uint32_t a_uId, const char* a_pszLabel)
    {
        oIMetaProperty* pProperty = pClass->FindPropertyById(a_uId, false);
        EXPECT_NE(pProperty, nullptr) << a_pszLabel;
        if (pProperty == nullptr)
            return std::string();
        EXPECT_EQ(std::string(pProperty->GetLabelText()), a_pszLabel);
        EXPECT_FALSE(pProperty->HasSetter());
        oCVariant oValue;
        pProperty->GetValue(m_oCameras.GetDebugObject(), oValue, -1, 0);
        return std::string(oValue.As<oCString>().GetText());
    };
    EXPECT_EQ(Read(0x0E41DE55, "Current camera"), "<no camera>");
    EXPECT_EQ(Read(0x08095826, "Current staging"), "<no staging>");
    m_oTest.m_oScene.Start();
    Frame();
    Frame();
    ASSERT_EQ(m_oCameras.GetCurrentStaging(), pStaging);
    EXPECT_EQ(Read(0x0E41DE55, "Current camera"), "Cam");
    EXPECT_EQ(Read(0x08095826, "Current staging"), "Hall");
}

// The context draws the main record under the camera flag (two arrows and,
// unless eye and target nearly coincide, the frustum) and always the current
// staging's box grown by 0.1.
TEST_F(oCCameraDrawFixture, TheContextDrawsTheMainRecordAndTheCurrentBox)
{
    Placed("Cam", oCVec3(0.0f, 0.0f, 0.0f));
    Placed("Hero", oCVec3());
    Staging("Hall", "level:Cam", "level:Hero");
    struct oSCase
    {
        const char* m_pszWhat;
        bool m_bFlag;
        oCVec3 m_v3Eye, m_v3Target;
        const char* m_pszDrawn;
        oCVec3 m_v3Direction; // of the unit arrow
    };
    const oSCase aCases[] = {
        {"flag off: the box alone", false, oCVec3(1, 2, 3), oCVec3(1, 2, 8), "", oCVec3()},
        {"flag on", true, oCVec3(1, 2, 3), oCVec3(1, 2, 8), "arrow yellow x2, line yellow x12",
         oCVec3(0, 0, 1)},
        {"looking along x", true, oCVec3(0, 0, 0), oCVec3(-4, 0, 0), "arrow yellow x2, line yellow x12",
         oCVec3(-1, 0, 0)},
        {"eye on the target", true, oCVec3(1, 1, 1), oCVec3(1, 1, 1), "arrow yellow x2", oCVec3(0, 0, 1)},
        {"a hair apart: arrows, no frustum", true, oCVec3(0, 0, 0), oCVec3(0.001f, 0, 0), "arrow yellow x2",
         oCVec3(1, 0, 0)},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszWhat);
        SetCameraFlag(rCase.m_bFlag);
        oCCamera& rMain = m_oCameras.GetMain();
        rMain.SetPosition(rCase.m_v3Eye);
        rMain.SetTarget(rCase.m_v3Target);
        oCRecordingDrawer oDrawer;
        m_oCameras.DebugDraw(&oDrawer, 0);
        EXPECT_EQ(oDrawer.Summary(), rCase.m_pszDrawn);
        if (!oDrawer.m_vArrows.empty())
        {
            const oCVec3 v3Unit = oDrawer.m_vArrows[0].second - oDrawer.m_vArrows[0].first;
            EXPECT_NEAR((v3Unit - rCase.m_v3Direction).Length(), 0.0f, 1e-5f);
            EXPECT_NEAR((oDrawer.m_vArrows[1].second - rCase.m_v3Target).Length(), 0.0f, 1e-6f);
        }
    }
    // With the staging current its box comes last, 0.1 larger on each side.
    m_oTest.m_oScene.Start();
    Frame();
    Frame();
    ASSERT_NE(m_oCameras.GetCurrentStaging(), nullptr);
    SetCameraFlag(false);
    oCRecordingDrawer oDrawer;
    m_oCameras.DebugDraw(&oDrawer, 0);
    EXPECT_EQ(oDrawer.Summary(), "box green");
    EXPECT_NEAR((oDrawer.m_v3BoxMin - oCVec3(-1.1f, -1.1f, -1.1f)).Length(), 0.0f, 1e-6f);
    EXPECT_NEAR((oDrawer.m_v3BoxMax - oCVec3(1.1f, 1.1f, 1.1f)).Length(), 0.0f, 1e-6f);
    m_oCameras.DebugDraw(nullptr, 0);
}

// A staging draws nothing unselected unless the camera flag is on, its state
// colours with the third flag (an active staging out of the step blinks),
// and the detailed form with either of the first two.
TEST_F(oCCameraDrawFixture, StagingsDrawByTheirOptionsAndState)
{
    Placed("Cam", oCVec3(0.0f, 0.0f, 5.0f));
    Placed("Hero", oCVec3());
    Placed("Far", oCVec3(50.0f, 0.0f, 0.0f));
    oCCameraStagingGO* p = Staging("Hall", "level:Cam", "level:Hero");
    Staging("Top", "level:Cam", "level:Far");
    p->m_pParent.SetPath(oSStringRef("level:Top"));
    p->m_pParent.Link(oEGoPtrLinkReason::Link);
    auto Draw = [&](const oSDebugDrawContext& a_rOptions)
    {
        oCRecordingDrawer oDrawer;
        p->DebugDraw(oDrawer, a_rOptions);
        return oDrawer.Summary();
    };
    // Not started: detection off.
    SetCameraFlag(false);
    EXPECT_EQ(Draw(Options(false, false, false)), "");
    SetCameraFlag(true);
    EXPECT_EQ(Draw(Options(false, false, false)), "box green");
    p->m_bDetectionAtStart = false;
    EXPECT_EQ(Draw(Options(false, false, false)), "box darkgreen");
    p->m_bDetectionAtStart = true;
    SetCameraFlag(false);
    EXPECT_EQ(Draw(Options(false, false, true)), "box grey");
    EXPECT_EQ(Draw(Options(true, true, true)), "box grey");
    const std::string sDetail = "face4 glass x6, box options, line red, cube 0.50 red, sphere 0.25 blue, "
                                "line blue, line green";
    EXPECT_EQ(Draw(Options(true, false, false)), sDetail);
    EXPECT_EQ(Draw(Options(false, true, false)), sDetail);

    m_oTest.m_oScene.Start();
    EXPECT_EQ(Draw(Options(false, false, true)), "box yellow");
    Frame();
    ASSERT_TRUE(p->IsActive());
    EXPECT_EQ(Draw(Options(false, false, true)), "box green");
    // Active but out of the step: the blink goes red, green, red.
    p->Sc_ForceDeactivated();
    p->Activate();
    ASSERT_FALSE(p->IsUpdating());
    const std::string sFirst = Draw(Options(false, false, true));
    const std::string sSecond = Draw(Options(false, false, true));
    EXPECT_NE(sFirst, sSecond);
    EXPECT_EQ(sFirst == "box red" ? sSecond : sFirst, "box green");
    EXPECT_EQ(Draw(Options(false, false, true)), sFirst);
    p->Deactivate();
    // A lost activator is red; in the detailed form its link is gone.
    p->m_pActivator.SetPath(oSStringRef("level:Nobody"));
    p->m_pActivator.Link(oEGoPtrLinkReason::Link);
    EXPECT_EQ(Draw(Options(false, false, true)), "box red");
    EXPECT_EQ(Draw(Options(true, false, false)), "face4 glass x6, box options, line red, cube 0.50 red, line green");
}

// A general camera draws under either option flag or the camera flag: its
// marker and, when visible, its frustum: full in the options' colour when
// it was computed in the last 0.2 s of a running scene or, in a scene not
// running, when a flag asks; else a small blue gizmo.
TEST_F(oCCameraDrawFixture, GeneralCamerasDrawTheirFrustumByUseAndFlags)
{
    oCDrawTestCameraGo* pHero = Placed("Hero", oCVec3());
    auto* pCamera =
        static_cast<oCCameraGameObject*>(oCreateSerializable(oCCameraGameObject::GetStaticMetaClass()));
    pCamera->SetName(oCString("General"));
    pCamera->m_v3Position = oCVec3(0.0f, 0.0f, 0.0f);
    pCamera->m_v3TargetPoint = oCVec3(0.0f, 0.0f, 20.0f);
    m_pLevel->m_oLevel.AddObject(pCamera);
    Staging("Hall", "level:General", "level:Hero");
    auto Draw = [&](bool a_bBounds, std::vector<std::pair<oCVec3, oCVec3>>* a_pLines = nullptr)
    {
        oCRecordingDrawer oDrawer;
        pCamera->DebugDraw(oDrawer, Options(a_bBounds, false, false));
        if (a_pLines != nullptr)
            *a_pLines = oDrawer.m_vLines;
        return oDrawer.Summary();
    };
    SetCameraFlag(false);
    EXPECT_EQ(Draw(false), "");
    std::vector<std::pair<oCVec3, oCVec3>> vLines;
    EXPECT_EQ(Draw(true, &vLines), "marker options, line options x12");
    // Full: far at the distance to the target point, near at 1 % of it.
    ASSERT_EQ(vLines.size(), 12u);
    EXPECT_NEAR(vLines[0].second.m_fZ, 20.0f, 1e-4f);
    EXPECT_NEAR(vLines[1].first.m_fZ, 0.2f, 1e-5f);
    SetCameraFlag(true);
    EXPECT_EQ(Draw(false, &vLines), "marker options, line options x12");
    EXPECT_NEAR(vLines[0].second.m_fZ, 1.0f, 1e-5f);
    pCamera->SetVisible(false);
    EXPECT_EQ(Draw(true), "marker options");
    pCamera->SetVisible(true);

    m_oTest.m_oScene.Start();
    // Running, not computed yet: small and blue, whatever the flags.
    EXPECT_EQ(Draw(true, &vLines), "marker blue, line blue x12");
    EXPECT_NEAR(vLines[0].second.m_fZ, 1.0f, 1e-5f);
    Frame(0.05f);
    Frame(0.05f);
    ASSERT_TRUE(pCamera->Sc_GetCameraIsActive());
    EXPECT_EQ(Draw(false, &vLines), "marker options, line options x12");
    EXPECT_NEAR(vLines[0].second.m_fZ, 20.0f, 1e-4f);
    // No longer shown: blue once more than 0.2 s have passed since its last
    // compute.
    pHero->SetPosition(oCVec3(100.0f, 0.0f, 0.0f));
    // Losing the staging computes the camera a last time, into the last
    // output.
    Frame(0.1f);
    ASSERT_EQ(m_oCameras.GetFrameCamera(), nullptr);
    Frame(0.15f);
    EXPECT_EQ(Draw(false), "marker options, line options x12");
    Frame(0.1f);
    EXPECT_EQ(Draw(false), "marker blue, line blue x12");
}


// A staging that requires the level signal (its level's loaded state) runs
// only while it is on; one registered in a loaded level reads it at once;
// once unregistered it no longer listens, so a staging destroyed after its
// removal is never called by its level.
TEST_F(oCCameraDrawFixture, StagingsFollowTheirLevelsSignal)
{
    Placed("Cam", oCVec3());
    Placed("Hero", oCVec3());
    oCCameraStagingGO* p = Staging("Hall", "level:Cam", "level:Hero");
    p->m_bRequiresLevelSignal = true;
    oCCameraStagingGO* pFree = Staging("Free", "level:Cam", "level:Hero");
    oCGameLevel& rLevel = m_pLevel->m_oLevel;
    // The level read at registration.
    EXPECT_EQ(p->GetLevelSignal(), rLevel.IsLoaded());
    rLevel.SetLoaded(false);
    m_oTest.m_oScene.Start();
    Frame();
    EXPECT_FALSE(p->GetLevelSignal());
    EXPECT_FALSE(p->IsUpdating());
    EXPECT_TRUE(pFree->IsUpdating());
    rLevel.SetLoaded(true);
    EXPECT_TRUE(p->GetLevelSignal());
    EXPECT_TRUE(p->IsUpdating());
    Frame();
    EXPECT_TRUE(p->IsActive());
    rLevel.SetLoaded(false);
    EXPECT_FALSE(p->GetLevelSignal());
    EXPECT_FALSE(p->IsUpdating());
    EXPECT_FALSE(p->IsActive());
    EXPECT_TRUE(pFree->IsActive());

    rLevel.SetLoaded(true);
    oCCameraStagingGO* pLate = Staging("Late", "level:Cam", "level:Hero");
    EXPECT_TRUE(pLate->GetLevelSignal());
    rLevel.RemoveObject(pLate);
    EXPECT_FALSE(pLate->GetLevelSignal());
    oDestroySerializable(pLate);
    rLevel.SetLoaded(false);
    rLevel.SetLoaded(true);
    EXPECT_TRUE(p->IsUpdating());
}

// Scripts reach the staging's five methods and the camera's question by
// their member identifiers, as object files and delegates store them.
TEST_F(oCCameraDrawFixture, ScriptMethodsAnswerThroughReflection)
{
    Placed("Hero", oCVec3(100.0f, 0.0f, 0.0f));
    auto* pCamera =
        static_cast<oCCameraGameObject*>(oCreateSerializable(oCCameraGameObject::GetStaticMetaClass()));
    pCamera->SetName(oCString("General"));
    m_pLevel->m_oLevel.AddObject(pCamera);
    oCCameraStagingGO* p = Staging("Hall", "level:General", "level:Hero");
    m_oTest.m_oScene.Start();
    auto Call = [](oCGameObject* a_pObject, std::uint32_t a_uId, const char* a_pszName)
    {
        oIMetaMethod* pMethod = a_pObject->GetMetaClass()->FindMethodById(a_uId, true);
        EXPECT_NE(pMethod, nullptr) << a_pszName;
        oCVariant oResult;
        if (pMethod == nullptr)
            return oResult;
        EXPECT_EQ(std::string(pMethod->GetName().c_str()), a_pszName);
        pMethod->Invoke(a_pObject, nullptr, &oResult);
        return oResult;
    };
    struct oSCase
    {
        std::uint32_t m_uId;
        const char* m_pszName;
        std::int32_t m_iForced;
        bool m_bDetection, m_bUpdating;
    };
    // The activator is far away: only a forced staging is active.
    const oSCase aCases[] = {
        {0x2D1F4DB, "Sc_ForceActivated", oCCameraStagingGO::ForcedOn, true, true},
        {0x6468C37, "Sc_DisableDetection", oCCameraStagingGO::ForcedOn, false, true},
        {0x2D1F4DD, "Sc_NoForcedActivation", oCCameraStagingGO::ForcedNone, false, false},
        {0x6468C1D, "Sc_EnableDetection", oCCameraStagingGO::ForcedNone, true, true},
        {0x2D1F4DC, "Sc_ForceDeactivated", oCCameraStagingGO::ForcedOff, true, false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszName);
        Call(p, rCase.m_uId, rCase.m_pszName);
        EXPECT_EQ(p->GetForced(), rCase.m_iForced);
        EXPECT_EQ(p->IsDetectionEnabled(), rCase.m_bDetection);
        EXPECT_EQ(p->IsUpdating(), rCase.m_bUpdating);
    }
    EXPECT_FALSE(Call(pCamera, 0x2D1F4DA, "Sc_GetCameraIsActive").As<bool>());
    // Forced on and the activator inside: the camera is computed each frame.
    Call(p, 0x2D1F4DB, "Sc_ForceActivated");
    m_pLevel->m_oLevel.FindGoByName(oCString("Hero"))->SetPosition(oCVec3());
    Frame();
    ASSERT_EQ(m_oCameras.GetFrameCamera(), pCamera);
    EXPECT_TRUE(Call(pCamera, 0x2D1F4DA, "Sc_GetCameraIsActive").As<bool>());
    EXPECT_TRUE(pCamera->GetMetaClass()->FindMethodById(0x2D1F4DA, false)->IsConst());
}

// Files written before the camera interface stood in the chain name the
// game object as the camera's parent: they read as the current chain does.
TEST(oICameraInterfaceGo, FilesWithoutTheInterfaceInTheChainStillRead)
{
    oCBasicCameraGo oSource;
    oSource.SetName(oCString("Old"));
    oSource.SetPosition(oCVec3(4.0f, 5.0f, 6.0f));
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSource, sText));
    std::string sFile(sText.GetText());
    auto Replaced = [](std::string a_sFile, const std::string& a_sFrom, const std::string& a_sTo)
    {
        const std::size_t uAt = a_sFile.find(a_sFrom);
        EXPECT_NE(uAt, std::string::npos) << a_sFrom << " in " << a_sFile;
        if (uAt != std::string::npos)
            a_sFile.replace(uAt, a_sFrom.size(), a_sTo);
        return a_sFile;
    };
    // The old chain: the camera's parent is the game object, the class
    // table one entry shorter.
    std::string sOld = Replaced(sFile, "*Classes=8", "*Classes=7");
    sOld = Replaced(sOld, "*Class6=oICameraInterfaceGo[278954308](1.0)<[6034]\n", "");
    sOld = Replaced(sOld, "*Class7=oCBasicCameraGo[279023367](1.0)<[278954308]",
                    "*Class6=oCBasicCameraGo[279023367](1.0)<[6034]");
    sOld = Replaced(sOld, "Object=C7", "Object=C6");
    for (const std::string* pFile : {static_cast<const std::string*>(&sFile), static_cast<const std::string*>(&sOld)})
    {
        oCBasicCameraGo oRead;
        ASSERT_TRUE(LoadFromText(oCString(pFile->c_str()), &oRead)) << *pFile;
        EXPECT_EQ(std::string(oRead.GetName().GetText()), "Old");
        EXPECT_NEAR((oRead.GetPosition() - oCVec3(4.0f, 5.0f, 6.0f)).Length(), 0.0f, 1e-6f);
    }
    // A general camera of the old chain reads too.
    oCCameraGameObject oGeneral;
    oGeneral.m_fFieldOfView = 42.0f;
    ASSERT_TRUE(SaveToText(&oGeneral, sText));
    std::string sGeneral(sText.GetText());
    // Here the interface is the last entry of the table.
    sGeneral = Replaced(sGeneral, "*Classes=8", "*Classes=7");
    sGeneral = Replaced(sGeneral, "*Class7=oICameraInterfaceGo[278954308](1.0)<[6034]\n", "");
    sGeneral = Replaced(sGeneral, "oCCameraGameObject[5710](1.19)<[278954308]", "oCCameraGameObject[5710](1.19)<[6034]");
    oCCameraGameObject oRead;
    ASSERT_TRUE(LoadFromText(oCString(sGeneral.c_str()), &oRead)) << sGeneral;
    EXPECT_EQ(oRead.m_fFieldOfView, 42.0f);
}
} // namespace oCameraDebugDrawTest
