/*
 * Binds a scene node to a list of engine entities and reads and writes the effect names such nodes
 * store. Spawning appends to the list, and an entity that leaves has its entry set to null, so an
 * index keeps its meaning until ReleaseEngineEffects empties the list. The settings pointer and
 * the failed mark are shared by all spawns of the node.
 */
#include "Legacy/Scene/Effects/INodeFx.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/Effects/KFxGameLayer.h"
#include "Legacy/Scene/KSceneRecords.h"

#include <cstring>

namespace
{
const CKTClassRegistration<INodeFx> s_oNodeFxRegistration(11, 20);
} // namespace

INodeFx::~INodeFx()
{
    if (!m_vEntities.empty())
        ReleaseEngineEffects();
}

KFxEntitySettings* INodeFx::FindFxSettings()
{
    const char* pName = GetFxName();
    // The number becomes decimal text: name "Smoke" with number 3 looks up "Smoke - (3)".
    return KFxFindSettings(KFxSettingsKey(pName, std::to_string(GetFxNumber()).c_str()));
}

GfxMatrix INodeFx::GetFxTransform(const KFxEntity* a_pEntity)
{
    (void)a_pEntity;
    return GetWorldTransform();
}

GfxMatrix INodeFx::GetWorldTransform() const
{
    if (m_pFrame)
        if (const GfxMatrix* pWorld = GfxFrameGetWorldMatrix(m_pFrame))
            return *pWorld;
    GfxMatrix oIdentity{};
    oIdentity.m_vRight.x = oIdentity.m_vUp.y = oIdentity.m_vAt.z = 1.0f;
    return oIdentity;
}

void INodeFx::SpawnFxEntity(const oCVec3& a_v3Position, const oCVec3& a_v3Direction)
{
    KFxEntity* pEntity = KFxCreateForSpawn(UsesEngineFx(), m_pSettings, m_bFailed, [this] { return FindFxSettings(); });
    if (!pEntity)
        return;
    // The entry must exist before the spawn, so that a lookup by entity made during it finds the
    // index.
    m_vEntities.push_back(pEntity);
    KFxSpawnAt(pEntity, a_v3Position, a_v3Direction, this);
}

bool INodeFx::SpawnFxEntitiesUpTo(std::size_t a_uCount, const GfxMatrix& a_rFrom)
{
    // Null entries count too: with three entries, one of them forgotten, a request for 4 spawns
    // one entity and the gap stays.
    while (!m_bFailed && m_vEntities.size() < a_uCount)
        SpawnFxEntity(oCVec3(a_rFrom.m_vPos.x, a_rFrom.m_vPos.y, a_rFrom.m_vPos.z),
                      oCVec3(a_rFrom.m_vAt.x, a_rFrom.m_vAt.y, a_rFrom.m_vAt.z));
    return !m_bFailed;
}

void INodeFx::ForgetFxEntity(const KFxEntity* a_pEntity)
{
    const int iIndex = a_pEntity ? FindFxEntityIndex(a_pEntity) : -1;
    // Erasing the entry would shift the later ones and break classes that match entity i to their
    // part i, as the trail does with its strips.
    if (iIndex >= 0)
        m_vEntities[std::size_t(iIndex)] = nullptr;
}

void INodeFx::RestartEffects(std::uint8_t a_uMode)
{
    for (std::size_t i = 0; i < m_vEntities.size(); ++i)
        if (KFxEntity* pEntity = m_vEntities[i])
            KFxRequestRestart(pEntity, a_uMode);
}

void INodeFx::ReleaseEngineEffects()
{
    // The restart has to come first, while the entries still point at the entities.
    RestartEffects(1);
    // The game layer tells the node about each entity that goes (its entry
    // becomes null): walk by index and take each entry before it goes.
    for (std::size_t i = 0; i < m_vEntities.size(); ++i)
        if (KFxEntity* pEntity = m_vEntities[i])
        {
            m_vEntities[i] = nullptr;
            KFxDespawnEntity(pEntity);
        }
    // Swapping with a temporary also frees the storage, which clear() would keep.
    std::vector<KFxEntity*>().swap(m_vEntities);
    m_pSettings = nullptr;
}

int INodeFx::FindFxEntityIndex(const KFxEntity* a_pEntity) const
{
    for (std::size_t i = 0; i < m_vEntities.size(); ++i)
        if (m_vEntities[i] == a_pEntity)
            return int(i);
    return -1;
}

bool KReadFxName(IKFile* a_pFile, char (&a_rName)[INodeFx::FxNameCapacity])
{
    std::int16_t iLength = 0;
    // A length of 149 passes and 150 fails, which leaves room for the closing zero.
    if (!KSceneReadValue(a_pFile, iLength) || iLength >= INodeFx::FxNameCapacity)
        return false;
    // Read into a zeroed local first: a short read leaves the caller's name untouched, and a
    // shorter name is terminated without further work.
    char acName[INodeFx::FxNameCapacity] = {};
    if (iLength > 0 && a_pFile->ReadValues(acName, 1, iLength) != iLength)
        return false;
    std::memcpy(a_rName, acName, sizeof(acName));
    return true;
}

void KWriteFxName(IKFile* a_pFile, const char* a_pName)
{
    const std::size_t uLength = a_pName ? std::strlen(a_pName) : 0;
    // Longer names are cut to what KReadFxName accepts: 200 characters are stored as 149. A null
    // name is stored as length 0 with no bytes after it.
    const std::int16_t iLength = std::int16_t(uLength < INodeFx::FxNameCapacity ? uLength : INodeFx::FxNameCapacity - 1);
    KSceneWriteValue(a_pFile, iLength);
    if (iLength > 0)
        a_pFile->WriteValues(a_pName, 1, iLength);
}
