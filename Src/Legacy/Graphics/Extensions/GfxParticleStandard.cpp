/*
 * Runs a particle emitter and its particles through callbacks, handed out as slot tables by the
 * last two functions. Before-update advances the clock, the particle update ages and compacts a
 * batch, emission adds particles in rounds, and after-update sets the next emission time, so it
 * has to follow emission. Particle records and the linked tank's entries are filled side by side,
 * with the link's pointers carrying the position from pass to pass. Clock, random state and
 * settings live in the emitter's standard property; further properties are optional, and streaming
 * and cloning walk the same set.
 */
#include "Legacy/Graphics/Extensions/GfxParticleStandard.h"

#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Extensions/GfxParticleEmitter.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/World/GfxAtomic.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr float GfxStdPi = 3.1415927f;
constexpr float GfxStdTwoPi = 6.2831855f;
// Floor for the emission gap, which is a divisor. With a gap of 0 and 0.5 s passed, 500 rounds are
// due instead of an infinite number.
constexpr float GfxStdSmallestGap = 0.001f;

// One tank channel being written: where, and how far apart.
struct SGfxStdChannel
{
    // In the update pass this pointer falls behind m_pRead as dead particles are dropped, so
    // entries close up towards the start.
    unsigned char* m_pWrite = nullptr;
    unsigned char* m_pRead = nullptr;
    // Zero marks a channel that is not to be written. Advancing a pointer by it then changes
    // nothing, so the loops can step all channels without a test.
    std::int32_t m_iStride = 0;
    // Index into the link's pointer arrays, or -1 when the tank lacks the channel; such a channel
    // is not stored back.
    std::int32_t m_iEntry = -1;
};

// The link's channels in the order the passes use them.
enum EGfxStdChannel
{
    GfxStdChannelPosition,
    GfxStdChannelColour,
    GfxStdChannelSize,
    GfxStdChannelMatrix,
    GfxStdChannelRotation,
    GfxStdChannelTexCoords,
    GfxStdChannelCount,
};
// Indexed by EGfxStdChannel, so a change in the order of the enum needs the same change here.
constexpr std::uint32_t s_auGfxStdChannelBits[GfxStdChannelCount] = {GfxTankPosition, GfxTankColour,   GfxTankSize,
                                                                     GfxTankMatrix,   GfxTankRotation, GfxTankTexRect};

// Takes off or adds a single turn, so a result within plus or minus pi needs an input within three
// times that. For example 4.0 becomes -2.2831855.
float GfxStdWrap(float a_fAngle)
{
    if (a_fAngle > GfxStdPi)
        return a_fAngle - GfxStdTwoPi;
    if (a_fAngle < -GfxStdPi)
        return a_fAngle + GfxStdTwoPi;
    return a_fAngle;
}

// A component truncated to an integer, kept as a byte.
std::uint8_t GfxStdColourByte(float a_fValue)
{
    // The limits are the largest float magnitudes below 2^31, which keeps the cast to a signed
    // 32-bit integer defined.
    const float fClamped = std::clamp(a_fValue, -2147483520.0f, 2147483520.0f);
    // NaN passes through the clamp and is turned to 0 by the self-comparison. The value wraps to
    // its low byte and does not saturate: 300.0 gives 44 and -1.0 gives 255.
    return std::uint8_t(std::uint32_t(std::int32_t(a_fValue == a_fValue ? fClamped : 0.0f)));
}

GfxVector3 GfxStdAdd(const GfxVector3& a_rA, const GfxVector3& a_rB, float a_fScale)
{
    return GfxVector3{a_rA.x + a_rB.x * a_fScale, a_rA.y + a_rB.y * a_fScale, a_rA.z + a_rB.z * a_fScale};
}

GfxVector3 GfxStdCross(const GfxVector3& a_rA, const GfxVector3& a_rB)
{
    return GfxVector3{a_rA.y * a_rB.z - a_rA.z * a_rB.y, a_rA.z * a_rB.x - a_rA.x * a_rB.z, a_rA.x * a_rB.y - a_rA.y * a_rB.x};
}

// Draws of the emitter's generator, advanced on a copy of its state.
class CGfxStdRandom
{
public:
    // The emitter's own state stays as it was until the caller writes State() back, so a round
    // that is given up leaves no trace in the sequence.
    explicit CGfxStdRandom(std::uint32_t a_uState) : m_uState(a_uState) {}
    // The result is also kept for Last(), which lets a later step reuse the draw without advancing
    // the state.
    float Signed() { return m_fLast = GfxParticleRandomSigned(m_uState = GfxParticleRandomNext(m_uState)); }
    float Unsigned() { return GfxParticleRandomUnit(m_uState = GfxParticleRandomNext(m_uState)); }
    float Spread(float a_fCentre, float a_fSpread) { return a_fCentre + Signed() * a_fSpread; }
    // Uses three draws, in x, y, z order. The order is part of the result: swapping them gives
    // different particles from the same state.
    GfxVector3 Spread(const GfxVector3& a_rCentre, const GfxVector3& a_rSpread)
    {
        const float fX = Spread(a_rCentre.x, a_rSpread.x);
        const float fY = Spread(a_rCentre.y, a_rSpread.y);
        const float fZ = Spread(a_rCentre.z, a_rSpread.z);
        return GfxVector3{fX, fY, fZ};
    }
    std::uint32_t State() const { return m_uState; }
    // The latest signed draw; Unsigned() does not touch it.
    float Last() const { return m_fLast; }

private:
    std::uint32_t m_uState;
    float m_fLast = 0.0f;
};

// The emitter's link channels, present in the tank and selected by the mask.
void GfxStdLinkChannels(const GfxEmitterTankLink* a_pLink, std::uint32_t a_uMask, SGfxStdChannel* a_pChannels)
{
    // Without a usable link each channel stays at its defaults, with stride 0 and entry -1, so
    // callers can run the same code with or without a tank.
    for (int c = 0; c < GfxStdChannelCount; ++c)
    {
        a_pChannels[c] = SGfxStdChannel{};
        if (!a_pLink || !a_pLink->m_pTank || !a_pLink->m_ppBase)
            continue;
        const int iEntry = GfxLinkChannelEntry(a_pLink, s_auGfxStdChannelBits[c]);
        if (iEntry < 0)
            continue;
        a_pChannels[c].m_iEntry = iEntry;
        a_pChannels[c].m_pWrite = a_pLink->m_ppCurrent[iEntry];
        a_pChannels[c].m_pRead = a_pLink->m_ppBase[iEntry];
        // The pointers are loaded even when the mask leaves the channel out. With stride 0 they do
        // not move, and storing them back puts the same values in place.
        a_pChannels[c].m_iStride = (a_uMask & s_auGfxStdChannelBits[c]) && a_pChannels[c].m_pWrite ? a_pLink->m_piStrides[iEntry] : 0;
    }
}

// Saves how far a pass has come, so that the next round or batch goes on from there. a_bBase is
// set by the update pass, which also consumes old entries; emission reads none and leaves the base
// pointers alone.
void GfxStdStoreChannels(GfxEmitterTankLink* a_pLink, const SGfxStdChannel* a_pChannels, bool a_bBase)
{
    for (int c = 0; c < GfxStdChannelCount; ++c)
        if (a_pChannels[c].m_iEntry >= 0)
        {
            a_pLink->m_ppCurrent[a_pChannels[c].m_iEntry] = a_pChannels[c].m_pWrite;
            if (a_bBase)
                a_pLink->m_ppBase[a_pChannels[c].m_iEntry] = a_pChannels[c].m_pRead;
        }
}

// A negative offset means the particle record has no such part. The null returned for it is how
// the passes find out which optional data a particle carries.
template <typename T>
T* GfxStdAt(unsigned char* a_pRecord, std::int32_t a_iOffset)
{
    return a_iOffset < 0 ? nullptr : reinterpret_cast<T*>(a_pRecord + a_iOffset);
}

// Pointers into the emitter's own storage, gathered once per callback. A null member stands for an
// absent property, and the callbacks test for it before use.
struct SGfxStdEmitterParts
{
    GfxStdEmitter* m_pStandard;
    GfxStdColourRanges* m_pColours;
    GfxStdTexCoordRanges* m_pTexCoords;
    GfxStdRotationRanges* m_pRotations;
    GfxStdSizeRanges* m_pSizes;
    GfxEmitterTankLink* m_pLink;
    GfxStdMatrixEmission* m_pMatrix;
};

SGfxStdEmitterParts GfxStdParts(GfxEmitter* a_pEmitter)
{
    // Has to come before GfxParticleOffsetsGet() is read: the offsets are shared by the whole
    // library and describe the classes prepared last.
    GfxEmitterPrepareOffsets(a_pEmitter);
    // The numbers are property ids. GfxStdEmitterClone looks up the same ids, so the two have to
    // agree.
    return SGfxStdEmitterParts{GfxEmitterProperty<GfxStdEmitter>(a_pEmitter, 1),      GfxEmitterProperty<GfxStdColourRanges>(a_pEmitter, 2),
                               GfxEmitterProperty<GfxStdTexCoordRanges>(a_pEmitter, 3), GfxEmitterProperty<GfxStdRotationRanges>(a_pEmitter, 4),
                               GfxEmitterProperty<GfxStdSizeRanges>(a_pEmitter, 5),     GfxEmitterProperty<GfxEmitterTankLink>(a_pEmitter, 6),
                               GfxEmitterProperty<GfxStdMatrixEmission>(a_pEmitter, 8)};
}

// Rounds are bounded without a tank (a tank bounds them by its room).
constexpr std::int64_t GfxStdMaxRounds = 4096;
// No new batch is made once the emitter's live particles and a full new batch
// would pass this many bytes: batch capacities and record sizes come from
// outside data, and every round can fill a batch of megabytes.
constexpr std::int64_t GfxStdMaxLiveBytes = std::int64_t(64) << 20;

// Writes one new particle (and its tank entries) from the emitter's ranges.
void GfxStdEmitOne(const SGfxStdEmitterParts& a_rParts, unsigned char* a_pParticle, CGfxStdRandom& a_rRandom, float a_fAdvance,
                   SGfxStdChannel* a_pChannels)
{
    // The draws below come from one sequence, so adding, removing or moving one changes all later
    // values for the same seed. Some draws depend on which properties, record parts and tank
    // channels are present.
    const GfxParticleOffsets& rOffsets = *GfxParticleOffsetsGet();
    const GfxStdEmitter& rStd = *a_rParts.m_pStandard;
    // Not tested for null, because GfxStdEmitterEmit returns before this point when the header
    // offset is negative.
    auto* pHeader = GfxStdAt<GfxStdParticleHeader>(a_pParticle, rOffsets.m_aiParticle[0]);
    pHeader->m_fAge = 0.0f;
    pHeader->m_fLifetime = a_rRandom.Spread(rStd.m_fLifetime, rStd.m_fLifetimeSpread);
    // A zero lifetime gets an inverse of 0 to avoid the division. Such a particle is dropped at
    // its next update, since age 0 is not below lifetime 0.
    pHeader->m_fInverseLifetime = pHeader->m_fLifetime != 0.0f ? 1.0f / pHeader->m_fLifetime : 0.0f;
    // Without a particle velocity the particle starts at the position centre.
    GfxVector3 vPosition = rStd.m_vPositionCentre;
    if (rStd.m_pWorldMatrix)
        GfxVector3TransformPoint(&vPosition, &rStd.m_vPositionCentre, rStd.m_pWorldMatrix);
    if (auto* pVelocity = GfxStdAt<GfxVector3>(a_pParticle, rOffsets.m_aiParticle[6]))
    {
        const GfxVector3 vDrawn = a_rRandom.Spread(rStd.m_vDirectionCentre, rStd.m_vDirectionSpread);
        GfxVector3 vDirection{};
        // Normalised before the speed is applied, so the length of the drawn direction has no
        // influence on how fast the particle goes.
        GfxVector3Normalize(&vDirection, &vDrawn);
        if (rStd.m_pWorldMatrix)
        {
            const GfxVector3 vLocal = vDirection;
            GfxVector3TransformVector(&vDirection, &vLocal, rStd.m_pWorldMatrix);
        }
        const float fSpeed = a_rRandom.Spread(rStd.m_fSpeed, rStd.m_fSpeedSpread);
        *pVelocity = GfxVector3{fSpeed * vDirection.x, fSpeed * vDirection.y, fSpeed * vDirection.z};
        const GfxVector3 vLocal = a_rRandom.Spread(rStd.m_vPositionCentre, rStd.m_vPositionSpread);
        vPosition = vLocal;
        if (rStd.m_pWorldMatrix)
            GfxVector3TransformPoint(&vPosition, &vLocal, rStd.m_pWorldMatrix);
        // Moves the particle as if it had been flying for a_fAdvance seconds, which spreads the
        // rounds of one call along the path. At speed 10 and a gap of 0.1, round 2 starts 2 units
        // ahead and round 0 is not moved.
        vPosition = GfxStdAdd(vPosition, *pVelocity, a_fAdvance);
    }
    if (auto* pPosition = GfxStdAt<GfxVector3>(a_pParticle, rOffsets.m_aiParticle[1]))
        *pPosition = vPosition;
    if (auto* pMatrix = GfxStdAt<GfxMatrix>(a_pParticle, rOffsets.m_aiParticle[7]))
    {
        GfxMatrixSetIdentity(pMatrix);
        // Replaces the flags as a whole, including whatever GfxMatrixSetIdentity put there.
        pMatrix->m_uFlags = GfxMatrixTypeMask;
    }
    float afSize[2] = {rStd.m_afSize[0], rStd.m_afSize[1]};
    // Without size ranges the colour below is steered by the latest signed draw: the z of the
    // position if the particle has a velocity, otherwise the lifetime draw.
    float fFactor = a_rRandom.Last();
    if (const GfxStdSizeRanges* pSizes = a_rParts.m_pSizes)
    {
        // One draw serves both axes, so width and height grow or shrink together. With starts 2
        // and 4, spreads 1 and 2 and a draw of 0.5, the size is 2.5 by 5. The same factor goes
        // into the start colour.
        fFactor = a_rRandom.Signed();
        afSize[0] = pSizes->m_afStart[0] + fFactor * pSizes->m_afStartSpread[0];
        afSize[1] = pSizes->m_afStart[1] + fFactor * pSizes->m_afStartSpread[1];
        if (auto* pSize = GfxStdAt<GfxStdParticleSize>(a_pParticle, rOffsets.m_aiParticle[5]))
        {
            const float fEnd = a_rRandom.Signed();
            for (int a = 0; a < 2; ++a)
            {
                pSize->m_afStart[a] = pSize->m_afCurrent[a] = afSize[a];
                // Stores the difference from start to end, so the update needs just start plus
                // change times the elapsed fraction of life. Start 2 and end 6 store 4, which
                // gives size 4 at half the lifetime.
                pSize->m_afChange[a] = pSizes->m_afEnd[a] + fEnd * pSizes->m_afEndSpread[a] - afSize[a];
            }
        }
    }
    float afColour[4] = {float(rStd.m_oColour.m_uRed), float(rStd.m_oColour.m_uGreen), float(rStd.m_oColour.m_uBlue),
                         float(rStd.m_oColour.m_uAlpha)};
    if (const GfxStdColourRanges* pColours = a_rParts.m_pColours)
    {
        for (int k = 0; k < 4; ++k)
            afColour[k] = pColours->m_afColours[0][k] * fFactor + pColours->m_afColours[1][k] * (1.0f - fFactor);
        if (auto* pColour = GfxStdAt<GfxStdParticleColour>(a_pParticle, rOffsets.m_aiParticle[2]))
        {
            // One draw for all four components keeps the end colour on the line between the two
            // end rows instead of mixing them per component. Values 100 and 200 with a draw of
            // 0.25 give 175.
            const float fEnd = a_rRandom.Unsigned();
            for (int k = 0; k < 4; ++k)
            {
                pColour->m_afColour[k] = afColour[k];
                pColour->m_afChange[k] = pColours->m_afColours[2][k] * fEnd + pColours->m_afColours[3][k] * (1.0f - fEnd) - afColour[k];
            }
        }
    }
    float fAngle = 0.0f;
    if (const GfxStdRotationRanges* pRotations = a_rParts.m_pRotations)
    {
        fAngle = GfxStdWrap(a_rRandom.Spread(pRotations->m_fStart, pRotations->m_fStartSpread));
        if (auto* pRotation = GfxStdAt<GfxStdParticleRotation>(a_pParticle, rOffsets.m_aiParticle[4]))
        {
            pRotation->m_fAngle = fAngle;
            // Wrapped so that the particle turns the short way round. From 3.0 to -3.0 the plain
            // difference is -6.0, which becomes about 0.283.
            pRotation->m_fChange = GfxStdWrap(a_rRandom.Spread(pRotations->m_fEnd, pRotations->m_fEndSpread) - fAngle);
        }
    }
    float afTexCoords[4] = {rStd.m_afTexRect[0], rStd.m_afTexRect[1], rStd.m_afTexRect[2], rStd.m_afTexRect[3]};
    if (const GfxStdTexCoordRanges* pTexCoords = a_rParts.m_pTexCoords)
    {
        // Start values: first u, first v, second u, second v; then their ends.
        for (int k = 0; k < 4; ++k)
            afTexCoords[k] = a_rRandom.Spread(pTexCoords->m_afCorners[k / 2][k % 2], pTexCoords->m_afCorners[k / 2][2 + k % 2]);
        // The row is k / 2, and k % 2 picks u or v. For k = 3 the start uses columns 1 and 3 of
        // row 1 as centre and spread, and the end uses columns 5 and 7. The end draws are made
        // only when the record keeps them.
        if (auto* pParticle = GfxStdAt<GfxStdParticleTexCoords>(a_pParticle, rOffsets.m_aiParticle[3]))
            for (int k = 0; k < 4; ++k)
            {
                pParticle->m_afCorners[k] = afTexCoords[k];
                pParticle->m_afChange[k] = a_rRandom.Spread(pTexCoords->m_afCorners[k / 2][4 + k % 2], pTexCoords->m_afCorners[k / 2][6 + k % 2])
                                           - afTexCoords[k];
            }
    }
    // Hands out the channel's current entry and steps past it, so it has to be called once per
    // particle and channel. Null means the channel is not being written.
    const auto Write = [&](int a_iChannel) -> unsigned char* {
        SGfxStdChannel& rChannel = a_pChannels[a_iChannel];
        if (!rChannel.m_iStride)
            return nullptr;
        unsigned char* pEntry = rChannel.m_pWrite;
        rChannel.m_pWrite += rChannel.m_iStride;
        return pEntry;
    };
    if (unsigned char* pEntry = Write(GfxStdChannelPosition))
        std::memcpy(pEntry, &vPosition, sizeof(vPosition));
    if (unsigned char* pEntry = Write(GfxStdChannelMatrix))
    {
        GfxMatrix oMatrix{};
        if (const GfxStdMatrixEmission* pEmission = a_rParts.m_pMatrix)
        {
            // These six draws happen only when the matrix channel is written and the property
            // exists.
            const GfxVector3 vAtDrawn = a_rRandom.Spread(pEmission->m_vFirstCentre, pEmission->m_vFirstSpread);
            const GfxVector3 vSecondDrawn = a_rRandom.Spread(pEmission->m_vSecondCentre, pEmission->m_vSecondSpread);
            GfxVector3 vAt{}, vSecond{};
            GfxVector3Normalize(&vAt, &vAtDrawn);
            GfxVector3Normalize(&vSecond, &vSecondDrawn);
            // Builds the axes from the two directions. With at (0,0,1) and second (0,1,0), right
            // is (-1,0,0) and up is (0,1,0). If the two directions are parallel, both products are
            // zero.
            const GfxVector3 vRight = GfxStdCross(vAt, vSecond);
            const GfxVector3 vUp = GfxStdCross(vRight, vAt);
            oMatrix.m_vAt = vAt;
            // The size is folded into the right and up axes. The update pass relies on this when
            // it rescales them by the ratio of new to old size.
            oMatrix.m_vRight = GfxVector3{vRight.x * afSize[0], vRight.y * afSize[0], vRight.z * afSize[0]};
            oMatrix.m_vUp = GfxVector3{vUp.x * afSize[1], vUp.y * afSize[1], vUp.z * afSize[1]};
            // The flag is set only if the dot product comes out as exactly zero; otherwise the
            // flags stay 0.
            oMatrix.m_uFlags = vRight.x * vAt.x + vRight.y * vAt.y + vRight.z * vAt.z == 0.0f ? GfxMatrixOrthogonal : 0u;
        }
        oMatrix.m_vPos = vPosition;
        std::memcpy(pEntry, &oMatrix, sizeof(oMatrix));
    }
    if (unsigned char* pEntry = Write(GfxStdChannelSize))
        std::memcpy(pEntry, afSize, sizeof(afSize));
    if (unsigned char* pEntry = Write(GfxStdChannelColour))
    {
        const GfxRGBA oColour{GfxStdColourByte(afColour[0]), GfxStdColourByte(afColour[1]), GfxStdColourByte(afColour[2]),
                              GfxStdColourByte(afColour[3])};
        std::memcpy(pEntry, &oColour, sizeof(oColour));
    }
    if (unsigned char* pEntry = Write(GfxStdChannelTexCoords))
        std::memcpy(pEntry, afTexCoords, sizeof(afTexCoords));
    if (unsigned char* pEntry = Write(GfxStdChannelRotation))
        std::memcpy(pEntry, &fAngle, sizeof(fAngle));
}

template <typename T>
bool GfxStdWriteValue(GfxStream* a_pStream, const T& a_rValue)
{
    return GfxStreamWriteWords(a_pStream, &a_rValue, sizeof(T)) != nullptr;
}

// Has to agree byte for byte with GfxStdEmitterStreamWrite, so a field added there needs its size
// added here.
std::int32_t GfxStdStreamSize(GfxEmitter* a_pEmitter)
{
    const SGfxStdEmitterParts oParts = GfxStdParts(a_pEmitter);
    std::int32_t iSize = 0;
    // 156 is the sum of the written blocks: 8 + 44 + 56 + 4 + 4 + 32 + 4 + 4. A texture adds 12
    // bytes on top of the size GfxTextureStreamGetSize reports.
    if (oParts.m_pStandard)
        iSize += oParts.m_pStandard->m_pTexture ? 168 + std::int32_t(GfxTextureStreamGetSize(oParts.m_pStandard->m_pTexture)) : 156;
    iSize += oParts.m_pColours ? 64 : 0;
    iSize += oParts.m_pTexCoords ? 64 : 0;
    // 52 of these bytes are the vectors and settings after the matrix; the other 76 are left for
    // GfxMatrixStreamWrite.
    iSize += oParts.m_pMatrix ? 128 : 0;
    iSize += oParts.m_pSizes ? 32 : 0;
    iSize += oParts.m_pRotations ? 16 : 0;
    iSize += oParts.m_pLink ? 20 : 0;
    return iSize;
}

// The first offset of each standard property of another class's table, or -1.
std::int32_t GfxStdOffsetIn(const GfxEmitter* a_pEmitter, std::int32_t a_iId, std::int32_t a_iNative)
{
    // The class may be null or have no table; both end in -1 like an id that is not found.
    const GfxParticlePropertyTable* pTable = a_pEmitter->m_pClass ? a_pEmitter->m_pClass->m_pTable : nullptr;
    const std::int32_t iIndex = pTable ? GfxPropertyTableFindIndex(pTable, a_iId) : -1;
    // Accepts a property only if it holds at least a_iNative bytes, starts behind the GfxEmitter
    // header and is aligned to 8. The caller then copies a_iNative bytes at that offset. The index
    // test comes first because the later ones use it.
    if (iIndex < 0 || pTable->m_piMemorySizes[iIndex] < a_iNative || pTable->m_piOffsets[iIndex] < std::int32_t(sizeof(GfxEmitter))
        || pTable->m_piOffsets[iIndex] % 8 != 0)
        return -1;
    return pTable->m_piOffsets[iIndex];
}
} // namespace

// A linear congruential step; the unsigned arithmetic wraps modulo 2^32. State 1 is followed by
// 1103947680.
std::uint32_t GfxParticleRandomNext(std::uint32_t a_uState)
{
    return 196314165u * a_uState + 907633515u;
}

float GfxParticleRandomUnit(std::uint32_t a_uState)
{
    // The conversion to float rounds, so the highest states become 2^32 and yield exactly 1.0. The
    // range therefore includes both 0 and 1.
    return float(a_uState) * 2.3283064e-10f; // 2^-32
}

float GfxParticleRandomSigned(std::uint32_t a_uState)
{
    // Maps the unit range to -1 through 1. State 1103947680 is about 0.257 as a unit value and
    // about -0.486 here.
    return 2.0f * GfxParticleRandomUnit(a_uState) - 1.0f;
}

// Sets defaults of a white, 1 by 1 particle and a random state of 1. Fields not named here, such
// as the first texture corner, keep what the storage already held.
void* GfxStdEmitterCreate(void*, void* a_pEmitter, void*)
{
    auto* pEmitter = static_cast<GfxEmitter*>(a_pEmitter);
    if (GfxStdEmitter* pStd = GfxStdParts(pEmitter).m_pStandard)
    {
        pEmitter->m_uFlags |= 0x7F;
        pStd->m_uRandom = 1;
        pStd->m_afSize[0] = pStd->m_afSize[1] = 1.0f;
        pStd->m_oColour = GfxRGBA{255, 255, 255, 255};
        pStd->m_afTexRect[2] = pStd->m_afTexRect[3] = 1.0f;
    }
    return a_pEmitter;
}

void* GfxStdEmitterDestroy(void*, void* a_pEmitter, void*)
{
    return a_pEmitter;
}

// Has to run before the particle update and emission of the same step, because both read the
// matrix pointer set here and emission compares against the clock.
void* GfxStdEmitterBeforeUpdate(void* a_pAtomic, void* a_pEmitter, void* a_pTimeStep)
{
    const SGfxStdEmitterParts oParts = GfxStdParts(static_cast<GfxEmitter*>(a_pEmitter));
    if (!oParts.m_pStandard)
        return a_pEmitter;
    const float fStep = *static_cast<const float*>(a_pTimeStep);
    oParts.m_pStandard->m_fClock += fStep;
    GfxFrame* pFrame = a_pAtomic ? GfxAtomicGetFrame(static_cast<GfxAtomic*>(a_pAtomic)) : nullptr;
    // Points into the atomic's frame and is not a copy, so it is fetched anew on each call.
    // Without an atomic or a frame it is null, and emission then works with untransformed
    // positions.
    oParts.m_pStandard->m_pWorldMatrix = pFrame ? &pFrame->m_oWorld : nullptr;
    // With this mask bit the tank turns as a whole, so one angle is advanced here instead of one
    // per particle, and the change is recorded in m_uChanged.
    if (oParts.m_pLink && (oParts.m_pLink->m_uUpdateMask & GfxLinkWholeRotation))
        if (GfxParticleTank* pTank = GfxParticleTankGet(oParts.m_pLink->m_pTank))
        {
            pTank->m_fRotation = GfxStdWrap(pTank->m_fRotation + oParts.m_pStandard->m_fRotationSpeed * fStep);
            pTank->m_uChanged |= GfxTankWholeRotation;
        }
    return a_pEmitter;
}

// Uses the same due test as GfxStdEmitterEmit. Once m_fLastEmission equals the clock no time has
// passed and emission would compute zero rounds, hence the need to run after it.
void* GfxStdEmitterAfterUpdate(void*, void* a_pEmitter, void*)
{
    GfxStdEmitter* pStd = GfxStdParts(static_cast<GfxEmitter*>(a_pEmitter)).m_pStandard;
    if (pStd && pStd->m_fClock >= pStd->m_fNextEmission)
    {
        pStd->m_fLastEmission = pStd->m_fClock;
        pStd->m_uRandom = GfxParticleRandomNext(pStd->m_uRandom);
        // At clock 2.0 with gap 0.5, spread 0.1 and a draw of -0.5, the next emission is due at
        // 2.45. The draw advances the same random state that emission uses.
        pStd->m_fNextEmission = pStd->m_fClock + pStd->m_fGap + GfxParticleRandomSigned(pStd->m_uRandom) * pStd->m_fGapSpread;
    }
    return a_pEmitter;
}

// An emitter without live particles succeeds without drawing. Null reports a missing link or a
// tank whose render function failed; a link with no entries skips the render call and still
// succeeds.
void* GfxStdEmitterRenderBegin(void*, void* a_pEmitter, void*)
{
    auto* pEmitter = static_cast<GfxEmitter*>(a_pEmitter);
    if (pEmitter->m_iLive == 0)
        return a_pEmitter;
    GfxEmitterTankLink* pLink = GfxStdParts(pEmitter).m_pLink;
    if (!pLink)
        return nullptr;
    if (pLink->m_iCount != 0 && pLink->m_pTank && !pLink->m_pTank->m_pfnRender(pLink->m_pTank))
        return nullptr;
    return a_pEmitter;
}

void* GfxStdEmitterClone(void*, void* a_pSource, void* a_pDest)
{
    auto* pSource = static_cast<GfxEmitter*>(a_pSource);
    auto* pDest = static_cast<GfxEmitter*>(a_pDest);
    // Pairs of property id and bytes to copy. A property is copied only if both emitters' classes
    // have it with at least that size, so source and destination may be of different classes.
    constexpr std::int32_t aaiProperties[][2] = {{2, 64}, {3, 64}, {4, 16}, {5, 32}, {8, 116}};
    for (const auto& rProperty : aaiProperties)
    {
        const std::int32_t iFrom = GfxStdOffsetIn(pSource, rProperty[0], rProperty[1]);
        const std::int32_t iTo = GfxStdOffsetIn(pDest, rProperty[0], rProperty[1]);
        if (iFrom >= 0 && iTo >= 0)
            std::memcpy(reinterpret_cast<unsigned char*>(pDest) + iTo, reinterpret_cast<unsigned char*>(pSource) + iFrom,
                        std::size_t(rProperty[1]));
    }
    const std::int32_t iStdFrom = GfxStdOffsetIn(pSource, 1, sizeof(GfxStdEmitter));
    const std::int32_t iStdTo = GfxStdOffsetIn(pDest, 1, sizeof(GfxStdEmitter));
    if (iStdFrom >= 0 && iStdTo >= 0)
    {
        auto* pTo = reinterpret_cast<GfxStdEmitter*>(reinterpret_cast<unsigned char*>(pDest) + iStdTo);
        // Copies the running state too: clock, emission times and random state, so the copy
        // carries on the same sequence. The matrix pointer is shared until the copy's own
        // before-update replaces it.
        std::memcpy(static_cast<void*>(pTo), reinterpret_cast<unsigned char*>(pSource) + iStdFrom, sizeof(GfxStdEmitter));
        // Two emitters now hold the texture pointer, so the copy takes a reference of its own.
        if (pTo->m_pTexture)
            ++pTo->m_pTexture->m_iRefCount;
    }
    // The link holds a tank pointer and is therefore left to GfxEmitterTankLinkCopy instead of a
    // plain byte copy.
    const std::int32_t iLinkFrom = GfxStdOffsetIn(pSource, 6, sizeof(GfxEmitterTankLink));
    const std::int32_t iLinkTo = GfxStdOffsetIn(pDest, 6, sizeof(GfxEmitterTankLink));
    if (iLinkFrom >= 0 && iLinkTo >= 0)
        GfxEmitterTankLinkCopy(reinterpret_cast<GfxEmitterTankLink*>(reinterpret_cast<unsigned char*>(pDest) + iLinkTo),
                               reinterpret_cast<const GfxEmitterTankLink*>(reinterpret_cast<unsigned char*>(pSource) + iLinkFrom));
    return a_pDest;
}

// Emits all rounds that have come due. Null reports that no particle could be set up or that a
// batch could not be made; finding nothing due, or running out of room, still returns the emitter.
void* GfxStdEmitterEmit(void*, void* a_pEmitter, void*)
{
    auto* pEmitter = static_cast<GfxEmitter*>(a_pEmitter);
    const SGfxStdEmitterParts oParts = GfxStdParts(pEmitter);
    const GfxParticleOffsets& rOffsets = *GfxParticleOffsetsGet();
    GfxStdEmitter* pStd = oParts.m_pStandard;
    // An emitter without the standard property has nothing to emit and is returned. With it, a
    // particle class whose records have a header is required, because GfxStdEmitOne writes the
    // header untested.
    if (!pStd || !pEmitter->m_pParticleClass || rOffsets.m_aiParticle[0] < 0)
        return pStd ? nullptr : a_pEmitter;
    const float fGap = std::max(GfxStdSmallestGap, pStd->m_fGap);
    if (pStd->m_fNextEmission > pStd->m_fClock)
        return a_pEmitter;
    // Rounds due since the last emission: those r with r x gap below the
    // time passed, at most the tank's room (each round emits at least one
    // particle or ends the call) or a fixed bound without a tank.
    const double dPassed = double(pStd->m_fClock - pStd->m_fLastEmission);
    std::int64_t iRounds = 0;
    if (dPassed > 0.0)
    {
        // With 0.25 s passed and a gap of 0.1 this gives 3 rounds, at offsets 0, 0.1 and 0.2.
        const double dRounds = std::ceil(dPassed / double(fGap));
        // The comparison is made on the double, so a huge quotient is replaced by the bound before
        // the conversion to an integer.
        iRounds = dRounds < double(GfxStdMaxRounds) ? std::int64_t(dRounds) : GfxStdMaxRounds;
    }
    GfxEmitterTankLink* pLink = oParts.m_pLink && oParts.m_pLink->m_pTank ? oParts.m_pLink : nullptr;
    // With capacity 100 and 98 live particles, at most 3 rounds remain. A round that finds no room
    // left gets a count of 0 and ends the loop.
    if (pLink)
        iRounds = std::min<std::int64_t>(iRounds, std::int64_t(std::max(pLink->m_iCapacity - pEmitter->m_iLive, 0)) + 1);
    // Taken before the loop, since each round moves both m_iCount and m_iFirstNew.
    const std::int32_t iFirstNew = pEmitter->m_pActive ? pEmitter->m_pActive->m_iCount : 0;
    GfxParticleBatch* pWritten = nullptr;
    SGfxStdChannel aChannels[GfxStdChannelCount];
    for (std::int64_t r = 0; r < iRounds; ++r)
    {
        // Works on a copy of the state, which is stored back only after the round's particles are
        // written.
        CGfxStdRandom oRandom(pStd->m_uRandom);
        const float fSpread = oRandom.Signed() * float(pStd->m_iPerEmissionSpread);
        // The spread is truncated towards zero before the sum: 20 per emission with a spread of 5
        // and a draw of -0.5 gives -2 and so 18. The clamp keeps the cast in range, and 64 bits
        // leave room for the addition.
        std::int64_t iCount = std::int64_t(std::clamp(fSpread, -2147483520.0f, 2147483520.0f)) + pStd->m_iPerEmission;
        if (pLink)
            iCount = std::min<std::int64_t>(iCount, std::int64_t(pLink->m_iCapacity) - pEmitter->m_iLive);
        if (iCount < 1)
            break;
        GfxParticleBatch* pBatch = pEmitter->m_pActive;
        // A round is not split between batches. If it does not fit whole into the active batch, a
        // new one is made and the free slots of the old one stay unused by this round.
        if (!pBatch || pBatch->m_iCount + iCount > pBatch->m_iCapacity)
        {
            // Null also when the particle class's init slot destroyed the
            // emitter (or built another in its storage): nothing of it is
            // touched then. The slot may destroy the batch written in an
            // earlier round or build another in its storage: that one is
            // not written to again.
            // The rounds stop once the live particles and a new batch would
            // pass the bound (a first batch too large fails as it did).
            const std::int64_t iRecord = pEmitter->m_pParticleClass ? std::max(pEmitter->m_pParticleClass->m_iRecordSize, 0) : 0;
            // Four batches of 16384 particles at 1024 bytes reach the bound exactly and are still
            // made; with one more live particle the fourth is refused. The test on m_iLive exempts
            // the first batch.
            if (pEmitter->m_iLive > 0 && (std::int64_t(pEmitter->m_iLive) + pEmitter->m_iBatchCapacity) * iRecord > GfxStdMaxLiveBytes)
                break;
            static const oCLifeAnchor s_oNoneWritten;
            // The guard must exist before the new batch is requested, because afterwards pWritten
            // itself may no longer be readable. The static anchor gives it something to watch when
            // no round has written yet.
            const oCLifeGuard oWritten(pWritten ? pWritten->m_oLife : s_oNoneWritten);
            pBatch = GfxEmitterNewBatch(pEmitter);
            if (!pBatch)
                return nullptr;
            // The offsets are the library's, of the classes prepared last:
            // an init slot that ran another emitter's pass left that one's.
            GfxEmitterPrepareOffsets(pEmitter);
            if (!oWritten.IsAlive())
                pWritten = nullptr;
            // A new batch can be smaller than the round, which is then cut to the batch's
            // capacity.
            iCount = std::min<std::int64_t>(iCount, pBatch->m_iCapacity);
            if (iCount < 1)
                break;
        }
        // Loaded again for each round, as the previous one has stored its advanced write pointers
        // in the link.
        GfxStdLinkChannels(pLink, pLink ? pLink->m_uEmitMask : 0, aChannels);
        // m_iCount stays fixed during this loop as the index of the first new particle and is
        // raised once all of them are written.
        for (std::int64_t i = 0; i < iCount; ++i)
            GfxStdEmitOne(oParts, GfxBatchParticle(pBatch, pBatch->m_iCount + std::int32_t(i)), oRandom, float(r) * fGap, aChannels);
        if (pLink)
        {
            pLink->m_iCount += std::int32_t(iCount);
            GfxStdStoreChannels(pLink, aChannels, false);
        }
        pBatch->m_iFirstNew = pBatch->m_iCount;
        pBatch->m_iCount += std::int32_t(iCount);
        pEmitter->m_iLive += std::int32_t(iCount);
        pStd->m_uRandom = oRandom.State();
        pWritten = pBatch;
    }
    if (pWritten)
        pWritten->m_iFirstNew = iFirstNew;
    return a_pEmitter;
}

// Ages and moves one batch in place, packs the survivors to the front and rewrites their tank
// entries in the same order. It relies on the link's base pointers standing at this batch's first
// entry when it starts.
void* GfxStdParticleUpdate(void* a_pEmitter, void* a_pBatch, void* a_pTimeStep)
{
    auto* pEmitter = static_cast<GfxEmitter*>(a_pEmitter);
    auto* pBatch = static_cast<GfxParticleBatch*>(a_pBatch);
    const float fStep = *static_cast<const float*>(a_pTimeStep);
    const SGfxStdEmitterParts oParts = GfxStdParts(pEmitter);
    const GfxParticleOffsets& rOffsets = *GfxParticleOffsetsGet();
    // The offsets describe the emitter's current particle class. A batch made for another class
    // has a different record layout and is left alone.
    if (rOffsets.m_aiParticle[0] < 0 || pBatch->m_pClass != pEmitter->m_pParticleClass)
        return a_pBatch;
    const GfxStdMatrixEmission* pEmission = oParts.m_pMatrix;
    const bool bUseMatrix = pEmission && pEmission->m_uUseMatrix != 0;
    GfxEmitterTankLink* pLink = oParts.m_pLink && oParts.m_pLink->m_pTank ? oParts.m_pLink : nullptr;
    SGfxStdChannel aChannels[GfxStdChannelCount];
    GfxStdLinkChannels(pLink, pLink ? pLink->m_uUpdateMask : 0, aChannels);
    GfxVector3 vOrigin{0.0f, 0.0f, 0.0f};
    if (oParts.m_pStandard && oParts.m_pStandard->m_pWorldMatrix)
        vOrigin = oParts.m_pStandard->m_pWorldMatrix->m_vPos;
    const GfxVector3 vTarget = oParts.m_pStandard ? oParts.m_pStandard->m_vTargetVelocity : GfxVector3{0.0f, 0.0f, 0.0f};
    // Largest squared distance from vOrigin. It grows only through Widen, so without a written
    // position or matrix channel it stays 0.
    float fRadius2 = 0.0f;
    const std::int32_t iRecord = pBatch->m_pClass->m_iRecordSize;
    std::int32_t iSurvivors = 0;
    const auto Widen = [&](const GfxVector3& a_rPosition) {
        const float fX = a_rPosition.x - vOrigin.x, fY = a_rPosition.y - vOrigin.y, fZ = a_rPosition.z - vOrigin.z;
        fRadius2 = std::max(fRadius2, fX * fX + fY * fY + fZ * fZ);
    };
    for (std::int32_t p = 0; p < pBatch->m_iCount; ++p)
    {
        unsigned char* pRead = GfxBatchParticle(pBatch, p);
        auto* pHeader = GfxStdAt<GfxStdParticleHeader>(pRead, rOffsets.m_aiParticle[0]);
        // Tests the age before this step is added, so a particle gets one last update that may
        // pass its lifetime. With lifetime 1.0, age 0.9 and step 0.2, the fraction 1.1 is cut to
        // 1, the end values are shown, and the next update drops it.
        const bool bAlive = pHeader->m_fAge < pHeader->m_fLifetime;
        if (bAlive)
        {
            const float fT = pHeader->m_fInverseLifetime * (pHeader->m_fAge + fStep);
            pHeader->m_fAge += fStep;
            const float fU = std::min(1.0f, fT);
            GfxVector3 vVelocity{0.0f, 0.0f, 0.0f};
            // Moves the velocity towards the target by the fraction fStep of the difference: 10
            // with target 0 and step 0.1 becomes 9. The position and the tank entries then use the
            // new velocity.
            if (auto* pVelocity = GfxStdAt<GfxVector3>(pRead, rOffsets.m_aiParticle[6]))
            {
                *pVelocity = GfxVector3{pVelocity->x + (vTarget.x - pVelocity->x) * fStep, pVelocity->y + (vTarget.y - pVelocity->y) * fStep,
                                        pVelocity->z + (vTarget.z - pVelocity->z) * fStep};
                vVelocity = *pVelocity;
            }
            if (auto* pPosition = GfxStdAt<GfxVector3>(pRead, rOffsets.m_aiParticle[1]))
                *pPosition = GfxStdAdd(*pPosition, vVelocity, fStep);
            auto* pSize = GfxStdAt<GfxStdParticleSize>(pRead, rOffsets.m_aiParticle[5]);
            float afOldSize[2] = {0.0f, 0.0f};
            if (pSize)
                for (int a = 0; a < 2; ++a)
                {
                    // The old size is kept because the matrix entry in the tank still has it
                    // folded into its axes.
                    afOldSize[a] = pSize->m_afCurrent[a];
                    pSize->m_afCurrent[a] = pSize->m_afStart[a] + pSize->m_afChange[a] * fU;
                }
            // iSurvivors is never above p, so a record moves down or stays, and no unread record
            // is overwritten. The move follows the changes above so that they travel along; the
            // lookups below, apart from pSize, use the new place.
            unsigned char* pWrite = GfxBatchParticle(pBatch, iSurvivors);
            if (pWrite != pRead)
                std::memmove(pWrite, pRead, std::size_t(iRecord));
            ++iSurvivors;

            // The tank entries: written at the current pointers from the previous ones.
            const auto Entry = [&](int a_iChannel, auto* a_pType) -> std::pair<decltype(a_pType), decltype(a_pType)> {
                // a_pType is a null pointer that serves just to pass the element type. A null pair
                // means the channel is not written in this pass.
                SGfxStdChannel& rChannel = aChannels[a_iChannel];
                if (!rChannel.m_iStride)
                    return {nullptr, nullptr};
                return {reinterpret_cast<decltype(a_pType)>(rChannel.m_pWrite), reinterpret_cast<decltype(a_pType)>(rChannel.m_pRead)};
            };
            if (auto [pTo, pFrom] = Entry(GfxStdChannelPosition, static_cast<GfxVector3*>(nullptr)); pTo)
            {
                // Copied first, because until a particle has died pTo and pFrom are the same
                // entry. The new position continues from the tank's value, not from the one in the
                // particle record.
                const GfxVector3 vPrevious = *pFrom;
                *pTo = vPrevious;
                if (rOffsets.m_aiParticle[6] >= 0)
                {
                    *pTo = GfxStdAdd(vPrevious, vVelocity, fStep);
                    Widen(*pTo);
                }
            }
            if (auto [pTo, pFrom] = Entry(GfxStdChannelMatrix, static_cast<GfxMatrix*>(nullptr)); pTo)
            {
                GfxMatrix oMatrix = *pFrom;
                const GfxVector3 vPrevious = oMatrix.m_vPos;
                if (pSize)
                {
                    // An old size of 2 and a new one of 3 scale the axis by 1.5. An axis of size 0
                    // cannot be scaled back up, so the factor is 1 and the division is avoided.
                    const float fX = afOldSize[0] != 0.0f ? pSize->m_afCurrent[0] / afOldSize[0] : 1.0f;
                    const float fY = afOldSize[1] != 0.0f ? pSize->m_afCurrent[1] / afOldSize[1] : 1.0f;
                    oMatrix.m_vRight = GfxVector3{oMatrix.m_vRight.x * fX, oMatrix.m_vRight.y * fX, oMatrix.m_vRight.z * fX};
                    oMatrix.m_vUp = GfxVector3{oMatrix.m_vUp.x * fY, oMatrix.m_vUp.y * fY, oMatrix.m_vUp.z * fY};
                }
                auto* pParticleMatrix = GfxStdAt<GfxMatrix>(pWrite, rOffsets.m_aiParticle[7]);
                // The particle's own matrix takes precedence over the emitter's. When it is
                // missing, bUseMatrix guarantees that pEmission is not null.
                if (pParticleMatrix || bUseMatrix)
                {
                    // The position is taken out before the multiply, so that the product turns the
                    // axes without transforming the position as well. The previous position and
                    // this step's movement are added afterwards.
                    oMatrix.m_vPos = GfxVector3{0.0f, 0.0f, 0.0f};
                    GfxMatrix oProduct;
                    GfxMatrixMultiply(&oProduct, &oMatrix, pParticleMatrix ? pParticleMatrix : &pEmission->m_oMatrix);
                    oProduct.m_vPos = GfxStdAdd(GfxStdAdd(oProduct.m_vPos, vPrevious, 1.0f), vVelocity, fStep);
                    *pTo = oProduct;
                }
                else
                {
                    oMatrix.m_vPos = GfxStdAdd(vPrevious, vVelocity, fStep);
                    *pTo = oMatrix;
                }
                Widen(pTo->m_vPos);
            }
            if (auto [pTo, pFrom] = Entry(GfxStdChannelSize, static_cast<float*>(nullptr)); pTo)
            {
                const float afPrevious[2] = {pFrom[0], pFrom[1]};
                pTo[0] = pSize ? pSize->m_afCurrent[0] : afPrevious[0];
                pTo[1] = pSize ? pSize->m_afCurrent[1] : afPrevious[1];
            }
            if (auto [pTo, pFrom] = Entry(GfxStdChannelColour, static_cast<GfxRGBA*>(nullptr)); pTo)
            {
                // Computed from the stored floats each time and not from the previous bytes, so
                // rounding does not build up over the updates.
                if (auto* pColour = GfxStdAt<GfxStdParticleColour>(pWrite, rOffsets.m_aiParticle[2]))
                {
                    float afNow[4];
                    for (int k = 0; k < 4; ++k)
                        afNow[k] = pColour->m_afColour[k] + pColour->m_afChange[k] * fU;
                    *pTo = GfxRGBA{GfxStdColourByte(afNow[0]), GfxStdColourByte(afNow[1]), GfxStdColourByte(afNow[2]), GfxStdColourByte(afNow[3])};
                }
                else
                    *pTo = GfxRGBA(*pFrom);
            }
            if (auto [pTo, pFrom] = Entry(GfxStdChannelTexCoords, static_cast<float*>(nullptr)); pTo)
            {
                float afNow[4] = {pFrom[0], pFrom[1], pFrom[2], pFrom[3]};
                if (auto* pTexCoords = GfxStdAt<GfxStdParticleTexCoords>(pWrite, rOffsets.m_aiParticle[3]))
                    for (int k = 0; k < 4; ++k)
                        afNow[k] = pTexCoords->m_afCorners[k] + pTexCoords->m_afChange[k] * fU;
                std::memcpy(pTo, afNow, sizeof(afNow));
            }
            if (auto [pTo, pFrom] = Entry(GfxStdChannelRotation, static_cast<float*>(nullptr)); pTo)
            {
                const auto* pRotation = GfxStdAt<GfxStdParticleRotation>(pWrite, rOffsets.m_aiParticle[4]);
                *pTo = pRotation ? pRotation->m_fAngle + pRotation->m_fChange * fU : *pFrom;
            }
            // Write pointers step for survivors only, while the read pointers below step for each
            // particle. If the second of three has died, the third entry is read at index 2 and
            // written at index 1.
            for (SGfxStdChannel& rChannel : aChannels)
                rChannel.m_pWrite += rChannel.m_iStride;
        }
        for (SGfxStdChannel& rChannel : aChannels)
            rChannel.m_pRead += rChannel.m_iStride;
    }
    pBatch->m_iCount = iSurvivors;
    if (pLink)
    {
        // Added and not set, so that several batches updated in turn can share the link. Storing
        // the base pointers as well lets the next batch start where this one's old entries end.
        pLink->m_iCount += iSurvivors;
        GfxStdStoreChannels(pLink, aChannels, true);
    }
    if (fRadius2 > pEmitter->m_fRadius)
        pEmitter->m_fRadius = fRadius2;
    return a_pBatch;
}

// Writes the parts in a fixed order that GfxStdEmitterStreamRead consumes again: standard,
// colours, texture coordinates, matrix, sizes, rotations, link. The blocks are taken straight from
// the structures, so the order of their members is part of the format.
void* GfxStdEmitterStreamWrite(void*, void* a_pEmitter, void* a_pStream)
{
    auto* pStream = static_cast<GfxStream*>(a_pStream);
    const SGfxStdEmitterParts oParts = GfxStdParts(static_cast<GfxEmitter*>(a_pEmitter));
    bool bWritten = true;
    if (const GfxStdEmitter* pStd = oParts.m_pStandard)
    {
        // The colour is stored twice, as four bytes and as this word with red on top. Red 255,
        // green 128, blue 0 and alpha 255 give 0xFF8000FF.
        const std::uint32_t uColour = std::uint32_t(pStd->m_oColour.m_uRed) << 24 | std::uint32_t(pStd->m_oColour.m_uGreen) << 16
                                      | std::uint32_t(pStd->m_oColour.m_uBlue) << 8 | pStd->m_oColour.m_uAlpha;
        const std::uint32_t uTextured = pStd->m_pTexture ? 1u : 0u;
        // The fields in their stored order; the clock and emission times stay out.
        bWritten = GfxStreamWriteWords(pStream, pStd, 8) && GfxStreamWriteWords(pStream, &pStd->m_vTargetVelocity, 44)
                   && GfxStreamWriteWords(pStream, &pStd->m_iPerEmission, 56) && GfxStreamWrite(pStream, &pStd->m_oColour, 4) && GfxStdWriteValue(pStream, uColour)
                   && GfxStreamWriteWords(pStream, pStd->m_afTexRect, 32) && GfxStdWriteValue(pStream, uTextured)
                   && (!pStd->m_pTexture || GfxTextureStreamWrite(pStd->m_pTexture, pStream))
                   && GfxStdWriteValue(pStream, pStd->m_fRotationSpeed);
    }
    // From here each part is tried only if everything before it was written, so the first failure
    // stops further output and leads to the null at the end.
    bWritten = bWritten && (!oParts.m_pColours || GfxStreamWriteWords(pStream, oParts.m_pColours, 64));
    bWritten = bWritten && (!oParts.m_pTexCoords || GfxStreamWriteWords(pStream, oParts.m_pTexCoords, 64));
    bWritten = bWritten
               && (!oParts.m_pMatrix
                   || (GfxMatrixStreamWrite(&oParts.m_pMatrix->m_oMatrix, pStream) && GfxStreamWriteWords(pStream, &oParts.m_pMatrix->m_vFirstCentre, 52)));
    bWritten = bWritten && (!oParts.m_pSizes || GfxStreamWriteWords(pStream, oParts.m_pSizes, 32));
    bWritten = bWritten && (!oParts.m_pRotations || GfxStreamWriteWords(pStream, oParts.m_pRotations, 16));
    if (const GfxEmitterTankLink* pLink = oParts.m_pLink)
    {
        // Only the masks and blend settings are stored. The tank, its pointers and its counts
        // belong to the running emitter.
        const std::uint32_t auLink[5] = {pLink->m_uUpdateMask, pLink->m_uEmitMask, std::uint32_t(pLink->m_iSourceBlend),
                                         std::uint32_t(pLink->m_iDestBlend), std::uint32_t(pLink->m_iVertexAlpha)};
        bWritten = bWritten && GfxStreamWriteWords(pStream, auLink, sizeof(auLink));
    }
    return bWritten ? a_pEmitter : nullptr;
}

void* GfxStdEmitterStreamRead(void*, void* a_pEmitter, void* a_pStream)
{
    auto* pStream = static_cast<GfxStream*>(a_pStream);
    const SGfxStdEmitterParts oParts = GfxStdParts(static_cast<GfxEmitter*>(a_pEmitter));
    // The record is consumed; the emitter keeps its creation values.
    if (oParts.m_pStandard)
    {
        // Covers the standard blocks up to the texture flag: 8 + 44 + 56 + 4 + 4 + 32.
        GfxStreamSkip(pStream, 148);
        std::uint32_t uTextured = 0;
        if (GfxStreamRead(pStream, &uTextured, 4) != 4)
            GfxErrorSetCode(E_GFX_READ);
        else if (uTextured)
        {
            std::uint32_t uLength = 0;
            if (GfxParticleFindChunkWithin(pStream, GfxChunkTexture, GfxStreamBytesLeft(pStream), &uLength))
            {
                const std::uint64_t uStart = pStream->m_uConsumed;
                // The texture is read just to move the stream forward and is released at once.
                GfxTextureRelease(GfxTextureStreamRead(pStream));
                const std::uint64_t uUsed = pStream->m_uConsumed - uStart;
                // If the reader used less than the chunk holds, the rest is skipped so that the
                // following fields line up: 88 of 100 bytes used leaves 12 to skip.
                if (uUsed < uLength)
                    GfxStreamSkip(pStream, std::uint32_t(uLength - uUsed));
            }
        }
        // The rotation speed is expected only in data of version 3 and later; skipping it for
        // older data would shift all parts that follow.
        if (GfxParticleGetDataVersion() >= 3)
            GfxStreamSkip(pStream, 4);
    }
    if (oParts.m_pColours)
        GfxStreamSkip(pStream, 64);
    if (oParts.m_pTexCoords)
        GfxStreamSkip(pStream, 64);
    if (oParts.m_pMatrix)
    {
        GfxMatrix oMatrix;
        std::uint32_t uLength = 0;
        // The matrix is a chunk of its own and goes through the matrix reader into a local, while
        // the 52 bytes after it are plain data.
        if (GfxStreamFindChunk(pStream, GfxChunkMatrix, &uLength, nullptr))
            GfxMatrixStreamRead(pStream, &oMatrix);
        GfxStreamSkip(pStream, 52);
    }
    if (oParts.m_pSizes)
        GfxStreamSkip(pStream, 32);
    if (oParts.m_pRotations)
        GfxStreamSkip(pStream, 16);
    if (oParts.m_pLink)
        GfxStreamSkip(pStream, 20);
    return a_pEmitter;
}

void* GfxStdEmitterStreamSize(void*, void* a_pEmitter, void* a_pSize)
{
    *static_cast<std::int32_t*>(a_pSize) = GfxStdStreamSize(static_cast<GfxEmitter*>(a_pEmitter));
    return a_pEmitter;
}

GfxEmitterCallbacks GfxStdEmitterCallbacks()
{
    // Value-initialised, so slots not assigned below stay null.
    GfxEmitterCallbacks oCallbacks{};
    oCallbacks.m_apfnSlots[GfxEmitterSlotEmit] = &GfxStdEmitterEmit;
    oCallbacks.m_apfnSlots[GfxEmitterSlotBeforeUpdate] = &GfxStdEmitterBeforeUpdate;
    oCallbacks.m_apfnSlots[GfxEmitterSlotAfterUpdate] = &GfxStdEmitterAfterUpdate;
    oCallbacks.m_apfnSlots[GfxEmitterSlotRenderBegin] = &GfxStdEmitterRenderBegin;
    oCallbacks.m_apfnSlots[GfxEmitterSlotCreate] = &GfxStdEmitterCreate;
    oCallbacks.m_apfnSlots[GfxEmitterSlotDestroy] = &GfxStdEmitterDestroy;
    oCallbacks.m_apfnSlots[GfxEmitterSlotRead] = &GfxStdEmitterStreamRead;
    oCallbacks.m_apfnSlots[GfxEmitterSlotWrite] = &GfxStdEmitterStreamWrite;
    oCallbacks.m_apfnSlots[GfxEmitterSlotSize] = &GfxStdEmitterStreamSize;
    oCallbacks.m_apfnSlots[GfxEmitterSlotClone] = &GfxStdEmitterClone;
    return oCallbacks;
}

// Supplies just the update slot; the others stay null. New particles are filled in by the
// emitter's emit callback, not by a particle callback.
GfxParticleCallbacks GfxStdParticleCallbacks()
{
    GfxParticleCallbacks oCallbacks{};
    oCallbacks.m_apfnSlots[GfxParticleSlotUpdate] = &GfxStdParticleUpdate;
    return oCallbacks;
}
