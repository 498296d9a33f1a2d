#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>

class oCGpnSceneContext;

// A bare GPN Id as stored data (class 0x0FE0F56E, version 1.0, "Gpn
// Picker"): the Id as a 32-bit signed integer. The context, which names
// the Id in labels, is not stored and is copied with the picker.
class oCGpnIdPicker : public oISerializable
{
    oMETA_CLASS_DECLARE(oCGpnIdPicker);

public:
    static constexpr std::uint32_t ClassId = 0x0FE0F56E;
    static constexpr std::uint16_t VersionMinor = 0;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGpnIdPicker() = default;
    oCGpnIdPicker(const oCGpnIdPicker& a_rOther)
        : oISerializable(), m_pContext(a_rOther.m_pContext), m_iGpnId(a_rOther.m_iGpnId)
    {
    }
    oCGpnIdPicker& operator=(const oCGpnIdPicker& a_rOther)
    {
        m_pContext = a_rOther.m_pContext;
        m_iGpnId = a_rOther.m_iGpnId;
        return *this;
    }

    bool Serialize(oISerializer& a_rSerializer) override;
    // With a context: the declared world's name, or "(None)" for an Id it
    // does not declare. Without one: the class label.
    void AppendLabel(oCString& a_rText) const;

    oCGpnSceneContext* m_pContext = nullptr;
    std::int32_t m_iGpnId = 0;
};
