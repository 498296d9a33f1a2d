/*
 * Holds one value of nine possible kinds, with m_eTag naming the member that counts. The kinds lie
 * in separate members, so a change of tag leaves the contents of the others in place. The setters
 * here write the tag together with their member, while UpdateSlotFrom keeps the tag and reports
 * whether the value changed. Serialize handles the texture reference but not the texture pointer,
 * so ResolveRefs has to run after a load before m_pTexture reflects what was read.
 */
#include "Engine/Entities/oCEntityValueUnion.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"
#include "Kernel/Math/oMathText.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityValueUnion, oCEntityValueUnion::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCEntityValueUnion::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Entity Value"));
    // Serialize writes by this same constant, so the declared version and the stored layout move
    // together.
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityValueUnion::oCEntityValueUnion(const oCEntityValueUnion& a_rOther) : oISerializable() { CopyFrom(a_rOther); }

oCEntityValueUnion::~oCEntityValueUnion()
{
    // The Texture slot goes before the reference that may hold the same
    // texture; the members then go in reverse order.
    m_pTexture.Release();
    m_oTextureRef.ReleaseResource();
}

// Takes over every member whatever the tag, so values of the inactive kinds survive a copy too.
// The object pointer is copied as an address: both values then refer to the same object.
void oCEntityValueUnion::CopyFrom(const oCEntityValueUnion& a_rOther)
{
    if (&a_rOther == this)
        return;
    m_eTag = a_rOther.m_eTag;
    m_eUnit = a_rOther.m_eUnit;
    m_fFloat = a_rOther.m_fFloat;
    m_iInt = a_rOther.m_iInt;
    m_pEnum = a_rOther.m_pEnum;
    m_bBool = a_rOther.m_bBool;
    m_v3Vec3 = a_rOther.m_v3Vec3;
    m_Color = a_rOther.m_Color;
    m_sString = a_rOther.m_sString;
    m_oSentence = a_rOther.m_oSentence;
    m_sTextCache = a_rOther.m_sTextCache;
    m_oTextureRef = a_rOther.m_oTextureRef;
    m_pTexture = a_rOther.m_pTexture;
    m_v2Vec2 = a_rOther.m_v2Vec2;
    m_pObject = a_rOther.m_pObject;
    m_pObjectMetaClass = a_rOther.m_pObjectMetaClass;
}

void oCEntityValueUnion::SetVec3(const oCVec3& a_v3Value)
{
    m_eTag = oEType::Vec3;
    m_v3Vec3 = a_v3Value;
}

void oCEntityValueUnion::SetColor(const oCColor& a_Value)
{
    m_eTag = oEType::Color;
    m_Color = a_Value;
}

void oCEntityValueUnion::SetString(oSStringRef a_Text)
{
    m_eTag = oEType::String;
    m_sString = a_Text;
}

// Sets the slot alone and leaves m_oTextureRef as it was. A later ResolveRefs replaces this
// texture with the reference's, or with null when the reference is empty.
void oCEntityValueUnion::SetTexture(oCTexture* a_pTexture)
{
    m_eTag = oEType::Texture;
    m_pTexture.Assign(a_pTexture);
}

void oCEntityValueUnion::SetVec2(const oCVec2& a_v2Value)
{
    m_eTag = oEType::Vec2;
    m_v2Vec2 = a_v2Value;
}

void oCEntityValueUnion::SetObjectPointer(void* a_pObject, const oIMetaClass* a_pMetaClass)
{
    m_eTag = oEType::Ptr;
    m_pObject = a_pObject;
    m_pObjectMetaClass = a_pMetaClass;
}

// Compares and copies only the member chosen by this value's own tag; the source's tag is not
// looked at, so the caller must pair values of the same kind. The unit is taken over first and
// does not count as a change: a Float of 2 updated from a 2 in another unit gets the new unit and
// still returns false.
bool oCEntityValueUnion::UpdateSlotFrom(const oCEntityValueUnion& a_rSource)
{
    m_eUnit = a_rSource.m_eUnit;
    const oCEntityValueUnion& s = a_rSource;
    switch (m_eTag)
    {
    case oEType::Float:
        // A NaN on either side is never equal, so it always counts.
        if (s.m_fFloat == m_fFloat)
            return false;
        m_fFloat = s.m_fFloat;
        return true;
    case oEType::Int:
        if (s.m_iInt == m_iInt)
            return false;
        m_iInt = s.m_iInt;
        m_pEnum = s.m_pEnum;
        return true;
    case oEType::Bool:
        if (s.m_bBool == m_bBool)
            return false;
        m_bBool = s.m_bBool;
        return true;
    case oEType::Vec3:
        if (s.m_v3Vec3.m_fX == m_v3Vec3.m_fX && s.m_v3Vec3.m_fY == m_v3Vec3.m_fY && s.m_v3Vec3.m_fZ == m_v3Vec3.m_fZ)
            return false;
        m_v3Vec3 = s.m_v3Vec3;
        return true;
    case oEType::Color:
        if (s.m_Color.m_fR == m_Color.m_fR && s.m_Color.m_fG == m_Color.m_fG && s.m_Color.m_fB == m_Color.m_fB &&
            s.m_Color.m_fA == m_Color.m_fA)
            return false;
        m_Color = s.m_Color;
        return true;
    case oEType::String:
    {
        // Compares the texts as shown, so a sentence that yields the same characters as a plain
        // string counts as equal. On a difference both sources of text are copied, because GetText
        // chooses between them.
        const oCString& rsSource = s.GetText();
        const oCString& rsOwn = GetText();
        if (rsSource.Length() == rsOwn.Length() && oSStringRef(rsSource) == oSStringRef(rsOwn))
            return false;
        m_oSentence = s.m_oSentence;
        m_sString = s.m_sString;
        return true;
    }
    case oEType::Texture:
        // Compares by identity: two texture objects with equal contents still count as a change.
        if (s.m_pTexture.Get() == m_pTexture.Get())
            return false;
        m_pTexture = s.m_pTexture;
        return true;
    case oEType::Vec2:
        if (s.m_v2Vec2.m_fX == m_v2Vec2.m_fX && s.m_v2Vec2.m_fY == m_v2Vec2.m_fY)
            return false;
        m_v2Vec2 = s.m_v2Vec2;
        return true;
    case oEType::Ptr:
        if (s.m_pObject == m_pObject)
            return false;
        m_pObject = s.m_pObject;
        m_pObjectMetaClass = s.m_pObjectMetaClass;
        return true;
    }
    return false;
}

// A non-empty sentence wins over m_sString. Its text goes through m_sTextCache, so the returned
// reference is to a member that the next call may overwrite, and even this const method writes to
// the object.
const oCString& oCEntityValueUnion::GetText() const
{
    if (m_oSentence.IsEmpty())
        return m_sString;
    m_sTextCache = m_oSentence.GetText();
    return m_sTextCache;
}

void oCEntityValueUnion::ToString(oCString& a_rsOut) const
{
    a_rsOut.Reset();
    switch (m_eTag)
    {
    case oEType::Float:
        oFormat(a_rsOut, "{}", m_fFloat);
        return;
    case oEType::Int:
        oFormat(a_rsOut, "{}", m_iInt);
        return;
    case oEType::Bool:
        oFormat(a_rsOut, "{}", m_bBool);
        return;
    case oEType::Vec3:
        oFormat(a_rsOut, "{}", m_v3Vec3);
        return;
    case oEType::Color:
        oFormat(a_rsOut, "({}, {}, {}, {})", m_Color.m_fR, m_Color.m_fG, m_Color.m_fB, m_Color.m_fA);
        return;
    case oEType::String:
        oFormat(a_rsOut, "{}", GetText());
        return;
    case oEType::Texture:
        oFormat(a_rsOut, "{}", static_cast<const void*>(m_pTexture.Get()));
        return;
    case oEType::Vec2:
        oFormat(a_rsOut, "{}", m_v2Vec2);
        return;
    case oEType::Ptr:
        oFormat(a_rsOut, "{}", static_cast<const void*>(m_pObject));
        return;
    }
    // Reached only when the tag is none of the nine kinds.
    a_rsOut = "???";
}

// Rebuilds the texture slot from the reference; an empty reference clears the slot.
void oCEntityValueUnion::ResolveRefs()
{
    m_oSentence.Resolve();
    if (!m_oTextureRef.IsEmpty())
        m_oTextureRef.Resolve();
    m_pTexture.Assign(m_oTextureRef.IsEmpty() ? nullptr : m_oTextureRef.GetResource());
}

void oCEntityValueUnion::ReleaseRefs()
{
    m_oSentence.Release();
    m_pTexture.Release();
    m_oTextureRef.ReleaseResource();
}

// The values are stored whatever the tag, and the order of the calls is the file layout, which
// does not follow the version numbers. A file of minor version 3 yields the texture reference, the
// string and the unit; the Vec2 and the sentence are skipped and keep their present values. A
// failure returns at once, leaving the members read so far changed.
bool oCEntityValueUnion::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;

    // Goes through a local so that m_eTag takes a read number only after the range check.
    std::uint32_t uTag = std::uint32_t(m_eTag);
    // A tag outside the nine types would leave a value no consumer can
    // read; such a file is refused rather than kept.
    if (!a_rSerializer.SerializeUInt32(&uTag, nullptr) || uTag >= TypeCount)
        return false;
    m_eTag = oEType(uTag);
    if (!a_rSerializer.SerializeFloat(&m_fFloat, nullptr) || !a_rSerializer.SerializeInt32(&m_iInt, nullptr) ||
        !a_rSerializer.SerializeBool(&m_bBool, nullptr))
        return false;
    for (float* pf : {&m_v3Vec3.m_fX, &m_v3Vec3.m_fY, &m_v3Vec3.m_fZ, &m_Color.m_fR, &m_Color.m_fG, &m_Color.m_fB,
                      &m_Color.m_fA})
        if (!a_rSerializer.SerializeFloat(pf, nullptr))
            return false;
    if (uMinor >= 2 && !m_oTextureRef.Serialize(a_rSerializer))
        return false;
    if (uMinor >= 1 && !a_rSerializer.SerializeString(&m_sString, nullptr))
        return false;
    if (uMinor >= 5 && (!a_rSerializer.SerializeFloat(&m_v2Vec2.m_fX, nullptr) ||
                        !a_rSerializer.SerializeFloat(&m_v2Vec2.m_fY, nullptr)))
        return false;
    if (uMinor >= 3)
    {
        std::uint32_t uUnit = std::uint32_t(m_eUnit);
        // Ratio is the upper bound, so a unit numbered above it is refused until this check is
        // moved along.
        if (!a_rSerializer.SerializeUInt32(&uUnit, nullptr) || uUnit > std::uint32_t(oSEntityValueUnionDataUnit::Ratio))
            return false;
        m_eUnit = oSEntityValueUnionDataUnit(uUnit);
    }
    if (uMinor >= 4 && !m_oSentence.Serialize(a_rSerializer))
        return false;
    return true;
}
