/*
 * Hands the whole dock list to the vector serializer in one call, whose result becomes that of
 * Serialize.
 */
#include "Engine/UiToolkit/oCUiDockLayout.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"

oMETA_CLASS_DEFINE_CONCRETE(oCUiDockLayout, oCUiDockLayout::kuClassId, oISerializable, oEMetaRoute::Virtual)

bool oCUiDockLayout::Serialize(oISerializer& a_rSerializer)
{
    return oTSerializeVector(a_rSerializer, m_vDocks, nullptr);
}
