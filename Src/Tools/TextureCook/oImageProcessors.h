#pragma once

#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Render/Resources/Textures/oSImage.h"

#include <cstdint>
#include <string>

struct oSIniFileList;

// Image processors: small reflected steps of texture preparation that change
// one RGBA image in place (limit the width, make it a square power of two by
// stretching or by filling out, move alpha below the colour, force it opaque,
// replace half-transparent pixels). A caller creates the ones it wants by
// class identifier (oCreateImageProcessor), hands each image to them in its
// order with a context and keeps the flags they set. A companion image that
// follows a main image (a second map of the same texture) goes through
// ProcessCompanion, which decides from the main image and never changes it.
// Processors carry no data; their settings come from the context at each call.

// Where a processor finds its settings.
struct oSImageProcessContext
{
    // The section of the per-context settings ("MaxWidth").
    oCString m_sName;
    // The cooking settings, first file that defines a key winning; null: none.
    const oSIniFileList* m_pSettings = nullptr;
};

// Result flags (bits a processor sets and never clears).
inline constexpr std::uint32_t oImageProcessAlphaSplit = 0x1; // alpha moved below the colour

// A processor's square side above this is refused: the image stays as it was.
inline constexpr std::uint32_t oImageProcessMaxSide = 16384;

class oIImageProcessor
{
    oMETA_CLASS_DECLARE(oIImageProcessor);

public:
    static constexpr std::uint32_t ClassId = 0xCFA24D3;

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassId() const { return StaticClassId; }
    virtual ~oIImageProcessor() = default;
    // Changes the image; an empty image is left as it is.
    virtual void Process(oSImage& a_rImage, const oSImageProcessContext& a_rContext, std::uint32_t* a_puFlags) = 0;
    // Changes the companion from the main image as it is now. a_pReserved is
    // passed through; no processor reads it.
    virtual void ProcessCompanion(const oSImage& a_rMain, oSImage& a_rCompanion, void* a_pReserved,
                                  const oSImageProcessContext& a_rContext) = 0;
};

// Declares one processor class.
#define oIMAGE_PROCESSOR_CLASS(C, ID)                                                                                  \
    class C : public oIImageProcessor                                                                                  \
    {                                                                                                                  \
        oMETA_CLASS_DECLARE(C);                                                                                        \
                                                                                                                       \
    public:                                                                                                            \
        static constexpr std::uint32_t ClassId = (ID);                                                                 \
        oMETA_CLASS_VIRTUALS()                                                                                         \
        void Process(oSImage& a_rImage, const oSImageProcessContext& a_rContext, std::uint32_t* a_puFlags) override;  \
        void ProcessCompanion(const oSImage& a_rMain, oSImage& a_rCompanion, void* a_pReserved,                        \
                              const oSImageProcessContext& a_rContext) override;                                      \
    }

// Does nothing (a step that only marks a place in a list).
oIMAGE_PROCESSOR_CLASS(oCLogImageProcessor, 0xCFA26AF);
// "MaxWidth" in the context's section (0 or missing: no limit): a wider image
// is resized to that width keeping its aspect ratio; a companion shrinks by
// the main image's factor.
oIMAGE_PROCESSOR_CLASS(oCMaxSizeImageProcessor, 0xD146A4C);
// Alpha 255 everywhere (image and companion).
oIMAGE_PROCESSOR_CLASS(oCOpacifyImageProcessor, 0xD148D78);
// Resampled to s x s, s the larger side kept within "SizeMin" and "SizeMax"
// of section "oCStretchSqPow2ImageProcessor" and raised to a power of two.
oIMAGE_PROCESSOR_CLASS(oCStretchSqPow2ImageProcessor, 0xD148D79);
// Padded or cropped to the same s x s, the picture at the top-left, the rest
// opaque black for an opaque image and transparent black otherwise.
oIMAGE_PROCESSOR_CLASS(oCBlitSqPow2ImageProcessor, 0xD148D7A);
// An image with any alpha below 255 becomes twice as tall: the colour made
// opaque on top, the alpha as opaque grey below; sets oImageProcessAlphaSplit.
// The companion is made opaque.
oIMAGE_PROCESSOR_CLASS(oCSplitAlphaChannelYImageProcessor, 0xDE1E15F);
// Pixels with alpha neither 0 nor 255 become opaque black (image and companion).
oIMAGE_PROCESSOR_CLASS(oCFillTransparentAlphaImageProcessor, 0x100DDB22);

#undef oIMAGE_PROCESSOR_CLASS

// The matching interface for animation data; nothing implements it here.
class oIAnimationProcessor
{
    oMETA_CLASS_DECLARE(oIAnimationProcessor);

public:
    static constexpr std::uint32_t ClassId = 0xCC635B8;

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassId() const { return StaticClassId; }
    virtual ~oIAnimationProcessor() = default;
    virtual void Process(void* a_pAnimation, const oSImageProcessContext& a_rContext) = 0;
};

// A new processor of the registered class a_uClassId, or null when that is
// not a concrete image processor class.
oIImageProcessor* oCreateImageProcessor(std::uint32_t a_uClassId);
// Destroys and frees a processor made by oCreateImageProcessor; null is ignored.
void oDestroyImageProcessor(oIImageProcessor* a_pProcessor);

// The square side both power-of-two processors aim at for a_uLargerSide:
// within the limits (SizeMin lowered to SizeMax when above it), then raised to
// a power of two. 0 when that side would exceed oImageProcessMaxSide.
std::uint32_t oSquarePow2Side(std::uint32_t a_uLargerSide, std::uint32_t a_uSizeMin, std::uint32_t a_uSizeMax);

// The processors the cooking settings name for the context: key
// "ImageProcessors" of the context's section, class names separated by
// commas or blanks, each run on the image in that order, their flags
// gathered in *a_puFlags (may be null). No key runs nothing. A name that is
// not a concrete image processor class is refused before any runs: false
// with a message, the image as it was.
bool oRunNamedImageProcessors(oSImage& a_rImage, const oSImageProcessContext& a_rContext, std::uint32_t* a_puFlags,
                              std::string& a_rsError);
