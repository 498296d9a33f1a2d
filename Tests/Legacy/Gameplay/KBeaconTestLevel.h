#pragma once

#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyTestObjects.h"
#include "Legacy/Services/Beacon/CKBeaconKluster.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"
#include "Tools/LegacyRecords/oLegacyBeaconRecords.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

// Beacons of one kind (slot 0, keeping state) in one kluster of the
// level-wide sector, for the gameplay tests: the service and the kluster
// read their records through the reader, whose objects must be {the kind's
// owner, the service, the kluster}; the owner reads the beacon data. The
// level's sector 0 lists the kluster afterwards.
inline void KLoadTestBeacons(KLevelSectorTable& a_rLevel, CKSrvBeacon& a_rService, CKBeaconKluster& a_rKluster,
                             KTestReader& a_rReader, std::uint8_t a_uKind, std::uint8_t a_uStateBits, float a_fRadius,
                             const std::vector<oSLegacyBeacon>& a_rBeacons, std::uint8_t a_uBytesPerBeacon = 8)
{
    oSLegacyBeaconSetRecord oSet;
    oSet.m_uCount = std::uint32_t(a_rBeacons.size());
    oSet.m_uBytesPerBeacon = a_uBytesPerBeacon;
    oSet.m_uStateBits = a_uStateBits;
    oSet.m_uOwner = 0x100;
    oSet.m_vData = oLegacyBeaconRecords(a_rBeacons);
    // Shorter records keep the first bytes of each beacon.
    if (a_uBytesPerBeacon < 8)
    {
        std::vector<std::uint8_t> vShort;
        for (std::size_t i = 0; i + 8 <= oSet.m_vData.size(); i += 8)
            vShort.insert(vShort.end(), oSet.m_vData.begin() + std::ptrdiff_t(i),
                          oSet.m_vData.begin() + std::ptrdiff_t(i + a_uBytesPerBeacon));
        oSet.m_vData = vShort;
    }
    oSLegacyBeaconKlusterRecord oKluster;
    oKluster.m_fRadius = a_fRadius;
    oKluster.m_vSlots = {oSet};
    oSLegacyBeaconServiceRecord oService;
    oService.m_vKinds = {{0, a_uKind, 1, 0x100}};
    oService.m_vSectors.resize(1);
    oService.m_vSectors[0].m_vKlusters = {0x102};
    oLegacyBeaconSizeSector(oService.m_vSectors[0], {oKluster});
    oService.m_vSectors[0].m_uBitCount = std::uint32_t(a_uStateBits) * std::uint32_t(a_rBeacons.size());
    {
        KMemBytes oBytes(oLegacyBeaconServiceData(oService));
        oBytes.m_oFile.SetReader(&a_rReader);
        ASSERT_EQ(1, a_rService.Load(&oBytes.m_oFile, KSaveLevel));
    }
    a_rLevel.m_iLoading = 0;
    KMemBytes oBytes(oLegacyBeaconKlusterData(oKluster));
    oBytes.m_oFile.SetReader(&a_rReader);
    ASSERT_EQ(1, a_rKluster.Load(&oBytes.m_oFile, KSaveLevel));
    a_rLevel.m_iLoading = -2;
    a_rLevel.m_vSectors[0].m_pFirstBeacon = &a_rKluster;
}
