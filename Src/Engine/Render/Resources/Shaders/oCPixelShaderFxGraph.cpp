/*
 * Stores a pixel graph, keeps its outputs in a fixed order and answers questions by plug or
 * parameter name. Reading follows the saved class version, so a field that an older file lacks is
 * never asked of the stream. The generator version restored here is what the program writer later
 * puts in its defines. The free function at the end goes through a shader's default variant
 * instead of a graph.
 */
#include "Engine/Render/Resources/Shaders/oCPixelShaderFxGraph.h"

#include "Kernel/Math/oContainerElements.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Kernel/Hash/oCHashId.h"
#include "Engine/Graphs/oI2dGraphPlug.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"
#include "Engine/Render/Resources/Shaders/oSShaderVariantKey.h"

oMETA_CLASS_DEFINE_CONCRETE(oCPixelShaderFxGraph, oCPixelShaderFxGraph::ClassId, oC2dGraph, oEMetaRoute::Virtual)

void oCPixelShaderFxGraph::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Shader graph"));
    a_pClass->SetVersion(1, CurrentGeneratorVersion);
}

bool oCPixelShaderFxGraph::Serialize(oISerializer& a_rSerializer)
{
    if (!oC2dGraph::Serialize(a_rSerializer))
        return false;
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uStored = bWriting ? CurrentGeneratorVersion : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (bWriting || uStored >= 1)
    {
        if (bWriting)
            m_uGeneratorVersion = CurrentGeneratorVersion;
        std::uint32_t uVersion = m_uGeneratorVersion;
        if (!a_rSerializer.SerializeUInt32(&uVersion, nullptr))
            return false;
        // The stream holds 32 bits but the member 16, so the upper half is dropped.
        m_uGeneratorVersion = std::uint16_t(uVersion & 0xFFFFu);
    }
    // Files before minor version 4 end here, and reading a list would consume data that isn't
    // theirs.
    if (!bWriting && uStored < 4)
    {
        m_vuValues.Clear();
        return true;
    }
    return oTSerializeVector(a_rSerializer, m_vuValues, nullptr);
}

void oCPixelShaderFxGraph::OnPlugsChanged()
{
    static const char* const s_apOrder[] = {"outDiffuse", "outNormal", "outSpec", "outEmissive", "specExponent",
                                            "outAlpha",   "outMrt1",   "outMrt2", "outMrt3",     "outMrt4"};
    // Counts the canonical outputs placed so far; a missing name doesn't advance it, so no gap is
    // left. With [a, b, outDiffuse], outDiffuse is swapped from 2 to 0 and gives [outDiffuse, b,
    // a]: the remaining outputs may change their relative order.
    std::uint32_t uAt = 0;
    for (const char* pName : s_apOrder)
    {
        if (uAt >= m_vpPlugsOut.Count())
            break;
        oI2dGraphPlug* pPlug = FindOutputPlug(oCString(pName));
        if (!pPlug)
            continue;
        std::uint32_t uIndex = 0;
        m_vpPlugsOut.Find(pPlug, &uIndex);
        if (uIndex != uAt)
            m_vpPlugsOut.Swap(uIndex, uAt);
        ++uAt;
    }
}

bool oCPixelShaderFxGraph::UsesInput(const char* a_pName) const
{
    const oI2dGraphPlug* pPlug = FindInputPlug(oCString(a_pName));
    return pPlug && IsPlugConnected(pPlug);
}

oIShaderParam* oFindShaderParamByName(const oCTResourceRef<oCShader>& a_rShader, const oCString& a_rsName)
{
    oCShader* pShader = a_rShader.GetResource();
    if (!pShader)
        return nullptr;
    // No deferred flag is passed, so off the main thread the default variant must already be
    // cached; on the main thread this call may compile it.
    oCShaderVariant* pVariant = pShader->GetVariant(oSShaderVariantKey::GetDefault());
    if (!pVariant)
        return nullptr;
    return pVariant->m_oParams.FindParamByHash(oCHashId(a_rsName).GetHash());
}
