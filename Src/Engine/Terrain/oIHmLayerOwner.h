#pragma once

#include "Kernel/Math/oCVec2.h"

#include <cstdint>

class oIHmInputLayer;

// What input layers and layer selectors ask of the height map that holds
// them: its world size (x and z), its ordered input layers, and the news
// that a layer's picture was replaced (the map refreshes its mix map when
// that layer is its layer 1).
class oIHmLayerOwner
{
public:
    virtual ~oIHmLayerOwner() = default;
    virtual oCVec2 GetHmSize() const = 0;
    virtual std::uint32_t GetHmLayerCount() const = 0;
    // Null past the count.
    virtual oIHmInputLayer* GetHmLayer(std::uint32_t a_uIndex) const = 0;
    virtual void OnHmLayerImageChanged(oIHmInputLayer* /*a_pLayer*/) {}
};
