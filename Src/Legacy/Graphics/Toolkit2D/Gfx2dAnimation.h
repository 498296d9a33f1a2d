#pragma once

#include <cstdint>

// 2D animations: a timeline of keyframes (time, keyframe) with a play head.
// Moving the play head applies the keyframes it passes to a target list in
// order, so the list's states hold the values of the keyframes passed so
// far; interpolation then blends toward the keyframe ahead. Entries are
// walked in array order (kept in ascending time). Setting the time past
// either end clamps it and calls the global end callback with the overshoot
// in real time (0 at speed 0).
//
// Animation chunk (0x1A9): the keyframe count, then per entry its time and
// its keyframe chunk.

struct GfxArray;
struct GfxStream;
struct Gfx2dKeyframe;
struct Gfx2dTargetList;

struct Gfx2dAnimationEntry
{
    float m_fTime;
    Gfx2dKeyframe* m_pKeyframe; // owned
};

inline constexpr std::uint32_t Gfx2dAnimationInterpolates = 0x2;

struct Gfx2dAnimation
{
    GfxArray* m_pEntries; // of Gfx2dAnimationEntry
    float m_fSpeed;
    float m_fTime;
    std::uint32_t m_uFlags;
    // Entry positions: the last passed, the next to pass and the one with the
    // greatest time; -1 for none.
    std::int32_t m_iPrevious;
    std::int32_t m_iNext;
    std::int32_t m_iLast;
};

using Gfx2dAnimationEndFn = Gfx2dAnimation* (*)(Gfx2dAnimation* a_pAnimation, Gfx2dTargetList* a_pList, float a_fOvershoot);
using Gfx2dAnimationKeyframeFn = Gfx2dAnimation* (*)(Gfx2dAnimation* a_pAnimation, void* a_pData, Gfx2dKeyframe* a_pKeyframe,
                                                      float a_fTime, void* a_pUser);

Gfx2dAnimation* Gfx2dAnimationCreate();
// n entries (times 0, no keyframes) for the caller to fill; speed 1, time 0.
Gfx2dAnimation* Gfx2dAnimationInit(Gfx2dAnimation* a_pAnimation, std::int32_t a_iCount);
Gfx2dAnimation* Gfx2dAnimationDestroyContents(Gfx2dAnimation* a_pAnimation);
int Gfx2dAnimationDestroy(Gfx2dAnimation* a_pAnimation);
Gfx2dAnimation* Gfx2dAnimationAddKeyframe(Gfx2dAnimation* a_pAnimation, Gfx2dKeyframe* a_pKeyframe, float a_fTime);
Gfx2dAnimation* Gfx2dAnimationForAllKeyframes(Gfx2dAnimation* a_pAnimation, Gfx2dAnimationKeyframeFn a_pfnCallback, void* a_pData,
                                              void* a_pUser);
Gfx2dAnimation* Gfx2dAnimationSetTime(Gfx2dAnimation* a_pAnimation, Gfx2dTargetList* a_pList, float a_fTime);
Gfx2dAnimation* Gfx2dAnimationStep(Gfx2dAnimation* a_pAnimation, Gfx2dTargetList* a_pList, std::int32_t a_iCount);
// Keyframe k becomes the last passed (its keyframe and those before it
// applied in order); an index outside the entries changes nothing.
Gfx2dAnimation* Gfx2dAnimationGotoKeyframe(Gfx2dAnimation* a_pAnimation, Gfx2dTargetList* a_pList, std::int32_t a_iIndex);
Gfx2dAnimation* Gfx2dAnimationRewind(Gfx2dAnimation* a_pAnimation, Gfx2dTargetList* a_pList);
Gfx2dAnimation* Gfx2dAnimationAdvance(Gfx2dAnimation* a_pAnimation, Gfx2dTargetList* a_pList, float a_fDelta);
Gfx2dAnimation* Gfx2dAnimationSetSpeed(Gfx2dAnimation* a_pAnimation, float a_fSpeed);
Gfx2dAnimationEndFn Gfx2dAnimationSetEndCallback(Gfx2dAnimationEndFn a_pfnCallback);
Gfx2dAnimationEndFn Gfx2dAnimationGetEndCallback();
// Loops: a positive overshoot rewinds and plays on by it, a long one as one
// lap and the rest of the last lap (the end state of playing every lap).
Gfx2dAnimation* Gfx2dAnimationLoopCallback(Gfx2dAnimation* a_pAnimation, Gfx2dTargetList* a_pList, float a_fOvershoot);
Gfx2dAnimation* Gfx2dAnimationInterpolate(Gfx2dAnimation* a_pAnimation, Gfx2dTargetList* a_pList);
Gfx2dAnimation* Gfx2dAnimationCompactAll(Gfx2dAnimation* a_pAnimation, const Gfx2dTargetList* a_pList);
Gfx2dAnimation* Gfx2dAnimationExpandAll(Gfx2dAnimation* a_pAnimation, const Gfx2dTargetList* a_pList);
Gfx2dAnimation* Gfx2dAnimationSetInterpolate(Gfx2dAnimation* a_pAnimation, std::int32_t a_iOn);
std::int32_t Gfx2dAnimationGetInterpolate(const Gfx2dAnimation* a_pAnimation);
float Gfx2dAnimationGetTime(const Gfx2dAnimation* a_pAnimation);
std::int32_t Gfx2dAnimationGetKeyframeCount(const Gfx2dAnimation* a_pAnimation);
std::int32_t Gfx2dAnimationGetCurrentIndex(const Gfx2dAnimation* a_pAnimation);
std::int32_t Gfx2dAnimationGetNextIndex(const Gfx2dAnimation* a_pAnimation);
float Gfx2dAnimationGetCurrentKeyframeTime(const Gfx2dAnimation* a_pAnimation);
Gfx2dAnimationEntry* Gfx2dAnimationGetEntry(const Gfx2dAnimation* a_pAnimation, std::int32_t a_iIndex);
Gfx2dAnimationEntry* Gfx2dAnimationGetNextEntry(const Gfx2dAnimation* a_pAnimation);
Gfx2dAnimationEntry* Gfx2dAnimationGetLastEntry(const Gfx2dAnimation* a_pAnimation);
Gfx2dAnimation* Gfx2dAnimationStreamRead(GfxStream* a_pStream);
// With a_iTargets >= 0 the keyframes' indices must lie below it.
Gfx2dAnimation* Gfx2dAnimationStreamReadBody(Gfx2dAnimation* a_pAnimation, GfxStream* a_pStream, std::int32_t a_iTargets = -1);
Gfx2dAnimation* Gfx2dAnimationStreamWrite(Gfx2dAnimation* a_pAnimation, GfxStream* a_pStream);
std::uint32_t Gfx2dAnimationStreamGetSize(const Gfx2dAnimation* a_pAnimation);
// The destination's contents are replaced by the source's (through a memory
// stream); the source, or null.
Gfx2dAnimation* Gfx2dAnimationCopy(Gfx2dAnimation* a_pDest, Gfx2dAnimation* a_pSource, void* a_pData, std::int32_t a_iTargets = -1);
Gfx2dAnimation* Gfx2dAnimationClone(Gfx2dAnimation* a_pSource, void* a_pData);
