/*
 * Gives a graph plug its reflected properties, its stored form and its geometry in the editor.
 * Reading checks the stored name by the same rule as the editor's setter, because both end up in
 * generated shader code. The geometry builds up in steps: the position comes from the owner's box
 * and the plug's place in the owner's list, and the anchor shifts that position sideways. The
 * owner and direction therefore have to agree with the list that holds the plug before a position
 * means anything.
 */
#include "Engine/Graphs/oI2dGraphPlug.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oSLogLevel.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Graphs/oC2dGraph.h"

#include <cstdio>

oMETA_CLASS_DEFINE_ABSTRACT(oI2dGraphPlug, oI2dGraphPlug::ClassId, oISerializable, oEMetaRoute::Virtual)

void oI2dGraphPlug::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oI2dGraphPlug;
    // Minor version 1 is the one that added the comment: Serialize reads no comment from a block
    // of version 1.0.
    a_pClass->SetVersion(1, 1);
    oCreateMetaProperty<C>(85234584, oSStringRef("UiGetName/UiSetName"), &C::UiGetName, &C::UiSetName)
        ->SetLabel(oSStringRef("Name"));
    oCreateMetaProperty<C>(85234585, oSStringRef("UiGetComment/UiSetComment"), &C::UiGetComment, &C::UiSetComment)
        ->SetLabel(oSStringRef("Comment"));
    oCreateMetaProperty<C>(85234586, oSStringRef("UiGetTypeName"), &C::UiGetTypeName)->SetLabel(oSStringRef("Type"));
}

void oI2dGraphPlug::AppendLabel(oCTString<char>& a_rOut) const
{
    a_rOut.Append(m_sName);
    a_rOut.AppendChar(' ');
    a_rOut.Append(m_sComment);
}

bool oI2dGraphPlug::IsValidName(const char* a_pText, std::uint32_t a_uLength)
{
    // The length sets the end, not a terminator, so a zero character inside the text is refused
    // like any other outside the set, and length 0 passes.
    for (std::uint32_t i = 0; i < a_uLength; ++i)
    {
        const char c = a_pText[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'))
            return false;
    }
    return true;
}

void oI2dGraphPlug::UiSetName(const oCString& a_rsName)
{
    if (IsValidName(a_rsName.GetText(), a_rsName.Length()))
        m_sName = a_rsName;
}

oI2dGraphPlug::~oI2dGraphPlug() = default;

bool oI2dGraphPlug::Serialize(oISerializer& a_rSerializer)
{
    // The three values go through locals, so a read that breaks off among them leaves the plug's
    // members untouched.
    oISerializable* pOwner = m_pOwner;
    std::uint32_t uDirection = m_uDirection;
    oCString sName = m_sName;
    if (!a_rSerializer.SerializeUInt32(&uDirection, nullptr) || !a_rSerializer.SerializeString(&sName, nullptr) ||
        !a_rSerializer.SerializeReference(&pOwner, nullptr))
        return false;
    if (!a_rSerializer.IsWriting())
    {
        // The name is a parameter name of generated shader code: a stored
        // one holds to the editor's rule, or the file is refused.
        if (!IsValidName(sName.GetText(), sName.Length()))
        {
            char ac[200];
            std::snprintf(ac, sizeof ac,
                          "%sGraph plug: a stored name of %u characters holds one other than 0-9, A-Z, a-z and _: "
                          "the file is refused\n",
                          oSLogLevel::GetLabel(oSLogLevel::Error).GetText(), sName.Length());
            oConsolePrint(ac);
            a_rSerializer.ReturnReference(pOwner);
            return false;
        }
        m_sName = sName;
        // Owner and direction are those of the node list that holds the
        // plug, not what the file says: a node read before the plug has set
        // them already, one read after it sets them then.
        a_rSerializer.ReturnReference(pOwner);
        if (uDirection > Output)
            return false;
        if (!m_pOwner)
            m_uDirection = uDirection;
        // A 1.0 block ends after the owner reference; reading on for a comment would take bytes
        // that belong to whatever follows.
        if (a_rSerializer.GetClassVersion(ClassId).m_uMinor == 0)
            return true;
    }
    return a_rSerializer.SerializeString(&m_sComment, nullptr);
}

bool oI2dGraphPlug::IsOnGraph() const
{
    // A null owner also gives false, so a plug without one is treated as a plug of an ordinary
    // node.
    return dynamic_cast<const oC2dGraph*>(m_pOwner) != nullptr;
}

oCVec2 oI2dGraphPlug::GetPosition() const
{
    if (!m_pOwner)
        return oCVec2(0.0f, 0.0f);
    const oCTVector<oI2dGraphPlug*>& rvpList = IsOutput() ? m_pOwner->GetOutputPlugs() : m_pOwner->GetInputPlugs();
    std::uint32_t uIndex = 0;
    // A plug missing from its owner's list is placed as if it were the first.
    if (!rvpList.Find(const_cast<oI2dGraphPlug*>(this), &uIndex))
        uIndex = 0;
    const oCVec2& v2Position = m_pOwner->GetPosition();
    const oCVec2& v2Size = m_pOwner->GetSize();
    const float fX = IsOutput() ? v2Position.m_fX + v2Size.m_fX + 1.0f : v2Position.m_fX - 1.0f;
    // Two plugs on a node 116 high at y 0 share 100 units: the first gets 1/3 * 100 + 16 = 49.3,
    // the second 2/3 * 100 + 16 = 82.7. The + 1 keeps the divisor above zero.
    const float fY = float(uIndex + 1) / float(rvpList.Count() + 1) * (v2Size.m_fY - 16.0f) + v2Position.m_fY + 16.0f;
    return oCVec2(fX, fY);
}

oCVec2 oI2dGraphPlug::GetAnchor(const oCVec2&) const
{
    oCVec2 v2 = GetPosition();
    // An ordinary node's output compares false with true and moves +6 to the right; a graph's own
    // output compares true with true and moves -6.
    v2.m_fX += (IsOnGraph() == IsOutput() ? -0.5f : 0.5f) * GetSize().m_fX;
    return v2;
}

oCVec2 oI2dGraphPlug::GetTangent(const oCVec2&) const
{
    return oCVec2(IsOnGraph() == IsOutput() ? 200.0f : -200.0f, 0.0f);
}
