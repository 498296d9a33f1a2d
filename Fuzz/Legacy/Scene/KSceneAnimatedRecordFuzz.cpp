// Animated-node and clone records of arbitrary bytes: the input holds the
// records of an animated node (11, 21), a clone (11, 12), an animated clone
// (11, 22) and a leaf (11, 8), separated by 0xFEFEFEFE words. A level that
// loads is played: an animation is set on the animated node and the frame is
// traversed twice (bone children follow their bones), bone children are
// detached and attached again, the skeleton is saved (the count it writes is
// the node's bone count), and the objects are saved and released; a level
// that fails leaves nothing.
#include "KSceneAnimatedFuzz.h"

#include "Legacy/Core/IKTime.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Tools/LegacyRecords/oGfxAnimRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    KSceneFuzzStartAnimated();
    static GfxAnimation* const s_pAnimation = KSceneFuzzReadAnimation(oGfxSampleAnimation());
    if (!s_pAnimation)
        __builtin_trap();
    std::vector<std::vector<std::uint8_t>> vRecords = KSceneFuzzSplit(a_pData, a_uSize, 4);
    vRecords.resize(4);
    const std::vector<std::uint8_t> vLevel = oBuildLegacyLevelFile(1, 0,
                                                                   {{11, 8, 1, 2, 0, {vRecords[3]}},
                                                                    {11, 12, 1, 2, 0, {vRecords[1]}},
                                                                    {11, 21, 1, 2, 0, {vRecords[0]}},
                                                                    {11, 22, 1, 2, 0, {vRecords[2]}}});
    CKLoadingManager oLoader;
    if (!KSceneFuzzLoad(oLoader, vLevel))
        return 0;
    CKTime oTime;
    oTime.Init(nullptr);
    KSceneFrameCounter() = 7;
    auto* pNode = dynamic_cast<CAnimatedNode*>(oLoader.ResolveObjectRef(oLegacyRef(11, 21)));
    if (pNode)
    {
        pNode->SetAnimationBlended({s_pAnimation, nullptr}, 2, 0.25f, 0.1f);
        for (int i = 0; i < 2; ++i)
            pNode->Traverse(nullptr, &oTime);
        pNode->SetAnimationBlended({s_pAnimation, s_pAnimation}, 1, 0.5f, 0.1f);
        pNode->Traverse(nullptr, &oTime);
        pNode->SetBlendMode(3);
        pNode->m_fBlendElapsed = 0.5f;
        pNode->Traverse(nullptr, &oTime);
        // Bone children leave and come back on bone 0; the last one goes.
        for (int i = 0; i < 4; ++i)
            if (CSGLeaf* pChild = pNode->m_pBoneChildren)
            {
                pNode->DetachFromBone(pChild);
                if (pChild->m_pParent || pChild->m_pNext)
                    __builtin_trap(); // detached leaves hang nowhere
                if (i < 3)
                    pNode->AttachChildToBone(0, pChild);
            }
        CSGLeaf* apMarked[4] = {};
        pNode->CollectMarkedChildren(apMarked, 4);
        KSceneFuzzFile oSkeleton;
        const GfxFrame* pParent = pNode->m_pSkeletonRoot
                                      ? reinterpret_cast<const GfxFrame*>(pNode->m_pSkeletonRoot->m_oObject.m_pParent)
                                      : nullptr;
        if (pNode->SaveSkeleton(&oSkeleton.m_oFile) == 1)
        {
            const std::vector<std::uint8_t> vSaved = oSkeleton.Used();
            std::int32_t iCount = -1;
            if (vSaved.size() >= 4)
                std::memcpy(&iCount, vSaved.data(), 4);
            if (iCount != (pNode->m_pSkeletonRoot ? pNode->GetBoneCount() : 0))
                __builtin_trap();
        }
        // The skeleton hangs where it hung.
        if (pNode->m_pSkeletonRoot
            && reinterpret_cast<const GfxFrame*>(pNode->m_pSkeletonRoot->m_oObject.m_pParent) != pParent)
            __builtin_trap();
    }
    for (std::uint32_t uRef : {oLegacyRef(11, 12), oLegacyRef(11, 22), oLegacyRef(11, 8)})
        if (auto* pLeaf = dynamic_cast<CSGLeaf*>(oLoader.ResolveObjectRef(uRef)))
        {
            pLeaf->Traverse(nullptr, &oTime);
            pLeaf->UpdateWorldMatrix();
            KSceneFuzzFile oOut;
            pLeaf->Save(&oOut.m_oFile, 4);
        }
    return 0;
}
