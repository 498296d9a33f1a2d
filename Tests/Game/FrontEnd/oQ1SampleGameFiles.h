#pragma once

#include "Tools/LegacyRecords/oLegacySampleTorvik.h"

#include <filesystem>
#include <fstream>
#include <string>

// Writes the program's sample legacy game (the record builder's files, their
// names with '/' for '\') under a_rRoot, making the folders they need.
inline void oWriteQ1SampleGame(const std::filesystem::path& a_rRoot)
{
    for (const auto& rFile : oBuildLegacySampleTorvikGame())
    {
        std::string sPath = rFile.first;
        for (char& c : sPath)
            if (c == '\\')
                c = '/';
        std::filesystem::create_directories((a_rRoot / sPath).parent_path());
        std::ofstream(a_rRoot / sPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(rFile.second.data()), std::streamsize(rFile.second.size()));
    }
}
