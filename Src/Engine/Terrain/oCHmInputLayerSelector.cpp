/*
 * Resolves a stored layer index against the height map's current layers, both for use and for
 * display. AttachToList supplies the owner and required class that GetLayer and GetDisplayText
 * test against; until then a selector can hold and load its two numbers but finds no layer.
 * Neither lookup keeps the layer pointer, so each call sees the owner's layers as they are then.
 */
#include "Engine/Terrain/oCHmInputLayerSelector.h"

#include "Engine/Terrain/oIHmInputLayer.h"
#include "Engine/Terrain/oIHmLayerOwner.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

oMETA_CLASS_DEFINE_CONCRETE(oCHmInputLayerSelector, oCHmInputLayerSelector::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oCHmInputLayerSelector::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Layer selector"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCHmInputLayerSelector::Serialize(oISerializer& a_rSerializer)
{
    // Both values are read into locals first: a read that fails on the channel leaves the old
    // layer index in place too.
    std::uint32_t uLayer = m_uLayer, uChannel = m_uChannel;
    if (!a_rSerializer.SerializeUInt32(&uLayer, nullptr) || !a_rSerializer.SerializeUInt32(&uChannel, nullptr))
        return false;
    m_uLayer = uLayer;
    m_uChannel = uChannel;
    return true;
}

oIHmInputLayer* oCHmInputLayerSelector::GetLayer() const
{
    if (m_uLayer == None || !m_pOwner || m_uLayer >= m_pOwner->GetHmLayerCount())
        return nullptr;
    oIHmInputLayer* pLayer = m_pOwner->GetHmLayer(m_uLayer);
    if (!pLayer || (m_pRequired && !pLayer->GetMetaClass()->IsKindOf(m_pRequired)))
        return nullptr;
    return pLayer;
}

void oCHmInputLayerSelector::AttachToList(oSHmSelectorList& a_rList, oIMetaClass* a_pRequired)
{
    m_pList = &a_rList;
    a_rList.m_vpSelectors.Add(this);
    // The owner is copied now, so the list needs its Reset with the owner before selectors attach.
    m_pOwner = a_rList.m_pOwner;
    m_pRequired = a_pRequired;
}

oCString oCHmInputLayerSelector::GetDisplayText() const
{
    oCString s;
    if (m_uLayer == None)
    {
        s.AssignCStr("-");
        return s;
    }
    // Without an owner the count is 0, and an index other than None reads as invalid.
    const std::uint32_t uCount = m_pOwner ? m_pOwner->GetHmLayerCount() : 0;
    oIHmInputLayer* pLayer = m_uLayer < uCount ? m_pOwner->GetHmLayer(m_uLayer) : nullptr;
    if (!pLayer)
    {
        s.AppendFormat("*** Index %u invalid ***", m_uLayer);
        return s;
    }
    if (m_pRequired && !pLayer->GetMetaClass()->IsKindOf(m_pRequired))
    {
        s.AppendFormat("*** Index %u is not of type '", m_uLayer);
        s.Append(m_pRequired->GetDisplayName());
        s.AppendCStr("' ***");
        return s;
    }
    return pLayer->GetChannelName(m_uChannel);
}
