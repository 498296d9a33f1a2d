#pragma once

#include "Common/Reflection/oIMetaType.h"

// The type of a pointer to another type. Its key is 13 (the native "oPtr"
// class) with the pointer's const bit, then the pointee's key. Its names
// are generated (BuildNames); aspects and adapters are those of "oPtr".
class oCPointerMetaType : public oIMetaType
{
public:
    static constexpr std::uint32_t ClassId = oMetaTypeKeyIds::PointerType;

    explicit oCPointerMetaType(oIMetaType* a_pPointee);

    oEMetaItemKind GetKind() const override { return oEMetaItemKind::PointerType; }
    // 13 with the const bit, then the pointee's components; returns what
    // the pointee's push returned.
    std::uint8_t PushTypeKey(oSMetaTypeKey& a_rKey) override;
    // Pointee name, " const" when const, "*".
    void AppendName(oCTString<char>& a_rOut) override;
    // Pointee label text, " const" when const, "*".
    void AppendLabel(oCTString<char>& a_rOut) override;
    using oIMetaType::AppendLabel;
    using oIMetaType::AppendName;
    // Once, while the name is not yet generated: name "<pointee>[ const]*", label
    // "Pointer to [constant ]<pointee display name>".
    void BuildNames() override;
    // True for the native "oPtr" class, for a pointer to "void", and for a
    // pointer whose pointee this pointee is a kind of.
    bool IsKindOf(oIMetaType* a_pOther) override;
    bool IsSame(oIMetaType* a_pOther) override;
    const oSMetaSizeAlign* GetSizeAlign() override;
    oIMetaAspect* GetDefaultAspect() override;
    oIMetaAdapter* FindAdapter(oIMetaClass* a_pInterface, oIMetaAspect* a_pAspect, bool a_bWithBases) override;
    void* Construct(void* a_pStorage) override;
    void CopyConstruct(void* a_pDestination, const void* a_pSource) override;

    oIMetaType* GetPointee() const { return m_pPointee; }

private:
    oIMetaType* m_pPointee;
};
