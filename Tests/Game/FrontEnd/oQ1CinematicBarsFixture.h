#pragma once

#include "Engine/Application/oSUIManager.h"
#include "Engine/Cinematics/Blocs/oScreenCineBlocs.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Game/oIGame.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/World/Scene/oCGameScene.h"

// A cinematic's letterbox bars on a game of their own (a 1280x720 screen's
// desktop, the game's UI desktop on it, a scene and a cinematic), for the
// screens that keep out of them: Show starts the bars, Hide stops them.
struct oSQ1CinematicBars
{
    oSQ1CinematicBars()
    {
        m_oDesktop.SetSize(1280, 720);
        m_oDesktop.SetInsets(0, 0);
        m_oManager.m_vpDesktops.Add(&m_oDesktop);
        m_oGame.CreateUiDesktop();
        m_oScene.Attach(&m_oGame);
        m_oCinematic.GetContext().m_pScene = &m_oScene;
        m_oBars.m_pCinematic = &m_oCinematic;
    }
    ~oSQ1CinematicBars()
    {
        m_oBars.Stop(oSCineBlocTime{});
        m_oCinematic.GetContext().m_pScene = nullptr;
    }
    oSQ1CinematicBars(const oSQ1CinematicBars&) = delete;
    oSQ1CinematicBars& operator=(const oSQ1CinematicBars&) = delete;

    // Whether the bars were made (they need the game's desktop).
    bool Show()
    {
        m_oBars.Start(oSCineBlocTime{});
        return m_oBars.GetTopBar() != nullptr;
    }
    void Hide() { m_oBars.Stop(oSCineBlocTime{}); }

    oSUIManager m_oManager;
    oCUIDesktop m_oDesktop;
    oIGame m_oGame;
    oCGameScene m_oScene;
    oCCinematic m_oCinematic;
    oCCineBlocBlackBars m_oBars;
};
