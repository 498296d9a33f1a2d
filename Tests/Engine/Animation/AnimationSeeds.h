// With KORVEL_ANIMATION_SEEDS set to a folder, the tests that build files
// write them there as seeds of the animation load fuzz target: the object
// kind byte (0 skeleton, 1 clip, 2 skinning layer, 3 basic animated mesh
// settings), then the binary file.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

inline void oAnimationSeed(const std::string& a_sName, uint8_t a_u8Kind, const std::vector<uint8_t>& a_rvBinary)
{
    const char* pDir = std::getenv("KORVEL_ANIMATION_SEEDS");
    if (pDir == nullptr || a_rvBinary.empty())
        return;
    std::ofstream oFile(std::string(pDir) + "/" + a_sName, std::ios::binary);
    oFile.put(char(a_u8Kind));
    oFile.write(reinterpret_cast<const char*>(a_rvBinary.data()), std::streamsize(a_rvBinary.size()));
}
