#include "Game/World/oCQ1LegacySceneMirror.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/KSceneGameLayer.h"

#include <cassert>

namespace
{
void MirrorCreate(CSGLeaf* a_pLeaf)
{
    oGetQ1LegacySceneMirror().Create(a_pLeaf);
}
void MirrorAttach(CSGBranch* a_pParent, CSGLeaf* a_pLeaf, std::uint8_t a_uBone)
{
    oGetQ1LegacySceneMirror().Attach(a_pParent, a_pLeaf, a_uBone);
}
void MirrorDetach(CSGBranch* a_pParent, CSGLeaf* a_pLeaf)
{
    oGetQ1LegacySceneMirror().Detach(a_pParent, a_pLeaf);
}
void MirrorRelease(CSGLeaf* a_pLeaf)
{
    oGetQ1LegacySceneMirror().Release(a_pLeaf);
}
} // namespace

oCQ1LegacySceneMirror& oGetQ1LegacySceneMirror()
{
    static oCQ1LegacySceneMirror s_oMirror;
    return s_oMirror;
}

oCQ1LegacySceneMirror::~oCQ1LegacySceneMirror()
{
    if (m_bInstalled)
        Uninstall();
}

void oCQ1LegacySceneMirror::Install()
{
    m_oChanges.SetMainThread(std::this_thread::get_id());
    KSceneGameLayer& rScene = KGetSceneGameLayer();
    rScene.m_pfnMirrorCreate = &MirrorCreate;
    rScene.m_pfnMirrorAttach = &MirrorAttach;
    rScene.m_pfnMirrorDetach = &MirrorDetach;
    rScene.m_pfnMirrorRelease = &MirrorRelease;
    m_bInstalled = true;
}

void oCQ1LegacySceneMirror::Uninstall()
{
    KSceneGameLayer& rScene = KGetSceneGameLayer();
    rScene.m_pfnMirrorCreate = nullptr;
    rScene.m_pfnMirrorAttach = nullptr;
    rScene.m_pfnMirrorDetach = nullptr;
    rScene.m_pfnMirrorRelease = nullptr;
    m_oChanges.Clear();
    FreeReleasedData();
    for (oCQ1LeafAdditionnalData* pData : m_oData)
    {
        static_cast<CSGLeaf*>(pData->m_pLegacyNode)->m_pMirror = nullptr;
        delete pData;
    }
    m_oData.clear();
    m_pSceneRoot = nullptr;
    m_bSceneRootSet = false;
    m_bInstalled = false;
}

const CSGLeaf* oCQ1LegacySceneMirror::SceneRoot() const
{
    if (m_bSceneRootSet)
        return m_pSceneRoot;
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    return pPages ? dynamic_cast<const CSGLeaf*>(pPages->GetSceneRoot()) : nullptr;
}

oCQ1LeafAdditionnalData* oCQ1LegacySceneMirror::DataOf(const CSGLeaf* a_pLeaf)
{
    return a_pLeaf ? static_cast<oCQ1LeafAdditionnalData*>(a_pLeaf->m_pMirror) : nullptr;
}

oCQ1LeafAdditionnalData* oCQ1LegacySceneMirror::CreateData(CSGLeaf* a_pLeaf)
{
    assert(m_oChanges.IsMainThread());
    if (oCQ1LeafAdditionnalData* pData = DataOf(a_pLeaf))
        return pData;
    oCQ1LeafAdditionnalData* pData =
        a_pLeaf->IsNode() ? new oCQ1NodeAdditionnalData(a_pLeaf) : new oCQ1LeafAdditionnalData(a_pLeaf);
    a_pLeaf->m_pMirror = pData;
    m_oData.insert(pData);
    return pData;
}

void oCQ1LegacySceneMirror::DestroyData(CSGLeaf* a_pLeaf)
{
    oCQ1LeafAdditionnalData* pData = DataOf(a_pLeaf);
    a_pLeaf->m_pMirror = nullptr;
    if (!pData)
        return;
    m_oData.erase(pData);
    delete pData;
}

void oCQ1LegacySceneMirror::FreeReleasedData()
{
    std::vector<oCQ1LeafAdditionnalData*> vReleased;
    {
        std::lock_guard oLock(m_oReleasedMutex);
        vReleased.swap(m_vReleased);
    }
    for (oCQ1LeafAdditionnalData* pData : vReleased)
    {
        m_oData.erase(pData);
        delete pData;
    }
}

void oCQ1LegacySceneMirror::Create(CSGLeaf* a_pLeaf)
{
    // Off the main thread the data is made at the leaf's first link, which
    // is queued.
    if (a_pLeaf && m_oChanges.IsMainThread() && a_pLeaf != SceneRoot())
        CreateData(a_pLeaf);
}

void oCQ1LegacySceneMirror::Attach(CSGBranch* a_pParent, CSGLeaf* a_pLeaf, std::uint8_t a_uBone)
{
    if (!a_pLeaf)
        return;
    if (m_oChanges.IsMainThread())
        OnChildAdded(a_pParent, a_pLeaf, a_uBone);
    else
        m_oChanges.QueueAddition(a_pParent, a_pLeaf, a_uBone);
}

void oCQ1LegacySceneMirror::Detach(CSGBranch* a_pParent, CSGLeaf* a_pLeaf)
{
    if (!a_pLeaf || m_oChanges.CancelAddition(a_pParent, a_pLeaf))
        return;
    if (m_oChanges.IsMainThread())
        OnChildRemoved(a_pParent, a_pLeaf);
    else
        m_oChanges.QueueRemoval(a_pParent, a_pLeaf);
}

void oCQ1LegacySceneMirror::Release(CSGLeaf* a_pLeaf)
{
    if (!a_pLeaf)
        return;
    m_oChanges.PurgeNode(a_pLeaf);
    if (m_oChanges.IsMainThread())
    {
        DestroyData(a_pLeaf);
        return;
    }
    // The data belongs to the main thread: it leaves the leaf now and goes
    // at the next apply (its engine node may still be linked until then).
    if (oCQ1LeafAdditionnalData* pData = DataOf(a_pLeaf))
    {
        a_pLeaf->m_pMirror = nullptr;
        pData->m_pLegacyNode = nullptr;
        std::lock_guard oLock(m_oReleasedMutex);
        m_vReleased.push_back(pData);
    }
}

void oCQ1LegacySceneMirror::Apply()
{
    assert(m_oChanges.IsMainThread());
    FreeReleasedData();
    m_oChanges.Apply(*this);
}

void oCQ1LegacySceneMirror::OnChildAdded(CSGBranch* a_pParent, CSGLeaf* a_pChild, std::uint8_t a_uBone)
{
    const CSGLeaf* pRoot = SceneRoot();
    const bool bUnderRoot = a_pParent && a_pParent == pRoot;
    oCQ1LeafAdditionnalData* pParentData = nullptr;
    if (a_pParent && !bUnderRoot)
        pParentData = CreateData(a_pParent);
    oCQ1LeafAdditionnalData* pChildData = CreateData(a_pChild);
    pChildData->m_oNode.RemoveFromParent();
    if (pRoot)
    {
        if (bUnderRoot)
            m_oRoot.AddChild(&pChildData->m_oNode);
        else if (pParentData)
            pParentData->m_oNode.AddChild(&pChildData->m_oNode);
    }
    pChildData->m_iBoneIndex = a_uBone;
}

void oCQ1LegacySceneMirror::OnChildRemoved(CSGBranch* a_pParent, CSGLeaf* a_pChild)
{
    const CSGLeaf* pRoot = SceneRoot();
    oCQ1LeafAdditionnalData* pChildData = DataOf(a_pChild);
    if (!pRoot || !pChildData)
        return;
    oI3dGraphNode* pParentNode = nullptr;
    if (a_pParent && a_pParent == pRoot)
        pParentNode = &m_oRoot;
    else if (oCQ1LeafAdditionnalData* pParentData = DataOf(a_pParent))
        pParentNode = &pParentData->m_oNode;
    if (pParentNode && pChildData->m_oNode.GetParent() == pParentNode)
        pParentNode->RemoveChild(&pChildData->m_oNode);
}
