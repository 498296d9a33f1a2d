/*
 * Reads and writes an effect's name, and looks up its scene node's world position afresh on each
 * call.
 */
#include "Engine/Vfx/oIVisualEffect.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Scene/oI3dGraphNode.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIVisualEffectSetting, oIVisualEffectSetting::ClassId, oIRsSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oIVisualEffect, oIVisualEffect::ClassId, oIRsRuntime, oEMetaRoute::Virtual)

void oIVisualEffectSetting::RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetVersion(1, 1); }

bool oIVisualEffectSetting::Serialize(oISerializer& a_rSerializer)
{
    // A record of minor 0 holds no name, so reading one would consume the data after it; m_sName
    // keeps its value and the read succeeds.
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetClassVersion(ClassId).m_uMinor < 1)
        return true;
    return a_rSerializer.SerializeString(&m_sName, nullptr);
}

oCVec3 oIVisualEffect::GetNodeWorldPosition() const
{
    const oI3dGraphNode* pNode = m_oNode.Get();
    return pNode ? pNode->GetWorldTransform().GetTranslation() : oCVec3();
}
