/*
 * Turns the stored descriptions of zones, navigables and listeners into live windows. Each
 * CreateWindow builds its window, applies the shared placement, attaches it to the parent if there
 * is one, and returns it. A navigable also receives its neighbour names and registers with a zone
 * found by walking up the parents, so the zone's window must exist above it before the navigable
 * is built.
 */
#include "Engine/Ui/Game/oCUINavigableDescs.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableListener.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/UiToolkit/oUILayouters.h"

oMETA_CLASS_DEFINE_CONCRETE(oCUINavigableZoneDesc, oCUINavigableZoneDesc::ClassId, oC2dElementDesc,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUINavigableDesc, oCUINavigableDesc::ClassId, oC2dElementDesc, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUINavigableListenerDesc, oCUINavigableListenerDesc::ClassId, oC2dElementDesc,
                            oEMetaRoute::Virtual)

namespace
{
// Placed like the other elements' windows: no insets of its own (its
// children fill its whole rectangle), no layout of its own, no clipping
// and no keyboard focus from a click. It stays a mouse target.
void PlaceAsElement(oCUIWindow& a_rWindow)
{
    a_rWindow.SetInsets(0, 0);
    a_rWindow.SetLayouter(&oGetUILayouters().m_oNull);
    a_rWindow.m_uFlags &= ~(oCUIWindow::FlagClipChildren | oCUIWindow::FlagFocusOnClick);
}
} // namespace

void oCUINavigableZoneDesc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Ui NavigableZone"));
    a_pClass->SetVersion(1, Version);
}

void oCUINavigableDesc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Ui Navigable"));
    a_pClass->SetVersion(1, Version);
}

void oCUINavigableListenerDesc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("UI Navigable Listener"));
    a_pClass->SetVersion(1, Version);
}

oCUIWindow* oCUINavigableZoneDesc::CreateWindow(oCUIWindow* a_pParent)
{
    auto* pZone = new oCUINavigableZone();
    PlaceAsElement(*pZone);
    if (a_pParent)
        a_pParent->AddChild(pZone);
    return pZone;
}

// Appends to a_rvOut without clearing it. Children of other kinds are skipped, and navigables
// nested deeper are not searched for.
void oCUINavigableZoneDesc::GetNavigableChildDescs(oCTVector<oCUINavigableDesc*>& a_rvOut) const
{
    for (oC2dElementDesc* pChild : m_vpChildren)
        if (auto* pNavigable = dynamic_cast<oCUINavigableDesc*>(pChild))
            a_rvOut.Add(pNavigable);
}

bool oCUINavigableDesc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // The chain fixes the stored order and stops at the first failure, leaving the later names as
    // they were. Reordering the names would make existing data load into the wrong directions.
    return oC2dElementDesc::Serialize(s) && s.SerializeString(&m_sUpName, nullptr) &&
           s.SerializeString(&m_sDownName, nullptr) && s.SerializeString(&m_sLeftName, nullptr) &&
           s.SerializeString(&m_sRightName, nullptr);
}

bool oCUINavigableDesc::FixupClassName(oSClassRenameContext& a_rContext)
{
    // The alias is tried only when the base has not already answered true.
    return oC2dElementDesc::FixupClassName(a_rContext) ||
           oSClassAlias{"oCUISelectableDesc", "oCUINavigableDesc"}.Match(a_rContext);
}

oCUIWindow* oCUINavigableDesc::CreateWindow(oCUIWindow* a_pParent)
{
    auto* pNavigable = new oCUINavigable();
    PlaceAsElement(*pNavigable);
    if (a_pParent)
        a_pParent->AddChild(pNavigable);
    // Only names are handed over here, so a neighbour may be built later than the navigable that
    // names it.
    pNavigable->SetNeighbourNames(m_sUpName, m_sDownName, m_sLeftName, m_sRightName);
    // The search starts at the parent and stops at the first zone, so with nested zones the inner
    // one gets the navigable. A null parent ends it at once.
    for (oCUIWindow* pWindow = a_pParent; pWindow; pWindow = pWindow->GetParent())
        if (auto* pZone = dynamic_cast<oCUINavigableZone*>(pWindow))
        {
            pZone->AddNavigable(pNavigable);
            break;
        }
    return pNavigable;
}

oCUIWindow* oCUINavigableListenerDesc::CreateWindow(oCUIWindow* a_pParent)
{
    // No navigable is looked up here; the listener finds its own in OnSiblingsChanged.
    auto* pListener = new oCUINavigableListener();
    PlaceAsElement(*pListener);
    if (a_pParent)
        a_pParent->AddChild(pListener);
    return pListener;
}
