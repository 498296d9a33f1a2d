#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>

class oCCamera;
struct oSTime;

// A node of a scene's camera modifier tree: it changes the frame camera
// record after the camera context has computed it. The context owns the
// root (a plain modifier); every other modifier belongs to whoever made it
// and is only referenced from its parents' child lists while it acts.
//
// Once a frame the context updates the root with weight 1: each node moves
// its blend, applies itself with its effective weight (its weight times its
// parent's) when that is above 0, then updates its children in order with
// that weight, dropping those that have faded out (inactive, blend elapsed
// at 0, remove-when-faded set). Parents apply before their children and
// earlier children before later ones.
//
// A modifier's Apply may add, remove or destroy modifiers of the tree: a
// child added during the walk is first updated by the next frame's walk, one
// removed before it is reached is not updated, and a destroyed modifier
// leaves every list that holds it (its destructor takes it out), so no list
// keeps a dangling entry. Owners still take their modifiers out when they
// stop. Copies copy every member, the child entries included, and belong
// to no parent. Main thread only.
class oCCameraModifier
{
    oMETA_CLASS_DECLARE(oCCameraModifier);

public:
    static constexpr std::uint32_t ClassId = 0x069BFE38;
    // Blend times at or below it are cuts.
    static constexpr float CutTime = 1e-7f;

    enum EBlend : std::int32_t
    {
        BlendNone = 0,
        BlendLinear = 1,
        BlendEaseIn = 2,
        BlendEaseOut = 3,
        BlendEaseInOut = 4,
    };

    oCCameraModifier() = default;
    oCCameraModifier(const oCCameraModifier& a_rOther);
    oCCameraModifier& operator=(const oCCameraModifier& a_rOther);
    // Leaves every parent list and forgets its children (never destroys them).
    virtual ~oCCameraModifier();

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassId() const { return ClassId; }
    // Changes the record with the effective weight (above 0). The time is the
    // frame's unscaled time. The base does nothing.
    virtual void Apply(const oSTime& a_rTime, oCCamera& a_rCamera, float a_fWeight);

    // The per-frame step of this node and, below it, its children.
    void Update(const oSTime& a_rTime, oCCamera& a_rCamera, float a_fParentWeight);

    // At the end of the children (no duplicate test: twice applies twice).
    void AddChild(oCCameraModifier* a_pChild);
    // The first entry of the modifier; false when there is none.
    bool RemoveChild(oCCameraModifier* a_pChild);
    bool HasChild(const oCCameraModifier* a_pChild) const;
    std::uint32_t GetChildCount() const { return m_lChildren.Size(); }
    // The children in order (for inspection).
    void GetChildren(oCTVector<oCCameraModifier*>& a_rOut) const;
    // The parents holding it, one entry per list entry.
    std::uint32_t GetParentCount() const { return m_vpParents.Count(); }
    // Out of every parent's list.
    void LeaveParents();

    // Joins the parent and blends in (at once when instant or a cut).
    void Start(oCCameraModifier& a_rParent, bool a_bInstant);
    // Blends out (at once for a cut); the parent drops it once faded.
    void Stop();
    // A new blend time with the blend elapsed scaled to keep its ratio, so a
    // blend out over another time than the blend in starts where it was.
    void SetBlendTimeKeepingRatio(float a_fBlendTime);

    bool m_bActive = true;
    float m_fWeight = 1.0f;
    bool m_bRemoveWhenFaded = true;
    float m_fBlendElapsed = 0.0f; // seconds
    EBlend m_eBlend = BlendNone;
    float m_fBlendTime = 1.0f; // seconds

private:
    void CopyValues(const oCCameraModifier& a_rOther);
    void ForgetChildren();

    oCTReentrantList<oCCameraModifier*> m_lChildren;
    oCTVector<oCCameraModifier*> m_vpParents;
    oCLifeAnchor m_oLife;
};
