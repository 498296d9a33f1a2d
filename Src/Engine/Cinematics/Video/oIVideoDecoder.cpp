/*
 * Keeps the play clock and state flags around a decoder's virtual calls, and picks which decoder
 * class to build for a path. OpenVideo, Play, Advance and CloseVideo do the bookkeeping and leave
 * the file and picture work to the derived class. The registry is three parallel arrays, filled at
 * start-up by a hook and searched by oCreateVideoDecoder, first by the path's ending and then by
 * the ".gen" rule.
 */
#include "Engine/Cinematics/Video/oIVideoDecoder.h"

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Cinematics/Video/oCTheoraVideoDecoder.h"

#include <climits>

bool oIVideoDecoder::OpenVideo(oSStringRef a_Path, bool a_bWithSound, std::int32_t a_iPictureFormat)
{
    // Set before Open, so that the derived class can already read the wanted format while it
    // opens.
    m_iPictureFormat = a_iPictureFormat;
    const bool bOpened = Open(a_Path, a_bWithSound);
    if (bOpened)
    {
        m_bOpened = true;
        m_bWithSound = a_bWithSound;
    }
    return bOpened;
}

void oIVideoDecoder::CloseVideo()
{
    Close();
    m_bOpened = false;
    m_bWithSound = false;
    m_fPlayTime = NotPlaying;
}

void oIVideoDecoder::Play(float a_fTime)
{
    m_fPlayTime = a_fTime;
    Rewind(a_fTime);
}

void oIVideoDecoder::StopVideo()
{
    Stop();
    m_fPlayTime = NotPlaying;
}

std::int32_t oIVideoDecoder::Advance(float a_fDelta, std::uint8_t* a_pBuffer)
{
    // The target is absolute: a play time of 2.0 and a delta of 0.5 ask for the picture at 2.5.
    // While not playing, adding a frame's delta to -FLT_MAX is lost in rounding, so the clock
    // stays at NotPlaying.
    const float fTarget = m_fPlayTime + a_fDelta;
    const std::int32_t iResult = DecodeTo({a_fDelta, fTarget}, a_pBuffer);
    // The clock moves on whatever DecodeTo answered, so a call without a new picture still uses up
    // its time.
    m_fPlayTime = fTarget;
    return iResult;
}

// --- registry --------------------------------------------------------------------

namespace
{
struct oSVideoDecoderRegistry
{
    oCTVector<oCString> m_vExtensions;
    oCTVector<oFnCreateVideoDecoder> m_vCreators;
    oCTVector<std::int32_t> m_vPriorities;
};

oSVideoDecoderRegistry& Registry()
{
    // Built on first use, so a registration from another unit's static initialisation finds it
    // ready.
    static oSVideoDecoderRegistry s_oRegistry;
    return s_oRegistry;
}

char LowerAscii(char a_c)
{
    return a_c >= 'A' && a_c <= 'Z' ? char(a_c - 'A' + 'a') : a_c;
}

bool SameTextNoCase(const char* a_pA, const char* a_pB, std::uint32_t a_uCount)
{
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        if (LowerAscii(a_pA[i]) != LowerAscii(a_pB[i]))
            return false;
    return true;
}

bool EndsWithNoCase(oSStringRef a_Text, oSStringRef a_End)
{
    // The length test comes first: the lengths are unsigned, and a text shorter than the ending
    // would wrap the subtraction.
    return a_Text.Length() >= a_End.Length() &&
           SameTextNoCase(a_Text.GetText() + (a_Text.Length() - a_End.Length()), a_End.GetText(), a_End.Length());
}

// The extension followed by "." anywhere in the text.
bool ContainsWithPointNoCase(oSStringRef a_Text, oSStringRef a_Extension)
{
    // One more than the extension, for the point after it: "intro.ogv.gen" matches ".ogv" at index
    // 5 because index 9 holds a point.
    const std::uint32_t uNeeded = a_Extension.Length() + 1;
    if (a_Text.Length() < uNeeded)
        return false;
    for (std::uint32_t uAt = 0; uAt + uNeeded <= a_Text.Length(); ++uAt)
        if (SameTextNoCase(a_Text.GetText() + uAt, a_Extension.GetText(), a_Extension.Length()) &&
            a_Text.GetText()[uAt + a_Extension.Length()] == '.')
            return true;
    return false;
}

oFnCreateVideoDecoder FindCreator(oSStringRef a_Path, bool a_bGenRule)
{
    const oSVideoDecoderRegistry& r = Registry();
    std::int32_t iBest = INT_MIN;
    oFnCreateVideoDecoder pfnCreate = nullptr;
    for (std::uint32_t i = 0; i < r.m_vExtensions.Count(); ++i)
    {
        // Only a strictly lower priority is skipped, so among equal matches the last registered
        // wins.
        if (r.m_vPriorities[i] < iBest)
            continue;
        const bool bMatch = a_bGenRule ? ContainsWithPointNoCase(a_Path, r.m_vExtensions[i])
                                       : EndsWithNoCase(a_Path, r.m_vExtensions[i]);
        if (bMatch)
        {
            iBest = r.m_vPriorities[i];
            pfnCreate = r.m_vCreators[i];
        }
    }
    return pfnCreate;
}

oIVideoDecoder* CreateTheoraDecoder()
{
    return new oCTheoraVideoDecoder();
}

void oVideoDecoderRegistryHook(bool a_bStart)
{
    if (a_bStart)
        oRegisterVideoDecoder(oSStringRef(".ogv"), &CreateTheoraDecoder);
}

const oSInitHook s_oVideoDecoderRegistryHook(&oVideoDecoderRegistryHook, 8999);
} // namespace

void oRegisterVideoDecoder(oSStringRef a_Extension, oFnCreateVideoDecoder a_pfnCreate)
{
    // An entry is one index across the three arrays, so they must grow and be cleared together.
    oSVideoDecoderRegistry& r = Registry();
    r.m_vExtensions.Add(oCString(a_Extension));
    r.m_vCreators.Add(a_pfnCreate);
    r.m_vPriorities.Add(0);
}

oIVideoDecoder* oCreateVideoDecoder(oSStringRef a_Path)
{
    oFnCreateVideoDecoder pfnCreate = FindCreator(a_Path, false);
    if (!pfnCreate && EndsWithNoCase(a_Path, oSStringRef(".gen")))
        pfnCreate = FindCreator(a_Path, true);
    return pfnCreate ? pfnCreate() : nullptr;
}

oCString oGetVideoDecoderFilter()
{
    oCString sFilter;
    const oSVideoDecoderRegistry& r = Registry();
    for (std::uint32_t i = 0; i < r.m_vExtensions.Count(); ++i)
    {
        sFilter.Append(oSStringRef(i == 0 ? "*" : ";*"));
        sFilter.Append(r.m_vExtensions[i]);
    }
    return sFilter;
}

void oClearVideoDecoders()
{
    oSVideoDecoderRegistry& r = Registry();
    r.m_vExtensions.Clear();
    r.m_vCreators.Clear();
    r.m_vPriorities.Clear();
}
