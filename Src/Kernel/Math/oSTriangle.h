#pragma once

#include <cstdint>

// One triangle of an indexed mesh: three vertex indices. Default
// construction writes nothing (meshes fill their triangles right after
// making room for them).
struct oSTriangle
{
    uint32_t m_au32[3];
};
