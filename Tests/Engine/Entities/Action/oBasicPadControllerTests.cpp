#include "Engine/Entities/oEntityCpntComputeTestKit.h"
#include "Engine/Entities/oEntityFlowTestKit.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Entities/Action/oCEntityCpntBasicPadController.h"
#include "Engine/Entities/oCEntityCpntPadSteering.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Input/oCWindowsPadDriver.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Input/oSInputPadSet.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Platform/Input/oPlatformPads.h"

#include "Engine/Input/oVirtualPad.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace oEntityComputeKit;

namespace oBasicPadControllerTest
{
class oCPadTestGame : public oIGame
{
};

// An entity in a game scene whose game holds the camera, with an SDL
// virtual pad plugged in as the first pad. A frame reads the pads into the
// key table and updates the active actions (as the input module's step
// does), then runs the scene's phases.
struct oSPadEntity
{
    oSPadEntity()
    {
        oInputResetKeys();
        EXPECT_TRUE(oPlatformPadsStart());
        oPlatformSetPadDeviceChange(&oCWindowsPadDriver::OnDeviceChange);
        oCWindowsPadDriver::OnDeviceChange();
        m_rPads.ReleaseAll();
        m_rPads.ClearSlots();
        m_pGo = &m_oWorld.Add("Pad");
        m_oScene.Attach(&m_oGame);
        m_oContext.SetRootNode(&m_oRoot);
        m_oScene.AddContext(&m_oContext);
        m_oContext.OnSceneStarting();
        // The camera looks along -z from z = 10.
        m_oGame.GetGameCamera().SetPositionTarget(oCVec3(0.0f, 0.0f, 10.0f), oCVec3());
    }
    ~oSPadEntity()
    {
        m_oContext.OnSceneStopping();
        m_oContext.OnSceneStopped();
        m_oScene.RemoveContext(&m_oContext);
        m_oScene.Detach();
        m_oPad.Unplug();
        m_rPads.ReleaseAll();
        m_rPads.ClearSlots();
        oCWindowsPadDriver::ReleaseCandidates();
        oPlatformSetPadDeviceChange(nullptr);
        oInputResetKeys();
    }
    bool Plug()
    {
        if (!m_oPad.Plug())
            return false;
        m_rPads.SetExtraPadCount(1);
        return m_rPads.GetConnectedCount() == 1;
    }
    template <class T> T* Add(const char* a_pName)
    {
        T* p = oEntityTestKit::Added<T>(m_pGo->GetSettings().CreateCpntSettings(T::GetStaticMetaClass()));
        if (p != nullptr)
            p->SetUniqueName(oCString(a_pName));
        return p;
    }
    oCEntity& Spawn()
    {
        m_oWorld.RegisterAll();
        oCEntitySpawnData oData;
        m_pEntity = m_oContext.CreateEntity(&m_pGo->GetSettings());
        m_oContext.GetDefaultSpawner().AttachSpawned(m_pEntity, &oData);
        return *m_pEntity;
    }
    void Frame()
    {
        m_oPad.Push();
        m_fTotal += 0.02f;
        m_rPads.PollAll(true);
        m_rPads.Scan(false);
        m_rPads.Trim();
        m_rPads.UpdatePadKeys(0.02f, m_fTotal);
        oGetActiveInputActions().Update(0.02f, m_fTotal);
        const oSTime oTime{0.02f, m_fTotal};
        EXPECT_TRUE(m_oScene.GetUnscaledScheduler().Run(oTime));
        EXPECT_TRUE(m_oScene.GetMainScheduler().Run(oTime));
    }
    template <class T = oIEntityCpnt> T* Named(const char* a_pName) const
    {
        return static_cast<T*>(m_pEntity->FindCpntByName(oCHashId(oSStringRef(a_pName)).GetHash()));
    }

    oSInputPadSet& m_rPads = oSInputPadSet::Get();
    oSVirtualPad m_oPad;
    oSWorld m_oWorld;
    oCTemplateGo* m_pGo = nullptr;
    oCPadTestGame m_oGame;
    oCBasic3dGraphNode m_oRoot;
    oCGameScene m_oScene;
    oCEntitySceneContext m_oContext;
    oCEntity* m_pEntity = nullptr;
    float m_fTotal = 0.0f;
};
} // namespace oBasicPadControllerTest

using namespace oBasicPadControllerTest;

// A stick through the dead zone and the camera's ground axes: inside the
// zone nothing; else pushed up goes the camera's horizontal forward way and
// pushed right to the screen's right; a camera along its up (or none)
// takes the world's axes as if looking along -z.
TEST(oCEntityCpntBasicPadController, TurnsAStickIntoACameraRelativeGroundDirection)
{
    oCCamera oAlongMinusZ;
    oAlongMinusZ.SetPositionTarget(oCVec3(0.0f, 3.0f, 10.0f), oCVec3());
    oCCamera oAlongMinusX;
    oAlongMinusX.SetPositionTarget(oCVec3(10.0f, 5.0f, 0.0f), oCVec3());
    oCCamera oDown;
    oDown.SetPositionTarget(oCVec3(0.0f, 10.0f, 0.0f), oCVec3());
    oCCamera oDownUpZ = oDown;
    oDownUpZ.SetUp(oCVec3(0.0f, 0.0f, -1.0f));
    struct oSCase
    {
        const char* m_pName;
        const oCCamera* m_pCamera;
        float m_fX, m_fY;
        oCVec3 m_v3Expected;
    } const aCases[] = {
        {"(0.05, 0.08) is inside the dead zone", &oAlongMinusZ, 0.05f, 0.08f, oCVec3()},
        {"length 0.099 is inside", &oAlongMinusZ, 0.07f, -0.07f, oCVec3()},
        {"length 0.11 is outside", &oAlongMinusZ, 0.11f, 0.0f, oCVec3(0.11f, 0.0f, 0.0f)},
        {"up walks forward", &oAlongMinusZ, 0.0f, -0.6f, oCVec3(0.0f, 0.0f, -0.6f)},
        {"down walks back", &oAlongMinusZ, 0.0f, 1.0f, oCVec3(0.0f, 0.0f, 1.0f)},
        {"a camera along -x: up is -x", &oAlongMinusX, 0.0f, -1.0f, oCVec3(-1.0f, 0.0f, 0.0f)},
        {"a camera along -x: right is -z", &oAlongMinusX, 0.5f, 0.0f, oCVec3(0.0f, 0.0f, -0.5f)},
        {"looking down along the up: the world's axes", &oDown, 0.3f, -0.4f, oCVec3(0.3f, 0.0f, -0.4f)},
        {"looking down, up -z: forward from the right", &oDownUpZ, 0.0f, -1.0f, oCVec3(0.0f, 0.0f, -1.0f)},
        {"no camera: the world's axes", nullptr, -0.5f, 0.5f, oCVec3(-0.5f, 0.0f, 0.5f)},
    };
    for (const oSCase& r : aCases)
        ExpectVec3(oCEntityCpntBasicPadController::ComputeGroundDirection(r.m_pCamera, r.m_fX, r.m_fY),
                   r.m_v3Expected, r.m_pName);
}

// The whole road from an SDL pad: the left and right sticks give the two
// outputs relative to the game's camera, the four face buttons keep their
// components active while held; a button held across the controller's
// deactivation is no longer followed. A pad steering fed by the first
// stick steers at the speed its length gives.
TEST(oCEntityCpntBasicPadController, FollowsAVirtualPadSticksAndButtons)
{
    oSPadEntity o;
    const char* const apTargets[4] = {"Down", "Right", "Left", "Up"};
    auto* pSettings = o.Add<oCEntityCpntBasicPadControllerSettings>("Pad");
    for (int i = 0; i < 4; ++i)
    {
        o.Add<oCTestCpntSettings>(apTargets[i]);
        oEntityFlowTestKit::Pick(pSettings->m_aButtonCpnts[i], apTargets[i]);
    }
    auto* pSteering = o.Add<oCEntityCpntPadSteeringSettings>("Steering");
    oCEntityValueUnion oZero;
    oZero.SetVec3(oCVec3());
    pSteering->m_oInputDirection =
        oEntityFlowTestKit::ValuePicker("Pad", oCEntityCpntBasicPadController::FirstStickOutputId, oZero);
    ASSERT_TRUE(o.Plug());
    o.Spawn();
    auto* pPad = o.Named<oCEntityCpntBasicPadController>("Pad");
    ASSERT_NE(pPad, nullptr);
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(pPad->GetButtonCpnt(i), o.Named(apTargets[i])) << i;
        EXPECT_EQ(pPad->GetButtonAction(i).GetKeyCode(0), 94 + i);
    }
    EXPECT_STREQ(pPad->GetButtonAction(0).m_sName.GetText(), "First pad button 0 QuadDown");
    EXPECT_STREQ(pPad->GetButtonAction(3).m_sName.GetText(), "First pad button 3 QuadUp");
    oSRecorder oFirst, oSecond;
    oFirst.Listen(pPad->m_oFirstStickOutput);
    oSecond.Listen(pPad->m_oSecondStickOutput);
    // Not active: nothing read.
    o.m_oPad.m_uButtons = 1u << 0;
    o.Frame();
    EXPECT_FALSE(o.Named("Down")->IsActive());
    EXPECT_EQ(oFirst.Count(), 0u);
    EXPECT_FALSE(pPad->GetButtonAction(0).IsActive());

    pPad->RequestActivate();
    o.Named("Steering")->RequestActivate();
    EXPECT_TRUE(pPad->GetButtonAction(0).IsActive());
    o.m_oPad.m_afLeftStick[1] = -0.6f;
    o.m_oPad.m_afRightStick[0] = 0.5f;
    o.m_oPad.m_uButtons = (1u << 0) | (1u << 3);
    o.Frame();
    ASSERT_GE(oFirst.Count(), 1u);
    ASSERT_GE(oSecond.Count(), 1u);
    EXPECT_NEAR(oFirst.Last().AsVec3().m_fZ, -0.6f, 1e-3f);
    EXPECT_NEAR(oFirst.Last().AsVec3().m_fX, 0.0f, 1e-3f);
    EXPECT_NEAR(oSecond.Last().AsVec3().m_fX, 0.5f, 1e-3f);
    EXPECT_NEAR(oSecond.Last().AsVec3().m_fZ, 0.0f, 1e-3f);
    EXPECT_TRUE(o.Named("Down")->IsActive());
    EXPECT_FALSE(o.Named("Right")->IsActive());
    EXPECT_FALSE(o.Named("Left")->IsActive());
    EXPECT_TRUE(o.Named("Up")->IsActive());
    // The steering follows the stick: length 0.6, halfway between the
    // thresholds, speed 3.5; a standing entity steers (0, 0, -1).
    o.Frame();
    // (The pad's axes come quantised to 16 bits.)
    const oCVec3 v3Steering = o.Named<oCEntityCpntPadSteering>("Steering")->GetSteering();
    EXPECT_NEAR(v3Steering.m_fX, 0.0f, 1e-3f);
    EXPECT_NEAR(v3Steering.m_fZ, -1.0f, 1e-3f);

    // The camera turns to look along -x: up now walks along -x.
    o.m_oGame.GetGameCamera().SetPositionTarget(oCVec3(10.0f, 2.0f, 0.0f), oCVec3());
    o.m_oPad.m_uButtons = 1u << 1;
    o.Frame();
    EXPECT_NEAR(oFirst.Last().AsVec3().m_fX, -0.6f, 1e-3f);
    EXPECT_NEAR(oSecond.Last().AsVec3().m_fZ, -0.5f, 1e-3f);
    EXPECT_FALSE(o.Named("Down")->IsActive());
    EXPECT_TRUE(o.Named("Right")->IsActive());
    EXPECT_FALSE(o.Named("Up")->IsActive());

    // Centred sticks: zero directions.
    o.m_oPad.m_afLeftStick[1] = 0.0f;
    o.m_oPad.m_afRightStick[0] = 0.0f;
    o.Frame();
    ExpectVec3(oFirst.Last().AsVec3(), oCVec3(), "first centred");
    ExpectVec3(oSecond.Last().AsVec3(), oCVec3(), "second centred");

    // Deactivated with the button held: its component is left alone.
    pPad->RequestDeactivate();
    EXPECT_FALSE(pPad->GetButtonAction(1).IsActive());
    o.Named("Right")->RequestDeactivate();
    const std::size_t uCount = oFirst.Count();
    o.Frame();
    EXPECT_FALSE(o.Named("Right")->IsActive());
    EXPECT_EQ(oFirst.Count(), uCount);
    // A masking action above the buttons hides them from a new activation.
    pPad->RequestActivate();
    oSInputAction oMenu(95, oSInputModifiers());
    oMenu.SetMasksLower(true);
    oMenu.ActivateOnTop();
    o.Frame();
    EXPECT_FALSE(o.Named("Right")->IsActive());
    oMenu.Deactivate();
    o.Frame();
    EXPECT_TRUE(o.Named("Right")->IsActive());
    pPad->RequestDeactivate();
    o.Named("Steering")->RequestDeactivate();
}

// The stored form: the base part and the four pickers; a file cut short
// fails. KORVEL_PAD_SEEDS names a folder for the fuzzer's seeds.
TEST(oCEntityCpntBasicPadControllerSettings, StoresItsFourPickers)
{
    using namespace oEntityFlowTestKit;
    oCEntityCpntBasicPadControllerSettings oSaved;
    oCString sLabel;
    oSaved.GetClassLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "Basic Pad Controller");
    for (int i = 0; i < 4; ++i)
        Pick(oSaved.m_aButtonCpnts[i], ("Target" + std::to_string(i)).c_str());
    const std::string sText = SaveText(oSaved);
    oCEntityCpntBasicPadControllerSettings oBack;
    ASSERT_TRUE(oLoadTextBothForms(sText, &oBack)) << sText;
    EXPECT_EQ(SaveText(oBack), sText);
    EXPECT_EQ(oBack.m_aButtonCpnts[2].m_sSelection.GetHash(), oCHashId(oSStringRef("Target2")).GetHash());
    std::string sHead;
    const std::vector<std::string> vs = StoredFields(sText, sHead);
    ASSERT_EQ(vs.size(), StoredBaseFields + 4);
    oCEntityCpntBasicPadControllerSettings oCut;
    EXPECT_FALSE(LoadText(sHead + StoredJoin(vs, 0, StoredBaseFields + 3) + "}\n", oCut));
    if (const char* pSeeds = std::getenv("KORVEL_PAD_SEEDS"))
    {
        std::ofstream oText(std::string(pSeeds) + "/pad-controller-1.0-text", std::ios::binary);
        oText.put(char(0x01));
        oText << sText;
        const std::vector<uint8_t> vBinary = oSaveBinary(&oSaved);
        std::ofstream oBinary(std::string(pSeeds) + "/pad-controller-1.0-binary", std::ios::binary);
        oBinary.put(char(0x81));
        oBinary.write(reinterpret_cast<const char*>(vBinary.data()), std::streamsize(vBinary.size()));
    }
}
