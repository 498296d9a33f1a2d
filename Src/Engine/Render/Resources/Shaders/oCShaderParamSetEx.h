#pragma once

#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"

#include <cstdint>

class oCShaderParamBlocDef;
class oCShaderParamBlocValues;

// A parameter set with bloc values: instances of bloc definitions that the
// set creates, owns and uploads after its own parameters, each as a set of
// its own. Only the set's own parameters are saved.
//
// m_vuBlocParamHashes holds the name hash of every parameter of every bloc
// values object, ascending, each hash once.
class oCShaderParamSetEx : public oCShaderParamSet
{
    oMETA_CLASS_DECLARE(oCShaderParamSetEx);

public:
    static constexpr std::uint32_t ClassId = 0xDCF609B;
    oMETA_CLASS_VIRTUALS()

    oCShaderParamSetEx() = default;
    ~oCShaderParamSetEx() override;

    // New bloc values from the definition (its key, slot and a copy of its
    // parameters), appended and owned; their hashes are merged.
    oCShaderParamBlocValues* CreateBlocValues(const oCShaderParamBlocDef& a_rDef);
    bool HasBlocParam(std::uint32_t a_uHash) const;
    // Destroys every bloc values object; the hash list is freed.
    void ClearBlocValues();

    const oCTVector<oCShaderParamBlocValues*>& GetBlocValues() const { return m_vpBlocValues; }
    const oCTVector<std::uint32_t>& GetBlocParamHashes() const { return m_vuBlocParamHashes; }

private:
    oCTVector<oCShaderParamBlocValues*> m_vpBlocValues;
    oCTVector<std::uint32_t> m_vuBlocParamHashes;
};
