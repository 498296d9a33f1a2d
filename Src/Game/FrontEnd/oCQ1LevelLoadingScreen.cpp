#include "Game/FrontEnd/oCQ1LevelLoadingScreen.h"

#include "Engine/Resources/oCResourceRef.h"
#include "Game/World/oCQ1GameScene.h"

oCQ1LevelLoadingScreen::oCQ1LevelLoadingScreen()
{
    Configure();
}

oCQ1LevelLoadingScreen::~oCQ1LevelLoadingScreen()
{
    Unload();
}

void oCQ1LevelLoadingScreen::Configure()
{
    // A level change: the step covers the load, the screen finishes when
    // told and stays up until its own fade-out; no gauge.
    m_oScreen.m_bUseStepCallback = true;
    m_oScreen.m_bKeepAfterFinish = true;
    m_oScreen.m_bShowProgress = false;
    m_oScreen.m_oStepCallback = {this, &oCQ1LevelLoadingScreen::OnCovered};
    m_oScreen.m_oStartCallback = {};
    m_oScreen.m_oEndCallback = {this, &oCQ1LevelLoadingScreen::OnFinished};
}

bool oCQ1LevelLoadingScreen::Setup(oCUIWindow* a_pParent, const char* a_pDescription, oIGame* a_pGame)
{
    Unload();
    Configure();
    return m_oScreen.Setup(a_pParent, a_pDescription, a_pGame);
}

bool oCQ1LevelLoadingScreen::SetupWindow(oCUIWindow* a_pRoot, oIGame* a_pGame)
{
    Unload();
    Configure();
    return m_oScreen.SetupWindow(a_pRoot, a_pGame);
}

void oCQ1LevelLoadingScreen::Unload()
{
    // The scene is not told: whoever unloads the screen takes the scene
    // down as well, or has it load at once from now on.
    m_pScene = nullptr;
    m_oScreen.m_oEndCallback = {};
    m_oScreen.Unload();
    m_oScreen.m_oEndCallback = {this, &oCQ1LevelLoadingScreen::OnFinished};
}

bool oCQ1LevelLoadingScreen::Cover(oCQ1GameScene& a_rScene, const oCResourceRef& a_rLevel, float a_fFadeTime)
{
    if (m_oScreen.GetHolder().GetRootWindow() == nullptr)
        return false;
    // A cover of another scene still running ends first (without its
    // callback: that scene is given nothing more).
    if (m_pScene && m_pScene != &a_rScene && m_oScreen.IsActive())
    {
        m_pScene = nullptr;
        m_oScreen.m_oEndCallback = {};
        m_oScreen.Finish();
        m_oScreen.m_oEndCallback = {this, &oCQ1LevelLoadingScreen::OnFinished};
    }
    m_pScene = &a_rScene;
    m_oScreen.Show(a_rLevel.IsEmpty() ? nullptr : &a_rLevel, true, a_fFadeTime);
    return true;
}

void oCQ1LevelLoadingScreen::Update(oCQ1GameScene& a_rScene, float a_fFrameTime)
{
    if (m_oScreen.IsActive())
    {
        if (m_pScene == &a_rScene)
            m_oScreen.Update(a_fFrameTime);
        return;
    }
    m_oScreen.UpdateFadeOut(a_fFrameTime);
}

bool oCQ1LevelLoadingScreen::IsCovering(const oCQ1GameScene& a_rScene) const
{
    return m_pScene == &a_rScene && m_oScreen.IsActive();
}

void oCQ1LevelLoadingScreen::Uncover(oCQ1GameScene& a_rScene)
{
    if (IsCovering(a_rScene))
        m_oScreen.Finish();
}

void oCQ1LevelLoadingScreen::OnCovered(void* a_pUser, float)
{
    auto* pThis = static_cast<oCQ1LevelLoadingScreen*>(a_pUser);
    if (oCQ1GameScene* pScene = pThis->m_pScene)
        pScene->OnLoadingCovered();
    // The load ran to its end inside the call: nothing is left to wait for.
    if (pThis->m_oScreen.IsActive())
        pThis->m_oScreen.Finish();
}

void oCQ1LevelLoadingScreen::OnFinished(void* a_pUser, oCGameLoadingScreen*)
{
    auto* pThis = static_cast<oCQ1LevelLoadingScreen*>(a_pUser);
    oCQ1GameScene* pScene = pThis->m_pScene;
    pThis->m_pScene = nullptr;
    if (pScene)
        pScene->OnLoadingUncovered();
}
