#pragma once

#include "Common/Reflection/oIMetaField.h"

class oCRecSubject;
class oIMetaType;

// A data member of the object, stored at a byte offset inside an instance of
// the owning class and typed by its value meta type (GetValueType).
// Attributes are saved by the field-by-id serialisation unless their
// registration clears the SavedById flag.
class oIMetaAttribute : public oIMetaField
{
public:
    oIMetaAttribute() : oIMetaField(true, false)
    {
        SetFlag(oEMetaItemFlag::Const, false);
        SetFlag(oEMetaItemFlag::Native, false);
        SetFlag(oEMetaItemFlag::DefaultAspectReady, true);
    }

    oEMetaItemKind GetKind() const override { return oEMetaItemKind::Attribute; }
    // a_rOut refers to the member (or to element a_iIndex of a row of values
    // starting at it) in place, without owning it.
    void GetValue(void* a_pObject, oCVariant& a_rOut, std::int32_t a_iIndex, std::int32_t a_iContext) override;
    // The value at the element's address is destroyed through the value
    // type, then copy-constructed from a_rIn. Typed attributes override this
    // with their type's own assignment.
    void SetValue(void* a_pObject, const oCVariant& a_rIn, std::int32_t a_iIndex, std::int32_t a_iContext) override;

    // Appends the editing subjects of the member of a_pObject, each
    // referring to the member in place (not owned), with context 0, this
    // attribute as displayed and access member and index -1: for a value
    // type that is not a class, one subject under the type's default aspect;
    // for a class, one per distinct aspect of the adapters of the class and
    // its bases, in order of first sight (at most 16), none without adapters.
    virtual void AppendSubjects(void* a_pObject, oCTVector<oCRecSubject>& a_rSubjects);

    std::uint32_t GetOffset() const { return m_uOffset; }
    // The address of the element: 0 and -1 address the member itself, any
    // other index the member plus index times the value type's size.
    void* GetElementAddress(void* a_pObject, std::int32_t a_iIndex) const;

    std::uint32_t m_uOffset = 0;

    // The most aspects AppendSubjects makes subjects for.
    static constexpr std::uint32_t MaxSubjectAspects = 16;
};
