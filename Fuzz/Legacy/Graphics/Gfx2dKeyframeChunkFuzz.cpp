// The body of a 2D keyframe chunk (after its header) through the keyframe
// reader. A keyframe read is played against a scene of four children
// (applied, interpolated, written into the objects), expanded and compacted
// again, and written and read back.
#include "Gfx2dFuzzObjects.h"

#include "Legacy/Graphics/Toolkit2D/Gfx2dKeyframe.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dScene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    static const bool s_bStarted = GfxFuzzStartObjects();
    static Gfx2dTargetList* s_pList = s_bStarted ? GfxFuzzTargets() : nullptr;
    if (!s_pList)
        __builtin_trap();
    GfxStream* pStream = GfxFuzzOpen2d(a_pData, a_uSize);
    Gfx2dKeyframe* pKeyframe = Gfx2dKeyframeStreamRead(pStream);
    GfxStreamClose(pStream, nullptr);
    if (pKeyframe)
    {
        Gfx2dKeyframe* pAgain = GfxFuzzRoundTrip(pKeyframe, Gfx2dKeyframeStreamWrite, Gfx2dKeyframeStreamGetSize, Gfx2dKeyframeStreamRead);
        Gfx2dKeyframeApply(pKeyframe, s_pList);
        Gfx2dKeyframeInterpolate(pAgain, s_pList, 0.5f);
        Gfx2dKeyframeApply(pAgain, s_pList);
        Gfx2dTargetListApply(s_pList);
        if (Gfx2dKeyframeExpand(pAgain, s_pList))
            Gfx2dKeyframeCompact(pAgain, s_pList);
        Gfx2dSceneDrawRoot(s_pList->m_pScene);
        Gfx2dKeyframeDestroy(pAgain);
        Gfx2dKeyframeDestroy(pKeyframe);
    }
    GfxError oError;
    GfxErrorGet(&oError);
    return 0;
}
