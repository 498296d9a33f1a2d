#include "Game/World/oCQ1LeafAdditionnalData.h"

#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Kernel/Memory/oCLifeGuardArray.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>

namespace
{
std::atomic<std::uint32_t> s_uLeafDataSerial{0};
constexpr const char* kDefaultMeshName = "Mesh";

std::uint32_t SubMeshSlots(const oCGeometry& a_rGeometry)
{
    return std::min<std::uint32_t>(a_rGeometry.m_vpMeshes.Count(), oSMaterialOverrideTable::PartCount);
}
} // namespace

oCQ1LeafAdditionnalData::oCQ1LeafAdditionnalData(void* a_pLegacyNode)
    : m_pLegacyNode(a_pLegacyNode), m_uSerial(++s_uLeafDataSerial)
{
}

oCQ1LeafAdditionnalData::~oCQ1LeafAdditionnalData()
{
    oCQ1LeafAdditionnalData::Detach();
}

void oTakeOffQ1Children(oI3dGraphNode& a_rNode)
{
    // A teardown goes on: the list is read again after a removal a handler
    // cut short.
    while (!a_rNode.GetChildren().IsEmpty())
        (void)a_rNode.RemoveChild(a_rNode.GetChildren().GetFirst());
}

void oCQ1LeafAdditionnalData::Detach()
{
    oTakeOffQ1Children(m_oNode);
    (void)m_oNode.DeleteAllObjects(); // a teardown goes on
    (void)m_oNode.RemoveFromParent(); // a teardown goes on
}

oCQ1NodeAdditionnalData::~oCQ1NodeAdditionnalData()
{
    oCQ1NodeAdditionnalData::Detach();
}

void oCQ1NodeAdditionnalData::Detach()
{
    // The objects are the lists' own: take them off the node first so the
    // leaf's Detach does not delete them under the lists.
    // (What the object says decides: a handler may have moved it while an
    // AddMesh's attach told the graph's listeners.)
    // A detach's hooks may remove, add or delete meshes, or end the data:
    // each entry there at the start is guarded, one that went is passed
    // over, one added meanwhile is taken off by the next round (a round
    // does not come back to an entry it walked). A hook that adds at every
    // detach would never let the rounds end: past MaxDetachRounds the data
    // takes no new mesh, and one last round takes off what is left.
    const oCLifeGuard oData(m_oNode.GetLifeAnchor());
    std::vector<const oCLifeAnchor*> vpEntries;
    std::unique_ptr<oCLifeGuardArray> pEntries = std::make_unique<oCLifeGuardArray>(0);
    // An entry still there that the last round walked: its guard holds.
    const auto WasWalked = [&](const oCLifeAnchor* a_pEntry)
    {
        for (std::size_t k = 0; k < vpEntries.size(); ++k)
            if (vpEntries[k] == a_pEntry && pEntries->IsAlive(std::uint32_t(k)))
                return true;
        return false;
    };
    const auto HasObjectToTakeOff = [&]
    {
        ForgetDeletedObjects();
        for (std::size_t i = 0; i < m_vObjects.size(); ++i)
            if (m_vObjects[i]->GetNode() == &m_oNode && !WasWalked(m_vpEntries[i].get()))
                return true;
        return false;
    };
    for (std::uint32_t uRound = 0; uRound <= MaxDetachRounds + 1 && HasObjectToTakeOff(); ++uRound)
    {
        if (uRound == MaxDetachRounds + 1)
        {
            std::fprintf(stderr, "Mirror: the hooks of a node's Detach kept adding meshes; it takes no more\n");
            m_bTakesNoMesh = true;
        }
        const std::size_t uCount = m_vpEntries.size();
        pEntries = std::make_unique<oCLifeGuardArray>(std::uint32_t(uCount));
        oCLifeGuardArray& oEntries = *pEntries;
        vpEntries.assign(uCount, nullptr);
        for (std::size_t k = 0; k < uCount; ++k)
        {
            vpEntries[k] = m_vpEntries[k].get();
            oEntries.Guard(std::uint32_t(k), *vpEntries[k]);
        }
        for (std::size_t k = 0; k < uCount; ++k)
        {
            // A hook deleted an object: the lists forget it (its entry's
            // guard goes with it).
            ForgetDeletedObjects();
            if (!oEntries.IsAlive(std::uint32_t(k)))
                continue;
            oCGraphic3dObject* pObject = m_vObjects[IndexOfEntry(vpEntries[k])];
            if (pObject->GetNode() != &m_oNode)
                continue;
            (void)m_oNode.DetachObject(pObject); // a teardown goes on
            if (!oData.IsAlive())
                return; // a hook ended the data: its own Detach did the rest
        }
    }
    oCQ1LeafAdditionnalData::Detach();
    if (!oData.IsAlive())
        return;
    // What the leaf's Detach deleted (an object a hook put back on the
    // node) is not deleted again.
    ForgetDeletedObjects();
    for (oCGraphic3dObject* pObject : m_vObjects)
    {
        pObject->m_oOverrides = oSMaterialOverrideTable();
        delete pObject;
    }
    m_vObjects.clear();
    for (oCTResourcePtr<oCGeometry>& rpMesh : m_vMeshes)
        rpMesh.Release();
    m_vMeshes.clear();
    m_vLooks.clear();
    m_vSubMeshOverrides.clear();
    m_vVisible.clear();
    m_vColors.clear();
    m_vColorParams.clear();
    m_vpEntries.clear();
    m_vObjectRefs.clear();
    m_bTakesNoMesh = false;
}

void oCQ1NodeAdditionnalData::ForgetDeletedObjects()
{
    for (std::size_t i = m_vObjectRefs.size(); i-- > 0;)
        if (m_vObjectRefs[i].IsGone())
            EraseEntry(i);
}

int oCQ1NodeAdditionnalData::FindMesh(const oCGeometry* a_pGeometry) const
{
    for (std::size_t i = 0; i < m_vMeshes.size(); ++i)
        if (m_vMeshes[i].Get() == a_pGeometry)
            return int(i);
    return -1;
}

oCGraphic3dObject* oCQ1NodeAdditionnalData::NewObject(const oCGeometry&)
{
    return new oCGraphic3dObject();
}

oCGraphic3dObject* oCQ1AnimNodeAdditionnalData::NewObject(const oCGeometry& a_rGeometry)
{
    if (a_rGeometry.m_pSkeleton.Get())
        return new oCAnimGraphic3dObject();
    return oCQ1NodeAdditionnalData::NewObject(a_rGeometry);
}

oCGraphic3dObject* oCQ1NodeAdditionnalData::AddMesh(oCGeometry* a_pGeometry, int a_iLook)
{
    ForgetDeletedObjects();
    if (!a_pGeometry || m_bTakesNoMesh || FindMesh(a_pGeometry) >= 0)
        return nullptr;
    oCTResourcePtr<oCGeometry> pMesh;
    pMesh.Assign(a_pGeometry);
    oCGraphic3dObject* pObject = NewObject(*a_pGeometry);
    pObject->SetGeometry(a_pGeometry);
    // Only the object's slots get an override: a geometry of more sub-meshes
    // draws the rest with their own materials.
    const std::uint32_t uSlots = SubMeshSlots(*a_pGeometry);
    std::unique_ptr<oCMaterialOverride[]> pOverrides = std::make_unique<oCMaterialOverride[]>(uSlots);
    static const oCHashId s_oColour("u_Kcolor");
    std::vector<oCVec4ShaderParam*> vpColours;
    for (std::uint32_t k = 0; k < uSlots; ++k)
    {
        oCVec4ShaderParam* pColour = pOverrides[k].m_oPxParams.AddVec4Param(s_oColour);
        pColour->SetValue(oCVec4(1.0f, 1.0f, 1.0f, 1.0f));
        vpColours.push_back(pColour);
        pObject->m_oOverrides.m_apOverrides[k] = &pOverrides[k];
    }
    // The entry is whole before the attach tells the graph's listeners, so a
    // listener that adds or removes meshes finds the lists in step.
    m_vMeshes.push_back(std::move(pMesh));
    m_vObjects.push_back(pObject);
    m_vLooks.push_back(a_iLook);
    m_vColors.push_back({1.0f, 1.0f, 1.0f, 1.0f});
    m_vSubMeshOverrides.push_back(std::move(pOverrides));
    m_vColorParams.push_back(std::move(vpColours));
    m_vVisible.push_back(1); // on the node while the listeners are told
    m_vpEntries.push_back(std::make_unique<oCLifeAnchor>());
    m_vObjectRefs.emplace_back(pObject);
    const oCLifeAnchor* pEntry = m_vpEntries.back().get();
    const oCLifeGuard oEntry(*pEntry);
    if (m_sName.Length() == 0)
    {
        const oCString sName = a_pGeometry->Ui_GetName();
        m_sName.AssignCStr(sName.Length() ? sName.GetText() : kDefaultMeshName);
    }
    const oCLifeGuard oData(m_oNode.GetLifeAnchor());
    const oCLifeGuard oObject(pObject->GetLifeAnchor());
    // Null: a handler took it off again, or the graph went; what the guards
    // and the object say decides, the node is not touched again here.
    (void)m_oNode.AttachObject(pObject);
    if (!oData.IsAlive() || !oEntry.IsAlive())
        return nullptr; // the data went, or a handler removed the mesh again
    const std::size_t i = IndexOfEntry(pEntry);
    if (!oObject.IsAlive())
    {
        // A handler deleted the object (or built another in its storage):
        // the lists forget it, nothing deletes it again.
        EraseEntry(i);
        return nullptr;
    }
    m_vVisible[i] = pObject->GetNode() == &m_oNode ? 1 : 0;
    return pObject;
}

void oCQ1NodeAdditionnalData::EraseEntry(std::size_t a_uIndex)
{
    const auto iIndex = std::ptrdiff_t(a_uIndex);
    m_vObjects.erase(m_vObjects.begin() + iIndex);
    m_vMeshes[a_uIndex].Release();
    m_vMeshes.erase(m_vMeshes.begin() + iIndex);
    m_vLooks.erase(m_vLooks.begin() + iIndex);
    m_vSubMeshOverrides.erase(m_vSubMeshOverrides.begin() + iIndex);
    m_vVisible.erase(m_vVisible.begin() + iIndex);
    m_vColors.erase(m_vColors.begin() + iIndex);
    m_vColorParams.erase(m_vColorParams.begin() + iIndex);
    m_vpEntries.erase(m_vpEntries.begin() + iIndex);
    m_vObjectRefs.erase(m_vObjectRefs.begin() + iIndex);
}

void oCQ1NodeAdditionnalData::RemoveMesh(oCGeometry* a_pGeometry)
{
    ForgetDeletedObjects();
    const int iIndex = FindMesh(a_pGeometry);
    if (iIndex < 0)
        return;
    oCGraphic3dObject* pObject = m_vObjects[std::size_t(iIndex)];
    pObject->m_oOverrides = oSMaterialOverrideTable();
    if (pObject->GetNode() == &m_oNode)
    {
        // The detach's hooks may move the entry, remove it, delete the
        // object or end the data: the entry is found again by its anchor.
        const oCLifeAnchor* pEntry = m_vpEntries[std::size_t(iIndex)].get();
        const oCLifeGuard oData(m_oNode.GetLifeAnchor());
        const oCLifeGuard oEntry(*pEntry);
        const oCLifeGuard oObject(pObject->GetLifeAnchor());
        (void)m_oNode.DetachObject(pObject); // a teardown goes on
        if (!oData.IsAlive() || !oEntry.IsAlive())
            return; // the data went, or a hook removed the mesh already
        const std::size_t i = IndexOfEntry(pEntry);
        if (oObject.IsAlive())
            delete pObject;
        EraseEntry(i);
        return;
    }
    delete pObject;
    EraseEntry(std::size_t(iIndex));
}

std::size_t oCQ1NodeAdditionnalData::IndexOfEntry(const oCLifeAnchor* a_pEntry) const
{
    std::size_t i = 0;
    while (m_vpEntries[i].get() != a_pEntry)
        ++i;
    return i;
}

void oCQ1NodeAdditionnalData::SetColour(const std::array<float, 4>& a_rColour)
{
    ForgetDeletedObjects();
    for (std::size_t i = 0; i < m_vObjects.size(); ++i)
    {
        m_vColors[i] = a_rColour;
        for (oCVec4ShaderParam* pColour : m_vColorParams[i])
            pColour->SetValue(oCVec4(a_rColour[0], a_rColour[1], a_rColour[2], a_rColour[3]));
    }
}

bool oCQ1NodeAdditionnalData::SetMeshVisible(oCGeometry* a_pGeometry, bool a_bVisible)
{
    ForgetDeletedObjects();
    const int iIndex = FindMesh(a_pGeometry);
    if (iIndex < 0 || bool(m_vVisible[std::size_t(iIndex)]) == a_bVisible || (a_bVisible && m_bTakesNoMesh))
        return true;
    oCGraphic3dObject* pObject = m_vObjects[std::size_t(iIndex)];
    // What a handler did meanwhile decides: the flag says whether the
    // object is on the node (read from the object, the node is not touched).
    // The graph's listeners may remove meshes, add some, delete the object
    // or end the data: the entry is found again by its anchor.
    const oCLifeAnchor* pEntry = m_vpEntries[std::size_t(iIndex)].get();
    const oCLifeGuard oData(m_oNode.GetLifeAnchor());
    const oCLifeGuard oEntry(*pEntry);
    if (a_bVisible)
        (void)m_oNode.AttachObject(pObject);
    else
        (void)m_oNode.DetachObject(pObject);
    if (!oData.IsAlive())
        return false;
    ForgetDeletedObjects();
    if (oEntry.IsAlive()) // else a handler removed the mesh, or deleted its object
        m_vVisible[IndexOfEntry(pEntry)] = pObject->GetNode() == &m_oNode ? 1 : 0;
    return true;
}

void oCQ1NodeAdditionnalData::ApplyOverrideToSubMeshes(oCGraphic3dObject& a_rObject, oCMaterialOverride* a_pOverride)
{
    const oCGeometry* pGeometry = a_rObject.GetGeometry();
    if (!pGeometry)
        return;
    const std::uint32_t uCount = std::min(SubMeshSlots(*pGeometry), MaxMissingMaterialSubMeshes);
    for (std::uint32_t k = 0; k < uCount; ++k)
        a_rObject.m_oOverrides.m_apOverrides[k] = a_pOverride;
}

bool oCQ1NodeAdditionnalData::AddMeshPair(oCGeometry* a_pOriginal, oCGeometry* a_pRemaster, float a_fViewDistance,
                                          oCMaterialOverride* a_pMissingOverride, oCMaterialOverride* a_pExtraOverride)
{
    const oCLifeGuard oData(m_oNode.GetLifeAnchor());
    oCGraphic3dObject* pOriginal = AddMesh(a_pOriginal, 0);
    if (!oData.IsAlive())
        return false;
    if (pOriginal)
        pOriginal->m_fMaxDistance = a_fViewDistance;
    // The remaster's attach tells the graph's listeners too: the original
    // stands after it only while its entry and its object both do.
    std::optional<oCLifeGuard> oOriginalEntry;
    if (pOriginal)
        oOriginalEntry.emplace(*m_vpEntries[std::size_t(FindMesh(a_pOriginal))]);
    const oCTGraphNodeRef<oCGraphic3dObject> oOriginal(pOriginal);
    oCGraphic3dObject* pRemaster = AddMesh(a_pRemaster, 1);
    if (!oData.IsAlive())
        return false;
    if (!oOriginalEntry || !oOriginalEntry->IsAlive() || oOriginal.IsGone())
        pOriginal = nullptr;
    if (pRemaster)
    {
        pRemaster->m_fMaxDistance = a_fViewDistance;
        if (a_pExtraOverride)
            ApplyOverrideToSubMeshes(*pRemaster, a_pExtraOverride);
    }
    else if (pOriginal)
    {
        m_bRemasterMissing = 1;
        if (a_pMissingOverride)
            ApplyOverrideToSubMeshes(*pOriginal, a_pMissingOverride);
    }
    return true;
}
