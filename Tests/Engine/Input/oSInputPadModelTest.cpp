/*
 * Checks how pad models are read from ini files and how raw reports become pad states, for HID
 * pads and for the Windows joystick path. The tests write small model files through the fixture,
 * load one with oLoadHidPadModel or a whole folder with oLoadHidPadModels, then inspect the
 * model's tables or run reports through the decoders. Folder loads fill a shared list of models,
 * and a bad file sets the run's exit code, so the fixture clears both after a test. A decode
 * builds on the state left by the previous one, which is why some tests pass the same report
 * twice.
 */
#include "Engine/Input/oSInputPadModel.h"

#include "Common/Files/oSIniFile.h"
#include "Kernel/Diagnostics/oRunFault.h"

#include "../../Platform/Files/oPlatformTestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Writes HID model files: a General section (ReportLengthMin 8 unless
// given) and the lines of the other sections.
class oPadModelTest : public ::testing::Test
{
protected:
    // The loaded models and the exit code outlive a test. Left behind, they would show in the
    // counts of a later test or make a passing run end as a failed one.
    void TearDown() override
    {
        oFreePadModels();
        // A model file that does not read is a fault of the run.
        oClearRunExitCode();
    }

    // Puts the [General] header first, then a_sGeneral, then a_sSections, with nothing between
    // them. a_sGeneral must therefore end in a line break, or its last line would run into the
    // next section header.
    std::string Write(const std::string& a_sName, const std::string& a_sSections,
                      const std::string& a_sGeneral = "API=HID\nVPID=54C 5C4\nModelId=PAD_T\nModelLabel=Test pad\n"
                                                      "ReportLengthMin=8\n")
    {
        const std::string sPath = m_oFolder / a_sName;
        oCPlatformTestFolder::WriteRaw(sPath, "[General]\n" + a_sGeneral + a_sSections);
        return sPath;
    }
    // Returns false when the General section does not make a model. An entry that cannot be used
    // in another section does not turn the result false; it leaves its place in the model at the
    // none kind.
    bool Load(const std::string& a_sSections, oSInputPadHidModel& a_rModel)
    {
        oSIniFile oFile;
        oFile.Path.AssignCStr(Write("PadHidTest.ini", a_sSections).c_str());
        return oLoadHidPadModel(oFile, a_rModel);
    }
    // Loads a model and decodes one report of 8 bytes (the rest 0).
    oSInputPadState Decode(const std::string& a_sSections, const std::vector<uint8_t>& a_vReport)
    {
        oSInputPadHidModel oModel;
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which does not compile
        // in a function that returns a state.
        EXPECT_TRUE(Load(a_sSections, oModel));
        std::vector<uint8_t> vReport = a_vReport;
        // Fills up to the ReportLengthMin of the default General section. The decoder drops a
        // shorter report and would leave the state as it was.
        vReport.resize(8, 0);
        // No dead zone: the raw values show.
        oSInputPadState oState;
        // With the default stick dead zone of 0.24, a byte of 0x80, which decodes to 0.0039, would
        // read as 0.
        oState.m_oLeftStick.m_fDeadZone = 0.0f;
        for (oSInputPadAxis& rAxis : oState.m_aAxes)
            rAxis.m_fDeadZone = 0.0f;
        oDecodeHidReport(oModel, vReport.data(), uint32_t(vReport.size()), oState);
        return oState;
    }

    oCPlatformTestFolder m_oFolder;
};
} // namespace

TEST_F(oPadModelTest, TheShippedGenericPadReadsAsWritten)
{
    oSIniFile oFile;
    oFile.Path.AssignCStr(KORVEL_DATA_DIR "Input/PadHidGeneric.ini");
    oSInputPadHidModel oModel;
    ASSERT_TRUE(oLoadHidPadModel(oFile, oModel));
    EXPECT_EQ(oModel.m_uVendorId, 0x1209);
    EXPECT_EQ(oModel.m_uProductId, 0xC0DE);
    EXPECT_STREQ(oModel.m_sModelId.GetText(), "PAD_HIDGEN");
    EXPECT_STREQ(oModel.m_sModelLabel.GetText(), "Generic HID pad");
    EXPECT_EQ(oModel.m_uReportLengthMin, 8u);
    EXPECT_STREQ(oModel.m_asButtonLabels[oEInputPadButton_QuadDown].GetText(), "A");
    // An empty label is an empty text and not a null pointer; EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(oModel.m_asButtonLabels[oEInputPadButton_DirectionalUp].GetText(), "");
    // Left stick fully up, face button bottom, Start, the pad pressed right,
    // the right trigger full.
    const uint8_t aReport[8] = {128, 0, 128, 128, 0x22, 0x20, 0, 255};
    oSInputPadState oState;
    oDecodeHidReport(oModel, aReport, 8, oState);
    // (0.0039, -1) is just outside the unit circle: the radial rule
    // shortens it a little.
    EXPECT_NEAR(oState.m_oLeftStick.m_fY, -1.0f, 1e-4f);
    // Byte 128 is not an exact centre: 128 / 127.5 - 1 = 0.0039. The vector's length is about
    // 1.000008, so the shortening stays far below the tolerance of 1e-4.
    EXPECT_NEAR(oState.m_oLeftStick.m_fX, 0.0039f, 1e-4f);
    // Up is negative y, and LeftUp holds that half of the stick as a positive value.
    EXPECT_NEAR(oState.m_aAxes[oEInputPadAxis_LeftUp].m_fValue, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(oState.m_aAxes[oEInputPadAxis_Rt].m_fValue, 1.0f);
    EXPECT_FLOAT_EQ(oState.m_oTriggerStick.m_fX, 1.0f);
    // The whole mask is compared, so a stick direction already set by this first report would fail
    // the test.
    EXPECT_EQ(oState.m_uButtons, (1u << oEInputPadButton_QuadDown) | (1u << oEInputPadButton_Start) |
                                     (1u << oEInputPadButton_DirectionalRight));
    // The stick directions follow one report later.
    oDecodeHidReport(oModel, aReport, 8, oState);
    EXPECT_TRUE(oState.IsButtonDown(oEInputPadButton_LeftStickUp));
}

// The rejected cases differ from the first one in a single point, so a failure shows which rule
// broke: API must be HID in capitals, VPID needs two numbers, ModelId and ModelLabel must be
// there, and ReportLengthMin must be a number that is not negative.
TEST_F(oPadModelTest, TheGeneralSectionDecidesWhetherAFileIsAModel)
{
    struct oSCase
    {
        const char* m_pGeneral;
        bool m_bLoads;
    };
    const oSCase aCases[] = {
        {"API=HID\nVPID=54C 5C4\nModelId=M\nModelLabel=L\nReportLengthMin=8\n", true},
        {"API=hid\nVPID=54C 5C4\nModelId=M\nModelLabel=L\nReportLengthMin=8\n", false},
        {"VPID=54C 5C4\nModelId=M\nModelLabel=L\nReportLengthMin=8\n", false},
        {"API=HID\nVPID=54C\nModelId=M\nModelLabel=L\nReportLengthMin=8\n", false},
        {"API=HID\nVPID=54C 5C4\nModelLabel=L\nReportLengthMin=8\n", false},
        {"API=HID\nVPID=54C 5C4\nModelId=M\nReportLengthMin=8\n", false},
        {"API=HID\nVPID=54C 5C4\nModelId=M\nModelLabel=L\nReportLengthMin=eight\n", false},
        {"API=HID\nVPID=54C 5C4\nModelId=M\nModelLabel=L\nReportLengthMin=-1\n", false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pGeneral);
        oSIniFile oFile;
        oFile.Path.AssignCStr(Write("PadHidGeneral.ini", "", rCase.m_pGeneral).c_str());
        oSInputPadHidModel oModel;
        EXPECT_EQ(oLoadHidPadModel(oFile, oModel), rCase.m_bLoads);
        if (rCase.m_bLoads)
        {
            // VPID is read as hexadecimal without a prefix, vendor first: 54C is 0x054C, which is
            // 1356 in decimal.
            EXPECT_EQ(oModel.m_uVendorId, 0x054C);
            EXPECT_EQ(oModel.m_uProductId, 0x05C4);
        }
    }
}

// With ReportLengthMin 8 the bytes that may be read are 0 to 7. The entries sit on both sides of
// that limit: a single byte at 7 is taken and one at 8 is not; a 16-bit value at 6 uses bytes 6
// and 7, while at 7 it would need byte 8. Bit numbers end at 7 in the same way. A refused entry
// does not stop the load, so its neighbours keep their mapping.
TEST_F(oPadModelTest, EachEntryKindAndTheBytesItMayRead)
{
    oSInputPadHidModel oModel;
    ASSERT_TRUE(Load("[PadStickComponents]\n"
                     "LeftUpDown=BufferInt8 1\nLeftLeftRight=BufferUInt8 7\nRightUpDown=BufferBits 5 0 5 1\n"
                     "RightLeftRight=BufferUInt8 8\nLtRt=Axis 9 8\n"
                     "[PadAxises]\nLeftUp=StickComponent\nLt=BufferUInt16Signed 6\nRt=BufferUInt16Signed 7\n"
                     "RtScale=0.5\nDownX=BufferBit 3 8\nDownY=BufferBit 3 7\nDownZ=Nothing 1\n"
                     "AngularSpeedX=BufferInt8Signed 2\nAngularSpeedXScale=nan\n"
                     "[PadButtons]\nButtonQuadDown=Directional\nDirectionalUp=Directional\n"
                     "ButtonQuadUp=Axis LeftUp\nButtonQuadLeft=Axis Upwards\nStart=BufferBit 7 7\n"
                     "Back=BufferBit 8 0\n"
                     "[PadDirectional]\nMode=BufferUInt8ClockwiseStartUp 4 15 0 8\n",
                     oModel));
    using M = oSInputPadHidModel;
    // The indices 0 to 4 stand for LeftUpDown, LeftLeftRight, RightUpDown, RightLeftRight and
    // LtRt.
    EXPECT_EQ(oModel.m_aComponents[0].m_uKind, M::ComponentBufferInt8);
    EXPECT_EQ(oModel.m_aComponents[1].m_uKind, M::ComponentBufferUInt8);
    EXPECT_EQ(oModel.m_aComponents[1].m_uByteA, 7);
    EXPECT_EQ(oModel.m_aComponents[2].m_uKind, M::ComponentBufferBits);
    EXPECT_EQ(oModel.m_aComponents[3].m_uKind, M::ComponentNone) << "byte 8 is past ReportLengthMin";
    // The two numbers of an Axis entry are not byte offsets: LtRt is kept with an 8, although byte
    // 8 lies past the report.
    EXPECT_EQ(oModel.m_aComponents[4].m_uKind, M::ComponentAxis);
    EXPECT_EQ(oModel.m_aAxes[oEInputPadAxis_LeftUp].m_uKind, M::AxisStickComponent);
    // 0 selects the negative half of the stick component, since up is negative y.
    EXPECT_EQ(oModel.m_aAxes[oEInputPadAxis_LeftUp].m_uPositive, 0);
    EXPECT_EQ(oModel.m_aAxes[oEInputPadAxis_Lt].m_uKind, M::AxisBufferUInt16Signed);
    EXPECT_EQ(oModel.m_aAxes[oEInputPadAxis_Rt].m_uKind, M::AxisNone) << "its second byte is past the report";
    EXPECT_FLOAT_EQ(oModel.m_aAxes[oEInputPadAxis_Rt].m_fScale, 1.0f) << "no scale without a source";
    EXPECT_EQ(oModel.m_aAxes[oEInputPadAxis_DownX].m_uKind, M::AxisNone) << "bit 8";
    EXPECT_EQ(oModel.m_aAxes[oEInputPadAxis_DownY].m_uKind, M::AxisBufferBit);
    EXPECT_EQ(oModel.m_aAxes[oEInputPadAxis_DownZ].m_uKind, M::AxisNone);
    EXPECT_EQ(oModel.m_aAxes[oEInputPadAxis_AngularSpeedX].m_uKind, M::AxisBufferInt8Signed);
    // A scale of nan would turn the decoded value into NaN. It falls back to 1.0, and the axis
    // itself stays mapped.
    EXPECT_FLOAT_EQ(oModel.m_aAxes[oEInputPadAxis_AngularSpeedX].m_fScale, 1.0f) << "a scale that is no number";
    EXPECT_EQ(oModel.m_aButtons[oEInputPadButton_QuadDown].m_uKind, M::ButtonNone) << "Directional on a face button";
    EXPECT_EQ(oModel.m_aButtons[oEInputPadButton_DirectionalUp].m_uKind, M::ButtonDirectional);
    EXPECT_EQ(oModel.m_aButtons[oEInputPadButton_QuadUp].m_uKind, M::ButtonAxis);
    // Upwards names no axis, so this button stays unmapped, unlike ButtonQuadUp with LeftUp.
    EXPECT_EQ(oModel.m_aButtons[oEInputPadButton_QuadLeft].m_uKind, M::ButtonNone);
    EXPECT_EQ(oModel.m_aButtons[oEInputPadButton_Start].m_uKind, M::ButtonBufferBit);
    EXPECT_EQ(oModel.m_aButtons[oEInputPadButton_Back].m_uKind, M::ButtonNone);
    // The same mode loads and works with 5 15 0 0 in DirectionsAxisButtonsAndShortReports. A last
    // number out of range drops the whole mode, not just that number.
    EXPECT_EQ(oModel.m_oDirectional.m_uMode, M::DirectionalNone) << "offset 8";
}

// Worked values for the source kinds. An unsigned stick byte b becomes b / 127.5 - 1, so 0 to 255
// spans -1 to 1; a signed byte is divided by 127.5, so -77 gives -0.6039. Report bytes that a case
// does not list are 0.
TEST_F(oPadModelTest, DecodedValues)
{
    struct oSCase
    {
        const char* m_pSections;
        std::vector<uint8_t> m_vReport;
        uint32_t m_uAxis;                // 99: the left stick's y
        float m_fExpected;
    };
    const char* const pLeftY = "[PadStickComponents]\nLeftUpDown=BufferUInt8 2\n";
    // Two bits act as a pair of opposite keys: bit 0 of byte 5 pulls to -1, bit 1 to 1, and both
    // together cancel to 0.
    const char* const pBits = "[PadStickComponents]\nLeftUpDown=BufferBits 5 0 5 1\n";
    // One stick value feeds two axes: from -0.6039 LeftUp takes 0.6039 and LeftDown stays at 0.
    const char* const pComponent =
        "[PadStickComponents]\nLeftUpDown=BufferInt8 0\n[PadAxises]\nLeftUp=StickComponent\nLeftDown=StickComponent\n";
    // A scale applies after the raw range is mapped: 0xFF becomes 1 and then 0.5, and the 16-bit
    // 0xFFFF does the same, while a 16-bit 0 is -1. Bit 2 of byte 3 is the mask 0x04.
    const oSCase aCases[] = {
        {pLeftY, {0, 0, 0x80}, 99, 128.0f / 127.5f - 1.0f},
        {pLeftY, {0, 0, 0x00}, 99, -1.0f},
        {pLeftY, {0, 0, 0xFF}, 99, 1.0f},
        {pBits, {0, 0, 0, 0, 0, 0x01}, 99, -1.0f},
        {pBits, {0, 0, 0, 0, 0, 0x02}, 99, 1.0f},
        {pBits, {0, 0, 0, 0, 0, 0x03}, 99, 0.0f},
        {pComponent, {uint8_t(int8_t(-77))}, oEInputPadAxis_LeftUp, 77.0f / 127.5f},
        {pComponent, {uint8_t(int8_t(-77))}, oEInputPadAxis_LeftDown, 0.0f},
        {"[PadAxises]\nRt=BufferUInt8Unsigned 6\nRtScale=0.5\n", {0, 0, 0, 0, 0, 0, 0xFF},
         oEInputPadAxis_Rt, 0.5f},
        {"[PadAxises]\nRt=BufferUInt16Signed 6\nRtScale=0.5\n", {0, 0, 0, 0, 0, 0, 0xFF, 0xFF},
         oEInputPadAxis_Rt, 0.5f},
        {"[PadAxises]\nLt=BufferUInt16Signed 6\n", {0, 0, 0, 0, 0, 0, 0x00, 0x00}, oEInputPadAxis_Lt, -1.0f},
        {"[PadAxises]\nDownX=BufferBit 3 2\n", {0, 0, 0, 0x04}, oEInputPadAxis_DownX, 1.0f},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pSections);
        const oSInputPadState oState = Decode(rCase.m_pSections, rCase.m_vReport);
        // 99 is tested first, so it is never used as an index into m_aAxes.
        const float fValue = rCase.m_uAxis == 99 ? oState.m_oLeftStick.m_fY : oState.m_aAxes[rCase.m_uAxis].m_fValue;
        EXPECT_NEAR(fValue, rCase.m_fExpected, 1e-5f);
    }
}

// The state object is the memory between reports: a button mapped to an axis looks at the value
// that the previous call left there. The second half of the test therefore keeps one state through
// its calls, while the direction cases start from a new one.
TEST_F(oPadModelTest, DirectionsAxisButtonsAndShortReports)
{
    oSInputPadHidModel oModel;
    // The mode reads byte 5 through the mask 15; 0 is up and each count adds 45 degrees clockwise.
    ASSERT_TRUE(Load("[PadStickComponents]\nLeftUpDown=BufferInt8 0\n"
                     "[PadAxises]\nLeftUp=StickComponent\n"
                     "[PadButtons]\nButtonQuadDown=Axis LeftUp\nDirectionalUp=Directional\n"
                     "DirectionalDown=Directional\nDirectionalLeft=Directional\nDirectionalRight=Directional\n"
                     "[PadDirectional]\nMode=BufferUInt8ClockwiseStartUp 5 15 0 0\n",
                     oModel));
    // The four pad directions lie on neighbouring bits from DirectionalUp on, so one shifted 0xF
    // covers them.
    const uint32_t uDirectional = 0xFu << oEInputPadButton_DirectionalUp;
    struct oSCase
    {
        uint8_t m_uByte;
        uint32_t m_uButtons;
    };
    // 2 is 90 degrees, right; 5 is 225 degrees, down and left together. Of 0x77 the mask keeps 7,
    // which is 315 degrees, up and left. 8 is past the eight directions and means released.
    const oSCase aCases[] = {
        {0x08, 0},
        {0x00, 1u << oEInputPadButton_DirectionalUp},
        {0x02, 1u << oEInputPadButton_DirectionalRight},
        {0x05, (1u << oEInputPadButton_DirectionalDown) | (1u << oEInputPadButton_DirectionalLeft)},
        {0x77, (1u << oEInputPadButton_DirectionalUp) | (1u << oEInputPadButton_DirectionalLeft)},
    };
    for (const oSCase& rCase : aCases)
    {
        uint8_t aReport[8] = {0, 0, 0, 0, 0, rCase.m_uByte, 0, 0};
        oSInputPadState oState;
        oDecodeHidReport(oModel, aReport, 8, oState);
        EXPECT_EQ(oState.m_uButtons & uDirectional, rCase.m_uButtons) << int(rCase.m_uByte);
    }
    // The stick up at -0.6: LeftUp reads 0.6 at once, the button that reads
    // it is down from the next report on.
    oSInputPadState oState;
    oState.m_uButtons = 0xAB000000u;
    // -77 / 127.5 = -0.6039. Byte 5 is 8 to keep the pad released; a 0 there would press up.
    const uint8_t aUp[8] = {uint8_t(int8_t(-77)), 0, 0, 0, 0, 8, 0, 0};
    oDecodeHidReport(oModel, aUp, 8, oState);
    EXPECT_NEAR(oState.m_aAxes[oEInputPadAxis_LeftUp].m_fValue, 0.6039f, 1e-4f);
    EXPECT_FALSE(oState.IsButtonDown(oEInputPadButton_QuadDown));
    EXPECT_EQ(oState.m_uButtons & 0xFF000000u, 0xAB000000u) << "bits 24-31 are left alone";
    oDecodeHidReport(oModel, aUp, 8, oState);
    EXPECT_TRUE(oState.IsButtonDown(oEInputPadButton_QuadDown));
    // One byte short: nothing changes.
    const uint8_t aCentred[8] = {0, 0, 0, 0, 0, 8, 0, 0};
    oDecodeHidReport(oModel, aCentred, 7, oState);
    EXPECT_TRUE(oState.IsButtonDown(oEInputPadButton_QuadDown));
    // This value tells a dropped report from a decoded one, which would have moved the stick to 0.
    // The button would be down in either case, since it runs one report behind.
    EXPECT_NEAR(oState.m_oLeftStick.m_fY, -0.6039f, 1e-4f);
}

// The joystick model is made in code and needs no file. Positions run from 0 to 65535: for the
// stick's y, 0 is -1; for a trigger, 0 is released and 65535 is 1.
TEST_F(oPadModelTest, DualShock4PushedUpOnTheJoystickPath)
{
    oSInputPadWinmmModel oModel;
    oMakeDualShock4WinmmModel(0x05C4, oModel);
    oSInputJoystickPosition oPosition;
    oPosition.m_auAxes[1] = 0;       // Y: fully up
    oPosition.m_auAxes[4] = 65535;   // U: right trigger
    oPosition.m_auAxes[5] = 0;       // V: left trigger
    oPosition.m_uButtons = 1u << 1;  // bit 1: the bottom face button
    // POV angles are hundredths of a degree clockwise from up, so 9000 is 90 degrees.
    oPosition.m_uPov = 9000;         // right
    oSInputPadState oState;
    oDecodeWinmmState(oModel, oPosition, oState);
    EXPECT_FLOAT_EQ(oState.m_oLeftStick.m_fY, -1.0f);
    EXPECT_FLOAT_EQ(oState.m_aAxes[oEInputPadAxis_LeftUp].m_fValue, 1.0f);
    EXPECT_FLOAT_EQ(oState.m_aAxes[oEInputPadAxis_Rt].m_fValue, 1.0f);
    EXPECT_FLOAT_EQ(oState.m_oTriggerStick.m_fX, 1.0f);
    EXPECT_EQ(oState.m_uButtons, (1u << oEInputPadButton_QuadDown) | (1u << oEInputPadButton_DirectionalRight));
    // The same position again: the stick direction button follows from the y that the first call
    // stored.
    oDecodeWinmmState(oModel, oPosition, oState);
    EXPECT_TRUE(oState.IsButtonDown(oEInputPadButton_LeftStickUp));
    // 0xFFFF is the centred POV, so the direction pressed before has to disappear.
    oPosition.m_uPov = 0xFFFF;
    oPosition.m_uButtons = 1u << 0; // bit 0: the left face button
    oDecodeWinmmState(oModel, oPosition, oState);
    // Y is still 0 and keeps the stick direction down; the mask leaves that higher bit out of the
    // comparison.
    EXPECT_EQ(oState.m_uButtons & 0xFFFFu, 1u << oEInputPadButton_QuadLeft);
}

// A pad is known by its vendor and product. Files A and B share one pair and give a single model,
// C gives the second, and Bad, with nothing but its API line, gives none.
TEST_F(oPadModelTest, TheFolderGivesOneModelPerPadAndJoystickFilesNone)
{
    Write("PadHidA.ini", "[PadButtonLabels]\nStart=First\n");
    Write("PadHidB.ini", "[PadButtonLabels]\nStart=Second\n");
    Write("PadHidC.ini", "", "API=HID\nVPID=1 2\nModelId=C\nModelLabel=C\nReportLengthMin=1\n");
    Write("PadHidBad.ini", "", "API=HID\n");
    // Its General section has the required entries, yet the file must add to neither the HID list
    // nor the joystick list.
    Write("PadWinmmA.ini", "", "API=HID\nVPID=0 0\nModelId=W\nModelLabel=W\nReportLengthMin=1\n");
    oLoadHidPadModels(m_oFolder.Path().c_str());
    ASSERT_EQ(oGetHidPadModels().Count(), 2u);
    const oSInputPadHidModel* pFirst = oFindHidPadModel(0x054C, 0x05C4);
    ASSERT_NE(pFirst, nullptr);
    const std::string sLabel = pFirst->m_asButtonLabels[oEInputPadButton_Start].GetText();
    // Which of the two files wins is left open; the test asks for one of them and not a mixture.
    EXPECT_TRUE(sLabel == "First" || sLabel == "Second");
    EXPECT_NE(oFindHidPadModel(1, 2), nullptr);
    EXPECT_EQ(oGetWinmmPadModels().Count(), 0u) << "no empty joystick model claims joysticks reporting 0 and 0";
    // A folder that does not exist must not drop the models loaded before.
    oLoadHidPadModels((m_oFolder / "Missing/").c_str());
    EXPECT_EQ(oGetHidPadModels().Count(), 2u);
}

// A model file that is not read as it stands is said with its path and makes
// the run end with the fault code; a whole file is read in silence. A model
// with unreadable lines is still taken (its General section read), without
// what those lines map.
TEST_F(oPadModelTest, AModelFileThatDoesNotReadIsSaidAndFailsTheRun)
{
    const std::string sWhole = "[General]\nAPI=HID\nVPID=54C 5C4\nModelId=PAD_T\nModelLabel=Test pad\nReportLengthMin=8\n"
                               "[PadButtons]\nButtonQuadLeft=BufferBit 4 4\nButtonQuadDown=BufferBit 4 5\n";
    // 16 bytes inverted from a_uAt on.
    const auto Inverted = [&sWhole](std::size_t a_uAt)
    {
        std::string sBytes = sWhole;
        // At least 16 bytes must follow a_uAt, or the index leaves the string. Inverting ASCII
        // sets the top bit, so the result is no longer plain text, and a line break in the range
        // is lost too.
        for (std::size_t i = a_uAt; i < a_uAt + 16; ++i)
            sBytes[i] = char(~sBytes[i]);
        return sBytes;
    };
    struct oSCase
    {
        const char* m_pWhat;
        std::string m_sBytes; // the file's bytes; "/" for a folder in its place
        const char* m_pSaid;  // null: nothing
        bool m_bModel;        // a model is taken
    };
    // The cut of 20 leaves "ButtonQua" on the last line, a key without an equals sign. The
    // inversion at ModelId covers that line with its break and the first two letters of
    // ModelLabel, so two required entries are lost and no model is taken.
    const oSCase aCases[] = {
        {"whole", sWhole, nullptr, true},
        {"emptied", "", "cannot be read (its [General] section is missing or incomplete)", false},
        {"cut inside a key", sWhole.substr(0, sWhole.size() - 20), "is damaged (line 9: a line that is neither", true},
        {"bytes inverted in a mapping", Inverted(sWhole.find("ButtonQuadDown")),
         "is damaged (line 9: a line that is not text", true},
        {"bytes inverted in the General section", Inverted(sWhole.find("ModelId")),
         "cannot be read (its [General] section is missing or incomplete)", false},
        {"a folder", "/", "is a folder, not a pad model", false},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        const std::string sPath = m_oFolder / "PadHidDamaged.ini";
        // remove_all takes a file or a folder and accepts that nothing is there, so the order of
        // the cases does not matter.
        std::filesystem::remove_all(sPath);
        if (c.m_sBytes == "/")
            std::filesystem::create_directory(sPath);
        else
            oCPlatformTestFolder::WriteRaw(sPath, c.m_sBytes);
        oClearRunExitCode();
        ::testing::internal::CaptureStderr();
        oLoadHidPadModels(m_oFolder.Path().c_str());
        const std::string sSaid = ::testing::internal::GetCapturedStderr();
        // Damage in a mapping still leaves a model, although the exit code checked below is the
        // fault code all the same.
        EXPECT_EQ(oGetHidPadModels().Count(), c.m_bModel ? 1u : 0u);
        if (c.m_pSaid == nullptr)
        {
            EXPECT_EQ(sSaid, "");
            EXPECT_EQ(oGetRunExitCode(), 0);
        }
        else
        {
            // The message is searched in separate pieces, so the folder part of the path, between
            // the first two, is not compared.
            EXPECT_NE(sSaid.find(std::string("Warning: the pad model \"")), std::string::npos) << sSaid;
            EXPECT_NE(sSaid.find("PadHidDamaged.ini\" "), std::string::npos) << sSaid;
            EXPECT_NE(sSaid.find(c.m_pSaid), std::string::npos) << sSaid;
            EXPECT_EQ(oGetRunExitCode(), oRunFaultExitCode);
        }
        oClearRunExitCode();
        // Empties the shared list, so the next count holds what its own load took.
        oFreePadModels();
        std::filesystem::remove_all(sPath);
    }
}
