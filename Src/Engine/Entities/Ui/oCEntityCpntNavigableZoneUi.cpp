/*
 * Connects a navigable zone of the UI tree to four move outputs, a focus target and a value that
 * enables the zone. At resolve the runtime finds the zone, subscribes to its focus changes,
 * publishes the moves, then binds the value and the target. A focus change requests the target's
 * activation, publishes the moves again and emits the code callback. The enabling value is
 * followed only between activation and deactivation. Receivers of an output may destroy the
 * component, so a false result from PublishMoves means that no member may be touched any more.
 */
#include "Engine/Entities/Ui/oCEntityCpntNavigableZoneUi.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntNavigableZoneUiSettings, oCEntityCpntNavigableZoneUiSettings::ClassId,
                            oCEntityCpntWindowUiSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntNavigableZoneUi, oCEntityCpntNavigableZoneUi::ClassId, oCEntityCpntWindowUi,
                            oEMetaRoute::Virtual)

void oCEntityCpntNavigableZoneUiSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("NavigableZone Ui"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntNavigableZoneUiSettings::oCEntityCpntNavigableZoneUiSettings() : m_oFocusTarget(this), m_oZoneEnabled(this)
{
    // Data stored before minor 5 has no such picker, so this default is what remains after loading
    // it.
    m_oZoneEnabled.m_oDefaultValue.SetBool(true);
}

bool oCEntityCpntNavigableZoneUiSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // Writing uses the current minor, so the picker is always stored. Reading minor 4 stops after
    // the focus target and still succeeds.
    const std::uint32_t uVersion = s.IsWriting() ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!SerializeWindowUi(s) || !s.SerializeObject(&m_oFocusTarget, nullptr))
        return false;
    return uVersion < 5 || s.SerializeObject(&m_oZoneEnabled, nullptr);
}

oIMetaClass* oCEntityCpntNavigableZoneUiSettings::GetCpntMetaClass() const
{
    return oCEntityCpntNavigableZoneUi::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntNavigableZoneUiSettings::CreateCpnt() const
{
    return new oCEntityCpntNavigableZoneUi(this);
}

void oCEntityCpntNavigableZoneUiSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oCEntityCpntWindowUiSettings::SetOwner(a_pOwner);
    m_oFocusTarget.m_pOwner = this;
}

void oCEntityCpntNavigableZoneUiSettings::BindValuePickers(bool a_bResolve)
{
    oCEntityCpntWindowUiSettings::BindValuePickers(a_bResolve);
    BindValuePicker(m_oZoneEnabled, this, a_bResolve);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntNavigableZoneUi::~oCEntityCpntNavigableZoneUi()
{
    // Takes the focus callback off the zone while this object still exists; after an earlier
    // unresolve the zone is null and nothing happens.
    _ForgetWidgets();
    m_oEnabledListener.Unbind();
}

oCEntityCpntOutput* oCEntityCpntNavigableZoneUi::GetOutput(std::uint32_t a_uId)
{
    // The ids are consecutive in the order up, down, left, right: 0x1278841D - 0x1278841B = 2, the
    // left output.
    if (a_uId >= CanMoveUpOutputId && a_uId <= CanMoveRightOutputId)
        return &m_aoMoveOutputs[a_uId - CanMoveUpOutputId];
    return oCEntityCpntWindowUi::GetOutput(a_uId);
}

void oCEntityCpntNavigableZoneUi::_ResolveLinks()
{
    oCEntityCpntWindowUi::_ResolveLinks();
    const auto& rSettings = *static_cast<const oCEntityCpntNavigableZoneUiSettings*>(m_pSettings);
    if (oCUIWindow* pRoot = GetTreeRoot())
        m_pZone = pRoot->FindTypedDescendant<oCUINavigableZone>(
            rSettings.m_sWindowName.IsEmpty() ? nullptr : rSettings.m_sWindowName.GetText());
    if (m_pZone != nullptr)
    {
        m_pZone->AddFocusChangedDelegate(oSCallback::Bind<&oCEntityCpntNavigableZoneUi::OnZoneFocusChanged>(this));
        // On false the component may be destroyed, so the remaining members must not be bound.
        if (!PublishMoves())
            return;
    }
    m_oEnabledListener.Bind(m_pEntity, rSettings.m_oZoneEnabled);
    m_pFocusTarget = rSettings.m_oFocusTarget.Resolve(m_pEntity);
}

void oCEntityCpntNavigableZoneUi::_ForgetWidgets()
{
    if (m_pZone != nullptr)
        m_pZone->RemoveFocusChangedDelegate(
            oSCallback::Bind<&oCEntityCpntNavigableZoneUi::OnZoneFocusChanged>(this));
    m_pZone = nullptr;
}

void oCEntityCpntNavigableZoneUi::_UnresolveLinks()
{
    m_pFocusTarget = nullptr;
    // The value listener lets go before the zone pointer is cleared, and the base is unresolved
    // last.
    m_oEnabledListener.Unbind();
    _ForgetWidgets();
    oCEntityCpntWindowUi::_UnresolveLinks();
}

void oCEntityCpntNavigableZoneUi::_OnActivate()
{
    oCEntityCpntWindowUi::_OnActivate();
    m_oEnabledListener.SetHandler(this, &OnEnabled);
    // Applies the current value at once, so that the zone does not wait for the next change to
    // match it.
    SetZoneEnabled(m_oEnabledListener.GetBool());
}

void oCEntityCpntNavigableZoneUi::_OnDeactivate()
{
    // Later changes of the value no longer reach the zone; this method leaves its enabled state as
    // it stands.
    m_oEnabledListener.ClearHandler();
    oCEntityCpntWindowUi::_OnDeactivate();
}

bool oCEntityCpntNavigableZoneUi::PublishMoves()
{
    // All four answers are taken before the first one is published, so the loop never asks the
    // zone again after a receiver has run. With a focus that can only go down or right, the array
    // is false, true, false, true.
    const bool abMoves[4] = {m_pZone != nullptr && m_pZone->CanMoveUp(), m_pZone != nullptr && m_pZone->CanMoveDown(),
                             m_pZone != nullptr && m_pZone->CanMoveLeft(),
                             m_pZone != nullptr && m_pZone->CanMoveRight()};
    for (std::uint32_t i = 0; i < 4; ++i)
        if (!m_aoMoveOutputs[i].PublishBool(abMoves[i]))
            return false;
    return true;
}

void oCEntityCpntNavigableZoneUi::OnZoneFocusChanged(oCUINavigable* a_pNavigable)
{
    // The focus target and the receivers may destroy the component (an
    // entry that closes its menu).
    const oCLifeGuard oAlive(GetLife());
    oRequestEntityCpntActivate(m_pFocusTarget);
    // The order of the test matters: PublishMoves is a member call and may run only if the
    // target's activation left the component alive. Its own result then guards the callback.
    if (oAlive.IsAlive() && PublishMoves())
        (void)m_oFocusChangedCallbacks.Emit(a_pNavigable); // the last step: nothing follows
}

void oCEntityCpntNavigableZoneUi::ResetFocus(bool a_bClickToFocus, oCUINavigable* a_pNavigable)
{
    if (m_pZone == nullptr)
        return;
    // The zone's links are resolved first because the navigables are counted and indexed just
    // below.
    m_pZone->ResolveLinks();
    // An empty zone gets no focus, even when a_pNavigable is given; otherwise null selects entry
    // 0.
    if (m_pZone->GetNavigables().Count() != 0)
        m_pZone->SetFocus(a_pNavigable != nullptr ? a_pNavigable : m_pZone->GetNavigables()[0],
                          oINavigableListener::ReasonProgram);
    m_pZone->SetClickToFocus(a_bClickToFocus);
}

void oCEntityCpntNavigableZoneUi::SetZoneEnabled(bool a_bEnabled)
{
    if (m_pZone != nullptr)
        m_pZone->SetEnabled(a_bEnabled);
}

void oCEntityCpntNavigableZoneUi::OnEnabled(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    // a_pThis is the pointer handed to SetHandler in _OnActivate, so the cast must name this same
    // class.
    static_cast<oCEntityCpntNavigableZoneUi*>(a_pThis)->SetZoneEnabled(a_rValue.AsBool());
}
