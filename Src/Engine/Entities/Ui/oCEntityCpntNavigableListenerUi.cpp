/*
 * Connects one listener window of the UI tree to entity outputs, target components and code
 * callbacks. The settings store four component pickers after the window-UI part and create the
 * runtime. At resolve the runtime finds the window, subscribes four methods to it and resolves its
 * targets; from then on each notification enters through one of those methods. Publishing an
 * output or switching a target can destroy the component, so the handlers check that it still
 * exists before they touch a member again. The callbacks have to leave the window before the
 * component forgets it or dies.
 */
#include "Engine/Entities/Ui/oCEntityCpntNavigableListenerUi.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableListener.h"

#include <cstdint>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntNavigableListenerUiSettings, oCEntityCpntNavigableListenerUiSettings::ClassId,
                            oCEntityCpntWindowUiSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntNavigableListenerUi, oCEntityCpntNavigableListenerUi::ClassId,
                            oCEntityCpntWindowUi, oEMetaRoute::Virtual)

void oCEntityCpntNavigableListenerUiSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("NavigableListener Ui"));
    a_pClass->SetVersion(1, 0);
}

oCEntityCpntNavigableListenerUiSettings::oCEntityCpntNavigableListenerUiSettings()
    : m_oEnabledTarget(this), m_oHoveredTarget(this), m_oFocusedTarget(this), m_oValidatedTarget(this)
{
}

// The && chain stops at the first failure and returns false. The order of the calls is the stored
// order, so swapping two pickers would load existing data into the wrong ones.
bool oCEntityCpntNavigableListenerUiSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    return SerializeWindowUi(s) && s.SerializeObject(&m_oEnabledTarget, nullptr) &&
           s.SerializeObject(&m_oHoveredTarget, nullptr) && s.SerializeObject(&m_oFocusedTarget, nullptr) &&
           s.SerializeObject(&m_oValidatedTarget, nullptr);
}

oIMetaClass* oCEntityCpntNavigableListenerUiSettings::GetCpntMetaClass() const
{
    return oCEntityCpntNavigableListenerUi::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntNavigableListenerUiSettings::CreateCpnt() const
{
    return new oCEntityCpntNavigableListenerUi(this);
}

// The entity settings in a_pOwner go to the base only; the four pickers are owned by this
// component's settings.
void oCEntityCpntNavigableListenerUiSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oCEntityCpntWindowUiSettings::SetOwner(a_pOwner);
    for (oCEntityCpntPicker* p : {&m_oEnabledTarget, &m_oHoveredTarget, &m_oFocusedTarget, &m_oValidatedTarget})
        p->m_pOwner = this;
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntNavigableListenerUi::~oCEntityCpntNavigableListenerUi() { _ForgetWidgets(); }

// The four output ids are consecutive and follow the order of the private enum, so the distance
// from the first id is the array index: 0x128C3715 - 0x128C3713 = 2, which is Hovered. Other ids
// go to the base.
oCEntityCpntOutput* oCEntityCpntNavigableListenerUi::GetOutput(std::uint32_t a_uId)
{
    if (a_uId >= EnabledOutputId && a_uId <= FocusedOutputId)
        return &m_aoOutputs[a_uId - EnabledOutputId];
    return oCEntityCpntWindowUi::GetOutput(a_uId);
}

// Adding and removing share the same four method and object pairs, so a removal names exactly what
// was added. Without a window it does nothing, which lets _ForgetWidgets run again after the
// pointer is cleared.
void oCEntityCpntNavigableListenerUi::Subscribe(bool a_bSubscribe)
{
    if (m_pListener == nullptr)
        return;
    const oSCallback oEnabled = oSCallback::Bind<&oCEntityCpntNavigableListenerUi::OnListenerEnabled>(this);
    const oSCallback oHovered = oSCallback::Bind<&oCEntityCpntNavigableListenerUi::OnListenerHovered>(this);
    const oSCallback oFocused = oSCallback::Bind<&oCEntityCpntNavigableListenerUi::OnListenerFocused>(this);
    const oSCallback oValidated = oSCallback::Bind<&oCEntityCpntNavigableListenerUi::OnListenerValidated>(this);
    if (a_bSubscribe)
    {
        m_pListener->AddEnabledDelegate(oEnabled);
        m_pListener->AddHoveredDelegate(oHovered);
        m_pListener->AddFocusedDelegate(oFocused);
        m_pListener->AddValidatedDelegate(oValidated);
    }
    else
    {
        m_pListener->RemoveEnabledDelegate(oEnabled);
        m_pListener->RemoveHoveredDelegate(oHovered);
        m_pListener->RemoveFocusedDelegate(oFocused);
        m_pListener->RemoveValidatedDelegate(oValidated);
    }
}

void oCEntityCpntNavigableListenerUi::_ResolveLinks()
{
    oCEntityCpntWindowUi::_ResolveLinks();
    const auto& rSettings = *static_cast<const oCEntityCpntNavigableListenerUiSettings*>(m_pSettings);
    if (oCUIWindow* pRoot = GetTreeRoot())
        m_pListener = pRoot->FindTypedDescendant<oCUINavigableListener>(
            rSettings.m_sWindowName.IsEmpty() ? nullptr : rSettings.m_sWindowName.GetText());
    // Has no effect when no tree root or no matching window was found; the targets are resolved
    // all the same.
    Subscribe(true);
    m_pEnabledTarget = rSettings.m_oEnabledTarget.Resolve(m_pEntity);
    m_pHoveredTarget = rSettings.m_oHoveredTarget.Resolve(m_pEntity);
    m_pFocusedTarget = rSettings.m_oFocusedTarget.Resolve(m_pEntity);
    m_pValidatedTarget = rSettings.m_oValidatedTarget.Resolve(m_pEntity);
}

void oCEntityCpntNavigableListenerUi::_ForgetWidgets()
{
    // Must come before the pointer is cleared: Subscribe reaches the window through m_pListener,
    // and a callback left behind would point at a component that may be gone.
    Subscribe(false);
    m_pListener = nullptr;
}

void oCEntityCpntNavigableListenerUi::_UnresolveLinks()
{
    // Notifications stop before the targets are cleared, and the base, resolved first, is
    // unresolved last.
    _ForgetWidgets();
    m_pEnabledTarget = m_pHoveredTarget = m_pFocusedTarget = m_pValidatedTarget = nullptr;
    oCEntityCpntWindowUi::_UnresolveLinks();
}

oCUINavigable* oCEntityCpntNavigableListenerUi::GetNavigable() const
{
    return m_pListener != nullptr ? m_pListener->GetNavigable() : nullptr;
}

void oCEntityCpntNavigableListenerUi::SetListenerTag(std::uint32_t a_uTag)
{
    // The number itself is stored in the pointer-sized field, widened through uintptr_t; it is not
    // an address and must not be dereferenced.
    if (m_pListener != nullptr)
        m_pListener->m_pUserData = reinterpret_cast<void*>(std::uintptr_t(a_uTag));
}

void oCEntityCpntNavigableListenerUi::OnListenerEnabled(const oSNavigableListenerEvent* a_pEvent)
{
    // A value of false publishes Enabled = false, then Disabled = true, then switches the target
    // off. A false return from PublishBool ends the chain before another member is read.
    const bool bEnabled = a_pEvent->m_bValue;
    // Receivers may destroy the component (an entry that closes its menu).
    if (m_aoOutputs[Enabled].PublishBool(bEnabled) && m_aoOutputs[Disabled].PublishBool(!bEnabled))
        oSetEntityCpntActive(m_pEnabledTarget, bEnabled);
}

void oCEntityCpntNavigableListenerUi::OnListenerHovered(const oSNavigableListenerEvent* a_pEvent)
{
    const bool bHovered = a_pEvent->m_bValue;
    if (!m_aoOutputs[Hovered].PublishBool(bHovered))
        return;
    // PublishBool has already reported whether the component survived the output; the guard covers
    // the target switch that follows. A loss of hover still updates the output and the target, but
    // emits no callback.
    const oCLifeGuard oAlive(GetLife());
    oSetEntityCpntActive(m_pHoveredTarget, bHovered);
    if (oAlive.IsAlive() && bHovered)
        (void)m_oHoveredCallbacks.Emit(m_pListener); // the last step: nothing follows
}

void oCEntityCpntNavigableListenerUi::OnListenerFocused(const oSNavigableListenerEvent* a_pEvent)
{
    const bool bFocused = a_pEvent->m_bValue;
    if (!m_aoOutputs[Focused].PublishBool(bFocused))
        return;
    // Same order as for hover: output, target, then the callback on a gain of focus only.
    const oCLifeGuard oAlive(GetLife());
    oSetEntityCpntActive(m_pFocusedTarget, bFocused);
    if (oAlive.IsAlive() && bFocused)
        (void)m_oFocusedCallbacks.Emit(m_pListener); // the last step: nothing follows
}

void oCEntityCpntNavigableListenerUi::OnListenerValidated(const oSNavigableListenerEvent*)
{
    // The validated target's activation may destroy the component (an entry
    // that closes its menu).
    const oCLifeGuard oAlive(GetLife());
    // A validation carries no state: no output is published, and the target is only asked to
    // activate, not switched off later.
    oRequestEntityCpntActivate(m_pValidatedTarget);
    if (oAlive.IsAlive())
        (void)m_oValidatedCallbacks.Emit(m_pListener); // the last step: nothing follows
}
