/*
 * Keeps the plug lists of a graph node consistent while plugs are attached, moved, copied, loaded
 * and destroyed. Attaching and copying go through AttachPlug, which sets direction and owner; a
 * load fills the lists directly, so AdoptPlugs sets both afterwards. Serialize replaces the plugs
 * first, then checks position and size before storing them, and reads the trailing strings by
 * class version. A refused load therefore returns false but may leave the node partly changed.
 */
#include "Engine/Graphs/oI2dGraphNode.h"

#include "Engine/Graphs/oI2dGraphPlug.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oSLogLevel.h"
#include "Kernel/Math/oContainerElements.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

oMETA_CLASS_DEFINE_ABSTRACT(oI2dGraphNode, oI2dGraphNode::ClassId, oISerializable, oEMetaRoute::Virtual)
// The plug lists as the editor reaches them.
oMETA_COLLECTION_DEFINE(oI2dGraphPlug*)

void oI2dGraphNode::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oI2dGraphNode;
    // The minor version decides which trailing strings Serialize expects, and its writing branch
    // uses the same 2; change both together.
    a_pClass->SetVersion(1, 2);
    oCreateMetaAttribute<oCString, C>(85234508, oSStringRef("m_sName"), oMETA_OFFSETOF(C, m_sName))
        ->SetLabel(oSStringRef("Display name"));
    oCreateMetaAttribute<oCTVector<oI2dGraphPlug*>, C>(85234509, oSStringRef("m_vpPlugsIn"),
                                                       oMETA_OFFSETOF(C, m_vpPlugsIn))
        ->SetLabel(oSStringRef("Plugs in"));
    oOpenMetaCategory(oSStringRef("[TITLE]Documentation"));
    oCreateMetaProperty<C>(323195600, oSStringRef("GetDocLink/SetDocLink"), &C::GetDocLink, &C::SetDocLink)
        ->SetLabel(oSStringRef("Node documentation"));
}

oISerializable* oI2dGraphNode::CopyObject(const oISerializable* a_pSource)
{
    if (!a_pSource)
        return nullptr;
    oIMetaClass* pClass = a_pSource->GetMetaClass();
    if (!oIsCreatableSerializableClass(pClass))
        return nullptr;
    // Serialisable objects start with their oISerializable part.
    return static_cast<oISerializable*>(pClass->Clone(a_pSource));
}

oI2dGraphNode::oI2dGraphNode(const oI2dGraphNode& a_rSource)
    : oISerializable(a_rSource), m_sName(a_rSource.m_sName), m_sHeader(a_rSource.m_sHeader),
      m_sCategory(a_rSource.m_sCategory), m_v2Position(a_rSource.m_v2Position), m_v2Size(a_rSource.m_v2Size),
      m_sDocLink(a_rSource.m_sDocLink)
{
    // A plug whose class cannot be cloned is left out, so later plugs move down one index. The
    // null name keeps the name the clone already has.
    for (const oI2dGraphPlug* pPlug : a_rSource.m_vpPlugsIn)
        if (oISerializable* pCopy = CopyObject(pPlug))
            AttachPlug(m_vpPlugsIn, oI2dGraphPlug::Input, static_cast<oI2dGraphPlug*>(pCopy), nullptr);
    for (const oI2dGraphPlug* pPlug : a_rSource.m_vpPlugsOut)
        if (oISerializable* pCopy = CopyObject(pPlug))
            AttachPlug(m_vpPlugsOut, oI2dGraphPlug::Output, static_cast<oI2dGraphPlug*>(pCopy), nullptr);
}

oI2dGraphNode::~oI2dGraphNode()
{
    ClearPlugs();
}

void oI2dGraphNode::ClearPlugs()
{
    // Both lists hold dangling pointers until the Clear calls below, so nothing may walk them in
    // between.
    for (oI2dGraphPlug* pPlug : m_vpPlugsIn)
        oDestroySerializable(pPlug);
    for (oI2dGraphPlug* pPlug : m_vpPlugsOut)
        oDestroySerializable(pPlug);
    m_vpPlugsIn.Clear();
    m_vpPlugsOut.Clear();
}

bool oI2dGraphNode::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // A load replaces the plugs: those already held are destroyed here, before the read refills
    // the lists.
    if (!bWriting)
        ClearPlugs();
    // When the input list fails, the output list is not read at all.
    bool bPlugs = oTSerializeOwnedVector(a_rSerializer, m_vpPlugsIn, nullptr) &&
                  oTSerializeOwnedVector(a_rSerializer, m_vpPlugsOut, nullptr);
    if (!bWriting)
    {
        // Runs even after a failed read, so the plugs that did arrive still get their owner and
        // direction.
        AdoptPlugs();
        // A node never lists a missing plug (attaching takes one): a stored
        // null is damage, and every walk of the lists reads each plug.
        if (bPlugs && (m_vpPlugsIn.Find(nullptr) || m_vpPlugsOut.Find(nullptr)))
        {
            char ac[120];
            std::snprintf(ac, sizeof ac, "%sGraph node: a stored plug list names no plug: the file is refused\n",
                          oSLogLevel::GetLabel(oSLogLevel::Error).GetText());
            oConsolePrint(ac);
            bPlugs = false;
            // Nor does the node the refused read leaves.
            while (m_vpPlugsIn.Remove(nullptr) || m_vpPlugsOut.Remove(nullptr))
            {
            }
        }
    }
    // Read into locals, so a refused value never reaches the members.
    oCVec2 v2Position = m_v2Position;
    oCVec2 v2Size = m_v2Size;
    if (!bPlugs || !oSerializeVec2(a_rSerializer, v2Position) || !oSerializeVec2(a_rSerializer, v2Size))
        return false;
    if (!bWriting)
    {
        if (!IsPlaceable(v2Position) || !IsPlaceable(v2Size))
        {
            char ac[160];
            std::snprintf(ac, sizeof ac,
                          "%sGraph node: a stored position or size is not finite or beyond %g: the file is refused\n",
                          oSLogLevel::GetLabel(oSLogLevel::Error).GetText(), double(MaxCoordinate));
            oConsolePrint(ac);
            return false;
        }
        m_v2Position = v2Position;
        m_v2Size = v2Size;
    }
    if (!a_rSerializer.SerializeString(&m_sName, nullptr))
        return false;
    // Writing always uses the newest layout; reading follows the version stored with the data.
    const std::uint32_t uMinor = bWriting ? 2 : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // Version 1.0 data yields the name and a dropped string, 1.1 the name alone, 1.2 the name and
    // the link.
    if (uMinor == 0)
    {
        oCString sDropped;
        if (!a_rSerializer.SerializeString(&sDropped, nullptr))
            return false;
    }
    // Older data ends here, and m_sDocLink keeps the value it had.
    if (uMinor < 2)
        return true;
    return a_rSerializer.SerializeString(&m_sDocLink, nullptr);
}

bool oI2dGraphNode::IsPlaceable(const oCVec2& a_v2)
{
    // A comparison with NaN is false and infinity exceeds the limit, so both are rejected without
    // a separate test; exactly MaxCoordinate passes.
    return std::fabs(a_v2.m_fX) <= MaxCoordinate && std::fabs(a_v2.m_fY) <= MaxCoordinate;
}

oCVec2 oI2dGraphNode::Placed(const oCVec2& a_v2)
{
    // Only NaN differs from itself, and clamp would not replace it, hence the test first. (2e7,
    // NaN) becomes (1e7, 0), and an infinity becomes the limit of its sign.
    const auto Held = [](float a_f) { return a_f == a_f ? std::clamp(a_f, -MaxCoordinate, MaxCoordinate) : 0.0f; };
    return oCVec2(Held(a_v2.m_fX), Held(a_v2.m_fY));
}

// Skips null entries because Serialize calls it before it looks for them.
void oI2dGraphNode::AdoptPlugs()
{
    for (oI2dGraphPlug* pPlug : m_vpPlugsIn)
        if (pPlug)
        {
            pPlug->m_uDirection = oI2dGraphPlug::Input;
            pPlug->m_pOwner = this;
        }
    for (oI2dGraphPlug* pPlug : m_vpPlugsOut)
        if (pPlug)
        {
            pPlug->m_uDirection = oI2dGraphPlug::Output;
            pPlug->m_pOwner = this;
        }
}

oI2dGraphPlug* oI2dGraphNode::AttachPlug(oCTVector<oI2dGraphPlug*>& a_rvpList, std::uint32_t a_uDirection,
                                         oI2dGraphPlug* a_pPlug, const char* a_pName)
{
    // Refusing null here keeps the lists free of empty entries, which the walks over them rely on.
    if (!a_pPlug)
        return nullptr;
    // The plug must not be in a list already: ClearPlugs destroys each entry, so one listed twice
    // would be destroyed twice.
    a_rvpList.Add(a_pPlug);
    a_pPlug->m_uDirection = a_uDirection;
    a_pPlug->m_pOwner = this;
    if (a_pName)
        a_pPlug->m_sName.AssignCStr(a_pName);
    return a_pPlug;
}

oI2dGraphPlug* oI2dGraphNode::AttachInputPlug(oI2dGraphPlug* a_pPlug, const char* a_pName)
{
    return AttachPlug(m_vpPlugsIn, oI2dGraphPlug::Input, a_pPlug, a_pName);
}

oI2dGraphPlug* oI2dGraphNode::AttachOutputPlug(oI2dGraphPlug* a_pPlug, const char* a_pName)
{
    return AttachPlug(m_vpPlugsOut, oI2dGraphPlug::Output, a_pPlug, a_pName);
}

bool oI2dGraphNode::RemovePlug(oI2dGraphPlug* a_pPlug)
{
    std::uint32_t uIndex = 0;
    // The plug keeps its old owner pointer and direction, and the caller becomes responsible for
    // destroying it. OnPlugsChanged is not called.
    if (m_vpPlugsIn.Find(a_pPlug, &uIndex))
    {
        m_vpPlugsIn.RemoveAt(uIndex);
        return true;
    }
    if (m_vpPlugsOut.Find(a_pPlug, &uIndex))
    {
        m_vpPlugsOut.RemoveAt(uIndex);
        return true;
    }
    return false;
}

bool oI2dGraphNode::MovePlug(oI2dGraphPlug* a_pPlug, bool a_bDown)
{
    for (oCTVector<oI2dGraphPlug*>* pList : {&m_vpPlugsIn, &m_vpPlugsOut})
    {
        std::uint32_t uIndex = 0;
        if (!pList->Find(a_pPlug, &uIndex))
            continue;
        // In a list of three, index 2 cannot go down and index 0 cannot go up; the test also keeps
        // the unsigned uIndex - 1 below from wrapping.
        if (a_bDown ? uIndex + 1 >= pList->Count() : uIndex == 0)
            return false;
        // The swap changes the plugs' indices, which shader code that names plugs by place depends
        // on; the notification follows so that an override sees the new order.
        pList->Swap(uIndex, a_bDown ? uIndex + 1 : uIndex - 1);
        OnPlugsChanged();
        return true;
    }
    return false;
}

bool oI2dGraphNode::MovePlugDown(oI2dGraphPlug* a_pPlug)
{
    return MovePlug(a_pPlug, true);
}

bool oI2dGraphNode::MovePlugUp(oI2dGraphPlug* a_pPlug)
{
    return MovePlug(a_pPlug, false);
}
