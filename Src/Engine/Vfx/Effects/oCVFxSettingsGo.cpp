#include "Engine/Vfx/Effects/oCVFxSettingsGo.h"

#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/Scene/oCGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCVFxSettingsGo, oCVFxSettingsGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)
oMETA_GOPTR_DEFINE(oCTGoPtrImpl<oCVFxSettingsGo>)

void oCVFxSettingsGo::RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetLabel(oSStringRef("VFX Settings")); }

oCVFxSettingsGo::~oCVFxSettingsGo()
{
    m_oPool.Clear();
    m_oNode.RemoveFromParent();
}

void oCVFxSettingsGo::GameRegister()
{
    oCPosRotGo::GameRegister();
    m_oNode.m_v3Translation = m_v3Position;
    m_oNode.m_qRotation = m_qRotation;
    m_oNode.MarkDirty();
    oCGameScene* pScene = GetScene();
    if (pScene && !m_oNode.GetParent())
        pScene->GetSceneGraph().AddNode(&m_oNode);
    m_oPool.Bind(this, &m_oNode, pScene ? &pScene->GetSceneGraph() : nullptr);
    m_oPool.SetSettings(m_pVfxSettings);
}

void oCVFxSettingsGo::GameUnregister()
{
    m_oPool.Clear();
    m_oPool.Bind(nullptr, nullptr, nullptr);
    m_oNode.RemoveFromParent();
    oCPosRotGo::GameUnregister();
}

void oCVFxSettingsGo::SetVfxSettings(const oIScheduledVfxSettings* a_pSettings)
{
    m_pVfxSettings = a_pSettings;
    m_oPool.SetSettings(a_pSettings);
}

void oCVFxSettingsGo::DebugDrawAt(oIDebugDrawer&, const oCMatrix4&) const {}
