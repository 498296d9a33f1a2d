/*
 * Computes approximate square roots and reciprocal roots from two 4096-entry tables, and builds
 * vector lengths, normalisation and matrix transforms around them. The tables and four transform
 * pointers sit in a module record inside the engine instance, which GfxMathSlot finds while the
 * open count is above zero. Without an open module the roots compute the one table entry they need
 * on the spot, with the same result, and the transforms call the default functions directly.
 * GfxMathModuleOpen fills the tables before it raises the count, and GfxMathModuleClose lowers the
 * count before it frees them.
 */
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Graphics/Core/GfxMemory.h"

#include <bit>
#include <cmath>

namespace
{
std::int32_t s_iGfxMathOffset = -1;
std::int32_t s_iGfxMathOpenCount = 0;

// The count decides, not the offset: s_iGfxMathOffset keeps its last value after a close.
GfxMathModule* GfxMathSlot()
{
    return s_iGfxMathOpenCount > 0 ? GfxEngineSlot<GfxMathModule>(s_iGfxMathOffset) : nullptr;
}

// The value entry i stands for: 2.0 up to 4.0 for 0-2047, 1.0 up to 2.0 for
// 2048-4095, stepping the top 11 mantissa bits.
float GfxTableValue(std::uint32_t a_uIndex)
{
    return std::bit_cast<float>(a_uIndex < 2048 ? 0x40000000u + a_uIndex * 0x1000u : 0x3F800000u + (a_uIndex - 2048) * 0x1000u);
}
// Stores the root's bits less the exponent part that GfxSqrt adds back, so these constants and the
// mask there belong together. Entry 0 is sqrt(2.0), 0x3FB504F3 less 0x20000000; for 2.0 GfxSqrt
// adds exactly 0x20000000 again.
std::uint32_t GfxSqrtEntry(std::uint32_t a_uIndex)
{
    const std::uint32_t uRoot = std::bit_cast<std::uint32_t>(std::sqrt(GfxTableValue(a_uIndex)));
    return uRoot - (a_uIndex < 2048 ? 0x20000000u : 0x1FC00000u);
}
// The two constants are swapped against GfxSqrtEntry because GfxInvSqrt adds a complemented
// exponent: 0x1FC00000 for 2.0 and 0x20000000 for 1.0.
std::uint32_t GfxInvSqrtEntry(std::uint32_t a_uIndex)
{
    const std::uint32_t uRoot = std::bit_cast<std::uint32_t>(1.0f / std::sqrt(GfxTableValue(a_uIndex)));
    return uRoot - (a_uIndex < 2048 ? 0x1FC00000u : 0x20000000u);
}

// Treats the point as a row vector: x, y and z weight the right, up and at rows, then the position
// is added. The local copy lets a_pOut and a_pIn be the same vector.
GfxVector3* GfxTransformPointDefault(GfxVector3* a_pOut, const GfxVector3* a_pIn, const GfxMatrix* a_pM)
{
    const GfxVector3 v = *a_pIn;
    a_pOut->x = v.x * a_pM->m_vRight.x + v.y * a_pM->m_vUp.x + v.z * a_pM->m_vAt.x + a_pM->m_vPos.x;
    a_pOut->y = v.x * a_pM->m_vRight.y + v.y * a_pM->m_vUp.y + v.z * a_pM->m_vAt.y + a_pM->m_vPos.y;
    a_pOut->z = v.x * a_pM->m_vRight.z + v.y * a_pM->m_vUp.z + v.z * a_pM->m_vAt.z + a_pM->m_vPos.z;
    return a_pOut;
}
// Leaves the position out, so a direction is turned and scaled but not moved.
GfxVector3* GfxTransformVectorDefault(GfxVector3* a_pOut, const GfxVector3* a_pIn, const GfxMatrix* a_pM)
{
    const GfxVector3 v = *a_pIn;
    a_pOut->x = v.x * a_pM->m_vRight.x + v.y * a_pM->m_vUp.x + v.z * a_pM->m_vAt.x;
    a_pOut->y = v.x * a_pM->m_vRight.y + v.y * a_pM->m_vUp.y + v.z * a_pM->m_vAt.y;
    a_pOut->z = v.x * a_pM->m_vRight.z + v.y * a_pM->m_vUp.z + v.z * a_pM->m_vAt.z;
    return a_pOut;
}
// The array forms keep the matrix in locals: stores to out cannot change it
// then, and the loop needs no reloads.
GfxVector3* GfxTransformPointsDefault(GfxVector3* a_pOut, const GfxVector3* a_pIn, std::int32_t a_iCount, const GfxMatrix* a_pM)
{
    const GfxVector3 r = a_pM->m_vRight, u = a_pM->m_vUp, a = a_pM->m_vAt, p = a_pM->m_vPos;
    for (std::int32_t i = 0; i < a_iCount; ++i)
    {
        // Copied before the store, so an array can be transformed in place. An output that starts
        // part-way into the input would overwrite vectors not yet read.
        const GfxVector3 v = a_pIn[i];
        a_pOut[i] = GfxVector3{v.x * r.x + v.y * u.x + v.z * a.x + p.x, v.x * r.y + v.y * u.y + v.z * a.y + p.y,
                               v.x * r.z + v.y * u.z + v.z * a.z + p.z};
    }
    return a_pOut;
}
GfxVector3* GfxTransformVectorsDefault(GfxVector3* a_pOut, const GfxVector3* a_pIn, std::int32_t a_iCount, const GfxMatrix* a_pM)
{
    const GfxVector3 r = a_pM->m_vRight, u = a_pM->m_vUp, a = a_pM->m_vAt;
    for (std::int32_t i = 0; i < a_iCount; ++i)
    {
        const GfxVector3 v = a_pIn[i];
        a_pOut[i] = GfxVector3{v.x * r.x + v.y * u.x + v.z * a.x, v.x * r.y + v.y * u.y + v.z * a.y,
                               v.x * r.z + v.y * u.z + v.z * a.z};
    }
    return a_pOut;
}

void GfxMathInstallTransforms(GfxMathModule* a_pModule)
{
    a_pModule->m_pfnTransformPoint = &GfxTransformPointDefault;
    a_pModule->m_pfnTransformPoints = &GfxTransformPointsDefault;
    a_pModule->m_pfnTransformVector = &GfxTransformVectorDefault;
    a_pModule->m_pfnTransformVectors = &GfxTransformVectorsDefault;
}
} // namespace

float GfxSqrt(float a_fValue)
{
    const std::uint32_t b = std::bit_cast<std::uint32_t>(a_fValue);
    if (b == 0)
        return 0.0f;
    // Adds half an index step to round to the nearest entry. Index and exponent are both taken
    // from c, so a carry out of the mantissa reaches both.
    const std::uint32_t c = b + 0x800u;
    // The lowest exponent bit, then the top 11 mantissa bits. Values with an odd biased exponent,
    // such as 1.0 and 4.0, land in 2048-4095.
    const std::uint32_t i = (c >> 12) & 0xFFFu;
    const GfxMathModule* pModule = GfxMathSlot();
    const std::uint32_t uEntry = pModule ? pModule->m_puSqrt[i] : GfxSqrtEntry(i);
    // Halves the exponent. For 4.0, entry 2048 is 0x1FC00000 and the shifted exponent 0x20400000;
    // the sum is 0x40000000, which is 2.0. The mask drops the sign bit, so -4.0 gives 2.0 too.
    return std::bit_cast<float>(uEntry + ((c >> 1) & 0x3FC00000u));
}

float GfxInvSqrt(float a_fValue)
{
    const std::uint32_t b = std::bit_cast<std::uint32_t>(a_fValue);
    // Zero gives 0 instead of infinity, so GfxVector3NormalizeQuick turns a zero vector into a
    // zero vector.
    if (b == 0)
        return 0.0f;
    const std::uint32_t c = b + 0x800u;
    const std::uint32_t i = (c >> 12) & 0xFFFu;
    const GfxMathModule* pModule = GfxMathSlot();
    const std::uint32_t uEntry = pModule ? pModule->m_puInvSqrt[i] : GfxInvSqrtEntry(i);
    // The complement negates the exponent as it is halved. For 4.0 the entry and the exponent part
    // are both 0x1F800000, and their sum 0x3F000000 is 0.5.
    return std::bit_cast<float>(uEntry + ((~c >> 1) & 0x3FC00000u));
}

float GfxVector3Length(const GfxVector3* a_pV)
{
    return GfxSqrt(a_pV->x * a_pV->x + a_pV->y * a_pV->y + a_pV->z * a_pV->z);
}

float GfxVector2Length(const GfxVector2* a_pV)
{
    return GfxSqrt(a_pV->x * a_pV->x + a_pV->y * a_pV->y);
}

float GfxVector3Normalize(GfxVector3* a_pOut, const GfxVector3* a_pV)
{
    const float fSquared = a_pV->x * a_pV->x + a_pV->y * a_pV->y + a_pV->z * a_pV->z;
    // Written as a negation so that a NaN sum is caught as well; a test for <= 0 would let it
    // through.
    if (!(fSquared > 0.0f))
    {
        GfxErrorSetCoreLocal(GfxErrZeroLengthVector);
        *a_pOut = GfxVector3{0.0f, 0.0f, 0.0f};
        return 0.0f;
    }
    const float fInverse = GfxInvSqrt(fSquared);
    *a_pOut = GfxVector3{a_pV->x * fInverse, a_pV->y * fInverse, a_pV->z * fInverse};
    // x / sqrt(x) is sqrt(x), so the length needs no second lookup: (3, 4, 0) gives 25 times about
    // 0.2, about 5.
    return fSquared * fInverse;
}

// Follows the steps of GfxVector3Normalize. The result is built in full before it is assigned, so
// a_pOut may be a_pV.
float GfxVector2Normalize(GfxVector2* a_pOut, const GfxVector2* a_pV)
{
    const float fSquared = a_pV->x * a_pV->x + a_pV->y * a_pV->y;
    if (!(fSquared > 0.0f))
    {
        GfxErrorSetCoreLocal(GfxErrZeroLengthVector);
        *a_pOut = GfxVector2{0.0f, 0.0f};
        return 0.0f;
    }
    const float fInverse = GfxInvSqrt(fSquared);
    *a_pOut = GfxVector2{a_pV->x * fInverse, a_pV->y * fInverse};
    return fSquared * fInverse;
}

// Returns the inverse length, not the length, and records no error for a zero vector.
float GfxVector3NormalizeQuick(GfxVector3* a_pOut, const GfxVector3* a_pV)
{
    const float fInverse = GfxInvSqrt(a_pV->x * a_pV->x + a_pV->y * a_pV->y + a_pV->z * a_pV->z);
    *a_pOut = GfxVector3{a_pV->x * fInverse, a_pV->y * fInverse, a_pV->z * fInverse};
    return fInverse;
}

// Calls whatever function the module's pointer holds at the time; the default runs when no module
// is open.
GfxVector3* GfxVector3TransformPoint(GfxVector3* a_pOut, const GfxVector3* a_pV, const GfxMatrix* a_pMatrix)
{
    const GfxMathModule* pModule = GfxMathSlot();
    return pModule ? pModule->m_pfnTransformPoint(a_pOut, a_pV, a_pMatrix) : GfxTransformPointDefault(a_pOut, a_pV, a_pMatrix);
}

GfxVector3* GfxVector3TransformPoints(GfxVector3* a_pOut, const GfxVector3* a_pIn, std::int32_t a_iCount,
                                      const GfxMatrix* a_pMatrix)
{
    const GfxMathModule* pModule = GfxMathSlot();
    return pModule ? pModule->m_pfnTransformPoints(a_pOut, a_pIn, a_iCount, a_pMatrix)
                   : GfxTransformPointsDefault(a_pOut, a_pIn, a_iCount, a_pMatrix);
}

GfxVector3* GfxVector3TransformVector(GfxVector3* a_pOut, const GfxVector3* a_pV, const GfxMatrix* a_pMatrix)
{
    const GfxMathModule* pModule = GfxMathSlot();
    return pModule ? pModule->m_pfnTransformVector(a_pOut, a_pV, a_pMatrix) : GfxTransformVectorDefault(a_pOut, a_pV, a_pMatrix);
}

GfxVector3* GfxVector3TransformVectors(GfxVector3* a_pOut, const GfxVector3* a_pIn, std::int32_t a_iCount,
                                       const GfxMatrix* a_pMatrix)
{
    const GfxMathModule* pModule = GfxMathSlot();
    return pModule ? pModule->m_pfnTransformVectors(a_pOut, a_pIn, a_iCount, a_pMatrix)
                   : GfxTransformVectorsDefault(a_pOut, a_pIn, a_iCount, a_pMatrix);
}

// Returns 1 with no module open too, since the transforms then use the defaults anyway.
int GfxMathResetTransforms()
{
    if (GfxMathModule* pModule = GfxMathSlot())
        GfxMathInstallTransforms(pModule);
    return 1;
}

void* GfxMathModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    auto* pModule = reinterpret_cast<GfxMathModule*>(static_cast<unsigned char*>(a_pInstance) + a_iOffset);
    GfxMathInstallTransforms(pModule);
    pModule->m_puSqrt = static_cast<std::uint32_t*>(GfxMalloc(4096 * sizeof(std::uint32_t), 0x40401));
    pModule->m_puInvSqrt = pModule->m_puSqrt ? static_cast<std::uint32_t*>(GfxMalloc(4096 * sizeof(std::uint32_t), 0x40401))
                                             : nullptr;
    // The second table is requested only once the first exists, so this test covers both failures.
    // The open count has not been raised yet.
    if (!pModule->m_puInvSqrt)
    {
        GfxFree(pModule->m_puSqrt);
        pModule->m_puSqrt = nullptr;
        return nullptr;
    }
    for (std::uint32_t i = 0; i < 4096; ++i)
        pModule->m_puSqrt[i] = GfxSqrtEntry(i);
    for (std::uint32_t i = 0; i < 4096; ++i)
        pModule->m_puInvSqrt[i] = GfxInvSqrtEntry(i);
    // Set last: a count above zero lets GfxMathSlot hand out the record, so both tables must be
    // complete by now.
    s_iGfxMathOffset = a_iOffset;
    ++s_iGfxMathOpenCount;
    return a_pInstance;
}

void* GfxMathModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    auto* pModule = reinterpret_cast<GfxMathModule*>(static_cast<unsigned char*>(a_pInstance) + a_iOffset);
    // Lowered before the tables are freed, so after the last close the roots compute their entries
    // instead of reading freed memory.
    if (s_iGfxMathOpenCount > 0)
        --s_iGfxMathOpenCount;
    GfxFree(pModule->m_puSqrt);
    GfxFree(pModule->m_puInvSqrt);
    pModule->m_puSqrt = nullptr;
    pModule->m_puInvSqrt = nullptr;
    return a_pInstance;
}
