#include "Engine/UiToolkit/oCUiDockLayout.h"

#include "Common/Kernel/Serialize/oISerializer.h"
#include "Common/Kernel/Serialize/oTSerializeVector.h"

oMETA_CLASS_DEFINE_CONCRETE(oCUiDockLayout, oCUiDockLayout::kuClassId, oISerializable, oEMetaRoute::Virtual)

bool oCUiDockLayout::Serialize(oISerializer& a_rSerializer)
{
    return oTSerializeVector(a_rSerializer, m_vDocks, nullptr);
}
