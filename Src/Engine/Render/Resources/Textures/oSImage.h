#pragma once

#include "Kernel/Memory/oMemoryManager.h"
#include "Engine/Render/Resources/Textures/oImageOps.h"

#include <cstdint>

// An RGBA picture that owns its pixels: width x height 32-bit pixels (red in
// bits 0-7, alpha in bits 24-31), rows top to bottom, allocated (alignment 4,
// width x height x 4 bytes) and freed through the image's own memory manager.
// An empty image has no array and both sizes 0; a size with a zero side is
// the empty image. Temporaries of the operations come from the process-wide
// basic manager. Images are not copied implicitly: CopyFrom copies, MoveTo
// hands over. One thread changes an image at a time.
//
// The pixel work is that of oImageOps; this type owns the arrays.
struct oSImage
{
    std::uint32_t* m_pPixels = nullptr;
    std::uint32_t m_uWidth = 0;
    std::uint32_t m_uHeight = 0;
    oIMemoryManager* m_pMemoryManager = nullptr;

    // Empty, on a_pManager (the basic manager when null).
    explicit oSImage(oIMemoryManager* a_pManager = nullptr);
    // Takes over a_pPixels, an array of a_uWidth x a_uHeight pixels that
    // a_pManager allocated.
    oSImage(std::uint32_t* a_pPixels, std::uint32_t a_uWidth, std::uint32_t a_uHeight, oIMemoryManager* a_pManager);
    ~oSImage();
    oSImage(const oSImage&) = delete;
    oSImage& operator=(const oSImage&) = delete;

    oSImageView View() const { return oSImageView{m_pPixels, m_uWidth, m_uHeight}; }
    oSImageSize GetSize() const { return oSImageSize{m_uWidth, m_uHeight}; }
    bool HasPixels() const { return m_uWidth != 0 || m_uHeight != 0; }
    std::uint32_t GetPixelCount() const { return m_uWidth * m_uHeight; }

    // A new array of the size, content undefined (the old one is kept when it
    // has the same byte size). False, the image as it was, when the byte
    // count does not fit 32 bits.
    bool SetSize(std::uint32_t a_uWidth, std::uint32_t a_uHeight);
    void Free();
    // Gives the pixels to a_rDest, whose own array is freed first; this image
    // is left empty. a_rDest frees the array later through this image's
    // manager, which it takes on.
    void MoveTo(oSImage& a_rDest);
    // False, this image as it was, when the size is refused.
    bool CopyFrom(const oSImage& a_rSource);
    // The picture resampled to the size (exactly halved sizes average 2 x 2
    // blocks). The same size changes nothing. False, the image as it was, for
    // an empty image asked for pixels or a refused size.
    bool Resize(std::uint32_t a_uWidth, std::uint32_t a_uHeight);
    // This image becomes a_rSource resampled to the size; false, this image as
    // it was, for an empty source asked for pixels or a refused size.
    bool ResampleFrom(const oSImage& a_rSource, std::uint32_t a_uWidth, std::uint32_t a_uHeight);

    // No bounds check: x below the width, y below the height.
    std::uint32_t GetPixel(std::uint32_t a_uX, std::uint32_t a_uY) const
    {
        return m_pPixels[std::size_t(a_uY) * m_uWidth + a_uX];
    }
    // Bilinear, clamped to the picture; 0 for an empty image.
    std::uint32_t Sample(float a_fX, float a_fY) const;
    // The bilinear blend of the four pixels at the indices.
    std::uint32_t BlendPixels(std::uint32_t a_uTopLeft, std::uint32_t a_uTopRight, std::uint32_t a_uBottomLeft,
                              std::uint32_t a_uBottomRight, float a_fX, float a_fY) const;

    void FlipVertical();
    // Enlarges by a_uBorder on every side, the picture at (n, n). With
    // a_bWrap the border repeats the opposite side as if the picture tiled
    // the plane, without it the edge pixels; a border wider or taller than
    // the picture always takes the edge pixels. False, the image as it was,
    // for an empty image or a refused size.
    bool AddBorder(std::uint32_t a_uBorder, bool a_bWrap);
    // The whole source with its top-left pixel at (x, y); not clipped: the
    // caller keeps the source inside.
    void Blit(const oSImage& a_rSource, std::uint32_t a_uX, std::uint32_t a_uY);
    // Every pixel with alpha not 0 has red = green = blue.
    bool IsGreyscale() const;
    // Every pixel has alpha 255.
    bool IsOpaque() const;
    // Red, green and blue through the gamma tables; alpha stays.
    void GammaEncode();
    void GammaDecode();
};
