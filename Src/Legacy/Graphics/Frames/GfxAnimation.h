#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Graphics/Extensions/GfxQuat.h"

#include <cstdint>

// Keyframe animation. An animation holds, for a fixed number of nodes N, a
// time-sorted array of keys; an interpolator plays one animation and keeps an
// interpolated frame per node at its current time. What a key holds and how
// keys combine belongs to an interpolation scheme registered under a type id
// (at most 16 schemes; the standard rotation-translation scheme is type 1,
// registered by the hierarchy module; the compressed scheme is type 2).
//
// Key order: keys 0..N-1 are the first keys (time 0) of nodes 0..N-1, keys
// N..2N-1 their second keys, and every later key follows, in time order, the
// key of its node it replaces. Every key starts with a pointer to the
// previous key of its node (null for first keys) and its time; every
// interpolated frame starts with the node's two current keys.
//
// Sizes of keys and frames are the in-memory sizes (pointers are 8 bytes);
// streams keep the stored sizes of the 4-byte-pointer layout (standard keys
// 36 bytes, compressed keys 24, frames 36), and previous keys are stored as
// byte offsets in those units.
//
// Readers check every key chain (each key from 2N on names the newest earlier
// key of one node) and its times (finite, never going back), so advancing an
// animation that was read always ends.

struct GfxStream;
struct GfxAnimation;
struct GfxAnimInterpolator;

struct GfxAnimKeyHeader
{
    GfxAnimKeyHeader* m_pPrev;
    float m_fTime;
};

struct GfxAnimFrameHeader
{
    GfxAnimKeyHeader* m_pKey1; // at or before the current time
    GfxAnimKeyHeader* m_pKey2; // after it
};

using GfxAnimApplyFn = void (*)(GfxMatrix* a_pOut, const void* a_pFrame);
// b may be changed (a negative dot product negates its rotation in place).
using GfxAnimBlendFn = void (*)(void* a_pOut, void* a_pA, void* a_pB, float a_fFactor);
using GfxAnimInterpolateFn = void (*)(void* a_pOut, void* a_pKeyA, void* a_pKeyB, float a_fTime, void* a_pCustom,
                                      std::int32_t a_iNode);
using GfxAnimAddFn = void (*)(void* a_pOut, void* a_pA, void* a_pB);
using GfxAnimMulRecipFn = void (*)(void* a_pKey, const void* a_pStart);
using GfxAnimStreamReadFn = GfxAnimation* (*)(GfxStream* a_pStream, GfxAnimation* a_pAnimation);
using GfxAnimStreamWriteFn = const GfxAnimation* (*)(GfxStream* a_pStream, const GfxAnimation* a_pAnimation);
using GfxAnimStreamSizeFn = std::int32_t (*)(const GfxAnimation* a_pAnimation);
// Returning null clears the callback.
using GfxAnimCallbackFn = GfxAnimInterpolator* (*)(GfxAnimInterpolator* a_pInterpolator, void* a_pData);

struct GfxAnimScheme
{
    std::int32_t m_iType;
    std::int32_t m_iFrameSize; // interpolated frame, in memory (multiple of 8)
    std::int32_t m_iKeySize;   // animation key, in memory (multiple of 8)
    GfxAnimApplyFn m_pfnApply;
    GfxAnimBlendFn m_pfnBlend;
    GfxAnimInterpolateFn m_pfnInterpolate;
    GfxAnimAddFn m_pfnAdd;
    // The start is an interpolated frame of the scheme.
    GfxAnimMulRecipFn m_pfnMulRecip;
    GfxAnimStreamReadFn m_pfnStreamRead;
    GfxAnimStreamWriteFn m_pfnStreamWrite;
    // Stored bytes of all keys (and custom data). Readers call it before the
    // keys exist, so it depends on the key count alone.
    GfxAnimStreamSizeFn m_pfnStreamSize;
    std::int32_t m_iCustomSize;         // bytes of custom data per animation
};

struct GfxAnimation
{
    GfxAnimScheme* m_pScheme;
    std::int32_t m_iNumKeys;
    std::uint32_t m_uFlags; // stored and streamed, not interpreted
    float m_fDuration;      // seconds
    void* m_pKeys;          // the key array, after the record
    void* m_pCustom;        // after the keys; null without custom data
};

struct GfxAnimInterpolator
{
    GfxAnimation* m_pCurrentAnim;
    float m_fCurrentTime;
    void* m_pNextKey; // next key of the array not taken in yet; null: unknown (restart from 0)
    GfxAnimCallbackFn m_pfnAnimCallback;
    void* m_pAnimCallbackData;
    float m_fAnimCallbackTime; // -1 when created
    GfxAnimCallbackFn m_pfnLoopCallback;
    void* m_pLoopCallbackData;
    std::int32_t m_iMaxFrameSize;
    std::int32_t m_iFrameSize;
    std::int32_t m_iKeySize; // -1 when created
    std::int32_t m_iNumNodes;
    std::int32_t m_iIsSub;
    std::int32_t m_iFirstNode; // of the parent, for a sub-interpolator
    GfxAnimInterpolator* m_pParent; // itself when not a sub-interpolator
    GfxAnimApplyFn m_pfnApply;
    GfxAnimBlendFn m_pfnBlend;
    GfxAnimInterpolateFn m_pfnInterpolate;
    GfxAnimAddFn m_pfnAdd;
    // m_iNumNodes x m_iMaxFrameSize bytes of node frames follow; node i's
    // frame starts at i x m_iFrameSize.
};
static_assert(sizeof(GfxAnimInterpolator) % 8 == 0);

// The standard rotation-translation scheme (type 1).
struct GfxAnimKeyFrame
{
    GfxAnimKeyFrame* m_pPrev;
    float m_fTime;
    GfxQuat m_qRotation;
    GfxVector3 m_vTranslation;
};

struct GfxAnimInterpFrame
{
    GfxAnimKeyHeader* m_pKey1;
    GfxAnimKeyHeader* m_pKey2;
    GfxQuat m_qRotation;
    GfxVector3 m_vTranslation;
};

inline constexpr std::int32_t GfxAnimStandardType = 1;
inline constexpr std::int32_t GfxAnimCompressedType = 2;
inline constexpr std::uint32_t GfxAnimModuleId = 0x1B7;
inline constexpr std::uint32_t GfxChunkAnimation = 0x1B;
inline constexpr std::int32_t GfxAnimMaxSchemes = 16;
// Stored sizes of the standard scheme's keys and of every scheme's frames.
inline constexpr std::int32_t GfxAnimStoredKeyFrameSize = 36;
inline constexpr std::int32_t GfxAnimStoredFrameSize = 36;
// The in-memory frame size of a stored one (at least the standard frame's),
// and back.
std::int32_t GfxAnimFrameSizeFromStored(std::int32_t a_iStored);
std::int32_t GfxAnimFrameSizeToStored(std::int32_t a_iInMemory);

// Module: global extension 0x1B7 (no slot); its open makes the module's pool
// of 24-byte blocks, its close empties the scheme table. 1 or 0.
int GfxAnimModuleAttach();
void* GfxAnimModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxAnimModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void GfxAnimSetFreeListParams(std::uint32_t a_uBlocksPerPage, std::uint32_t a_uPagesToPrealloc);

// Copies the scheme in; 0 when 16 are registered or the id is taken.
int GfxAnimRegisterScheme(const GfxAnimScheme* a_pScheme);
GfxAnimScheme* GfxAnimFindScheme(std::int32_t a_iType);

// An animation of a_iNumKeys keys (not filled), or null: unknown scheme, a
// negative or too large key count, failed allocation.
GfxAnimation* GfxAnimationCreate(std::int32_t a_iType, std::int32_t a_iNumKeys, std::uint32_t a_uFlags, float a_fDuration);
int GfxAnimationDestroy(GfxAnimation* a_pAnimation);
// Index of the first key whose previous key is key 0 (N for the key order
// above); 0 when there is none.
std::int32_t GfxAnimationGetNumNodes(const GfxAnimation* a_pAnimation);
// Key i of the array.
void* GfxAnimationKey(const GfxAnimation* a_pAnimation, std::int32_t a_iIndex);
// 1 when the key array follows the key order above: a node count N with 2N
// keys or more, keys N..2N-1 naming the first keys, and each later key the
// newest earlier key of one node; every key time is finite and no key's time
// is below its previous key's. Readers refuse animations that fail it.
int GfxAnimationCheckKeys(const GfxAnimation* a_pAnimation);
// Chunk 0x1B, version 0x101: the scheme's stored key size plus 24 bytes.
std::uint32_t GfxAnimationStreamGetSize(const GfxAnimation* a_pAnimation);
const GfxAnimation* GfxAnimationStreamWrite(const GfxAnimation* a_pAnimation, GfxStream* a_pStream);
// Reads the chunk's content (the stream stands after the 0x1B header):
// versions up to 0x101 (0x100 has no flags word), keys checked as above.
// Null on failure (E_GFX_READ on short reads; unknown versions and schemes
// record nothing).
GfxAnimation* GfxAnimationStreamRead(GfxStream* a_pStream);
// Files of one animation chunk; 0 / null when the file cannot be opened or
// holds no animation.
int GfxAnimationWrite(const GfxAnimation* a_pAnimation, const char* a_pPath);
GfxAnimation* GfxAnimationRead(const char* a_pPath);
// Makes every key of the first a_iNumNodes nodes relative to the
// animation's frame of its node at a_fTime; 0 when the interpolator cannot be
// made or refuses the animation.
int GfxAnimationMakeDelta(GfxAnimation* a_pAnimation, std::int32_t a_iNumNodes, float a_fTime);

// Interpolators. The animation must outlive its use (no reference is held).
GfxAnimInterpolator* GfxAnimInterpolatorCreate(std::int32_t a_iNumNodes, std::int32_t a_iMaxFrameSize);
int GfxAnimInterpolatorDestroy(GfxAnimInterpolator* a_pInterpolator);
// Covers the parent's nodes a_iFirstNode .. a_iFirstNode + a_iNumNodes - 1
// (null when that range is not the parent's); a_iMaxFrameSize -1 takes the
// parent's maximum.
GfxAnimInterpolator* GfxAnimInterpolatorCreateSub(GfxAnimInterpolator* a_pParent, std::int32_t a_iFirstNode,
                                                  std::int32_t a_iNumNodes, std::int32_t a_iMaxFrameSize);
// Starts the animation at time 0. 0 (nothing changes) when its scheme's
// frames are larger than the interpolator's maximum or it has fewer than 2N
// keys for the interpolator's N nodes.
int GfxAnimInterpolatorSetCurrentAnim(GfxAnimInterpolator* a_pInterpolator, GfxAnimation* a_pAnimation);
// Advances (a delta of 0 or less does nothing), looping past the duration;
// the animation callback fires when its time is crossed, the loop callback
// when the animation looped. An animation whose duration is not above 0 or
// not finite holds the time at 0. 1.
int GfxAnimInterpolatorAddTime(GfxAnimInterpolator* a_pInterpolator, float a_fDelta);
// Goes back, wrapping below 0 to the duration and replaying forward. 1.
int GfxAnimInterpolatorSubTime(GfxAnimInterpolator* a_pInterpolator, float a_fDelta);
int GfxAnimInterpolatorSetCurrentTime(GfxAnimInterpolator* a_pInterpolator, float a_fTime);
GfxAnimInterpolator* GfxAnimInterpolatorSetAnimCallback(GfxAnimInterpolator* a_pInterpolator, GfxAnimCallbackFn a_pfnCallback,
                                                        float a_fTime, void* a_pData);
GfxAnimInterpolator* GfxAnimInterpolatorSetLoopCallback(GfxAnimInterpolator* a_pInterpolator, GfxAnimCallbackFn a_pfnCallback,
                                                        void* a_pData);
// Takes the four combining callbacks of a scheme and its frame size; 0 when
// the id is unknown or its frames are larger than the interpolator's maximum.
int GfxAnimInterpolatorSetKeyFrameCallbacks(GfxAnimInterpolator* a_pInterpolator, std::int32_t a_iType);
// Node i's interpolated frame.
void* GfxAnimInterpolatorGetFrame(const GfxAnimInterpolator* a_pInterpolator, std::int32_t a_iNode);
int GfxAnimInterpolatorCopy(GfxAnimInterpolator* a_pOut, const GfxAnimInterpolator* a_pIn);
int GfxAnimInterpolatorBlend(GfxAnimInterpolator* a_pOut, GfxAnimInterpolator* a_pIn1, GfxAnimInterpolator* a_pIn2,
                             float a_fFactor);
int GfxAnimInterpolatorAddTogether(GfxAnimInterpolator* a_pOut, GfxAnimInterpolator* a_pIn1, GfxAnimInterpolator* a_pIn2);
// Combinations where one side is a sub-interpolator of the other's nodes.
int GfxAnimInterpolatorBlendSub(GfxAnimInterpolator* a_pOut, GfxAnimInterpolator* a_pIn1, GfxAnimInterpolator* a_pIn2,
                                float a_fFactor);
int GfxAnimInterpolatorAddTogetherSub(GfxAnimInterpolator* a_pOut, GfxAnimInterpolator* a_pIn1, GfxAnimInterpolator* a_pIn2);

// The standard scheme's callbacks and its record.
void GfxAnimKeyFrameToMatrix(GfxMatrix* a_pOut, const void* a_pFrame);
void GfxAnimKeyFrameBlend(void* a_pOut, void* a_pA, void* a_pB, float a_fFactor);
void GfxAnimKeyFrameInterpolate(void* a_pOut, void* a_pKeyA, void* a_pKeyB, float a_fTime, void* a_pCustom,
                                std::int32_t a_iNode);
void GfxAnimKeyFrameAdd(void* a_pOut, void* a_pA, void* a_pB);
void GfxAnimKeyFrameMulRecip(void* a_pKey, const void* a_pStart);
GfxAnimation* GfxAnimKeyFrameStreamRead(GfxStream* a_pStream, GfxAnimation* a_pAnimation);
const GfxAnimation* GfxAnimKeyFrameStreamWrite(GfxStream* a_pStream, const GfxAnimation* a_pAnimation);
std::int32_t GfxAnimKeyFrameStreamGetSize(const GfxAnimation* a_pAnimation);
const GfxAnimScheme* GfxAnimKeyFrameScheme();

// Shared by the schemes: the interpolation factor between two key times (0
// when they are equal), and the slerp of two rotations with b taken as -b
// when a . b < 0 (a_bNegateInPlace: b itself is negated).
float GfxAnimKeyAlpha(float a_fTime, float a_fTimeA, float a_fTimeB);
GfxQuat GfxAnimSlerp(const GfxQuat& a_rA, GfxQuat& a_rB, float a_fAlpha, bool a_bNegateInPlace);
// Sets each key's previous key from its stored index (null unless it names
// an earlier key) and checks the chains; false (E_GFX_READ) on a broken one.
bool GfxAnimationLinkKeys(GfxAnimation* a_pAnimation, const std::int32_t* a_piPrevious);
