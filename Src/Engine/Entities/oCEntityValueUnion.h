#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Game/Texts/oCLocalSentence.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oCTResourcePtr.h"

#include <cstdint>

class oCEnumMetaClass;
class oIMetaClass;

// How an editor shows a union's Float slot; the value itself is unchanged.
enum class oSEntityValueUnionDataUnit : std::uint32_t
{
    Default = 0,
    Angle = 1,
    Ratio = 2,
};

// The one value entity components exchange (class 0x0D97F3E3, "Entity
// Value", version 1.5). A tagged record, not an overlay: every slot exists at
// once and the tag says which one is meaningful. Changing the tag leaves the
// other slots as they are, and a consumer reads the slot of the type it
// expects (see UpdateFrom).
//
// The union owns its texts, its sentence and its texture reference; the
// Texture slot holds one count on its texture. The Ptr slot and the Int's
// enumeration are not owned.
//
// Stored form, unnamed values in this order (a reader takes a field only
// when the file's class version has at least the minor given): tag (u32),
// Float, Int (i32, the enumeration is not stored), Bool, Vec3 (x, y, z),
// Color (r, g, b, a), [1.2] texture reference, [1.1] String slot, [1.5] Vec2
// (x, y), [1.3] unit (u32), [1.4] sentence.
class oCEntityValueUnion : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEntityValueUnion);

public:
    static constexpr std::uint32_t ClassId = 0x0D97F3E3;
    static constexpr std::uint16_t VersionMinor = 5;

    enum class oEType : std::uint32_t
    {
        Float = 0,
        Int = 1,
        Bool = 2,
        Vec3 = 3,
        Color = 4,
        String = 5,
        Texture = 6,
        Vec2 = 7,
        Ptr = 8,
    };
    static constexpr std::uint32_t TypeCount = 9;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // A Float 0, unit Default, colour white opaque, empty texts and
    // references.
    oCEntityValueUnion() = default;
    explicit oCEntityValueUnion(float a_fValue) { SetFloat(a_fValue); }
    explicit oCEntityValueUnion(std::int32_t a_iValue) { SetInt(a_iValue); }
    explicit oCEntityValueUnion(bool a_bValue) { SetBool(a_bValue); }
    oCEntityValueUnion(float a_fX, float a_fY, float a_fZ) { SetVec3(oCVec3(a_fX, a_fY, a_fZ)); }
    oCEntityValueUnion(float a_fR, float a_fG, float a_fB, float a_fA) { SetColor(oCColor(a_fR, a_fG, a_fB, a_fA)); }
    explicit oCEntityValueUnion(oSStringRef a_Text) { SetString(a_Text); }
    explicit oCEntityValueUnion(oCTexture* a_pTexture) { SetTexture(a_pTexture); }
    explicit oCEntityValueUnion(const oCTResourceRef<oCTexture>& a_rRef) { SetTexture(a_rRef); }
    oCEntityValueUnion(float a_fX, float a_fY) { SetVec2(oCVec2(a_fX, a_fY)); }
    // Every slot, both texts, the sentence and the references; the Texture
    // slot takes a count of its own.
    oCEntityValueUnion(const oCEntityValueUnion& a_rOther);
    oCEntityValueUnion& operator=(const oCEntityValueUnion& a_rOther)
    {
        CopyFrom(a_rOther);
        return *this;
    }
    ~oCEntityValueUnion() override;
    void CopyFrom(const oCEntityValueUnion& a_rOther);

    // Each setter sets the tag and writes its own slot only (the scalar ones
    // inline: outputs set and send them at every change they carry).
    void SetFloat(float a_fValue)
    {
        m_eTag = oEType::Float;
        m_fFloat = a_fValue;
    }
    void SetInt(std::int32_t a_iValue) { SetEnumInt(a_iValue, nullptr); }
    void SetEnumInt(std::int32_t a_iValue, const oCEnumMetaClass* a_pEnum)
    {
        m_eTag = oEType::Int;
        m_iInt = a_iValue;
        m_pEnum = a_pEnum;
    }
    void SetBool(bool a_bValue)
    {
        m_eTag = oEType::Bool;
        m_bBool = a_bValue;
    }
    void SetVec3(const oCVec3& a_v3Value);
    void SetColor(const oCColor& a_Value);
    // The String slot; the sentence stays as it is.
    void SetString(oSStringRef a_Text);
    void SetTexture(oCTexture* a_pTexture);
    // The reference's resolved resource (null when it holds none).
    void SetTexture(const oCTResourceRef<oCTexture>& a_rRef) { SetTexture(a_rRef.GetResource()); }
    void SetVec2(const oCVec2& a_v2Value);
    void SetObjectPointer(void* a_pObject, const oIMetaClass* a_pMetaClass);
    void SetTag(oEType a_eTag) { m_eTag = a_eTag; }

    // Takes a value from a_rSource and answers whether it changed. The unit
    // is always copied. The slot compared and copied is the one of this
    // value's own tag, which never changes: a Float listener fed an Int
    // reads the source's Float slot. A NaN Float always counts as a change;
    // equal Ints keep their enumeration; Strings compare by GetText; a tag
    // outside the nine types takes nothing and answers false.
    // Floats, the common case, are taken inline.
    bool UpdateFrom(const oCEntityValueUnion& a_rSource)
    {
        if (m_eTag != oEType::Float)
            return UpdateSlotFrom(a_rSource);
        m_eUnit = a_rSource.m_eUnit;
        if (a_rSource.m_fFloat == m_fFloat)
            return false;
        m_fFloat = a_rSource.m_fFloat;
        return true;
    }
    // The String slot while the sentence's reference is empty, else the
    // sentence's text built into the text cache (placeholders when the
    // index is -1 or the table is not loaded).
    const oCString& GetText() const;
    // "{}" of the tag's slot; "???" for a tag outside the nine types.
    void ToString(oCString& a_rsOut) const;

    // Resolves the sentence and the texture reference (when not empty); the
    // Texture slot then holds the reference's resource, null when empty.
    void ResolveRefs();
    // Releases the sentence, the Texture slot and the reference's resource.
    void ReleaseRefs();

    // The first failing step fails; fields read before it keep their new
    // values. A stored tag above 8 or a stored unit above 2 fails the read.
    bool Serialize(oISerializer& a_rSerializer) override;

    oEType GetTag() const { return m_eTag; }
    bool IsFloat() const { return m_eTag == oEType::Float; }
    float AsFloat() const { return m_fFloat; }
    std::int32_t AsInt() const { return m_iInt; }
    const oCEnumMetaClass* GetEnum() const { return m_pEnum; }
    bool AsBool() const { return m_bBool; }
    const oCVec3& AsVec3() const { return m_v3Vec3; }
    const oCColor& AsColor() const { return m_Color; }
    const oCString& AsString() const { return m_sString; }
    oCTexture* AsTexture() const { return m_pTexture.Get(); }
    const oCVec2& AsVec2() const { return m_v2Vec2; }
    void* AsObjectPointer() const { return m_pObject; }
    const oIMetaClass* GetObjectMetaClass() const { return m_pObjectMetaClass; }
    oSEntityValueUnionDataUnit GetUnit() const { return m_eUnit; }
    void SetUnit(oSEntityValueUnionDataUnit a_eUnit) { m_eUnit = a_eUnit; }
    oCLocalSentence& GetSentence() { return m_oSentence; }
    const oCLocalSentence& GetSentence() const { return m_oSentence; }
    oCTResourceRef<oCTexture>& GetTextureRef() { return m_oTextureRef; }

private:
    // UpdateFrom for every tag.
    bool UpdateSlotFrom(const oCEntityValueUnion& a_rSource);

    oEType m_eTag = oEType::Float;
    oSEntityValueUnionDataUnit m_eUnit = oSEntityValueUnionDataUnit::Default;
    float m_fFloat = 0.0f;
    std::int32_t m_iInt = 0;
    const oCEnumMetaClass* m_pEnum = nullptr;
    bool m_bBool = false;
    oCVec3 m_v3Vec3;
    oCColor m_Color;
    oCString m_sString;
    oCLocalSentence m_oSentence;
    mutable oCString m_sTextCache;
    oCTResourceRef<oCTexture> m_oTextureRef;
    oCTResourcePtr<oCTexture> m_pTexture;
    oCVec2 m_v2Vec2;
    void* m_pObject = nullptr;
    const oIMetaClass* m_pObjectMetaClass = nullptr;
};
