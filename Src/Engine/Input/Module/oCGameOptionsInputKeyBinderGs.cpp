#include "Engine/Input/Module/oCGameOptionsInputKeyBinderGs.h"

#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/UiToolkit/oCUIPicture.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGameOptionsInputKeyBinderGs, oCGameOptionsInputKeyBinderGs::ClassId, oIGameState,
                            oEMetaRoute::Virtual)

namespace
{
constexpr uint32_t s_uKeyBinderEscape = 73;
constexpr uint32_t s_uKeyBinderPrintScreen = 82;
constexpr uint32_t s_uKeyBinderPadBack = 102;
constexpr uint32_t s_uKeyBinderPadStart = 103;
// The dimming colour of the overlay (half-transparent black).
const oCColor s_oKeyBinderTint(0.0f, 0.0f, 0.0f, 128.0f / 255.0f);
} // namespace

void oCGameOptionsInputKeyBinderGs::Enter(const oSTime& a_rTime)
{
    oIGameState::Enter(a_rTime);
    oIGame* pGame = GetGame();
    oCUIWindow* pDesktop = pGame ? pGame->GetUiDesktop() : nullptr;
    if (!pDesktop)
        return;
    // The plain texture dims what lies under it.
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    oCUIPicture* pPicture = pDesktop->AddPicture(rCalls.m_pfnGetPlainTexture ? rCalls.m_pfnGetPlainTexture() : nullptr);
    pPicture->m_oTint = s_oKeyBinderTint;
    pPicture->FillParent(true);
    pPicture->SetName("KeyBinder");
    m_pOverlay = pPicture;
}

uint32_t oCGameOptionsInputKeyBinderGs::FindStruckKey(uint32_t a_uFirst, uint32_t a_uLast) const
{
    for (uint32_t uKey = a_uFirst; uKey <= a_uLast; ++uKey)
    {
        if (uKey == s_uKeyBinderEscape || uKey == s_uKeyBinderPrintScreen || uKey == oEInputKey_MouseLeftDouble ||
            uKey == oEInputKey_MouseRightDouble || uKey == s_uKeyBinderPadBack || uKey == s_uKeyBinderPadStart)
            continue;
        if (!oIsInputKeyEvent(uKey, oSInputKeyEventKind::JustStroke))
            continue;
        if (m_oFilter.m_pfnAccept && !m_oFilter.m_pfnAccept(m_oFilter.m_pObject, uKey))
            continue;
        return uKey;
    }
    return 0;
}

void oCGameOptionsInputKeyBinderGs::Update(const oSTime& a_rTime)
{
    oIGameState::Update(a_rTime);
    if (!m_bFirstFrameSeen)
    {
        m_bFirstFrameSeen = true;
        return;
    }
    if (!MayUpdate())
        return;
    if (oIsInputKeyEvent(s_uKeyBinderEscape, oSInputKeyEventKind::JustStroke) ||
        oIsInputKeyEvent(s_uKeyBinderPadStart, oSInputKeyEventKind::JustStroke))
        RequestClose();
    struct oSRange
    {
        bool m_bListen;
        uint32_t m_uFirst;
        uint32_t m_uLast;
    };
    // Pad buttons 0-11, then the D-pad; stick directions are never taken.
    const oSRange aRanges[] = {
        {m_bListenKeyboard, 1, oInputLastKeyboardKey},
        {m_bListenMouse, oInputFirstMouseKey, oInputLastMouseKey},
        {m_bListenPad, oInputFirstPadBlock, oInputFirstPadBlock + 11},
        {m_bListenPad, oInputFirstPadBlock + 12, oInputFirstPadBlock + 15},
    };
    for (const oSRange& rRange : aRanges)
    {
        if (!rRange.m_bListen)
            continue;
        if (const uint32_t uKey = FindStruckKey(rRange.m_uFirst, rRange.m_uLast))
        {
            m_uChosenKey = uKey;
            RequestClose();
        }
    }
}

void oCGameOptionsInputKeyBinderGs::Leave(const oSTime& a_rTime)
{
    if (m_uChosenKey != 0)
    {
        if (m_oChosen.m_pfnCall)
            m_oChosen.m_pfnCall(m_oChosen.m_pObject, m_uChosenKey);
    }
    else if (m_oCancelled.m_pfnCall)
        m_oCancelled.m_pfnCall(m_oCancelled.m_pObject);
    if (m_pOverlay)
    {
        m_pOverlay->CloseAndDelete();
        m_pOverlay = nullptr;
    }
    oInputSetSuppressNextFrame(true);
    oIGameState::Leave(a_rTime);
}
