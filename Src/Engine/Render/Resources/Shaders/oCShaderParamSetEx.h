#pragma once

#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"

#include <cstdint>

class oCShaderParamBlocDef;
class oCShaderParamBlocValues;
class oCShaderVariant;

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
    // Uploads to the program through the render module (mode 2): the own
    // parameters when there are any, then each non-empty bloc values set in
    // list order. Nothing without a render module.
    void Apply(oCShaderVariant* a_pProgram);

    const oCTVector<oCShaderParamBlocValues*>& GetBlocValues() const { return m_vpBlocValues; }
    const oCTVector<std::uint32_t>& GetBlocParamHashes() const { return m_vuBlocParamHashes; }

private:
    oCTVector<oCShaderParamBlocValues*> m_vpBlocValues;
    oCTVector<std::uint32_t> m_vuBlocParamHashes;
};
