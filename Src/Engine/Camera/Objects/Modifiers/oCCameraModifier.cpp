/*
 * Turns elapsed blend time into weights and passes them down a tree of nodes that do not own each
 * other. Every link is stored on both sides, in the parent's child list and in the child's parent
 * vector, so linking and unlinking must change the two together. Start links a node and Stop
 * leaves it linked; both set flags that the next Update acts on. The parent's walk finally unlinks
 * a child whose fade-out has ended.
 */
#include "Engine/Camera/Objects/Modifiers/oCCameraModifier.h"

#include "Kernel/Time/oSTime.h"
#include "Common/Reflection/oIMetaClass.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_ABSTRACT(oCCameraModifier, oCCameraModifier::ClassId, oCNullClass, oEMetaRoute::Virtual)

    namespace
{
    constexpr float CameraModifierPi = 3.14159265358979f;

    // Maps the elapsed share of a blend to a weight. At a share of 0.5, ease-in gives about 0.29,
    // ease-out about 0.71 and ease-in-out 0.5.
    float CameraModifierCurve(oCCameraModifier::EBlend a_eBlend, float a_fU)
    {
        // Linear leaves before the range tests and the clamp, so its share is passed on unchanged.
        if (a_eBlend == oCCameraModifier::BlendLinear)
            return a_fU;
        // Written as a negation so that a NaN share also gives 0; a plain <= test would let it
        // through.
        if (!(a_fU > 0.0f))
            return 0.0f;
        if (a_fU >= 1.0f)
            return 1.0f;
        float fWeight = a_fU;
        switch (a_eBlend)
        {
        case oCCameraModifier::BlendEaseIn:
            fWeight = 1.0f - std::cos(a_fU * CameraModifierPi * 0.5f);
            break;
        case oCCameraModifier::BlendEaseOut:
            fWeight = std::sin(a_fU * CameraModifierPi * 0.5f);
            break;
        case oCCameraModifier::BlendEaseInOut:
            fWeight = (1.0f - std::cos(a_fU * CameraModifierPi)) * 0.5f;
            break;
        default:
            break;
        }
        return std::clamp(fWeight, 0.0f, 1.0f);
    }
} // namespace

oCCameraModifier::oCCameraModifier(const oCCameraModifier& a_rOther)
{
    CopyValues(a_rOther);
}

oCCameraModifier& oCCameraModifier::operator=(const oCCameraModifier& a_rOther)
{
    if (this != &a_rOther)
        CopyValues(a_rOther);
    return *this;
}

oCCameraModifier::~oCCameraModifier()
{
    LeaveParents();
    ForgetChildren();
}

void oCCameraModifier::LeaveParents()
{
    while (!m_vpParents.IsEmpty())
    {
        // Taken from the back, one entry per pass: a parent holding this node twice is listed
        // twice and loses one child entry each time.
        oCCameraModifier* pParent = m_vpParents[m_vpParents.Count() - 1];
        m_vpParents.RemoveAt(m_vpParents.Count() - 1);
        pParent->m_lChildren.Remove(this);
    }
}

void oCCameraModifier::CopyValues(const oCCameraModifier& a_rOther)
{
    m_bActive = a_rOther.m_bActive;
    m_fWeight = a_rOther.m_fWeight;
    m_bRemoveWhenFaded = a_rOther.m_bRemoveWhenFaded;
    m_fBlendElapsed = a_rOther.m_fBlendElapsed;
    m_eBlend = a_rOther.m_eBlend;
    m_fBlendTime = a_rOther.m_fBlendTime;
    oCTVector<oCCameraModifier*> vpChildren;
    // The source's children are collected first; AddChild then also enters this node among each
    // child's parents, which copying the list alone would not do.
    a_rOther.GetChildren(vpChildren);
    ForgetChildren();
    for (oCCameraModifier* pChild : vpChildren)
        AddChild(pChild);
}

void oCCameraModifier::ForgetChildren()
{
    // Every entry, those added during a running walk of this list included
    // (a walk does not visit them): a child added in the walk that then
    // destroys this node must not keep this node among its parents.
    oCTVector<oCCameraModifier*> vpChildren;
    GetChildren(vpChildren);
    for (oCCameraModifier* pChild : vpChildren)
        pChild->m_vpParents.Remove(this);
    m_lChildren.Clear();
}

void oCCameraModifier::Apply(const oSTime&, oCCamera&, float)
{
}

void oCCameraModifier::Update(const oSTime& a_rTime, oCCamera& a_rCamera, float a_fParentWeight)
{
    // 1. The blend.
    if (m_fBlendTime > CutTime && m_eBlend != BlendNone)
    {
        // A non-finite step counts as no time, so one bad frame does not spoil the blend.
        const float fDelta = std::isfinite(a_rTime.m_fDelta) ? a_rTime.m_fDelta : 0.0f;
        if (!std::isfinite(m_fBlendElapsed))
            m_fBlendElapsed = 0.0f;
        if (m_bActive)
        {
            if (m_fBlendElapsed < m_fBlendTime)
                m_fBlendElapsed += fDelta;
            // With a blend time of 2, elapsed 1.9 and a step of 0.2, the sum 2.1 is cut to 2 and
            // the share is 1.
            m_fBlendElapsed = std::min(m_fBlendElapsed, m_fBlendTime);
        }
        else
        {
            if (m_fBlendElapsed > 0.0f)
                m_fBlendElapsed -= fDelta;
            m_fBlendElapsed = std::max(m_fBlendElapsed, 0.0f);
        }
        // Overwrites the weight on each update; without a blend, or with a cut time, the weight
        // already stored stays in force.
        m_fWeight = CameraModifierCurve(m_eBlend, m_fBlendElapsed / m_fBlendTime);
    }
    // 2, 3. This node. A leaf stands on nothing after its Apply (the common
    // case: most modifiers have no children), so it needs no guard.
    const float fWeight = m_fWeight * a_fParentWeight;
    if (m_lChildren.IsEmpty())
    {
        if (fWeight > 0.0f)
            Apply(a_rTime, a_rCamera, fWeight);
        return;
    }
    // Apply or a child may destroy this node, so its members are touched after such a call only
    // once the guard has answered.
    const oCLifeGuard oAlive(m_oLife);
    if (fWeight > 0.0f)
    {
        Apply(a_rTime, a_rCamera, fWeight);
        if (!oAlive.IsAlive())
            return;
    }
    // 4. The children, with this node's weight even at 0 (their blends go on).
    // The walk ends the update: a child that destroyed this node leaves
    // nothing to do (the answer is false then).
    (void)m_lChildren.ForEach(
        [&](oCCameraModifier* a_pChild)
        {
            // Taken before the child's Update, which may destroy the child; its flags are read
            // afterwards only if it still lives.
            const oCLifeGuard oChildAlive(a_pChild->m_oLife);
            a_pChild->Update(a_rTime, a_rCamera, fWeight);
            if (!oAlive.IsAlive())
                return false;
            // The elapsed time decides, not the weight: a child at weight 0 that is still active
            // stays linked.
            if (oChildAlive.IsAlive() && a_pChild->m_bRemoveWhenFaded && !a_pChild->m_bActive &&
                !(a_pChild->m_fBlendElapsed > 0.0f))
                RemoveChild(a_pChild);
            return true;
        });
}

void oCCameraModifier::AddChild(oCCameraModifier* a_pChild)
{
    if (a_pChild == nullptr)
        return;
    m_lChildren.Add(a_pChild);
    a_pChild->m_vpParents.Add(this);
}

bool oCCameraModifier::RemoveChild(oCCameraModifier* a_pChild)
{
    // The parent entry below is removed only when a list entry really went, which keeps both sides
    // equal in number.
    if (a_pChild == nullptr || !m_lChildren.Remove(a_pChild))
        return false;
    a_pChild->m_vpParents.Remove(this);
    return true;
}

bool oCCameraModifier::HasChild(const oCCameraModifier* a_pChild) const
{
    return m_lChildren.Contains(const_cast<oCCameraModifier*>(a_pChild));
}

void oCCameraModifier::GetChildren(oCTVector<oCCameraModifier*>& a_rOut) const
{
    a_rOut.Clear();
    // A copy of the list is never walked, so walking it changes nothing.
    oCTReentrantList<oCCameraModifier*> lCopy(m_lChildren);
    // The copy calls nothing out: it cannot go.
    (void)lCopy.ForEach([&](oCCameraModifier* a_pChild) { a_rOut.Add(a_pChild); });
}

void oCCameraModifier::Start(oCCameraModifier& a_rParent, bool a_bInstant)
{
    a_rParent.AddChild(this);
    m_bActive = true;
    m_bRemoveWhenFaded = false;
    // A blended start keeps the elapsed time, so a node restarted halfway through its fade-out
    // rises again from there.
    if (a_bInstant || !(m_fBlendTime > CutTime))
    {
        m_fBlendElapsed = m_fBlendTime;
        m_fWeight = 1.0f;
    }
}

void oCCameraModifier::Stop()
{
    m_bActive = false;
    m_bRemoveWhenFaded = true;
    if (!(m_fBlendTime > CutTime))
    {
        // Update skips the blend for a cut, so the faded state is written here for the parent's
        // next walk to find.
        m_fBlendElapsed = 0.0f;
        m_fWeight = 0.0f;
    }
}

void oCCameraModifier::SetBlendTimeKeepingRatio(float a_fBlendTime)
{
    // A cut has no share to keep, so the active flag stands for fully in or fully out.
    const float fRatio = m_fBlendTime > CutTime ? std::clamp(m_fBlendElapsed / m_fBlendTime, 0.0f, 1.0f)
                                                : (m_bActive ? 1.0f : 0.0f);
    m_fBlendTime = a_fBlendTime;
    // Elapsed 1 of 2 seconds is a ratio of 0.5; with a new time of 4 the elapsed time becomes 2.
    m_fBlendElapsed = a_fBlendTime > CutTime && std::isfinite(fRatio) ? fRatio * a_fBlendTime : 0.0f;
}
