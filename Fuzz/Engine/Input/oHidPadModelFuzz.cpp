// Fuzzes the HID pad model reader: the input is the text of a model file.
// A model read must only name bytes below its ReportLengthMin and below 256,
// bits 0-7 and axes 0-15; a report of that length (the input's bytes again)
// must decode into sticks inside the unit disc, finite axes and buttons in
// bits 0-23. The folder loader reads the same file as the input folder's one
// model: it takes at most that model, and a model it refuses or whose lines
// do not read is a fault of the run (said), never a crash.
#include "Common/Files/oSIniFile.h"
#include "Kernel/Diagnostics/oRunFault.h"
#include "Engine/Input/oSInputPadModel.h"

#include "../../Common/Files/oFuzzTempFolder.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
void HidPadModelFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

void HidPadModelFuzzCheckByte(const oSInputPadHidModel& a_rModel, uint32_t a_uByte)
{
    HidPadModelFuzzCheck(a_uByte < 256 && a_uByte < a_rModel.m_uReportLengthMin);
}

void HidPadModelFuzzCheckStick(const oSInputPadStick& a_rStick)
{
    HidPadModelFuzzCheck(std::isfinite(a_rStick.m_fX) && std::isfinite(a_rStick.m_fY));
    HidPadModelFuzzCheck(a_rStick.m_fX * a_rStick.m_fX + a_rStick.m_fY * a_rStick.m_fY <= 1.0001f);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    const std::string sPath = oFuzzFolder() + "PadHidFuzz.ini";
    oFuzzWriteFile(sPath, a_pData, a_uSize);
    oLoadHidPadModels(oFuzzFolder().c_str());
    HidPadModelFuzzCheck(oGetHidPadModels().Count() <= 1);
    oFreePadModels();
    oClearRunExitCode();
    oSIniFile oFile;
    oFile.Path.AssignCStr(sPath.c_str());
    oSInputPadHidModel oModel;
    if (!oLoadHidPadModel(oFile, oModel))
        return 0;
    using M = oSInputPadHidModel;
    for (const M::oSComponent& rEntry : oModel.m_aComponents)
    {
        if (rEntry.m_uKind == M::ComponentBufferInt8 || rEntry.m_uKind == M::ComponentBufferUInt8)
            HidPadModelFuzzCheckByte(oModel, rEntry.m_uByteA);
        if (rEntry.m_uKind == M::ComponentBufferBits)
        {
            HidPadModelFuzzCheckByte(oModel, rEntry.m_uByteA);
            HidPadModelFuzzCheckByte(oModel, rEntry.m_uByteB);
            HidPadModelFuzzCheck(rEntry.m_uBitA <= 7 && rEntry.m_uBitB <= 7);
        }
        if (rEntry.m_uKind == M::ComponentAxis)
            HidPadModelFuzzCheck(rEntry.m_uAxisA < oEInputPadAxis_Count && rEntry.m_uAxisB < oEInputPadAxis_Count);
    }
    for (const M::oSAxis& rEntry : oModel.m_aAxes)
    {
        HidPadModelFuzzCheck(std::isfinite(rEntry.m_fScale));
        if (rEntry.m_uKind <= M::AxisBufferBit)
            HidPadModelFuzzCheckByte(oModel, rEntry.m_uByte);
        if (rEntry.m_uKind == M::AxisBufferUInt16Signed)
            HidPadModelFuzzCheckByte(oModel, rEntry.m_uByte + 1u);
        if (rEntry.m_uKind == M::AxisBufferBit)
            HidPadModelFuzzCheck(rEntry.m_uBit <= 7);
    }
    for (uint32_t b = 0; b < oEInputPadButton_Count; ++b)
    {
        const M::oSButton& rEntry = oModel.m_aButtons[b];
        if (rEntry.m_uKind == M::ButtonBufferBit)
        {
            HidPadModelFuzzCheckByte(oModel, rEntry.m_uByte);
            HidPadModelFuzzCheck(rEntry.m_uBit <= 7);
        }
        if (rEntry.m_uKind == M::ButtonAxis)
            HidPadModelFuzzCheck(rEntry.m_uAxis < oEInputPadAxis_Count);
        if (rEntry.m_uKind == M::ButtonDirectional)
            HidPadModelFuzzCheck(b >= oEInputPadButton_DirectionalUp && b <= oEInputPadButton_DirectionalRight);
    }
    if (oModel.m_oDirectional.m_uMode == M::DirectionalBufferUInt8ClockwiseStartUp)
    {
        HidPadModelFuzzCheckByte(oModel, oModel.m_oDirectional.m_uByte);
        HidPadModelFuzzCheck(oModel.m_oDirectional.m_uShift <= 8 && oModel.m_oDirectional.m_uOffset <= 7);
    }
    if (oModel.m_uReportLengthMin > M::ReportBufferSize)
        return 0;
    std::vector<uint8_t> vReport(oModel.m_uReportLengthMin ? oModel.m_uReportLengthMin : 1u, 0);
    for (size_t i = 0; i < vReport.size(); ++i)
        vReport[i] = a_pData[i % a_uSize];
    oSInputPadState oState;
    for (int iPass = 0; iPass < 2; ++iPass)
    {
        oDecodeHidReport(oModel, vReport.data(), uint32_t(vReport.size()), oState);
        HidPadModelFuzzCheckStick(oState.m_oLeftStick);
        HidPadModelFuzzCheckStick(oState.m_oRightStick);
        HidPadModelFuzzCheckStick(oState.m_oTriggerStick);
        for (const oSInputPadAxis& rAxis : oState.m_aAxes)
            HidPadModelFuzzCheck(std::isfinite(rAxis.m_fValue));
        HidPadModelFuzzCheck((oState.m_uButtons >> 24) == 0);
    }
    return 0;
}
