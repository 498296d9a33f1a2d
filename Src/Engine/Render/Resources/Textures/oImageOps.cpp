#include "Engine/Render/Resources/Textures/oImageOps.h"

#include "Common/Files/oOpenFileHandle.h"
#include "Kernel/Threads/oSInitHook.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{
struct oSImageGammaTables
{
    std::uint8_t m_au8LinearToGamma[256];
    std::uint8_t m_au8GammaToLinear[256];

    oSImageGammaTables()
    {
        for (int i = 0; i < 256; ++i)
        {
            const double d = i / 255.0;
            m_au8LinearToGamma[i] = static_cast<std::uint8_t>(std::floor(255.0 * std::pow(d, 1.0 / 2.2)));
            m_au8GammaToLinear[i] = static_cast<std::uint8_t>(std::floor(255.0 * std::pow(d, 2.2)));
        }
        // The ends are exact whatever the rounding of pow.
        m_au8LinearToGamma[255] = m_au8GammaToLinear[255] = 255;
    }
};

const oSImageGammaTables& oImageOpsTables()
{
    static const oSImageGammaTables s_oTables;
    return s_oTables;
}

void oImageOpsApplyTable(const oSImageView& a_rImage, const std::uint8_t* a_pu8Table)
{
    const std::uint64_t uCount = std::uint64_t(a_rImage.m_uWidth) * a_rImage.m_uHeight;
    for (std::uint64_t i = 0; i < uCount; ++i)
    {
        const std::uint32_t p = a_rImage.m_pPixels[i];
        a_rImage.m_pPixels[i] = std::uint32_t(a_pu8Table[p & 0xFF]) | std::uint32_t(a_pu8Table[(p >> 8) & 0xFF]) << 8 |
                                std::uint32_t(a_pu8Table[(p >> 16) & 0xFF]) << 16 | (p & 0xFF000000u);
    }
}

std::uint32_t oImageOpsChannelMask(oEImageChannel a_eChannel)
{
    return 0xFFu << (8 * static_cast<std::uint32_t>(a_eChannel));
}

// The image operations keep no state; their hook exists for the start-up order only.
void oImageOpsHook(bool) {}
oSInitHook s_oImageOpsHook(&oImageOpsHook, 1000);

// An open read-only binary file, closed with the object.
struct oSImageProbeFile
{
    FILE* m_pFile = nullptr;
    explicit oSImageProbeFile(const char* a_pPath)
    {
        oOpenFileHandle(&m_pFile, a_pPath, oSFileOpenMode(oEFileCreation::Existing, oEFileAccess::Read, true));
    }
    ~oSImageProbeFile()
    {
        if (m_pFile)
            std::fclose(m_pFile);
    }
    oSImageProbeFile(const oSImageProbeFile&) = delete;
    oSImageProbeFile& operator=(const oSImageProbeFile&) = delete;

    // True only when the whole block was read.
    bool Read(void* a_pOut, std::size_t a_uSize) { return std::fread(a_pOut, 1, a_uSize, m_pFile) == a_uSize; }
    bool SeekTo(std::uint64_t a_uOffset)
    {
        return a_uOffset <= 0x7FFFFFFFu && std::fseek(m_pFile, static_cast<long>(a_uOffset), SEEK_SET) == 0;
    }
    std::uint64_t Size()
    {
        if (std::fseek(m_pFile, 0, SEEK_END) != 0)
            return 0;
        const long iSize = std::ftell(m_pFile);
        std::fseek(m_pFile, 0, SEEK_SET);
        return iSize < 0 ? 0 : static_cast<std::uint64_t>(iSize);
    }
};

std::uint32_t oImageOpsLe32(const std::uint8_t* a_p)
{
    return a_p[0] | a_p[1] << 8 | a_p[2] << 16 | std::uint32_t(a_p[3]) << 24;
}
std::uint32_t oImageOpsBe32(const std::uint8_t* a_p)
{
    return std::uint32_t(a_p[0]) << 24 | a_p[1] << 16 | a_p[2] << 8 | a_p[3];
}
} // namespace

const std::uint8_t* oGetLinearToGammaTable()
{
    return oImageOpsTables().m_au8LinearToGamma;
}

const std::uint8_t* oGetGammaToLinearTable()
{
    return oImageOpsTables().m_au8GammaToLinear;
}

void oImageLinearToGamma(const oSImageView& a_rImage)
{
    oImageOpsApplyTable(a_rImage, oGetLinearToGammaTable());
}

void oImageGammaToLinear(const oSImageView& a_rImage)
{
    oImageOpsApplyTable(a_rImage, oGetGammaToLinearTable());
}

void oImageFillChannel(std::uint32_t* a_pPixels, std::uint32_t a_uCount, oEImageChannel a_eChannel, std::uint8_t a_u8Value)
{
    const std::uint32_t uMask = oImageOpsChannelMask(a_eChannel);
    const std::uint32_t uValue = std::uint32_t(a_u8Value) << (8 * static_cast<std::uint32_t>(a_eChannel));
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        a_pPixels[i] = (a_pPixels[i] & ~uMask) | uValue;
}

void oImageFillRgb(std::uint32_t* a_pPixels, std::uint32_t a_uCount, const std::uint8_t* a_pu8Rgb)
{
    const std::uint32_t uRgb = a_pu8Rgb[0] | a_pu8Rgb[1] << 8 | a_pu8Rgb[2] << 16;
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        a_pPixels[i] = (a_pPixels[i] & 0xFF000000u) | uRgb;
}

void oImageFillPixels(std::uint32_t* a_pPixels, std::uint32_t a_uCount, std::uint32_t a_uPixel)
{
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        a_pPixels[i] = a_uPixel;
}

void oImageFillRectChannel(std::uint32_t* a_pPixels, std::uint32_t a_uStride, oSImagePos a_oPos, oSImageSize a_oSize,
                           oEImageChannel a_eChannel, std::uint8_t a_u8Value)
{
    for (std::uint32_t y = 0; y < a_oSize.m_uHeight; ++y)
        oImageFillChannel(a_pPixels + std::size_t(a_oPos.m_uY + y) * a_uStride + a_oPos.m_uX, a_oSize.m_uWidth, a_eChannel,
                          a_u8Value);
}

void oImageFillRect(std::uint32_t* a_pPixels, std::uint32_t a_uStride, oSImagePos a_oPos, oSImageSize a_oSize,
                    std::uint32_t a_uPixel)
{
    for (std::uint32_t y = 0; y < a_oSize.m_uHeight; ++y)
        oImageFillPixels(a_pPixels + std::size_t(a_oPos.m_uY + y) * a_uStride + a_oPos.m_uX, a_oSize.m_uWidth, a_uPixel);
}

void oImageCopyRect(std::uint32_t* a_pDest, std::uint32_t a_uDestStride, const std::uint32_t* a_pSource,
                    std::uint32_t a_uSourceStride, oSImagePos a_oSourcePos, oSImageSize a_oSize, oSImagePos a_oDestPos)
{
    for (std::uint32_t y = 0; y < a_oSize.m_uHeight; ++y)
        std::memmove(a_pDest + std::size_t(a_oDestPos.m_uY + y) * a_uDestStride + a_oDestPos.m_uX,
                     a_pSource + std::size_t(a_oSourcePos.m_uY + y) * a_uSourceStride + a_oSourcePos.m_uX,
                     std::size_t(a_oSize.m_uWidth) * 4);
}

void oImageBlitRows(const std::uint32_t* a_pSource, std::uint32_t* a_pDest, std::uint32_t a_uDestStride,
                    oSImageSize a_oSize, oSImagePos a_oDestPos)
{
    oImageCopyRect(a_pDest, a_uDestStride, a_pSource, a_oSize.m_uWidth, oSImagePos{}, a_oSize, a_oDestPos);
}

namespace
{
// byte / 255 as a float for every byte: the very floats the division gives,
// without a division per channel.
struct oSImageUnitTable
{
    float m_afUnit[256];
    oSImageUnitTable()
    {
        for (std::uint32_t i = 0; i < 256; ++i)
            m_afUnit[i] = static_cast<float>(i) / 255.0f;
    }
};

const float* oImageOpsUnits()
{
    static const oSImageUnitTable s_oTable;
    return s_oTable.m_afUnit;
}

std::uint32_t oImageOpsBlend(const float* a_pfUnit, std::uint32_t a_u00, std::uint32_t a_u10, std::uint32_t a_u01,
                             std::uint32_t a_u11, float a_fX, float a_fY)
{
    std::uint32_t uResult = 0;
    for (std::uint32_t c = 0; c < 32; c += 8)
    {
        const float f00 = a_pfUnit[(a_u00 >> c) & 0xFF], f10 = a_pfUnit[(a_u10 >> c) & 0xFF];
        const float f01 = a_pfUnit[(a_u01 >> c) & 0xFF], f11 = a_pfUnit[(a_u11 >> c) & 0xFF];
        const float fBlend = (f11 * a_fX + f01 * (1.0f - a_fX)) * a_fY + (f00 * (1.0f - a_fX) + f10 * a_fX) * (1.0f - a_fY);
        float fByte = fBlend * 255.0f;
        fByte = fByte < 0.0f ? 0.0f : (fByte > 255.0f ? 255.0f : fByte);
        uResult |= (static_cast<std::uint32_t>(fByte) & 0xFF) << c;
    }
    return uResult;
}

// The cell and fraction of one axis of a bilinear sample. A side of one
// pixel has no second cell: its only pixel pairs with itself.
void oImageOpsAxis(float a_fCoord, std::uint32_t a_uSize, std::uint32_t& a_ruCell, float& a_rfFraction)
{
    if (a_uSize < 2 || !(a_fCoord >= 0.0f))
    {
        a_ruCell = 0;
        a_rfFraction = 0.0f;
    }
    else if (a_fCoord >= static_cast<float>(a_uSize - 1))
    {
        a_ruCell = a_uSize - 2;
        a_rfFraction = 1.0f;
    }
    else
    {
        a_ruCell = static_cast<std::uint32_t>(a_fCoord);
        a_rfFraction = a_fCoord - static_cast<float>(a_ruCell);
    }
}

// The 2 x 2 (or, at an odd side's last pixel, 2 x 3, 3 x 2, 3 x 3) average
// of one destination pixel of a halving, each channel's sum divided and
// truncated.
std::uint32_t oImageOpsHalvePixel(const oSImageView& a_rSource, std::uint32_t a_uX, std::uint32_t a_uY,
                                  std::uint32_t a_uCols, std::uint32_t a_uRows)
{
    std::uint32_t auSum[4] = {};
    for (std::uint32_t j = 0; j < a_uRows; ++j)
        for (std::uint32_t i = 0; i < a_uCols; ++i)
        {
            const std::uint32_t p = a_rSource.m_pPixels[std::size_t(2 * a_uY + j) * a_rSource.m_uWidth + 2 * a_uX + i];
            for (std::uint32_t c = 0; c < 4; ++c)
                auSum[c] += (p >> (8 * c)) & 0xFF;
        }
    std::uint32_t uPixel = 0;
    for (std::uint32_t c = 0; c < 4; ++c)
        uPixel |= (auSum[c] / (a_uRows * a_uCols)) << (8 * c);
    return uPixel;
}

std::atomic<bool> g_bImageSixteenByteSteps{false};

#if defined(__SSE2__)
// Destination pixels of one row of a halving, four at a time: the two
// source rows' bytes widened to 16 bits and added, then each pair of
// neighbours, divided by 4. Returns how many it made (a multiple of 4).
std::uint32_t oImageOpsHalveRowSse2(const std::uint32_t* a_pRow0, const std::uint32_t* a_pRow1, std::uint32_t* a_pOut,
                                    std::uint32_t a_uCols)
{
    const __m128i vZero = _mm_setzero_si128();
    std::uint32_t x = 0;
    for (; x + 4 <= a_uCols; x += 4)
    {
        __m128i avSums[2];
        for (std::uint32_t h = 0; h < 2; ++h)
        {
            const __m128i vTop = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a_pRow0 + 2 * x + 4 * h));
            const __m128i vBottom = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a_pRow1 + 2 * x + 4 * h));
            const __m128i vLow = _mm_add_epi16(_mm_unpacklo_epi8(vTop, vZero), _mm_unpacklo_epi8(vBottom, vZero));
            const __m128i vHigh = _mm_add_epi16(_mm_unpackhi_epi8(vTop, vZero), _mm_unpackhi_epi8(vBottom, vZero));
            avSums[h] =
                _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(vLow, vHigh), _mm_unpackhi_epi64(vLow, vHigh)), 2);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(a_pOut + x), _mm_packus_epi16(avSums[0], avSums[1]));
    }
    return x;
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The same eight at a time in 32-byte registers. The unpacks and the pack
// work within each 16-byte half, so the pack leaves the four pairs of
// destination pixels in the order 0, 2, 1, 3, which the last permute undoes.
__attribute__((target("avx2"))) std::uint32_t oImageOpsHalveRowAvx2(const std::uint32_t* a_pRow0,
                                                                   const std::uint32_t* a_pRow1,
                                                                   std::uint32_t* a_pOut, std::uint32_t a_uCols)
{
    const __m256i vZero = _mm256_setzero_si256();
    std::uint32_t x = 0;
    for (; x + 8 <= a_uCols; x += 8)
    {
        __m256i avSums[2];
        for (std::uint32_t h = 0; h < 2; ++h)
        {
            const __m256i vTop = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a_pRow0 + 2 * x + 8 * h));
            const __m256i vBottom = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a_pRow1 + 2 * x + 8 * h));
            const __m256i vLow =
                _mm256_add_epi16(_mm256_unpacklo_epi8(vTop, vZero), _mm256_unpacklo_epi8(vBottom, vZero));
            const __m256i vHigh =
                _mm256_add_epi16(_mm256_unpackhi_epi8(vTop, vZero), _mm256_unpackhi_epi8(vBottom, vZero));
            avSums[h] = _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_unpacklo_epi64(vLow, vHigh), _mm256_unpackhi_epi64(vLow, vHigh)), 2);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(a_pOut + x),
                            _mm256_permute4x64_epi64(_mm256_packus_epi16(avSums[0], avSums[1]), 0xD8));
    }
    return x;
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Eight bytes as byte / 255 floats. The quotient is the product with the
// float 1 / 255 corrected once by its remainder (x - q x 255, exact in a
// fused multiply-add): for every byte that is the float division's own
// result, at a fraction of a division's cost; oImageOpsCellUnitsExact checks
// all 256 before the first use.
__attribute__((target("avx2,fma"), always_inline)) inline __m256 oImageOpsUnitsAvx2(__m256i a_vBytes)
{
    const __m256 vReciprocal = _mm256_set1_ps(1.0f / 255.0f), v255 = _mm256_set1_ps(255.0f);
    const __m256 vFloats = _mm256_cvtepi32_ps(a_vBytes);
    const __m256 vQuotient = _mm256_mul_ps(vFloats, vReciprocal);
    const __m256 vRemainder = _mm256_fnmadd_ps(vQuotient, v255, vFloats);
    return _mm256_fmadd_ps(vRemainder, vReciprocal, vQuotient);
}

// The units of each column's cell pixel and the next one, eight floats a
// column.
__attribute__((target("avx2,fma"))) void oImageOpsCellUnitsAvx2(const std::uint32_t* a_pRow,
                                                                const std::uint32_t* a_puCellU, std::uint32_t a_uCols,
                                                                float* a_pfOut)
{
    for (std::uint32_t x = 0; x < a_uCols; ++x)
        _mm256_storeu_ps(a_pfOut + 8 * std::size_t(x),
                         oImageOpsUnitsAvx2(_mm256_cvtepu8_epi32(
                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a_pRow + a_puCellU[x])))));
}

// Whether oImageOpsCellUnitsAvx2 gives the float division's quotient for
// every byte on this processor: the cell units are used only then.
bool oImageOpsCellUnitsExact()
{
    std::uint32_t auPixels[65], auCells[32];
    for (std::uint32_t k = 0; k < 64; ++k)
        auPixels[k] = (4 * k) | ((4 * k + 1) << 8) | ((4 * k + 2) << 16) | ((4 * k + 3) << 24);
    auPixels[64] = 0;
    for (std::uint32_t x = 0; x < 32; ++x)
        auCells[x] = 2 * x;
    float afUnits[8 * 32];
    oImageOpsCellUnitsAvx2(auPixels, auCells, 32, afUnits);
    const float* pfUnit = oImageOpsUnits();
    for (std::uint32_t b = 0; b < 256; ++b)
        if (std::memcmp(&afUnits[b], &pfUnit[b], sizeof(float)) != 0)
            return false;
    return true;
}

// The horizontal half of a row's bilinear samples: for each destination
// column, the units (oImageOpsUnitsAvx2) of its cell pixel in one source
// row times (1 - fx) plus those of the next pixel times fx, four floats a
// column. The same products and sum as the top row's in oImageOpsBlend; the
// bottom row's are the same two products added the other way round, which
// gives the same float. So a source row's span serves as the top of one
// destination row and the bottom of another. The products pass through
// oImageOpsUnfused, so that they are not fused into the sum.
__attribute__((target("avx2"), always_inline)) inline void oImageOpsUnfused(__m256& a_rv)
{
    asm("" : "+x"(a_rv));
}

__attribute__((target("avx2"), always_inline)) inline void oImageOpsUnfused(__m128& a_rv)
{
    asm("" : "+x"(a_rv));
}

// a_pfFx and a_pfGx hold each column's fx and 1 - fx four times.
__attribute__((target("avx2,fma"))) void oImageOpsSpanAvx2(const std::uint32_t* a_pRow,
                                                           const std::uint32_t* a_puCellU, const float* a_pfFx,
                                                           const float* a_pfGx, std::uint32_t a_uCols,
                                                           float* a_pfOut)
{
    std::uint32_t x = 0;
    for (; x + 2 <= a_uCols; x += 2)
    {
        // The two columns' cell pixels, then their next pixels.
        const __m128i vPixels = _mm_unpacklo_epi32(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a_pRow + a_puCellU[x])),
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a_pRow + a_puCellU[x + 1])));
        const __m256 vCell = oImageOpsUnitsAvx2(_mm256_cvtepu8_epi32(vPixels));
        const __m256 vNext = oImageOpsUnitsAvx2(_mm256_cvtepu8_epi32(_mm_unpackhi_epi64(vPixels, vPixels)));
        const __m256 vFx = _mm256_loadu_ps(a_pfFx + 4 * std::size_t(x));
        const __m256 vGx = _mm256_loadu_ps(a_pfGx + 4 * std::size_t(x));
        __m256 vCellPart = _mm256_mul_ps(vCell, vGx), vNextPart = _mm256_mul_ps(vNext, vFx);
        oImageOpsUnfused(vCellPart);
        oImageOpsUnfused(vNextPart);
        _mm256_storeu_ps(a_pfOut + 4 * std::size_t(x), _mm256_add_ps(vCellPart, vNextPart));
    }
    for (; x < a_uCols; ++x)
    {
        const __m256 vUnits = oImageOpsUnitsAvx2(
            _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a_pRow + a_puCellU[x]))));
        const __m128 vFx = _mm_loadu_ps(a_pfFx + 4 * std::size_t(x));
        const __m128 vGx = _mm_loadu_ps(a_pfGx + 4 * std::size_t(x));
        __m128 vCellPart = _mm_mul_ps(_mm256_castps256_ps128(vUnits), vGx);
        __m128 vNextPart = _mm_mul_ps(_mm256_extractf128_ps(vUnits, 1), vFx);
        oImageOpsUnfused(vCellPart);
        oImageOpsUnfused(vNextPart);
        _mm_storeu_ps(a_pfOut + 4 * std::size_t(x), _mm_add_ps(vCellPart, vNextPart));
    }
}

// A destination row's bilinear samples from the spans of its top and bottom
// source rows (oImageOpsSpanAvx2): bottom x fy plus top x (1 - fy), scaled,
// clamped and truncated as in oImageOpsBlend, so the same bytes. Eight
// pixels a step, two on each set of eight lanes.
__attribute__((target("avx2"))) void oImageOpsBlendRowAvx2(const float* a_pfTop, const float* a_pfBottom, float a_fV,
                                                           std::uint32_t* a_pOut, std::uint32_t a_uCols)
{
    const __m256 v255 = _mm256_set1_ps(255.0f), vZeroF = _mm256_setzero_ps();
    const __m256 vFy = _mm256_set1_ps(a_fV), vGy = _mm256_set1_ps(1.0f - a_fV);
    // packs and packus work within each 128-bit half: this puts the eight
    // pixels back in order.
    const __m256i vOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    std::uint32_t x = 0;
    for (; x + 8 <= a_uCols; x += 8)
    {
        __m256i avInts[4];
        for (std::uint32_t k = 0; k < 4; ++k)
        {
            const __m256 vTop = _mm256_loadu_ps(a_pfTop + 4 * std::size_t(x) + 8 * k);
            const __m256 vBottom = _mm256_loadu_ps(a_pfBottom + 4 * std::size_t(x) + 8 * k);
            const __m256 vBlend = _mm256_add_ps(_mm256_mul_ps(vBottom, vFy), _mm256_mul_ps(vTop, vGy));
            avInts[k] = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(vBlend, v255), vZeroF), v255));
        }
        const __m256i vBytes =
            _mm256_packus_epi16(_mm256_packs_epi32(avInts[0], avInts[1]), _mm256_packs_epi32(avInts[2], avInts[3]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(a_pOut + x), _mm256_permutevar8x32_epi32(vBytes, vOrder));
    }
    const __m128 v255x4 = _mm_set1_ps(255.0f), vZeroFx4 = _mm_setzero_ps();
    const __m128 vFyx4 = _mm_set1_ps(a_fV), vGyx4 = _mm_set1_ps(1.0f - a_fV);
    const __m128i vZero = _mm_setzero_si128();
    for (; x < a_uCols; ++x)
    {
        const __m128 vTop = _mm_loadu_ps(a_pfTop + 4 * std::size_t(x));
        const __m128 vBottom = _mm_loadu_ps(a_pfBottom + 4 * std::size_t(x));
        const __m128 vBlend = _mm_add_ps(_mm_mul_ps(vBottom, vFyx4), _mm_mul_ps(vTop, vGyx4));
        const __m128 vByte = _mm_min_ps(_mm_max_ps(_mm_mul_ps(vBlend, v255x4), vZeroFx4), v255x4);
        const __m128i vWords = _mm_packs_epi32(_mm_cvttps_epi32(vByte), vZero);
        a_pOut[x] = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(vWords, vZero)));
    }
}
#endif

// The vector part of a halving row: how many destination pixels it made.
std::uint32_t oImageOpsHalveRow(const std::uint32_t* a_pRow0, const std::uint32_t* a_pRow1, std::uint32_t* a_pOut,
                                std::uint32_t a_uCols)
{
    std::uint32_t x = 0;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool s_bAvx2 = __builtin_cpu_supports("avx2");
    if (s_bAvx2 && !g_bImageSixteenByteSteps.load(std::memory_order_relaxed))
        x = oImageOpsHalveRowAvx2(a_pRow0, a_pRow1, a_pOut, a_uCols);
#endif
#if defined(__SSE2__)
    x += oImageOpsHalveRowSse2(a_pRow0 + 2 * x, a_pRow1 + 2 * x, a_pOut + x, a_uCols - x);
#endif
    return x;
}

void oImageOpsHalve(const oSImageView& a_rSource, const oSImageView& a_rDest)
{
    const std::uint32_t uSw = a_rSource.m_uWidth, uSh = a_rSource.m_uHeight;
    const std::uint32_t uDw = a_rDest.m_uWidth, uDh = a_rDest.m_uHeight;
    // Pixels whose block is 2 x 2: channels 0 and 2, then 1 and 3, summed in
    // 16-bit lanes (four bytes reach 1020 at most, so no lane carries into
    // the next) and divided by 4 in place; the same truncated averages.
    const std::uint32_t uPlainCols = uDw - (uSw & 1);
    const std::uint32_t uPlainRows = uDh - (uSh & 1);
    for (std::uint32_t y = 0; y < uPlainRows; ++y)
    {
        const std::uint32_t* pRow0 = a_rSource.m_pPixels + std::size_t(2 * y) * uSw;
        const std::uint32_t* pRow1 = pRow0 + uSw;
        std::uint32_t* pOut = a_rDest.m_pPixels + std::size_t(y) * uDw;
        std::uint32_t x = oImageOpsHalveRow(pRow0, pRow1, pOut, uPlainCols);
        for (; x < uPlainCols; ++x)
        {
            const std::uint32_t a = pRow0[2 * x], b = pRow0[2 * x + 1], c = pRow1[2 * x], d = pRow1[2 * x + 1];
            const std::uint32_t uEven = (a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu) + (d & 0x00FF00FFu);
            const std::uint32_t uOdd = ((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu) + ((c >> 8) & 0x00FF00FFu) +
                                       ((d >> 8) & 0x00FF00FFu);
            pOut[x] = ((uEven >> 2) & 0x00FF00FFu) | (((uOdd >> 2) & 0x00FF00FFu) << 8);
        }
        if (uPlainCols < uDw)
            pOut[uDw - 1] = oImageOpsHalvePixel(a_rSource, uDw - 1, y, 3, 2);
    }
    if (uPlainRows < uDh)
        for (std::uint32_t x = 0; x < uDw; ++x)
            a_rDest.m_pPixels[std::size_t(uDh - 1) * uDw + x] =
                oImageOpsHalvePixel(a_rSource, x, uDh - 1, x == uDw - 1 && (uSw & 1) ? 3 : 2, 3);
}
} // namespace

void oImageForceSixteenByteSteps(bool a_bForce)
{
    g_bImageSixteenByteSteps.store(a_bForce, std::memory_order_relaxed);
}

std::uint32_t oBlendPixelsBilinear(std::uint32_t a_uTopLeft, std::uint32_t a_uTopRight, std::uint32_t a_uBottomLeft,
                                   std::uint32_t a_uBottomRight, float a_fX, float a_fY)
{
    return oImageOpsBlend(oImageOpsUnits(), a_uTopLeft, a_uTopRight, a_uBottomLeft, a_uBottomRight, a_fX, a_fY);
}

std::uint32_t oSampleImageBilinear(const oSImageView& a_rImage, float a_fU, float a_fV)
{
    std::uint32_t uCellU = 0, uCellV = 0;
    float fU = 0.0f, fV = 0.0f;
    oImageOpsAxis(a_fU, a_rImage.m_uWidth, uCellU, fU);
    oImageOpsAxis(a_fV, a_rImage.m_uHeight, uCellV, fV);
    const std::uint32_t* pRow0 = a_rImage.m_pPixels + std::size_t(uCellV) * a_rImage.m_uWidth + uCellU;
    const std::uint32_t* pRow1 = a_rImage.m_uHeight > 1 ? pRow0 + a_rImage.m_uWidth : pRow0;
    const std::size_t uNext = a_rImage.m_uWidth > 1 ? 1 : 0;
    return oBlendPixelsBilinear(pRow0[0], pRow0[uNext], pRow1[0], pRow1[uNext], fU, fV);
}

void oResampleImage(const oSImageView& a_rSource, const oSImageView& a_rDest)
{
    const std::uint32_t uSw = a_rSource.m_uWidth, uSh = a_rSource.m_uHeight;
    const std::uint32_t uDw = a_rDest.m_uWidth, uDh = a_rDest.m_uHeight;
    if (uSw == uDw && uSh == uDh)
    {
        std::memmove(a_rDest.m_pPixels, a_rSource.m_pPixels, std::size_t(uSw) * uSh * 4);
        return;
    }
    if (uDw == uSw / 2 && uDh == uSh / 2 && uDw > 0 && uDh > 0)
    {
        oImageOpsHalve(a_rSource, a_rDest);
        return;
    }
    if (uDw == 0 || uDh == 0)
        return;
    // Each column's cell and fraction found once for every row: the same
    // samples as oSampleImageBilinear at (x x Wsrc / Wdst, y x Hsrc / Hdst).
    const float fScaleU = static_cast<float>(uSw) / static_cast<float>(uDw);
    const float fScaleV = static_cast<float>(uSh) / static_cast<float>(uDh);
    std::vector<std::uint32_t> vuCellU(uDw);
    std::vector<float> vfU(uDw);
    for (std::uint32_t x = 0; x < uDw; ++x)
        oImageOpsAxis(static_cast<float>(x) * fScaleU, uSw, vuCellU[x], vfU[x]);
    const float* pfUnit = oImageOpsUnits();
    const std::size_t uNext = uSw > 1 ? 1 : 0;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // Two source rows' spans, kept while the next destination row still
    // reads them (a row below the next one moves up), with their row numbers.
    static const bool s_bAvx2Fma =
        __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && oImageOpsCellUnitsExact();
    const bool bAvx2 = s_bAvx2Fma && uNext == 1 && !g_bImageSixteenByteSteps.load(std::memory_order_relaxed);
    std::vector<float> avfSpans[2], vfFx, vfGx;
    std::uint32_t auSpanRow[2] = {~0u, ~0u};
    if (bAvx2)
    {
        for (std::vector<float>& rv : avfSpans)
            rv.resize(4 * std::size_t(uDw));
        vfFx.resize(4 * std::size_t(uDw));
        vfGx.resize(4 * std::size_t(uDw));
        for (std::size_t i = 0; i < vfFx.size(); ++i)
        {
            vfFx[i] = vfU[i / 4];
            vfGx[i] = 1.0f - vfU[i / 4];
        }
    }
#endif
    for (std::uint32_t y = 0; y < uDh; ++y)
    {
        std::uint32_t uCellV = 0;
        float fV = 0.0f;
        oImageOpsAxis(static_cast<float>(y) * fScaleV, uSh, uCellV, fV);
        const std::uint32_t* pRow0 = a_rSource.m_pPixels + std::size_t(uCellV) * uSw;
        const std::uint32_t* pRow1 = uSh > 1 ? pRow0 + uSw : pRow0;
        std::uint32_t* pOut = a_rDest.m_pPixels + std::size_t(y) * uDw;
        std::uint32_t x = 0;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
        if (bAvx2)
        {
            const std::uint32_t uBottomRow = uSh > 1 ? uCellV + 1 : uCellV;
            if (auSpanRow[0] != uCellV)
            {
                if (auSpanRow[1] == uCellV)
                {
                    avfSpans[0].swap(avfSpans[1]);
                    std::swap(auSpanRow[0], auSpanRow[1]);
                }
                else
                {
                    oImageOpsSpanAvx2(pRow0, vuCellU.data(), vfFx.data(), vfGx.data(), uDw, avfSpans[0].data());
                    auSpanRow[0] = uCellV;
                }
            }
            const float* pfBottom = avfSpans[0].data();
            if (uBottomRow != uCellV)
            {
                if (auSpanRow[1] != uBottomRow)
                {
                    oImageOpsSpanAvx2(pRow1, vuCellU.data(), vfFx.data(), vfGx.data(), uDw, avfSpans[1].data());
                    auSpanRow[1] = uBottomRow;
                }
                pfBottom = avfSpans[1].data();
            }
            oImageOpsBlendRowAvx2(avfSpans[0].data(), pfBottom, fV, pOut, uDw);
            x = uDw;
        }
#endif
#if defined(__SSE2__)
        // The four channels of a pixel on four lanes: the same float
        // operations in the same order as oImageOpsBlend, so the same bytes.
        const __m128i vZero = _mm_setzero_si128();
        const __m128 v255 = _mm_set1_ps(255.0f), vZeroF = _mm_setzero_ps(), vOne = _mm_set1_ps(1.0f);
        const __m128 vFy = _mm_set1_ps(fV), vGy = _mm_set1_ps(1.0f - fV);
        for (; x < uDw; ++x)
        {
            const std::uint32_t u = vuCellU[x];
            const __m128i vPixels =
                _mm_set_epi32(int(pRow1[u + uNext]), int(pRow1[u]), int(pRow0[u + uNext]), int(pRow0[u]));
            const __m128i vLow = _mm_unpacklo_epi8(vPixels, vZero), vHigh = _mm_unpackhi_epi8(vPixels, vZero);
            const __m128 v00 = _mm_div_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(vLow, vZero)), v255);
            const __m128 v10 = _mm_div_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(vLow, vZero)), v255);
            const __m128 v01 = _mm_div_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(vHigh, vZero)), v255);
            const __m128 v11 = _mm_div_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(vHigh, vZero)), v255);
            const __m128 vFx = _mm_set1_ps(vfU[x]);
            const __m128 vGx = _mm_sub_ps(vOne, vFx);
            const __m128 vBottom = _mm_add_ps(_mm_mul_ps(v11, vFx), _mm_mul_ps(v01, vGx));
            const __m128 vTop = _mm_add_ps(_mm_mul_ps(v00, vGx), _mm_mul_ps(v10, vFx));
            const __m128 vBlend = _mm_add_ps(_mm_mul_ps(vBottom, vFy), _mm_mul_ps(vTop, vGy));
            const __m128 vByte = _mm_min_ps(_mm_max_ps(_mm_mul_ps(vBlend, v255), vZeroF), v255);
            const __m128i vWords = _mm_packs_epi32(_mm_cvttps_epi32(vByte), vZero);
            pOut[x] = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(vWords, vZero)));
        }
#endif
        for (; x < uDw; ++x)
        {
            const std::uint32_t u = vuCellU[x];
            pOut[x] = oImageOpsBlend(pfUnit, pRow0[u], pRow0[u + uNext], pRow1[u], pRow1[u + uNext], vfU[x], fV);
        }
    }
}

bool oReadBmpGamma(const char* a_pPath, bool* a_pbIsGamma22)
{
    oSImageProbeFile oFile(a_pPath);
    if (!oFile.m_pFile)
        return false;
    std::uint8_t au8Header[14];
    if (!oFile.Read(au8Header, sizeof(au8Header)) || au8Header[0] != 'B' || au8Header[1] != 'M')
        return false;
    std::uint8_t au8Size[4];
    if (!oFile.Read(au8Size, 4))
        return false;
    const std::uint32_t uHeaderSize = oImageOpsLe32(au8Size);
    if (uHeaderSize != 108 && uHeaderSize != 124)
        return true;
    // The rest of the information header (104 or 120 bytes); the gamma
    // values lie in the part both versions share.
    std::uint8_t au8Info[120];
    if (!oFile.Read(au8Info, uHeaderSize - 4))
        return false;
    // Gamma values at file offsets 110, 114 and 118, 16.16 fixed point. The
    // comparison allows the format's own resolution: 2.2 has no exact 16.16
    // form, so an exact float comparison would never hold.
    float afGamma[3];
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        const std::uint32_t uFixed = oImageOpsLe32(au8Info + 92 + 4 * i);
        afGamma[i] = static_cast<float>(uFixed >> 16) + static_cast<float>(uFixed & 0xFFFF) / 65536.0f;
    }
    if (afGamma[0] == afGamma[1] && afGamma[1] == afGamma[2] && a_pbIsGamma22)
        *a_pbIsGamma22 = std::fabs(afGamma[0] - 2.2f) <= 1.0f / 65536.0f;
    return true;
}

bool oReadPngGamma(const char* a_pPath, bool* a_pbIsGamma22)
{
    oSImageProbeFile oFile(a_pPath);
    if (!oFile.m_pFile)
        return false;
    static const std::uint8_t s_au8Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const std::uint64_t uSize = oFile.Size();
    std::uint8_t au8Signature[8];
    if (!oFile.Read(au8Signature, 8) || std::memcmp(au8Signature, s_au8Signature, 8) != 0)
        return false;
    // Every step moves at least 12 bytes on, so the walk ends with the file.
    for (std::uint64_t uOffset = 8; uOffset < uSize;)
    {
        std::uint8_t au8Chunk[8];
        if (!oFile.SeekTo(uOffset) || !oFile.Read(au8Chunk, 8))
            return false;
        const std::uint32_t uLength = oImageOpsBe32(au8Chunk);
        if (std::memcmp(au8Chunk + 4, "gAMA", 4) == 0)
        {
            std::uint8_t au8Value[4];
            if (!oFile.Read(au8Value, 4))
                return false;
            if (a_pbIsGamma22)
                *a_pbIsGamma22 = oImageOpsBe32(au8Value) == 45455;
            return true;
        }
        if (std::memcmp(au8Chunk + 4, "sRGB", 4) == 0)
        {
            if (a_pbIsGamma22)
                *a_pbIsGamma22 = true;
            return true;
        }
        uOffset += std::uint64_t(uLength) + 12;
    }
    return true;
}

bool oReadTgaGamma(const char* a_pPath, bool* a_pbIsGamma22)
{
    oSImageProbeFile oFile(a_pPath);
    if (!oFile.m_pFile)
        return false;
    const std::uint64_t uSize = oFile.Size();
    if (uSize < 44)
        return false;
    std::uint8_t au8Footer[26];
    if (!oFile.SeekTo(uSize - 26) || !oFile.Read(au8Footer, 26))
        return false;
    if (std::memcmp(au8Footer + 8, "TRUEVISION-XFILE.", 18) != 0)
        return false;
    const std::uint32_t uExtension = oImageOpsLe32(au8Footer);
    if (uExtension == 0)
        return true;
    std::uint8_t au8Area[496];
    if (!oFile.SeekTo(uExtension) || !oFile.Read(au8Area, sizeof(au8Area)))
        return false;
    if (a_pbIsGamma22)
        *a_pbIsGamma22 = oTgaExtensionGamma(au8Area) == 2.2f;
    return true;
}

float oTgaExtensionGamma(const std::uint8_t* a_pu8Area)
{
    const std::uint32_t uNumerator = a_pu8Area[478] | a_pu8Area[479] << 8;
    const std::uint32_t uDenominator = a_pu8Area[480] | a_pu8Area[481] << 8;
    return uDenominator == 0 ? 1.0f : static_cast<float>(double(uNumerator) / double(uDenominator));
}

bool oProbeImageFileGamma(const char* a_pPath, oSImageGammaRecord* a_pRecord)
{
    if (!a_pRecord || !a_pPath)
        return false;
    const std::size_t uLength = std::strlen(a_pPath);
    if (uLength < 4)
        return false;
    char acExtension[5] = {};
    for (std::size_t i = 0; i < 4; ++i)
    {
        const char c = a_pPath[uLength - 4 + i];
        acExtension[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (std::strcmp(acExtension, ".bmp") == 0)
        oReadBmpGamma(a_pPath, &a_pRecord->m_bGamma22);
    else if (std::strcmp(acExtension, ".png") == 0)
        oReadPngGamma(a_pPath, &a_pRecord->m_bGamma22);
    else if (std::strcmp(acExtension, ".tga") == 0)
        oReadTgaGamma(a_pPath, &a_pRecord->m_bGamma22);
    return false;
}
