/*
 * Extends a parameter set with owned bloc values and uploads everything to a program in one call.
 * Creating bloc values also merges their name hashes into one sorted list, which answers
 * membership queries without visiting the blocs. That list only grows until all blocs are cleared
 * together.
 */
#include "Engine/Render/Resources/Shaders/oCShaderParamSetEx.h"

#include "Kernel/Containers/oBinarySearch.h"
#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamBloc.h"

#include <new>

oMETA_CLASS_DEFINE_CONCRETE(oCShaderParamSetEx, oCShaderParamSetEx::ClassId, oCShaderParamSet, oEMetaRoute::Virtual)

oCShaderParamSetEx::~oCShaderParamSetEx()
{
    // The base destructor runs afterwards and destroys only the set's own parameters.
    ClearBlocValues();
}

oCShaderParamBlocValues* oCShaderParamSetEx::CreateBlocValues(const oCShaderParamBlocDef& a_rDef)
{
    oCShaderParamBlocValues* pValues = ::new (
        oAlignedMalloc(sizeof(oCShaderParamBlocValues), alignof(oCShaderParamBlocValues))) oCShaderParamBlocValues();
    pValues->InitFromDef(a_rDef);
    m_vpBlocValues.Add(pValues);
    for (const oIShaderParam* pParam : pValues->m_oParams.GetParams())
    {
        const std::uint32_t uHash = pParam->GetNameHash();
        if (HasBlocParam(uHash))
            continue;
        // The list must stay ascending for the binary search: 20 merged into 10, 30 goes to
        // position 1.
        const std::uint32_t uAt = oUpperBoundBy(uHash, m_vuBlocParamHashes.Data(), m_vuBlocParamHashes.Count(),
                                                [](std::uint32_t a_u) { return a_u; });
        m_vuBlocParamHashes.Insert(uAt, uHash);
    }
    return pValues;
}

bool oCShaderParamSetEx::HasBlocParam(std::uint32_t a_uHash) const
{
    // The last argument is the last valid position; an empty list passes -1, which leaves nothing
    // to search.
    return oBinarySearchInt(a_uHash, m_vuBlocParamHashes.Data(),
                            static_cast<std::int32_t>(m_vuBlocParamHashes.Count()) - 1) >= 0;
}

void oCShaderParamSetEx::ClearBlocValues()
{
    for (oCShaderParamBlocValues* pValues : m_vpBlocValues)
        oDestroySerializable(pValues);
    m_vpBlocValues.Clear();
    m_vuBlocParamHashes.Clear();
}

void oCShaderParamSetEx::Apply(oCShaderVariant* a_pProgram)
{
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    if (!pModule)
        return;
    oSShaderParamsContext oContext;
    oContext.m_uCode = 2;
    if (!IsEmpty())
        pModule->ApplyShaderParams(a_pProgram, this, oContext);
    for (oCShaderParamBlocValues* pValues : m_vpBlocValues)
        if (!pValues->m_oParams.IsEmpty())
            pModule->ApplyShaderParams(a_pProgram, &pValues->m_oParams, oContext);
}
