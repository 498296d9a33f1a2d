#pragma once

#include <cstdint>

class IKBaseClass;

// What the scene and the services reach of the level's sectors without
// knowing the level's class (which stands above them): the registry's level
// answers this interface (dynamic_cast from CKYellowPages::GetLevel).
struct KLevelSectorView
{
    std::uint16_t m_uNumber = 0;
    bool m_bLoaded = false;
    // Maximum x, y, z, then minimum x, y, z.
    const float* m_pBounds = nullptr;
    // The head of the sector's mesh-kluster list (null when it has none).
    IKBaseClass* m_pFirstMeshKluster = nullptr;
};

class IKLevelSectors
{
public:
    // Bit 0 of the level's update flags: the mesh klusters rebuild their
    // active-ground lists.
    static constexpr std::uint8_t GroundsChanged = 1;

    virtual ~IKLevelSectors() = default;
    virtual int GetSectorCount() const = 0;
    // The index of the streamed sector that is current (0 when only the
    // level-wide sector is, -2 for none).
    virtual int GetCurrentSector() const = 0;
    // False, with the view untouched, for an index that names no sector.
    virtual bool GetSectorView(int a_iIndex, KLevelSectorView& a_rView) const = 0;
    virtual std::uint8_t GetUpdateFlags() const = 0;
    virtual void SetUpdateFlags(std::uint8_t a_uFlags) = 0;
};

// The registry's level as this interface, or null.
IKLevelSectors* KGetLevelSectors();
