/*
 * Shows a screen description from a level that the window reads into its own m_oLevel. Loading
 * resolves the stream, ParseAndFind drops the earlier screen and picks the description, and
 * ShowDesc loads it, builds it inside this window and listens for menu text changes. m_pDescGo
 * points at an object found in m_oLevel, so ReleaseDesc must run before the level is read again or
 * destroyed.
 */
#include "Engine/Ui/Game/oC2dWindowDescWindow.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Text/oSLanguageSlot.h"
#include "Engine/Ui/Game/oC2dUiGameObjects.h"
#include "Engine/World/Levels/oCGameStream.h"

oMETA_CLASS_DEFINE_CONCRETE(oC2dWindowDescWindow, oC2dWindowDescWindow::kuClassId, oCUILayoutWindow,
                            oEMetaRoute::Virtual)

namespace
{
const oSStringRef s_oMenuTextsSlot("MNU");

oCIntRect ScreenOf(const oCUIWindow& a_rWindow)
{
    // Layout is measured against the root window, not this one, which matches what BuildInto falls
    // back to without a desktop.
    const oCUIWindow* pRoot = a_rWindow.GetRoot();
    return oCIntRect(pRoot->m_iX, pRoot->m_iY, pRoot->m_iWidth, pRoot->m_iHeight);
}
} // namespace

oC2dWindowDescWindow::oC2dWindowDescWindow()
{
    m_uFlags &= ~(FlagClipChildren | FlagTakesMouse | FlagFocusOnClick);
}

oC2dWindowDescWindow::~oC2dWindowDescWindow()
{
    ReleaseDesc();
}

bool oC2dWindowDescWindow::LoadFromReference(const oCResourceRef& a_rLevel)
{
    oCTResourceRef<oCGameStream> rStream;
    rStream = a_rLevel;
    rStream.Resolve();
    oCGameStream* pStream = rStream.GetResource();
    const bool bShown = pStream && LoadFromStream(*pStream);
    // The stream is needed only while the level is read, so the reference is released on success
    // and failure alike, and pStream is not used afterwards.
    rStream.ReleaseResource();
    return bShown;
}

bool oC2dWindowDescWindow::LoadFromStream(oCGameStream& a_rStream)
{
    if (!ParseAndFind(a_rStream))
        return false;
    ShowDesc();
    return true;
}

bool oC2dWindowDescWindow::ParseFromReference(const oCResourceRef& a_rLevel)
{
    oCTResourceRef<oCGameStream> rStream;
    rStream = a_rLevel;
    rStream.Resolve();
    oCGameStream* pStream = rStream.GetResource();
    const bool bFound = pStream && ParseAndFind(*pStream);
    rStream.ReleaseResource();
    return bFound;
}

bool oC2dWindowDescWindow::ParseAndFind(oCGameStream& a_rStream)
{
    // A level read before goes with what it showed.
    ReleaseDesc();
    if (!m_oLevel.ReadLevelFromStream(a_rStream, nullptr, nullptr))
        return false;
    m_pDescGo = oC2dWindowDescGo::FindInLevel(m_oLevel, oCString());
    // As the level road does: a screen nested deeper than one can be is not
    // shown (the toolkit's windows would cost their depth in every change).
    if (m_pDescGo && m_pDescGo->m_oRootElement.GetNestingDepth() > oC2dElementDesc::MaxShownDepth)
    {
        oConsolePrint(
            "Warning: the window description's elements nest deeper than a screen is shown; not shown\n");
        // The tree has been neither loaded nor built at this point, so dropping the pointer is
        // enough.
        m_pDescGo = nullptr;
    }
    return m_pDescGo != nullptr;
}

void oC2dWindowDescWindow::ShowDesc()
{
    if (!m_pDescGo)
        return;
    m_pDescGo->m_oRootElement.Load();
    m_pDescGo->BuildInto(this);
    // The flag keeps a second ShowDesc from adding the same listener again.
    if (!m_bMenuTexts && oFindLanguage(s_oMenuTextsSlot))
        oAddLanguageListener(s_oMenuTextsSlot, {this, &OnMenuTextsChanged});
    m_bMenuTexts = true;
}

void oC2dWindowDescWindow::RelayoutDesc()
{
    if (m_pDescGo && m_pDescGo->IsBuilt())
        m_pDescGo->m_oRootElement.Relayout(ScreenOf(*this));
}

void oC2dWindowDescWindow::OnMenuTextsChanged(void* a_pObject, const oSStringRef&, std::uint32_t, std::uint32_t)
{
    static_cast<oC2dWindowDescWindow*>(a_pObject)->RelayoutDesc();
}

void oC2dWindowDescWindow::ReleaseDesc()
{
    // The listener carries a pointer to this window, so it is taken out before the window goes.
    // This comes ahead of the null test below because it does not depend on a description.
    if (m_bMenuTexts)
    {
        if (oFindLanguage(s_oMenuTextsSlot))
            oRemoveLanguageListener(s_oMenuTextsSlot, {this, &OnMenuTextsChanged});
        m_bMenuTexts = false;
    }
    if (!m_pDescGo)
        return;
    // Windows go first, then the loaded data, then the pointer. With the pointer cleared, the
    // destructor's call after OnClose finds nothing left to release.
    if (m_pDescGo->IsBuilt())
        m_pDescGo->m_oRootElement.DestroyWindows(false);
    m_pDescGo->m_oRootElement.Unload();
    m_pDescGo = nullptr;
}

void oC2dWindowDescWindow::OnClose()
{
    oCUILayoutWindow::OnClose();
    ReleaseDesc();
}

void oC2dWindowDescWindow::OnRectChanged(const oSUIRect& a_rPrevious)
{
    oCUILayoutWindow::OnRectChanged(a_rPrevious);
    // The description may be found but not yet built, as after ParseFromReference; RelayoutDesc
    // then does nothing.
    if (m_pDescGo)
        RelayoutDesc();
}
