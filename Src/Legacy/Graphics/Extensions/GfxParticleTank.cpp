/*
 * Draws particles as quads through an ordinary atomic whose geometry holds four vertices for each
 * particle the tank can carry. Attaching reserves a pointer slot in the atomic and must come
 * first; creation then allocates the tank, its channel block and the geometry, and puts the tank's
 * render callback in front of the atomic's own. Callers lock a channel, write particle data and
 * unlock, which turns the locked bits into change bits. Each render expands the live particles
 * from the channels into the geometry, clears the change bits and draws, with the tank's blend
 * states set around the atomic's earlier callback.
 */
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Graphics/World/GfxMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr std::uint32_t GfxTankHint = GfxHintObject | GfxParticleTankId;
constexpr std::uint32_t GfxTankInterleavedHint = GfxHintObject;
// Four vertices a particle, at most 65535 vertices a geometry.
constexpr std::int32_t GfxTankMaxCapacity = 65535 / 4;
constexpr std::uint16_t GfxTankGeometryChangedTexCoords = 0x0010;
// Change bits that make GfxTankStreamSetup mark the geometry's prelit colours as changed;
// GfxTankTextureBits does the same for the texture coordinates.
constexpr std::uint32_t GfxTankColourBits = 0x42042;
constexpr std::uint32_t GfxTankTextureBits = 0x180180;
constexpr std::int32_t GfxTankStateSourceBlend = 10;
constexpr std::int32_t GfxTankStateDestBlend = 11;
constexpr std::int32_t GfxTankStateVertexAlpha = 12;

// The channels in block order, with their sizes.
constexpr std::uint32_t s_auGfxTankChannelBits[GfxTankChannelCount] = {GfxTankPosition, GfxTankMatrix,   GfxTankNormal,
                                                                       GfxTankSize,     GfxTankColour,   GfxTankCornerColours,
                                                                       GfxTankRotation, GfxTankTexRect,  GfxTankCornerTexCoords};
// Both tables share one order, and the expanders use the indices as literals: 0 position, 1
// matrix, 2 normal, 3 size, 4 colour, 5 corner colours, 6 rotation, 7 texture rectangle, 8 corner
// texture coordinates. Moving an entry means changing those literals too.
constexpr std::int32_t s_aiGfxTankChannelSizes[GfxTankChannelCount] = {12, 64, 12, 8, 4, 16, 4, 16, 32};

// Byte offset of the tank pointer inside an atomic. It stays negative until GfxParticleTankAttach
// succeeds, and the public functions test for that before they touch a slot.
std::int32_t s_iGfxTankAtomicOffset = -1;

// Returns a reference so that GfxParticleTankCreate can store through it as well as read. The
// offset must be registered already: with -1 this would address memory in front of the atomic.
GfxParticleTank*& GfxTankSlot(const GfxAtomic* a_pAtomic)
{
    auto* pBytes = const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(a_pAtomic));
    return *reinterpret_cast<GfxParticleTank**>(pBytes + s_iGfxTankAtomicOffset);
}

// Yields 0 when there is no engine or the device has no get callback, because iValue keeps its
// initial value.
std::intptr_t GfxTankGetState(std::int32_t a_iState)
{
    std::intptr_t iValue = 0;
    if (g_pGfxEngine && g_pGfxEngine->m_oDevice.m_pfnRenderStateGet)
        g_pGfxEngine->m_oDevice.m_pfnRenderStateGet(&iValue, nullptr, a_iState);
    return iValue;
}

// The device callback takes the value in its pointer argument, so the integer is cast to a pointer
// and not stored anywhere.
void GfxTankSetState(std::int32_t a_iState, std::intptr_t a_iValue)
{
    if (g_pGfxEngine && g_pGfxEngine->m_oDevice.m_pfnRenderStateSet)
        g_pGfxEngine->m_oDevice.m_pfnRenderStateSet(nullptr, reinterpret_cast<void*>(a_iValue), a_iState);
}

// Null without a geometry and also for a tank of capacity 0, whose material list stays empty.
GfxMaterial* GfxTankFirstMaterial(const GfxAtomic* a_pAtomic)
{
    const VoRovorive* pGeometry = a_pAtomic->m_pGeometry;
    return pGeometry && pGeometry->m_oMaterials.m_iCount > 0 ? pGeometry->m_oMaterials.m_ppMaterials[0] : nullptr;
}

// The pointer is cleared along with the release, so the material keeps no reference that has
// already been given up.
void GfxTankDropTexture(const GfxAtomic* a_pAtomic)
{
    if (GfxMaterial* pMaterial = GfxTankFirstMaterial(a_pAtomic))
    {
        GfxTextureRelease(pMaterial->m_pTexture);
        pMaterial->m_pTexture = nullptr;
    }
}

// A null slot is what marks an atomic as having no tank, so each new atomic must start with one.
void* GfxTankAtomicConstruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    *reinterpret_cast<GfxParticleTank**>(static_cast<unsigned char*>(a_pObject) + a_iOffset) = nullptr;
    return a_pObject;
}

// Runs when an atomic is destroyed and owns the cleanup of both the tank and its channel block.
// The texture goes first, while the geometry can still be reached through the atomic. Atomics
// without a tank pass straight through.
void* GfxTankAtomicDestruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    auto*& rTank = *reinterpret_cast<GfxParticleTank**>(static_cast<unsigned char*>(a_pObject) + a_iOffset);
    if (rTank)
    {
        GfxTankDropTexture(static_cast<GfxAtomic*>(a_pObject));
        GfxFree(rTank->m_pData);
        GfxFree(rTank);
        rTank = nullptr;
    }
    return a_pObject;
}

GfxVector3 GfxTankCombine(const GfxVector3& a_rP, float a_fA, const GfxVector3& a_rA, float a_fB, const GfxVector3& a_rB)
{
    return GfxVector3{a_rP.x + a_fA * a_rA.x + a_fB * a_rB.x, a_rP.y + a_fA * a_rA.y + a_fB * a_rB.y,
                      a_rP.z + a_fA * a_rA.z + a_fB * a_rB.z};
}

// Rotates the basis by an angle: R' = R cos a - U sin a, U' = U cos a + R sin a.
void GfxTankRotateBasis(GfxVector3* a_pRight, GfxVector3* a_pUp, float a_fAngle)
{
    const float fCos = std::cos(a_fAngle);
    const float fSin = std::sin(a_fAngle);
    // Both results need both old vectors, so copies are taken before either output is written. At
    // a quarter turn cos is 0 and sin is 1, which gives R' = -U and U' = R.
    const GfxVector3 vR = *a_pRight;
    const GfxVector3 vU = *a_pUp;
    *a_pRight = GfxVector3{vR.x * fCos - vU.x * fSin, vR.y * fCos - vU.y * fSin, vR.z * fCos - vU.z * fSin};
    *a_pUp = GfxVector3{vU.x * fCos + vR.x * fSin, vU.y * fCos + vR.y * fSin, vU.z * fCos + vR.z * fSin};
}

// Stepping by the channel's stride lets the same code read both layouts. With position and colour
// interleaved the stride is 16, so the colour of particle 3 lies at 12 + 3 * 16 = 60 bytes from
// the block's base; in separate arrays the stride is the entry size. The index isn't checked
// against the capacity.
template <typename T>
const T& GfxTankEntry(const GfxParticleTank* a_pTank, int a_iChannel, std::int32_t a_iIndex)
{
    const GfxTankChannel& rChannel = a_pTank->m_oChannels.m_aChannels[a_iChannel];
    return *reinterpret_cast<const T*>(static_cast<const unsigned char*>(rChannel.m_pData) + std::ptrdiff_t(a_iIndex) * rChannel.m_iStride);
}

// Quad i begins at vertex 4 * i, so with 12-byte positions quad 2 starts at byte 96. Callers index
// the four corners as a plain array, which holds only while the stride equals the element size, as
// GfxTankStreamSetup sets it.
GfxVector3* GfxTankQuadPositions(GfxTankVertexStreams* a_pStreams, std::int32_t a_iQuad)
{
    return reinterpret_cast<GfxVector3*>(static_cast<unsigned char*>(a_pStreams->m_oPositions.m_pData)
                                         + std::ptrdiff_t(a_iQuad) * 4 * a_pStreams->m_oPositions.m_iStride);
}

// Corners 0 to 3: P - hx R - hy U, P + hx R - hy U, P + hx R + hy U, P - hx R + hy U.
void GfxTankWriteQuad(GfxVector3* a_pCorners, const GfxVector3& a_rP, const GfxVector3& a_rR, const GfxVector3& a_rU, float a_fHx,
                      float a_fHy)
{
    a_pCorners[0] = GfxTankCombine(a_rP, -a_fHx, a_rR, -a_fHy, a_rU);
    a_pCorners[1] = GfxTankCombine(a_rP, a_fHx, a_rR, -a_fHy, a_rU);
    a_pCorners[2] = GfxTankCombine(a_rP, a_fHx, a_rR, a_fHy, a_rU);
    a_pCorners[3] = GfxTankCombine(a_rP, -a_fHx, a_rR, a_fHy, a_rU);
}

enum EGfxTankQuadSize
{
    GfxTankQuadFixed,
    GfxTankQuadSized,
};

// Camera-facing or fixed-orientation quads; optionally per-particle size
// and rotation, optionally shifted by the pivot.
template <bool Rotated, bool Sized, bool Pivot>
void GfxTankQuads(GfxTankVertexStreams* a_pStreams, const GfxParticleTank* a_pTank, std::int32_t a_iQuads)
{
    for (std::int32_t i = 0; i < a_iQuads; ++i)
    {
        // The shared basis is copied for each particle because the rotation works in place;
        // rotating the stream's own vectors would add every angle to the next particle's.
        GfxVector3 vR = a_pStreams->m_vRight;
        GfxVector3 vU = a_pStreams->m_vUp;
        if constexpr (Rotated)
            GfxTankRotateBasis(&vR, &vU, GfxTankEntry<float>(a_pTank, 6, i));
        // Corners are offset from the centre by half the size: a 2 by 1 particle gets half extents
        // 1 and 0.5. The tank's common size applies unless the size channel replaces it below.
        float fHx = 0.5f * a_pTank->m_afSize[0];
        float fHy = 0.5f * a_pTank->m_afSize[1];
        if constexpr (Sized)
        {
            const float* pfSize = &GfxTankEntry<float>(a_pTank, 3, i);
            fHx = 0.5f * pfSize[0];
            fHy = 0.5f * pfSize[1];
        }
        // The pivot moves the centre along the basis after rotation, so the offset turns with the
        // particle. It is measured in lengths of R and U and isn't scaled by the particle's size.
        GfxVector3 vP = GfxTankEntry<GfxVector3>(a_pTank, 0, i);
        if constexpr (Pivot)
            vP = GfxTankCombine(vP, a_pTank->m_fPivotX, vR, a_pTank->m_fPivotY, vU);
        GfxTankWriteQuad(GfxTankQuadPositions(a_pStreams, i), vP, vR, vU, fHx, fHy);
    }
}

// Quads of the particle matrices (the lengths of right and up carry the size).
template <bool Pivot>
void GfxTankMatrixQuads(GfxTankVertexStreams* a_pStreams, const GfxParticleTank* a_pTank, std::int32_t a_iQuads)
{
    // The pivot is multiplied by the unnormalised matrix rows, so here, unlike in GfxTankQuads, it
    // grows with the particle's size.
    for (std::int32_t i = 0; i < a_iQuads; ++i)
    {
        const GfxMatrix& rM = GfxTankEntry<GfxMatrix>(a_pTank, 1, i);
        GfxVector3 vP = rM.m_vPos;
        if constexpr (Pivot)
            vP = GfxTankCombine(vP, a_pTank->m_fPivotX, rM.m_vRight, a_pTank->m_fPivotY, rM.m_vUp);
        GfxVector3* pCorners = GfxTankQuadPositions(a_pStreams, i);
        // The positive right side comes first, the reverse of GfxTankWriteQuad. The camera basis
        // passed to that function has its right vector negated, so corner 0 lies on the side of
        // the positive right row in both cases and the texture corners agree.
        pCorners[0] = GfxTankCombine(vP, 0.5f, rM.m_vRight, -0.5f, rM.m_vUp);
        pCorners[1] = GfxTankCombine(vP, -0.5f, rM.m_vRight, -0.5f, rM.m_vUp);
        pCorners[2] = GfxTankCombine(vP, -0.5f, rM.m_vRight, 0.5f, rM.m_vUp);
        pCorners[3] = GfxTankCombine(vP, 0.5f, rM.m_vRight, 0.5f, rM.m_vUp);
    }
}

GfxTexCoords* GfxTankQuadTexCoords(GfxTankVertexStreams* a_pStreams, std::int32_t a_iQuad)
{
    return reinterpret_cast<GfxTexCoords*>(static_cast<unsigned char*>(a_pStreams->m_oTexCoords.m_pData)
                                           + std::ptrdiff_t(a_iQuad) * 4 * a_pStreams->m_oTexCoords.m_iStride);
}

// A rectangle (a, b, c, d) gives the corners (a, d), (c, d), (c, b), (a, b).
void GfxTankWriteRect(GfxTexCoords* a_pCorners, const float* a_pfRect)
{
    a_pCorners[0] = GfxTexCoords{a_pfRect[0], a_pfRect[3]};
    a_pCorners[1] = GfxTexCoords{a_pfRect[2], a_pfRect[3]};
    a_pCorners[2] = GfxTexCoords{a_pfRect[2], a_pfRect[1]};
    a_pCorners[3] = GfxTexCoords{a_pfRect[0], a_pfRect[1]};
}

// Whole takes the values from the tank for every quad, otherwise they come from the particle's
// channel entry. Rect reads four floats and spreads them over the corners; without it eight floats
// are read as four coordinate pairs.
template <bool Whole, bool Rect>
void GfxTankTexCoords(GfxTankVertexStreams* a_pStreams, const GfxParticleTank* a_pTank, std::int32_t a_iQuads)
{
    if (!a_pStreams->m_iTexCoords)
        return;
    for (std::int32_t i = 0; i < a_iQuads; ++i)
    {
        // Only the chosen branch is evaluated, so a whole-tank expander never reads a channel that
        // the format may not have allocated.
        const float* pfValues = Whole ? a_pTank->m_afTexValues : &GfxTankEntry<float>(a_pTank, Rect ? 7 : 8, i);
        GfxTexCoords* pCorners = GfxTankQuadTexCoords(a_pStreams, i);
        if constexpr (Rect)
            GfxTankWriteRect(pCorners, pfValues);
        else
            for (int c = 0; c < 4; ++c)
                pCorners[c] = GfxTexCoords{pfValues[2 * c], pfValues[2 * c + 1]};
    }
}

// Lets the update call the pointer without a null test. The coordinates written by
// GfxTankBuildGeometry then stay in place.
void GfxTankNoTexCoords(GfxTankVertexStreams*, const GfxParticleTank*, std::int32_t) {}

// Colours: 0 one per particle, 1 corners per particle, 2 whole-tank corners, 3 whole-tank colour.
template <int Kind>
void GfxTankColours(GfxTankVertexStreams* a_pStreams, const GfxParticleTank* a_pTank, std::int32_t a_iQuads)
{
    // A geometry without prelit colours has no array to write to; the stream's flag says so.
    if (!a_pStreams->m_iColours)
        return;
    for (std::int32_t i = 0; i < a_iQuads; ++i)
    {
        auto* pCorners = reinterpret_cast<GfxRGBA*>(static_cast<unsigned char*>(a_pStreams->m_oColours.m_pData)
                                                    + std::ptrdiff_t(i) * 4 * a_pStreams->m_oColours.m_iStride);
        for (int c = 0; c < 4; ++c)
        {
            // Kinds 0 and 1 index the particle's channel entry, kinds 2 and 3 use tank fields that
            // are the same for each quad. Kind 1 treats the 16-byte entry as four consecutive
            // colours, one per corner.
            if constexpr (Kind == 0)
                pCorners[c] = GfxTankEntry<GfxRGBA>(a_pTank, 4, i);
            else if constexpr (Kind == 1)
                pCorners[c] = (&GfxTankEntry<GfxRGBA>(a_pTank, 5, i))[c];
            else if constexpr (Kind == 2)
                pCorners[c] = a_pTank->m_aoCornerColours[c];
            else
                pCorners[c] = a_pTank->m_oColour;
        }
    }
}

// The single normal of a particle is repeated on its four corners, since the geometry stores
// normals per vertex.
void GfxTankNormals(GfxTankVertexStreams* a_pStreams, const GfxParticleTank* a_pTank, std::int32_t a_iQuads)
{
    if (!a_pStreams->m_iNormals)
        return;
    for (std::int32_t i = 0; i < a_iQuads; ++i)
    {
        auto* pCorners = reinterpret_cast<GfxVector3*>(static_cast<unsigned char*>(a_pStreams->m_oNormals.m_pData)
                                                       + std::ptrdiff_t(i) * 4 * a_pStreams->m_oNormals.m_iStride);
        for (int c = 0; c < 4; ++c)
            pCorners[c] = GfxTankEntry<GfxVector3>(a_pTank, 2, i);
    }
}

// Keeps the normals from the geometry's construction, if it has any.
void GfxTankNoNormals(GfxTankVertexStreams*, const GfxParticleTank*, std::int32_t) {}

void GfxTankFinish(GfxAtomic* a_pAtomic)
{
    if (a_pAtomic->m_pGeometry)
        GfxGeometryBuildMeshes(a_pAtomic->m_pGeometry);
}

// Parks the quads from a_iFrom to the capacity.
void GfxTankPark(GfxAtomic* a_pAtomic, const GfxParticleTank* a_pTank, std::int32_t a_iFrom)
{
    // The triangles cover the full capacity whatever the live count is, so leftover quads would
    // still be drawn at their old places. Giving all four corners one point leaves them without
    // area. With capacity 10 and 3 live particles, vertices 12 to 39 are parked.
    VoRovorive* pGeometry = a_pAtomic->m_pGeometry;
    if (!pGeometry || !pGeometry->m_pMorphTargets || !pGeometry->m_pMorphTargets[0].m_pVertices)
        return;
    GfxVector3* pVertices = pGeometry->m_pMorphTargets[0].m_pVertices;
    const std::int32_t iEnd = std::min(4 * a_pTank->m_iCapacity, pGeometry->m_iVertexCount);
    for (std::int32_t v = std::max(0, 4 * a_iFrom); v < iEnd; ++v)
        pVertices[v] = GfxVector3{GfxTankParked, GfxTankParked, GfxTankParked};
}

// The camera's basis: R the negated right row, U the up row of the current
// camera frame's world matrix (the identity's without a camera).
void GfxTankCameraBasis(GfxVector3* a_pRight, GfxVector3* a_pUp)
{
    GfxMatrix oIdentity;
    GfxMatrixSetIdentity(&oIdentity);
    const GfxMatrix* pWorld = &oIdentity;
    if (GfxCamera* pCamera = GfxCameraGetCurrent())
        if (GfxFrame* pFrame = GfxCameraGetFrame(pCamera))
            pWorld = GfxFrameGetWorldMatrix(pFrame);
    *a_pRight = GfxVector3{-pWorld->m_vRight.x, -pWorld->m_vRight.y, -pWorld->m_vRight.z};
    *a_pUp = pWorld->m_vUp;
}

// Points the streams straight at the geometry's arrays and prepares the basis the position
// expanders use. The geometry and its first morph target must exist, which GfxTankUpdateInstance
// has checked by then.
void GfxTankStreamSetup(GfxTankVertexStreams* a_pStreams, GfxAtomic* a_pAtomic, GfxParticleTank* a_pTank, std::int32_t a_iQuads,
                        std::uint32_t a_uChanged)
{
    // GfxTankUpdateInstance parks by the live count itself and removes this bit before calling,
    // because the quad count it passes may be the full capacity.
    if (a_uChanged & GfxTankChangedCount)
        GfxTankPark(a_pAtomic, a_pTank, a_iQuads);
    const std::uint32_t uFormat = a_pTank->m_oChannels.m_uFormat;
    // A whole-tank orientation replaces the camera basis completely, and the whole-tank rotation
    // then has no effect. Otherwise that rotation is applied once here, so the loop over the
    // particles needs no angle.
    if (uFormat & GfxTankWholeOrientation)
    {
        a_pStreams->m_vRight = a_pTank->m_oMatrix.m_vRight;
        a_pStreams->m_vUp = a_pTank->m_oMatrix.m_vUp;
    }
    else
    {
        GfxTankCameraBasis(&a_pStreams->m_vRight, &a_pStreams->m_vUp);
        if (uFormat & GfxTankWholeRotation)
            GfxTankRotateBasis(&a_pStreams->m_vRight, &a_pStreams->m_vUp, a_pTank->m_fRotation);
    }
    VoRovorive* pGeometry = a_pAtomic->m_pGeometry;
    const GfxMorphTarget& rTarget = pGeometry->m_pMorphTargets[0];
    // A zero flag records a missing array, and the matching expander returns early on it. The
    // strides are those of tightly packed vertices.
    a_pStreams->m_iPositions = 1;
    a_pStreams->m_oPositions = GfxTankChannel{rTarget.m_pVertices, 12};
    a_pStreams->m_iNormals = rTarget.m_pNormals ? 1 : 0;
    a_pStreams->m_oNormals = GfxTankChannel{rTarget.m_pNormals, 12};
    a_pStreams->m_iColours = pGeometry->m_pPreLit ? 1 : 0;
    a_pStreams->m_oColours = GfxTankChannel{pGeometry->m_pPreLit, 4};
    a_pStreams->m_iTexCoords = pGeometry->m_apTexCoords[0] ? 1 : 0;
    a_pStreams->m_oTexCoords = GfxTankChannel{pGeometry->m_apTexCoords[0], 8};
    // Positions are marked on every update because camera-facing quads move with the camera even
    // when no particle changed. The other arrays are marked only when their change bits are set.
    std::uint16_t uChanged = GfxGeometryChangedPositions;
    if (a_uChanged & GfxTankColourBits)
        uChanged |= GfxGeometryChangedPreLit;
    if (a_uChanged & GfxTankTextureBits)
        uChanged |= GfxTankGeometryChangedTexCoords;
    if (a_uChanged & GfxTankNormal)
        uChanged |= GfxGeometryChangedNormals;
    // Bits are added to those already there, so changes the geometry has still pending aren't
    // lost.
    pGeometry->m_uChanged = std::uint16_t(pGeometry->m_uChanged | uChanged);
}

void GfxTankUpdateInstance(GfxAtomic* a_pAtomic, GfxTankChannelBlock*, std::int32_t a_iCount, std::uint32_t a_uChanged)
{
    GfxParticleTank* pTank = GfxParticleTankGet(a_pAtomic);
    if (!pTank || !a_pAtomic->m_pGeometry || !a_pAtomic->m_pGeometry->m_pMorphTargets)
        return;
    // The caller's count can't exceed the allocated channels and vertices: it is forced into the
    // range from 0 to the capacity.
    const std::int32_t iCount = std::clamp(a_iCount, 0, pTank->m_iCapacity);
    if (a_uChanged & GfxTankChangedCount)
        GfxTankPark(a_pAtomic, pTank, iCount);
    // When a whole-tank value changed, the unused quads receive it too, so a later rise in the
    // count finds them filled. With capacity 100 and 10 live particles, colours and texture
    // coordinates are then written for 100 quads but positions for 10, which leaves the parked
    // quads parked.
    const std::int32_t iQuads = (a_uChanged & GfxTankWholeBits) ? pTank->m_iCapacity : iCount;
    GfxTankVertexStreams oStreams{};
    // The setup has to run first, since it fills the streams the four expanders write through, and
    // the finish callback comes last, once the vertex data is complete.
    pTank->m_pfnStreamSetup(&oStreams, a_pAtomic, pTank, iQuads, a_uChanged & ~GfxTankChangedCount);
    pTank->m_pfnPositions(&oStreams, pTank, iCount);
    pTank->m_pfnTexCoords(&oStreams, pTank, iQuads);
    pTank->m_pfnColours(&oStreams, pTank, iQuads);
    pTank->m_pfnNormals(&oStreams, pTank, iQuads);
    pTank->m_pfnFinish(a_pAtomic);
}

// The default draw: the tank's blend states around the atomic's own render.
int GfxTankDraw(GfxAtomic* a_pAtomic, GfxTankChannelBlock*, std::int32_t)
{
    GfxParticleTank* pTank = GfxParticleTankGet(a_pAtomic);
    // Returning 1 tells GfxParticleTankRender that nothing was drawn, and it then calls the
    // atomic's earlier callback itself, without the tank's blend states.
    if (!pTank || pTank->m_iVertexAlpha == 0)
        return 1;
    // The blend states belong to the device and not to the tank, so the current ones are kept and
    // put back after the draw.
    const std::intptr_t iSavedDest = GfxTankGetState(GfxTankStateDestBlend);
    const std::intptr_t iSavedSource = GfxTankGetState(GfxTankStateSourceBlend);
    GfxTankSetState(GfxTankStateDestBlend, pTank->m_iDestBlend);
    GfxTankSetState(GfxTankStateSourceBlend, pTank->m_iSourceBlend);
    GfxFrame* pFrame = GfxAtomicGetFrame(a_pAtomic);
    const bool bWorldSpace = (pTank->m_oChannels.m_uFormat & GfxTankMatrix) && pFrame;
    if (bWorldSpace)
    {
        // The particles are in world space already: draw with an identity
        // world matrix that no hierarchy update replaces meanwhile.
        GfxMatrixSetIdentity(&pFrame->m_oWorld);
        pFrame->m_oWorld.m_uFlags = GfxMatrixTypeMask;
        pFrame->m_pRoot->m_oObject.m_uPrivateFlags = std::uint8_t(pFrame->m_oObject.m_uPrivateFlags & ~GfxFrameRootMatrices);
        GfxBoundsChanged();
    }
    if (pTank->m_pfnPreviousRender)
        pTank->m_pfnPreviousRender(a_pAtomic);
    if (bWorldSpace)
    {
        // The identity must not outlive this draw. Marking the frame dirty and asking for its
        // world matrix at once brings the real one back; the returned pointer isn't needed.
        GfxFrameMarkDirty(pFrame);
        GfxFrameGetWorldMatrix(pFrame);
    }
    GfxTankSetState(GfxTankStateDestBlend, iSavedDest);
    GfxTankSetState(GfxTankStateSourceBlend, iSavedSource);
    return 0;
}

void GfxTankChooseInstancing(GfxParticleTank* a_pTank, std::uint32_t a_uFormat)
{
    // The format is resolved once, at creation, into function pointers, so updates don't test it
    // for each particle. The order of the tests is the priority: the matrix wins over the
    // whole-tank orientation, which wins over rotation and size. With a whole-tank orientation the
    // quads take the tank's common size and no particle angle.
    const bool bPivot = (a_uFormat & GfxTankPivot) != 0;
    GfxTankExpandFn pfnPositions = nullptr;
    if (a_uFormat & GfxTankMatrix)
        pfnPositions = bPivot ? &GfxTankMatrixQuads<true> : &GfxTankMatrixQuads<false>;
    else if (a_uFormat & GfxTankWholeOrientation)
        pfnPositions = bPivot ? &GfxTankQuads<false, false, true> : &GfxTankQuads<false, false, false>;
    else if ((a_uFormat & GfxTankRotation) && (a_uFormat & GfxTankSize))
        pfnPositions = bPivot ? &GfxTankQuads<true, true, true> : &GfxTankQuads<true, true, false>;
    else if (a_uFormat & GfxTankRotation)
        pfnPositions = bPivot ? &GfxTankQuads<true, false, true> : &GfxTankQuads<true, false, false>;
    else if (a_uFormat & GfxTankSize)
        pfnPositions = bPivot ? &GfxTankQuads<false, true, true> : &GfxTankQuads<false, true, false>;
    else
        pfnPositions = bPivot ? &GfxTankQuads<false, false, true> : &GfxTankQuads<false, false, false>;
    a_pTank->m_pfnPositions = pfnPositions;
    // Per-particle sources are tested before whole-tank ones, and a rectangle before corner
    // coordinates. A format with none of them leaves the coordinates alone.
    if (a_uFormat & GfxTankTexRect)
        a_pTank->m_pfnTexCoords = &GfxTankTexCoords<false, true>;
    else if (a_uFormat & GfxTankCornerTexCoords)
        a_pTank->m_pfnTexCoords = &GfxTankTexCoords<false, false>;
    else if (a_uFormat & GfxTankWholeTexRect)
        a_pTank->m_pfnTexCoords = &GfxTankTexCoords<true, true>;
    else if (a_uFormat & GfxTankWholeCornerTexCoords)
        a_pTank->m_pfnTexCoords = &GfxTankTexCoords<true, false>;
    else
        a_pTank->m_pfnTexCoords = &GfxTankNoTexCoords;
    // Unlike the texture coordinates, colours always get an expander: without a colour bit every
    // corner receives the tank's single colour.
    if (a_uFormat & GfxTankColour)
        a_pTank->m_pfnColours = &GfxTankColours<0>;
    else if (a_uFormat & GfxTankCornerColours)
        a_pTank->m_pfnColours = &GfxTankColours<1>;
    else if (a_uFormat & GfxTankWholeCornerColours)
        a_pTank->m_pfnColours = &GfxTankColours<2>;
    else
        a_pTank->m_pfnColours = &GfxTankColours<3>;
    a_pTank->m_pfnNormals = (a_uFormat & GfxTankNormal) ? &GfxTankNormals : &GfxTankNoNormals;
    a_pTank->m_pfnStreamSetup = &GfxTankStreamSetup;
    a_pTank->m_pfnFinish = &GfxTankFinish;
}

// The default create-instance: a geometry of 4N vertices and 2N triangles.
int GfxTankBuildGeometry(GfxAtomic* a_pAtomic, GfxTankChannelBlock*, std::int32_t a_iCapacity, std::uint32_t a_uFormat, std::int32_t)
{
    // Finds the tank through the atomic's slot, so the slot must be filled before this callback
    // runs. Returns 1 on success and 0 on failure.
    GfxParticleTank* pTank = GfxParticleTankGet(a_pAtomic);
    if (!pTank || a_iCapacity < 0 || a_iCapacity > GfxTankMaxCapacity)
        return 0;
    std::uint32_t uFlags = 14;
    if (a_uFormat & GfxTankNormal)
        uFlags = (a_uFormat & (GfxTankColour | GfxTankCornerColours | GfxTankWholeCornerColours)) ? 126 : 118;
    VoRovorive* pGeometry = GfxGeometryCreate(4 * a_iCapacity, 2 * a_iCapacity, uFlags);
    if (!pGeometry)
        return 0;
    GfxMaterial* pMaterial = GfxMaterialCreate();
    if (!pMaterial)
    {
        GfxGeometryDestroy(pGeometry);
        return 0;
    }
    pMaterial->m_oSurface = GfxSurfaceProperties{0.3f, 1.0f, 1.0f};
    // A tank of capacity 0 has no triangles to refer to a material, so none is appended and the
    // index stays 0. A negative index means the append failed, and both new objects are given up.
    const std::int32_t iMaterial = a_iCapacity > 0 ? GfxMaterialListAppend(&pGeometry->m_oMaterials, pMaterial) : 0;
    if (iMaterial < 0)
    {
        GfxMaterialDestroy(pMaterial);
        GfxGeometryDestroy(pGeometry);
        return 0;
    }
    const GfxMorphTarget& rTarget = pGeometry->m_pMorphTargets[0];
    // Default texture coordinates in the same corner order the position expanders use; they remain
    // in force when the format has no texture coordinates.
    constexpr GfxTexCoords aCorners[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    for (std::int32_t i = 0; i < a_iCapacity; ++i)
    {
        for (std::int32_t c = 0; c < 4; ++c)
        {
            const std::int32_t v = 4 * i + c;
            rTarget.m_pVertices[v] = GfxVector3{0.0f, 0.0f, 0.0f};
            if (rTarget.m_pNormals)
                rTarget.m_pNormals[v] = GfxVector3{1.0f, 0.0f, 0.0f};
            if (pGeometry->m_apTexCoords[0])
                pGeometry->m_apTexCoords[0][v] = aCorners[c];
            if (pGeometry->m_pPreLit)
                pGeometry->m_pPreLit[v] = GfxRGBA{0, 0, 0, 255};
        }
        // Both triangles of a quad share corners 0 and 2. Particle 2 owns vertices 8 to 11 and
        // gets (10, 9, 8) and (11, 10, 8). The capacity limit keeps these sums within 16 bits: the
        // last possible particle starts at 65528.
        const auto uBase = std::uint16_t(4 * i);
        pGeometry->m_pTriangles[2 * i] = GfxTriangle{{std::uint16_t(uBase + 2), std::uint16_t(uBase + 1), uBase}, std::uint16_t(iMaterial)};
        pGeometry->m_pTriangles[2 * i + 1] = GfxTriangle{{std::uint16_t(uBase + 3), std::uint16_t(uBase + 2), uBase}, std::uint16_t(iMaterial)};
    }
    GfxMorphTarget* pTarget = &pGeometry->m_pMorphTargets[0];
    GfxSphere oSphere{};
    GfxMorphTargetCalcBoundingSphere(pTarget, &oSphere);
    // All vertices still lie at the origin, so the computed radius says nothing about the
    // particles and is replaced by 1.
    oSphere.m_fRadius = 1.0f;
    pTarget->m_oSphere = oSphere;
    const bool bBuilt = GfxGeometryBuildMeshes(pGeometry) && GfxAtomicSetGeometry(a_pAtomic, pGeometry);
    // Done on success and failure alike: this gives up the references from creation, while the
    // atomic and the material list hold their own.
    GfxGeometryDestroy(pGeometry);
    GfxMaterialDestroy(pMaterial);
    if (!bBuilt)
        return 0;
    GfxTankChooseInstancing(pTank, a_uFormat);
    return 1;
}

// The built-in channel allocation, 16-byte aligned; null when it cannot be made.
void* GfxTankAllocateChannels(GfxTankChannelBlock* a_pBlock, std::int32_t a_iCapacity, std::uint32_t a_uFormat)
{
    const std::size_t uCapacity = std::size_t(a_iCapacity);
    std::int32_t iPresent = 0;
    void* pBlock = nullptr;
    if (a_uFormat & GfxTankInterleaved)
    {
        // One record holds an entry of each present channel, and its size is the stride they
        // share. Position, size and colour give 12 + 8 + 4 = 24, with offsets 0, 12 and 20.
        std::int32_t iRecord = 0;
        for (int c = 0; c < GfxTankChannelCount; ++c)
            if (a_uFormat & s_auGfxTankChannelBits[c])
                iRecord += s_aiGfxTankChannelSizes[c];
        // The 16 extra bytes leave room to move the base up to an aligned address. They also keep
        // the request above zero for a capacity of 0.
        pBlock = GfxMalloc(uCapacity * std::size_t(iRecord) + 16, GfxTankInterleavedHint);
        if (!pBlock)
            return nullptr;
        // Rounds up to a multiple of 16, so an address ending in 0x09 moves on to 0x10 and an
        // aligned one stays. Only the first record is sure to be aligned; later ones depend on the
        // record size.
        auto* pBase = reinterpret_cast<unsigned char*>((reinterpret_cast<std::uintptr_t>(pBlock) + 15) & ~std::uintptr_t(15));
        std::int32_t iOffset = 0;
        for (int c = 0; c < GfxTankChannelCount; ++c)
        {
            if (!(a_uFormat & s_auGfxTankChannelBits[c]))
                continue;
            a_pBlock->m_aChannels[c] = GfxTankChannel{pBase + iOffset, iRecord};
            iOffset += s_aiGfxTankChannelSizes[c];
            ++iPresent;
        }
        // A value other than 0 marks the interleaved layout, and GfxGetTypedArray reports it as
        // the stride.
        a_pBlock->m_iCommonStride = iRecord;
    }
    else
    {
        // Each channel gets four spare entries and is padded to 16 bytes so that the next one
        // starts aligned. Ten particles need 14 * 12 = 168 bytes for positions, rounded to 176.
        std::size_t uTotal = 16;
        for (int c = 0; c < GfxTankChannelCount; ++c)
            if (a_uFormat & s_auGfxTankChannelBits[c])
                uTotal += ((uCapacity + 4) * std::size_t(s_aiGfxTankChannelSizes[c]) + 15) & ~std::size_t(15);
        pBlock = GfxMalloc(uTotal, GfxTankHint);
        if (!pBlock)
            return nullptr;
        auto* pBase = reinterpret_cast<unsigned char*>((reinterpret_cast<std::uintptr_t>(pBlock) + 15) & ~std::uintptr_t(15));
        for (int c = 0; c < GfxTankChannelCount; ++c)
        {
            if (!(a_uFormat & s_auGfxTankChannelBits[c]))
                continue;
            a_pBlock->m_aChannels[c] = GfxTankChannel{pBase, s_aiGfxTankChannelSizes[c]};
            // This step must stay the same expression as in the size loop above, or the last
            // channels would run past the allocation.
            pBase += ((uCapacity + 4) * std::size_t(s_aiGfxTankChannelSizes[c]) + 15) & ~std::size_t(15);
            ++iPresent;
        }
        a_pBlock->m_iCommonStride = 0;
    }
    a_pBlock->m_iChannelCount = iPresent;
    // The unaligned address is returned because that is the one GfxFree needs; the aligned base
    // lives on only in the channel pointers.
    return pBlock;
}
} // namespace

// Expects exactly one channel bit. A combination of bits, or a whole-tank bit, matches no entry
// and gives -1.
int GfxTankChannelIndex(std::uint32_t a_uChannel)
{
    for (int c = 0; c < GfxTankChannelCount; ++c)
        if (s_auGfxTankChannelBits[c] == a_uChannel)
            return c;
    return -1;
}

// Has to succeed before the first tank is created, because the slot is part of the atomic's own
// memory. Returns 1 on success and 0 on failure.
int GfxParticleTankAttach()
{
    if (GfxEngineRegisterModule(4, GfxParticleTankId, nullptr, nullptr) < 0)
        return 0;
    s_iGfxTankAtomicOffset = GfxAtomicRegisterExtension(sizeof(GfxParticleTank*), GfxParticleTankId, &GfxTankAtomicConstruct,
                                                        &GfxTankAtomicDestruct, nullptr);
    return s_iGfxTankAtomicOffset < 0 ? 0 : 1;
}

std::uint32_t GfxParticleTankFormat(std::uint32_t a_uRequested)
{
    std::uint32_t uFormat = a_uRequested;
    // A matrix already carries position, size and rotation, so those channels would only waste
    // memory. Without a matrix a position is required and is added when not requested.
    if (uFormat & GfxTankMatrix)
        uFormat &= ~(GfxTankPosition | GfxTankSize | GfxTankRotation);
    else if (!(uFormat & GfxTankPosition))
        uFormat |= GfxTankPosition;
    // Of a per-particle channel and its whole-tank counterpart the per-particle one stays.
    constexpr std::uint32_t aauPairs[][2] = {{GfxTankRotation, GfxTankWholeRotation},
                                             {GfxTankCornerColours, GfxTankWholeCornerColours},
                                             {GfxTankTexRect, GfxTankWholeTexRect},
                                             {GfxTankCornerTexCoords, GfxTankWholeCornerTexCoords},
                                             {GfxTankMatrix, GfxTankWholeOrientation}};
    // Requesting a matrix, sizes and a whole-tank orientation therefore ends as the matrix alone,
    // in separate arrays if no layout was named.
    for (const auto& rPair : aauPairs)
        if ((uFormat & rPair[0]) && (uFormat & rPair[1]))
            uFormat &= ~rPair[1];
    if (!(uFormat & (GfxTankSeparate | GfxTankInterleaved)))
        uFormat |= GfxTankSeparate;
    return uFormat;
}

// Null for a null atomic, before attachment and for atomics without a tank, so callers need just
// this one test.
GfxParticleTank* GfxParticleTankGet(const GfxAtomic* a_pAtomic)
{
    return a_pAtomic && s_iGfxTankAtomicOffset >= 0 ? GfxTankSlot(a_pAtomic) : nullptr;
}

int GfxParticleTankExists(const GfxAtomic* a_pAtomic)
{
    return GfxParticleTankGet(a_pAtomic) ? 1 : 0;
}

GfxAtomic* GfxParticleTankCreate(std::int32_t a_iCapacity, std::uint32_t a_uFormat, std::int32_t a_iUser)
{
    if (s_iGfxTankAtomicOffset < 0)
    {
        GfxErrorSetCode(E_GFX_PLUGINNOTINIT);
        return nullptr;
    }
    // Four vertices a particle must stay within 16-bit indices.
    if (a_iCapacity < 0 || a_iCapacity > GfxTankMaxCapacity)
    {
        GfxErrorSetCode(E_GFX_RANGE);
        return nullptr;
    }
    GfxAtomic* pAtomic = GfxAtomicCreate();
    if (!pAtomic)
        return nullptr;
    auto* pTank = static_cast<GfxParticleTank*>(GfxMalloc(sizeof(GfxParticleTank), GfxTankHint));
    if (!pTank)
    {
        // The slot is still null at this point, so destroying the atomic finds no tank to free.
        GfxAtomicDestroy(pAtomic);
        return nullptr;
    }
    // Zeroing also sets the live count to 0, so a new tank draws nothing until a count is stored.
    std::memset(static_cast<void*>(pTank), 0, sizeof(GfxParticleTank));
    // The earlier callback is saved before it is replaced, since the tank still draws through it.
    pTank->m_pfnPreviousRender = pAtomic->m_pfnRender;
    pAtomic->m_pfnRender = &GfxParticleTankRender;
    pTank->m_iCapacity = a_iCapacity;
    pTank->m_oChannels.m_uFormat = a_uFormat;
    pTank->m_iUser = a_iUser;
    // With every bit set, the first update parks the unused quads and marks all vertex data as
    // changed.
    pTank->m_uChanged = 0xFFFFFFFFu;
    // Must precede the create-instance call, which looks the tank up through the slot. From here
    // on the atomic owns the tank, so destroying the atomic is enough to clean up after a failure.
    GfxTankSlot(pAtomic) = pTank;
    pTank->m_pfnCreateInstance = &GfxTankBuildGeometry;
    pTank->m_pfnUpdateInstance = &GfxTankUpdateInstance;
    pTank->m_pfnRender = &GfxTankDraw;
    pTank->m_pData = pTank->m_pfnAllocate ? pTank->m_pfnAllocate(&pTank->m_oChannels, a_iCapacity, a_uFormat, a_iUser)
                                          : GfxTankAllocateChannels(&pTank->m_oChannels, a_iCapacity, a_uFormat);
    if (!pTank->m_pData || pTank->m_pfnCreateInstance(pAtomic, &pTank->m_oChannels, a_iCapacity, a_uFormat, a_iUser) != 1)
    {
        GfxAtomicDestroy(pAtomic);
        return nullptr;
    }
    GfxTankDropTexture(pAtomic);
    pTank->m_afSize[0] = pTank->m_afSize[1] = 1.0f;
    pTank->m_oColour = GfxRGBA{0, 0, 0, 255};
    for (GfxRGBA& rCorner : pTank->m_aoCornerColours)
        rCorner = GfxRGBA{0, 0, 0, 255};
    // Four coordinate pairs, equal to the defaults of the geometry, so whole-tank corner
    // coordinates show the full texture until a caller changes them.
    constexpr float afTexValues[8] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
    std::memcpy(pTank->m_afTexValues, afTexValues, sizeof(afTexValues));
    GfxMatrixSetIdentity(&pTank->m_oMatrix);
    pTank->m_oMatrix.m_uFlags = GfxMatrixTypeMask;
    // The states in force at creation become the tank's own and are set again at each draw. If
    // vertex alpha was 0 at this moment, GfxTankDraw leaves the drawing to the earlier callback.
    pTank->m_iSourceBlend = std::int32_t(GfxTankGetState(GfxTankStateSourceBlend));
    pTank->m_iDestBlend = std::int32_t(GfxTankGetState(GfxTankStateDestBlend));
    pTank->m_iVertexAlpha = std::int32_t(GfxTankGetState(GfxTankStateVertexAlpha));
    return pAtomic;
}

GfxAtomic* GfxParticleTankCreateFromChannels(std::uint32_t a_uRequested, std::int32_t a_iCapacity, std::int32_t a_iUser)
{
    // Conflicting or incomplete requests are settled first, because GfxParticleTankCreate takes
    // its format as given.
    return GfxParticleTankCreate(a_iCapacity, GfxParticleTankFormat(a_uRequested), a_iUser);
}

// The tank needs no call of its own: the atomic's destruction runs GfxTankAtomicDestruct, which
// frees it.
void GfxParticleTankDestroy(GfxAtomic* a_pAtomic)
{
    GfxAtomicDestroy(a_pAtomic);
}

// The result points into the tank itself, so it is valid only as long as the atomic lives.
std::int32_t* GfxParticleTankGetChannelInfo(GfxAtomic* a_pAtomic)
{
    GfxParticleTank* pTank = GfxParticleTankGet(a_pAtomic);
    return pTank ? &pTank->m_oChannels.m_iChannelCount : nullptr;
}

int GfxGetTypedArray(GfxAtomic* a_pAtomic, GfxTankChannel* a_pOut, std::uint32_t a_uChannel, std::uint32_t a_uFlags)
{
    GfxParticleTank* pTank = GfxParticleTankGet(a_pAtomic);
    if (!pTank)
        return 1;
    const int iChannel = GfxTankChannelIndex(a_uChannel);
    // A channel the format lacks gives 0 and an empty description, so a caller can probe for
    // optional channels.
    if (iChannel < 0 || !(pTank->m_oChannels.m_uFormat & a_uChannel))
    {
        *a_pOut = GfxTankChannel{nullptr, 0};
        return 0;
    }
    *a_pOut = pTank->m_oChannels.m_aChannels[iChannel];
    if (pTank->m_oChannels.m_iCommonStride != 0)
        a_pOut->m_iStride = pTank->m_oChannels.m_iCommonStride;
    // Locks of several channels add up until GfxParticleTankUnlock. A request without the lock
    // flag records nothing, so data written through it isn't marked as changed.
    if (a_pOut->m_pData && (a_uFlags & GfxTankLock))
        pTank->m_uLocked |= a_uChannel | a_uFlags;
    return 1;
}

void GfxParticleTankUnlock(GfxAtomic* a_pAtomic)
{
    if (GfxParticleTank* pTank = GfxParticleTankGet(a_pAtomic))
    {
        // Added to the pending bits, since several lock and unlock rounds may pass before the next
        // render uses them.
        pTank->m_uChanged |= pTank->m_uLocked;
        pTank->m_uLocked = 0;
    }
}

GfxAtomic* GfxParticleTankSetMaterial(GfxAtomic* a_pAtomic, GfxMaterial* a_pMaterial)
{
    VoRovorive* pGeometry = a_pAtomic ? a_pAtomic->m_pGeometry : nullptr;
    if (!pGeometry || !a_pMaterial)
        return nullptr;
    if (pGeometry->m_iTriangleCount == 0 || pGeometry->m_oMaterials.m_iCount == 0)
    {
        GfxMeshHeader* pHeader = pGeometry->m_pMeshHeader;
        if (pHeader && pHeader->m_uMeshCount > 0)
            GfxMeshHeaderMeshes(pHeader)[0].m_pMaterial = a_pMaterial;
        return nullptr;
    }
    GfxMaterial*& rFirst = pGeometry->m_oMaterials.m_ppMaterials[0];
    if (rFirst != a_pMaterial)
    {
        // The new reference is taken before the old material is given up, so a failure leaves the
        // geometry unchanged. The pipeline has to be copied before that as well, as the old
        // material may not survive its release.
        if (!GfxMaterialAddRef(a_pMaterial))
            return nullptr;
        a_pMaterial->m_pPipeline = rFirst->m_pPipeline;
        GfxMaterialDestroy(rFirst);
        rFirst = a_pMaterial;
    }
    for (std::int32_t t = 0; t < pGeometry->m_iTriangleCount; ++t)
        if (!GfxGeometrySetTriangleMaterial(pGeometry, &pGeometry->m_pTriangles[t], a_pMaterial))
            return nullptr;
    // The present meshes were sorted by the old material assignment, so they are dropped and built
    // anew from the triangles.
    GfxGeometryFreeMeshes(pGeometry);
    return GfxGeometryBuildMeshes(pGeometry) ? a_pAtomic : nullptr;
}

// Installed as the atomic's render callback, so drawing the atomic in the usual way ends up here.
// A count of 0 or less skips the update too, and the change bits stay pending.
GfxAtomic* GfxParticleTankRender(GfxAtomic* a_pAtomic)
{
    GfxParticleTank* pTank = GfxParticleTankGet(a_pAtomic);
    if (!pTank || pTank->m_iCount <= 0)
        return a_pAtomic;
    if (pTank->m_pfnUpdateInstance)
        pTank->m_pfnUpdateInstance(a_pAtomic, &pTank->m_oChannels, pTank->m_iCount, pTank->m_uChanged);
    // Cleared only after the update has received them; clearing earlier would lose the changes.
    pTank->m_uChanged = 0;
    // A result of 1 asks for the earlier callback to be run here. GfxTankDraw returns 0 once it
    // has called it itself, which keeps the atomic from being drawn twice.
    if ((!pTank->m_pfnRender || pTank->m_pfnRender(a_pAtomic, &pTank->m_oChannels, pTank->m_iCount) == 1)
        && pTank->m_pfnPreviousRender)
        pTank->m_pfnPreviousRender(a_pAtomic);
    return a_pAtomic;
}
