// HID report decoding: one report decoded through a model that maps every
// stick component, axis and button (the directional pad from a nibble),
// against SDL2 reading the 40 values of a virtual game controller (its six
// axes and fifteen buttons through SDL_GameControllerGetAxis and
// SDL_GameControllerGetButton, the rest of the 40 as axes read again). The
// aim is the decoder no slower.
// pair: BM_DecodeHidReport | BM_SdlVirtualControllerRead | <= 1

#include "Engine/Input/oSInputPadModel.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

namespace
{
// Builds the model that BM_DecodeHidReport decodes through. Bytes 0 to 3 feed components, bytes 4
// and up feed axes 8 to 15, bytes 12 and 13 hold button bits and byte 14 holds the directional
// pad.
oSInputPadHidModel HidDecodeBenchModel()
{
    using M = oSInputPadHidModel;
    oSInputPadHidModel oModel;
    // Equals the size of the report array in BM_DecodeHidReport. The highest byte offset named
    // below is 14, so a shorter minimum would have to stay above that.
    oModel.m_uReportLengthMin = 16;
    for (uint32_t c = 0; c < 4; ++c)
    {
        oModel.m_aComponents[c].m_uKind = M::ComponentBufferUInt8;
        oModel.m_aComponents[c].m_uByteA = uint8_t(c);
    }
    oModel.m_aComponents[4].m_uKind = M::ComponentAxis;
    oModel.m_aComponents[4].m_uAxisA = oEInputPadAxis_Rt;
    oModel.m_aComponents[4].m_uAxisB = oEInputPadAxis_Lt;
    for (uint32_t a = 0; a < 8; ++a)
    {
        oModel.m_aAxes[a].m_uKind = M::AxisStickComponent;
        // Two axes share each component, one per direction: axes 4 and 5 both name component 2,
        // with m_uPositive 0 and 1.
        oModel.m_aAxes[a].m_uComponent = uint8_t(a / 2);
        oModel.m_aAxes[a].m_uPositive = uint8_t(a % 2);
    }
    for (uint32_t a = 8; a < 16; ++a)
    {
        oModel.m_aAxes[a].m_uKind = a < 10 ? M::AxisBufferUInt8Unsigned : M::AxisBufferUInt16Signed;
        // Axes 8 and 9 take the single bytes 4 and 5. Axes 10 to 15 start at bytes 6 to 11, one
        // byte apart, so neighbouring 16-bit values overlap.
        oModel.m_aAxes[a].m_uByte = uint8_t(4 + (a - 8));
    }
    for (uint32_t b = 0; b < 12; ++b)
    {
        oModel.m_aButtons[b].m_uKind = M::ButtonBufferBit;
        // Bits are packed eight to a byte from byte 12: button 9 gives byte 12 + 9 / 8 = 13 and
        // bit 9 % 8 = 1.
        oModel.m_aButtons[b].m_uByte = uint8_t(12 + b / 8);
        oModel.m_aButtons[b].m_uBit = uint8_t(b % 8);
    }
    // These four name no byte or bit of their own; their source is the m_oDirectional set-up
    // below.
    for (uint32_t b = 12; b < 16; ++b)
        oModel.m_aButtons[b].m_uKind = M::ButtonDirectional;
    for (uint32_t b = 16; b < 24; ++b)
    {
        oModel.m_aButtons[b].m_uKind = M::ButtonAxis;
        oModel.m_aButtons[b].m_uAxis = uint8_t(b - 16);
    }
    oModel.m_oDirectional.m_uMode = M::DirectionalBufferUInt8ClockwiseStartUp;
    oModel.m_oDirectional.m_uByte = 14;
    // Mask 15 with shift 0 keeps the low four bits of byte 14; the benchmark's report has 0x02
    // there, which gives 2.
    oModel.m_oDirectional.m_uMask = 15;
    oModel.m_oDirectional.m_uShift = 0;
    oModel.m_oDirectional.m_uOffset = 0;
    return oModel;
}

void BM_DecodeHidReport(benchmark::State& a_rState)
{
    const oSInputPadHidModel oModel = HidDecodeBenchModel();
    uint8_t aReport[16] = {0, 255, 128, 40, 200, 10, 1, 2, 3, 4, 5, 6, 0xA5, 0x0F, 0x02, 0};
    oSInputPadState oState;
    for (auto _ : a_rState)
    {
        // Changes one input byte a round, so the decoder does not see an identical report each
        // time. The cast wraps 255 back to 0.
        aReport[0] = uint8_t(aReport[0] + 1);
        oDecodeHidReport(oModel, aReport, sizeof(aReport), oState);
        benchmark::DoNotOptimize(oState);
    }
}
BENCHMARK(BM_DecodeHidReport);

void BM_SdlVirtualControllerRead(benchmark::State& a_rState)
{
    // SDL counts subsystem initialisations, so each exit after this succeeds needs its own
    // SDL_QuitSubSystem.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        a_rState.SkipWithError("no SDL game controllers");
        return;
    }
    SDL_VirtualJoystickDesc oDesc;
    SDL_zero(oDesc);
    oDesc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    oDesc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    oDesc.naxes = 6;
    oDesc.nbuttons = 15;
    // One bit for each control: 0x7FFF has 15 bits set for nbuttons and 0x3F has 6 for naxes.
    // Change a count and its mask together.
    oDesc.button_mask = 0x7FFF;
    oDesc.axis_mask = 0x3F;
    const int iIndex = SDL_JoystickAttachVirtualEx(&oDesc);
    SDL_GameController* pController = iIndex >= 0 ? SDL_GameControllerOpen(iIndex) : nullptr;
    if (pController == nullptr)
    {
        a_rState.SkipWithError("no virtual controller");
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        return;
    }
    for (auto _ : a_rState)
    {
        int32_t iSum = 0;
        // Values 0 to 14 read the buttons; 15 to 39 make 25 axis reads, with v % 6 keeping the
        // axis within 0 to 5.
        for (int v = 0; v < 40; ++v)
            iSum += v < 15 ? SDL_GameControllerGetButton(pController, SDL_GameControllerButton(v))
                           : SDL_GameControllerGetAxis(pController, SDL_GameControllerAxis(v % 6));
        benchmark::DoNotOptimize(iSum);
    }
    // The controller is closed before its virtual device is detached, and the subsystem is
    // released last.
    SDL_GameControllerClose(pController);
    SDL_JoystickDetachVirtual(iIndex);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
BENCHMARK(BM_SdlVirtualControllerRead);
} // namespace
