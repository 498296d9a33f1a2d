#pragma once

#include "Engine/Resources/oCMasteringOptions.h"

// A mastering action's configuration: options and seven texts, all empty by
// default; stored and copied, used by nothing in the program.
class oCMasteringConfig : public oISerializable
{
    oMETA_CLASS_DECLARE(oCMasteringConfig);

public:
    static constexpr std::uint32_t ClassId = 321701370;
    static constexpr std::uint32_t TextCount = 7;

    oMETA_CLASS_VIRTUALS()

    // The options as an object; texts 1 to 5, then text 7, then text 6.
    bool Serialize(oISerializer& a_rSerializer) override;

    oCMasteringOptions m_oOptions;
    oCString m_asTexts[TextCount];
};
