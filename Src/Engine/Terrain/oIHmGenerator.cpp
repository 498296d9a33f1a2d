#include "Engine/Terrain/oIHmGenerator.h"

bool oIHmGenerator::Serialize(oISerializer&)
{
    return true;
}

void oIHmGenerator::GetInputLayerSize(std::uint32_t& a_ruColumns, std::uint32_t& a_ruRows) const
{
    a_ruColumns = m_uColumns;
    a_ruRows = m_uRows;
}

oSHmLayerData oIHmGenerator::GetInputLayerData() const
{
    oSHmLayerData oData;
    if (m_vfLayer.empty())
        return oData;
    oData.m_pfSamples = m_vfLayer.data();
    oData.m_uColumns = m_uColumns;
    oData.m_uRows = m_uRows;
    return oData;
}

void oIHmGenerator::SetInputLayer(const std::vector<float>& a_rvfSamples, std::uint32_t a_uColumns,
                                  std::uint32_t a_uRows)
{
    if (a_uColumns == 0 || a_uRows == 0 || a_rvfSamples.size() / a_uColumns != a_uRows ||
        a_rvfSamples.size() % a_uColumns != 0)
    {
        m_vfLayer.clear();
        m_uColumns = m_uRows = 0;
        return;
    }
    m_vfLayer = a_rvfSamples;
    m_uColumns = a_uColumns;
    m_uRows = a_uRows;
}
