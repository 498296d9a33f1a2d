/*
 * Animates sprites grouped in boxes and writes the result into the particle tank of the node's
 * sprite geometry. Each box has its own matrix and an equal, consecutive run of the sprite and
 * colour arrays, where positions are kept relative to the box. Load sizes those arrays, Prepare
 * must then set up the tank and place the sprites, and Traverse steps, recolours and transforms
 * the boxes that are in view. The distribution value decides which motion and colour rule applies,
 * and also which per-sprite data the record holds. When at least one box is in view an effect
 * entity is requested for every box; otherwise the tank is emptied and the effects are restarted.
 */
#include "Legacy/Scene/Effects/CFogBoxNodeFx.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KMath.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Scene/CParticleGeometry.h"
#include "Legacy/Scene/Effects/CKQuadNodeFx.h"
#include "Legacy/Scene/Effects/KFxGameLayer.h"
#include "Legacy/Scene/Effects/KFxRandom.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/KSceneRecords.h"

#include <algorithm>
#include <cmath>

namespace
{
const CKTClassRegistration<CFogBoxNodeFx> s_oFogBoxFxRegistration(11, 26);

// The blend value sits in bits 4 and 5 of the geometry's flags, so a blend of 2 becomes 0x20 and
// anything above 3 loses its upper bits.
constexpr std::uint32_t FogBlendShift = 4;
constexpr std::uint32_t FogBlendMask = 0x30;
constexpr std::uint8_t FogFilterLinear = 2;
// Radius given to the atomic's sphere while sprites are drawn, large enough to keep the whole
// cloud inside it. The real culling is done box by box in Traverse.
constexpr float FogNeverCulled = 100000.0f;
constexpr float FogDegrees = 0.01745329f;
// Seven 4-byte values, read from and written to the file straight over the struct. Adding a member
// or padding to SSprite would break the record layout, which the assertion catches.
constexpr std::int64_t FogSpriteRecord = 28;
static_assert(sizeof(CFogBoxNodeFx::SSprite) == FogSpriteRecord);

// A signed draw of the 15-bit generator: 1 - r 2 / 32767, from -1 to 1.
float FogSigned()
{
    return 1.0f - float(KFxRand()) * 2.0f / 32767.0f;
}

// Exact comparison is enough to detect arrival, because StepSprite copies the target into the
// position on its last step instead of only coming close to it.
bool FogSame(const GfxVector3& a_rA, const GfxVector3& a_rB)
{
    return a_rA.x == a_rB.x && a_rA.y == a_rB.y && a_rA.z == a_rB.z;
}

bool FogSame(const GfxRGBA& a_rA, const GfxRGBA& a_rB)
{
    return a_rA.m_uRed == a_rB.m_uRed && a_rA.m_uGreen == a_rB.m_uGreen && a_rA.m_uBlue == a_rB.m_uBlue
           && a_rA.m_uAlpha == a_rB.m_uAlpha;
}

// The four channel differences of two colours.
std::array<float, 4> FogColourDelta(const GfxRGBA& a_rFrom, const GfxRGBA& a_rTo)
{
    // The subtraction is done in floats so that a falling channel gives a negative difference: 10
    // to 4 is -6.
    return {float(a_rTo.m_uRed) - float(a_rFrom.m_uRed), float(a_rTo.m_uGreen) - float(a_rFrom.m_uGreen),
            float(a_rTo.m_uBlue) - float(a_rFrom.m_uBlue), float(a_rTo.m_uAlpha) - float(a_rFrom.m_uAlpha)};
}

float FogColourDistanceSquared(const std::array<float, 4>& a_rDelta)
{
    return a_rDelta[0] * a_rDelta[0] + a_rDelta[1] * a_rDelta[1] + a_rDelta[2] * a_rDelta[2] + a_rDelta[3] * a_rDelta[3];
}

// A float held to a byte (non-numbers give 0).
std::uint8_t FogByte(float a_f)
{
    // The negated test also catches non-numbers, for which every ordered comparison is false. Both
    // ends are handled before the cast because converting an out-of-range float to a byte is
    // undefined. Fractions are cut off: 127.9 gives 127.
    if (!(a_f > 0.0f))
        return 0;
    return a_f >= 255.0f ? 255 : std::uint8_t(a_f);
}

float FogCurrentTime(IKTime* a_pTime)
{
    // Only a CKTime carries the total. A null or any other kind of clock counts as time 0.
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    return pTime ? pTime->GetTotal() : 0.0f;
}

template<class T>
bool FogReadArray(IKFile* a_pFile, std::vector<T>& a_rOut, std::uint32_t a_uCount)
{
    // The elements are zeroed first and then overwritten as raw bytes, so T must be plain data. A
    // count of zero succeeds without touching the file.
    a_rOut.assign(a_uCount, T{});
    const std::int64_t iBytes = std::int64_t(a_uCount) * std::int64_t(sizeof(T));
    return a_uCount == 0 || a_pFile->ReadValues(a_rOut.data(), 1, int(iBytes)) == int(iBytes);
}

} // namespace

// ---------------------------------------------------------------- records

int CFogBoxNodeFx::Load(IKFile* a_pFile, int a_iKind)
{
    if (!LoadNodeRecord(a_pFile))
        return 0;
    // Only kind 0 carries the fog's own fields; for other kinds the node record is all that is
    // read.
    if (a_iKind != 0)
        return 1;
    std::uint32_t uMatrices = 0;
    if (!KSceneReadValue(a_pFile, m_uBoxCount) || !KSceneReadValue(a_pFile, uMatrices))
        return 0;
    // Every box has a matrix of the record; the matrices must be in it.
    const std::int64_t iLeft = a_pFile->RecordBytesLeft();
    // A matrix takes 64 bytes, so 3 of them need 192 left. The product is made in 64 bits so that
    // a huge count cannot wrap to a small one and pass, and the test comes before the allocation
    // it protects.
    if (m_uBoxCount > uMatrices || iLeft < 0 || std::int64_t(uMatrices) * 64 > iLeft)
        return 0;
    m_vMatrices.assign(uMatrices, GfxMatrix{});
    for (GfxMatrix& r : m_vMatrices)
        if (!KSceneReadMatrix(a_pFile, r))
            return 0;
    m_vBoxWords.assign(m_uBoxCount, 0);
    void* pTexture = nullptr;
    const std::int64_t iBeforeTexture = a_pFile->RecordBytesLeft();
    const int iRead = a_pFile->ReadNamedObject(&pTexture);
    // The smallest name is the 2-byte empty one that Save writes, so a smaller result is a failed
    // read. More bytes than were left means the name ran past the end of the record.
    if (iRead < 2 || iRead > iBeforeTexture)
        return 0;
    m_pTexture = static_cast<GfxTexture*>(pTexture);
    std::uint32_t uRects = 0;
    if (!KSceneReadValue(a_pFile, m_uDistribution) || !KSceneReadValue(a_pFile, m_uBlend)
        || a_pFile->ReadValues(m_auGrid.data(), 1, 3) != 3 || !KSceneReadValue(a_pFile, m_uPerBox)
        || !KSceneReadValue(a_pFile, m_uSpriteCount) || !KSceneReadValue(a_pFile, m_fStoredFloat)
        || a_pFile->ReadValues(&m_vExtent, 4, 3) != 12 || !KSceneReadValue(a_pFile, m_fFramePeriod)
        || !KSceneReadValue(a_pFile, uRects) || uRects > TexRectCapacity)
        return 0;
    // Each box draws its own run of the sprites.
    if (std::uint64_t(m_uBoxCount) * m_uPerBox != m_uSpriteCount)
        return 0;
    // Cleared first, so entries beyond the count in the file stay zero and do not keep values from
    // an earlier load.
    m_aTexRects = {};
    std::uint32_t uPalette = 0;
    // The used count must be at least 1 because the colour code takes remainders by it. It is
    // separate from the number of entries stored in the file: entries that are used but not stored
    // keep the zeros set below.
    if ((uRects && a_pFile->ReadValues(m_aTexRects.data(), 4, int(2 * uRects)) != int(8 * uRects))
        || !KSceneReadValue(a_pFile, m_uColumns) || !KSceneReadValue(a_pFile, m_uRows)
        || !KSceneReadValue(a_pFile, m_uPaletteUsed) || m_uPaletteUsed < 1 || m_uPaletteUsed > PaletteCapacity
        || !KSceneReadValue(a_pFile, uPalette) || uPalette > PaletteCapacity)
        return 0;
    m_aPalette = {};
    for (std::uint32_t i = 0; i < uPalette; ++i)
    {
        SPaletteEntry& r = m_aPalette[i];
        if (!KSceneReadValue(a_pFile, r.m_fDuration) || !KSceneReadValue(a_pFile, r.m_fJitter)
            || !KSceneReadValue(a_pFile, r.m_oA) || !KSceneReadValue(a_pFile, r.m_oB))
            return 0;
    }
    // The sprites' records (or angles) must be in the record before room is
    // made for them.
    const std::int64_t iSprites = a_pFile->RecordBytesLeft();
    // Circle stores an angle and an angular speed for each sprite, 8 bytes, in place of the
    // 28-byte sprite record. For 100 sprites that is 800 bytes against 2800.
    const std::int64_t iPerSprite = m_uDistribution == Circle ? 8 : FogSpriteRecord;
    if (iSprites < 0 || std::int64_t(m_uSpriteCount) * iPerSprite > iSprites)
        return 0;
    // Both arrays are sized for every distribution, Circle included, because Traverse indexes them
    // before it looks at the distribution.
    m_vSprites.assign(m_uSpriteCount, SSprite{});
    m_vColours.assign(m_uSpriteCount, SSpriteColour{});
    m_vAngles.clear();
    m_vAngularSpeeds.clear();
    if (m_uDistribution != Circle)
        for (SSprite& r : m_vSprites)
            if (a_pFile->ReadValues(&r, 4, 7) != int(FogSpriteRecord))
                return 0;
    if (!KSceneReadValue(a_pFile, m_fSpeedBase) || !KSceneReadValue(a_pFile, m_fSpeedJitter))
        return 0;
    if (m_uDistribution == Circle
        && (!FogReadArray(a_pFile, m_vAngles, m_uSpriteCount) || !FogReadArray(a_pFile, m_vAngularSpeeds, m_uSpriteCount)))
        return 0;
    return a_pFile->ReadValues(m_auStored.data(), 4, 2) == 8 && KSceneReadValue(a_pFile, m_fRotationSpeed)
                   && KSceneReadValue(a_pFile, m_fMaxIntensity) && KSceneReadValue(a_pFile, m_fTargetIntensity)
                   && KSceneReadValue(a_pFile, m_fIntensitySpeed) && KSceneReadValue(a_pFile, m_fIntensity)
                   && a_pFile->ReadValues(m_afSpriteSize, 4, 2) == 8 && KSceneReadValue(a_pFile, m_fRadius)
                   && KReadFxName(a_pFile, m_acFxName)
               ? 1
               : 0;
}

// Writes the fields in the order Load reads them, so a change to one must be matched in the other.
// Kinds other than 0 write nothing and still answer 1.
int CFogBoxNodeFx::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != 0)
        return 1;
    KSceneWriteValue(a_pFile, m_uBoxCount);
    // The matrix count is stored apart from the box count because a record may hold more matrices
    // than boxes.
    KSceneWriteValue(a_pFile, std::uint32_t(m_vMatrices.size()));
    for (GfxMatrix& r : m_vMatrices)
    {
        // Traverse turns a box's axes in place without touching the matrix flags, so they are
        // refreshed before the matrix is written.
        GfxMatrixUpdateFlags(&r);
        KSceneWriteMatrix(a_pFile, r);
    }
    // A file without a texture writer gets the empty name (no texture).
    if (!a_pFile->WriteNamedObject(m_pTexture))
        KSceneWriteValue(a_pFile, std::int16_t(0));
    KSceneWriteValue(a_pFile, m_uDistribution);
    KSceneWriteValue(a_pFile, m_uBlend);
    a_pFile->WriteValues(m_auGrid.data(), 1, 3);
    KSceneWriteValue(a_pFile, m_uPerBox);
    KSceneWriteValue(a_pFile, m_uSpriteCount);
    KSceneWriteValue(a_pFile, m_fStoredFloat);
    a_pFile->WriteValues(&m_vExtent, 4, 3);
    KSceneWriteValue(a_pFile, m_fFramePeriod);
    // The whole table is written with its capacity as the count, however many entries were loaded.
    // Load accepts this because its upper bound is inclusive; the palette below is treated the
    // same way.
    KSceneWriteValue(a_pFile, TexRectCapacity);
    a_pFile->WriteValues(m_aTexRects.data(), 4, int(2 * TexRectCapacity));
    KSceneWriteValue(a_pFile, m_uColumns);
    KSceneWriteValue(a_pFile, m_uRows);
    KSceneWriteValue(a_pFile, m_uPaletteUsed);
    KSceneWriteValue(a_pFile, PaletteCapacity);
    for (const SPaletteEntry& r : m_aPalette)
    {
        KSceneWriteValue(a_pFile, r.m_fDuration);
        KSceneWriteValue(a_pFile, r.m_fJitter);
        KSceneWriteValue(a_pFile, r.m_oA);
        KSceneWriteValue(a_pFile, r.m_oB);
    }
    if (m_uDistribution != Circle)
        for (const SSprite& r : m_vSprites)
            a_pFile->WriteValues(&r, 4, 7);
    KSceneWriteValue(a_pFile, m_fSpeedBase);
    KSceneWriteValue(a_pFile, m_fSpeedJitter);
    if (m_uDistribution == Circle)
    {
        a_pFile->WriteValues(m_vAngles.data(), 4, int(m_vAngles.size()));
        a_pFile->WriteValues(m_vAngularSpeeds.data(), 4, int(m_vAngularSpeeds.size()));
    }
    a_pFile->WriteValues(m_auStored.data(), 4, 2);
    for (float f : {m_fRotationSpeed, m_fMaxIntensity, m_fTargetIntensity, m_fIntensitySpeed, m_fIntensity,
                    m_afSpriteSize[0], m_afSpriteSize[1], m_fRadius})
        KSceneWriteValue(a_pFile, f);
    KWriteFxName(a_pFile, m_acFxName);
    return 1;
}

void CFogBoxNodeFx::Clear()
{
    // Swapping with an empty temporary gives the memory back at once, which clear() on a vector
    // does not promise.
    std::vector<SSpriteColour>().swap(m_vColours);
    std::vector<SSprite>().swap(m_vSprites);
    std::vector<float>().swap(m_vAngles);
    std::vector<float>().swap(m_vAngularSpeeds);
    std::vector<GfxMatrix>().swap(m_vMatrices);
    std::vector<std::uint32_t>().swap(m_vBoxWords);
    // The counts must drop to zero together with the arrays: Traverse and StartFx loop over
    // m_uBoxCount and index the arrays without checking their sizes.
    m_uBoxCount = m_uSpriteCount = m_uPerBox = 0;
    // Particles are cleared while the entity list is still whole, before the effects are released.
    // The list can hold null entries.
    for (KFxEntity* pEntity : m_vEntities)
        if (pEntity)
            KFxClearParticles(pEntity);
    ReleaseEngineEffects();
    CNode::Clear();
}

// Bits 8 to 15 must equal MessageFamily and the low byte selects the action: 0 fades in, 1 fades
// out. Answers 0 when the message was handled and 1 when it was not; higher bits are ignored.
int CFogBoxNodeFx::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    if (((a_iMessage >> 8) & 0xFF) != MessageFamily || (a_iMessage & 0xFF) > 1)
        return 1;
    if ((a_iMessage & 0xFF) == 0)
        FadeIn(1.0f);
    else
        FadeOut(1.0f);
    return 0;
}

// Only sets the goal and the rate. The intensity itself moves in Traverse, and only for the Rise
// distribution. At speed 1 a change from 0 to 0.5 takes half a unit of frame time.
void CFogBoxNodeFx::FadeIn(float a_fSpeed)
{
    m_fTargetIntensity = m_fMaxIntensity;
    m_fIntensitySpeed = a_fSpeed;
}

// m_fMaxIntensity is left alone so that a later FadeIn can return to it.
void CFogBoxNodeFx::FadeOut(float a_fSpeed)
{
    m_fTargetIntensity = 0.0f;
    m_fIntensitySpeed = a_fSpeed;
}

// ---------------------------------------------------------------- set-up

GfxParticleTank* CFogBoxNodeFx::Tank() const
{
    CParticleGeometry* pGeometry = KFxSpriteGeometry(this);
    return pGeometry ? GfxParticleTankGet(pGeometry->GetAtomic()) : nullptr;
}

int CFogBoxNodeFx::Prepare(int a_iKind)
{
    if (!CNode::Prepare(a_iKind))
        return 0;
    // Half the box's diagonal plus half a sprite's diagonal, so that a sprite centred on a corner
    // still lies inside the culling sphere. Extents of 3, 4 and 12 give 13, a 6 by 8 sprite adds
    // 5, and the radius is about 18. This replaces the radius read by Load.
    m_fRadius = TableSqrt(GfxDot3(m_vExtent, m_vExtent))
                + 0.5f * TableSqrt(m_afSpriteSize[0] * m_afSpriteSize[0] + m_afSpriteSize[1] * m_afSpriteSize[1]);
    if (CParticleGeometry* pGeometry = KFxSpriteGeometry(this))
    {
        GfxAtomic* pAtomic = pGeometry->GetAtomic();
        KFxFixAtomicSphere(pAtomic, GfxSphere{{0.0f, 0.0f, 0.0f}, FogNeverCulled});
        pGeometry->m_uFlags = (pGeometry->m_uFlags & ~FogBlendMask) | ((std::uint32_t(m_uBlend) << FogBlendShift) & FogBlendMask);
        GfxParticleTank* pTank = GfxParticleTankGet(pAtomic);
        pTank->m_afSize[0] = m_afSpriteSize[0];
        pTank->m_afSize[1] = m_afSpriteSize[1];
        // Starts with the whole texture on each sprite; NextTextureFrame narrows the rectangle
        // when the texture is animated.
        const float afWhole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        std::copy(afWhole, afWhole + 4, pTank->m_afTexValues);
        pTank->m_uChanged |= GfxTankWholeSize | GfxTankWholeTexRect;
        const KFxTankChannel oColours(pAtomic, GfxTankColour);
        // The tank may have fewer slots than there are sprites. A negative capacity is raised to 0
        // before the cast, which would otherwise turn it into a huge unsigned number.
        const std::size_t uSlots = std::min<std::size_t>(m_uSpriteCount, std::size_t(std::max(pTank->m_iCapacity, 0)));
        if (oColours.m_pData)
            for (std::size_t i = 0; i < uSlots; ++i)
                *oColours.At<GfxRGBA>(i) = GfxRGBA{255, 255, 255, 255};
        pGeometry->CommitParticles();
        if (m_pTexture)
        {
            // Only the low byte, the filter mode, is replaced. The change is made on the texture
            // object itself, so it also holds for anything else that draws with that texture.
            m_pTexture->m_uFilterAddressing = (m_pTexture->m_uFilterAddressing & ~0xFFu) | FogFilterLinear;
            pGeometry->SetTexture(m_pTexture);
        }
        pGeometry->UpdateRenderList();
    }
    // A time below zero makes the first visible frame of an animated texture advance the sequence
    // at once, since the clock is then already past it.
    m_fNextFrame = -1.0f;
    m_uFrame = 0;
    InitColours();
    PlaceSprites();
    return 1;
}

void CFogBoxNodeFx::PlaceSprites()
{
    CParticleGeometry* pGeometry = KFxSpriteGeometry(this);
    GfxParticleTank* pTank = Tank();
    const KFxTankChannel oPositions(pGeometry ? pGeometry->GetAtomic() : nullptr, GfxTankPosition);
    const std::size_t uSlots = pTank ? std::size_t(std::max(pTank->m_iCapacity, 0)) : 0;
    // Sprites beyond the tank's capacity keep their simulated state but get no vertex.
    const auto SetVertex = [&](std::size_t a_uIndex, const GfxVector3& a_rPosition) {
        if (oPositions.m_pData && a_uIndex < uSlots)
            *oPositions.At<GfxVector3>(a_uIndex) = a_rPosition;
    };
    switch (m_uDistribution)
    {
    case Wander:
    case Rise:
        for (std::size_t i = 0; i < m_vSprites.size(); ++i)
        {
            SSprite& r = m_vSprites[i];
            // Separate named draws fix the order in which random numbers are taken; the first one
            // goes to z and the third to x. As direct arguments of a function call their order
            // would be unspecified.
            const float f1 = FogSigned(), f2 = FogSigned(), f3 = FogSigned(), f4 = FogSigned();
            r.m_vPosition = {f3 * m_vExtent.x, f2 * m_vExtent.y, f1 * m_vExtent.z};
            // Jitter larger than the base could give a negative speed, so it is held at 0. With
            // base 1, jitter 2 and a draw of -0.8 the sum is -0.6, and the sprite stands still.
            r.m_fSpeed = std::max(0.0f, f4 * m_fSpeedJitter + m_fSpeedBase);
            // With the target equal to the position the sprite counts as arrived, so the first
            // Traverse chooses its real target.
            r.m_vTarget = r.m_vPosition;
            SetVertex(i, r.m_vPosition);
        }
        break;
    case Circle:
        for (std::size_t i = 0; i < m_vAngles.size(); ++i)
        {
            // A random start on the full circle, in radians. The angular speed below is not held
            // at 0, so a negative one turns the sprite the other way. No vertex is set here
            // because Traverse works out the position from the angle and the time.
            m_vAngles[i] = float(KFxRand()) / 32767.0f * 6.2831855f;
            m_vAngularSpeeds[i] = FogSigned() * m_fSpeedJitter + m_fSpeedBase;
        }
        break;
    case Grid:
    {
        // From -e to +e in count - 1 steps along an axis (0 for one sprite).
        const auto Coordinate = [](std::uint32_t a_uIndex, std::uint8_t a_uCount, float a_fExtent) {
            // A count of 5 with extent 10 gives -10, -5, 0, 5 and 10. The test for a count of 1
            // avoids dividing by zero.
            return a_uCount <= 1 ? 0.0f : -a_fExtent + 2.0f * a_fExtent * float(a_uIndex) / float(a_uCount - 1);
        };
        for (std::uint32_t b = 0; b < m_uBoxCount; ++b)
        {
            // k numbers the sprites within the box, with x running fastest. It stops at m_uPerBox,
            // so a 4 by 4 by 1 grid with 10 sprites per box fills only the first 10 cells. If the
            // grid has fewer cells than sprites, the remaining sprites keep their loaded state.
            std::uint32_t k = 0;
            for (std::uint32_t z = 0; z < m_auGrid[2]; ++z)
                for (std::uint32_t y = 0; y < m_auGrid[1]; ++y)
                    for (std::uint32_t x = 0; x < m_auGrid[0] && k < m_uPerBox; ++x, ++k)
                    {
                        const std::size_t uIndex = std::size_t(b) * m_uPerBox + k;
                        SSprite& r = m_vSprites[uIndex];
                        r.m_vPosition = {Coordinate(x, m_auGrid[0], m_vExtent.x), Coordinate(y, m_auGrid[1], m_vExtent.y),
                                         Coordinate(z, m_auGrid[2], m_vExtent.z)};
                        r.m_vTarget = r.m_vPosition;
                        // With no speed and the target at the position, StepSprite leaves grid
                        // sprites where they are; only their colours change.
                        r.m_fSpeed = 0.0f;
                        SetVertex(uIndex, r.m_vPosition);
                    }
        }
        break;
    }
    default: break;
    }
    if (pGeometry)
        pGeometry->CommitParticles();
    m_fNextFrame = -1.0f;
    m_uFrame = 0;
    InitColours();
}

// ---------------------------------------------------------------- colours

GfxRGBA CFogBoxNodeFx::DrawColour(std::uint32_t a_uEntry) const
{
    const SPaletteEntry& r = m_aPalette[a_uEntry % PaletteCapacity];
    // One draw serves all four channels, so the result lies on the straight line between the
    // entry's two colours. With red from 100 to 200 and a draw of 0.5, red is 150 and the other
    // channels are halfway too.
    const float fT = float(KFxRand()) / 32767.0f;
    const auto Channel = [fT](std::uint8_t a_uA, std::uint8_t a_uB) {
        return std::uint8_t(float(a_uA) + (float(a_uB) - float(a_uA)) * fT);
    };
    return {Channel(r.m_oA.m_uRed, r.m_oB.m_uRed), Channel(r.m_oA.m_uGreen, r.m_oB.m_uGreen),
            Channel(r.m_oA.m_uBlue, r.m_oB.m_uBlue), Channel(r.m_oA.m_uAlpha, r.m_oB.m_uAlpha)};
}

// Chooses the speed that covers the distance in the entry's duration, varied by its jitter. A
// distance of 255 over a duration of 2 without jitter gives 0.5, which StepColour scales back to
// 127.5 per time unit. A zero duration gives an infinite speed or a non-number, and StepColour
// then jumps straight to the target.
float CFogBoxNodeFx::PickSpeed(const GfxRGBA& a_rFrom, const GfxRGBA& a_rTo, std::uint32_t a_uEntry) const
{
    const SPaletteEntry& r = m_aPalette[a_uEntry % PaletteCapacity];
    const float fDistance = TableSqrt(FogColourDistanceSquared(FogColourDelta(a_rFrom, a_rTo)));
    return fDistance / ((FogSigned() * r.m_fJitter + 1.0f) * r.m_fDuration * 255.0f);
}

void CFogBoxNodeFx::PickColours(SSpriteColour& a_rSprite, std::uint32_t a_uEntry) const
{
    // Wraps within the used entries: after entry 2 of 3 comes entry 0.
    const std::uint32_t uNext = (a_uEntry + 1) % m_uPaletteUsed;
    a_rSprite.m_oCurrent = DrawColour(a_uEntry);
    a_rSprite.m_oTarget = DrawColour(uNext);
    a_rSprite.m_fSpeed = PickSpeed(a_rSprite.m_oCurrent, a_rSprite.m_oTarget, a_uEntry);
}

// Unlike PickColours, this leaves the current colour alone so that the sprite fades on without a
// jump. The fresh draw of the entry serves only to measure the speed, so the real fade may take
// somewhat longer or shorter than the duration.
void CFogBoxNodeFx::PickNextColour(SSpriteColour& a_rSprite, std::uint32_t a_uEntry) const
{
    const std::uint32_t uNext = (a_uEntry + 1) % m_uPaletteUsed;
    const GfxRGBA oFrom = DrawColour(a_uEntry);
    a_rSprite.m_oTarget = DrawColour(uNext);
    a_rSprite.m_fSpeed = PickSpeed(oFrom, a_rSprite.m_oTarget, a_uEntry);
}

void CFogBoxNodeFx::InitColours()
{
    for (std::size_t j = 0; j < m_vColours.size(); ++j)
    {
        SSpriteColour& r = m_vColours[j];
        r = SSpriteColour{};
        // The index within the box picks the entry, so sprites at the same place in different
        // boxes start alike. With 4 sprites per box and 3 entries used, sprite 5 is number 1 of
        // its box and gets entry 1. A per-box count of 0 is kept out of the remainder.
        r.m_uPalette = std::uint32_t((m_uPerBox ? j % m_uPerBox : j) % m_uPaletteUsed);
        PickColours(r, r.m_uPalette);
        // The sprite starts as already arrived at the colour drawn from the following entry. The
        // first WalkPalette then moves its entry on by one, to match that colour, and picks the
        // next target.
        r.m_fSpeed = 0.0f;
        r.m_oCurrent = r.m_oTarget;
    }
    CParticleGeometry* pGeometry = KFxSpriteGeometry(this);
    const KFxTankChannel oColours(pGeometry ? pGeometry->GetAtomic() : nullptr, GfxTankColour);
    const std::size_t uSlots = oColours.m_pData ? std::min<std::size_t>(m_vColours.size(), std::size_t(std::max(Tank()->m_iCapacity, 0))) : 0;
    for (std::size_t i = 0; i < uSlots; ++i)
        *oColours.At<GfxRGBA>(i) = m_vColours[i].m_oCurrent;
}

void CFogBoxNodeFx::StepColour(SSpriteColour& a_rSprite, float a_fStep)
{
    if (FogSame(a_rSprite.m_oCurrent, a_rSprite.m_oTarget))
        return;
    const std::array<float, 4> afDelta = FogColourDelta(a_rSprite.m_oCurrent, a_rSprite.m_oTarget);
    const float fDistanceSquared = FogColourDistanceSquared(afDelta);
    // Speed 0.5 and a frame step of 0.02 give 2.55: 2 units are moved and 0.55 is carried. The
    // next frame then has 3.10, moves 3 and carries 0.10. Without the carry, slow fades at high
    // frame rates would never move.
    const float fStep = a_rSprite.m_fSpeed * a_fStep * 255.0f + a_rSprite.m_fFraction;
    // Whole steps move the channels; the rest is carried to the next frame.
    // A step that is not a finite number or reaches the target ends there.
    if (!(fStep * fStep <= fDistanceSquared))
    {
        a_rSprite.m_oCurrent = a_rSprite.m_oTarget;
        a_rSprite.m_fFraction = 0.0f;
        return;
    }
    const float fWhole = std::trunc(fStep);
    a_rSprite.m_fFraction = fStep - fWhole;
    const float fDistance = TableSqrt(fDistanceSquared);
    std::uint8_t* apChannels[4] = {&a_rSprite.m_oCurrent.m_uRed, &a_rSprite.m_oCurrent.m_uGreen,
                                   &a_rSprite.m_oCurrent.m_uBlue, &a_rSprite.m_oCurrent.m_uAlpha};
    // Each channel gets its share of the step along the line to the target, cut to a whole number.
    // With red 30 and green 40 away the distance is 50, so 4 units move red by 2.4 and green by
    // 3.2, stored as 2 and 3.
    for (int c = 0; c < 4; ++c)
        *apChannels[c] = std::uint8_t(*apChannels[c] + int(afDelta[std::size_t(c)] * fWhole / fDistance));
}

void CFogBoxNodeFx::StepSprite(SSprite& a_rSprite, float a_fStep)
{
    if (FogSame(a_rSprite.m_vPosition, a_rSprite.m_vTarget))
        return;
    const GfxVector3 vTo{a_rSprite.m_vTarget.x - a_rSprite.m_vPosition.x, a_rSprite.m_vTarget.y - a_rSprite.m_vPosition.y,
                         a_rSprite.m_vTarget.z - a_rSprite.m_vPosition.z};
    const float fDistanceSquared = GfxDot3(vTo, vTo);
    const float fStep = a_rSprite.m_fSpeed * a_fStep;
    // A step longer than the remaining way lands exactly on the target and does not overshoot:
    // with 5 left and a step of 10 the sprite ends at the target. Callers rely on this exact value
    // to see the arrival.
    if (fStep * fStep > fDistanceSquared)
    {
        a_rSprite.m_vPosition = a_rSprite.m_vTarget;
        return;
    }
    const float fDistance = TableSqrt(fDistanceSquared);
    // Two positions can differ by so little that the squared distance is zero; this avoids the
    // division by zero that would follow.
    if (!(fDistance > 0.0f))
        return;
    const float f = fStep / fDistance;
    a_rSprite.m_vPosition = {a_rSprite.m_vPosition.x + vTo.x * f, a_rSprite.m_vPosition.y + vTo.y * f,
                             a_rSprite.m_vPosition.z + vTo.z * f};
}

void CFogBoxNodeFx::WalkPalette(SSpriteColour& a_rSprite, float a_fStep) const
{
    // With a single entry there is nothing to fade towards, so the colour from InitColours stays.
    if (m_uPaletteUsed <= 1)
        return;
    StepColour(a_rSprite, a_fStep);
    // The next target is chosen in the same call as the arrival, so the colour does not rest for a
    // frame in between.
    if (FogSame(a_rSprite.m_oCurrent, a_rSprite.m_oTarget))
    {
        a_rSprite.m_uPalette = (a_rSprite.m_uPalette + 1) % m_uPaletteUsed;
        PickNextColour(a_rSprite, a_rSprite.m_uPalette);
    }
}

void CFogBoxNodeFx::NextTextureFrame()
{
    // The sequence has 36 entries, whatever the columns and rows ask.
    const std::uint32_t uFrames = std::min<std::uint32_t>(std::uint32_t(m_uColumns) * m_uRows, SequenceLength);
    // Wraps to 0 after the last frame: with 2 columns and 2 rows it runs 0, 1, 2, 3, 0. A product
    // of 0 keeps it at 0.
    m_uFrame = std::uint8_t(m_uFrame + 1u >= uFrames ? 0 : m_uFrame + 1);
    // Held to the last but one entry because entry e + 1 is read as well; the pair supplies the
    // two corners of the rectangle.
    const std::uint32_t e = std::min<std::uint32_t>(m_auSequence[m_uFrame], TexRectCapacity - 2);
    if (GfxParticleTank* pTank = Tank())
    {
        pTank->m_afTexValues[0] = m_aTexRects[e][0];
        pTank->m_afTexValues[1] = m_aTexRects[e][1];
        pTank->m_afTexValues[2] = m_aTexRects[e + 1][0];
        pTank->m_afTexValues[3] = m_aTexRects[e + 1][1];
        pTank->m_uChanged |= GfxTankWholeTexRect;
    }
}

// ---------------------------------------------------------------- frames

void CFogBoxNodeFx::Traverse(void* a_pAccumulators, IKTime* a_pTime)
{
    // A hidden node returns before anything is stepped and before its children are reached.
    if (m_uFlags & FlagHidden)
        return;
    m_fFrameStep = KFxTimeStep(a_pTime);
    const float fTime = FogCurrentTime(a_pTime);
    CParticleGeometry* pGeometry = KFxSpriteGeometry(this);
    GfxAtomic* pAtomic = pGeometry ? pGeometry->GetAtomic() : nullptr;
    GfxParticleTank* pTank = Tank();
    const KFxTankChannel oColours(pAtomic, GfxTankColour);
    const KFxTankChannel oPositions(pAtomic, GfxTankPosition);
    const std::size_t uSlots = pTank ? std::size_t(std::max(pTank->m_iCapacity, 0)) : 0;
    float fRotation = 0.0f;
    if (m_uDistribution == Rise)
    {
        // The intensity moves towards its target and is held there: 0.95 with a move of 0.1
        // towards 1 ends at 1, not 1.05.
        const float fMove = m_fIntensitySpeed * m_fFrameStep;
        if (m_fIntensity < m_fTargetIntensity)
            m_fIntensity = std::min(m_fTargetIntensity, m_fIntensity + fMove);
        else if (m_fIntensity > m_fTargetIntensity)
            m_fIntensity = std::max(m_fTargetIntensity, m_fIntensity - fMove);
        fRotation = m_fRotationSpeed * m_fFrameStep * FogDegrees;
    }
    const GfxMatrix oWorld = GetWorldTransform();
    const oSPlaneSet& rPlanes = KGetSceneGameLayer().m_oViewPlanes;
    const bool bPack = m_uFlags & FlagPack;
    m_uVisibleBoxes = 0;
    m_uSpritesDrawn = 0;
    for (std::uint32_t b = 0; b < m_uBoxCount; ++b)
    {
        GfxMatrix& rBox = m_vMatrices[b];
        // Under FlagNodeSpace the box matrices are relative to the node, so the centre is taken to
        // world space for the plane test. Otherwise it is used as it stands.
        GfxVector3 vCentre = rBox.m_vPos;
        if (m_uFlags & FlagNodeSpace)
            GfxVector3TransformPoint(&vCentre, &rBox.m_vPos, &oWorld);
        const std::size_t uFirst = std::size_t(b) * m_uPerBox;
        // Sprites of a box outside the view are not stepped. Without packing their slots are still
        // part of the drawn count, so old positions have to be overwritten. The raw box position
        // is written because the node's transform, if it applies, is added to all slots further
        // down.
        if (rPlanes.IsSphereOutside(oCVec3(vCentre.x, vCentre.y, vCentre.z), m_fRadius))
        {
            // Collapsed to the centre (in the space the sprites are drawn in).
            if (!bPack && oPositions.m_pData)
                for (std::size_t j = 0; j < m_uPerBox && uFirst + j < uSlots; ++j)
                    *oPositions.At<GfxVector3>(uFirst + j) = rBox.m_vPos;
            continue;
        }
        if (m_uDistribution == Rise && fRotation != 0.0f)
        {
            // About the box's own at axis, its position kept.
            const float fCos = std::cos(fRotation), fSin = std::sin(fRotation);
            // Both old axes are copied first, since each new axis is built from the two of them.
            const GfxVector3 vRight = rBox.m_vRight, vUp = rBox.m_vUp;
            rBox.m_vRight = {vRight.x * fCos + vUp.x * fSin, vRight.y * fCos + vUp.y * fSin, vRight.z * fCos + vUp.z * fSin};
            rBox.m_vUp = {vUp.x * fCos - vRight.x * fSin, vUp.y * fCos - vRight.y * fSin, vUp.z * fCos - vRight.z * fSin};
        }
        // Packing closes the gaps left by culled boxes. With 40 sprites per box and only boxes 0
        // and 2 visible, box 2 starts at slot 40 when packed and at slot 80 otherwise.
        const std::size_t uOut = bPack ? std::size_t(m_uVisibleBoxes) * m_uPerBox : uFirst;
        for (std::size_t j = 0; j < m_uPerBox; ++j)
        {
            SSprite& rSprite = m_vSprites[uFirst + j];
            SSpriteColour& rColour = m_vColours[uFirst + j];
            GfxRGBA oColour = rColour.m_oCurrent;
            GfxVector3 vLocal = rSprite.m_vPosition;
            switch (m_uDistribution)
            {
            case Circle:
            {
                WalkPalette(rColour, m_fFrameStep);
                oColour = rColour.m_oCurrent;
                // The angle comes from the total time and not from summed steps, so a box that was
                // out of view is at the right place when it returns. The path is an ellipse in the
                // box's x-z plane.
                const float fAngle = m_vAngles[uFirst + j] + m_vAngularSpeeds[uFirst + j] * fTime;
                vLocal = {std::cos(fAngle) * m_vExtent.x, 0.0f, std::sin(fAngle) * m_vExtent.z};
                break;
            }
            case Grid:
                WalkPalette(rColour, m_fFrameStep);
                oColour = rColour.m_oCurrent;
                StepSprite(rSprite, m_fFrameStep);
                vLocal = rSprite.m_vPosition;
                break;
            case Rise:
            {
                StepSprite(rSprite, m_fFrameStep);
                if (FogSame(rSprite.m_vPosition, rSprite.m_vTarget))
                {
                    // Arrival at the top sends the sprite back to the bottom at a random place
                    // with a new speed. A freshly placed sprite also counts as arrived but is
                    // usually not at the top, so it only gets its target. The exact test works
                    // because the target's z is a copy of the extent.
                    if (rSprite.m_vPosition.z == m_vExtent.z)
                    {
                        const float fX = FogSigned(), fY = FogSigned();
                        rSprite.m_vPosition = {fX * m_vExtent.x, fY * m_vExtent.y, -m_vExtent.z};
                        rSprite.m_fSpeed = std::max(0.0f, FogSigned() * m_fSpeedJitter + m_fSpeedBase);
                    }
                    rSprite.m_vTarget = {rSprite.m_vPosition.x, rSprite.m_vPosition.y, m_vExtent.z};
                }
                // The alpha is full at mid-height and fades to 0 at the top and bottom. With
                // extent 10, z 5 and intensity 0.8 it is 0.8 * 255 * 0.5 = 102. A zero extent
                // gives a non-number here, which FogByte turns into 0.
                const float fHeight = 1.0f - std::fabs(rSprite.m_vPosition.z / m_vExtent.z);
                oColour.m_uAlpha = FogByte(m_fIntensity * 255.0f * fHeight);
                vLocal = rSprite.m_vPosition;
                break;
            }
            // Wander, and any other value a file may hold, since Load does not restrict the
            // distribution. On arrival a new random target inside the box is drawn.
            default:
                WalkPalette(rColour, m_fFrameStep);
                oColour = rColour.m_oCurrent;
                StepSprite(rSprite, m_fFrameStep);
                if (FogSame(rSprite.m_vPosition, rSprite.m_vTarget))
                {
                    const float f1 = FogSigned(), f2 = FogSigned(), f3 = FogSigned();
                    rSprite.m_vTarget = {f3 * m_vExtent.x, f2 * m_vExtent.y, f1 * m_vExtent.z};
                }
                vLocal = rSprite.m_vPosition;
                break;
            }
            // Tested after the stepping, so sprites without a slot still move and change colour.
            if (uOut + j >= uSlots)
                continue;
            if (oColours.m_pData)
                *oColours.At<GfxRGBA>(uOut + j) = oColour;
            if (oPositions.m_pData)
                GfxVector3TransformPoint(oPositions.At<GfxVector3>(uOut + j), &vLocal, &rBox);
        }
        ++m_uVisibleBoxes;
        m_uSpritesDrawn += m_uPerBox;
    }
    if (m_uVisibleBoxes > 0)
    {
        if ((m_uFlags & FlagAnimateTexture) && fTime > m_fNextFrame)
        {
            // The next change is timed from now, so a long gap advances the sequence by one frame
            // and does not run through the missed ones.
            m_fNextFrame = fTime + m_fFramePeriod;
            NextTextureFrame();
        }
        // Packed slots hold only visible boxes, so just those are drawn. Unpacked slots are all
        // drawn, with the culled boxes collapsed.
        const std::size_t uDrawn = std::min<std::size_t>(bPack ? m_uSpritesDrawn : m_uSpriteCount, uSlots);
        if ((m_uFlags & FlagNodeSpace) && oPositions.m_pData)
            for (std::size_t i = 0; i < uDrawn; ++i)
            {
                // Copied first because the transform writes its result to the same slot it would
                // be reading.
                const GfxVector3 v = *oPositions.At<GfxVector3>(i);
                GfxVector3TransformPoint(oPositions.At<GfxVector3>(i), &v, &oWorld);
            }
        if (pTank)
        {
            pTank->m_iCount = std::int32_t(uDrawn);
            pTank->m_uChanged |= GfxTankChangedCount;
        }
        if (pAtomic)
            KFxFixAtomicSphere(pAtomic, GfxSphere{{0.0f, 0.0f, 0.0f}, FogNeverCulled});
        if (pGeometry)
            pGeometry->CommitParticles();
        UpdateGeometryVisibility();
        m_uStamp = KSceneFrameCounter();
        StartFx();
    }
    else
    {
        if (pTank)
        {
            pTank->m_iCount = 0;
            pTank->m_uChanged |= GfxTankChangedCount;
        }
        if (pAtomic)
            KFxFixAtomicSphere(pAtomic, GfxSphere{{0.0f, 0.0f, 0.0f}, 0.0f});
        if (pGeometry)
            pGeometry->CommitParticles();
        RestartEffects(1);
    }
    // Children are traversed whether or not a box was in view.
    TraverseChildren(a_pAccumulators, a_pTime);
}

// ---------------------------------------------------------------- engine

void CFogBoxNodeFx::StartFx()
{
    if (m_bFailed)
        return;
    for (std::uint32_t b = 0; b < m_uBoxCount; ++b)
    {
        // Entity b belongs to box b, so the list is grown one box at a time with that box's
        // matrix. When this succeeds index b can be read, though the entry itself may be null.
        if (!SpawnFxEntitiesUpTo(std::size_t(b) + 1, m_vMatrices[b]))
            return;
        if (KFxEntity* pEntity = m_vEntities[b])
            KFxRequestActivate(pEntity);
    }
}

// Finds the box by the entity's place in the list. A null or unknown entity, or one past the box
// count, gets the node's own world transform. The sign is tested before the cast, which would turn
// -1 into a large index.
GfxMatrix CFogBoxNodeFx::GetFxTransform(const KFxEntity* a_pEntity)
{
    const int iIndex = a_pEntity ? FindFxEntityIndex(a_pEntity) : -1;
    return iIndex >= 0 && std::uint32_t(iIndex) < m_uBoxCount ? m_vMatrices[std::size_t(iIndex)] : GetWorldTransform();
}
