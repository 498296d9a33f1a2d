// The body of a 2D animation player chunk (after its header) through the
// player reader: labels, scene, buttons, message lists, messages and slots
// with their frame infos and animations. A player read is driven as a frame
// loop drives it (pointer messages, updates across keyframes, its own
// message lists, interpolation, drawing), expanded and compacted, and
// written and read back.
#include "Gfx2dFuzzObjects.h"

#include "Legacy/Graphics/Toolkit2D/Gfx2dPlayer.h"

#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    static const bool s_bStarted = GfxFuzzStartObjects();
    if (!s_bStarted)
        __builtin_trap();
    GfxStream* pStream = GfxFuzzOpen2d(a_pData, a_uSize);
    Gfx2dPlayer* pPlayer = Gfx2dPlayerStreamRead(nullptr, pStream);
    GfxStreamClose(pStream, nullptr);
    if (pPlayer)
    {
        Gfx2dPlayer* pAgain = GfxFuzzRoundTrip(pPlayer, Gfx2dPlayerStreamWrite, Gfx2dPlayerStreamGetSize,
                                               [](GfxStream* s) { return Gfx2dPlayerStreamRead(nullptr, s); });
        const Gfx2dMessage aInput[] = {{Gfx2dMessageSelectSlot, -1, -1, 0},
                                       {Gfx2dMessagePointerPosition, -1, 320, 240},
                                       {Gfx2dMessagePointerButton, -1, 1, 0},
                                       {Gfx2dMessagePointerButton, -1, 0, 0},
                                       {Gfx2dMessagePlay, -1, 0, 0}};
        Gfx2dPlayerPostMessages(aInput, pAgain, 5);
        Gfx2dPlayerProcessMessages(pAgain);
        for (std::int32_t i = 0; i < 4; ++i)
            if (Gfx2dPlayerRunMessageList(pAgain, i))
                Gfx2dPlayerProcessMessages(pAgain);
        for (float fStep : {0.016f, 0.5f, 3.0f, 100.0f})
        {
            Gfx2dPlayerUpdate(pAgain, fStep);
            Gfx2dPlayerInterpolate(pAgain);
            Gfx2dPlayerDraw(pAgain);
        }
        if (Gfx2dPlayerExpand(pAgain))
            Gfx2dPlayerCompact(pAgain);
        Gfx2dPlayerUpdate(pAgain, 0.25f);
        Gfx2dPlayerDestroy(pAgain);
        Gfx2dPlayerDestroy(pPlayer);
    }
    GfxError oError;
    GfxErrorGet(&oError);
    return 0;
}
