/*
 * Serialises the load-and-save and options screens, each as the interface base's bytes followed by
 * the screen's own members in a fixed order. Arrays go through one helper and single values
 * straight to the builder, all into one local builder per call. No counts are written, so changing
 * an array's length in the header moves every later field of the record.
 */
#include "Tools/LegacyRecords/oLegacyOptionRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

namespace
{
// N comes from the array's type, so exactly N words go out with nothing before them; three extra
// nodes make three words.
template<std::size_t N>
void Words(oCLegacyRecordBuilder& a_rBuilder, const std::array<std::uint32_t, N>& a_rWords)
{
    for (std::uint32_t uWord : a_rWords)
        a_rBuilder.U32(uWord);
}
} // namespace

std::vector<std::uint8_t> oLegacyInterfaceLoadSaveData(const oSLegacyInterfaceLoadSave& a_rScreen)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyInterfaceBaseData(a_rScreen.m_oBase));
    Words(o, a_rScreen.m_auExtraNodes);
    o.U32(a_rScreen.m_uTitleText);
    Words(o, a_rScreen.m_auSlotButtons);
    Words(o, a_rScreen.m_auDetailNodes);
    Words(o, a_rScreen.m_auHiddenNodes);
    o.U32(a_rScreen.m_uKeptA).F32(a_rScreen.m_fKeptOffset).F32(a_rScreen.m_fPulseSpeed);
    Words(o, a_rScreen.m_auKeptB);
    o.U32(a_rScreen.m_uLoadTitleTextId);
    Words(o, a_rScreen.m_auKeptC);
    Words(o, a_rScreen.m_auTextVarIds);
    // These two references close the record, apart from the other extra and detail nodes near its
    // start.
    o.U32(a_rScreen.m_uExtraNodeD).U32(a_rScreen.m_uDetailNodeG);
    return o.Take();
}

// Fills just the arrays that hold references. Language codes, menu indexes, variable ids and the
// kept blocks and values keep the zeros of their initialisers, so a reference array added to the
// struct needs a line here too.
oSLegacyInterfaceOption::oSLegacyInterfaceOption()
{
    m_auGroup1.fill(oLegacyNoRef);
    m_auGroup2.fill(oLegacyNoRef);
    m_auPageItems.fill(oLegacyNoRef);
    m_auKeptRefs7.fill(oLegacyNoRef);
    m_auCompanions.fill(oLegacyNoRef);
    m_auCommandButtons.fill(oLegacyNoRef);
    m_auKeyTexts.fill(oLegacyNoRef);
    m_auControlsTabs.fill(oLegacyNoRef);
    m_auDisplayMode.fill(oLegacyNoRef);
    m_auKeptRefs13.fill(oLegacyNoRef);
    m_auDial.fill(oLegacyNoRef);
}

std::vector<std::uint8_t> oLegacyInterfaceOptionData(const oSLegacyInterfaceOption& a_rScreen)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyInterfaceBaseData(a_rScreen.m_oBase));
    Words(o, a_rScreen.m_auGroup1);
    Words(o, a_rScreen.m_auGroup2);
    // Passed on as 36 single bytes, not as nine words.
    o.Bytes(a_rScreen.m_auKeptBlock3.data(), a_rScreen.m_auKeptBlock3.size());
    Words(o, a_rScreen.m_auLanguageCodes);
    Words(o, a_rScreen.m_auMenuIndexes);
    Words(o, a_rScreen.m_auPageItems);
    Words(o, a_rScreen.m_auKeptRefs7);
    o.U32(a_rScreen.m_uSubPageVarId);
    Words(o, a_rScreen.m_auCompanions);
    Words(o, a_rScreen.m_auCommandButtons);
    Words(o, a_rScreen.m_auKeyTexts);
    Words(o, a_rScreen.m_auControlsMenuIndexes);
    Words(o, a_rScreen.m_auControlsTabs);
    Words(o, a_rScreen.m_auDisplayMode);
    Words(o, a_rScreen.m_auModeVarIds);
    Words(o, a_rScreen.m_auKeptRefs13);
    o.U32(a_rScreen.m_uKeptValue14);
    Words(o, a_rScreen.m_auDial);
    o.U32(a_rScreen.m_uDialVarId);
    o.Bytes(a_rScreen.m_auKeptBlock17.data(), a_rScreen.m_auKeptBlock17.size());
    o.U32(a_rScreen.m_uModeQuestionTextId);
    Words(o, a_rScreen.m_auKeptValues19);
    return o.Take();
}
