#pragma once

#include <cstdint>

class oCMaterial;
class oCShaderParamSet;

// The lights that reach one render item, as the light system hands them to
// the render module: a count word (the count in its low 29 bits; the high
// three bits are the light system's flags) and a fill operation that writes
// the lights' shader parameters for a material into a set. The render module
// uploads them for at most four lights.
class oCLightList
{
public:
    static constexpr uint32_t kuCountMask = 0x1FFFFFFFu;

    virtual ~oCLightList() = default;

    uint32_t GetCount() const { return m_uCountWord & kuCountMask; }
    // Appends the lights' parameters for the material to the set; nothing here.
    virtual void FillShaderParams(oCShaderParamSet& /*a_rSet*/, const oCMaterial* /*a_pMaterial*/) const {}

    uint32_t m_uCountWord = 0;
};
