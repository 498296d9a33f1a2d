/*
 * Stores an effector's selector and ties it to its height map. The owner and the selector list are
 * set in AttachToHeightMap and are not stored.
 */
#include "Engine/Terrain/oIHmLayerEffector.h"

#include "Engine/Terrain/oCHmInputLayerColor.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIHmLayerEffector, oIHmLayerEffector::ClassId, oISerializable, oEMetaRoute::Virtual)

void oIHmLayerEffector::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, VersionMinor);
}

bool oIHmLayerEffector::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // Data of minor version 0 holds no selector: reading it succeeds and leaves m_oSelector as it
    // was.
    return !(bWriting || uMinor >= 1) || a_rSerializer.SerializeObject(&m_oSelector, nullptr);
}

void oIHmLayerEffector::AttachToHeightMap(oIHmLayerOwner* a_pOwner)
{
    m_pOwner = a_pOwner;
    m_oSelectors.Reset(a_pOwner, this);
    m_oSelector.AttachToList(m_oSelectors, oCHmInputLayerColor::GetStaticMetaClass());
}
