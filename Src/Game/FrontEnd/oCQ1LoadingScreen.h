#pragma once

#include "Engine/Game/oCGameLoadingScreen.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

class oCQ1RootSettingsGo;
class oCUIGauge;
class oCUIPicture;
class oCUIWindow;
class oIGame;

// The screen the front end shows while something loads on the main thread:
// a background picked for the level being loaded, a localised logo, a
// six-frame loading icon and a progress gauge. Not a state: its owner sets
// it up once, shows it when a load begins, updates it every frame and
// finishes it, or lets it finish by itself.
//
// Idle --Show--> waiting (fading in; Update false) --show delay passed-->
// shown (Update true; the load runs in the load point or the owner's step
// callback) --Finish--> finishing (fading out; with m_bKeepAfterFinish held
// at full opacity and faded by UpdateFadeOut) --> idle.
//
// While shown the screen listens to the main render window's progress
// redraws, so a load that blocks the frame loop still animates the icon and
// the gauge through Draw; Draw is re-entered from inside the load and so
// touches nothing but the icon, the gauge, the audio update and the
// screen's own drawing. The sleep that keeps a short load up for 0.5 s goes
// through the kernel's clock. Main thread only.
class oCQ1LoadingScreen : public oCGameLoadingScreen
{
public:
    static constexpr std::uint32_t IconFrameCount = 6;
    static constexpr float IconFrameSeconds = 0.2f;
    static constexpr float IconCycleRestSeconds = 0.5f;
    static constexpr float ShowDelayExtraSeconds = 0.1f;
    static constexpr float FadeOutPerSecond = 1.0f;
    static constexpr float ProgressPerGauge = 4000.0f;
    static constexpr std::int64_t MinimumLoadMicroseconds = 500000;
    // The "music_sequence" value Show gives the front end's "MAINMENU" music.
    static constexpr float LoadingMusicSequence = 2.0f;

    // The step callback, called with the frame time.
    struct oSStepCallback
    {
        void* m_pUser = nullptr;
        void (*m_pfnStep)(void* a_pUser, float a_fFrameTime) = nullptr;
    };

    oCQ1LoadingScreen();
    ~oCQ1LoadingScreen() override;

    // Loads the UI level of the description (its path in the "Ui" folder;
    // null: "Menus\\LoadingScreen.level.ot") under the parent, sized to the
    // game's UI desktop, through the root state's game scene, then binds the
    // elements. The root window and "DEBUG_TIMER" are hidden at once. False
    // when the description does not load.
    bool Setup(oCUIWindow* a_pParent, const char* a_pDescription, oIGame* a_pGame);
    // The same over a window tree built elsewhere (the holder adopts it).
    bool SetupWindow(oCUIWindow* a_pRoot, oIGame* a_pGame);

    // Starts a load for the level about to load (null: none): the gauge at
    // 0, the root window faded in over a_fFadeTime (at once for 0), the
    // progress redraws on, the front end's "MAINMENU" music's
    // "music_sequence" at LoadingMusicSequence (its playing voices), the
    // background the root settings' loading picture of the level. The show delay is the fade time + 0.1 s.
    void Show(const oCResourceRef* a_pLevel, bool a_bFinishOnDemand, float a_fFadeTime);
    // Once a frame while a load runs; true once the show delay passed. The
    // first true update calls the step callback (m_bUseStepCallback) or the
    // load point, and, unless the screen finishes on demand, finishes the
    // screen in the same call (with the step callback, after a load point
    // of its own): a load shorter than 0.5 s from its start is padded by a
    // sleep.
    // A screen held by m_bAllowFinish false stays shown.
    bool Update(float a_fFrameTime) override;
    // One progress redraw: a_iMicroseconds since the previous one (0.1 s at
    // most is used), the loader's progress (the gauge shows progress /
    // 4000). Nothing while the screen is not active.
    void Draw(std::int64_t a_iMicroseconds, float a_fProgress, std::int32_t a_iScreenWidth,
              std::int32_t a_iScreenHeight);
    bool Draw(std::int64_t a_iFrameMicroseconds, std::int32_t a_iScreenWidth, std::int32_t a_iScreenHeight) override;
    // Ends the screen: the progress redraws stop, the gauge is full, the
    // root window fades out and the finished callback is told. With
    // m_bKeepAfterFinish the window stays fully visible for UpdateFadeOut.
    void Finish();
    void End() override { Finish(); }
    // Once a frame after Finish with m_bKeepAfterFinish: while the
    // application has the focus, the opacity falls by the frame time (1 s
    // from full), the first call after Finish excepted; at 0 the window is
    // hidden and the screen is idle.
    void UpdateFadeOut(float a_fFrameTime);
    // Forgets every element, stops the progress redraws and unloads the
    // description; the screen is as constructed.
    void Unload();
    void Close() override { Unload(); }

    bool IsFinishing() const { return m_bFinishing; }
    bool IsShown() const { return m_bShown; }
    bool IsFinishOnDemand() const { return m_bFinishOnDemand; }
    std::uint32_t GetIconFrame() const { return m_uIconFrame; }
    std::uint32_t GetDrawCount() const { return m_uDrawCount; }
    oCUIPicture* GetBackground() const { return m_pBackground; }
    oCUIGauge* GetGauge() const { return m_pGauge; }
    oCUIWindow* GetIconFrame(std::uint32_t a_uIndex) const
    {
        return a_uIndex < IconFrameCount ? m_apIconFrames[a_uIndex] : nullptr;
    }

    oSStepCallback m_oStepCallback;
    bool m_bAllowFinish = true;
    bool m_bUseStepCallback = false;
    bool m_bShowProgress = false;
    bool m_bKeepAfterFinish = false;

private:
    void BindElements();
    void FinishAfterLoad();
    void AdvanceIcon(float a_fDelta);
    void ListenToProgress(bool a_bListen);
    static std::intptr_t OnProgressDraw(void* a_pScreen, void* a_pDraw);

    oIGame* m_pGame = nullptr;
    oCUIPicture* m_pBackground = nullptr;
    oCUIWindow* m_pLoadingIcon = nullptr;
    oCUIWindow* m_apIconFrames[IconFrameCount] = {};
    std::uint32_t m_uIconFrame = 0;
    std::uint32_t m_uPrevIconFrame = 0;
    float m_fFrameTime = 0.0f;
    float m_fCyclePause = 0.0f;
    std::uint32_t m_uDrawCount = 0;
    oCUIWindow* m_pProgressBar = nullptr;
    oCUIGauge* m_pGauge = nullptr;
    bool m_bFinishRequested = false;
    bool m_bShown = false;
    bool m_bSkipFadeStep = false;
    bool m_bFinishing = false;
    bool m_bFinishOnDemand = false;
    float m_fElapsed = 0.0f;
    float m_fShowDelay = 0.0f;
    // When the load point of the first shown update began (-1: none).
    std::int64_t m_iLoadStart = -1;
    oCQ1RootSettingsGo* m_pRootSettings = nullptr;
    // The background's texture, counted while the picture shows it.
    oCTResourceRef<oCTexture> m_rBackground;
    // The render window whose progress redraws call Draw (null: none).
    void* m_pProgressWindow = nullptr;
};
