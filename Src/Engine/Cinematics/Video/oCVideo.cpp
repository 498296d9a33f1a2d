/*
 * Turns a stored path into moving pictures: LoadContent keeps the native path, Open gets a decoder
 * for it, and Update has that decoder write straight into a texture's locked pixels. CreateTexture
 * and Update both go through EnsurePixels, which sizes the pixel copy from the decoder's frame, so
 * both need a successful Open first. The decoder pointer is the shared state: null means closed,
 * and the methods that use it test for that or rely on a caller that did. A start-up hook adds the
 * decoders' extensions to the class's file filter and clears the decoders at shutdown.
 */
#include "Engine/Cinematics/Video/oCVideo.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Cinematics/Video/oIVideoDecoder.h"
#include "Engine/Resources/oResourceFileFilter.h"
#include "Platform/Files/oPlatformPath.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCVideo, oCVideo::ClassId, oIResource, oEMetaRoute::Virtual)

namespace
{
// No decoder reads ".webm": such a path is read as ".ogv".
struct oSVideoLibrary : oCTVideoLibrary<oCVideo>
{
    oSVideoLibrary() { m_bUseOgv = true; }
};
oSVideoLibrary s_oVideoLibrary;

// GetGlobalRef indexes this table with EGlobalVideo, so the entries must stay in the enum's order:
// index 4, Intro, picks the 934x694 file.
oCTGlobalResourceRef<oCVideo> s_aoGlobalVideos[oCVideo::GlobalVideoCount] = {
    {oSStringRef("Videos"), oSStringRef("Stellic.ogv")},
    {oSStringRef("Videos"), oSStringRef("Vemlo.ogv")},
    {oSStringRef("Videos"), oSStringRef("Trabex.ogv")},
    {oSStringRef("Videos"), oSStringRef("Fmod.ogv")},
    {oSStringRef("Videos"), oSStringRef("Intro_934x694_30FPS_Q5.ogv")},
    {oSStringRef("Videos"), oSStringRef("Intro_1280x720_30FPS.mp4")},
    {oSStringRef("Videos"), oSStringRef("Intro_480x228_30FPS_Q5.ogv")}};

// After the classes' own filters: the registered decoders' extensions.
void oVideoFilterHook(bool a_bStart)
{
    if (a_bStart)
    {
        const oCString sFilter = oGetVideoDecoderFilter();
        oCString* pFilter = oFindResourceFileFilter(oCVideo::GetStaticMetaClass());
        // A filter that already ends in ";" (the importers appended none of
        // their own) takes the patterns without a second one.
        if (sFilter.IsEmpty())
            return;
        // The length is tested before the last character is read, since an empty filter has no
        // character at Length() - 1.
        if (pFilter != nullptr && pFilter->Length() != 0 && pFilter->GetText()[pFilter->Length() - 1] == ';')
            pFilter->Append(sFilter);
        else
            oAddToFileFilter(oCVideo::GetStaticMetaClass(), sFilter);
    }
    else
    {
        oClearVideoDecoders();
    }
}
const oSInitHook s_oVideoFilterHook(&oVideoFilterHook, 3000);

void StopAndClose(oIVideoDecoder& a_rDecoder)
{
    // A decoder with a negative play time is closed without StopVideo.
    if (a_rDecoder.m_fPlayTime >= 0.0f)
        a_rDecoder.StopVideo();
    a_rDecoder.CloseVideo();
}
} // namespace

void oCVideo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Video"));
    oSetResourceFileFilter(a_pClass, oSStringRef("*.ogv;*.webm"));
}

oCTVideoLibrary<oCVideo>& oCVideo::GetLibrary()
{
    return s_oVideoLibrary;
}

oCTGlobalResourceRef<oCVideo>& oCVideo::GetGlobalRef(std::uint32_t a_uIndex)
{
    // An index outside the table falls back to entry 0, so 7 gives the same reference as 0.
    return s_aoGlobalVideos[a_uIndex < GlobalVideoCount ? a_uIndex : 0];
}

oCVideo::~oCVideo()
{
    Close();
}

bool oCVideo::LoadContent()
{
    // Reset first, so that each failing return below leaves the path empty and IsLoaded false.
    m_sPath.Reset();
    if (m_pEntry == nullptr || m_pEntry->m_sSourcePath.IsEmpty())
        return false;
    const oCString& rPath = m_pEntry->m_sSourcePath;
    const oCString sNative(oPlatformNativePath(std::string_view(rPath.GetText(), rPath.Length())).c_str());
    // The test uses the native form of the path, the same string that is kept and later handed to
    // the decoder.
    if (!oFileExists(sNative))
        return false;
    m_sPath = sNative;
    return true;
}

void oCVideo::ResetContent()
{
    m_sPath.Reset();
    oIResource::ResetContent();
}

bool oCVideo::Open(float a_fStartTime)
{
    // Cleared ahead of the path test, so a failed Open clears it too.
    m_bFinished = false;
    if (m_sPath.IsEmpty())
        return false;
    // A video opened again starts with a decoder of its own.
    Close();
    oIVideoDecoder* pDecoder = oCreateVideoDecoder(m_sPath);
    if (pDecoder == nullptr)
        return false;
    m_bWithSound = true;
    m_pDecoder = pDecoder;
    // A decoder that refuses the file is deleted directly, without StopVideo or CloseVideo.
    // Clearing the pointer makes a later Update or Close return at once.
    if (!pDecoder->OpenVideo(m_sPath, true, m_iPictureFormat))
    {
        delete pDecoder;
        m_pDecoder = nullptr;
        return false;
    }
    pDecoder->Play(a_fStartTime);
    return true;
}

std::uint8_t* oCVideo::EnsurePixels(oCTexture& a_rTexture) const
{
    const oIVideoDecoder::oSSize oSize = m_pDecoder->GetFrameSize();
    // Four bytes a pixel in both picture formats: a 1280 x 720 frame takes 3,686,400 bytes.
    const std::uint32_t uBytes = std::uint32_t(oSize.m_iX) * std::uint32_t(oSize.m_iY) * 4u;
    // A pixel copy that is already big enough is kept, so in the usual frame nothing is allocated.
    // The alignment is the decoder's, but at least 4.
    if (a_rTexture.m_pLockedData == nullptr || a_rTexture.m_uLockedDataSize < uBytes)
        a_rTexture.AllocLockedData(uBytes, std::max<std::uint32_t>(4, m_pDecoder->GetBufferAlignment()));
    // Marked before anything is decoded; Update takes the mark back when no new picture arrives.
    a_rTexture.m_uDirtyFlags |= oTEXTURE_DIRTY_PIXELS;
    // The size is tested again because the allocation may not have provided it; callers must
    // handle null.
    return a_rTexture.m_uLockedDataSize >= uBytes ? a_rTexture.m_pLockedData : nullptr;
}

oCTResourcePtr<oCTexture> oCVideo::CreateTexture()
{
    oCTResourcePtr<oCTexture> pTexture;
    const oIVideoDecoder::oSSize oSize = m_pDecoder ? m_pDecoder->GetFrameSize() : oIVideoDecoder::oSSize{};
    if (oSize.m_iX <= 0 || oSize.m_iY <= 0)
        return pTexture;
    const std::uint32_t uFlags = TextureFlags;
    oLoadTexture(pTexture, oCResourceRef(oSStringRef(oCResourceRef::DynamicCategory), oSStringRef(""),
                                         oCTexture::GetStaticMetaClass()),
                 &uFlags);
    if (pTexture.Get() == nullptr)
        return pTexture;
    oCTexture& rTexture = *pTexture.Get();
    rTexture.Lock();
    rTexture.SetSize(std::uint32_t(oSize.m_iX), std::uint32_t(oSize.m_iY));
    if (std::uint8_t* pPixels = EnsurePixels(rTexture))
    {
        // In format 1 the two middle bytes are chroma, which is neutral at 128, so black is 0,
        // 128, 128, 255. With chroma 0 the first frame would show green. In format 0 the bytes are
        // 0, 0, 0, 255.
        const std::uint8_t aBlack[4] = {0, std::uint8_t(m_iPictureFormat == 1 ? 128 : 0),
                                        std::uint8_t(m_iPictureFormat == 1 ? 128 : 0), 255};
        const std::size_t uPixels = std::size_t(oSize.m_iX) * std::size_t(oSize.m_iY);
        for (std::size_t i = 0; i < uPixels; ++i)
            std::copy(aBlack, aBlack + 4, pPixels + i * 4);
    }
    rTexture.Unlock();
    // Kept for GetTexture; Close leaves it in place.
    m_pTexture = pTexture;
    return pTexture;
}

void oCVideo::Update(float a_fDelta, oCTexture* a_pTexture)
{
    if (m_bFinished || m_pDecoder == nullptr || m_pDecoder->IsFinished() || a_pTexture == nullptr)
        return;
    a_pTexture->Lock();
    std::uint8_t* pPixels = EnsurePixels(*a_pTexture);
    if (pPixels == nullptr)
    {
        // A texture that cannot hold the frame shows nothing new.
        a_pTexture->ClearDirty(oTEXTURE_DIRTY_PIXELS);
        a_pTexture->Unlock();
        return;
    }
    oIVideoDecoder& rDecoder = *m_pDecoder;
    // The play time grows by the frame delta whether or not a picture comes out: 2.00 s and a
    // delta of 0.04 s ask for the picture at 2.04 s.
    const float fTarget = rDecoder.m_fPlayTime + a_fDelta;
    const std::int32_t iResult = rDecoder.DecodeTo({a_fDelta, fTarget}, pPixels);
    rDecoder.m_fPlayTime = fTarget;
    if (iResult == oIVideoDecoder::NoPicture)
    {
        // The pixels still hold the previous picture, so dropping the mark avoids uploading it
        // again.
        a_pTexture->ClearDirty(oTEXTURE_DIRTY_PIXELS);
    }
    else if (iResult == oIVideoDecoder::Finished)
    {
        m_bFinished = true;
    }
    else if (iResult == oIVideoDecoder::EndOfFile && m_bLoop)
    {
        // The same decoder object is reopened, so a pointer from GetDecoder stays valid across a
        // loop. Play gets 0, and the time by which the target passed the end is not carried over.
        // Without the loop flag no branch handles the end of the file, and callers find it through
        // the decoder's IsFinished.
        rDecoder.StopVideo();
        rDecoder.CloseVideo();
        // A file that no longer opens ends the video: its decoder is
        // closed and would decode nothing.
        if (rDecoder.OpenVideo(m_sPath, m_bWithSound, m_iPictureFormat))
            rDecoder.Play(0.0f);
        else
            m_bFinished = true;
    }
    a_pTexture->Unlock();
}

void oCVideo::GetPictureRect(std::int32_t a_aiRect[4]) const
{
    const oIVideoDecoder::oSSize oOffset = m_pDecoder ? m_pDecoder->GetPictureOffset() : oIVideoDecoder::oSSize{};
    const oIVideoDecoder::oSSize oSize = m_pDecoder ? m_pDecoder->GetPictureSize() : oIVideoDecoder::oSSize{};
    a_aiRect[0] = oOffset.m_iX;
    a_aiRect[1] = oOffset.m_iY;
    a_aiRect[2] = oSize.m_iX;
    a_aiRect[3] = oSize.m_iY;
}

void oCVideo::Close()
{
    // Makes repeated calls harmless: Open calls this before making a decoder, and the destructor
    // calls it again. The path stays, so the video can be opened anew.
    if (m_pDecoder == nullptr)
        return;
    StopAndClose(*m_pDecoder);
    delete m_pDecoder;
    m_pDecoder = nullptr;
}
