/*
 * Manages a 32-bit pixel array as an owned buffer, pairing pointer, width and height with the
 * memory manager that must take the array back. Sizing goes through SetSize, which CopyFrom,
 * ResampleFrom and AddBorder build on, while MoveTo hands a finished array from one image to
 * another. Operations that need the old pixels while making new ones build a second image and move
 * it in at the end. The pixel work itself is left mostly to the shared image functions, which do
 * no bounds checks, so the rectangles passed from here have to fit.
 */
#include "Engine/Render/Resources/Textures/oSImage.h"

#include <cstring>

namespace
{
// The byte size of an array of the size; false when it does not fit 32 bits.
bool oImageByteSize(std::uint32_t a_uWidth, std::uint32_t a_uHeight, std::uint32_t& a_ruBytes)
{
    const std::uint64_t uBytes = std::uint64_t(a_uWidth) * a_uHeight * 4;
    if (uBytes > 0xFFFFFFFFu)
        return false;
    a_ruBytes = static_cast<std::uint32_t>(uBytes);
    return true;
}

std::uint32_t* oImageAlloc(oIMemoryManager* a_pManager, std::uint32_t a_uBytes)
{
    return static_cast<std::uint32_t*>(a_pManager->Alloc(a_uBytes, 4));
}
} // namespace

oSImage::oSImage(oIMemoryManager* a_pManager) : m_pMemoryManager(a_pManager ? a_pManager : oGetBasicMemoryManager()) {}

// Takes over the given array: the destructor frees it through the manager, so it must have been
// allocated there with width * height * 4 bytes.
oSImage::oSImage(std::uint32_t* a_pPixels, std::uint32_t a_uWidth, std::uint32_t a_uHeight, oIMemoryManager* a_pManager)
    : m_pPixels(a_pPixels), m_uWidth(a_uWidth), m_uHeight(a_uHeight),
      m_pMemoryManager(a_pManager ? a_pManager : oGetBasicMemoryManager())
{
}

oSImage::~oSImage()
{
    Free();
}

bool oSImage::SetSize(std::uint32_t a_uWidth, std::uint32_t a_uHeight)
{
    std::uint32_t uBytes = 0;
    if (!oImageByteSize(a_uWidth, a_uHeight, uBytes))
        return false;
    if (uBytes == 0)
    {
        Free();
        return true;
    }
    // An array of equal byte size is kept with its old contents, so going from 4 x 2 to 2 x 4
    // allocates nothing. The free must come before the new sides are stored, because its size is
    // computed from the old ones.
    if (m_pPixels && uBytes != GetPixelCount() * 4)
    {
        m_pMemoryManager->Free(m_pPixels, GetPixelCount() * 4);
        m_pPixels = nullptr;
    }
    if (!m_pPixels)
        m_pPixels = oImageAlloc(m_pMemoryManager, uBytes);
    m_uWidth = a_uWidth;
    m_uHeight = a_uHeight;
    return true;
}

void oSImage::Free()
{
    if (m_pPixels)
        m_pMemoryManager->Free(m_pPixels, GetPixelCount() * 4);
    m_pPixels = nullptr;
    m_uWidth = m_uHeight = 0;
}

// Leaves this image empty. The destination's former array is freed first, through its own manager,
// before that manager is replaced.
void oSImage::MoveTo(oSImage& a_rDest)
{
    if (&a_rDest == this)
        return;
    a_rDest.Free();
    a_rDest.m_pPixels = m_pPixels;
    a_rDest.m_uWidth = m_uWidth;
    a_rDest.m_uHeight = m_uHeight;
    // The array goes back to the manager that allocated it.
    a_rDest.m_pMemoryManager = m_pMemoryManager;
    m_pPixels = nullptr;
    m_uWidth = m_uHeight = 0;
}

// The pixels are copied into an array from this image's own manager; an empty source empties this
// image.
bool oSImage::CopyFrom(const oSImage& a_rSource)
{
    if (&a_rSource == this)
        return true;
    if (!SetSize(a_rSource.m_uWidth, a_rSource.m_uHeight))
        return false;
    if (m_pPixels)
        std::memcpy(m_pPixels, a_rSource.m_pPixels, std::size_t(GetPixelCount()) * 4);
    return true;
}

bool oSImage::Resize(std::uint32_t a_uWidth, std::uint32_t a_uHeight)
{
    if (a_uWidth == m_uWidth && a_uHeight == m_uHeight)
        return true;
    // The old array is the resampling source; the new one replaces it.
    oSImage oOld(m_pMemoryManager);
    // From here two objects point at the same array, and one must let go before both destructors
    // run.
    oOld.m_pPixels = m_pPixels;
    oOld.m_uWidth = m_uWidth;
    oOld.m_uHeight = m_uHeight;
    oSImage oNew(m_pMemoryManager);
    if (!oNew.ResampleFrom(oOld, a_uWidth, a_uHeight))
    {
        // On failure the array stays with this image, so oOld is detached and its destructor frees
        // nothing.
        oOld.m_pPixels = nullptr;
        oOld.m_uWidth = oOld.m_uHeight = 0;
        return false;
    }
    // On success oOld keeps the array and frees it on return. Clearing the members first stops
    // MoveTo from freeing it as well.
    m_pPixels = nullptr;
    m_uWidth = m_uHeight = 0;
    oNew.MoveTo(*this);
    return true;
}

bool oSImage::ResampleFrom(const oSImage& a_rSource, std::uint32_t a_uWidth, std::uint32_t a_uHeight)
{
    // SetSize could free the very pixels being read, so resampling from itself goes through
    // Resize, which keeps the old array alive.
    if (&a_rSource == this)
        return Resize(a_uWidth, a_uHeight);
    // Checked before SetSize, so a size too large or an empty source leaves this image as it was.
    // A zero-sized target is accepted even from an empty source.
    std::uint32_t uBytes = 0;
    if (!oImageByteSize(a_uWidth, a_uHeight, uBytes) || (uBytes != 0 && !a_rSource.m_pPixels))
        return false;
    if (!SetSize(a_uWidth, a_uHeight))
        return false;
    if (m_pPixels)
        oResampleImage(a_rSource.View(), View());
    return true;
}

std::uint32_t oSImage::Sample(float a_fX, float a_fY) const
{
    return m_pPixels ? oSampleImageBilinear(View(), a_fX, a_fY) : 0;
}

// The first four arguments are indices into the pixel array, not pixel values, and are not
// range-checked.
std::uint32_t oSImage::BlendPixels(std::uint32_t a_uTopLeft, std::uint32_t a_uTopRight, std::uint32_t a_uBottomLeft,
                                   std::uint32_t a_uBottomRight, float a_fX, float a_fY) const
{
    return oBlendPixelsBilinear(m_pPixels[a_uTopLeft], m_pPixels[a_uTopRight], m_pPixels[a_uBottomLeft],
                                m_pPixels[a_uBottomRight], a_fX, a_fY);
}

void oSImage::FlipVertical()
{
    if (m_uWidth == 0 || m_uHeight < 2)
        return;
    const std::uint32_t uRowBytes = m_uWidth * 4;
    oIMemoryManager* pTemp = oGetBasicMemoryManager();
    void* pRow = pTemp->Alloc(uRowBytes, 4);
    // Swaps rows from the outside in through one spare row. With 5 rows, 0 trades with 4 and 1
    // with 3, and row 2 stays.
    for (std::uint32_t i = 0; i < m_uHeight / 2; ++i)
    {
        std::uint32_t* pTop = m_pPixels + std::size_t(i) * m_uWidth;
        std::uint32_t* pBottom = m_pPixels + std::size_t(m_uHeight - 1 - i) * m_uWidth;
        std::memcpy(pRow, pTop, uRowBytes);
        std::memcpy(pTop, pBottom, uRowBytes);
        std::memcpy(pBottom, pRow, uRowBytes);
    }
    pTemp->Free(pRow, uRowBytes);
}

bool oSImage::AddBorder(std::uint32_t a_uBorder, bool a_bWrap)
{
    if (!m_pPixels)
        return false;
    if (a_uBorder == 0)
        return true;
    const std::uint32_t n = a_uBorder, W = m_uWidth, H = m_uHeight;
    // Summed in 64 bits so that a huge border cannot wrap round to a small size.
    const std::uint64_t uNewWidth = std::uint64_t(W) + 2 * std::uint64_t(n);
    const std::uint64_t uNewHeight = std::uint64_t(H) + 2 * std::uint64_t(n);
    std::uint32_t uBytes = 0;
    if (uNewWidth > 0xFFFFFFFFu || uNewHeight > 0xFFFFFFFFu ||
        !oImageByteSize(static_cast<std::uint32_t>(uNewWidth), static_cast<std::uint32_t>(uNewHeight), uBytes))
        return false;
    const std::uint32_t NW = static_cast<std::uint32_t>(uNewWidth), NH = static_cast<std::uint32_t>(uNewHeight);
    oSImage oNew(m_pMemoryManager);
    oNew.SetSize(NW, NH);
    std::uint32_t* pDest = oNew.m_pPixels;
    oImageBlitRows(m_pPixels, pDest, NW, oSImageSize{W, H}, oSImagePos{n, n});
    // Wrapping reads n columns and rows from the opposite side: only a
    // picture at least that large has them.
    if (a_bWrap && n <= W && n <= H)
    {
        struct oSCopy
        {
            oSImagePos m_oFrom;
            oSImageSize m_oSize;
            oSImagePos m_oTo;
        };
        // Four edges, then four corners, each taken from the opposite side. For a 4 x 4 image with
        // n = 1, source row 3 lands in row 0 from x = 1, and source pixel (3, 3) lands in (0, 0).
        const oSCopy aCopies[] = {
            {{0, H - n}, {W, n}, {n, 0}},         {{0, 0}, {W, n}, {n, n + H}},
            {{W - n, 0}, {n, H}, {0, n}},         {{0, 0}, {n, H}, {n + W, n}},
            {{W - n, H - n}, {n, n}, {0, 0}},     {{0, H - n}, {n, n}, {W + n, 0}},
            {{W - n, 0}, {n, n}, {0, H + n}},     {{0, 0}, {n, n}, {W + n, H + n}},
        };
        for (const oSCopy& rCopy : aCopies)
            oImageCopyRect(pDest, NW, m_pPixels, W, rCopy.m_oFrom, rCopy.m_oSize, rCopy.m_oTo);
    }
    else
    {
        // Without wrapping, or with a border larger than the image, the outermost pixels are
        // repeated outward.
        for (std::uint32_t y = 0; y < n; ++y)
        {
            oImageCopyRect(pDest, NW, m_pPixels, W, oSImagePos{0, 0}, oSImageSize{W, 1}, oSImagePos{n, y});
            oImageCopyRect(pDest, NW, m_pPixels, W, oSImagePos{0, H - 1}, oSImageSize{W, 1}, oSImagePos{n, n + H + y});
        }
        for (std::uint32_t y = 0; y < H; ++y)
        {
            std::uint32_t* pRow = pDest + std::size_t(n + y) * NW;
            oImageFillPixels(pRow, n, m_pPixels[std::size_t(y) * W]);
            oImageFillPixels(pRow + n + W, n, m_pPixels[std::size_t(y) * W + W - 1]);
        }
        oImageFillRect(pDest, NW, oSImagePos{0, 0}, oSImageSize{n, n}, GetPixel(0, 0));
        oImageFillRect(pDest, NW, oSImagePos{n + W, 0}, oSImageSize{n, n}, GetPixel(W - 1, 0));
        oImageFillRect(pDest, NW, oSImagePos{0, n + H}, oSImageSize{n, n}, GetPixel(0, H - 1));
        oImageFillRect(pDest, NW, oSImagePos{n + W, n + H}, oSImageSize{n, n}, GetPixel(W - 1, H - 1));
    }
    // The old pixels are read up to this point; the move frees them.
    oNew.MoveTo(*this);
    return true;
}

// The source must fit inside this image at the given position.
void oSImage::Blit(const oSImage& a_rSource, std::uint32_t a_uX, std::uint32_t a_uY)
{
    if (!a_rSource.m_pPixels)
        return;
    oImageBlitRows(a_rSource.m_pPixels, m_pPixels, m_uWidth, a_rSource.GetSize(), oSImagePos{a_uX, a_uY});
}

bool oSImage::IsGreyscale() const
{
    const std::uint32_t uCount = GetPixelCount();
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        const std::uint32_t p = m_pPixels[i];
        // Fully transparent pixels are skipped whatever their colour. The XORs compare red with
        // green and red with blue: 0xFF808180 gives 0x80 ^ 0x81 = 1 in the first and fails.
        if ((p >> 24) != 0 && (((p ^ (p >> 8)) & 0xFF) != 0 || ((p ^ (p >> 16)) & 0xFF) != 0))
            return false;
    }
    return true;
}

// An image without pixels counts as opaque, as it counts as greyscale above.
bool oSImage::IsOpaque() const
{
    const std::uint32_t uCount = GetPixelCount();
    for (std::uint32_t i = 0; i < uCount; ++i)
        if ((m_pPixels[i] >> 24) != 0xFF)
            return false;
    return true;
}

// Rounding down to bytes loses detail in dark values: 1 encodes to 20, and GammaDecode turns 20
// into 0.
void oSImage::GammaEncode()
{
    if (m_pPixels)
        oImageLinearToGamma(View());
}

void oSImage::GammaDecode()
{
    if (m_pPixels)
        oImageGammaToLinear(View());
}
