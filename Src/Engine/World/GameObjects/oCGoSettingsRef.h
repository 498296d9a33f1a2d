#pragma once

#include "Common/Files/oISerializable.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

class oCGoComponent;

// A component's reference to a settings resource, as files of component
// versions 1 and 2 stored it. Read and dropped: nothing uses it any more.
class oCGoSettingsRef : public oISerializable
{
public:
    explicit oCGoSettingsRef(oCGoComponent* a_pComponent = nullptr) : m_pComponent(a_pComponent) {}
    // Copies the reference, not the component.
    oCGoSettingsRef(const oCGoSettingsRef& a_rOther) : oISerializable(a_rOther), m_oReference(a_rOther.m_oReference) {}
    oCGoSettingsRef& operator=(const oCGoSettingsRef&) = delete;

    // With the object-data option off nothing; writing: the reference;
    // reading: a reference read into a temporary and dropped.
    bool Serialize(oISerializer& a_rSerializer) override;

    oCGoComponent* GetComponent() const { return m_pComponent; }
    const oCResourceRef& GetReference() const { return m_oReference; }

private:
    std::uint32_t m_auWords[2] = {0, 0};
    oCGoComponent* m_pComponent = nullptr;
    oCResourceRef m_oReference;
};
