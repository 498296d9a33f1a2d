/*
 * Defines small serialisable classes that enrol themselves in one process-wide set, with helpers
 * that start reflection, build a sample graph and destroy what an input leaves behind.
 * Constructors insert the object and destructors erase it, so the set tells which objects are
 * still alive without an owner. An owner takes its inline member or child out of the set as soon
 * as that exists, or the final sweep would destroy it a second time. The harness starts reflection
 * first, creates and loads objects next, and sweeps the set last.
 */
#pragma once

// Serialisable classes of the object-file fuzzers (included by one source
// file per fuzzer). References between objects do not own their targets:
// every instance is listed, and the harness destroys what is left after each
// input, as an application's own owners would.

#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oCExtentUnion.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Threads/oSInitHook.h"

#include <cstdint>
#include <unordered_set>

inline std::unordered_set<oISerializable*>& oFuzzInstances()
{
    // Built on the first call, so the set exists before the first constructor inserts into it.
    static std::unordered_set<oISerializable*> s_oInstances;
    return s_oInstances;
}

class oCFuzzItem : public oISerializable
{
    oMETA_CLASS_DECLARE(oCFuzzItem);

public:
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetVersion(1, 2); }
    oCFuzzItem() { oFuzzInstances().insert(this); }
    oCFuzzItem(const oCFuzzItem&) = delete;
    ~oCFuzzItem() override
    {
        // Erasing a pointer that is not listed does nothing, so this also suits owned children and
        // objects the sweep has already taken out.
        oFuzzInstances().erase(this);
        // Each child's destructor does the same for its own child, so the whole chain goes.
        // m_pPeer is left alone because it is only a reference.
        oDestroySerializable(m_pChild);
    }
    bool NeedsPostLoad() const override { return true; }
    void OnPostLoad(oISerializerPostLoad&) override { ++m_iPostLoads; }

    bool Serialize(oISerializer& s) override
    {
        // When saving, the flag comes from the pointer; when loading, the stored flag replaces it
        // and decides whether a child follows.
        bool bChild = m_pChild != nullptr;
        // The order of these calls is the stored layout, and the first failure ends the chain.
        // m_awc passes its element count, 4, where sizeof would give 8.
        if (!s.SerializeUInt8(&m_u8, "m_u8") || !s.SerializeBool(&m_b, "m_b") || !s.SerializeFloat(&m_f, "m_f") ||
            !s.SerializeUInt64(&m_u64, "m_u64") || !s.SerializeInt64(&m_i64, "m_i64") ||
            !s.SerializeUInt32(&m_u, "m_u") || !s.SerializeInt32(&m_i, "m_i") || !s.SerializeString(&m_s, "m_s") ||
            !s.SerializeWString(&m_ws, "m_ws") || !s.SerializeChars(m_ac, sizeof(m_ac), "m_ac") ||
            !s.SerializeWideChars(m_awc, 4, "m_awc") || !s.SerializeBytes(m_au8, sizeof(m_au8), "m_au8") ||
            !s.SerializeReference(&m_pPeer, "m_pPeer") || !s.SerializeBool(&bChild, "bChild"))
            return false;
        if (bChild)
        {
            if (!s.IsWriting() && !m_pChild)
            {
                // The child is attached before its fields are read, so if that read fails this
                // item's destructor still frees it.
                m_pChild = static_cast<oCFuzzItem*>(oCreateSerializable(GetStaticMetaClass()));
                oFuzzInstances().erase(m_pChild); // owned
            }
            // The null test covers a child that could not be created. SerializeObject then handles
            // the child's own flag, so a chain goes on until an item stores false.
            if (!m_pChild || !s.SerializeObject(m_pChild, "m_pChild"))
                return false;
        }
        // m_iLate belongs to the layout from minor version 2 on. Reading minor 1 into a fresh item
        // leaves it 0, and the next save writes it. StaticClassId is this class's, even when a
        // derived item is being read.
        if (s.IsWriting() || s.GetClassVersion(StaticClassId).m_uMinor >= 2)
            return s.SerializeInt32(&m_iLate, "m_iLate");
        return true;
    }

    uint8_t m_u8 = 0;
    bool m_b = false;
    float m_f = 0.0f;
    uint64_t m_u64 = 0;
    int64_t m_i64 = 0;
    uint32_t m_u = 0;
    int32_t m_i = 0;
    oCString m_s;
    oCWString m_ws;
    char m_ac[8] = {};
    char16_t m_awc[4] = {};
    uint8_t m_au8[40] = {};
    oISerializable* m_pPeer = nullptr;
    oCFuzzItem* m_pChild = nullptr; // owned, inline
    int32_t m_iLate = 0;
    // Not serialised, so it has no effect on the saved bytes that are compared.
    int m_iPostLoads = 0;
};

class oCFuzzRoot : public oISerializable
{
    oMETA_CLASS_DECLARE(oCFuzzRoot);

public:
    oMETA_CLASS_VIRTUALS()
    oCFuzzRoot()
    {
        oFuzzInstances().insert(this);
        // Members are constructed before this body runs, so m_oInline has already listed itself.
        oFuzzInstances().erase(&m_oInline); // a member, owned
    }
    oCFuzzRoot(const oCFuzzRoot&) = delete;
    ~oCFuzzRoot() override { oFuzzInstances().erase(this); }

    bool Serialize(oISerializer& s) override
    {
        // Holds the current length for a save and is overwritten by the stored length in a load.
        uint32_t uCount = m_vpItems.Count();
        if (!s.SerializeInt32(&m_iTag, "m_iTag") || !s.SerializeUInt32(&uCount, "Vector.Length"))
            return false;
        if (!s.IsWriting())
        {
            // Bounds the loop by a limit on the file's count: 4096 is accepted, 4097 refused.
            // Loading appends, so the root must start empty.
            if (uCount > 4096 || m_vpItems.Count() != 0)
                return false;
            for (uint32_t i = 0; i < uCount; ++i)
            {
                oISerializable* p = nullptr;
                if (!s.SerializeReference(&p, "Vector[i]"))
                    return false;
                // A null reference is added too, which keeps the length equal to the stored count.
                m_vpItems.Add(p);
            }
        }
        else
            for (uint32_t i = 0; i < uCount; ++i)
                if (!s.SerializeReference(&m_vpItems[i], "Vector[i]"))
                    return false;
        return s.SerializeObject(&m_oInline, "m_oInline");
    }

    int32_t m_iTag = 0;
    // May name an object more than once or the root itself, so the destructor must not destroy the
    // elements.
    oCTVector<oISerializable*> m_vpItems; // not owned
    oCFuzzItem m_oInline;
};

// Stores the base's fields and then one float. Listing and unlisting come from the base's
// constructor and destructor.
class oCFuzzDerived : public oCFuzzItem
{
    oMETA_CLASS_DECLARE(oCFuzzDerived);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& s) override { return oCFuzzItem::Serialize(s) && s.SerializeFloat(&m_fMore, "m_fMore"); }
    float m_fMore = 0.0f;
};

// The value types that store themselves inside their owner's record.
class oCFuzzShapes : public oISerializable
{
    oMETA_CLASS_DECLARE(oCFuzzShapes);

public:
    oMETA_CLASS_VIRTUALS()
    oCFuzzShapes() { oFuzzInstances().insert(this); }
    oCFuzzShapes(const oCFuzzShapes&) = delete;
    ~oCFuzzShapes() override { oFuzzInstances().erase(this); }
    bool Serialize(oISerializer& s) override { return m_oVolume.SerializeWithTransform(s); }
    oCExtentUnion m_oVolume;
};

oMETA_CLASS_DEFINE_CONCRETE(oCFuzzShapes, 0x7E5A0004, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCFuzzItem, 0x7E5A0001, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCFuzzRoot, 0x7E5A0002, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCFuzzDerived, 0x7E5A0003, oCFuzzItem, oEMetaRoute::Virtual)

// Reflection start-up, once per fuzzing process.
inline void oFuzzStartReflection()
{
    static const bool s_bStarted = []
    {
        // The hooks are sorted before they run. Later calls find the static set and skip both
        // steps.
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bStarted;
}

// Destroys the instances no owner holds any more (references do not own).
inline void oFuzzDestroyLeftovers()
{
    // Takes begin() afresh each round because the destructors change the set too.
    while (!oFuzzInstances().empty())
    {
        oISerializable* p = *oFuzzInstances().begin();
        // An inline item lives inside its owner; its owner goes first.
        oFuzzInstances().erase(p);
        // Any order works, since no destructor here follows m_pPeer or m_vpItems. A root may go
        // before or after the items it refers to.
        oDestroySerializable(p);
    }
}

// A small graph with every field kind, shared and self references, an
// inline chain and a derived item.
inline oCFuzzRoot* oFuzzBuildGraph()
{
    // The objects made here stay listed, and the root does not own its items, so the caller must
    // run oFuzzDestroyLeftovers rather than destroy the root alone.
    auto* pRoot = static_cast<oCFuzzRoot*>(oCreateSerializable(oCFuzzRoot::GetStaticMetaClass()));
    auto* pA = static_cast<oCFuzzItem*>(oCreateSerializable(oCFuzzItem::GetStaticMetaClass()));
    auto* pB = static_cast<oCFuzzDerived*>(oCreateSerializable(oCFuzzDerived::GetStaticMetaClass()));
    pA->m_u8 = 200;
    pA->m_b = true;
    pA->m_f = -1.5f;
    // Needs more than 32 bits, and m_u below is above the largest int32_t, so a narrowed or signed
    // path would change them.
    pA->m_u64 = 1ull << 60;
    pA->m_i64 = -7;
    pA->m_u = 4000000000u;
    pA->m_i = -3;
    // A backslash and a line break, which a text form has to carry unchanged.
    pA->m_s.AssignCStr("a\\b\nc");
    pA->m_ws.AssignWidened(oSStringRef("wide"));
    pA->m_ac[0] = 'x';
    pA->m_awc[0] = u'y';
    pA->m_au8[3] = 9;
    pA->m_pPeer = pB;
    pA->m_pChild = static_cast<oCFuzzItem*>(oCreateSerializable(oCFuzzItem::GetStaticMetaClass()));
    // Owned by pA from here on, as in Serialize.
    oFuzzInstances().erase(pA->m_pChild);
    pB->m_pPeer = pB;
    pB->m_fMore = 2.0f;
    pRoot->m_vpItems.Add(pA);
    pRoot->m_vpItems.Add(pB);
    // The root lists itself, which makes a cycle through the object being saved.
    pRoot->m_vpItems.Add(pRoot);
    auto* pShapes = static_cast<oCFuzzShapes*>(oCreateSerializable(oCFuzzShapes::GetStaticMetaClass()));
    pShapes->m_oVolume.SetCapsule(0.5f, 2.0f);
    pShapes->m_oVolume.m_m4Transform.SetTranslationPart(oCVec3(1, 2, 3));
    pRoot->m_vpItems.Add(pShapes);
    pRoot->m_oInline.m_pPeer = pA;
    return pRoot;
}
