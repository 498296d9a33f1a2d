#pragma once

#include <cstdint>
#include <vector>

// Object data (kind 0) of the legacy event service (1, 5).

struct oSLegacyEventRecord
{
    std::uint8_t m_uRequired = 0;
    // The listeners (object references) and their messages.
    std::vector<std::uint32_t> m_vListeners;
    std::vector<std::uint16_t> m_vMessages;
};

struct oSLegacyEventServiceRecord
{
    std::vector<oSLegacyEventRecord> m_vAnyInput;
    std::vector<oSLegacyEventRecord> m_vAccumulating;
    std::vector<oSLegacyEventRecord> m_vSameFrame;
};
std::vector<std::uint8_t> oLegacyEventServiceData(const oSLegacyEventServiceRecord& a_rService);
