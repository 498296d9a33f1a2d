/*
 * Affine matrix arithmetic for row vectors: products, inverses, combine operations, error measures
 * and a stream form. A flag word in each matrix says what is known about its rows, and the
 * multiply and invert routines read it to take shorter routes, so code that changes rows must also
 * correct the flags. Settings (shortcut mask, multiply routine, tolerances, free list) are reached
 * through one slot lookup, which gives the engine's module data while the module is open and
 * static defaults otherwise. Creating a matrix needs the open module, while the arithmetic works
 * on caller-owned matrices at any time.
 */
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
// Byte offset of the module data within the engine instance. It is read only while the open count
// is above zero, so the initial -1 is never used as an offset.
std::int32_t s_iGfxMatrixOffset = -1;
std::int32_t s_iGfxMatrixOpenCount = 0;
// Read when the module opens, so a change made while it is open has no effect on the existing
// list.
std::uint32_t s_uGfxMatricesPerBlock = 256;
std::uint32_t s_uGfxMatrixPrealloc = 1;
GfxFreeList s_oGfxMatrixListRecord;

void GfxMatrixMultiplyDefault(GfxMatrix* a_pOut, const GfxMatrix* a_pA, const GfxMatrix* a_pB);

// The limits are compared with sums of squared errors, not with lengths: a single dot product of
// 0.2 between two rows counts as 0.04 and fails.
constexpr float GfxDefaultTolerance = 0.01f;
// What the matrix operations use while module 0x402 is closed.
GfxMatrixModule s_oGfxMatrixDefaults{nullptr, GfxMatrixIdentity, &GfxMatrixMultiplyDefault,
                                     {GfxDefaultTolerance, GfxDefaultTolerance, GfxDefaultTolerance}};

// The setters below write to whichever record this picks. Values set while the module is closed
// land in the defaults and are not carried over, because opening fills the engine's record with
// its own start values.
GfxMatrixModule* GfxMatrixSlot()
{
    return s_iGfxMatrixOpenCount > 0 ? GfxEngineSlot<GfxMatrixModule>(s_iGfxMatrixOffset) : &s_oGfxMatrixDefaults;
}

GfxVector3 GfxAdd(const GfxVector3& a, const GfxVector3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
GfxVector3 GfxScaled(const GfxVector3& a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}
// Operand order matters for the sign: (1,0,0) x (0,1,0) gives (0,0,1), and swapping the two gives
// (0,0,-1).
GfxVector3 GfxCross(const GfxVector3& a, const GfxVector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Normalises with the reciprocal-square-root table; a zero vector stays zero.
GfxVector3 GfxNormalised(const GfxVector3& a)
{
    const float fSquared = GfxDot3(a, a);
    return fSquared > 0.0f ? GfxScaled(a, GfxInvSqrt(fSquared)) : a;
}
// a x b: the combination of row r with the rows of b.
GfxVector3 GfxRowTimes(const GfxVector3& r, const GfxMatrix* b)
{
    // Only the three direction rows take part. A caller that transforms a point has to add the
    // position row itself.
    return GfxAdd(GfxAdd(GfxScaled(b->m_vRight, r.x), GfxScaled(b->m_vUp, r.y)), GfxScaled(b->m_vAt, r.z));
}

#if defined(__SSE2__)
// Stores lanes 0 to 2, leaving the word after them as it was.
[[gnu::always_inline]] inline void GfxStoreXyz(float* a_pf, __m128 a_v)
{
    // Two lanes go out first, then lane 2 is moved down to lane 0 for a single store. One 16-byte
    // store would overwrite the fourth word.
    _mm_storel_pi(reinterpret_cast<__m64*>(a_pf), a_v);
    _mm_store_ss(a_pf + 2, _mm_movehl_ps(a_v, a_v));
}
#endif

// The general product, out = a x b. Every input is read before the first
// store, so out may alias a or b. Lane 3 of each 16-byte row holds the flags
// (first row) or a pad word: the flags become a's and b's together, the pads
// of out stay as they were.
[[gnu::always_inline]] inline void GfxMatrixMultiplyRows(GfxMatrix* a_pOut, const GfxMatrix* a_pA, const GfxMatrix* a_pB)
{
#if defined(__SSE2__)
    // Treats the matrix as sixteen consecutive floats with right, up, at and position starting at
    // 0, 4, 8 and 12. Reordering or resizing the members breaks this path, while the scalar path
    // would still compile and work.
    const float* pfA = reinterpret_cast<const float*>(a_pA);
    const float* pfB = reinterpret_cast<const float*>(a_pB);
    float* pfOut = reinterpret_cast<float*>(a_pOut);
    // The intrinsic takes the highest lane first, so the 0 lands in lane 3 and the mask keeps x, y
    // and z.
    const __m128 vXyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    // b's rows with lane 3 cleared, so the flag and pad bits never enter the arithmetic.
    const __m128 vBr = _mm_loadu_ps(pfB), vBu = _mm_loadu_ps(pfB + 4), vBa = _mm_loadu_ps(pfB + 8),
                 vBp = _mm_loadu_ps(pfB + 12);
    const __m128 br = _mm_and_ps(vBr, vXyz), bu = _mm_and_ps(vBu, vXyz), ba = _mm_and_ps(vBa, vXyz),
                 bp = _mm_and_ps(vBp, vXyz);
    // These rows need no masking for the arithmetic, since Row broadcasts only lanes 0 to 2. Lane
    // 3 of the first one is used later for the flags.
    const __m128 vAr = _mm_loadu_ps(pfA), vAu = _mm_loadu_ps(pfA + 4), vAa = _mm_loadu_ps(pfA + 8),
                 vAp = _mm_loadu_ps(pfA + 12);
    // r.x * b.right + r.y * b.up + r.z * b.at, in the scalar form's order.
    const auto Row = [&](__m128 r) {
        const __m128 vX = _mm_shuffle_ps(r, r, _MM_SHUFFLE(0, 0, 0, 0));
        const __m128 vY = _mm_shuffle_ps(r, r, _MM_SHUFFLE(1, 1, 1, 1));
        const __m128 vZ = _mm_shuffle_ps(r, r, _MM_SHUFFLE(2, 2, 2, 2));
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(vX, br), _mm_mul_ps(vY, bu)), _mm_mul_ps(vZ, ba));
    };
    // The first row carries the flags in lane 3; the others are stored as
    // x, y and z only, leaving the pad words.
    const __m128 vRight =
        _mm_or_ps(_mm_and_ps(Row(vAr), vXyz), _mm_andnot_ps(vXyz, _mm_and_ps(vAr, vBr)));
    // Only the position row gets b's position added, as if the missing fourth column were 0, 0, 0,
    // 1. Moving by (1,0,0) and then by (2,0,0) thus gives (3,0,0).
    const __m128 vUp = Row(vAu), vAt = Row(vAa), vPos = _mm_add_ps(Row(vAp), bp);
    _mm_storeu_ps(pfOut, vRight);
    GfxStoreXyz(pfOut + 4, vUp);
    GfxStoreXyz(pfOut + 8, vAt);
    GfxStoreXyz(pfOut + 12, vPos);
#else
    const GfxVector3 br = a_pB->m_vRight, bu = a_pB->m_vUp, ba = a_pB->m_vAt, bp = a_pB->m_vPos;
    const GfxVector3 ar = a_pA->m_vRight, au = a_pA->m_vUp, aa = a_pA->m_vAt, ap = a_pA->m_vPos;
    // A property holds for the product only if both inputs have it: orthonormal times orthonormal
    // stays flagged, while a scaled factor with no flags clears it.
    const std::uint32_t uFlags = a_pA->m_uFlags & a_pB->m_uFlags;
    const auto Row = [&](const GfxVector3& r) {
        return GfxVector3{r.x * br.x + r.y * bu.x + r.z * ba.x, r.x * br.y + r.y * bu.y + r.z * ba.y,
                          r.x * br.z + r.y * bu.z + r.z * ba.z};
    };
    const GfxVector3 vRight = Row(ar), vUp = Row(au), vAt = Row(aa), vPos = Row(ap);
    a_pOut->m_vRight = vRight;
    a_pOut->m_vUp = vUp;
    a_pOut->m_vAt = vAt;
    a_pOut->m_vPos = GfxVector3{vPos.x + bp.x, vPos.y + bp.y, vPos.z + bp.z};
    a_pOut->m_uFlags = uFlags;
#endif
}

// Gives the inlined product an address, so that it can sit in the module's function pointer and be
// compared with it.
void GfxMatrixMultiplyDefault(GfxMatrix* a_pOut, const GfxMatrix* a_pA, const GfxMatrix* a_pB)
{
    GfxMatrixMultiplyRows(a_pOut, a_pA, a_pB);
}

bool GfxCombineValid(std::int32_t a_iMode)
{
    // The range test relies on the combine modes being consecutive, with replace lowest and post
    // highest. GfxCombine treats whatever is not replace or pre as post.
    if (a_iMode >= GfxCombineReplace && a_iMode <= GfxCombinePost)
        return true;
    GfxErrorSetCode(E_GFX_BADPARAM); // "Invalid combination type"
    return false;
}

// Applies a combine mode with a_rOther (mode already checked).
void GfxCombine(GfxMatrix* a_pMatrix, const GfxMatrix& a_rOther, std::int32_t a_iMode)
{
    // With row vectors, pre computes other x matrix, so the other transform acts first; post
    // computes matrix x other, so it acts last. The result is built in a local and copied back at
    // the end.
    GfxMatrix oResult;
    if (a_iMode == GfxCombineReplace)
        oResult = a_rOther;
    else if (a_iMode == GfxCombinePre)
        GfxMatrixMultiply(&oResult, &a_rOther, a_pMatrix);
    else
        GfxMatrixMultiply(&oResult, a_pMatrix, &a_rOther);
    *a_pMatrix = oResult;
}

// The general inverse of the 3 x 3 part and of the position. Every input is
// read before the first store; out's pad words stay as they were.
void GfxMatrixInvertGeneral(GfxMatrix* a_pOut, const GfxMatrix* a_pIn)
{
#if defined(__SSE2__)
    // Four lanes at a time with the scalar form's operations in its order,
    // so the results are the same bits. Lane 3 (flags, pads) is cleared first
    // so it never enters the arithmetic.
    const float* pfIn = reinterpret_cast<const float*>(a_pIn);
    // Uses the same sixteen-float layout as the product, with lane 3 of the first row being the
    // flag word.
    float* pfOut = reinterpret_cast<float*>(a_pOut);
    const __m128 vXyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const __m128 r = _mm_and_ps(_mm_loadu_ps(pfIn), vXyz), u = _mm_and_ps(_mm_loadu_ps(pfIn + 4), vXyz),
                 a = _mm_and_ps(_mm_loadu_ps(pfIn + 8), vXyz), p = _mm_and_ps(_mm_loadu_ps(pfIn + 12), vXyz);
    // x.yzx * y.zxy - x.zxy * y.yzx, lane by lane the scalar cross product.
    const auto Cross = [](__m128 x, __m128 y) {
        const __m128 xYzx = _mm_shuffle_ps(x, x, _MM_SHUFFLE(3, 0, 2, 1)), xZxy = _mm_shuffle_ps(x, x, _MM_SHUFFLE(3, 1, 0, 2));
        const __m128 yYzx = _mm_shuffle_ps(y, y, _MM_SHUFFLE(3, 0, 2, 1)), yZxy = _mm_shuffle_ps(y, y, _MM_SHUFFLE(3, 1, 0, 2));
        return _mm_sub_ps(_mm_mul_ps(xYzx, yZxy), _mm_mul_ps(xZxy, yYzx));
    };
    __m128 c0 = Cross(u, a), c1 = Cross(a, r), c2 = Cross(r, u);
    // (r.x c0.x + r.y c0.y) + r.z c0.z
    const __m128 vTerms = _mm_mul_ps(r, c0);
    // The determinant is right . (up x at), summed in the same order as GfxDot3 on the scalar
    // path.
    float fDet = _mm_cvtss_f32(_mm_add_ss(_mm_add_ss(vTerms, _mm_shuffle_ps(vTerms, vTerms, _MM_SHUFFLE(1, 1, 1, 1))),
                                          _mm_movehl_ps(vTerms, vTerms)));
    // A determinant of exactly +0 is replaced by 1, so the adjugate comes out undivided instead of
    // as infinities. With right (1,0,0), up (0,1,0) and at (0,0,0), the result has at (0,0,1) and
    // zeros in the other rows.
    if (std::bit_cast<std::uint32_t>(fDet) == 0)
        fDet = 1.0f;
    const __m128 vInv = _mm_set1_ps(1.0f / fDet);
    // Columns of the adjugate become rows: right = (c0.x, c1.x, c2.x).
    __m128 c3 = _mm_setzero_ps();
    // From here c0, c1 and c2 hold rows of the inverse, no longer the cross products they were
    // computed as.
    _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
    const __m128 vRight = _mm_and_ps(_mm_mul_ps(c0, vInv), vXyz); // flags 0
    const __m128 vUp = _mm_mul_ps(c1, vInv), vAt = _mm_mul_ps(c2, vInv);
    const __m128 vPx = _mm_shuffle_ps(p, p, _MM_SHUFFLE(0, 0, 0, 0)), vPy = _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1)),
                 vPz = _mm_shuffle_ps(p, p, _MM_SHUFFLE(2, 2, 2, 2));
    // Flipping the sign bit negates each lane exactly as the scalar unary minus does, including
    // for zero. Subtracting from zero would turn a zero into +0 instead.
    const __m128 vSign = _mm_castsi128_ps(_mm_set1_epi32(std::int32_t(0x80000000u)));
    const __m128 vPos = _mm_xor_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(vPx, vRight), _mm_mul_ps(vPy, vUp)), _mm_mul_ps(vPz, vAt)), vSign);
    _mm_storeu_ps(pfOut, vRight);
    GfxStoreXyz(pfOut + 4, vUp);
    GfxStoreXyz(pfOut + 8, vAt);
    GfxStoreXyz(pfOut + 12, vPos);
#else
    const GfxVector3 r = a_pIn->m_vRight, u = a_pIn->m_vUp, a = a_pIn->m_vAt, p = a_pIn->m_vPos;
    // Columns of the adjugate are the cross products of the rows.
    const GfxVector3 c0 = GfxCross(u, a);
    const GfxVector3 c1 = GfxCross(a, r);
    const GfxVector3 c2 = GfxCross(r, u);
    // The determinant reuses the first cross product. The bit test below matches the vector path,
    // so both replace the same value.
    float fDet = GfxDot3(r, c0);
    if (std::bit_cast<std::uint32_t>(fDet) == 0)
        fDet = 1.0f;
    const float fInv = 1.0f / fDet;
    const GfxVector3 vRight{c0.x * fInv, c1.x * fInv, c2.x * fInv};
    const GfxVector3 vUp{c0.y * fInv, c1.y * fInv, c2.y * fInv};
    const GfxVector3 vAt{c0.z * fInv, c1.z * fInv, c2.z * fInv};
    a_pOut->m_vRight = vRight;
    a_pOut->m_vUp = vUp;
    a_pOut->m_vAt = vAt;
    a_pOut->m_vPos = GfxVector3{-(p.x * vRight.x + p.y * vUp.x + p.z * vAt.x), -(p.x * vRight.y + p.y * vUp.y + p.z * vAt.y),
                                -(p.x * vRight.z + p.y * vUp.z + p.z * vAt.z)};
    // Nothing is claimed about the result, so later operations take the general route until
    // GfxMatrixUpdateFlags measures it.
    a_pOut->m_uFlags = 0;
#endif
}
} // namespace

// The matrix comes from the module's free list, starts as the identity and goes back through
// GfxMatrixDestroy. While the module is closed the defaults hold no list, so the call records an
// error and returns null.
GfxMatrix* GfxMatrixCreate()
{
    GfxMatrixModule* pModule = GfxMatrixSlot();
    if (!pModule->m_pList)
    {
        GfxErrorSetCode(E_GFX_BADENGINESTATE);
        return nullptr;
    }
    auto* pMatrix = static_cast<GfxMatrix*>(GfxFreeListAlloc(pModule->m_pList, 0x3000D));
    if (pMatrix)
        GfxMatrixSetIdentity(pMatrix);
    return pMatrix;
}

// Returns 1 in every case. A null matrix, or a call while there is no list, does nothing.
int GfxMatrixDestroy(GfxMatrix* a_pMatrix)
{
    GfxMatrixModule* pModule = GfxMatrixSlot();
    if (a_pMatrix && pModule->m_pList)
        GfxFreeListFree(pModule->m_pList, a_pMatrix);
    return 1;
}

// Also sets the identity flag, which makes GfxMatrixMultiply skip this matrix. Code that then
// edits the rows directly must call GfxMatrixMarkChanged or GfxMatrixUpdateFlags, or its edits are
// ignored in products.
void GfxMatrixSetIdentity(GfxMatrix* a_pMatrix)
{
    *a_pMatrix = GfxMatrix{{1, 0, 0}, GfxMatrixIdentity | GfxMatrixOrthonormal, {0, 1, 0}, 0, {0, 0, 1}, 0, {0, 0, 0}, 0};
}

// Starts on a cache line: the product is a few nanoseconds, and where its
// body fell across the 64-byte lines moved with whatever code was linked
// before it (3.0 ns at one start, 3.7 ns at another, the same instructions).
[[gnu::aligned(64)]] GfxMatrix* GfxMatrixMultiply(GfxMatrix* a_pOut, const GfxMatrix* a_pA, const GfxMatrix* a_pB)
{
    const GfxMatrixModule* pModule = GfxMatrixSlot();
    // The optimise word acts as a mask: with its identity bit clear, neither shortcut is taken and
    // the arithmetic runs in full. A shortcut copies the other operand whole, flags and pad words
    // included, unlike the general product.
    if (a_pA->m_uFlags & pModule->m_uOptimise & GfxMatrixIdentity)
        *a_pOut = *a_pB;
    else if (a_pB->m_uFlags & pModule->m_uOptimise & GfxMatrixIdentity)
        *a_pOut = *a_pA;
    else if (pModule->m_pfnMultiply == &GfxMatrixMultiplyDefault)
        GfxMatrixMultiplyRows(a_pOut, a_pA, a_pB); // inlined: no call through the pointer
    else
        pModule->m_pfnMultiply(a_pOut, a_pA, a_pB);
    return a_pOut;
}

// An invalid mode records an error, returns null and leaves the matrix untouched; the other
// combine operations below do the same.
GfxMatrix* GfxMatrixTransform(GfxMatrix* a_pMatrix, const GfxMatrix* a_pOther, std::int32_t a_iMode)
{
    if (!GfxCombineValid(a_iMode))
        return nullptr;
    GfxCombine(a_pMatrix, *a_pOther, a_iMode);
    return a_pMatrix;
}

GfxMatrix* GfxMatrixTranslate(GfxMatrix* a_pMatrix, const GfxVector3* a_pVector, std::int32_t a_iMode)
{
    if (!GfxCombineValid(a_iMode))
        return nullptr;
    // Copied first because the vector may lie inside the matrix being changed, for example its own
    // position row, which replace mode resets before use.
    const GfxVector3 v = *a_pVector;
    if (a_iMode == GfxCombineReplace)
    {
        GfxMatrixSetIdentity(a_pMatrix);
        a_pMatrix->m_vPos = v;
        a_pMatrix->m_uFlags = GfxMatrixOrthonormal;
    }
    else if (a_iMode == GfxCombinePre)
        a_pMatrix->m_vPos = GfxAdd(a_pMatrix->m_vPos, GfxRowTimes(v, a_pMatrix));
    else
        a_pMatrix->m_vPos = GfxAdd(a_pMatrix->m_vPos, v);
    // A translation leaves the three direction rows alone, so the other flags remain true; only
    // identity is lost. With right (2,0,0) and position zero, moving by (1,0,0) gives x = 2 in pre
    // mode, where the offset goes through the rows, and x = 1 in post mode.
    a_pMatrix->m_uFlags &= ~GfxMatrixIdentity;
    return a_pMatrix;
}

GfxMatrix* GfxMatrixScale(GfxMatrix* a_pMatrix, const GfxVector3* a_pVector, std::int32_t a_iMode)
{
    if (!GfxCombineValid(a_iMode))
        return nullptr;
    const GfxVector3 v = *a_pVector;
    if (a_iMode == GfxCombineReplace)
    {
        GfxMatrixSetIdentity(a_pMatrix);
        a_pMatrix->m_vRight.x = v.x;
        a_pMatrix->m_vUp.y = v.y;
        a_pMatrix->m_vAt.z = v.z;
    }
    else if (a_iMode == GfxCombinePre)
    {
        // Scaling first stretches each row by one factor and leaves the position alone. Post mode
        // below scales by column and includes the position: with position (1,0,0) and factors of
        // 2, pre keeps x = 1 and post gives x = 2.
        a_pMatrix->m_vRight = GfxScaled(a_pMatrix->m_vRight, v.x);
        a_pMatrix->m_vUp = GfxScaled(a_pMatrix->m_vUp, v.y);
        a_pMatrix->m_vAt = GfxScaled(a_pMatrix->m_vAt, v.z);
    }
    else
    {
        for (GfxVector3* pRow : {&a_pMatrix->m_vRight, &a_pMatrix->m_vUp, &a_pMatrix->m_vAt, &a_pMatrix->m_vPos})
            *pRow = GfxVector3{pRow->x * v.x, pRow->y * v.y, pRow->z * v.z};
    }
    // Scaling can break unit length and, in post mode, right angles as well, so the type bits are
    // dropped without measuring, even when the factors are all 1.
    a_pMatrix->m_uFlags &= ~GfxMatrixTypeMask;
    return a_pMatrix;
}

// Takes 1 - cos and sin instead of an angle, so a caller that has them already avoids the
// trigonometry. The axis must have unit length, because the result is flagged orthonormal without
// a check.
GfxMatrix* GfxMatrixRotate(GfxMatrix* a_pMatrix, const GfxVector3* a_pAxis, float a_fOneMinusCos, float a_fSin,
                           std::int32_t a_iMode)
{
    if (!GfxCombineValid(a_iMode))
        return nullptr;
    const float x = a_pAxis->x, y = a_pAxis->y, z = a_pAxis->z;
    const float C = a_fOneMinusCos, S = a_fSin;
    GfxMatrix oRotation{};
    // For the axis (0,0,1) and 90 degrees, C and S are both 1: right becomes (0,1,0), up becomes
    // (-1,0,0) and at stays (0,0,1), so x turns towards y.
    oRotation.m_vRight = {1.0f - (1.0f - x * x) * C, x * y * C + z * S, x * z * C - y * S};
    oRotation.m_vUp = {x * y * C - z * S, 1.0f - (1.0f - y * y) * C, y * z * C + x * S};
    oRotation.m_vAt = {x * z * C + y * S, y * z * C - x * S, 1.0f - (1.0f - z * z) * C};
    oRotation.m_vPos = {0, 0, 0};
    // GfxCombine's product keeps this flag only if the other matrix has it too, so rotating a
    // scaled matrix does not make it orthonormal.
    oRotation.m_uFlags = GfxMatrixOrthonormal;
    GfxCombine(a_pMatrix, oRotation, a_iMode);
    return a_pMatrix;
}

GfxMatrix* GfxMatrixRotateByAngle(GfxMatrix* a_pMatrix, const GfxVector3* a_pAxis, float a_fDegrees, std::int32_t a_iMode)
{
    // Accepts an axis of any non-zero length. The mode is checked in GfxMatrixRotate, after the
    // trigonometry.
    const GfxVector3 vAxis = GfxNormalised(*a_pAxis);
    const float fRadians = a_fDegrees * 0.017453292f;
    return GfxMatrixRotate(a_pMatrix, &vAxis, 1.0f - std::cos(fRadians), std::sin(fRadians), a_iMode);
}

GfxMatrix* GfxMatrixInvert(GfxMatrix* a_pOut, const GfxMatrix* a_pIn)
{
    const GfxMatrixModule* pModule = GfxMatrixSlot();
    if (a_pIn->m_uFlags & pModule->m_uOptimise & GfxMatrixIdentity)
    {
        *a_pOut = *a_pIn;
        return a_pOut;
    }
    // The comparison with the whole mask requires all its bits; unit-length rows alone are not
    // enough for the transpose to be the inverse. This route does not depend on the optimise word.
    if ((a_pIn->m_uFlags & GfxMatrixOrthonormal) == GfxMatrixOrthonormal)
    {
        // The copy lets out and in be the same matrix. Without it, writing the new right row would
        // destroy the old y and z values that the next two rows need.
        const GfxMatrix oIn = *a_pIn;
        a_pOut->m_vRight = {oIn.m_vRight.x, oIn.m_vUp.x, oIn.m_vAt.x};
        a_pOut->m_vUp = {oIn.m_vRight.y, oIn.m_vUp.y, oIn.m_vAt.y};
        a_pOut->m_vAt = {oIn.m_vRight.z, oIn.m_vUp.z, oIn.m_vAt.z};
        const GfxVector3& p = oIn.m_vPos;
        // The inverse position is the negated old one expressed along the old rows: with unrotated
        // rows, (5,0,0) becomes (-5,0,0).
        a_pOut->m_vPos = {-GfxDot3(p, oIn.m_vRight), -GfxDot3(p, oIn.m_vUp), -GfxDot3(p, oIn.m_vAt)};
        a_pOut->m_uFlags = GfxMatrixOrthonormal;
        return a_pOut;
    }
    GfxMatrixInvertGeneral(a_pOut, a_pIn);
    return a_pOut;
}

// Rebuilds the rows from cross products around one kept row, so out may alias in. The handedness
// is fixed by those products: right (1,0,0), up (0,1,0) and at (0,0,-1) come out with at (0,0,1).
// Scale is lost.
GfxMatrix* GfxMatrixOrthonormalize(GfxMatrix* a_pOut, const GfxMatrix* a_pIn)
{
    GfxMatrix oOut = *a_pIn;
    GfxVector3 r = GfxNormalised(a_pIn->m_vRight);
    GfxVector3 u = GfxNormalised(a_pIn->m_vUp);
    GfxVector3 a = GfxNormalised(a_pIn->m_vAt);
    const auto IsZero = [](const GfxVector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; };
    enum
    {
        KeepUp,
        KeepRight,
        KeepAt
    } eKeep;
    // A zero row has no direction to keep, so the choice makes it the first row to be rebuilt,
    // from the other two.
    if (IsZero(r))
        eKeep = KeepUp;
    else if (IsZero(u))
        eKeep = KeepAt;
    else if (IsZero(a))
        eKeep = KeepRight;
    else
    {
        // The pair closest to perpendicular is trusted most: the third row is computed from it,
        // then one of the pair is corrected. If up . right is smallest, right is kept, at becomes
        // right x up and up becomes at x right. When all three are equal, right is kept.
        const float F = std::fabs(GfxDot3(a, u));
        const float G = std::fabs(GfxDot3(a, r));
        const float H = std::fabs(GfxDot3(u, r));
        if (F < G)
            eKeep = F < H ? KeepUp : KeepRight;
        else
            eKeep = G < H ? KeepAt : KeepRight;
    }
    if (eKeep == KeepUp)
    {
        r = GfxNormalised(GfxCross(u, a));
        a = GfxNormalised(GfxCross(r, u));
    }
    else if (eKeep == KeepRight)
    {
        a = GfxNormalised(GfxCross(r, u));
        u = GfxNormalised(GfxCross(a, r));
    }
    else
    {
        u = GfxNormalised(GfxCross(a, r));
        r = GfxNormalised(GfxCross(u, a));
    }
    oOut.m_vRight = r;
    oOut.m_vUp = u;
    oOut.m_vAt = a;
    oOut.m_vPos = a_pIn->m_vPos;
    // Identity is dropped because the rows may have turned; bits outside the identity and
    // orthonormal ones carry over from the input.
    oOut.m_uFlags = (a_pIn->m_uFlags & ~GfxMatrixIdentity) | GfxMatrixOrthonormal;
    *a_pOut = oOut;
    return a_pOut;
}

// Works on squared lengths to avoid roots: a row of length 1.1 contributes (1.21 - 1) squared,
// about 0.044, which is over the default limit of 0.01.
float GfxMatrixGetNormalError(const GfxMatrix* a_pM)
{
    const auto Err = [](const GfxVector3& v) {
        const float e = GfxDot3(v, v) - 1.0f;
        return e * e;
    };
    return Err(a_pM->m_vRight) + Err(a_pM->m_vUp) + Err(a_pM->m_vAt);
}

// Measures angles without normalising, so long rows enlarge the error and short rows hide it.
// GfxMatrixUpdateFlags tests lengths separately.
float GfxMatrixGetOrthogonalError(const GfxMatrix* a_pM)
{
    const float ru = GfxDot3(a_pM->m_vRight, a_pM->m_vUp);
    const float ra = GfxDot3(a_pM->m_vRight, a_pM->m_vAt);
    const float ua = GfxDot3(a_pM->m_vUp, a_pM->m_vAt);
    return ru * ru + ra * ra + ua * ua;
}

float GfxMatrixGetIdentityError(const GfxMatrix* a_pM)
{
    const GfxVector3 aRows[3] = {a_pM->m_vRight, a_pM->m_vUp, a_pM->m_vAt};
    float fError = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float af[3] = {aRows[i].x, aRows[i].y, aRows[i].z};
        for (int j = 0; j < 3; ++j)
        {
            const float d = af[j] - (i == j ? 1.0f : 0.0f);
            fError += d * d;
        }
    }
    // The position counts as well, so an unrotated matrix moved by 0.2 has an error of 0.04 and is
    // not an identity under the default tolerance.
    return fError + GfxDot3(a_pM->m_vPos, a_pM->m_vPos);
}

// This is the signed volume spanned by the rows: 1 for a rotation, negative for a mirrored matrix
// and 0 when the rows lie in one plane.
float GfxMatrixGetDeterminant(const GfxMatrix* a_pM)
{
    return GfxDot3(a_pM->m_vRight, GfxCross(a_pM->m_vUp, a_pM->m_vAt));
}

// Derives the type bits from the measured rows, replacing whatever was claimed before. A matrix
// within the identity tolerance is afterwards treated as an exact identity by the shortcuts, so
// its small remaining offsets vanish in products.
GfxMatrix* GfxMatrixUpdateFlags(GfxMatrix* a_pMatrix)
{
    const GfxMatrixTolerances& rTol = GfxMatrixSlot()->m_oTolerances;
    std::uint32_t uFlags = a_pMatrix->m_uFlags & ~GfxMatrixTypeMask;
    const bool bNormal = GfxMatrixGetNormalError(a_pMatrix) <= rTol.m_fNormal;
    const bool bOrthogonal = GfxMatrixGetOrthogonalError(a_pMatrix) <= rTol.m_fOrthogonal;
    if (bNormal)
        uFlags |= GfxMatrixNormal;
    if (bOrthogonal)
        uFlags |= GfxMatrixOrthogonal;
    if (bNormal && bOrthogonal && GfxMatrixGetIdentityError(a_pMatrix) <= rTol.m_fIdentity)
        uFlags |= GfxMatrixIdentity;
    a_pMatrix->m_uFlags = uFlags;
    return a_pMatrix;
}

// The cheap step after editing rows by hand: it withdraws the claims without measuring, and later
// products and inverses take the general route.
GfxMatrix* GfxMatrixMarkChanged(GfxMatrix* a_pMatrix)
{
    a_pMatrix->m_uFlags &= ~GfxMatrixTypeMask;
    return a_pMatrix;
}

const GfxMatrix* GfxMatrixQueryRotate(const GfxMatrix* a_pM, GfxVector3* a_pAxis, float* a_pfDegrees, GfxVector3* a_pCentre)
{
    const GfxVector3& r = a_pM->m_vRight;
    const GfxVector3& u = a_pM->m_vUp;
    const GfxVector3& a = a_pM->m_vAt;
    // For a rotation, t is twice the cosine, and d is the axis times twice the sine. At 90 degrees
    // about z, t is 0 and d is (0,0,2), so atan2 gives 90. The angle lies between 0 and 180
    // degrees; the direction of turn is in the axis.
    const float t = r.x + u.y + a.z - 1.0f;
    const GfxVector3 d{u.z - a.y, a.x - r.z, r.y - u.x};
    const float s = GfxSqrt(GfxDot3(d, d));
    GfxVector3 vAxis = s > 0.0f ? GfxScaled(d, 1.0f / s) : GfxVector3{0, 0, 0};
    // Near 180 degrees d shrinks to nothing, so the axis is taken from the symmetric part instead.
    // The test on t excludes angles near 0, where s is small too but t is near 2; with no rotation
    // at all the axis stays zero.
    if (s <= 0.01f && t <= 0.0f)
    {
        // Starting from the largest diagonal element avoids normalising a vector near zero. For a
        // half turn about z the diagonal is -1, -1, 1, so the last branch builds (0,0,4), which
        // normalises to (0,0,1).
        if (r.x >= u.y && r.x >= a.z)
            vAxis = GfxNormalised({2.0f * (r.x + 1.0f), u.x + r.y, a.x + r.z});
        else if (u.y >= a.z)
            vAxis = GfxNormalised({u.x + r.y, 2.0f * (u.y + 1.0f), a.y + u.z});
        else
            vAxis = GfxNormalised({a.x + r.z, a.y + u.z, 2.0f * (a.z + 1.0f)});
    }
    if (a_pAxis)
        *a_pAxis = vAxis;
    if (a_pfDegrees)
        *a_pfDegrees = std::atan2(s, t) * 57.295776f;
    if (a_pCentre)
    {
        GfxMatrix oFree{};
        oFree.m_vRight = {1.0f - r.x, -r.y, -r.z};
        oFree.m_vUp = {-u.x, 1.0f - u.y, -u.z};
        oFree.m_vAt = {-a.x, -a.y, 1.0f - a.z};
        oFree.m_vPos = {0, 0, 0};
        GfxMatrix oInverse;
        GfxMatrixInvertGeneral(&oInverse, &oFree);
        *a_pCentre = GfxRowTimes(a_pM->m_vPos, &oInverse);
    }
    return a_pM;
}

// GfxMatrixUpdateFlags reads these limits when it runs; flags already stored in matrices are not
// measured again.
int GfxMatrixSetTolerances(const GfxMatrixTolerances* a_pTolerances)
{
    GfxMatrixSlot()->m_oTolerances = *a_pTolerances;
    return 1;
}

int GfxMatrixGetTolerances(GfxMatrixTolerances* a_pOut)
{
    *a_pOut = GfxMatrixSlot()->m_oTolerances;
    return 1;
}

int GfxMatrixEnableIdentityShortcut()
{
    GfxMatrixSlot()->m_uOptimise = GfxMatrixIdentity;
    return 1;
}

// Restoring the default routine also restores the inlined path in GfxMatrixMultiply, which is
// chosen by comparing this pointer.
int GfxMatrixResetMultiply()
{
    GfxMatrixSlot()->m_pfnMultiply = &GfxMatrixMultiplyDefault;
    return 1;
}

bool GfxMatrixIdentityShortcut()
{
    return (GfxMatrixSlot()->m_uOptimise & GfxMatrixIdentity) != 0;
}

void GfxMatrixSetFreeListParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uPrealloc)
{
    // Zero entries per block selects 256, whereas a preallocation count of zero is kept as given.
    s_uGfxMatricesPerBlock = a_uEntriesPerBlock ? a_uEntriesPerBlock : 256;
    s_uGfxMatrixPrealloc = a_uPrealloc;
}

// --- Matrix chunks ----------------------------------------------------------------

GfxMatrixChunkRecord* GfxMatrixStreamReadRaw(GfxStream* a_pStream, GfxMatrixChunkRecord* a_pOut, std::uint32_t* a_puChunkSize)
{
    std::uint32_t uLength = 0;
    if (!GfxStreamFindChunk(a_pStream, GfxChunkStruct, &uLength, nullptr))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    // A longer payload is accepted and its extra bytes are skipped below, leaving the stream at
    // the end of the chunk. A shorter one would make the subtraction there wrap around, so it is
    // refused here.
    if (uLength < sizeof(GfxMatrixChunkRecord))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    // Reading into a local keeps the caller's record unchanged if the read or the skip fails.
    GfxMatrixChunkRecord oRecord;
    if (!GfxStreamReadExact(a_pStream, &oRecord, sizeof(oRecord))
        || !GfxStreamSkip(a_pStream, uLength - std::uint32_t(sizeof(oRecord))))
        return nullptr;
    *a_pOut = oRecord;
    if (a_puChunkSize)
        *a_puChunkSize = uLength + 12;
    return a_pOut;
}

GfxMatrix* GfxMatrixStreamRead(GfxStream* a_pStream, GfxMatrix* a_pMatrix)
{
    GfxMatrixChunkRecord oRecord;
    if (!GfxMatrixStreamReadRaw(a_pStream, &oRecord, nullptr))
        return nullptr;
    // The record is read before any allocation, so a failed read leaves nothing to release. With a
    // null argument the caller receives a new matrix to give back with GfxMatrixDestroy.
    GfxMatrix* pMatrix = a_pMatrix ? a_pMatrix : GfxMatrixCreate();
    if (!pMatrix)
        return nullptr;
    const float* f = oRecord.m_afRows;
    pMatrix->m_vRight = {f[0], f[1], f[2]};
    pMatrix->m_vUp = {f[3], f[4], f[5]};
    pMatrix->m_vAt = {f[6], f[7], f[8]};
    pMatrix->m_vPos = {f[9], f[10], f[11]};
    // Only the orthonormal bits are taken from the stream, so even a stored identity comes back
    // without its identity flag. If all of them are set, the rows are rebuilt to make the claim
    // hold.
    pMatrix->m_uFlags = oRecord.m_uFlags & GfxMatrixOrthonormal;
    if (pMatrix->m_uFlags == GfxMatrixOrthonormal)
        GfxMatrixOrthonormalize(pMatrix, pMatrix);
    return pMatrix;
}

const GfxMatrix* GfxMatrixStreamWrite(const GfxMatrix* a_pMatrix, GfxStream* a_pStream)
{
    // Any clean-up is done on a copy, so the caller's matrix stays as it was.
    GfxMatrix oMatrix = *a_pMatrix;
    if ((oMatrix.m_uFlags & GfxMatrixOrthonormal) == GfxMatrixOrthonormal)
        GfxMatrixOrthonormalize(&oMatrix, a_pMatrix);
    const GfxMatrixChunkRecord oRecord{{oMatrix.m_vRight.x, oMatrix.m_vRight.y, oMatrix.m_vRight.z, oMatrix.m_vUp.x,
                                        oMatrix.m_vUp.y, oMatrix.m_vUp.z, oMatrix.m_vAt.x, oMatrix.m_vAt.y, oMatrix.m_vAt.z,
                                        oMatrix.m_vPos.x, oMatrix.m_vPos.y, oMatrix.m_vPos.z},
                                       oMatrix.m_uFlags & GfxMatrixOrthonormal};
    // The outer length of 64 covers the inner header of 12 bytes and the record of 52: twelve
    // floats and one flag word.
    if (!GfxStreamWriteChunkHeader(a_pStream, GfxChunkMatrix, 64, GfxLibraryVersion)
        || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkStruct, sizeof(oRecord), GfxLibraryVersion)
        || !GfxStreamWriteWords(a_pStream, &oRecord, sizeof(oRecord)))
    {
        GfxErrorSetCode(E_GFX_WRITE);
        return nullptr;
    }
    return a_pMatrix;
}

// The size of the matrix chunk's payload, the same number its header stores; the outer 12-byte
// header is not included.
std::uint32_t GfxMatrixStreamGetSize()
{
    return 64;
}

void* GfxMatrixModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    auto* pModule = reinterpret_cast<GfxMatrixModule*>(static_cast<unsigned char*>(a_pInstance) + a_iOffset);
    pModule->m_pList = GfxFreeListCreate(sizeof(GfxMatrix), s_uGfxMatricesPerBlock, 0, s_uGfxMatrixPrealloc,
                                         &s_oGfxMatrixListRecord, 0x4000D);
    // Fails before the offset and open count change, so the matrix operations go on using the
    // defaults.
    if (!pModule->m_pList)
        return nullptr;
    pModule->m_uOptimise = GfxMatrixIdentity;
    pModule->m_pfnMultiply = &GfxMatrixMultiplyDefault;
    pModule->m_oTolerances = {GfxDefaultTolerance, GfxDefaultTolerance, GfxDefaultTolerance};
    s_iGfxMatrixOffset = a_iOffset;
    ++s_iGfxMatrixOpenCount;
    return a_pInstance;
}

void* GfxMatrixModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    auto* pModule = reinterpret_cast<GfxMatrixModule*>(static_cast<unsigned char*>(a_pInstance) + a_iOffset);
    // Once the count reaches zero the slot lookup returns the defaults again, so the arithmetic
    // keeps working after closing.
    if (s_iGfxMatrixOpenCount > 0)
        --s_iGfxMatrixOpenCount;
    GfxFreeListDestroy(pModule->m_pList);
    // With the pointer null, a later GfxMatrixCreate reports an error and GfxMatrixDestroy does
    // nothing, rather than using the destroyed list.
    pModule->m_pList = nullptr;
    return a_pInstance;
}
