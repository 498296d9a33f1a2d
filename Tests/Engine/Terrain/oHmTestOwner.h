#pragma once

#include "Engine/Terrain/oIHmInputLayer.h"
#include "Engine/Terrain/oIHmLayerOwner.h"

#include <memory>
#include <vector>

// A height map as its layers see it: a size and an owned list of layers,
// counting the pictures it is told of.
class oCHmTestOwner : public oIHmLayerOwner
{
public:
    oCVec2 GetHmSize() const override { return m_v2Size; }
    std::uint32_t GetHmLayerCount() const override { return static_cast<std::uint32_t>(m_vpLayers.size()); }
    oIHmInputLayer* GetHmLayer(std::uint32_t a_uIndex) const override
    {
        return a_uIndex < m_vpLayers.size() ? m_vpLayers[a_uIndex].get() : nullptr;
    }
    void OnHmLayerImageChanged(oIHmInputLayer* a_pLayer) override { m_vpChanged.push_back(a_pLayer); }

    template <class T> T& Add()
    {
        m_vpLayers.push_back(std::make_unique<T>());
        m_vpLayers.back()->SetOwner(this);
        return static_cast<T&>(*m_vpLayers.back());
    }

    oCVec2 m_v2Size{512.0f, 512.0f};
    std::vector<std::unique_ptr<oIHmInputLayer>> m_vpLayers;
    std::vector<oIHmInputLayer*> m_vpChanged;
};
