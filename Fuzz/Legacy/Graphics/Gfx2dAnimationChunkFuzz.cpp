// The body of a 2D animation chunk (after its header) through the animation
// reader. An animation read is played against a scene of four children:
// times forward, backward and past both ends with the loop callback, steps,
// keyframe jumps and interpolation; then copied, expanded and compacted, and
// written and read back.
#include "Gfx2dFuzzObjects.h"

#include "Legacy/Graphics/Toolkit2D/Gfx2dAnimation.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dKeyframe.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dScene.h"

#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    static const bool s_bStarted = GfxFuzzStartObjects();
    static Gfx2dTargetList* s_pList = s_bStarted ? GfxFuzzTargets() : nullptr;
    if (!s_pList)
        __builtin_trap();
    GfxStream* pStream = GfxFuzzOpen2d(a_pData, a_uSize);
    Gfx2dAnimation* pAnimation = Gfx2dAnimationStreamRead(pStream);
    GfxStreamClose(pStream, nullptr);
    if (pAnimation)
    {
        Gfx2dAnimation* pAgain =
            GfxFuzzRoundTrip(pAnimation, Gfx2dAnimationStreamWrite, Gfx2dAnimationStreamGetSize, Gfx2dAnimationStreamRead);
        Gfx2dAnimationSetEndCallback(&Gfx2dAnimationLoopCallback);
        Gfx2dAnimationSetInterpolate(pAgain, 1);
        for (float fTime : {0.5f, 3.0f, 1e7f, -2.0f, 1.25f})
        {
            Gfx2dAnimationSetTime(pAgain, s_pList, fTime);
            Gfx2dAnimationInterpolate(pAgain, s_pList);
        }
        Gfx2dAnimationSetSpeed(pAgain, -0.5f);
        Gfx2dAnimationAdvance(pAgain, s_pList, 4);
        Gfx2dAnimationSetEndCallback(nullptr);
        Gfx2dAnimationStep(pAgain, s_pList, 2);
        Gfx2dAnimationStep(pAgain, s_pList, -3);
        Gfx2dAnimationGotoKeyframe(pAgain, s_pList, 1);
        Gfx2dAnimationGotoKeyframe(pAgain, s_pList, 0);
        Gfx2dTargetListApply(s_pList);
        if (Gfx2dAnimation* pClone = Gfx2dAnimationClone(pAgain, nullptr))
        {
            Gfx2dAnimationExpandAll(pClone, s_pList);
            Gfx2dAnimationCompactAll(pClone, s_pList);
            Gfx2dAnimationRewind(pClone, s_pList);
            Gfx2dAnimationDestroy(pClone);
        }
        Gfx2dSceneDrawRoot(s_pList->m_pScene);
        Gfx2dAnimationDestroy(pAgain);
        Gfx2dAnimationDestroy(pAnimation);
    }
    GfxError oError;
    GfxErrorGet(&oError);
    return 0;
}
