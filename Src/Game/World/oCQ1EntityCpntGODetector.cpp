/*
 * Watches one game object and turns its crossings of a box into requests to other components. The
 * settings keep the pointer to the watched object linked while they have an owner; the runtime
 * side takes the object, the box and both target components when its links resolve. Each
 * post-update then compares the object's position with the box, and the remembered last answer
 * limits requests to actual changes.
 */
#include "Game/World/oCQ1EntityCpntGODetector.h"

#include "Kernel/Math/oCColor.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntGODetectorSettings, oCQ1EntityCpntGODetectorSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntGODetector, oCQ1EntityCpntGODetector::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCQ1EntityCpntGODetectorSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Korvel1 GO Detector"));
    a_pClass->SetVersion(1, 0);
}

oCQ1EntityCpntGODetectorSettings::oCQ1EntityCpntGODetectorSettings()
    : m_pWatched(static_cast<oIGoPtrOwner*>(this)), m_oEnterPicker(this), m_oExitPicker(this)
{
}

bool oCQ1EntityCpntGODetectorSettings::Serialize(oISerializer& a_rSerializer)
{
    // The chain follows the stored order, not the member order: the box is declared first but
    // stored after the watched pointer. The first part that fails ends the chain and leaves the
    // later ones untouched.
    return oIEntityCpntSettings::Serialize(a_rSerializer) && m_pWatched.Serialize(a_rSerializer) &&
           oSQ1EntityBox::SerializeBox(a_rSerializer, m_oBox) &&
           a_rSerializer.SerializeObject(&m_oEnterPicker, nullptr) &&
           a_rSerializer.SerializeObject(&m_oExitPicker, nullptr);
}

oIMetaClass* oCQ1EntityCpntGODetectorSettings::GetCpntMetaClass() const
{
    return oCQ1EntityCpntGODetector::GetStaticMetaClass();
}

oIEntityCpnt* oCQ1EntityCpntGODetectorSettings::CreateCpnt() const { return new oCQ1EntityCpntGODetector(this); }

void oCQ1EntityCpntGODetectorSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    if (m_pWatched.IsSet() && !m_pWatched.IsLinked())
        m_pWatched.Link(oEGoPtrLinkReason::Link);
}

void oCQ1EntityCpntGODetectorSettings::ResolveOwnerLinks(oCEntitySettings*)
{
    if (!m_pWatched.IsSet())
        return;
    // The refresh also covers a pointer that was set after SetOwner ran: it is not linked yet, so
    // it gets its first link here.
    if (m_pWatched.IsLinked())
        m_pWatched.Resolve();
    else
        m_pWatched.Link(oEGoPtrLinkReason::Link);
}

void oCQ1EntityCpntGODetectorSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // The pointer is unlinked before the base class lets go of the owner, the reverse of the order
    // in SetOwner.
    if (m_pWatched.IsLinked())
        m_pWatched.Unlink();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

void oCQ1EntityCpntGODetector::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    const oCQ1EntityCpntGODetectorSettings& r = Settings();
    m_pEnterCpnt = r.m_oEnterPicker.Resolve(m_pEntity);
    m_pExitCpnt = r.m_oExitPicker.Resolve(m_pEntity);
    m_pWatched = r.m_pWatched.Get();
    if (m_pEntity)
        m_oBox.Take(*m_pEntity, r.m_oBox);
}

void oCQ1EntityCpntGODetector::_UnresolveLinks()
{
    m_pWatched = nullptr;
    m_pEnterCpnt = nullptr;
    m_pExitCpnt = nullptr;
    oIEntityCpnt::_UnresolveLinks();
}

void oCQ1EntityCpntGODetector::_OnActivate() { _RegisterPostUpdate(PostUpdatePriority); }

void oCQ1EntityCpntGODetector::_OnDeactivate() { _UnregisterPostUpdate(); }

void oCQ1EntityCpntGODetector::OnPostUpdate(const oSTime&)
{
    if (m_pWatched == nullptr)
        return;
    const bool bInside = m_oBox.Contains(m_pWatched->GetWorldPosition());
    // Only a change of answer acts. Starting from false, the tests outside, inside, inside,
    // outside give nothing, an activation, nothing, a deactivation. An object already inside at
    // the first test counts as entering. Entering and leaving use separate pickers, so switching
    // one component on and off takes both pickers naming it.
    if (bInside && !m_bInside)
    {
        m_bInside = true;
        oRequestEntityCpntActivate(m_pEnterCpnt);
    }
    else if (!bInside && m_bInside)
    {
        m_bInside = false;
        oRequestEntityCpntDeactivate(m_pExitCpnt);
    }
}

void oCQ1EntityCpntGODetector::DebugDraw(oIDebugDrawer& a_rDrawer, bool, bool)
{
    if (!IsActive() || m_pEntity == nullptr)
        return;
    // A temporary box is taken for the drawing and m_oBox stays as it was; the colour still comes
    // from the last test against m_oBox.
    oSQ1EntityBox oNow;
    oNow.Take(*m_pEntity, Settings().m_oBox);
    oNow.Draw(a_rDrawer, m_bInside ? oCColor(0.0f, 0.5f, 0.0f, 1.0f) : oCColor(1.0f, 0.0f, 0.0f, 1.0f));
}
