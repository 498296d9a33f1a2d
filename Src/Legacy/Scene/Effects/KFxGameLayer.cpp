/*
 * Forwards effect requests from the legacy nodes to the game through a table of function pointers.
 * Each wrapper looks up its own pointer at every call; when it is set the call goes there and
 * nothing is recorded, otherwise the request is written to the call record and a neutral result is
 * returned. KFxSettingsKey and KFxSpawnAt prepare arguments for these wrappers.
 */
#include "Legacy/Scene/Effects/KFxGameLayer.h"

#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Scene/CNode.h"

namespace
{
// The prefix is added only while recording is on, but callers build their argument text either
// way.
void FxLayerRecord(const std::string& a_rCall)
{
    if (KIsCallRecording())
        KRecordCall("Fx." + a_rCall);
}
} // namespace

KFxGameLayer g_oFxGameLayer;

std::string KFxSettingsKey(const char* a_pName, const char* a_pNumber)
{
    // Null parts count as empty text: "Glow" and "2" give "Glow - (2)", two nulls give " - ()".
    std::string sKey(a_pName ? a_pName : "");
    sKey += " - (";
    sKey += a_pNumber ? a_pNumber : "";
    sKey += ")";
    return sKey;
}

KFxEntitySettings* KFxFindSettings(const std::string& a_rKey)
{
    if (auto pfn = KGetFxGameLayer().m_pfnFindSettings)
        return pfn(a_rKey.c_str());
    FxLayerRecord("FindSettings(" + a_rKey + ")");
    // Without a handler the lookup ends like one that found nothing, so callers must accept null.
    return nullptr;
}

bool KFxHasEffectComponents(KFxEntitySettings* a_pSettings)
{
    if (auto pfn = KGetFxGameLayer().m_pfnHasEffectComponents)
        return pfn(a_pSettings);
    FxLayerRecord("HasEffectComponents");
    // No handler means no components, the answer that keeps a caller on its legacy look.
    return false;
}

KFxEntity* KFxCreateEntity(KFxEntitySettings* a_pSettings)
{
    if (auto pfn = KGetFxGameLayer().m_pfnCreateEntity)
        return pfn(a_pSettings);
    FxLayerRecord("CreateEntity");
    return nullptr;
}

void KFxSpawnEntity(KFxEntity* a_pEntity, const KSFxSpawnData& a_rData)
{
    if (auto pfn = KGetFxGameLayer().m_pfnSpawnEntity)
        return pfn(a_pEntity, a_rData);
    FxLayerRecord("SpawnEntity");
}

void KFxRequestRestart(KFxEntity* a_pEntity, std::uint8_t a_uMode)
{
    if (auto pfn = KGetFxGameLayer().m_pfnRequestRestart)
        return pfn(a_pEntity, a_uMode);
    // The mode is promoted to int, so mode 1 is recorded as the digit 1 and not as a character
    // code.
    FxLayerRecord("RequestRestart(" + std::to_string(a_uMode) + ")");
}

void KFxRequestActivate(KFxEntity* a_pEntity)
{
    if (auto pfn = KGetFxGameLayer().m_pfnRequestActivate)
        return pfn(a_pEntity);
    FxLayerRecord("RequestActivate");
}

void KFxRestartNow(KFxEntity* a_pEntity)
{
    if (auto pfn = KGetFxGameLayer().m_pfnRestartNow)
        return pfn(a_pEntity);
    FxLayerRecord("RestartNow");
}

void KFxSetFollowStrip(KFxEntity* a_pEntity, bool a_bOn)
{
    if (auto pfn = KGetFxGameLayer().m_pfnSetFollowStrip)
        return pfn(a_pEntity, a_bOn);
    FxLayerRecord(std::string("SetFollowStrip(") + (a_bOn ? "1" : "0") + ")");
}

void KFxClearParticles(KFxEntity* a_pEntity)
{
    if (auto pfn = KGetFxGameLayer().m_pfnClearParticles)
        return pfn(a_pEntity);
    FxLayerRecord("ClearParticles");
}

void KFxClearOwner(KFxEntity* a_pEntity)
{
    // IKNodeFx calls this just before its despawn; INodeFx does not, and empties its list entry
    // instead.
    if (auto pfn = KGetFxGameLayer().m_pfnClearOwner)
        return pfn(a_pEntity);
    FxLayerRecord("ClearOwner");
}

void KFxDespawnEntity(KFxEntity* a_pEntity)
{
    if (auto pfn = KGetFxGameLayer().m_pfnDespawnEntity)
        return pfn(a_pEntity);
    FxLayerRecord("DespawnEntity");
}

void KFxSpawnAt(KFxEntity* a_pEntity, const oCVec3& a_v3Position, const oCVec3& a_v3Direction, IKBaseClass* a_pOwner)
{
    KSFxSpawnData oData;
    oData.m_v3Position = a_v3Position;
    // The direction is turned into an orientation with world Y as the up hint, so callers need to
    // supply only a facing axis.
    oData.m_qOrientation.SetFromDirectionAndUp(a_v3Direction, oCVec3(0.0f, 1.0f, 0.0f));
    oData.m_pOwner = a_pOwner;
    KFxSpawnEntity(a_pEntity, oData);
}

void KFxSyncNodeMaterialColour(CNode* a_pNode)
{
    if (auto pfn = KGetFxGameLayer().m_pfnSyncNodeMaterialColour)
        return pfn(a_pNode);
    // A null node is recorded with an empty name.
    FxLayerRecord(std::string("SyncNodeMaterialColour(") + (a_pNode ? a_pNode->GetName() : "") + ")");
}
