/*
 * Keeps a description in the level together with a pool that spawns copies of it below this
 * object's own node. GameRegister gives the pool its owner, parent node, graph and both
 * descriptions. GameUnregister clears the pool before withdrawing them, because the copies use the
 * description and the node held here.
 */
#include "Engine/Vfx/Effects/oCVFxSettingsGo.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/Scene/oCGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCVFxSettingsGo, oCVFxSettingsGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)
oMETA_GOPTR_DEFINE(oCTGoPtrImpl<oCVFxSettingsGo>)

void oCVFxSettingsGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("VFX Settings"));
    a_pClass->SetVersion(1, 1);
}

bool oCVFxSettingsGo::Serialize(oISerializer& a_rSerializer)
{
    // Files below 1.1 hold only the plain game object's data, so the position and rotation keep
    // the values they had.
    const bool bOld = !a_rSerializer.IsWriting() && a_rSerializer.GetClassVersion(ClassId).m_uMinor < 1;
    if (!(bOld ? oCGameObject::Serialize(a_rSerializer) : oCPosRotGo::Serialize(a_rSerializer)))
        return false;
    return a_rSerializer.SerializeObject(&m_oVfxSettings, nullptr);
}

bool oCVFxSettingsGo::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oCPosRotGo::FixupClassName(a_rContext) || oSClassAlias{"oIImmaterialGo", "oCPosRotGo"}.Match(a_rContext);
}

void oCVFxSettingsGo::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oCPosRotGo::CheckData(a_uLevel, a_rReport);
    m_oVfxSettings.CheckData(a_rReport, this);
}

oCVFxSettingsGo::~oCVFxSettingsGo()
{
    // The copies' nodes hang below m_oNode, so the pool is cleared before that node leaves the
    // graph.
    m_oPool.Clear();
    (void)m_oNode.RemoveFromParent(); // a teardown goes on
}

void oCVFxSettingsGo::GameRegister()
{
    oCPosRotGo::GameRegister();
    m_oNode.m_v3Translation = m_v3Position;
    m_oNode.m_qRotation = m_qRotation;
    m_oNode.MarkDirty();
    oCGameScene* pScene = GetScene();
    if (pScene && !m_oNode.GetParent())
        if (!pScene->GetSceneGraph().AddNode(&m_oNode))
            return;
    // Without a scene the pool is still bound, but with a null graph.
    m_oPool.Bind(this, &m_oNode, pScene ? &pScene->GetSceneGraph() : nullptr);
    m_oPool.SetSettings(m_pVfxSettings);
    m_oPool.SetSchedule(&m_oVfxSettings);
    m_oVfxSettings.RegisterBlocs();
}

void oCVFxSettingsGo::GameUnregister()
{
    m_oPool.Clear();
    m_oPool.Bind(nullptr, nullptr, nullptr);
    m_oPool.SetSchedule(nullptr);
    m_oVfxSettings.UnregisterBlocs();
    (void)m_oNode.RemoveFromParent(); // a teardown goes on
    oCPosRotGo::GameUnregister();
}

void oCVFxSettingsGo::SetVfxSettings(const oIScheduledVfxSettings* a_pSettings)
{
    // Kept here as well as in the pool, because GameRegister passes it on again and would
    // otherwise overwrite a description set earlier with null.
    m_pVfxSettings = a_pSettings;
    m_oPool.SetSettings(a_pSettings);
}

void oCVFxSettingsGo::DebugDrawAt(oIDebugDrawer&, const oCMatrix4&) const {}
