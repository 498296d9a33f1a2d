// Fuzzes the HID report decoder with arbitrary models (every entry taken
// from the input, kinds and indices out of range included) and reports of
// any length: the decoder must read no byte past the report, and leave
// sticks inside the unit disc, finite axes and buttons in bits 0-23.
#include "Engine/Input/oSInputPadModel.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
void HidReportDecodeFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

// Reads the input front to back; 0 once it is spent.
struct oSHidReportDecodeFuzzCursor
{
    const uint8_t* m_pData;
    size_t m_uLeft;
    uint8_t Byte()
    {
        if (m_uLeft == 0)
            return 0;
        --m_uLeft;
        return *m_pData++;
    }
    uint32_t Kind(uint32_t a_uCount) { return Byte() % (a_uCount + 2); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    oSHidReportDecodeFuzzCursor oIn{a_pData, a_uSize};
    oSInputPadHidModel oModel;
    oModel.m_uReportLengthMin = oIn.Byte();
    for (oSInputPadHidModel::oSComponent& rEntry : oModel.m_aComponents)
    {
        rEntry.m_uKind = oIn.Kind(5);
        rEntry.m_uByteA = oIn.Byte();
        rEntry.m_uBitA = oIn.Byte() % 10;
        rEntry.m_uByteB = oIn.Byte();
        rEntry.m_uBitB = oIn.Byte() % 10;
        rEntry.m_uAxisA = oIn.Byte() % 20;
        rEntry.m_uAxisB = oIn.Byte() % 20;
    }
    for (oSInputPadHidModel::oSAxis& rEntry : oModel.m_aAxes)
    {
        rEntry.m_uKind = oIn.Kind(7);
        rEntry.m_uByte = oIn.Byte();
        rEntry.m_uBit = oIn.Byte() % 10;
        rEntry.m_uComponent = oIn.Byte() % 7;
        rEntry.m_uPositive = oIn.Byte() & 1u;
        uint8_t aScale[4] = {oIn.Byte(), oIn.Byte(), oIn.Byte(), oIn.Byte()};
        std::memcpy(&rEntry.m_fScale, aScale, sizeof(aScale));
    }
    for (oSInputPadHidModel::oSButton& rEntry : oModel.m_aButtons)
    {
        rEntry.m_uKind = oIn.Kind(4);
        rEntry.m_uByte = oIn.Byte();
        rEntry.m_uBit = oIn.Byte() % 10;
        rEntry.m_uAxis = oIn.Byte() % 20;
    }
    oModel.m_oDirectional.m_uMode = oIn.Kind(2);
    oModel.m_oDirectional.m_uByte = oIn.Byte();
    oModel.m_oDirectional.m_uMask = oIn.Byte();
    oModel.m_oDirectional.m_uShift = oIn.Byte() % 9;
    oModel.m_oDirectional.m_uOffset = oIn.Byte() % 8;
    // The rest is the report, in a buffer of its own size so that a read
    // past it is caught.
    const size_t uLength = oIn.m_uLeft;
    uint8_t* pReport = new uint8_t[uLength ? uLength : 1];
    std::memcpy(pReport, oIn.m_pData, uLength);
    oSInputPadState oState;
    for (int iPass = 0; iPass < 2; ++iPass)
    {
        oDecodeHidReport(oModel, pReport, uint32_t(uLength), oState);
        const uint32_t uDirection = oReadHidDirection(oModel.m_oDirectional, pReport, uint32_t(uLength));
        HidReportDecodeFuzzCheck(uDirection <= oInputPadDirectionCentred);
        for (const oSInputPadStick* pStick : {&oState.m_oLeftStick, &oState.m_oRightStick, &oState.m_oTriggerStick})
        {
            HidReportDecodeFuzzCheck(std::isfinite(pStick->m_fX) && std::isfinite(pStick->m_fY));
            HidReportDecodeFuzzCheck(pStick->m_fX * pStick->m_fX + pStick->m_fY * pStick->m_fY <= 1.0001f);
        }
        for (const oSInputPadAxis& rAxis : oState.m_aAxes)
            HidReportDecodeFuzzCheck(std::isfinite(rAxis.m_fValue));
        HidReportDecodeFuzzCheck((oState.m_uButtons >> 24) == 0);
    }
    delete[] pReport;
    return 0;
}
