#pragma once

#include "Legacy/Core/IKBaseClass.h"

#include <cstdint>

class IKTime;

// A kinematic chain (13, 4; class word 269): bends a run of bones of an
// animated node after its animation has posed them, once a frame. Chains of
// one node are linked through their next link; the node updates them in
// list order after it recomputed its bone matrices.
class IKKinematicsChain : public IKSerializable
{
public:
    static constexpr int Category = 13;
    static constexpr int ClassId = 4;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    int GetClassCategory() const override { return Category; }
    // Slots after the serialisable ones: the bone of a link (-1 for a link
    // the chain does not have) and the frame's update.
    virtual int GetLinkBone(int a_iLink) const = 0;
    virtual void Update(IKTime* a_pTime) = 0;

    IKKinematicsChain* m_pNextChain = nullptr;
};
