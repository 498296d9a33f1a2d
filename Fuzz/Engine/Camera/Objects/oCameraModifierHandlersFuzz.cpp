// Hostile modifiers of a camera modifier tree: the bytes choose a sequence of
// operations on six modifiers (link a child under a parent, unlink, start,
// stop, destroy, rebuild in the same storage, run a frame's update from the
// root) and, for each Apply, what the modifier does (nothing, leave its
// parents, remove another, add one under another, destroy itself, destroy
// another, destroy the root, start or stop another, update the tree again).
// Children hang only under modifiers of a lower index, so the tree has no
// cycle. Nothing freed may be touched, and a modifier never applies after
// it was destroyed (its storage is poisoned by the sanitizer).
#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/Objects/Modifiers/oCCameraModifier.h"
#include "Engine/Camera/oCCamera.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define oFUZZ_POISON(p, n) __asan_poison_memory_region((p), (n))
#define oFUZZ_UNPOISON(p, n) __asan_unpoison_memory_region((p), (n))
#endif
#endif
#ifndef oFUZZ_POISON
#define oFUZZ_POISON(p, n) ((void)(p), (void)(n))
#define oFUZZ_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace
{
constexpr int ModifierCount = 6; // 0 is the root

struct oSModifierWorld;

class oCFuzzModifier : public oCCameraModifier
{
public:
    oCFuzzModifier(oSModifierWorld* a_pWorld, int a_iIndex) : m_pWorld(a_pWorld), m_iIndex(a_iIndex) {}
    void Apply(const oSTime& a_rTime, oCCamera& a_rCamera, float a_fWeight) override;

    oSModifierWorld* m_pWorld;
    int m_iIndex;
};

struct oSModifierWorld
{
    const std::uint8_t* m_pBytes = nullptr;
    std::size_t m_uLeft = 0;
    int m_iDepth = 0;
    int m_iApplies = 0;
    oCCamera m_oCamera;
    // Storage kept for each slot, so that a rebuilt modifier takes the
    // destroyed one's address.
    alignas(oCFuzzModifier) unsigned char m_aacStorage[ModifierCount][sizeof(oCFuzzModifier)];
    oCFuzzModifier* m_apModifiers[ModifierCount] = {};

    std::uint8_t Next()
    {
        if (m_uLeft == 0)
            return 0;
        --m_uLeft;
        return *m_pBytes++;
    }
    oCFuzzModifier* Build(int a_i)
    {
        if (!m_apModifiers[a_i])
        {
            oFUZZ_UNPOISON(m_aacStorage[a_i], sizeof(oCFuzzModifier));
            m_apModifiers[a_i] = new (m_aacStorage[a_i]) oCFuzzModifier(this, a_i);
            m_apModifiers[a_i]->m_bRemoveWhenFaded = (a_i & 1) != 0;
            m_apModifiers[a_i]->m_eBlend = oCCameraModifier::EBlend(a_i % 5);
            m_apModifiers[a_i]->m_fBlendTime = 0.05f * float(a_i);
        }
        return m_apModifiers[a_i];
    }
    void Destroy(int a_i)
    {
        if (oCFuzzModifier* p = m_apModifiers[a_i])
        {
            m_apModifiers[a_i] = nullptr;
            p->~oCFuzzModifier();
            // A destroyed modifier's storage reads as freed until rebuilt.
            oFUZZ_POISON(m_aacStorage[a_i], sizeof(oCFuzzModifier));
        }
    }
    // A parent of a lower index than the child: no cycle.
    void Link(int a_iParent, int a_iChild)
    {
        if (a_iParent >= a_iChild || !m_apModifiers[a_iParent] || !m_apModifiers[a_iChild])
            return;
        m_apModifiers[a_iParent]->AddChild(m_apModifiers[a_iChild]);
    }
    void Unlink(int a_iParent, int a_iChild)
    {
        if (m_apModifiers[a_iParent] && m_apModifiers[a_iChild])
            (void)m_apModifiers[a_iParent]->RemoveChild(m_apModifiers[a_iChild]);
    }
    void Start(int a_iParent, int a_iChild, bool a_bInstant)
    {
        if (a_iParent >= a_iChild || !m_apModifiers[a_iParent] || !m_apModifiers[a_iChild])
            return;
        m_apModifiers[a_iChild]->Start(*m_apModifiers[a_iParent], a_bInstant);
    }
    void Update()
    {
        if (!m_apModifiers[0] || m_iDepth >= 3)
            return;
        ++m_iDepth;
        m_apModifiers[0]->Update(oSTime{0.02f, 0.0f}, m_oCamera, 1.0f);
        --m_iDepth;
    }
    void Act(oCFuzzModifier& a_rModifier)
    {
        if (++m_iApplies > 512)
            return;
        const std::uint8_t uAct = Next();
        const int iOther = (uAct >> 4) % ModifierCount;
        const int iSelf = a_rModifier.m_iIndex;
        switch (uAct & 15)
        {
        case 0: break;
        case 1: a_rModifier.LeaveParents(); break;
        case 2: Unlink(iOther, iSelf); break;
        case 3: Unlink(iSelf, iOther); break;
        case 4: Link(iSelf, iOther); break;
        case 5: Link(iOther, iSelf); break;
        case 6: Destroy(iSelf); return;
        case 7: Destroy(iOther); break;
        case 8: Destroy(0); break;
        case 9:
            // Destroyed and built again in the same storage, then linked
            // where it was asked: another modifier at the same address.
            Destroy(iOther);
            Build(iOther);
            Link(iOther == 0 ? 0 : iOther - 1, iOther);
            break;
        case 10:
            if (m_apModifiers[iOther])
                m_apModifiers[iOther]->Stop();
            break;
        case 11: Start(iSelf < iOther ? iSelf : iOther, iSelf < iOther ? iOther : iSelf, (uAct & 16) != 0); break;
        case 12: Update(); break;
        case 13: a_rModifier.m_bActive = false; break;
        default: break;
        }
    }
    ~oSModifierWorld()
    {
        for (int i = 0; i < ModifierCount; ++i)
        {
            Destroy(i);
            oFUZZ_UNPOISON(m_aacStorage[i], sizeof(oCFuzzModifier));
        }
    }
};

void oCFuzzModifier::Apply(const oSTime&, oCCamera&, float a_fWeight)
{
    // A destroyed modifier never applies: its storage would be garbage (and
    // poisoned) here.
    if (m_pWorld->m_apModifiers[m_iIndex] != this || !(a_fWeight > 0.0f))
        __builtin_trap();
    m_pWorld->Act(*this);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    oSModifierWorld oW;
    oW.m_pBytes = a_pData;
    oW.m_uLeft = a_uSize > 4096 ? 4096 : a_uSize;
    for (int i = 0; i < ModifierCount; ++i)
        oW.Build(i);
    for (int i = 1; i < ModifierCount; ++i)
        oW.Link(i / 2, i);
    for (int iOps = 0; iOps < 256 && oW.m_uLeft != 0; ++iOps)
    {
        const std::uint8_t uOp = oW.Next();
        const int iA = (uOp >> 3) % ModifierCount;
        const int iB = (iA + 1 + (oW.Next() % (ModifierCount - 1))) % ModifierCount;
        oW.m_iApplies = 0;
        switch (uOp & 7)
        {
        case 0:
        case 1: oW.Update(); break;
        case 2: oW.Link(iA < iB ? iA : iB, iA < iB ? iB : iA); break;
        case 3: oW.Unlink(iA, iB); break;
        case 4: oW.Start(iA < iB ? iA : iB, iA < iB ? iB : iA, (uOp & 64) != 0); break;
        case 5:
            if (oW.m_apModifiers[iA])
                oW.m_apModifiers[iA]->Stop();
            break;
        case 6: oW.Destroy(iA); break;
        case 7: oW.Build(iA); break;
        }
    }
    return 0;
}
