#pragma once

#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

// Level files of records read by a loading manager of the test's own (a
// fixture derives from it beside ::testing::Test); the loader and the file's
// bytes live until the next load or until the fixture resets m_pLoader.
class KSceneLevelFile
{
protected:
    // Reads a level file of these classes; 1 or the loading manager's error.
    int LoadLevel(const std::vector<oSLegacyClassRecords>& a_rClasses)
    {
        m_pLoader.reset();
        m_pLoader = std::make_unique<CKLoadingManager>();
        m_vFile = oBuildLegacyLevelFile(1, 0, a_rClasses);
        KMemBytes oBytes(m_vFile);
        return m_pLoader->ImportLevelFile(&oBytes.m_oFile, 1);
    }
    // The loaded object of that class and index; null when there is none
    // or it is not a T.
    template<class T>
    T* Object(std::uint32_t a_uCategory, std::uint32_t a_uClassId, std::uint32_t a_uIndex = 0) const
    {
        return m_pLoader ? dynamic_cast<T*>(m_pLoader->ResolveObjectRef(oLegacyRef(a_uCategory, a_uClassId, a_uIndex)))
                         : nullptr;
    }

    std::unique_ptr<CKLoadingManager> m_pLoader;
    std::vector<std::uint8_t> m_vFile;
};
