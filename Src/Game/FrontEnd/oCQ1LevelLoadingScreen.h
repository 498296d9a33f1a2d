#pragma once

#include "Game/FrontEnd/oCQ1LoadingScreen.h"
#include "Game/World/oQ1FrontEndLinks.h"

class oCGameScene;
class oCUIWindow;
class oIGame;

// The game's loading screen over the game scene's level changes, which the
// world's scene reaches through the front end's call table
// (oSQ1FrontEndCalls::m_pLevelLoadingScreen): the background of the level
// about to load, the logo and the icon, without the progress gauge.
//
// A cover shows the screen (fade in), and once the view is covered its step
// runs the scene's OnLoadingCovered, which loads the level while the main
// window's progress redraws animate the screen. That load is complete when
// it returns, so the screen finishes there: the scene's OnLoadingUncovered
// runs, the screen stays at full opacity for one more frame, then fades out
// over a second through Update. Main thread only.
class oCQ1LevelLoadingScreen : public oIQ1LevelLoadingScreen
{
public:
    oCQ1LevelLoadingScreen();
    ~oCQ1LevelLoadingScreen() override;
    oCQ1LevelLoadingScreen(const oCQ1LevelLoadingScreen&) = delete;
    oCQ1LevelLoadingScreen& operator=(const oCQ1LevelLoadingScreen&) = delete;

    // Loads the description (null: the loading screen's level) under the
    // parent through the root state's scene; false when it does not load
    // (Cover then refuses and the scene takes its base screen).
    bool Setup(oCUIWindow* a_pParent, const char* a_pDescription, oIGame* a_pGame);
    // The same over a window tree built elsewhere.
    bool SetupWindow(oCUIWindow* a_pRoot, oIGame* a_pGame);
    // A cover still running ends without calling its scene back; the
    // description is unloaded.
    void Unload();

    bool Cover(oCQ1GameScene& a_rScene, const oCResourceRef& a_rLevel, float a_fFadeTime) override;
    void Update(oCQ1GameScene& a_rScene, float a_fFrameTime) override;
    bool IsCovering(const oCQ1GameScene& a_rScene) const override;
    void Uncover(oCQ1GameScene& a_rScene) override;

    oCQ1LoadingScreen& GetScreen() { return m_oScreen; }
    const oCQ1GameScene* GetCoveredScene() const { return m_pScene; }

private:
    void Configure();
    static void OnCovered(void* a_pUser, float a_fFrameTime);
    static void OnFinished(void* a_pUser, oCGameLoadingScreen* a_pScreen);

    oCQ1LoadingScreen m_oScreen;
    // The scene of the running cover (null: none).
    oCQ1GameScene* m_pScene = nullptr;
};
