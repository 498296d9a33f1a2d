/*
 * Plays one gameplay effect in two looks: a level node whose hidden bit shows or hides the legacy
 * geometry, and at most one engine entity driven by activate and restart requests. Start and Stop
 * change the play flags, Pause and Resume the hidden bit, and then all four go through the same
 * engine helpers. These share the entity pointer and do nothing when it is null, so the legacy
 * side works alone.
 */
#include "Legacy/Scene/Effects/IKNodeFx.h"

#include "Legacy/Core/IKFile.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/Effects/KFxGameLayer.h"
#include "Legacy/Scene/KSceneRecords.h"

IKNodeFx::~IKNodeFx()
{
    if (m_pEntity)
        ReleaseEngineFx();
}

void IKNodeFx::Clear()
{
    m_pNode = nullptr;
    ReleaseEngineFx();
}

int IKNodeFx::DeclareSave(int a_iKind)
{
    if (m_pNode)
        m_pNode->DeclareSave(a_iKind);
    return 1;
}

int IKNodeFx::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    KSceneWriteRef(a_pFile, m_pNode);
    return 1;
}

int IKNodeFx::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    return KSceneReadRef(a_pFile, m_pNode) ? 1 : 0;
}

void IKNodeFx::Show()
{
    if (m_pNode)
        m_pNode->m_uFlags &= std::uint16_t(~CSGLeaf::FlagHidden);
}

void IKNodeFx::Hide()
{
    if (m_pNode)
        m_pNode->m_uFlags |= CSGLeaf::FlagHidden;
}

void IKNodeFx::Start()
{
    // The hidden bit is left as it is: a node hidden by Pause needs Show or Resume before its
    // geometry is seen again.
    SetPlaying(true);
    SetIdle(false);
    StartEngineFx();
}

void IKNodeFx::Pause()
{
    Hide();
    RestartEngineFx();
}

void IKNodeFx::Resume()
{
    Show();
    StartEngineFx();
}

void IKNodeFx::Stop()
{
    SetIdle(true);
    SetPlaying(false);
    RestartEngineFx();
}

KFxEntitySettings* IKNodeFx::FindFxSettings()
{
    return KFxFindSettings(KFxSettingsKey(GetFxName(), ""));
}

oCVec3 IKNodeFx::GetFxPosition() const
{
    if (!m_pNode || !m_pNode->GetFrame())
        return oCVec3(0.0f, 0.0f, 0.0f);
    const GfxVector3& r = m_pNode->GetFrame()->m_oModel.m_vPos;
    return oCVec3(r.x, r.y, r.z);
}

oCVec3 IKNodeFx::GetFxDirection() const
{
    if (!m_pNode || !m_pNode->GetFrame())
        return oCVec3(0.0f, 0.0f, 1.0f);
    const GfxVector3& r = m_pNode->GetFrame()->m_oModel.m_vAt;
    return oCVec3(r.x, r.y, r.z);
}

void IKNodeFx::SpawnFxEntity(const oCVec3& a_v3Position, const oCVec3& a_v3Direction)
{
    KFxEntity* pEntity = KFxCreateForSpawn(UsesEngineFx(), m_pSettings, m_bFailed, [this] { return FindFxSettings(); });
    if (!pEntity)
        return;
    // Bound before the spawn, so that anything the spawn reaches through the owner already finds
    // the entity.
    m_pEntity = pEntity;
    KFxSpawnAt(pEntity, a_v3Position, a_v3Direction, this);
}

const char* IKNodeFx::GetFxName() const
{
    return m_pNode ? m_pNode->GetName() : "";
}

void IKNodeFx::StartEngineFx()
{
    if (!m_pEntity)
        SpawnFxEntity(GetFxPosition(), GetFxDirection());
    if (m_pEntity)
        KFxRequestActivate(m_pEntity);
}

void IKNodeFx::RestartEngineFx()
{
    if (m_pEntity)
        KFxRequestRestart(m_pEntity, 1);
}

void IKNodeFx::ReleaseEngineFx()
{
    if (KFxEntity* pEntity = m_pEntity)
    {
        // The member is emptied and the owner cleared before the despawn, so a ForgetFxEntity call
        // on the way out has nothing left to undo; the local copy keeps the entity reachable for
        // both calls.
        m_pEntity = nullptr;
        KFxClearOwner(pEntity);
        KFxDespawnEntity(pEntity);
    }
    m_pSettings = nullptr;
}
