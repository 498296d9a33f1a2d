#include "Tools/LegacyRecords/oLegacyGameManagerRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyGameManagerLevelData(const std::array<std::uint32_t, 4>& a_rGroups)
{
    oCLegacyRecordBuilder oOut;
    for (const std::uint32_t uGroup : a_rGroups)
        oOut.U32(uGroup);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyGameManagerSettingsData(std::int32_t a_iLanguage)
{
    oCLegacyRecordBuilder oOut;
    oOut.I32(a_iLanguage);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyTorvikProgressData(const oSLegacyTorvikProgress& a_rProgress)
{
    oCLegacyRecordBuilder oOut;
    oOut.U32(a_rProgress.m_uWord).U8(a_rProgress.m_uRestoreMark);
    // Progress A and B, C, the checkpoints reached.
    oOut.U32(0).U32(0).U32(a_rProgress.m_uProgressC).U32(a_rProgress.m_uCheckpointsReached);
    // The laurels, the six chapter laurels, progress E, the checkpoint
    // level.
    oOut.U8(0);
    for (int i = 0; i < 6; ++i)
        oOut.U8(0);
    oOut.U8(0).U8(1);
    // The money, the six chapter sums, the played minutes.
    oOut.U32(a_rProgress.m_uMoney);
    for (int i = 0; i < 6; ++i)
        oOut.U32(0);
    oOut.U32(0);
    // Progress H (11 bytes), progress I, the last checkpoint.
    for (int i = 0; i < 11; ++i)
        oOut.U8(0);
    oOut.U32(0).I32(a_rProgress.m_iLastCheckpoint);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyTorvikLevelStateData(const oSLegacyTorvikLevelState& a_rState)
{
    oCLegacyRecordBuilder oOut;
    oOut.U32(a_rState.m_uHeroStates);
    for (const auto& rPosition : a_rState.m_afRestart)
        oOut.F32(rPosition[0]).F32(rPosition[1]).F32(rPosition[2]);
    // The power level, the money multiplier, the three headings, the
    // multiplier time, the power-up time.
    oOut.U8(0).U32(0).F32(-1.0f).F32(-1.0f).F32(-1.0f).F32(0.0f).F32(a_rState.m_fPowerUpTime);
    // The keep-placement bytes, the checkpoint number, the level flags.
    oOut.U8(255).U8(255).U8(255).U8(a_rState.m_uCheckpointNumber);
    for (int i = 0; i < 32; ++i)
        oOut.U8(0);
    return oOut.Take();
}
