#pragma once

#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

#include <cstdint>
#include <memory>

class oCLifeGuard;

class oCUIWindow;
class oCUiInputPadTestWindow;

// The editor's pad input test ("Input test", class 9954, version 1.1): a
// live pad window on the game's UI desktop (from registration to
// unregistration, or from start to stop with display-on-play-only on) and
// four signals fired when the first pad's buttons 0 to 3 (QuadDown,
// QuadRight, QuadLeft, QuadUp) are stroked in a frame, unless the key is
// blocked that frame. The signals are registered from registration to
// unregistration; triggers are queued in the scene's call step, so nothing
// is called while the object reads the keys.
//
// Stored form (no member keys): the game object, the draw-labels flag, the
// four signals, then from 1.1 the display-on-play-only flag. Not copyable.
class oCInputTestGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCInputTestGo);

public:
    static constexpr std::uint32_t ClassId = 9954;
    static constexpr std::uint16_t VersionMinor = 1;
    // The most pads the required count asks for.
    static constexpr std::uint32_t MaxRequiredPads = 4;
    // The pad window's height at the bottom of the desktop.
    static constexpr std::int32_t PadWindowHeight = 600;
    // Bottom (vertical end) and left (horizontal start).
    static constexpr std::uint32_t PadWindowAnchors = 6;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCInputTestGo();
    oCInputTestGo(const oCInputTestGo&) = delete;
    oCInputTestGo& operator=(const oCInputTestGo&) = delete;
    // Closes a window still open.
    ~oCInputTestGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The base; the window unless display-on-play-only; the signals.
    void GameRegister() override;
    void OnPostGameRegister() override;
    // The signals' pending calls cancelled, the window closed, the base.
    void GameUnregister() override;
    // The base; the window when display-on-play-only.
    void GameStart() override;
    // The window closed when display-on-play-only; the base.
    void GameStop() override;
    // The frame's strokes of the first pad's buttons 0 to 3.
    void GameUpdate(const oSTime& a_rTime) override;

    // The input's required pad count; the setter keeps it to MaxRequiredPads.
    std::uint32_t _Ui_GetRequiredPadscount() const;
    void _Ui_SetRequiredPadscount(std::uint32_t a_uCount);
    bool _Ui_GetDisplayOnPlayOnly() const { return m_bDisplayOnPlayOnly; }
    // On closes an open window at once, off opens one at once (even outside
    // play).
    void _Ui_SetDisplayOnPlayOnly(bool a_bOn);

    // The root window the pad window goes under: the game's UI desktop
    // (null without a scene, a game or a desktop). Tests may set one.
    oCUIWindow* GetRootWindow() const;
    void SetRootWindowForTests(oCUIWindow* a_pRoot) { m_pRootForTests = a_pRoot; }
    oCUiInputPadTestWindow* GetPadWindow() const { return m_pPadWindow; }
    oCGameCallSignal& GetButtonSignal(std::uint32_t a_uButton);

    bool m_bDrawLabels = false; // stored for the editor; not read here
    oCGameCallSignal m_oButton0Signal;
    oCGameCallSignal m_oButton1Signal;
    oCGameCallSignal m_oButton2Signal;
    oCGameCallSignal m_oButton3Signal;

private:
    void OpenPadWindow();
    void ClosePadWindow();

    bool m_bDisplayOnPlayOnly = false;
    // Owned while it lives: a desktop that goes first deletes its children,
    // which the guard notices.
    oCUiInputPadTestWindow* m_pPadWindow = nullptr;
    std::unique_ptr<oCLifeGuard> m_pPadWindowAlive;
    oCUIWindow* m_pRootForTests = nullptr;
};
