/*
 * Serializes one dock as a fixed sequence of fields.
 */
#include "Engine/UiToolkit/oCUiDockLayoutDock.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"

oMETA_CLASS_DEFINE_CONCRETE(oCUiDockLayoutDock, oCUiDockLayoutDock::kuClassId, oISerializable, oEMetaRoute::Virtual)

bool oCUiDockLayoutDock::Serialize(oISerializer& a_rSerializer)
{
    // The chain stops at the first failure, and its order is the stored order, so reordering it
    // breaks existing files.
    return a_rSerializer.SerializeString(&m_sName, nullptr) && a_rSerializer.SerializeBool(&m_bFloating, nullptr) &&
           m_oRect.Serialize(a_rSerializer) && oTSerializeVector(a_rSerializer, m_vTabs, nullptr);
}
