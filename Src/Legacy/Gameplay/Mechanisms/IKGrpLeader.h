#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Framework/IKGroup.h"
#include "Legacy/Gameplay/Framework/IKHook.h"

class CSGLeaf;

// A group of hooks with a leader (category 4, class 49; class word 3140,
// abstract): the heroes' group is one. Mechanisms and bonuses ask it who the
// leader is, where he stands, what he stands on and how he moves. The base
// answers none, the shared zero vector and 0.
class IKGrpLeader : public IKGroup<IKHook>
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(4, 49);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGroup<IKHook>::IsKindOf(a_uClassWord);
    }

    // The leader hook and its scene node.
    virtual IKHook* GetLeader() { return nullptr; }
    virtual CSGLeaf* GetLeaderNode() { return nullptr; }
    // World position (the position row of the node's world matrix) and
    // forward axis (its at row).
    virtual const KV3d& GetLeaderPosition() { return ZeroVector(); }
    virtual const KV3d& GetLeaderForward() { return ZeroVector(); }
    // The ground under the leader; none while the leader is busy.
    virtual IKBaseClass* GetLeaderGround() { return nullptr; }
    // Whether the leader is in one of its action states.
    virtual bool IsLeaderInAction() { return false; }
    // Three further scalar answers about the leader, known to the heroes.
    virtual float GetLeaderScalarA() { return 0.0f; }
    virtual float GetLeaderScalarB() { return 0.0f; }
    virtual float GetLeaderScalarC() { return 0.0f; }
    // The factor pushed mechanisms multiply by.
    virtual float GetLeaderStrength() { return 0.0f; }
    virtual float GetLeaderSpeed() { return 0.0f; }
    // A further vector of the leader, known to the heroes.
    virtual const KV3d& GetLeaderVector() { return ZeroVector(); }

    // The one zero vector the base answers.
    static const KV3d& ZeroVector();
};
