// The body of an animation chunk (after its header) through the animation
// reader, in whichever key scheme it names. An animation read is played
// forward, back and across its loop by an interpolator of its node count
// (steps taken from the input's last bytes), must keep its key chains, and
// must write bytes that read back and write the same again.
#include "GfxAnimFuzzStart.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    static const bool s_bStarted = GfxFuzzStartAnimation();
    if (!s_bStarted)
        __builtin_trap();
    GfxStream* pStream = GfxFuzzOpenAnimation(a_pData, a_uSize);
    GfxAnimation* pAnimation = GfxAnimationStreamRead(pStream);
    GfxStreamClose(pStream, nullptr);
    if (pAnimation)
    {
        if (!GfxAnimationCheckKeys(pAnimation))
            __builtin_trap();
        const std::int32_t iNodes = GfxAnimationGetNumNodes(pAnimation);
        GfxAnimInterpolator* pInterpolator = GfxAnimInterpolatorCreate(iNodes, sizeof(GfxAnimInterpFrame));
        if (pInterpolator && GfxAnimInterpolatorSetCurrentAnim(pInterpolator, pAnimation))
        {
            for (std::size_t i = 0; i < 6 && i < a_uSize; ++i)
            {
                const float fStep = float(a_pData[a_uSize - 1 - i]) / 32.0f * (pAnimation->m_fDuration > 0 ? pAnimation->m_fDuration : 1.0f);
                if (i % 3 == 2)
                    GfxAnimInterpolatorSubTime(pInterpolator, fStep);
                else
                    GfxAnimInterpolatorAddTime(pInterpolator, fStep);
                if (std::isfinite(pAnimation->m_fDuration) && pAnimation->m_fDuration > 0
                    && !(pInterpolator->m_fCurrentTime >= 0 && pInterpolator->m_fCurrentTime <= pAnimation->m_fDuration))
                    __builtin_trap(); // the time stays in the animation
            }
        }
        GfxAnimInterpolatorDestroy(pInterpolator);
        // Written (header skipped), read again and written again: the same bytes.
        GfxStreamMemory oFirst = GfxFuzzWritten([&](GfxStream* s) { return GfxAnimationStreamWrite(pAnimation, s) != nullptr; });
        GfxStreamMemory oBody{oFirst.m_pBuffer + 12, oFirst.m_uLength - 12};
        GfxStream* pBack = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oBody);
        GfxAnimation* pAgain = GfxAnimationStreamRead(pBack);
        GfxStreamClose(pBack, nullptr);
        if (!pAgain)
            __builtin_trap();
        GfxStreamMemory oSecond = GfxFuzzWritten([&](GfxStream* s) { return GfxAnimationStreamWrite(pAgain, s) != nullptr; });
        if (oSecond.m_uLength != oFirst.m_uLength || std::memcmp(oSecond.m_pBuffer, oFirst.m_pBuffer, oFirst.m_uLength) != 0)
            __builtin_trap();
        GfxFree(oFirst.m_pBuffer);
        GfxFree(oSecond.m_pBuffer);
        GfxAnimationDestroy(pAgain);
        GfxAnimationDestroy(pAnimation);
    }
    GfxError oError;
    GfxErrorGet(&oError);
    return 0;
}
