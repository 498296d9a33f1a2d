/*
 * Turns strokes of the first pad's four buttons into signal triggers and keeps a test window on
 * the UI desktop. Two pairs of hooks may open and close that window, registration and play, and
 * m_bDisplayOnPlayOnly picks the pair. Opening does nothing while a window is recorded and closing
 * does nothing without one, so the destructor and the property setter can call them at any time.
 * The window's pointer and its life guard are set and dropped together.
 */
#include "Engine/Editor/oCInputTestGo.h"

#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Input/Module/oCUiInputPadTestWindow.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Input/oSInputPadSet.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCInputTestGo, oCInputTestGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

void oCInputTestGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCInputTestGo;
    a_pClass->SetLabel(oSStringRef("Input test"));
    a_pClass->SetVersion(1, VersionMinor);
    a_pClass->SetValueCallbacks(a_pClass->GetConstructCallback(), nullptr, a_pClass->GetDestroyCallback());
    oCreateMetaProperty<C>(0, oSStringRef("_Ui_GetRequiredPadscount/_Ui_SetRequiredPadscount"),
                           &C::_Ui_GetRequiredPadscount, &C::_Ui_SetRequiredPadscount);
    // A property and not a plain attribute like m_bDrawLabels, so that an edit runs the setter,
    // which opens or closes the window.
    oCreateMetaProperty<C>(0, oSStringRef("_Ui_GetDisplayOnPlayOnly/_Ui_SetDisplayOnPlayOnly"),
                           &C::_Ui_GetDisplayOnPlayOnly, &C::_Ui_SetDisplayOnPlayOnly)
        ->SetLabel("Display on play only");
    oCreateMetaAttribute<bool, C>(0, oSStringRef("m_bDrawLabels"), oMETA_OFFSETOF(C, m_bDrawLabels));
    oOpenMetaCategory(oSStringRef("Key strikes"));
    oCreateMetaAttribute<oCGameCallSignal, C>(0, oSStringRef("m_oButton0Signal"), oMETA_OFFSETOF(C, m_oButton0Signal))
        ->SetLabel("ButtonQuadDown");
    oCreateMetaAttribute<oCGameCallSignal, C>(0, oSStringRef("m_oButton1Signal"), oMETA_OFFSETOF(C, m_oButton1Signal))
        ->SetLabel("ButtonQuadRight");
    oCreateMetaAttribute<oCGameCallSignal, C>(0, oSStringRef("m_oButton2Signal"), oMETA_OFFSETOF(C, m_oButton2Signal))
        ->SetLabel("ButtonQuadLeft");
    oCreateMetaAttribute<oCGameCallSignal, C>(0, oSStringRef("m_oButton3Signal"), oMETA_OFFSETOF(C, m_oButton3Signal))
        ->SetLabel("ButtonQuadUp");
}

oCInputTestGo::oCInputTestGo()
    : m_oButton0Signal(this), m_oButton1Signal(this), m_oButton2Signal(this), m_oButton3Signal(this)
{
    SetWantsGameUpdate(true);
}

oCInputTestGo::~oCInputTestGo()
{
    ClosePadWindow();
}

oCGameCallSignal& oCInputTestGo::GetButtonSignal(std::uint32_t a_uButton)
{
    // The order matters: GameUpdate pairs entry u with pad key u, and Serialize stores the signals
    // in this order.
    oCGameCallSignal* apSignals[] = {&m_oButton0Signal, &m_oButton1Signal, &m_oButton2Signal, &m_oButton3Signal};
    // An index above 3 gives the last signal instead of reading past the array: 7 gives
    // m_oButton3Signal.
    return *apSignals[std::min<std::uint32_t>(a_uButton, 3)];
}

bool oCInputTestGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the current minor version, reading the file's. A 1.0 file ends after the
    // signals, and m_bDisplayOnPlayOnly then keeps its value.
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIImmaterialGo::Serialize(a_rSerializer) || !a_rSerializer.SerializeBool(&m_bDrawLabels, nullptr))
        return false;
    for (std::uint32_t u = 0; u < 4; ++u)
        if (!GetButtonSignal(u).SerializeMember(a_rSerializer))
            return false;
    return uMinor < 1 || a_rSerializer.SerializeBool(&m_bDisplayOnPlayOnly, nullptr);
}

std::uint32_t oCInputTestGo::_Ui_GetRequiredPadscount() const
{
    // The count lives in the shared pad set, not in this object, and Serialize does not store it.
    return oSInputPadSet::Get().GetExtraPadCount();
}

void oCInputTestGo::_Ui_SetRequiredPadscount(std::uint32_t a_uCount)
{
    oSInputPadSet::Get().SetExtraPadCount(std::min(a_uCount, MaxRequiredPads));
}

void oCInputTestGo::_Ui_SetDisplayOnPlayOnly(bool a_bOn)
{
    // Switched on during play, this closes the window until the next GameStart, unless it is
    // switched off again before.
    m_bDisplayOnPlayOnly = a_bOn;
    if (a_bOn)
        ClosePadWindow();
    else if (!m_pPadWindow)
        OpenPadWindow();
}

oCUIWindow* oCInputTestGo::GetRootWindow() const
{
    // A root set for tests wins, and the scene is then not asked.
    if (m_pRootForTests)
        return m_pRootForTests;
    oIGame* pGame = GetScene() ? dynamic_cast<oIGame*>(GetScene()->GetGame()) : nullptr;
    return pGame ? pGame->GetUiDesktop() : nullptr;
}

void oCInputTestGo::OpenPadWindow()
{
    if (m_pPadWindow)
        return;
    oCUIWindow* pRoot = GetRootWindow();
    if (!pRoot)
        return;
    auto* pWindow = new oCUiInputPadTestWindow();
    // A refused window has no parent to delete it, so it is deleted here and nothing is recorded.
    if (!pRoot->AddChild(pWindow))
    {
        delete pWindow;
        return;
    }
    // Size before position: iY below reads the window's height. With a root 1080 high, a window
    // 600 high and no margins, the window starts at 480.
    pWindow->SetSize(pRoot->m_iWidth, PadWindowHeight);
    const std::int32_t iX = pRoot->m_aiMargins[oCUIWindow::SideLeft] + pWindow->m_aiMargins[oCUIWindow::SideLeft];
    const std::int32_t iY = pRoot->m_iHeight - pWindow->m_iHeight - pRoot->m_aiMargins[oCUIWindow::SideBottom] -
                            pWindow->m_aiMargins[oCUIWindow::SideBottom];
    pWindow->SetPosition(iX, iY);
    pWindow->SetAnchors(PadWindowAnchors);
    // Recorded once the window is in place. The guard lets ClosePadWindow tell whether the desktop
    // has deleted it meanwhile.
    m_pPadWindow = pWindow;
    m_pPadWindowAlive = std::make_unique<oCLifeGuard>(pWindow->GetLifeAnchor());
}

void oCInputTestGo::ClosePadWindow()
{
    oCUiInputPadTestWindow* pWindow = m_pPadWindow;
    // Asked before the guard is dropped. Both members are cleared before the window closes, so a
    // call that comes back in here finds nothing to close a second time.
    const bool bAlive = m_pPadWindowAlive && m_pPadWindowAlive->IsAlive();
    m_pPadWindow = nullptr;
    m_pPadWindowAlive.reset();
    if (pWindow && bAlive)
        pWindow->CloseAndDelete();
}

void oCInputTestGo::GameRegister()
{
    oIImmaterialGo::GameRegister();
    // Comes before the signals, because a failing Register ends the method with this object gone.
    if (!m_bDisplayOnPlayOnly)
        OpenPadWindow();
    for (std::uint32_t u = 0; u < 4; ++u)
        if (!GetButtonSignal(u).Register(GetScene()))
            return; // the signal went, and its holder with it
}

void oCInputTestGo::OnPostGameRegister()
{
    oIImmaterialGo::OnPostGameRegister();
    for (std::uint32_t u = 0; u < 4; ++u)
        if (!GetButtonSignal(u).OnSignalPostRegister())
            return; // the signal went, and its holder with it
}

void oCInputTestGo::GameUnregister()
{
    // The result is ignored so that all four are cancelled, whatever one of them reports.
    for (std::uint32_t u = 0; u < 4; ++u)
        (void)GetButtonSignal(u).CancelPending(); // a teardown goes on
    ClosePadWindow();
    oIImmaterialGo::GameUnregister();
}

void oCInputTestGo::GameStart()
{
    oIImmaterialGo::GameStart();
    if (m_bDisplayOnPlayOnly)
        OpenPadWindow();
}

void oCInputTestGo::GameStop()
{
    // With the switch off the window stays open after play, until GameUnregister.
    if (m_bDisplayOnPlayOnly)
        ClosePadWindow();
    oIImmaterialGo::GameStop();
}

void oCInputTestGo::GameUpdate(const oSTime& a_rTime)
{
    oIImmaterialGo::GameUpdate(a_rTime);
    // The pad's keys have consecutive codes from oInputFirstPadKey. Buttons stroked in the same
    // frame each trigger their own signal, in index order.
    for (std::uint32_t u = 0; u < 4; ++u)
        if (oIsInputKeyEvent(oInputFirstPadKey + u, oSInputKeyEventKind::JustStroke))
            GetButtonSignal(u).Trigger(oSGameCallContext::Of(this, GetWorldPosition()));
}
