/*
 * Turns the front-end descriptions into record bytes, one function per record. The three screen
 * functions call oLegacyInterfaceBaseData first, and that one starts with the hook's bytes, so a
 * change to the hook or base layout moves the own fields of all three screens. No field is tagged
 * in the output, so the order and width of the builder calls are the layout.
 */
#include "Tools/LegacyRecords/oLegacyInterfaceRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyInterfaceBaseData(const oSLegacyInterfaceBase& a_rBase)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData(a_rBase.m_oHook)).I32(a_rBase.m_iMenuIndex).U32(a_rBase.m_uFrontEnd);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyFrontEndData(const oSLegacyGroupRecord& a_rGroup, std::uint32_t a_uSounds)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyGroupData(a_rGroup)).U32(a_uSounds);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyInterfaceOpeningData(const oSLegacyInterfaceOpening& a_rOpening)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyInterfaceBaseData(a_rOpening.m_oBase));
    // All five references are written even when unset, with no count before them, so the fields
    // behind them keep their place.
    for (std::uint32_t uButton : a_rOpening.m_auLanguageButtons)
        o.U32(uButton);
    o.U32(a_rOpening.m_uLanguageFrame).U32(a_rOpening.m_uSecondPanel);
    // The 20 bytes go out as they stand, without a length, so the array's size is part of the
    // layout.
    o.Bytes(a_rOpening.m_auBlock.data(), a_rOpening.m_auBlock.size());
    o.F32(a_rOpening.m_fPanelTime).U32(a_rOpening.m_uBackground).U32(a_rOpening.m_uWord);
    o.U32(a_rOpening.m_uFirstPanel).U32(a_rOpening.m_uFirstPanelText);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyInterfaceMainData(const oSLegacyInterfaceMain& a_rMain)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyInterfaceBaseData(a_rMain.m_oBase));
    o.U32(a_rMain.m_uTitleSounds).U32(a_rMain.m_uDecorA).U32(a_rMain.m_uDecorB).U32(a_rMain.m_uNewGameButton);
    o.U32(a_rMain.m_uLoadGameButton).U32(a_rMain.m_uOptionsButton).U32(a_rMain.m_uCreditsButton);
    o.U32(a_rMain.m_uDecorC).U32(a_rMain.m_uDecorD).U32(a_rMain.m_uPromptText);
    o.F32(a_rMain.m_fPromptBlinkSpeed).F32(a_rMain.m_fSelectionPulseSpeed);
    o.U32(a_rMain.m_uStartTextA).U32(a_rMain.m_uStartTextB).U32(a_rMain.m_uQuitButton).U32(a_rMain.m_uQuitTextId);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyInterfacePauseData(const oSLegacyInterfacePause& a_rPause)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyInterfaceBaseData(a_rPause.m_oBase));
    o.U32(a_rPause.m_uEvolutionItem).U32(a_rPause.m_uOptionsItem).U32(a_rPause.m_uQuitItem);
    o.U32(a_rPause.m_uRestartItem).U32(a_rPause.m_uResumeItem).U32(a_rPause.m_uExtra);
    return o.Take();
}
