/*
 * Plays, edits and serialises keyframe timelines. The play head is a time plus two neighbouring
 * entry positions, and moving it goes through one forward and one backward pass helper, which
 * apply a keyframe and shift both positions together. Setting the time, stepping, jumping and
 * looping all build on these helpers and on rewinding. Copying and cloning go through the stream
 * writer and reader, so they need compact keyframes just as saving does. The end callback is a
 * single global shared by all animations.
 */
#include "Legacy/Graphics/Toolkit2D/Gfx2dAnimation.h"

#include "Legacy/Graphics/Core/GfxArray.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dAnimToolkit.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dKeyframe.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr std::uint32_t Gfx2dEntryHint = GfxHintObject | Gfx2dChunkKeyframe;
constexpr std::uint32_t Gfx2dAnimationExpandedFlag = 0x1;

Gfx2dAnimationEndFn s_pfnGfx2dAnimationEnd = nullptr;

// Callers fetch this pointer again after an append instead of keeping an older one.
Gfx2dAnimationEntry* Gfx2dEntries(const Gfx2dAnimation* a_pAnimation)
{
    return a_pAnimation->m_pEntries ? static_cast<Gfx2dAnimationEntry*>(GfxArrayGetDataIfAny(a_pAnimation->m_pEntries)) : nullptr;
}

std::int32_t Gfx2dEntryCount(const Gfx2dAnimation* a_pAnimation)
{
    return a_pAnimation->m_pEntries ? std::int32_t(GfxArrayGetCount(a_pAnimation->m_pEntries)) : 0;
}

void Gfx2dApplyEntry(const Gfx2dAnimationEntry& a_rEntry, Gfx2dTargetList* a_pList)
{
    if (a_rEntry.m_pKeyframe)
        Gfx2dKeyframeApply(a_rEntry.m_pKeyframe, a_pList);
}

// Needs m_iNext >= 0. With three entries and m_iNext 2, entry 2 is applied, m_iPrevious becomes 2
// and m_iNext becomes -1, which ends the forward loops.
void Gfx2dPassForward(Gfx2dAnimation* a, Gfx2dTargetList* a_pList)
{
    const Gfx2dAnimationEntry& e = Gfx2dEntries(a)[a->m_iNext];
    a->m_fTime = e.m_fTime;
    Gfx2dApplyEntry(e, a_pList);
    a->m_iPrevious = a->m_iNext;
    a->m_iNext = a->m_iNext + 1 < Gfx2dEntryCount(a) ? a->m_iNext + 1 : -1;
}

// Needs m_iPrevious >= 0. The keyframe applied is the one being stepped back over: with
// m_iPrevious 2, entry 2 is applied, then m_iNext is 2 and m_iPrevious is 1. Passing entry 0
// leaves m_iPrevious at -1.
void Gfx2dPassBackward(Gfx2dAnimation* a, Gfx2dTargetList* a_pList)
{
    const Gfx2dAnimationEntry& e = Gfx2dEntries(a)[a->m_iPrevious];
    a->m_fTime = e.m_fTime;
    Gfx2dApplyEntry(e, a_pList);
    a->m_iNext = a->m_iPrevious;
    a->m_iPrevious = a->m_iPrevious - 1;
}
} // namespace

Gfx2dAnimation* Gfx2dAnimationCreate()
{
    auto* a = static_cast<Gfx2dAnimation*>(Gfx2dAnimAlloc(Gfx2dAnimListAnimations));
    if (!a)
        return nullptr;
    // Init first destroys the old contents, so the undefined memory from the free list must be
    // zeroed or it would follow a stray entries pointer.
    std::memset(a, 0, sizeof(*a));
    if (!Gfx2dAnimationInit(a, 0))
    {
        Gfx2dAnimFree(Gfx2dAnimListAnimations, a);
        return nullptr;
    }
    return a;
}

// Replaces the contents of an animation that is already valid or zeroed. The old keyframes are
// destroyed before the new array is made, so a failed allocation leaves the animation without
// entries. The positions stay at -1 even when a_iCount > 0; whoever fills the entries must set
// them before the play head can move.
Gfx2dAnimation* Gfx2dAnimationInit(Gfx2dAnimation* a_pAnimation, std::int32_t a_iCount)
{
    if (!a_pAnimation || a_iCount < 0)
        return nullptr;
    Gfx2dAnimationDestroyContents(a_pAnimation);
    // An array is made even for a count of 0, because adding a keyframe needs one to append to.
    GfxArray* pEntries = GfxArrayCreate(sizeof(Gfx2dAnimationEntry), std::uint32_t(a_iCount), Gfx2dEntryHint);
    auto* pNew = pEntries && a_iCount > 0
                     ? static_cast<Gfx2dAnimationEntry*>(GfxArrayAppendN(pEntries, std::uint32_t(a_iCount), Gfx2dEntryHint))
                     : nullptr;
    if (!pEntries || (a_iCount > 0 && !pNew))
    {
        if (pEntries)
            GfxArrayDestroy(pEntries);
        return nullptr;
    }
    // Null keyframes mark the entries not yet filled, so a load that stops halfway leaves no stray
    // pointers behind.
    for (std::int32_t i = 0; i < a_iCount; ++i)
        pNew[i] = {0.0f, nullptr};
    a_pAnimation->m_pEntries = pEntries;
    a_pAnimation->m_fSpeed = 1.0f;
    a_pAnimation->m_fTime = 0.0f;
    a_pAnimation->m_uFlags = Gfx2dAnimationExpandedFlag;
    a_pAnimation->m_iPrevious = a_pAnimation->m_iNext = a_pAnimation->m_iLast = -1;
    return a_pAnimation;
}

// Destroys the keyframes along with the array but keeps the record itself, its speed, time and
// flags. Clearing the pointer makes a second call harmless.
Gfx2dAnimation* Gfx2dAnimationDestroyContents(Gfx2dAnimation* a_pAnimation)
{
    if (!a_pAnimation)
        return nullptr;
    if (a_pAnimation->m_pEntries)
    {
        Gfx2dAnimationEntry* e = Gfx2dEntries(a_pAnimation);
        for (std::int32_t i = 0, n = Gfx2dEntryCount(a_pAnimation); i < n; ++i)
            Gfx2dKeyframeDestroy(e[i].m_pKeyframe);
        GfxArrayDestroy(a_pAnimation->m_pEntries);
    }
    a_pAnimation->m_pEntries = nullptr;
    a_pAnimation->m_iPrevious = a_pAnimation->m_iNext = a_pAnimation->m_iLast = -1;
    return a_pAnimation;
}

int Gfx2dAnimationDestroy(Gfx2dAnimation* a_pAnimation)
{
    if (!a_pAnimation)
        return 0;
    Gfx2dAnimationDestroyContents(a_pAnimation);
    Gfx2dAnimFree(Gfx2dAnimListAnimations, a_pAnimation);
    return 1;
}

// Appends at the end whatever the time, without sorting, so callers must add in ascending time.
// The animation owns the keyframe on success; on null it stays with the caller.
Gfx2dAnimation* Gfx2dAnimationAddKeyframe(Gfx2dAnimation* a_pAnimation, Gfx2dKeyframe* a_pKeyframe, float a_fTime)
{
    if (!a_pAnimation || !a_pAnimation->m_pEntries)
        return nullptr;
    auto* e = static_cast<Gfx2dAnimationEntry*>(GfxArrayAppend(a_pAnimation->m_pEntries, Gfx2dEntryHint));
    if (!e)
        return nullptr;
    *e = {a_fTime, a_pKeyframe};
    const std::int32_t iNew = Gfx2dEntryCount(a_pAnimation) - 1;
    a_pAnimation->m_iNext = 0;
    // The strict comparison keeps the earlier entry on a tie: after times 0, 1, 1 m_iLast is 1,
    // not 2.
    if (a_pAnimation->m_iLast < 0 || a_fTime > Gfx2dEntries(a_pAnimation)[a_pAnimation->m_iLast].m_fTime)
        a_pAnimation->m_iLast = iNew;
    return a_pAnimation;
}

Gfx2dAnimation* Gfx2dAnimationForAllKeyframes(Gfx2dAnimation* a_pAnimation, Gfx2dAnimationKeyframeFn a_pfnCallback, void* a_pData,
                                              void* a_pUser)
{
    // The count is read once, so entries appended by the callback are not visited, and the
    // callback must not remove any. Its return value is ignored.
    for (std::int32_t i = 0, n = Gfx2dEntryCount(a_pAnimation); i < n; ++i)
    {
        const Gfx2dAnimationEntry& e = Gfx2dEntries(a_pAnimation)[i];
        a_pfnCallback(a_pAnimation, a_pData, e.m_pKeyframe, e.m_fTime, a_pUser);
    }
    return a_pAnimation;
}

Gfx2dAnimation* Gfx2dAnimationSetTime(Gfx2dAnimation* a_pAnimation, Gfx2dTargetList* a_pList, float a_fTime)
{
    Gfx2dAnimation* a = a_pAnimation;
    float t = a_fTime;
    // A time that is not a number would stay so for good.
    if (!a || t == a->m_fTime || std::isnan(t))
        return a;
    // The direction is taken from the requested time, before clamping changes t.
    const bool bForward = t > a->m_fTime;
    bool bClamped = false;
    float fOvershoot = 0;
    // At speed 0 no real time runs past the end.
    const auto Overshoot = [&](float a_fBeyond) { return a->m_fSpeed != 0 ? a_fBeyond / a->m_fSpeed : 0.0f; };
    if (t < 0)
    {
        // Dividing by the speed turns play-head time into real time, and the sign tells the cases
        // apart: reaching -1 at speed -2 gives 0.5, while at speed 2 it gives -0.5.
        fOvershoot = Overshoot(t);
        t = 0;
        bClamped = true;
    }
    else if (a->m_iLast >= 0 && t > Gfx2dEntries(a)[a->m_iLast].m_fTime)
    {
        const float fLast = Gfx2dEntries(a)[a->m_iLast].m_fTime;
        // With the last entry at 3 and speed 2, a request for 4 stops at 3 with an overshoot of
        // 0.5.
        fOvershoot = Overshoot(t - fLast);
        t = fLast;
        bClamped = true;
    }
    // A keyframe exactly at t counts as passed in both directions, hence >= here and < below. With
    // times 0, 1, 2, moving to 1 from either side ends with m_iPrevious 1 and m_iNext 2.
    if (bForward)
        while (a->m_iNext >= 0 && t >= Gfx2dEntries(a)[a->m_iNext].m_fTime)
            Gfx2dPassForward(a, a_pList);
    else
        while (a->m_iPrevious >= 0 && t < Gfx2dEntries(a)[a->m_iPrevious].m_fTime)
            Gfx2dPassBackward(a, a_pList);
    // The passes left the time at the last keyframe they touched, so the exact time is stored
    // after them.
    a->m_fTime = t;
    // Comes last because the callback may move the play head again, as the looping one does by
    // calling back into this function.
    if (bClamped && s_pfnGfx2dAnimationEnd)
        s_pfnGfx2dAnimationEnd(a, a_pList, fOvershoot);
    return a;
}

// Moves by whole keyframes, forward for a positive count and backward for a negative one, and
// stops quietly at either end without the end callback. The time ends up at that of the last entry
// passed.
Gfx2dAnimation* Gfx2dAnimationStep(Gfx2dAnimation* a_pAnimation, Gfx2dTargetList* a_pList, std::int32_t a_iCount)
{
    if (!a_pAnimation)
        return nullptr;
    for (std::int32_t k = 0; k < a_iCount && a_pAnimation->m_iNext >= 0; ++k)
        Gfx2dPassForward(a_pAnimation, a_pList);
    for (std::int32_t k = 0; k > a_iCount && a_pAnimation->m_iPrevious >= 0; --k)
        Gfx2dPassBackward(a_pAnimation, a_pList);
    return a_pAnimation;
}

Gfx2dAnimation* Gfx2dAnimationGotoKeyframe(Gfx2dAnimation* a_pAnimation, Gfx2dTargetList* a_pList, std::int32_t a_iIndex)
{
    Gfx2dAnimation* a = a_pAnimation;
    if (!a || a_iIndex < 0 || a_iIndex >= Gfx2dEntryCount(a))
        return a;
    // Going back replays from the start, since backward passes would apply the keyframes being
    // left. From m_iPrevious 3 to index 1, the rewind and one step give m_iPrevious 0, and one
    // more step reaches 1.
    if (a->m_iPrevious >= 0 && a_iIndex < a->m_iPrevious)
    {
        Gfx2dAnimationRewind(a, a_pList);
        Gfx2dAnimationStep(a, a_pList, 1);
    }
    // Without a previous entry keyframe k is the (k + 1)-th to pass.
    const std::int32_t iSteps = a->m_iPrevious >= 0 ? a_iIndex - a->m_iPrevious : a_iIndex + 1;
    return Gfx2dAnimationStep(a, a_pList, iSteps);
}

// Applies entry 0 at once but does not count it as passed: m_iNext is 0, so the first forward move
// applies it again.
Gfx2dAnimation* Gfx2dAnimationRewind(Gfx2dAnimation* a_pAnimation, Gfx2dTargetList* a_pList)
{
    Gfx2dAnimation* a = a_pAnimation;
    if (!a)
        return nullptr;
    a->m_fTime = 0;
    a->m_iPrevious = -1;
    const std::int32_t n = Gfx2dEntryCount(a);
    if (n > 0)
    {
        a->m_iNext = 0;
        // Takes the final entry as the last one, which has the greatest time as long as the
        // entries ascend.
        a->m_iLast = n - 1;
        Gfx2dApplyEntry(Gfx2dEntries(a)[0], a_pList);
    }
    else
        a->m_iNext = a->m_iLast = -1;
    return a;
}

Gfx2dAnimation* Gfx2dAnimationAdvance(Gfx2dAnimation* a_pAnimation, Gfx2dTargetList* a_pList, float a_fDelta)
{
    if (!a_pAnimation)
        return nullptr;
    // From time 1.5 at speed 2, a delta of 0.25 leads to 2.0. At speed 0 the time is unchanged and
    // nothing is applied or reported.
    return Gfx2dAnimationSetTime(a_pAnimation, a_pList, a_pAnimation->m_fTime + a_pAnimation->m_fSpeed * a_fDelta);
}

Gfx2dAnimation* Gfx2dAnimationSetSpeed(Gfx2dAnimation* a_pAnimation, float a_fSpeed)
{
    a_pAnimation->m_fSpeed = a_fSpeed;
    return a_pAnimation;
}

// Returns the former callback so that a caller can restore it; null turns end reports off.
Gfx2dAnimationEndFn Gfx2dAnimationSetEndCallback(Gfx2dAnimationEndFn a_pfnCallback)
{
    const Gfx2dAnimationEndFn pfnPrevious = s_pfnGfx2dAnimationEnd;
    s_pfnGfx2dAnimationEnd = a_pfnCallback;
    return pfnPrevious;
}

Gfx2dAnimationEndFn Gfx2dAnimationGetEndCallback()
{
    return s_pfnGfx2dAnimationEnd;
}

Gfx2dAnimation* Gfx2dAnimationLoopCallback(Gfx2dAnimation* a_pAnimation, Gfx2dTargetList* a_pList, float a_fOvershoot)
{
    Gfx2dAnimation* a = a_pAnimation;
    // Written as a negated comparison so that NaN is turned away as well as zero and negative
    // values.
    if (!a || !(a_fOvershoot > 0))
        return a;
    Gfx2dAnimationRewind(a, a_pList);
    const float fLap = a->m_iLast >= 0 ? Gfx2dEntries(a)[a->m_iLast].m_fTime : 0.0f;
    float r = a->m_fSpeed * a_fOvershoot; // play-head time still to run
    // When playing backward r is negative, so the animation stays rewound at time 0.
    if (!(fLap > 0) || !(r > 0))
        return a;
    // Every further lap passes the same keyframes: one lap stands for all of
    // them, then the rest of the last, in (0, lap].
    if (r > fLap)
    {
        // This lands on the last entry's time without exceeding it, so the end callback is not
        // entered again; the same holds for the final call.
        Gfx2dAnimationSetTime(a, a_pList, fLap);
        Gfx2dAnimationRewind(a, a_pList);
        // With a lap of 3, speed 2 and overshoot 4, r is 8: one full lap, then fmod leaves 2. An r
        // of 6 leaves 0, which becomes 3 so that the last lap ends on its final keyframe instead
        // of at its start.
        r = std::fmod(r, fLap);
        if (r == 0)
            r = fLap;
    }
    return Gfx2dAnimationSetTime(a, a_pList, r);
}

// Hands the keyframe ahead its blend fraction, or the last keyframe once none is ahead. Moves
// nothing, so it is to be called after the play head has been set.
Gfx2dAnimation* Gfx2dAnimationInterpolate(Gfx2dAnimation* a_pAnimation, Gfx2dTargetList* a_pList)
{
    Gfx2dAnimation* a = a_pAnimation;
    if (!a || (a->m_iNext < 0 && a->m_iLast < 0))
        return nullptr;
    const Gfx2dAnimationEntry* e = Gfx2dEntries(a);
    float t = 0;
    // Stays 0 unless blending is on and there is an entry on both sides. Between times 1 and 3, a
    // time of 1.5 gives 0.25.
    if ((a->m_uFlags & Gfx2dAnimationInterpolates) && a->m_iPrevious >= 0 && a->m_iNext >= 0)
        t = (a->m_fTime - e[a->m_iPrevious].m_fTime) / (e[a->m_iNext].m_fTime - e[a->m_iPrevious].m_fTime);
    Gfx2dKeyframe* pKeyframe = e[a->m_iNext >= 0 ? a->m_iNext : a->m_iLast].m_pKeyframe;
    if (pKeyframe)
        Gfx2dKeyframeInterpolate(pKeyframe, a_pList, t);
    return a;
}

// Needed before writing, copying or cloning, which refuse expanded keyframes. Each keyframe's own
// m_iExpanded decides whether it is converted, not the animation's flag, so a mixed set is handled
// too.
Gfx2dAnimation* Gfx2dAnimationCompactAll(Gfx2dAnimation* a_pAnimation, const Gfx2dTargetList* a_pList)
{
    for (std::int32_t i = 0, n = Gfx2dEntryCount(a_pAnimation); i < n; ++i)
        if (Gfx2dKeyframe* k = Gfx2dEntries(a_pAnimation)[i].m_pKeyframe; k && k->m_iExpanded)
            Gfx2dKeyframeCompact(k, a_pList);
    a_pAnimation->m_uFlags &= ~Gfx2dAnimationExpandedFlag;
    return a_pAnimation;
}

Gfx2dAnimation* Gfx2dAnimationExpandAll(Gfx2dAnimation* a_pAnimation, const Gfx2dTargetList* a_pList)
{
    for (std::int32_t i = 0, n = Gfx2dEntryCount(a_pAnimation); i < n; ++i)
        if (Gfx2dKeyframe* k = Gfx2dEntries(a_pAnimation)[i].m_pKeyframe; k && !k->m_iExpanded)
            Gfx2dKeyframeExpand(k, a_pList);
    a_pAnimation->m_uFlags |= Gfx2dAnimationExpandedFlag;
    return a_pAnimation;
}

Gfx2dAnimation* Gfx2dAnimationSetInterpolate(Gfx2dAnimation* a_pAnimation, std::int32_t a_iOn)
{
    if (a_iOn)
        a_pAnimation->m_uFlags |= Gfx2dAnimationInterpolates;
    else
        a_pAnimation->m_uFlags &= ~Gfx2dAnimationInterpolates;
    return a_pAnimation;
}

std::int32_t Gfx2dAnimationGetInterpolate(const Gfx2dAnimation* a_pAnimation)
{
    return (a_pAnimation->m_uFlags & Gfx2dAnimationInterpolates) ? 1 : 0;
}

float Gfx2dAnimationGetTime(const Gfx2dAnimation* a_pAnimation)
{
    return a_pAnimation->m_fTime;
}

std::int32_t Gfx2dAnimationGetKeyframeCount(const Gfx2dAnimation* a_pAnimation)
{
    return Gfx2dEntryCount(a_pAnimation);
}

std::int32_t Gfx2dAnimationGetCurrentIndex(const Gfx2dAnimation* a_pAnimation)
{
    return a_pAnimation->m_iPrevious;
}

std::int32_t Gfx2dAnimationGetNextIndex(const Gfx2dAnimation* a_pAnimation)
{
    // With no entry ahead this is the count, one past the end: 3 once all of three entries are
    // passed.
    return a_pAnimation->m_iNext >= 0 ? a_pAnimation->m_iNext : Gfx2dEntryCount(a_pAnimation);
}

float Gfx2dAnimationGetCurrentKeyframeTime(const Gfx2dAnimation* a_pAnimation)
{
    // A result of 0 can also be a real keyframe at time 0; the current index tells the two apart.
    return a_pAnimation->m_iPrevious >= 0 ? Gfx2dEntries(a_pAnimation)[a_pAnimation->m_iPrevious].m_fTime : 0.0f;
}

// The pointer leads into the animation's own array and must not be kept once entries are added or
// replaced. A position of -1 gives null, which the two getters below rely on.
Gfx2dAnimationEntry* Gfx2dAnimationGetEntry(const Gfx2dAnimation* a_pAnimation, std::int32_t a_iIndex)
{
    return a_iIndex >= 0 && a_iIndex < Gfx2dEntryCount(a_pAnimation) ? &Gfx2dEntries(a_pAnimation)[a_iIndex] : nullptr;
}

Gfx2dAnimationEntry* Gfx2dAnimationGetNextEntry(const Gfx2dAnimation* a_pAnimation)
{
    // Falls back to the last entry in the same way as the interpolation does.
    return Gfx2dAnimationGetEntry(a_pAnimation, a_pAnimation->m_iNext >= 0 ? a_pAnimation->m_iNext : a_pAnimation->m_iLast);
}

Gfx2dAnimationEntry* Gfx2dAnimationGetLastEntry(const Gfx2dAnimation* a_pAnimation)
{
    return Gfx2dAnimationGetEntry(a_pAnimation, a_pAnimation->m_iLast);
}

// Expects the animation chunk's header to be consumed already, as the body reader starts at the
// count.
Gfx2dAnimation* Gfx2dAnimationStreamRead(GfxStream* a_pStream)
{
    Gfx2dAnimation* a = Gfx2dAnimationCreate();
    if (!a)
        return nullptr;
    if (!Gfx2dAnimationStreamReadBody(a, a_pStream))
    {
        Gfx2dAnimationDestroy(a);
        return nullptr;
    }
    return a;
}

// On failure after the count check, the old contents are gone and the entries read so far remain,
// to be released by the animation's owner.
Gfx2dAnimation* Gfx2dAnimationStreamReadBody(Gfx2dAnimation* a_pAnimation, GfxStream* a_pStream, std::int32_t a_iTargets)
{
    std::uint32_t n = 0;
    if (!a_pAnimation || !GfxStreamReadExact(a_pStream, &n, 4))
        return nullptr;
    // Every entry holds its time and a keyframe chunk's header.
    if (n > 0x7FFFFFFF || std::uint64_t(n) * 16 > GfxStreamBytesLeft(a_pStream))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    if (!Gfx2dAnimationInit(a_pAnimation, std::int32_t(n)))
        return nullptr;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        Gfx2dAnimationEntry& e = Gfx2dEntries(a_pAnimation)[i];
        if (!GfxStreamReadExact(a_pStream, &e.m_fTime, 4) || !GfxStreamFindChunk(a_pStream, Gfx2dChunkKeyframe, nullptr, nullptr))
            return nullptr;
        auto* k = static_cast<Gfx2dKeyframe*>(Gfx2dAnimAlloc(Gfx2dAnimListKeyframes));
        if (!k)
            return nullptr;
        *k = {0, 0, nullptr};
        // The entry takes the keyframe after a full read, so a failed one is destroyed here and
        // not a second time with the animation.
        if (!Gfx2dKeyframeStreamReadBody(k, a_pStream, a_iTargets))
        {
            Gfx2dKeyframeDestroy(k);
            return nullptr;
        }
        e.m_pKeyframe = k;
        // Sets the positions as adding a keyframe does; with no entries they stay at -1.
        a_pAnimation->m_iNext = 0;
        if (a_pAnimation->m_iLast < 0 || e.m_fTime > Gfx2dEntries(a_pAnimation)[a_pAnimation->m_iLast].m_fTime)
            a_pAnimation->m_iLast = std::int32_t(i);
    }
    return a_pAnimation;
}

Gfx2dAnimation* Gfx2dAnimationStreamWrite(Gfx2dAnimation* a_pAnimation, GfxStream* a_pStream)
{
    // The header carries the size, so it is worked out first, and a 0 stops the write before any
    // byte goes out. An animation without entries has size 4 and is still written. A later failure
    // leaves a partial chunk in the stream.
    const std::uint32_t uSize = a_pAnimation ? Gfx2dAnimationStreamGetSize(a_pAnimation) : 0;
    if (uSize == 0 || !GfxStreamWriteChunkHeader(a_pStream, Gfx2dChunkAnimation, uSize, GfxLibraryVersion))
        return nullptr;
    const std::uint32_t n = std::uint32_t(Gfx2dEntryCount(a_pAnimation));
    if (!GfxStreamWriteWords(a_pStream, &n, 4))
        return nullptr;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const Gfx2dAnimationEntry& e = Gfx2dEntries(a_pAnimation)[i];
        if (!GfxStreamWriteWords(a_pStream, &e.m_fTime, 4) || !Gfx2dKeyframeStreamWrite(e.m_pKeyframe, a_pStream))
            return nullptr;
    }
    return a_pAnimation;
}

std::uint32_t Gfx2dAnimationStreamGetSize(const Gfx2dAnimation* a_pAnimation)
{
    std::uint64_t uSize = 4;
    for (std::int32_t i = 0, n = Gfx2dEntryCount(a_pAnimation); i < n; ++i)
    {
        const Gfx2dKeyframe* k = Gfx2dEntries(a_pAnimation)[i].m_pKeyframe;
        // Only compact keyframes can be written.
        if (!k || k->m_iExpanded)
            return 0;
        // Time, keyframe chunk header and body: bodies of 40 and 60 bytes give 4 + 56 + 76 = 136.
        // This animation's own header is not counted.
        uSize += 4 + 12 + std::uint64_t(Gfx2dKeyframeStreamGetSize(k));
    }
    // A sum too large for the 32-bit size field is reported as 0, like an animation that cannot be
    // written.
    return uSize > 0xFFFFFFF0u ? 0 : std::uint32_t(uSize);
}

// Speed, time and flags are not carried over: the destination ends up at speed 1 and time 0 with
// interpolation off. It is untouched if the source cannot be written, but loses its contents if
// reading fails later.
Gfx2dAnimation* Gfx2dAnimationCopy(Gfx2dAnimation* a_pDest, Gfx2dAnimation* a_pSource, void*, std::int32_t a_iTargets)
{
    if (!a_pDest || !a_pSource || a_pDest == a_pSource)
        return nullptr;
    GfxStream* pOut = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, nullptr);
    if (!pOut)
        return nullptr;
    const bool bWritten = Gfx2dAnimationStreamWrite(a_pSource, pOut) != nullptr;
    GfxStreamMemory oBytes{nullptr, 0};
    // Closing hands over the written bytes, so it happens even after a failed write and before
    // they are read.
    GfxStreamClose(pOut, &oBytes);
    Gfx2dAnimation* pResult = nullptr;
    if (bWritten)
    {
        if (GfxStream* pIn = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oBytes))
        {
            if (GfxStreamReadChunkHeader(pIn, nullptr, nullptr, nullptr, nullptr)
                && Gfx2dAnimationStreamReadBody(a_pDest, pIn, a_iTargets))
                pResult = a_pSource;
            GfxStreamClose(pIn, nullptr);
        }
    }
    // Freed after the reading stream is closed, on the failing paths too.
    GfxFree(oBytes.m_pBuffer);
    return pResult;
}

Gfx2dAnimation* Gfx2dAnimationClone(Gfx2dAnimation* a_pSource, void* a_pData)
{
    Gfx2dAnimation* a = Gfx2dAnimationCreate();
    // A null source makes the copy fail, so the new animation is destroyed and null returned.
    if (a && !Gfx2dAnimationCopy(a, a_pSource, a_pData))
    {
        Gfx2dAnimationDestroy(a);
        return nullptr;
    }
    return a;
}
