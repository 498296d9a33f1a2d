#pragma once

#include "Common/Reflection/oIMetaType.h"

// The type of a (const) reference to another type, held as one pointer. Its
// key is 20, always const, then the referee's key.
class oCReferenceMetaType : public oIMetaType
{
public:
    static constexpr std::uint32_t ClassId = oMetaTypeKeyIds::ReferenceType;

    explicit oCReferenceMetaType(oIMetaType* a_pReferee);

    oEMetaItemKind GetKind() const override { return oEMetaItemKind::ReferenceType; }
    std::uint8_t PushTypeKey(oSMetaTypeKey& a_rKey) override;
    // Referee text, then "&".
    void AppendName(oCTString<char>& a_rOut) override;
    void AppendLabel(oCTString<char>& a_rOut) override;
    using oIMetaType::AppendLabel;
    using oIMetaType::AppendName;
    // Only another reference type qualifies; then the referees decide.
    bool IsKindOf(oIMetaType* a_pOther) override;
    bool IsSame(oIMetaType* a_pOther) override;
    const oSMetaSizeAlign* GetSizeAlign() override;
    void* Construct(void* a_pStorage) override;
    void CopyConstruct(void* a_pDestination, const void* a_pSource) override;

    oIMetaType* GetReferee() const { return m_pReferee; }

private:
    oIMetaType* m_pReferee;
};
