/*
 * Runs one video as a game state: Enter opens it and puts two pictures on the desktop, Update
 * advances it until the decoder is finished or damaged, and Leave undoes what Enter set up.
 * Failures don't tear anything down on the spot; they call RequestClose and leave the cleaning to
 * Leave. For that reason Leave and CloseWindows must cope with a state that was only partly
 * entered. The held texture tells Update that there is a video to advance.
 */
#include "Engine/Cinematics/Video/oCVideoGs.h"

#include "Common/Files/oFileSystem.h"
#include "Kernel/Diagnostics/oRunFault.h"
#include "Engine/Audio/oIAudioModule.h"
#include "Engine/Cinematics/Video/oIVideoDecoder.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <algorithm>
#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCVideoGs, oCVideoGs::ClassId, oIAutoPopGs, oEMetaRoute::Virtual)

namespace
{
// The desktop's default layer, which is fitted to the window (the desktop
// itself has no size); the desktop without one.
oCUIWindow* DesktopWindow(const oIGame* a_pGame)
{
    // Null without a game or a desktop; Enter then asks to close.
    oCGameUiDesktop* pDesktop = a_pGame ? a_pGame->GetUiDesktop() : nullptr;
    oCUIWindow* pLayer = pDesktop ? pDesktop->GetLayerWindow(-1) : nullptr;
    return pLayer ? pLayer : pDesktop;
}
} // namespace

oCVideoGs::oCVideoGs(const oCResourceRef& a_rVideo, const oCResourceRef& a_rMusic)
{
    m_rVideo = a_rVideo;
    m_rMusic = a_rMusic;
}

oCVideoGs::~oCVideoGs()
{
    // Covers a state destroyed while its pictures are still up. After Leave both pointers are null
    // and this does nothing.
    CloseWindows();
}

void oCVideoGs::PlacePicture(std::int32_t a_iScaleMode, std::int32_t a_iPictureWidth, std::int32_t a_iPictureHeight,
                             std::int32_t a_iDesktopWidth, std::int32_t a_iDesktopHeight, std::int32_t a_aiOut[4])
{
    const std::int32_t w = a_iPictureWidth, h = a_iPictureHeight, W = a_iDesktopWidth, H = a_iDesktopHeight;
    // These starting values are the stretched placement, so ScaleStretch and unknown modes need no
    // branch.
    std::int32_t iX = 0, iY = 0, iWidth = W, iHeight = H;
    if (a_iScaleMode == ScaleFit)
    {
        // A desktop of height 0 gets aspect 0, which avoids the division and leads to the branch
        // that fits by width.
        const float fDesktopAspect = H != 0 ? float(W) / float(H) : 0.0f;
        if (fDesktopAspect > float(w) / float(h))
        {
            // The desktop is wider than the picture, so the height fills and bars stand at the
            // sides. A 934 x 694 picture on 1920 x 1080 gives s = 1453.49, a width of 1453 and x =
            // 466 / 2 = 233.
            const float s = float(w) * float(H) / float(h);
            iHeight = H;
            iWidth = std::int32_t(s);
            iX = std::int32_t(float(W) - s) / 2;
        }
        else
        {
            // The width fills and bars stand above and below. A 1280 x 720 picture on 1920 x 1200
            // gives a height of 1080 and y = 120 / 2 = 60.
            const float s = float(h) * float(W) / float(w);
            iWidth = W;
            iHeight = std::int32_t(s);
            iY = std::int32_t(float(H) - s) / 2;
        }
    }
    else if (a_iScaleMode == ScaleNative)
    {
        // Each side is limited by itself: 1280 x 720 on 1024 x 768 gives 1024 x 720 at x = 0, y =
        // 24.
        iWidth = std::min(w, W);
        iHeight = std::min(h, H);
        iX = (W - iWidth) / 2;
        iY = (H - iHeight) / 2;
    }
    a_aiOut[0] = iX;
    a_aiOut[1] = iY;
    a_aiOut[2] = iWidth;
    a_aiOut[3] = iHeight;
}

void oCVideoGs::SaySkipped(const oCResourceRef& a_rFile, const char* a_pWhat, const char* a_pNext)
{
    oCString sPath;
    a_rFile.GetFullPath(sPath);
    const oCString sState = oUnusableFileState(oSStringRef(sPath));
    // A file the root does not hold is no fault: the root ships the videos
    // it has.
    if (sPath.IsEmpty() || sState.Equals(oSStringRef("does not exist")))
        return;
    const std::string sLine =
        std::string(a_pWhat) + " " + sPath.GetText() + " " + sState.GetText() + "; " + a_pNext;
    oReportRunFault(sLine.c_str());
}

void oCVideoGs::Enter(const oSTime& a_rTime)
{
    oIAutoPopGs::Enter(a_rTime);
    // Update does nothing while this is set, so a state entered again must start with it cleared.
    m_bDamageSaid = false;
    if (!m_rVideo.IsEmpty())
    {
        m_rVideo.Resolve();
        oCVideo* pVideo = m_rVideo.GetResource();
        if (pVideo == nullptr || !pVideo->IsLoaded())
        {
            SaySkipped(m_rVideo, "Video");
            RequestClose();
            return;
        }
        // Has to come before Open, which hands the format to the decoder; CreateTexture also picks
        // its black by it.
        if (m_iPictureFormat != KeepPictureFormat)
            pVideo->m_iPictureFormat = m_iPictureFormat;
        if (!pVideo->Open(0.0f))
        {
            SaySkipped(m_rVideo, "Video");
            RequestClose();
            return;
        }
        // The texture takes the decoder's frame size, so it can be made only after Open. A
        // successful Open also guarantees that GetDecoder below is not null.
        m_pTexture = pVideo->CreateTexture();
        const oIVideoDecoder::oSSize oPicture = pVideo->GetDecoder()->GetPictureSize();
        oCUIWindow* pDesktop = DesktopWindow(GetGame());
        // A picture without area has no place (and nothing to show).
        if (oPicture.m_iX <= 0 || oPicture.m_iY <= 0 || m_pTexture.Get() == nullptr || pDesktop == nullptr)
        {
            // A file without a picture is the file's fault; a desktop or
            // texture that is missing is not.
            if (oPicture.m_iX <= 0 || oPicture.m_iY <= 0)
                SaySkipped(m_rVideo, "Video");
            RequestClose();
            return;
        }
        std::int32_t aiPlace[4] = {};
        PlacePicture(m_iScaleMode, oPicture.m_iX, oPicture.m_iY, pDesktop->m_iWidth, pDesktop->m_iHeight, aiPlace);

        const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
        // The background is added and brought to the front before the video's picture is, so the
        // picture ends up above it.
        m_pBackgroundPicture = pDesktop->AddPicture(rCalls.m_pfnGetPlainTexture ? rCalls.m_pfnGetPlainTexture() : nullptr);
        m_pBackgroundPicture->m_oTint = oCColor(0.0f, 0.0f, 0.0f, 1.0f);
        m_pBackgroundPicture->BringToFront();
        m_pBackgroundPicture->FillParent(false);

        m_pPicture = pDesktop->AddPicture(m_pTexture.Get());
        m_pPicture->SetSize(aiPlace[2], aiPlace[3]);
        m_pPicture->SetPosition(aiPlace[0], aiPlace[1]);
        m_pPicture->m_fFullAlpha = 1.0f;
        if (m_pPicture->IsVisible())
            m_pPicture->SetAlpha(1.0f);
        m_pPicture->SetVisible(true, true);
        m_pPicture->BringToFront();
        std::int32_t aiRect[4] = {};
        pVideo->GetPictureRect(aiRect);
        // The texture holds the decoder's whole frame, which can be larger than the picture.
        // Theora, for one, codes frames with sides in multiples of 16, so 934 x 694 needs at least
        // 944 x 704. The rectangle keeps that padding off the screen.
        m_pPicture->SetPixelRect(float(aiRect[0]), float(aiRect[1]), float(aiRect[2]), float(aiRect[3]),
                                 m_pTexture.Get());
        if (!m_rMaterial.IsEmpty())
        {
            m_rMaterial.Resolve();
            m_pPicture->SetMaterial(m_rMaterial.GetResource());
        }
    }
    // Also reached when no video is set. With music alone there is no texture, so Update returns
    // early and the end of the video cannot close the state.
    if (!m_rMusic.IsEmpty())
    {
        m_rMusic.Resolve();
        oCMusic* pMusic = m_rMusic.GetResource();
        // Default content counts as music that did not load. The state then closes even if the
        // video opened well.
        if (pMusic != nullptr && !pMusic->m_bDefaultContent)
            pMusic->Play();
        else
        {
            SaySkipped(m_rMusic, "The video's music");
            RequestClose();
        }
    }
}

void oCVideoGs::Update(const oSTime& a_rTime)
{
    oIAutoPopGs::Update(a_rTime);
    oCVideo* pVideo = m_rVideo.GetResource();
    if (pVideo == nullptr || m_pTexture.Get() == nullptr || m_bDamageSaid)
        return;
    pVideo->Update(a_rTime.m_fDelta, m_pTexture.Get());
    const oIVideoDecoder* pDecoder = pVideo->GetDecoder();
    // Tested before IsFinished, so that damage is still reported when the decoder is finished as
    // well.
    if (pDecoder != nullptr && pDecoder->IsDamaged())
    {
        SaySkipped(m_rVideo, "Video", "the rest of the video is skipped");
        // Said once: the updates until the state leaves decode no more.
        m_bDamageSaid = true;
        RequestClose();
        return;
    }
    if (pDecoder == nullptr || pDecoder->IsFinished())
        RequestClose();
}

void oCVideoGs::CloseWindows()
{
    // Each member is cleared before its window is closed, so a second call, as from the destructor
    // after Leave, finds nothing to close.
    for (oCUIPicture** ppWindow : {&m_pBackgroundPicture, &m_pPicture})
        if (oCUIPicture* pWindow = *ppWindow)
        {
            *ppWindow = nullptr;
            pWindow->CloseAndDelete();
        }
}

void oCVideoGs::Leave(const oSTime& a_rTime)
{
    // The same test as in Enter, so Stop goes to music that Play could have been called on.
    if (oCMusic* pMusic = m_rMusic.GetResource(); pMusic != nullptr && !pMusic->m_bDefaultContent)
        pMusic->Stop();
    m_rMusic.ReleaseResource();
    if (oCVideo* pVideo = m_rVideo.GetResource(); pVideo != nullptr && pVideo->IsLoaded())
    {
        // The video is closed while its reference still holds it. The pixel copy is discarded
        // afterwards, when no decoder is left to write into it, and only if the texture owns that
        // copy.
        pVideo->Close();
        if (oCTexture* pTexture = m_pTexture.Get(); pTexture != nullptr && pTexture->m_bOwnsLockedData)
            pTexture->DiscardSourceData();
    }
    m_rVideo.ReleaseResource();
    // The windows go before the texture is released, because the picture was given a plain pointer
    // to it.
    CloseWindows();
    m_pTexture.Release();
    m_rMaterial.ReleaseResource();
    oIGameState::Leave(a_rTime);
}
