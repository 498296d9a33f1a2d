/*
 * Registers the image processor classes with the reflection registry and runs them, singly or as a
 * list named in the cooking settings. oRunNamedImageProcessors turns the names into class
 * identifiers, then creates, runs and destroys one processor at a time, so each step works on the
 * picture the step before it left. The padding and alpha-splitting steps build a second oSImage on
 * the same memory manager and move it into the caller's image at the end, so a refused size leaves
 * the input untouched. Pixels are 32-bit words with red in the lowest byte and alpha in the
 * highest.
 */
#include "Tools/TextureCook/oImageProcessors.h"

#include "Engine/Resources/oSCookContext.h"
#include "Engine/Resources/oSIniFileList.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <cstring>
#include <vector>

oMETA_CLASS_DEFINE_ABSTRACT(oIImageProcessor, oIImageProcessor::ClassId, oCNullClass, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCLogImageProcessor, oCLogImageProcessor::ClassId, oIImageProcessor, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCMaxSizeImageProcessor, oCMaxSizeImageProcessor::ClassId, oIImageProcessor,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCOpacifyImageProcessor, oCOpacifyImageProcessor::ClassId, oIImageProcessor,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCStretchSqPow2ImageProcessor, oCStretchSqPow2ImageProcessor::ClassId, oIImageProcessor,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBlitSqPow2ImageProcessor, oCBlitSqPow2ImageProcessor::ClassId, oIImageProcessor,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCSplitAlphaChannelYImageProcessor, oCSplitAlphaChannelYImageProcessor::ClassId,
                            oIImageProcessor, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCFillTransparentAlphaImageProcessor, oCFillTransparentAlphaImageProcessor::ClassId,
                            oIImageProcessor, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIAnimationProcessor, oIAnimationProcessor::ClassId, oCNullClass, oEMetaRoute::Virtual)

namespace
{
// The padding processor takes its limits from this section too, so one pair of SizeMin and SizeMax
// governs both square steps.
const char* const s_pSquareSection = "oCStretchSqPow2ImageProcessor";

// The setting as an unsigned value, or the default when missing or unparsable.
std::uint32_t oProcessorSetting(const oSImageProcessContext& a_rContext, const char* a_pSection, const char* a_pKey,
                                std::uint32_t a_uDefault)
{
    int iValue = 0;
    if (!a_rContext.m_pSettings || !a_rContext.m_pSettings->GetInt(a_pSection, a_pKey, &iValue))
        return a_uDefault;
    // A negative setting wraps to a large value: MaxWidth=-1 becomes 4294967295, which no width
    // exceeds, so it acts as no limit.
    return static_cast<std::uint32_t>(iValue);
}

// The width limit; 0 means none.
std::uint32_t oMaxWidth(const oSImageProcessContext& a_rContext)
{
    if (a_rContext.m_sName.IsEmpty())
        return 0;
    return oProcessorSetting(a_rContext, a_rContext.m_sName.GetText(), "MaxWidth", 0);
}

// Measures by the larger side, so a 300x200 picture under the default limits gives 512. A result
// of 0 tells the caller to leave the image alone.
std::uint32_t oSquareSideFor(const oSImage& a_rImage, const oSImageProcessContext& a_rContext)
{
    const std::uint32_t uMin = oProcessorSetting(a_rContext, s_pSquareSection, "SizeMin", 1);
    const std::uint32_t uMax = oProcessorSetting(a_rContext, s_pSquareSection, "SizeMax", 0xFFFFFFFFu);
    return oSquarePow2Side(a_rImage.m_uWidth > a_rImage.m_uHeight ? a_rImage.m_uWidth : a_rImage.m_uHeight, uMin,
                           uMax);
}

// Float to integer as the sizes are computed: truncation toward zero, with a
// side that would shrink to 0 kept at 1 so a narrow picture never vanishes.
std::uint32_t oScaledSide(float a_fSide)
{
    // Converting a float beyond the 32-bit range is undefined in C++, so the value is capped
    // first; 4294967040 is the largest float below 2^32.
    const std::uint32_t u = a_fSide >= 4294967040.0f ? 0xFFFFFF00u : static_cast<std::uint32_t>(a_fSide);
    return u == 0 ? 1 : u;
}

void oSetAlphaOpaque(oSImage& a_rImage)
{
    if (a_rImage.m_pPixels)
        oImageFillChannel(a_rImage.m_pPixels, a_rImage.GetPixelCount(), oEImageChannel::Alpha, 0xFF);
}

// Alpha 0 and 255 pass through and anything between loses its colour: 0x80FFFFFF becomes
// 0xFF000000. The loop has no null check of its own and relies on the pixel count being 0 when
// there are no pixels.
void oFillTransparentAlpha(oSImage& a_rImage)
{
    const std::uint32_t uCount = a_rImage.GetPixelCount();
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        const std::uint32_t uAlpha = a_rImage.m_pPixels[i] >> 24;
        if (uAlpha != 0 && uAlpha != 0xFF)
            a_rImage.m_pPixels[i] = 0xFF000000u;
    }
}

// A colour made from float components as trunc(component x 255) per channel.
std::uint32_t oPixelFromFloats(float a_fR, float a_fG, float a_fB, float a_fA)
{
    // The mask keeps a component above 1 from spilling into the next channel. Truncation makes 0.5
    // come out as 127.
    auto fnByte = [](float a_f) { return static_cast<std::uint32_t>(a_f * 255.0f) & 0xFF; };
    return fnByte(a_fR) | fnByte(a_fG) << 8 | fnByte(a_fB) << 16 | fnByte(a_fA) << 24;
}
} // namespace

std::uint32_t oSquarePow2Side(std::uint32_t a_uLargerSide, std::uint32_t a_uSizeMin, std::uint32_t a_uSizeMax)
{
    if (a_uSizeMin > a_uSizeMax)
        a_uSizeMin = a_uSizeMax;
    // The limits apply before the rounding, so the result can pass SizeMax: a side of 1200 with
    // SizeMax 1000 becomes 1000 and then 1024.
    std::uint32_t s = a_uLargerSide < a_uSizeMin ? a_uSizeMin : a_uLargerSide;
    s = s > a_uSizeMax ? a_uSizeMax : s;
    if (s == 0 || (s & (s - 1)) != 0)
    {
        // Copies the highest set bit into all bits below it and adds one: 300 becomes 299, the
        // shifts make it 511 and the increment 512. A side of 0 wraps to all ones and back to 0,
        // which callers read as refused.
        --s;
        s |= s >> 1;
        s |= s >> 2;
        s |= s >> 4;
        s |= s >> 8;
        s |= s >> 16;
        ++s;
    }
    // Above the largest side the tools accept, or wrapped past 2^31 to 0.
    return s > oImageProcessMaxSide ? 0 : s;
}

oIImageProcessor* oCreateImageProcessor(std::uint32_t a_uClassId)
{
    oIMetaClass* pClass = oFindMetaClassById(a_uClassId);
    // The kind check is what makes the cast below valid: the identifier of some other registered
    // class gives null instead of a wrongly typed object.
    if (!pClass || pClass->HasFlag(oEMetaItemFlag::Abstract) || !oIsMetaKindOf<oIImageProcessor>(pClass))
        return nullptr;
    return static_cast<oIImageProcessor*>(pClass->CreateInstance());
}

void oDestroyImageProcessor(oIImageProcessor* a_pProcessor)
{
    if (!a_pProcessor)
        return;
    // The class is fetched while the object is still alive, because after Destruct the virtual
    // call would no longer be possible.
    oIMetaClass* pClass = a_pProcessor->GetMetaClass();
    pClass->Destruct(a_pProcessor);
    pClass->Free(a_pProcessor);
}

void oCLogImageProcessor::Process(oSImage&, const oSImageProcessContext&, std::uint32_t*) {}

void oCLogImageProcessor::ProcessCompanion(const oSImage&, oSImage&, void*, const oSImageProcessContext&) {}

void oCMaxSizeImageProcessor::Process(oSImage& a_rImage, const oSImageProcessContext& a_rContext, std::uint32_t*)
{
    const std::uint32_t uMax = oMaxWidth(a_rContext);
    if (!a_rImage.m_pPixels || uMax == 0 || a_rImage.m_uWidth <= uMax)
        return;
    // Only the width is limited; the height follows. 1000x500 with MaxWidth 256 gives 0.5 x 256 =
    // 128 rows, while 4000x2 computes 0.128 and is kept at one row.
    const float fHeight =
        static_cast<float>(a_rImage.m_uHeight) / static_cast<float>(a_rImage.m_uWidth) * static_cast<float>(uMax);
    a_rImage.Resize(uMax, oScaledSide(fHeight));
}

void oCMaxSizeImageProcessor::ProcessCompanion(const oSImage& a_rMain, oSImage& a_rCompanion, void*,
                                               const oSImageProcessContext& a_rContext)
{
    // The main image's width decides, so this has to run before Process shrinks the main image.
    // Afterwards that width equals the limit and the companion would keep its old size.
    const std::uint32_t uMax = oMaxWidth(a_rContext);
    if (!a_rCompanion.m_pPixels || uMax == 0 || a_rMain.m_uWidth <= uMax)
        return;
    // A main width of 1000 with a limit of 250 gives 0.25, which takes a 400x200 companion to
    // 100x50.
    const float fFactor = static_cast<float>(uMax) / static_cast<float>(a_rMain.m_uWidth);
    a_rCompanion.Resize(oScaledSide(static_cast<float>(a_rCompanion.m_uWidth) * fFactor),
                        oScaledSide(static_cast<float>(a_rCompanion.m_uHeight) * fFactor));
}

void oCOpacifyImageProcessor::Process(oSImage& a_rImage, const oSImageProcessContext&, std::uint32_t*)
{
    oSetAlphaOpaque(a_rImage);
}

void oCOpacifyImageProcessor::ProcessCompanion(const oSImage&, oSImage& a_rCompanion, void*,
                                               const oSImageProcessContext&)
{
    oSetAlphaOpaque(a_rCompanion);
}

void oCStretchSqPow2ImageProcessor::Process(oSImage& a_rImage, const oSImageProcessContext& a_rContext, std::uint32_t*)
{
    if (!a_rImage.m_pPixels)
        return;
    const std::uint32_t s = oSquareSideFor(a_rImage, a_rContext);
    // Both sides become s, so the aspect ratio is not kept: 300x200 turns into 512x512.
    if (s != 0)
        a_rImage.Resize(s, s);
}

void oCStretchSqPow2ImageProcessor::ProcessCompanion(const oSImage&, oSImage&, void*, const oSImageProcessContext&) {}

void oCBlitSqPow2ImageProcessor::Process(oSImage& a_rImage, const oSImageProcessContext& a_rContext, std::uint32_t*)
{
    if (!a_rImage.m_pPixels)
        return;
    const std::uint32_t s = oSquareSideFor(a_rImage, a_rContext);
    if (s == 0 || (a_rImage.m_uWidth == s && a_rImage.m_uHeight == s))
        return;
    // The fill follows the source's own opacity, so padding brings no transparency into an opaque
    // picture.
    const std::uint32_t uFill =
        a_rImage.IsOpaque() ? oPixelFromFloats(0.0f, 0.0f, 0.0f, 1.0f) : oPixelFromFloats(0.0f, 0.0f, 0.0f, 0.0f);
    oSImage oNew(a_rImage.m_pMemoryManager);
    if (!oNew.SetSize(s, s))
        return;
    // Each direction is cropped or padded on its own: 300x200 with SizeMax 256 keeps 256x200, and
    // the 56 rows below it show the fill.
    const std::uint32_t uKeepWidth = a_rImage.m_uWidth < s ? a_rImage.m_uWidth : s;
    const std::uint32_t uKeepHeight = a_rImage.m_uHeight < s ? a_rImage.m_uHeight : s;
    // The fill covers the whole square first and the picture is copied over it. s is at most
    // 16384, so s * s stays within 2^28.
    oImageFillPixels(oNew.m_pPixels, s * s, uFill);
    oImageCopyRect(oNew.m_pPixels, s, a_rImage.m_pPixels, a_rImage.m_uWidth, oSImagePos{},
                   oSImageSize{uKeepWidth, uKeepHeight}, oSImagePos{});
    oNew.MoveTo(a_rImage);
}

void oCBlitSqPow2ImageProcessor::ProcessCompanion(const oSImage&, oSImage&, void*, const oSImageProcessContext&) {}

void oCSplitAlphaChannelYImageProcessor::Process(oSImage& a_rImage, const oSImageProcessContext&,
                                                 std::uint32_t* a_puFlags)
{
    // An opaque picture keeps its height and sets no flag, so a caller must look at the flag to
    // know whether the lower half holds alpha.
    if (!a_rImage.m_pPixels || a_rImage.IsOpaque())
        return;
    const std::uint32_t W = a_rImage.m_uWidth, H = a_rImage.m_uHeight;
    oSImage oNew(a_rImage.m_pMemoryManager);
    // Twice the height must still be a size an image can have.
    if (H > 0x7FFFFFFFu || !oNew.SetSize(W, 2 * H))
        return;
    const std::uint32_t uCount = W * H;
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        const std::uint32_t p = a_rImage.m_pPixels[i];
        const std::uint32_t a = p >> 24;
        // The alpha half starts at index uCount, the first row below the colour. 0x80402010 gives
        // 0xFF402010 above and 0xFF808080 below.
        oNew.m_pPixels[i] = p | 0xFF000000u;
        oNew.m_pPixels[uCount + i] = a | a << 8 | a << 16 | 0xFF000000u;
    }
    oNew.MoveTo(a_rImage);
    if (a_puFlags)
        *a_puFlags |= oImageProcessAlphaSplit;
}

void oCSplitAlphaChannelYImageProcessor::ProcessCompanion(const oSImage&, oSImage& a_rCompanion, void*,
                                                          const oSImageProcessContext&)
{
    // The main image is not consulted: the companion loses its alpha even when the main image was
    // opaque and was not split.
    oSetAlphaOpaque(a_rCompanion);
}

void oCFillTransparentAlphaImageProcessor::Process(oSImage& a_rImage, const oSImageProcessContext&, std::uint32_t*)
{
    oFillTransparentAlpha(a_rImage);
}

void oCFillTransparentAlphaImageProcessor::ProcessCompanion(const oSImage&, oSImage& a_rCompanion, void*,
                                                            const oSImageProcessContext&)
{
    oFillTransparentAlpha(a_rCompanion);
}

bool oRunNamedImageProcessors(oSImage& a_rImage, const oSImageProcessContext& a_rContext, std::uint32_t* a_puFlags,
                              std::string& a_rsError)
{
    oCString sList;
    // No settings, no context name and no key all count as success with nothing to do.
    if (!a_rContext.m_pSettings || a_rContext.m_sName.IsEmpty() ||
        !oFindCookSetting(a_rContext.m_pSettings->Files, a_rContext.m_sName, oSStringRef("ImageProcessors"), sList))
        return true;
    // Every name is checked before the first step runs. An ini line is
    // short (510 characters), which bounds the list.
    std::vector<std::uint32_t> vuIds;
    const std::string sText(sList.GetText(), sList.Length());
    for (std::size_t uStart = 0; uStart < sText.size();)
    {
        // Each separator ends a piece, so "A, B" yields "A", an empty piece and "B"; the empty
        // ones are skipped below.
        const std::size_t uEnd = sText.find_first_of(", \t", uStart);
        const std::string sName = sText.substr(uStart, uEnd == std::string::npos ? std::string::npos : uEnd - uStart);
        uStart = uEnd == std::string::npos ? sText.size() : uEnd + 1;
        if (sName.empty())
            continue;
        oIMetaClass* pClass = oFindMetaClassByName(sName.c_str());
        if (!pClass || pClass->HasFlag(oEMetaItemFlag::Abstract) || !oIsMetaKindOf<oIImageProcessor>(pClass))
        {
            a_rsError = "unknown image processor " + sName;
            return false;
        }
        // A name listed twice is stored twice and runs twice.
        vuIds.push_back(pClass->GetId());
    }
    // The flags gather here and are joined to the caller's word with OR after the last step, so
    // bits already set there stay.
    std::uint32_t uFlags = 0;
    for (std::uint32_t uId : vuIds)
    {
        oIImageProcessor* pProcessor = oCreateImageProcessor(uId);
        if (!pProcessor)
            continue;
        pProcessor->Process(a_rImage, a_rContext, &uFlags);
        oDestroyImageProcessor(pProcessor);
    }
    if (a_puFlags)
        *a_puFlags |= uFlags;
    return true;
}
