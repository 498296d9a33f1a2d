#pragma once

#include "Legacy/Core/IKBaseClass.h"

#include <cstdint>
#include <vector>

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
    // The sector's flags (bit 0 loaded, bit 1 restore the saved state on
    // load, bit 2 first load) and the head of its beacon-kluster list.
    std::uint16_t m_uFlags = 0;
    IKBaseClass* m_pFirstBeaconKluster = nullptr;
    // The root of the sector's scene (null when it has none).
    IKBaseClass* m_pSceneRoot = nullptr;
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
    // The sector whose data is being read and the one being released (-2
    // for none).
    virtual int GetLoadingSector() const { return -2; }
    virtual int GetReleasingSector() const { return -2; }
    // The game enters the level at a sector (-2: the level's default start
    // sector).
    virtual void EnterSector(int a_iSector) { (void)a_iSector; }
};

// The registry's level as this interface, or null.
IKLevelSectors* KGetLevelSectors();

// A level of sectors given by hand (tools, tests and benchmarks that use the
// collision queries without a level file): each sector a number, a loaded
// flag, bounds and a kluster list head; sector 0 alone at first, with wide
// bounds.
class KLevelSectorTable : public IKBaseClass, public IKLevelSectors
{
public:
    struct KSector
    {
        std::uint16_t m_uNumber = 0;
        bool m_bLoaded = true;
        float m_aBounds[6] = {1000, 1000, 1000, -1000, -1000, -1000};
        IKBaseClass* m_pFirst = nullptr;
        // Flag bits 1 and 2 (bit 0 is the loaded flag above).
        std::uint16_t m_uFlags = 0;
        IKBaseClass* m_pFirstBeacon = nullptr;
        IKBaseClass* m_pSceneRoot = nullptr;
    };

    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 5; }
    int GetSectorCount() const override { return int(m_vSectors.size()); }
    int GetCurrentSector() const override { return m_iCurrent; }
    bool GetSectorView(int a_iIndex, KLevelSectorView& a_rView) const override
    {
        if (a_iIndex < 0 || a_iIndex >= int(m_vSectors.size()))
            return false;
        const KSector& r = m_vSectors[std::size_t(a_iIndex)];
        a_rView.m_uNumber = r.m_uNumber;
        a_rView.m_bLoaded = r.m_bLoaded;
        a_rView.m_pBounds = r.m_aBounds;
        a_rView.m_pFirstMeshKluster = r.m_pFirst;
        a_rView.m_uFlags = std::uint16_t((r.m_uFlags & ~1u) | (r.m_bLoaded ? 1u : 0u));
        a_rView.m_pFirstBeaconKluster = r.m_pFirstBeacon;
        a_rView.m_pSceneRoot = r.m_pSceneRoot;
        return true;
    }
    std::uint8_t GetUpdateFlags() const override { return m_uFlags; }
    void SetUpdateFlags(std::uint8_t a_uFlags) override { m_uFlags = a_uFlags; }
    int GetLoadingSector() const override { return m_iLoading; }
    int GetReleasingSector() const override { return m_iReleasing; }

    std::vector<KSector> m_vSectors = std::vector<KSector>(1);
    int m_iCurrent = 0;
    int m_iLoading = -2;
    int m_iReleasing = -2;
    std::uint8_t m_uFlags = 0;
};
