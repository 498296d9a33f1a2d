#pragma once

#include "Engine/Audio/oCSound.h"
#include "Engine/Cinematics/Video/oCVideo.h"
#include "Engine/Game/oIAutoPopGs.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

class oCUIPicture;
class oCUIWindow;

// A video shown full screen with its music, as a state of its own: the
// splash videos and the intro the root state pushes at start-up. Entering
// opens the video, lays a black background over the UI desktop, shows the
// video's picture region in a picture scaled by the scale mode and starts
// the music; each update advances the video. The state finishes in the
// update that finds the file exhausted, or on a skip (not in the first
// update, nor before the minimum time).
//
// A video that does not resolve to a loaded one, fails to open or has no
// picture, or music that is set but does not load, finishes the state at
// entry. When its file is in the root (damaged, a folder, a pipe) that is
// said with the file through the run's fault report (oReportRunFault); a
// file the root does not hold is skipped unsaid (a root ships the videos
// it has). A video that opened but shows damage as it plays (a page that
// fails its check, a page missing, a file cut short) is said the same way
// in the update that finds it, which finishes the state.
class oCVideoGs : public oIAutoPopGs
{
    oMETA_CLASS_DECLARE(oCVideoGs);

public:
    static constexpr std::uint32_t ClassId = 0x82F9D4C;

    enum EScaleMode : std::int32_t
    {
        ScaleFit = 0,     // the whole picture, its aspect ratio kept
        ScaleStretch = 1, // the whole desktop
        ScaleNative = 2,  // its own size (clipped to the desktop), centred
    };
    // The picture format value that leaves the video's own.
    static constexpr std::int32_t KeepPictureFormat = 2;

    oGAME_STATE_VIRTUALS()

    oCVideoGs() = default;
    oCVideoGs(const oCResourceRef& a_rVideo, const oCResourceRef& a_rMusic);
    ~oCVideoGs() override;

    void Enter(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;
    void Update(const oSTime& a_rTime) override;

    // The picture's place on a desktop of W x H for a picture of w x h:
    // {x, y, width, height}. Fit keeps the ratio (the wider side fills),
    // with the floats and truncations of the placement the game has
    // always used; both sides of the picture must be above 0.
    static void PlacePicture(std::int32_t a_iScaleMode, std::int32_t a_iPictureWidth, std::int32_t a_iPictureHeight,
                             std::int32_t a_iDesktopWidth, std::int32_t a_iDesktopHeight, std::int32_t a_aiOut[4]);

    oCUIPicture* GetPicture() const { return m_pPicture; }
    oCUIPicture* GetBackgroundPicture() const { return m_pBackgroundPicture; }
    oCTexture* GetTexture() const { return m_pTexture.Get(); }

    oCTResourceRef<oCVideo> m_rVideo;
    // Given to the picture: the YUVA-to-colour material.
    oCTResourceRef<oCMaterial> m_rMaterial;
    // 0 or 1: the video's picture format before opening; 2: its own.
    std::int32_t m_iPictureFormat = KeepPictureFormat;
    std::int32_t m_iScaleMode = ScaleFit;
    oCTResourceRef<oCMusic> m_rMusic;

private:
    void CloseWindows();
    // Says that a_rFile (the video or its music), which is in the root,
    // could not be used; a_pWhat names it in the line, a_pNext what happens.
    static void SaySkipped(const oCResourceRef& a_rFile, const char* a_pWhat,
                           const char* a_pNext = "the video is skipped");

    oCTResourcePtr<oCTexture> m_pTexture;
    oCUIPicture* m_pPicture = nullptr;
    oCUIPicture* m_pBackgroundPicture = nullptr;
    bool m_bDamageSaid = false;
};
