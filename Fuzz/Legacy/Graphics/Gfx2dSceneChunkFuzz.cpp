// The body of a scene chunk (after its header) through the scene reader: the
// shape data table, nested children of every kind. A scene read is drawn,
// brought up to date, copied, and written and read back.
#include "Gfx2dFuzzObjects.h"

#include "Legacy/Graphics/Toolkit2D/Gfx2dScene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    static const bool s_bStarted = GfxFuzzStartObjects();
    if (!s_bStarted)
        __builtin_trap();
    GfxStream* pStream = GfxFuzzOpen2d(a_pData, a_uSize);
    Gfx2dScene* pScene = Gfx2dSceneStreamRead(pStream);
    GfxStreamClose(pStream, nullptr);
    if (pScene)
    {
        Gfx2dScene* pAgain = GfxFuzzRoundTrip(pScene, Gfx2dSceneStreamWrite,
                                             [](Gfx2dScene* s) { return Gfx2dSceneStreamGetSize(s, nullptr); }, Gfx2dSceneStreamRead);
        GfxFuzzDrawAndCopy(pAgain);
        Gfx2dSceneUpdateTransforms(pAgain);
        Gfx2dSceneUnpack(pAgain);
        Gfx2dSceneDrawRoot(pAgain);
        Gfx2dSceneDestroy(pAgain);
        Gfx2dSceneDestroy(pScene);
    }
    GfxError oError;
    GfxErrorGet(&oError);
    return 0;
}
