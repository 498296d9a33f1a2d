#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Render/Resources/Textures/oSImage.h"

#include <cstdint>

// One picture for one named shader parameter, for tools that create, copy
// and destroy holders through the class registry. A copy takes the value and
// the name (and the entries of the two variants), never the picture: it
// starts with an empty image on the basic manager.
class BaseParamImageHolder
{
    oMETA_CLASS_DECLARE(BaseParamImageHolder);

public:
    static constexpr std::uint32_t ClassId = 0x13979EA0;

    BaseParamImageHolder() = default;
    BaseParamImageHolder(const BaseParamImageHolder& a_rOther) : m_uValue(a_rOther.m_uValue), m_sName(a_rOther.m_sName) {}
    BaseParamImageHolder& operator=(const BaseParamImageHolder&) = delete;

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassId() const { return StaticClassId; }
    virtual ~BaseParamImageHolder() = default;

    // Identifies the parameter for the tool that fills the holder.
    std::uint32_t m_uValue = 0;
    oCString m_sName;
    oSImage m_oImage;
};

// A texture parameter's picture and its list of 32-bit entries.
class TextureParamImageHolder : public BaseParamImageHolder
{
    oMETA_CLASS_DECLARE(TextureParamImageHolder);

public:
    static constexpr std::uint32_t ClassId = 0x13979EC3;
    oMETA_CLASS_VIRTUALS()

    oCTVector<std::uint32_t> m_vuEntries;
};

// A colour parameter's picture and its list of 32-bit entries.
class ColorParamImageHolder : public BaseParamImageHolder
{
    oMETA_CLASS_DECLARE(ColorParamImageHolder);

public:
    static constexpr std::uint32_t ClassId = 0x13979EC4;
    oMETA_CLASS_VIRTUALS()

    oCTVector<std::uint32_t> m_vuEntries;
};
