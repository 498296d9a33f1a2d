#pragma once

#include "Common/Files/oISerializable.h"

class oCGameLevel;
class oCGameLevelIdentifier;
class oCGameLevelLinks;

// The content of a level file, in both directions: the format version (1),
// the three presence flags, then the identifier ("*a_pLvlId"), the links
// ("*a_pLinks") and the level ("*a_pLevel"), each only when present.
// Files of format minor version 3 or lower hold only the level. A null part
// is neither written nor wanted when reading; when reading, a stored part
// that is not wanted is read into a temporary and dropped, and a wanted part
// that is not stored fails the read. Reading with neither level nor links
// wanted stops after the identifier.
bool oSerializeLevelFile(oISerializer& a_rSerializer, oCGameLevel* a_pLevel, oCGameLevelIdentifier* a_pIdentifier,
                         oCGameLevelLinks* a_pLinks);

// The root object under which a level file is stored: it holds no data of
// its own and serialises the parts it is given (oSerializeLevelFile). It
// owns none of them.
class oCGameLevelFile : public oISerializable
{
    oMETA_CLASS_DECLARE(oCGameLevelFile);

public:
    static constexpr std::uint32_t ClassId = 105465427;

    oMETA_CLASS_VIRTUALS()

    oCGameLevelFile() = default;
    oCGameLevelFile(oCGameLevel* a_pLevel, oCGameLevelIdentifier* a_pIdentifier, oCGameLevelLinks* a_pLinks)
        : m_pLevel(a_pLevel), m_pIdentifier(a_pIdentifier), m_pLinks(a_pLinks)
    {
    }

    bool Serialize(oISerializer& a_rSerializer) override
    {
        return oSerializeLevelFile(a_rSerializer, m_pLevel, m_pIdentifier, m_pLinks);
    }

private:
    oCGameLevel* m_pLevel = nullptr;
    oCGameLevelIdentifier* m_pIdentifier = nullptr;
    oCGameLevelLinks* m_pLinks = nullptr;
};

// The word that begins a level's binary copy, before its binary object file.
constexpr std::uint32_t oLEVEL_STREAM_WORD = 16;
