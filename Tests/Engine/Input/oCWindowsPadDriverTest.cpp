/*
 * Runs the Windows pad driver against virtual controllers, plain joysticks and scripted HID
 * devices, and checks what the pad set reports. The fixture swaps in a HID backend whose functions
 * look devices up in one shared list, and registers a model for their reports. A test plugs or
 * adds devices, asks for a number of pads, runs frames, then reads the first pad's state and
 * driver. A change of reading switches is followed by a device change notice, so that the next
 * search sees it. Open counts kept in each scripted device show when the driver closes its
 * handles.
 */
#include "Engine/Input/oCWindowsPadDriver.h"

#include "Engine/Input/oCSteamInputPadDriver.h"
#include "Engine/Input/oSInputPadModel.h"
#include "Engine/Input/oSInputPadSet.h"
#include "Platform/Hid/oPlatformHid.h"
#include "oVirtualPad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// HID devices of a test: each with a path, an identity and the reports it
// will send; opens and closes are counted per path.
struct oSScriptedHidDevice
{
    std::string m_sPath;
    uint16_t m_uVendorId = 0x1209;
    uint16_t m_uProductId = 0xC0DE;
    std::vector<std::vector<uint8_t>> m_vvReports; // sent in order, then nothing
    // A gone device is neither enumerated nor opened, and a read on a handle still open to it
    // returns -1.
    bool m_bGone = false;
    int m_iOpen = 0; // handles open now
    int m_iOpened = 0;
};
// The list holds plain pointers to devices that live in the test body, so it is valid only while
// they are, and TearDown empties it.
std::vector<oSScriptedHidDevice*>& ScriptedHidDevices()
{
    static std::vector<oSScriptedHidDevice*> s_v;
    return s_v;
}
struct oSScriptedHidHandle
{
    oSScriptedHidDevice* m_pDevice;
};
// Vendor and product must both match exactly. The path copied out here is what ScriptedHidOpen
// later compares to find the device again.
void ScriptedHidEnumerate(uint16_t a_uVendor, uint16_t a_uProduct, oCTVector<oSPlatformHidDeviceInfo>& a_rvOut)
{
    for (oSScriptedHidDevice* pDevice : ScriptedHidDevices())
        if (!pDevice->m_bGone && pDevice->m_uVendorId == a_uVendor && pDevice->m_uProductId == a_uProduct)
        {
            oSPlatformHidDeviceInfo oInfo;
            oInfo.m_sPath.AssignCStr(pDevice->m_sPath.c_str());
            oInfo.m_uVendorId = a_uVendor;
            oInfo.m_uProductId = a_uProduct;
            a_rvOut.Add(oInfo);
        }
}
// Each call makes a new handle, so opening a device twice without closing leaves m_iOpen at 2. An
// unknown path or a gone device gives null.
void* ScriptedHidOpen(const char* a_pPath)
{
    for (oSScriptedHidDevice* pDevice : ScriptedHidDevices())
        if (pDevice->m_sPath == a_pPath && !pDevice->m_bGone)
        {
            ++pDevice->m_iOpen;
            ++pDevice->m_iOpened;
            return new oSScriptedHidHandle{pDevice};
        }
    return nullptr;
}
// Returns -1 for a gone device, 0 when no report waits, else the number of bytes copied. An empty
// report also gives 0 but is used up. A report longer than the buffer is cut and its rest is lost.
int ScriptedHidRead(void* a_pHandle, uint8_t* a_pBuffer, size_t a_uSize)
{
    oSScriptedHidDevice* pDevice = static_cast<oSScriptedHidHandle*>(a_pHandle)->m_pDevice;
    if (pDevice->m_bGone)
        return -1;
    if (pDevice->m_vvReports.empty())
        return 0;
    // Copied, not referenced, because the erase below destroys the element.
    const std::vector<uint8_t> vReport = pDevice->m_vvReports.front();
    pDevice->m_vvReports.erase(pDevice->m_vvReports.begin());
    const size_t uLength = std::min(a_uSize, vReport.size());
    // An empty vector may give a null data pointer, which memcpy must not receive even for zero
    // bytes.
    if (uLength != 0)
        std::memcpy(a_pBuffer, vReport.data(), uLength);
    return int(uLength);
}
void ScriptedHidClose(void* a_pHandle)
{
    oSScriptedHidHandle* pHandle = static_cast<oSScriptedHidHandle*>(a_pHandle);
    // Writes to the device itself, so a handle has to be closed while its device is still alive.
    --pHandle->m_pDevice->m_iOpen;
    delete pHandle;
}
const oSPlatformHidDeviceBackend s_oScriptedHid = {&ScriptedHidEnumerate, &ScriptedHidOpen, &ScriptedHidRead,
                                                   &ScriptedHidClose};

// Pads and HID devices of one test, read through the pad set.
class oWindowsPadDriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(oPlatformPadsStart());
        oPlatformSetPadDeviceChange(&oCWindowsPadDriver::OnDeviceChange);
        // Called by hand so that each test starts with a device change pending, whatever the test
        // before it left.
        oCWindowsPadDriver::OnDeviceChange();
        oSetPlatformHidDeviceBackend(&s_oScriptedHid);
        m_rPads.ReleaseAll();
        m_rPads.ClearSlots();
        // The HID model of the tests: 8-byte reports, byte 0 the left stick's
        // x, bit 0 of byte 1 the bottom face button.
        oSInputPadHidModel* pModel = new oSInputPadHidModel;
        pModel->m_uVendorId = 0x1209;
        pModel->m_uProductId = 0xC0DE;
        pModel->m_sModelId.AssignCStr("PAD_HIDTEST");
        pModel->m_sModelLabel.AssignCStr("HID test pad");
        // A shorter report is not applied: the 7-byte one in the HID test leaves the state as it
        // was.
        pModel->m_uReportLengthMin = 8;
        // The byte counts as signed and is divided by 127.5, so 40 reads as about 0.314.
        pModel->m_aComponents[oEInputPadStickComponent_LeftLeftRight].m_uKind = oSInputPadHidModel::ComponentBufferInt8;
        pModel->m_aComponents[oEInputPadStickComponent_LeftLeftRight].m_uByteA = 0;
        pModel->m_aButtons[0].m_uKind = oSInputPadHidModel::ButtonBufferBit;
        pModel->m_aButtons[0].m_uByte = 1;
        pModel->m_aButtons[0].m_uBit = 0;
        pModel->m_asButtonLabels[0].AssignCStr("Cross");
        oAddHidPadModel(pModel);
    }
    // Pads and candidates are released first, while the scripted backend can still close their
    // handles; the backend is removed after that. The switches go back to HID reading off and
    // joystick reading on, the setting the tests expect at their start.
    void TearDown() override
    {
        m_rPads.ReleaseAll();
        m_rPads.ClearSlots();
        oCWindowsPadDriver::ReleaseCandidates();
        oCWindowsPadDriver::SetReadingSwitches(false, true);
        oFreePadModels();
        oSetPlatformHidDeviceBackend(nullptr);
        oPlatformSetPadDeviceChange(nullptr);
        ScriptedHidDevices().clear();
    }
    void Add(oSScriptedHidDevice& a_rDevice) { ScriptedHidDevices().push_back(&a_rDevice); }
    // One frame of pad work. A single call is enough for an unplugged pad to leave the set, or for
    // a newly plugged one to be found.
    void Frame()
    {
        m_rPads.PollAll(true);
        m_rPads.Scan(true);
        m_rPads.Trim();
    }

    // The one set shared by the whole program, which is why SetUp and TearDown both clear it.
    oSInputPadSet& m_rPads = oSInputPadSet::Get();
};
} // namespace

TEST_F(oWindowsPadDriverTest, GameControllersReadAsTheXInputPath)
{
    oSVirtualPad oPad;
    oPad.m_afLeftStick[0] = 1.0f;
    oPad.m_afLeftStick[1] = -1.0f;   // pushed up and right
    oPad.m_afRightStick[0] = 0.1f;   // inside the dead zone
    oPad.m_fLeftTrigger = 0.1f;      // below the trigger button's 30/255
    oPad.m_fRightTrigger = 0.8f;
    oPad.m_uButtons = (1u << oEInputPadButton_QuadDown) | (1u << oEInputPadButton_Start) |
                      (1u << oEInputPadButton_DirectionalLeft) | (1u << oEInputPadButton_ShoulderRight);
    ASSERT_TRUE(oPad.Plug());
    m_rPads.SetExtraPadCount(1);
    ASSERT_EQ(m_rPads.GetConnectedCount(), 1u);
    // SDL rests the triggers when the controller opens: the next pump
    // brings them back.
    oPad.Push();
    Frame();
    const oSInputPadState& rState = m_rPads.GetFirstPadState();
    ASSERT_NE(rState.m_pDriver, nullptr);
    const oCWindowsPadDriver& rDriver = static_cast<const oCWindowsPadDriver&>(*rState.m_pDriver);
    // The product id fills the high 16 bits and the vendor id the low 16: 0x02D1 and 0x045E.
    EXPECT_EQ(rDriver.m_uIdentity, 0x02D1045Eu);
    EXPECT_STREQ(rDriver.m_sModelId.GetText(), "PAD_XONE");
    EXPECT_STREQ(rDriver.m_sModelLabel.GetText(), "XONE controller");
    EXPECT_TRUE(rDriver.m_bXInput);
    EXPECT_STREQ(rDriver.GetButtonLabel(6).GetText(), "LT");
    EXPECT_STREQ(rDriver.GetButtonLabel(23).GetText(), "Right stick right");
    // The pushed position (1, -1) has length 1.414, so it is scaled back to length 1: 1 / 1.414 =
    // 0.7071 on each axis. Negative y is up.
    EXPECT_NEAR(rState.m_oLeftStick.m_fX, 0.7071f, 1e-3f);
    EXPECT_NEAR(rState.m_oLeftStick.m_fY, -0.7071f, 1e-3f);
    EXPECT_FLOAT_EQ(rState.m_oRightStick.m_fX, 0.0f);
    // Each half of a stick axis has its own value, never negative: the upward push shows in LeftUp
    // and leaves LeftDown at 0.
    EXPECT_NEAR(rState.m_aAxes[oEInputPadAxis_LeftUp].m_fValue, 0.7071f, 1e-3f);
    EXPECT_FLOAT_EQ(rState.m_aAxes[oEInputPadAxis_LeftDown].m_fValue, 0.0f);
    // The analog value is kept even where the trigger button stays up: 0.1 * 255 = 25.5, below 30.
    EXPECT_NEAR(rState.m_aAxes[oEInputPadAxis_Lt].m_fValue, 0.1f, 1e-3f);
    EXPECT_NEAR(rState.m_aAxes[oEInputPadAxis_Rt].m_fValue, 0.8f, 1e-3f);
    // Right trigger minus left: 0.8 - 0.1 = 0.7.
    EXPECT_NEAR(rState.m_oTriggerStick.m_fX, 0.7f, 1e-3f);
    // The four buttons pushed, plus three derived ones: the right trigger, as 0.8 * 255 = 204
    // passes 30, and the two left stick directions. The left trigger's bit must be absent.
    const uint32_t uExpected = (1u << oEInputPadButton_QuadDown) | (1u << oEInputPadButton_Start) |
                               (1u << oEInputPadButton_DirectionalLeft) | (1u << oEInputPadButton_ShoulderRight) |
                               (1u << oEInputPadButton_TriggerRight) | (1u << oEInputPadButton_LeftStickUp) |
                               (1u << oEInputPadButton_LeftStickRight);
    EXPECT_EQ(rState.m_uButtons, uExpected);
}

TEST_F(oWindowsPadDriverTest, APadUnpluggedAndPluggedBackIsFoundAgain)
{
    oSVirtualPad oPad;
    ASSERT_TRUE(oPad.Plug());
    m_rPads.SetExtraPadCount(1);
    ASSERT_EQ(m_rPads.GetConnectedCount(), 1u);
    Frame();
    // The pad has been found and nothing has moved since, so no change is pending; this makes the
    // check after the unplug meaningful.
    EXPECT_FALSE(oCWindowsPadDriver::HasDeviceChanged());
    oPad.Unplug();
    EXPECT_TRUE(oCWindowsPadDriver::HasDeviceChanged()) << "a removal is a device change";
    Frame();
    EXPECT_EQ(m_rPads.GetConnectedCount(), 0u);
    ASSERT_TRUE(oPad.Plug());
    Frame();
    EXPECT_EQ(m_rPads.GetConnectedCount(), 1u);
    // Five controllers: four are listed.
    oSVirtualPad aMore[4];
    for (oSVirtualPad& rPad : aMore)
        ASSERT_TRUE(rPad.Plug());
    // oPad is still plugged, so with the four new ones five controllers compete for four places.
    m_rPads.SetExtraPadCount(4);
    EXPECT_EQ(m_rPads.GetConnectedCount(), 4u);
    EXPECT_EQ(oCWindowsPadDriver::GetCandidateCount(), 4u);
}

TEST_F(oWindowsPadDriverTest, JoysticksReadThroughTheirModelWhileTheSwitchIsOn)
{
    for (uint16_t uProduct : {uint16_t(0x05C4), uint16_t(0x09CC)})
    {
        oSInputPadWinmmModel* pModel = new oSInputPadWinmmModel;
        oMakeDualShock4WinmmModel(uProduct, *pModel);
        oGetWinmmPadModels().Add(pModel);
    }
    oSVirtualPad oStick;
    // Not a game controller, so it can be read only through a joystick model matching its vendor
    // and product.
    oStick.m_bController = false;
    oStick.m_uVendorId = 0x054C;
    oStick.m_uProductId = 0x09CC;
    oStick.m_aiAxes[1] = -32768; // Y fully up
    oStick.m_aiAxes[5] = -32768; // V (left trigger) released
    oStick.m_uRawButtons = 1u << 1;
    oStick.m_uHat = SDL_HAT_RIGHT;
    ASSERT_TRUE(oStick.Plug());
    oSVirtualPad oUnknown;
    oUnknown.m_bController = false;
    oUnknown.m_uVendorId = 0x054C;
    // The vendor is the same but no model has this product, so the vendor alone must not be
    // enough.
    oUnknown.m_uProductId = 0x0001;
    ASSERT_TRUE(oUnknown.Plug());
    // The first switch is for HID reading, the second for joysticks.
    oCWindowsPadDriver::SetReadingSwitches(false, false);
    m_rPads.SetExtraPadCount(2);
    EXPECT_EQ(m_rPads.GetConnectedCount(), 0u) << "joystick reading off";
    oCWindowsPadDriver::SetReadingSwitches(false, true);
    // Changing the switch is not plugging a device, so the change is announced by hand to make the
    // next frame search again.
    oCWindowsPadDriver::OnDeviceChange();
    Frame();
    ASSERT_EQ(m_rPads.GetConnectedCount(), 1u) << "no model: not listed";
    const oSInputPadState& rState = m_rPads.GetFirstPadState();
    const oCWindowsPadDriver& rDriver = static_cast<const oCWindowsPadDriver&>(*rState.m_pDriver);
    EXPECT_STREQ(rDriver.m_sModelLabel.GetText(), "Dual Shock 4");
    EXPECT_EQ(rDriver.m_uIdentity, 0x09CC054Cu);
    // This model sets no label for the button, and the driver answers with a fixed text instead of
    // an empty one.
    EXPECT_STREQ(rDriver.GetButtonLabel(0).GetText(), "<undefined button label>");
    EXPECT_FLOAT_EQ(rState.m_oLeftStick.m_fY, -1.0f);
    // The mask keeps the low 16 bits and leaves out the stick directions, which sit above them.
    // Raw button 1 gives QuadDown and the hat gives DirectionalRight.
    EXPECT_EQ(rState.m_uButtons & 0xFFFFu,
              (1u << oEInputPadButton_QuadDown) | (1u << oEInputPadButton_DirectionalRight));
    Frame();
    EXPECT_TRUE(rState.IsButtonDown(oEInputPadButton_LeftStickUp));
}

TEST_F(oWindowsPadDriverTest, HidPadsReadReportsAndTheirHandlesAreClosed)
{
    oSScriptedHidDevice oOne, oXInput, oSecond;
    // This path also carries an "&ig_" mark, but with 01 where oXInput has 00, and it must still
    // be listed.
    oOne.m_sPath = "/dev/hidraw0&ig_01";
    oXInput.m_sPath = "/dev/hidraw1&ig_00";
    oSecond.m_sPath = "/dev/hidraw2";
    // One full report with x at 40 and the button bit set, then one of 7 bytes, then an empty one.
    oOne.m_vvReports = {{40, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {}};
    Add(oOne);
    Add(oXInput);
    Add(oSecond);
    m_rPads.SetExtraPadCount(1);
    EXPECT_EQ(m_rPads.GetConnectedCount(), 0u) << "HID reading is off by default";
    EXPECT_EQ(oOne.m_iOpened, 0);
    oCWindowsPadDriver::SetReadingSwitches(true, true);
    oCWindowsPadDriver::OnDeviceChange();
    Frame();
    ASSERT_EQ(m_rPads.GetConnectedCount(), 1u);
    EXPECT_EQ(oXInput.m_iOpened, 0) << "an XInput interface is never listed";
    EXPECT_EQ(oSecond.m_iOpen, 1) << "listed, not taken";
    const oSInputPadState& rState = m_rPads.GetFirstPadState();
    const oCWindowsPadDriver& rDriver = static_cast<const oCWindowsPadDriver&>(*rState.m_pDriver);
    EXPECT_STREQ(rDriver.m_sModelLabel.GetText(), "HID test pad");
    EXPECT_STREQ(rDriver.GetButtonLabel(0).GetText(), "Cross");
    EXPECT_STREQ(rDriver.m_sDevicePath.GetText(), "/dev/hidraw0&ig_01");
    // The attach polled the first report; the second is one byte short and
    // the third empty: the state stays.
    EXPECT_NEAR(rState.m_oLeftStick.m_fX, 40.0f / 127.5f, 1e-4f);
    EXPECT_TRUE(rState.IsButtonDown(0));
    // These two frames use up the short and the empty report. Neither counts as a lost pad; only a
    // failed read does.
    Frame();
    Frame();
    EXPECT_NEAR(rState.m_oLeftStick.m_fX, 40.0f / 127.5f, 1e-4f);
    EXPECT_EQ(m_rPads.GetConnectedCount(), 1u);

    // A rebuild (the next search for a pad) closes what no pad reads and
    // keeps the pad's handle.
    oSecond.m_bGone = true;
    oCWindowsPadDriver::OnDeviceChange();
    // Asking for one more pad is what starts the search that rebuilds the list.
    m_rPads.SetExtraPadCount(2);
    EXPECT_EQ(oSecond.m_iOpen, 0);
    EXPECT_EQ(oOne.m_iOpen, 1);
    // The total number of opens is still 1, so the handle was carried over and not closed and
    // opened again.
    EXPECT_EQ(oOne.m_iOpened, 1);
    // The pad is gone: its read fails and the released pad's handle closes.
    oOne.m_bGone = true;
    Frame();
    EXPECT_EQ(m_rPads.GetConnectedCount(), 0u);
    EXPECT_EQ(oOne.m_iOpen, 0);

    // A game controller of the model's vendor and product hides it.
    oOne.m_bGone = false;
    oSVirtualPad oPad;
    // The same ids as the HID model: the device could now be listed twice, and the controller form
    // is the one kept.
    oPad.m_uVendorId = 0x1209;
    oPad.m_uProductId = 0xC0DE;
    ASSERT_TRUE(oPad.Plug());
    Frame();
    ASSERT_EQ(m_rPads.GetConnectedCount(), 1u);
    EXPECT_TRUE(m_rPads.GetFirstPadState().m_pDriver->m_bXInput);
    // The scripted device is back and could be opened, so a count of 0 shows it was passed over.
    EXPECT_EQ(oOne.m_iOpen, 0);
    // The stop closes every listed handle, those of released pads included.
    oPad.Unplug();
    Frame();
    ASSERT_EQ(m_rPads.GetConnectedCount(), 1u) << "found again once the controller left";
    EXPECT_EQ(oOne.m_iOpen, 1);
    // Released here and not left to TearDown: the scripted devices are locals of this body, and
    // closing a handle writes to its device.
    m_rPads.ReleaseAll();
    oCWindowsPadDriver::ReleaseCandidates();
    EXPECT_EQ(oOne.m_iOpen, 0);
}

TEST(oCSteamInputPadDriver, NamesTheStoreControllerAndReadsNothing)
{
    oCSteamInputPadDriver oDriver;
    EXPECT_EQ(oDriver.m_uTypeId, 0x084C93D4u);
    EXPECT_STREQ(oDriver.m_sModelId.GetText(), "PAD_STEAM");
    EXPECT_STREQ(oDriver.m_sModelLabel.GetText(), "Steam controller");
    EXPECT_STREQ(oDriver.GetButtonLabel(13).GetText(), "-");
    EXPECT_STREQ(oDriver.GetButtonLabel(16).GetText(), "Left pad up");
    // A number past the named labels gets a text built from the number.
    EXPECT_STREQ(oDriver.GetButtonLabel(24).GetText(), "Button 24");
    oSInputPadState oState;
    // Poll must return false and leave this value untouched; a zero here could not show a state
    // that had been cleared.
    oState.m_uButtons = 5;
    EXPECT_FALSE(oDriver.Poll(oState));
    EXPECT_EQ(oState.m_uButtons, 5u);
    oCWindowsPadDriver oWindows;
    // With equal identities the answer must still be no: two drivers of different kinds are never
    // the same device.
    oWindows.m_uIdentity = oDriver.m_uIdentity;
    EXPECT_FALSE(oWindows.IsSameDevice(oDriver));
    EXPECT_EQ(oCreateSteamInputPadDriver(), nullptr) << "the local store has no controller interface";
}
