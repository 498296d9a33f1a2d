#pragma once

#include <cstdint>

// Vectors, 4 x 3 affine matrices and the square-root tables of the graphics
// library. Points are row vectors: p maps to p.x * right + p.y * up + p.z * at
// + position, and A x B applies A first. A matrix's flags word records what
// is known of it (unit axes 0x1, orthogonal axes 0x2, identity 0x20000) so
// multiplication and inversion take shortcuts; code that changes a matrix
// outside these operations clears them (GfxMatrixMarkChanged) or recomputes
// them (GfxMatrixUpdateFlags).
//
// Square roots come from two 4096-entry tables built when the math module
// (0x401) opens; outside a started engine the same entries are computed on
// demand, so the results never depend on the engine's state.

struct GfxStream;

struct GfxVector2
{
    float x, y;
};

struct GfxVector3
{
    float x, y, z;
};

// a.x * b.x + a.y * b.y + a.z * b.z, summed in that order, of any two vectors
// with float members x, y, z (the library's vectors, the legacy core's KV3d):
// the one dot product of the legacy code, whose stored and tested results
// depend on that order.
template<class TA, class TB>
inline float GfxDot3(const TA& a, const TB& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

struct GfxMatrix
{
    GfxVector3 m_vRight;
    std::uint32_t m_uFlags;
    GfxVector3 m_vUp;
    std::uint32_t m_uPad1;
    GfxVector3 m_vAt;
    std::uint32_t m_uPad2;
    GfxVector3 m_vPos;
    std::uint32_t m_uPad3;
};
static_assert(sizeof(GfxMatrix) == 64);

inline constexpr std::uint32_t GfxMatrixNormal = 0x1;
inline constexpr std::uint32_t GfxMatrixOrthogonal = 0x2;
inline constexpr std::uint32_t GfxMatrixOrthonormal = 0x3;
inline constexpr std::uint32_t GfxMatrixIdentity = 0x20000;
inline constexpr std::uint32_t GfxMatrixTypeMask = 0x20003;

enum EGfxCombine : std::int32_t
{
    GfxCombineReplace = 0,
    GfxCombinePre = 1,  // matrix = other x matrix
    GfxCombinePost = 2, // matrix = matrix x other
};

using GfxMatrixMultiplyFn = void (*)(GfxMatrix* a_pOut, const GfxMatrix* a_pA, const GfxMatrix* a_pB);
using GfxTransformPointFn = GfxVector3* (*)(GfxVector3* a_pOut, const GfxVector3* a_pIn, const GfxMatrix* a_pMatrix);
using GfxTransformPointsFn = GfxVector3* (*)(GfxVector3* a_pOut, const GfxVector3* a_pIn, std::int32_t a_iCount,
                                             const GfxMatrix* a_pMatrix);

// The slot of module 0x401.
struct GfxMathModule
{
    std::uint32_t* m_puSqrt;
    std::uint32_t* m_puInvSqrt;
    GfxTransformPointFn m_pfnTransformPoint;
    GfxTransformPointsFn m_pfnTransformPoints;
    GfxTransformPointFn m_pfnTransformVector;
    GfxTransformPointsFn m_pfnTransformVectors;
};

struct GfxMatrixTolerances
{
    float m_fNormal;
    float m_fOrthogonal;
    float m_fIdentity;
};

// The slot of module 0x402.
struct GfxMatrixModule
{
    struct GfxFreeList* m_pList;
    std::uint32_t m_uOptimise; // GfxMatrixIdentity: the identity shortcut is on
    GfxMatrixMultiplyFn m_pfnMultiply;
    GfxMatrixTolerances m_oTolerances;
};

// The 52-byte payload of a matrix's struct chunk.
struct GfxMatrixChunkRecord
{
    float m_afRows[12]; // right, up, at, position
    std::uint32_t m_uFlags;
};

// Matrices (the free list of module 0x402; only while the engine is started).
GfxMatrix* GfxMatrixCreate();
int GfxMatrixDestroy(GfxMatrix* a_pMatrix);
void GfxMatrixSetIdentity(GfxMatrix* a_pMatrix);
// a_pOut must be neither a_pA nor a_pB.
GfxMatrix* GfxMatrixMultiply(GfxMatrix* a_pOut, const GfxMatrix* a_pA, const GfxMatrix* a_pB);
// Combine modes other than 0, 1 and 2 record E_GFX_BADPARAM and give null
// with the matrix unchanged.
GfxMatrix* GfxMatrixTransform(GfxMatrix* a_pMatrix, const GfxMatrix* a_pOther, std::int32_t a_iMode);
GfxMatrix* GfxMatrixTranslate(GfxMatrix* a_pMatrix, const GfxVector3* a_pVector, std::int32_t a_iMode);
GfxMatrix* GfxMatrixScale(GfxMatrix* a_pMatrix, const GfxVector3* a_pVector, std::int32_t a_iMode);
// a_pAxis is a unit vector; a_fOneMinusCos = 1 - cos, a_fSin = sin.
GfxMatrix* GfxMatrixRotate(GfxMatrix* a_pMatrix, const GfxVector3* a_pAxis, float a_fOneMinusCos, float a_fSin,
                           std::int32_t a_iMode);
GfxMatrix* GfxMatrixRotateByAngle(GfxMatrix* a_pMatrix, const GfxVector3* a_pAxis, float a_fDegrees, std::int32_t a_iMode);
GfxMatrix* GfxMatrixInvert(GfxMatrix* a_pOut, const GfxMatrix* a_pIn);
GfxMatrix* GfxMatrixOrthonormalize(GfxMatrix* a_pOut, const GfxMatrix* a_pIn);
GfxMatrix* GfxMatrixUpdateFlags(GfxMatrix* a_pMatrix);
GfxMatrix* GfxMatrixMarkChanged(GfxMatrix* a_pMatrix);
const GfxMatrix* GfxMatrixQueryRotate(const GfxMatrix* a_pMatrix, GfxVector3* a_pAxis, float* a_pfDegrees,
                                      GfxVector3* a_pCentre);
float GfxMatrixGetDeterminant(const GfxMatrix* a_pMatrix);
float GfxMatrixGetNormalError(const GfxMatrix* a_pMatrix);
float GfxMatrixGetOrthogonalError(const GfxMatrix* a_pMatrix);
float GfxMatrixGetIdentityError(const GfxMatrix* a_pMatrix);
int GfxMatrixSetTolerances(const GfxMatrixTolerances* a_pTolerances);
int GfxMatrixGetTolerances(GfxMatrixTolerances* a_pOut);
int GfxMatrixEnableIdentityShortcut();
int GfxMatrixResetMultiply();
// Whether the identity shortcut is on (frames copy instead of multiplying).
bool GfxMatrixIdentityShortcut();
void GfxMatrixSetFreeListParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uPrealloc);

// Matrix chunk {0x0D, 64}{1, 52} + payload. Read stands at the struct chunk:
// a struct chunk shorter than 52 bytes fails, a longer one has its rest skipped.
GfxMatrix* GfxMatrixStreamRead(GfxStream* a_pStream, GfxMatrix* a_pMatrix);
GfxMatrixChunkRecord* GfxMatrixStreamReadRaw(GfxStream* a_pStream, GfxMatrixChunkRecord* a_pOut, std::uint32_t* a_puChunkSize);
const GfxMatrix* GfxMatrixStreamWrite(const GfxMatrix* a_pMatrix, GfxStream* a_pStream);
std::uint32_t GfxMatrixStreamGetSize();

// Table roots (v >= 0; 0 gives 0).
float GfxSqrt(float a_fValue);
float GfxInvSqrt(float a_fValue);
float GfxVector3Length(const GfxVector3* a_pV);
float GfxVector2Length(const GfxVector2* a_pV);
// The length; a length of 0 or less records error 25 and gives (0, 0, 0).
float GfxVector3Normalize(GfxVector3* a_pOut, const GfxVector3* a_pV);
float GfxVector2Normalize(GfxVector2* a_pOut, const GfxVector2* a_pV);
// The reciprocal length used; no error.
float GfxVector3NormalizeQuick(GfxVector3* a_pOut, const GfxVector3* a_pV);
GfxVector3* GfxVector3TransformPoint(GfxVector3* a_pOut, const GfxVector3* a_pV, const GfxMatrix* a_pMatrix);
GfxVector3* GfxVector3TransformPoints(GfxVector3* a_pOut, const GfxVector3* a_pIn, std::int32_t a_iCount,
                                      const GfxMatrix* a_pMatrix);
GfxVector3* GfxVector3TransformVector(GfxVector3* a_pOut, const GfxVector3* a_pV, const GfxMatrix* a_pMatrix);
GfxVector3* GfxVector3TransformVectors(GfxVector3* a_pOut, const GfxVector3* a_pIn, std::int32_t a_iCount,
                                       const GfxMatrix* a_pMatrix);
int GfxMathResetTransforms();

void* GfxMathModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxMathModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxMatrixModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxMatrixModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
