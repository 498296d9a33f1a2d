#pragma once

// A zip archive built in memory, each file stored (not compressed) with its
// CRC-32: what the archive benchmarks mount in PhysFS beside the engine's own
// archives.

#include <cstdint>
#include <string>
#include <vector>

// A zip archive of the files, each stored (not compressed) with its CRC-32.
class oCStoredZip
{
public:
    void Add(const std::string& a_rName, char a_cByte)
    {
        const std::uint32_t uOffset = std::uint32_t(m_vBytes.size());
        const std::uint32_t uCrc = Crc32(static_cast<std::uint8_t>(a_cByte));
        Header(m_vBytes, 0x04034b50, a_rName, uCrc, 0);
        m_vBytes.push_back(static_cast<std::uint8_t>(a_cByte));
        Header(m_vCentral, 0x02014b50, a_rName, uCrc, uOffset);
        ++m_uCount;
    }
    std::vector<std::uint8_t> Finish()
    {
        const std::uint32_t uCentral = std::uint32_t(m_vBytes.size());
        m_vBytes.insert(m_vBytes.end(), m_vCentral.begin(), m_vCentral.end());
        Put32(m_vBytes, 0x06054b50);
        Put16(m_vBytes, 0);
        Put16(m_vBytes, 0);
        Put16(m_vBytes, std::uint16_t(m_uCount));
        Put16(m_vBytes, std::uint16_t(m_uCount));
        Put32(m_vBytes, std::uint32_t(m_vCentral.size()));
        Put32(m_vBytes, uCentral);
        Put16(m_vBytes, 0);
        return std::move(m_vBytes);
    }

private:
    static void Put16(std::vector<std::uint8_t>& a_rOut, std::uint16_t a_u)
    {
        a_rOut.push_back(std::uint8_t(a_u));
        a_rOut.push_back(std::uint8_t(a_u >> 8));
    }
    static void Put32(std::vector<std::uint8_t>& a_rOut, std::uint32_t a_u)
    {
        Put16(a_rOut, std::uint16_t(a_u));
        Put16(a_rOut, std::uint16_t(a_u >> 16));
    }
    static std::uint32_t Crc32(std::uint8_t a_uByte)
    {
        std::uint32_t uCrc = 0xFFFFFFFFu ^ a_uByte;
        for (int i = 0; i < 8; ++i)
            uCrc = (uCrc >> 1) ^ (0xEDB88320u & (0u - (uCrc & 1u)));
        return ~uCrc;
    }
    // A local header (signature 0x04034b50) or a central directory entry
    // (0x02014b50, which also has the creator's version, comment, disk,
    // attributes and the local header's offset) of a one-byte stored file.
    static void Header(std::vector<std::uint8_t>& a_rOut, std::uint32_t a_uSignature, const std::string& a_rName,
                       std::uint32_t a_uCrc, std::uint32_t a_uOffset)
    {
        const bool bCentral = a_uSignature == 0x02014b50;
        Put32(a_rOut, a_uSignature);
        if (bCentral)
            Put16(a_rOut, 20);
        Put16(a_rOut, 10); // version needed
        Put16(a_rOut, 0);  // flags
        Put16(a_rOut, 0);  // stored
        Put16(a_rOut, 0);  // time
        Put16(a_rOut, 0x21); // date: 1980-01-01
        Put32(a_rOut, a_uCrc);
        Put32(a_rOut, 1);
        Put32(a_rOut, 1);
        Put16(a_rOut, std::uint16_t(a_rName.size()));
        Put16(a_rOut, 0); // extra
        if (bCentral)
        {
            Put16(a_rOut, 0); // comment
            Put16(a_rOut, 0); // disk
            Put16(a_rOut, 0); // internal attributes
            Put32(a_rOut, 0); // external attributes
            Put32(a_rOut, a_uOffset);
        }
        a_rOut.insert(a_rOut.end(), a_rName.begin(), a_rName.end());
    }

    std::vector<std::uint8_t> m_vBytes;
    std::vector<std::uint8_t> m_vCentral;
    std::uint32_t m_uCount = 0;
};
