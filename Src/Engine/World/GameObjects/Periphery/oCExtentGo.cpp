/*
 * Registers, stores, draws and bounds a volume that the base's stored matrix places in the world.
 */
#include "Engine/World/GameObjects/Periphery/oCExtentGo.h"

#include "Kernel/Math/oCBox3.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"

oMETA_CLASS_DEFINE_ABSTRACT(oCExtentGo, oCExtentGo::ClassId, oCMatrixGo, oEMetaRoute::Virtual)

void oCExtentGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCExtentGo;
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    oAddGoTableAttribute<oCExtentUnion, C>(pRow, "m_oExtent", oMETA_OFFSETOF(C, m_oExtent));
}

bool oCExtentGo::Serialize(oISerializer& a_rSerializer)
{
    // The base's part comes first in the stream, and if it fails the extent is neither read nor
    // written.
    return oCMatrixGo::Serialize(a_rSerializer) && m_oExtent.Serialize(a_rSerializer);
}

void oCExtentGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCMatrixGo::DebugDraw(a_rDrawer, a_rOptions);
    const bool bHighlighted = a_rOptions.m_u8DrawBounds != 0 || a_rOptions.m_u8Selected != 0;
    m_oExtent.DebugDraw(a_rDrawer, m_m4Matrix, a_rOptions.m_cColor, bHighlighted);
}

void oCExtentGo::GetBounds(oCBox3& a_rOut) const
{
    // Emptied first because the next call grows the box: whatever the caller passed in is
    // replaced, not merged.
    a_rOut.SetEmpty();
    a_rOut.GrowByTransformedBox(oGetShapeBounds(m_oExtent), m_m4Matrix);
}
