#include "Engine/Entities/oEntityFlowTestKit.h"
#include "Engine/Entities/oLocatorStoredForm.h"
#include "oSampleCameraTemplates.h"

#include "Engine/Camera/oCCamera.h"
#include "Engine/Camera/Objects/Modifiers/oCNearFarCameraModifier.h"
#include "Engine/Camera/Objects/Modifiers/oCPositionCameraModifier.h"
#include "Engine/Entities/Action/oCEntityCpntBasicCamera.h"
#include "Engine/Entities/Action/oCEntityCpntBasicPadController.h"
#include "Engine/Entities/Action/oCEntityCpntCamera.h"
#include "Engine/Entities/Action/oCEntityCpntFollowCamera.h"
#include "Engine/Entities/Action/oCEntityCpntToolFreeCamera.h"
#include "Engine/Entities/Action/oCEntityCpntTopDownCamera.h"
#include "Engine/Entities/Action/oEntityCameras.h"
#include "Engine/Entities/oCEntityCpntPadSteering.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySpawnData.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

using namespace oEntityFlowTestKit;

namespace
{
class oCCameraTestGame : public oIGame
{
public:
    void SetDesktop(oCGameUiDesktop* a_pDesktop) { m_pUiDesktop = a_pDesktop; }
};

// One entity of a template "Camera" in a game scene whose game has a UI
// desktop on a screen of the given size, with an entity context and a
// camera context; frames run on a fake clock through the scene.
struct oSCameraScene
{
    oSWorld m_oWorld;
    oCCameraTestGame m_oGame;
    std::unique_ptr<oCUIDesktop> m_pScreen = std::make_unique<oCUIDesktop>();
    oCGameUiDesktop* m_pDesktop = new oCGameUiDesktop();
    oCBasic3dGraphNode m_oRoot;
    oCGameScene m_oScene;
    oCEntitySceneContext m_oEntities;
    oCCameraSceneContext m_oCameras;
    std::unique_ptr<oCEntity> m_pEntity;
    oCTemplateGo* m_pGo = nullptr;
    float m_fTotal = 0.0f;

    explicit oSCameraScene(int a_iWidth = 1280, int a_iHeight = 720, bool a_bCameraContext = true)
    {
        m_pScreen->SetSize(a_iWidth, a_iHeight);
        m_pScreen->AddChild(m_pDesktop);
        m_pDesktop->OnParentResized();
        m_oGame.SetDesktop(m_pDesktop);
        m_oScene.Attach(&m_oGame);
        m_oEntities.SetRootNode(&m_oRoot);
        m_oScene.AddContext(&m_oEntities);
        if (a_bCameraContext)
            m_oScene.AddContext(&m_oCameras);
        m_oEntities.OnSceneStarting();
        m_pGo = &m_oWorld.Add("Camera");
        oCCamera& rCamera = m_oGame.GetGameCamera();
        rCamera.SetPositionTarget(oCVec3(0.0f, 0.0f, -10.0f), oCVec3(0.0f, 0.0f, 0.0f));
    }
    ~oSCameraScene()
    {
        Despawn();
        m_oEntities.OnSceneStopping();
        m_oEntities.OnSceneStopped();
        m_oScene.RemoveContext(&m_oEntities);
        if (m_oCameras.GetScene() != nullptr)
            m_oScene.RemoveContext(&m_oCameras);
        m_oGame.SetDesktop(nullptr);
        oInputResetKeys();
    }
    void Despawn()
    {
        if (m_pEntity)
            m_pEntity->Despawn();
        m_pEntity.reset();
    }
    template <class T> T* Add(const char* a_pName)
    {
        T* p = oEntityTestKit::Added<T>(m_pGo->GetSettings().AddCpntSettings(oMetaNew<T>()));
        if (p != nullptr)
            p->SetUniqueName(oCString(a_pName));
        return p;
    }
    void Spawn(const oCVec3& a_v3Position = oCVec3())
    {
        m_oWorld.RegisterAll();
        m_pEntity = std::make_unique<oCEntity>(&m_pGo->GetSettings());
        m_pEntity->m_pSceneContext = &m_oEntities;
        oCEntitySpawnData oData;
        oData.m_v3Position = a_v3Position;
        m_pEntity->Spawn(&oData);
    }
    template <class T> T* Named(const char* a_pName) const
    {
        return static_cast<T*>(m_pEntity->FindCpntByName(oCHashId(oSStringRef(a_pName)).GetHash()));
    }
    void Frame(float a_fDelta = 0.1f)
    {
        m_fTotal += a_fDelta;
        m_oScene.Frame(oSTime{a_fDelta, m_fTotal});
    }
    // A frame in which the key goes down (or up) for the active actions.
    void KeyFrame(std::uint32_t a_uKey, bool a_bDown, float a_fDelta = 0.1f)
    {
        oInputSetKeyDown(a_uKey, a_bDown, a_fDelta, m_fTotal + a_fDelta);
        oGetActiveInputActions().Update(a_fDelta, m_fTotal + a_fDelta);
        Frame(a_fDelta);
    }
    void Press(std::uint32_t a_uKey)
    {
        KeyFrame(a_uKey, true);
        KeyFrame(a_uKey, false);
    }
};

float Fov(float a_fDegrees, float a_fRatio)
{
    return float(2.0 * std::atan(std::tan(a_fDegrees * 0.5 * 3.14159265358979 / 180.0) * a_fRatio) * 180.0 /
                 3.14159265358979);
}
} // namespace

// The view field of view keeps the 16:9 frame's horizontal angle over a
// letterboxed screen; a minimised window (a frame of height 0) keeps it as
// set instead of opening it to half a turn.
TEST(oEntityCameras, ViewFovFollowsTheDesktopsLetterbox)
{
    struct oSCase
    {
        int m_iWidth, m_iHeight;
        float m_fRatio;
    };
    for (const oSCase& c : {oSCase{1280, 720, 1.0f}, oSCase{1024, 768, 768.0f / 576.0f},
                            oSCase{2560, 1080, 1.0f}, oSCase{0, 100, 1.0f}})
    {
        SCOPED_TRACE(std::to_string(c.m_iWidth) + "x" + std::to_string(c.m_iHeight));
        oSCameraScene o(c.m_iWidth, c.m_iHeight);
        auto* p = o.Add<oCEntityCpntBasicCameraSettings>("Basic");
        p->m_fFieldOfView = 70.0f;
        p->m_bActivatedOnStart = true;
        o.Spawn();
        EXPECT_NEAR(oEntityCameraViewRatio(o.m_pEntity.get()), c.m_fRatio, 1e-5f);
        EXPECT_NEAR(o.Named<oCEntityCpntBasicCamera>("Basic")->GetModifier().m_fFieldOfView, Fov(70.0f, c.m_fRatio),
                    1e-3f);
        // On a 4:3 screen the whole window sees the frame's horizontal angle.
        if (c.m_iWidth == 1024)
        {
            const float fHorizontal = 2.0f * std::atan(std::tan(Fov(70.0f, c.m_fRatio) * 0.5f * 0.017453292f) *
                                                       (1024.0f / 768.0f));
            const float fFrame = 2.0f * std::atan(std::tan(35.0f * 0.017453292f) * (16.0f / 9.0f));
            EXPECT_NEAR(fHorizontal, fFrame, 1e-4f);
        }
        // Before the modifier is computed the game camera's near plane is 1.
        EXPECT_EQ(o.m_oGame.GetGameCamera().m_fNear, 1.0f);
    }
}

// Spawn and despawn cut; a time of 0 cuts both ways; otherwise the weight
// follows the blend and the post-update runs until the blend out is over.
TEST(oCEntityCpntBasicCamera, BlendsInAndOutOrCuts)
{
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bAtSpawn;
        float m_fIn, m_fOut;
    };
    for (const oSCase& c : {oSCase{"spawn", true, 1.0f, 1.0f}, oSCase{"later", false, 1.0f, 0.5f},
                            oSCase{"time 0", false, 0.0f, 0.0f}})
    {
        SCOPED_TRACE(c.m_pWhat);
        oSCameraScene o;
        auto* p = o.Add<oCEntityCpntBasicCameraSettings>("Basic");
        p->m_fBlendInTime = c.m_fIn;
        p->m_fBlendOutTime = c.m_fOut;
        p->m_bActivatedOnStart = c.m_bAtSpawn;
        o.Spawn(oCVec3(1.0f, 2.0f, 3.0f));
        auto* pCamera = o.Named<oCEntityCpntBasicCamera>("Basic");
        if (!c.m_bAtSpawn)
            pCamera->RequestActivate();
        const oCPositionCameraModifier& r = pCamera->GetModifier();
        ASSERT_TRUE(o.m_oCameras.HasModifier(&r));
        EXPECT_EQ(r.m_eBlend, oCCameraModifier::BlendEaseInOut);
        EXPECT_EQ(r.m_fBlendTime, c.m_fIn);
        const bool bCut = c.m_bAtSpawn || c.m_fIn == 0.0f;
        EXPECT_NEAR(r.m_fWeight, bCut ? 1.0f : 0.0f, 1e-6f);
        o.Frame(0.5f);
        EXPECT_NEAR(r.m_fWeight, bCut ? 1.0f : 0.5f, 1e-5f);
        // No locator: eye at the entity, one unit along its z axis.
        ExpectVec3(r.m_v3Eye, oCVec3(1.0f, 2.0f, 3.0f), "eye");
        ExpectVec3(r.m_v3Target, oCVec3(1.0f, 2.0f, 4.0f), "target");
        o.Frame(0.5f);
        EXPECT_NEAR(r.m_fWeight, 1.0f, 1e-6f);
        // The game camera is the modifier's at full weight.
        ExpectVec3(o.m_oGame.GetGameCamera().m_v3Position, oCVec3(1.0f, 2.0f, 3.0f), "camera");

        if (c.m_bAtSpawn)
        {
            o.Despawn();
            EXPECT_TRUE(o.m_oCameras.GetRootModifier().GetChildCount() == 0);
            continue;
        }
        pCamera->RequestDeactivate();
        EXPECT_TRUE(r.m_bRemoveWhenFaded);
        EXPECT_FALSE(r.m_bActive);
        EXPECT_EQ(r.m_fBlendTime, c.m_fOut);
        if (c.m_fOut == 0.0f)
        {
            EXPECT_EQ(r.m_fWeight, 0.0f);
            EXPECT_FALSE(pCamera->IsInPhase(oIEntityCpnt::oEPhase::Post));
            continue;
        }
        EXPECT_TRUE(pCamera->IsInPhase(oIEntityCpnt::oEPhase::Post));
        o.Frame(0.25f);
        EXPECT_NEAR(r.m_fWeight, 0.5f, 1e-5f);
        o.Frame(0.25f);
        EXPECT_EQ(r.m_fWeight, 0.0f);
        o.Frame(0.1f);
        EXPECT_FALSE(pCamera->IsInPhase(oIEntityCpnt::oEPhase::Post));
        // Active again at once: back to the end of the list, blending in.
        pCamera->RequestActivate();
        EXPECT_TRUE(r.m_bActive);
        EXPECT_TRUE(pCamera->IsInPhase(oIEntityCpnt::oEPhase::Post));
    }
}

// Files before version 2 have no blend-out time: it is the blend-in time.
// Version 0 files hold two node-component locators after the field of view.
TEST(oCEntityCpntBasicCameraSettings, OlderFilesBlendOutOverTheBlendInTime)
{
    oCEntityCpntBasicCameraSettings oSettings;
    oSettings.m_fBlendInTime = 0.75f;
    oSettings.m_fBlendOutTime = 3.0f;
    oSettings.m_fFieldOfView = 50.0f;
    oSettings.m_fLookDistance = 4.0f;
    oSettings.m_bUseTargetLocator = true;
    const std::string sText = SaveText(oSettings);
    {
        oCEntityCpntBasicCameraSettings oBack;
        ASSERT_TRUE(LoadText(sText, oBack));
        EXPECT_EQ(oBack.m_fBlendOutTime, 3.0f);
        EXPECT_TRUE(oBack.m_bUseTargetLocator);
        EXPECT_EQ(SaveText(oBack), sText);
    }
    std::string sHead;
    const std::vector<std::string> v = StoredFields(sText, sHead);
    ASSERT_EQ(v.size(), StoredBaseFields + 7);
    const std::size_t B = StoredBaseFields;
    // Version 1: blend in, field of view, distance, eye placement.
    const std::string sV1 = StoredWithVersion(sHead, oCEntityCpntBasicCameraSettings::ClassId, 2, 1) +
                            StoredJoin(v, 0, B + 1) + v[B + 2] + v[B + 3] + v[B + 4] + "}\n";
    oCEntityCpntBasicCameraSettings oV1;
    ASSERT_TRUE(LoadText(sV1, oV1)) << sV1;
    EXPECT_EQ(oV1.m_fBlendInTime, 0.75f);
    EXPECT_EQ(oV1.m_fBlendOutTime, 0.75f);
    EXPECT_EQ(oV1.m_fFieldOfView, 50.0f);
    EXPECT_EQ(oV1.m_fLookDistance, 4.0f);
    EXPECT_FALSE(oV1.m_bUseTargetLocator);

    // Version 0: the eye placement's node locator twice in place of the
    // distance and the placement; they are dropped.
    const std::string sNodeText = oLocatorStoredForm::WithNodeLocator(sText);
    std::string sNodeHead;
    const std::vector<std::string> vNode = StoredFields(sNodeText, sNodeHead);
    ASSERT_EQ(vNode.size(), StoredBaseFields + 7);
    ASSERT_NE(vNode[B + 4], v[B + 4]);
    const std::string sV0 = StoredWithVersion(sNodeHead, oCEntityCpntBasicCameraSettings::ClassId, 2, 0) +
                            StoredJoin(vNode, 0, B + 1) + vNode[B + 2] + vNode[B + 4] + vNode[B + 4] + "}\n";
    oCEntityCpntBasicCameraSettings oV0;
    ASSERT_TRUE(LoadText(sV0, oV0)) << sV0;
    EXPECT_EQ(oV0.m_fBlendOutTime, 0.75f);
    EXPECT_EQ(oV0.m_fFieldOfView, 50.0f);
    EXPECT_EQ(oV0.m_fLookDistance, 1.0f);
    // Cut inside the dropped locators: refused.
    const std::string sCut = StoredWithVersion(sNodeHead, oCEntityCpntBasicCameraSettings::ClassId, 2, 0) +
                             StoredJoin(vNode, 0, B + 1) + vNode[B + 2] + vNode[B + 4] + "}\n";
    oCEntityCpntBasicCameraSettings oCut;
    EXPECT_FALSE(LoadText(sCut, oCut));
}

// The top-down camera with its defaults and the followed point at the
// origin; its near/far modifier; a version 0 file ends at the far plane.
TEST(oCEntityCpntTopDownCamera, LooksAtTheFollowedPointFromYawPitchAndDistance)
{
    oSCameraScene o;
    auto* p = o.Add<oCEntityCpntTopDownCameraSettings>("TopDown");
    p->m_bActivatedOnStart = true;
    o.Spawn();
    auto* pCamera = o.Named<oCEntityCpntTopDownCamera>("TopDown");
    const float fS = std::sin(0.7853982f), fC = std::cos(0.7853982f);
    ExpectVec3(pCamera->GetModifier().m_v3Eye,
               oCVec3(100.0f * fS * std::cos(0.1f), 100.0f * std::sin(0.1f), 100.0f * fC * std::cos(0.1f)), "eye");
    ExpectVec3(pCamera->GetModifier().m_v3Target, oCVec3(), "target");
    EXPECT_EQ(pCamera->GetNearFarModifier().m_fNear, 1.0f);
    EXPECT_EQ(pCamera->GetNearFarModifier().m_fFar, 100.0f);
    EXPECT_EQ(o.m_oCameras.GetRootModifier().GetChildCount(), 2u);
    o.Frame();
    EXPECT_EQ(o.m_oGame.GetGameCamera().m_fFar, 100.0f);
    // Look-ahead along the yaw; the followed point moves with the entity.
    p->m_fLookAhead = 2.0f;
    EXPECT_TRUE(o.m_pEntity->SetPosition(oCVec3(5.0f, 0.0f, 0.0f)));
    o.Frame();
    ExpectVec3(pCamera->GetModifier().m_v3Target, oCVec3(5.0f + 2.0f * fS, 0.0f, 2.0f * fC), "ahead");
    // Unresolved: both modifiers leave the context.
    o.m_pEntity->UnresolveAllLinks();
    EXPECT_TRUE(o.m_oCameras.GetRootModifier().GetChildCount() == 0);

    oCEntityCpntTopDownCameraSettings oSettings;
    oSettings.m_fFarPlane = 250.0f;
    std::string sHead;
    const std::vector<std::string> v = StoredFields(SaveText(oSettings), sHead);
    ASSERT_EQ(v.size(), StoredBaseFields + 9);
    oCEntityCpntTopDownCameraSettings oV0;
    ASSERT_TRUE(LoadText(StoredWithVersion(sHead, oCEntityCpntTopDownCameraSettings::ClassId, 1, 0) +
                             StoredJoin(v, 0, StoredBaseFields + 8) + "}\n",
                         oV0));
    EXPECT_EQ(oV0.m_fFarPlane, 250.0f);
}

// A compute reads the yaw and pitch the settings hold at that frame: a
// change of either, alone or together, back to earlier angles or to the
// same again, gives the eye and target the static view gives, to the bit.
TEST(oCEntityCpntTopDownCamera, EveryComputeFollowsTheYawAndPitchOfItsFrame)
{
    oSCameraScene o;
    auto* p = o.Add<oCEntityCpntTopDownCameraSettings>("TopDown");
    p->m_bActivatedOnStart = true;
    p->m_fLookAhead = 3.0f;
    o.Spawn();
    auto* pCamera = o.Named<oCEntityCpntTopDownCamera>("TopDown");
    struct SStep
    {
        const char* m_pWhat;
        float m_fYaw;
        float m_fPitch;
    };
    const SStep aSteps[] = {
        {"the yaw alone", 1.2f, 0.1f},          {"the pitch alone", 1.2f, -0.4f},
        {"the same again", 1.2f, -0.4f},         {"back to the defaults", 0.7853982f, 0.1f},
        {"both", -2.5f, 1.3f},                   {"zero yaw and pitch", 0.0f, 0.0f},
        {"a yaw past many turns", 1000.0f, 0.0f}, {"the pitch of the first step", 1000.0f, 0.1f},
    };
    for (std::size_t i = 0; i < std::size(aSteps); ++i)
    {
        const SStep& r = aSteps[i];
        SCOPED_TRACE(r.m_pWhat);
        p->m_fYaw = r.m_fYaw;
        p->m_fPitch = r.m_fPitch;
        const oCVec3 v3Followed(1.0f + float(i), 0.5f, -2.0f);
        EXPECT_TRUE(o.m_pEntity->SetPosition(v3Followed));
        o.Frame();
        oCVec3 v3Eye, v3Target;
        oCEntityCpntTopDownCamera::ComputeView(*p, v3Followed, v3Eye, v3Target);
        const oCVec3& rEye = pCamera->GetModifier().m_v3Eye;
        const oCVec3& rTarget = pCamera->GetModifier().m_v3Target;
        EXPECT_EQ(rEye.m_fX, v3Eye.m_fX);
        EXPECT_EQ(rEye.m_fY, v3Eye.m_fY);
        EXPECT_EQ(rEye.m_fZ, v3Eye.m_fZ);
        EXPECT_EQ(rTarget.m_fX, v3Target.m_fX);
        EXPECT_EQ(rTarget.m_fY, v3Target.m_fY);
        EXPECT_EQ(rTarget.m_fZ, v3Target.m_fZ);
    }
}

// A basic or tool camera whose links are unresolved, or that is destroyed
// with its entity without a despawn, leaves nothing in the camera context.
TEST(oEntityCameras, UnresolvedOrDestroyedCamerasLeaveTheContext)
{
    for (bool bTool : {false, true})
        for (bool bDestroy : {false, true})
        {
            SCOPED_TRACE(std::string(bTool ? "tool" : "basic") + (bDestroy ? " destroyed" : " unresolved"));
            oSCameraScene o;
            if (bTool)
                o.Add<oCEntityCpntToolFreeCameraSettings>("Cam")->m_bActivatedOnStart = true;
            else
                o.Add<oCEntityCpntBasicCameraSettings>("Cam")->m_bActivatedOnStart = true;
            o.Spawn();
            ASSERT_EQ(o.m_oCameras.GetRootModifier().GetChildCount(), 1u);
            o.Frame();
            if (bDestroy)
                o.m_pEntity.reset();
            else
                o.m_pEntity->UnresolveAllLinks();
            EXPECT_TRUE(o.m_oCameras.GetRootModifier().GetChildCount() == 0);
            EXPECT_EQ(o.m_oEntities.GetTimeScaleModifiers().GetPermanentCount(), 0u);
            o.Frame();
        }
}

// The tool camera steps the scene's time scale by 0.25 within [0, 2],
// keeps its pitch off the vertical, its speed within 2^-10..2^10 and its
// field of view within 1..179 degrees, all in unscaled time.
TEST(oCEntityCpntToolFreeCamera, StepsTheTimeScaleAndKeepsItsLimits)
{
    oSCameraScene o;
    o.Add<oCEntityCpntToolFreeCameraSettings>("Tool");
    o.Spawn();
    auto* pTool = o.Named<oCEntityCpntToolFreeCamera>("Tool");
    pTool->RequestActivate();
    EXPECT_EQ(pTool->GetAction(0).GetKeyCode(0), 123u);
    EXPECT_EQ(pTool->GetAction(8).GetKeyCode(0), 133u);
    EXPECT_TRUE(pTool->GetAction(9).IsActive());
    EXPECT_TRUE(pTool->IsTimeScaleInstalled());
    EXPECT_EQ(pTool->GetTimeScale(), 0.0f);
    // Started from the game camera: distance 10.
    ExpectVec3(pTool->GetModifier().m_v3Eye, oCVec3(0.0f, 0.0f, -10.0f), "eye");
    EXPECT_FLOAT_EQ(pTool->m_fDistance, 10.0f);
    o.Frame();
    EXPECT_EQ(o.m_oEntities.GetTimeFactor(), 0.0f);

    std::vector<float> vUp, vDown;
    for (int i = 0; i < 10; ++i)
    {
        o.Press(133);
        vUp.push_back(pTool->GetTimeScale());
    }
    for (int i = 0; i < 10; ++i)
    {
        o.Press(132);
        vDown.push_back(pTool->GetTimeScale());
    }
    EXPECT_EQ(vUp, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.0f, 2.0f}));
    EXPECT_EQ(vDown, (std::vector<float>{1.75f, 1.5f, 1.25f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f, 0.0f}));
    // The modifier blended in while the scene stood still.
    EXPECT_NEAR(pTool->GetModifier().m_fWeight, 1.0f, 1e-6f);

    // Pitch: the right stick held up and down for long frames, each mode.
    pTool->m_oRightStick.m_bOverride = true;
    for (std::int32_t iMode : {0, 1, 2})
        for (float fStick : {1.0f, -1.0f})
        {
            pTool->m_iMode = iMode;
            pTool->m_oRightStick.m_afOverride[1] = fStick;
            float fMax = 0.0f;
            for (int i = 0; i < 20; ++i)
            {
                o.Frame(0.5f);
                oCVec3 v3Dir = pTool->GetModifier().m_v3Target - pTool->GetModifier().m_v3Eye;
                v3Dir.Normalize();
                fMax = std::max(fMax, std::fabs(std::asin(v3Dir.m_fY)));
            }
            EXPECT_LE(fMax, oCEntityCpntToolFreeCamera::PitchLimit + 1e-4f) << iMode << " " << fStick;
            EXPECT_GE(fMax, oCEntityCpntToolFreeCamera::PitchLimit - 1e-3f) << iMode << " " << fStick;
        }
    pTool->m_oRightStick.m_afOverride[1] = 0.0f;

    for (int i = 0; i < 25; ++i)
        o.Press(130);
    EXPECT_EQ(pTool->m_fSpeed, 1024.0f);
    for (int i = 0; i < 30; ++i)
        o.Press(131);
    EXPECT_EQ(pTool->m_fSpeed, 1.0f / 1024.0f);
    for (int i = 0; i < 20; ++i)
        o.Press(130);
    // Vertical mode 2 (QuadUp): a trigger held widens the field of view.
    o.Press(121);
    EXPECT_EQ(pTool->m_iVerticalMode, 2);
    pTool->m_bTriggerOverride = true;
    for (float fTrigger : {1.0f, -1.0f})
    {
        pTool->m_fTriggerOverride = fTrigger;
        for (int i = 0; i < 10; ++i)
            o.Frame(1.0f);
        EXPECT_EQ(pTool->GetModifier().m_fFieldOfView, fTrigger > 0.0f ? 179.0f : 1.0f);
    }
    pTool->RequestDeactivate();
    EXPECT_FALSE(pTool->IsTimeScaleInstalled());
    EXPECT_FALSE(pTool->GetAction(0).IsActive());
    EXPECT_FALSE(pTool->IsInPhase(oIEntityCpnt::oEPhase::Unscaled));
}

// The follow camera puts its entity at the game camera, offset in world
// axes or along the camera's own axes whatever way it looks.
TEST(oCEntityCpntFollowCamera, PutsItsEntityAtTheCamera)
{
    for (bool bCameraSpace : {false, true})
        for (const oCVec3& v3Target : {oCVec3(0.0f, 0.0f, 0.0f), oCVec3(7.0f, 3.0f, -10.0f)})
        {
            oSCameraScene o;
            auto* p = o.Add<oCEntityCpntFollowCameraSettings>("Follow");
            p->m_bActivatedOnStart = true;
            p->m_bCameraSpaceOffset = bCameraSpace;
            p->m_v3Offset = oCVec3(0.0f, 0.0f, 5.0f);
            o.Spawn();
            o.m_oGame.GetGameCamera().SetTarget(v3Target);
            o.Frame();
            const oCCamera& rCamera = o.m_oGame.GetGameCamera();
            const oCVec3 v3Eye = rCamera.m_v3Position;
            if (!bCameraSpace)
            {
                ExpectVec3(o.m_pEntity->GetPosition(), v3Eye + oCVec3(0.0f, 0.0f, 5.0f), "world");
                continue;
            }
            oCVec3 v3Back = v3Eye - rCamera.m_v3Target;
            v3Back.Normalize();
            ExpectVec3(o.m_pEntity->GetPosition(), v3Eye + v3Back * 5.0f, "camera space");
        }
}

// A game that writes its own camera into the game camera as each frame
// begins (as the legacy game's view is) while the camera context's final
// update draws the frame from another camera: the follow camera stands at
// the camera that draws each frame, in the frame the camera switches, and
// at the game's own once that camera goes.
TEST(oCEntityCpntFollowCamera, StandsAtTheCameraThatDrawsTheFrame)
{
    oSCameraScene o;
    auto* p = o.Add<oCEntityCpntFollowCameraSettings>("Follow");
    p->m_bActivatedOnStart = true;
    o.Spawn();
    const oCVec3 v3Own(0.0f, 0.0f, -10.0f);
    oCPositionCameraModifier oDrawn;
    oDrawn.m_v3Eye = oCVec3(75.0f, 9.0f, -30.0f);
    oDrawn.m_v3Target = oCVec3(60.0f, 4.0f, -30.0f);
    oDrawn.m_eBlend = oCCameraModifier::BlendLinear;
    oDrawn.m_fBlendTime = 0.0f;
    oDrawn.m_fWeight = 1.0f;
    struct oSStep
    {
        const char* m_pWhat;
        bool m_bDrawn;
        oCVec3 m_v3Eye;
    };
    const oSStep aSteps[] = {
        {"the game's own camera", false, v3Own},
        {"switched to the drawn camera", true, oCVec3(75.0f, 9.0f, -30.0f)},
        {"the drawn camera moved", true, oCVec3(70.0f, 8.0f, -28.0f)},
        {"back to the game's own", false, v3Own},
    };
    for (const oSStep& s : aSteps)
    {
        SCOPED_TRACE(s.m_pWhat);
        if (s.m_bDrawn && !o.m_oCameras.HasModifier(&oDrawn))
            oDrawn.Start(o.m_oCameras.GetRootModifier(), true);
        if (!s.m_bDrawn)
            o.m_oCameras.RemoveModifier(&oDrawn);
        oDrawn.m_v3Eye = s.m_v3Eye;
        o.m_oGame.GetGameCamera().SetPositionTarget(v3Own, oCVec3(0.0f, 0.0f, 0.0f));
        o.Frame();
        ExpectVec3(o.m_oGame.GetGameCamera().m_v3Position, s.m_v3Eye, "drawn");
        ExpectVec3(o.m_pEntity->GetPosition(), s.m_v3Eye, "follower");
    }
    o.Named<oCEntityCpntFollowCamera>("Follow")->RequestDeactivate();
    for (auto ePhase : {oIEntityCpnt::oEPhase::Post, oIEntityCpnt::oEPhase::Last})
        EXPECT_FALSE(o.Named<oCEntityCpntFollowCamera>("Follow")->IsInPhase(ePhase));
}

// The camera holder's lens follows its settings every post-update.
TEST(oCEntityCpntCamera, RefreshesItsLens)
{
    oSCameraScene o;
    auto* p = o.Add<oCEntityCpntCameraSettings>("Lens");
    p->m_bActivatedOnStart = true;
    o.Spawn();
    o.Frame();
    oCCamera& r = o.Named<oCEntityCpntCamera>("Lens")->GetCamera();
    EXPECT_EQ(r.m_fNear, 1.0f);
    EXPECT_EQ(r.m_fFar, 100.0f);
    EXPECT_EQ(r.m_fFieldOfView, 59.0f);
    p->m_fAspectOverride = 2.0f;
    p->m_bOrthographic = true;
    o.Frame();
    EXPECT_EQ(r.m_fAspect, 2.0f);
    EXPECT_TRUE(r.m_bOrthographic);
    // Every kind's stored form reads back as written.
    oCEntityCpntCameraSettings oLens;
    oLens.m_fFieldOfView = 33.0f;
    oCEntityCpntToolFreeCameraSettings oTool;
    oTool.m_fBlendTime = 0.2f;
    oCEntityCpntFollowCameraSettings oFollow;
    oFollow.m_bFollowCameraFlag = true;
    oFollow.m_v3Offset = oCVec3(1.0f, -2.0f, 3.5f);
    auto RoundTrip = [](auto& a_rSettings) {
        const std::string sText = SaveText(a_rSettings);
        std::remove_reference_t<decltype(a_rSettings)> oBack;
        ASSERT_TRUE(LoadText(sText, oBack));
        EXPECT_EQ(SaveText(oBack), sText);
    };
    RoundTrip(oLens);
    RoundTrip(oTool);
    RoundTrip(oFollow);
}

// With no frame camera the context runs its modifier tree over the main
// record as it stands, in list order, with the step's time; a modifier
// destroyed while listed leaves the tree, and a context that goes first
// leaves its modifiers in no list.
TEST(oCCameraSceneContext, RunsItsModifiersOverTheMainRecord)
{
    auto pContext = std::make_unique<oCCameraSceneContext>();
    oCCamera& rCamera = pContext->GetMain();
    rCamera.SetPositionTarget(oCVec3(0.0f, 0.0f, 0.0f), oCVec3(0.0f, 0.0f, 1.0f));
    rCamera.m_fFieldOfView = 60.0f;
    oCPositionCameraModifier oPosition;
    oPosition.m_v3Eye = oCVec3(10.0f, 0.0f, 0.0f);
    oPosition.m_v3Target = oCVec3(10.0f, 0.0f, 1.0f);
    oPosition.m_fFieldOfView = 80.0f;
    oPosition.m_eBlend = oCCameraModifier::BlendLinear;
    oPosition.m_fBlendTime = 1.0f;
    oPosition.m_fWeight = 0.0f;
    oPosition.Start(pContext->GetRootModifier(), false);
    pContext->FinalCamUpd(oSTime{0.25f, 0.25f});
    ExpectVec3(rCamera.m_v3Position, oCVec3(2.5f, 0.0f, 0.0f), "quarter");
    EXPECT_FLOAT_EQ(rCamera.m_fFieldOfView, 65.0f);
    // Nothing rewrites the record between frames: the next blend starts
    // from where the last one left it.
    pContext->FinalCamUpd(oSTime{0.25f, 0.5f});
    ExpectVec3(rCamera.m_v3Position, oCVec3(6.25f, 0.0f, 0.0f), "half, over the quarter");
    {
        oCNearFarCameraModifier oNearFar;
        oNearFar.m_fNear = 0.5f;
        oNearFar.m_fFar = 40.0f;
        pContext->AppendModifier(&oNearFar);
        pContext->AppendModifier(&oNearFar);
        EXPECT_EQ(pContext->GetRootModifier().GetChildCount(), 2u);
        pContext->FinalCamUpd(oSTime{0.0f, 0.5f});
        EXPECT_EQ(rCamera.m_fFar, 40.0f);
    }
    EXPECT_EQ(pContext->GetRootModifier().GetChildCount(), 1u);
    pContext.reset();
    EXPECT_EQ(oPosition.GetParentCount(), 0u);
}

// The up of a rolled view: the world up at 0, turned about the view.
TEST(oCCamera, RollUpTurnsTheWorldUpAboutTheView)
{
    ExpectVec3(oCCamera::GetRollUp(oCVec3(0.3f, 0.1f, 1.0f), 0.0f), oCVec3(0.0f, 1.0f, 0.0f), "0");
    ExpectVec3(oCCamera::GetRollUp(oCVec3(0.0f, 0.0f, 2.0f), 1.5707964f), oCVec3(-1.0f, 0.0f, 0.0f), "quarter");
    ExpectVec3(oCCamera::GetRollUp(oCVec3(0.0f, 0.0f, 0.0f), 1.0f), oCVec3(0.0f, 1.0f, 0.0f), "no view");
    const oCVec3 v3 = oCCamera::GetRollUp(oCVec3(1.0f, 0.0f, 1.0f), 0.7f);
    EXPECT_NEAR(v3.Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(v3.m_fY, std::cos(0.7f), 1e-5f);
}

// The sample top-down camera takes the game camera over its entity; the
// sample player stays ahead of and below the camera's eye.
TEST(oSampleCameraTemplates, TopDownCameraAndPlayerFollowTheGameCamera)
{
    {
        oSCameraScene o;
        oSampleBuildTopDownCameraTemplate(o.m_pGo->GetSettings());
        o.Spawn(oCVec3(3.0f, 0.0f, 4.0f));
        for (int i = 0; i < 3; ++i)
            o.Frame(0.25f);
        const oCCamera& rCamera = o.m_oGame.GetGameCamera();
        const float fYaw = 0.7853982f;
        ExpectVec3(rCamera.m_v3Target, oCVec3(3.0f, 0.0f, 4.0f), "target");
        ExpectVec3(rCamera.m_v3Position,
                   oCVec3(3.0f + 20.0f * std::sin(fYaw) * std::cos(0.9f), 20.0f * std::sin(0.9f),
                          4.0f + 20.0f * std::cos(fYaw) * std::cos(0.9f)),
                   "eye");
        EXPECT_EQ(rCamera.m_fNear, 0.5f);
        EXPECT_EQ(rCamera.m_fFar, 200.0f);
        const std::string sText = SaveText(o.m_pGo->GetSettings());
        oCEntitySettings oBack;
        ASSERT_TRUE(LoadText(sText, oBack));
        EXPECT_EQ(SaveText(oBack), sText);
    }
    oSCameraScene o;
    oSampleBuildPlayerTemplate(o.m_pGo->GetSettings());
    o.Spawn();
    o.Frame();
    const oCCamera& rCamera = o.m_oGame.GetGameCamera();
    // The camera at (0, 0, -10) looking at the origin along +z.
    ExpectVec3(o.m_pEntity->GetPosition(), rCamera.m_v3Position + oCVec3(0.0f, -1.5f, 6.0f), "player");
    auto* pPad = o.Named<oCEntityCpntBasicPadController>("Pad");
    auto* pSteering = o.Named<oCEntityCpntPadSteering>("Steering");
    ASSERT_NE(pPad, nullptr);
    ASSERT_NE(pSteering, nullptr);
    EXPECT_TRUE(pPad->IsActive());
    EXPECT_TRUE(pSteering->IsActive());
    // No pad: the stick is still, so is the steering.
    ExpectVec3(pSteering->GetSteering(), oCVec3(), "steering");
}
