#include "Tools/LegacyRecords/oLegacyInputRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::uint32_t oLegacyInputNameHash(const std::string& a_rName)
{
    std::uint32_t uHash = 0;
    for (std::size_t i = 0; i < a_rName.size(); ++i)
        uHash ^= std::uint32_t(std::uint8_t(a_rName[i])) << (8 * (i % 4));
    return uHash;
}

namespace
{
void InputRecordsCondition(oCLegacyRecordBuilder& a_rOut, const oSLegacyComboCondition& a_rCondition)
{
    a_rOut.U8(a_rCondition.m_uIndex).U8(a_rCondition.m_uThreshold).F32(a_rCondition.m_fDuration);
}

void InputRecordsCodes(oCLegacyRecordBuilder& a_rOut, const std::vector<std::int32_t>& a_rCodes, int a_iCount,
                       std::int32_t a_iBase)
{
    for (int i = 0; i < a_iCount; ++i)
        a_rOut.I32(std::size_t(i) < a_rCodes.size() ? a_rCodes[std::size_t(i)] : a_iBase + i);
}
} // namespace

std::vector<std::uint8_t> oLegacyInputConfigData(const oSLegacyInputConfig& a_rConfig)
{
    oCLegacyRecordBuilder oOut;
    oOut.U8(a_rConfig.m_uPresent);
    oOut.U8(a_rConfig.m_uPads).U8(a_rConfig.m_uMice).U8(a_rConfig.m_uKeyboards);
    oOut.U8(a_rConfig.m_uPadOptionA).U8(a_rConfig.m_uVibrationAllowed).U8(a_rConfig.m_uPadOptionB);
    oOut.U8(std::uint8_t(a_rConfig.m_vDictionaries.size()));
    for (const std::string& rName : a_rConfig.m_vDictionaries)
        oOut.U32(oLegacyInputNameHash(rName));
    oOut.U8(a_rConfig.m_uGroups);
    for (int g = 0; g < a_rConfig.m_uGroups; ++g)
        oOut.U8(std::size_t(g) < a_rConfig.m_vGroupActions.size()
                    ? std::uint8_t(a_rConfig.m_vGroupActions[std::size_t(g)].size())
                    : 0);

    int iMappings = 0, iBinary = 0, iThreshold = 0, iAnalog = 0;
    for (const oSLegacyInputAction& rAction : a_rConfig.m_vActions)
    {
        bool bBound = false;
        for (const oSLegacyInputBinding& rBinding : rAction.m_aBindings)
            bBound = bBound || rBinding.m_uType <= 2;
        iMappings += bBound;
        iBinary += rAction.m_uFilterKind == 0;
        iThreshold += rAction.m_uFilterKind == 1 && rAction.m_uStates >= 1 && rAction.m_uStates <= 4;
        iAnalog += rAction.m_uFilterKind == 2;
    }
    auto Pick = [](int a_iOverride, int a_iComputed) { return a_iOverride >= 0 ? a_iOverride : a_iComputed; };
    oOut.U32(std::uint32_t(Pick(a_rConfig.m_iMappingCount, iMappings)));
    oOut.U8(std::uint8_t(Pick(a_rConfig.m_iBinaryCount, iBinary)));
    oOut.U8(std::uint8_t(Pick(a_rConfig.m_iThresholdCount, iThreshold)));
    oOut.U8(std::uint8_t(Pick(a_rConfig.m_iAnalogCount, iAnalog)));
    oOut.U8(std::uint8_t(a_rConfig.m_vActions.size()));
    for (const oSLegacyInputAction& rAction : a_rConfig.m_vActions)
    {
        for (const oSLegacyInputBinding& rBinding : rAction.m_aBindings)
            oOut.U8(rBinding.m_uType).U8(rBinding.m_uEntry).U8(rBinding.m_uDevice);
        oOut.U8(rAction.m_uFilterKind);
        if (rAction.m_uFilterKind == 0 || rAction.m_uFilterKind == 2)
            oOut.Bytes(rAction.m_vParameters);
        else if (rAction.m_uFilterKind == 1)
        {
            const int iStates = rAction.m_uStates;
            oOut.U8(rAction.m_uStates);
            auto At = [](const std::vector<std::uint8_t>& a_rValues, int a_i) {
                return std::size_t(a_i) < a_rValues.size() ? a_rValues[std::size_t(a_i)] : std::uint8_t(0);
            };
            for (int i = 0; i + 1 < iStates; ++i)
                oOut.U8(At(rAction.m_vThresholds, i)).U8(At(rAction.m_vOutputs, i));
            if (iStates > 1)
                oOut.U8(At(rAction.m_vOutputs, iStates - 1));
        }
        oOut.U8(rAction.m_uContinuous);
    }

    oOut.U8(a_rConfig.m_uCombosEnabled);
    for (int g = 0; g < a_rConfig.m_uGroups; ++g)
        oOut.U8(std::size_t(g) < a_rConfig.m_vGroupCombos.size()
                    ? std::uint8_t(a_rConfig.m_vGroupCombos[std::size_t(g)].size())
                    : 0);
    int iConditions = 0, iTransitions = 0;
    for (const oSLegacyCombo& rCombo : a_rConfig.m_vCombos)
    {
        iTransitions += int(rCombo.m_vSteps.size());
        for (const oSLegacyComboStep& rStep : rCombo.m_vSteps)
            iConditions += int(rStep.m_vRequired.size() + rStep.m_vForbidden.size());
    }
    oOut.U8(std::uint8_t(a_rConfig.m_vCombos.size()));
    oOut.U8(std::uint8_t(Pick(a_rConfig.m_iConditionCount, iConditions)));
    oOut.U8(std::uint8_t(Pick(a_rConfig.m_iTransitionCount, iTransitions)));
    for (const oSLegacyCombo& rCombo : a_rConfig.m_vCombos)
    {
        oOut.U8(std::uint8_t(rCombo.m_vSteps.size())).F32(rCombo.m_fWindow);
        for (const oSLegacyComboStep& rStep : rCombo.m_vSteps)
        {
            oOut.U8(std::uint8_t(rStep.m_vRequired.size())).U8(std::uint8_t(rStep.m_vForbidden.size()));
            for (const oSLegacyComboCondition& rCondition : rStep.m_vRequired)
                InputRecordsCondition(oOut, rCondition);
            for (const oSLegacyComboCondition& rCondition : rStep.m_vForbidden)
                InputRecordsCondition(oOut, rCondition);
        }
    }

    for (std::size_t d = 0; d < a_rConfig.m_vDictionaries.size(); ++d)
        for (int g = 0; g < a_rConfig.m_uGroups; ++g)
        {
            std::pair<std::uint8_t, std::uint8_t> oCell{0, 0};
            if (d < a_rConfig.m_vCells.size() && std::size_t(g) < a_rConfig.m_vCells[d].size())
                oCell = a_rConfig.m_vCells[d][std::size_t(g)];
            oOut.U8(oCell.first).U8(oCell.second);
        }
    for (int g = 0; g < a_rConfig.m_uGroups; ++g)
    {
        if (std::size_t(g) < a_rConfig.m_vGroupActions.size())
            oOut.Bytes(a_rConfig.m_vGroupActions[std::size_t(g)]);
        if (std::size_t(g) < a_rConfig.m_vGroupCombos.size())
            oOut.Bytes(a_rConfig.m_vGroupCombos[std::size_t(g)]);
    }
    InputRecordsCodes(oOut, a_rConfig.m_vPadCodes, 24, 0x1000);
    InputRecordsCodes(oOut, a_rConfig.m_vMouseCodes, 14, 0x2000);
    InputRecordsCodes(oOut, a_rConfig.m_vKeyboardCodes, 144, 0x3000);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyInputBindingsData(const std::vector<oSLegacyInputBinding>& a_rBindings)
{
    oCLegacyRecordBuilder oOut;
    for (const oSLegacyInputBinding& rBinding : a_rBindings)
        oOut.U8(rBinding.m_uDevice).U8(rBinding.m_uEntry).U32(rBinding.m_uType);
    return oOut.Take();
}

oSLegacyInputConfig oLegacySampleInputConfig()
{
    oSLegacyInputConfig oConfig;
    oConfig.m_vDictionaries = {"Torvik Trio", "Camera", "Torvik Trio Interface"};
    // Group 0 is play, group 1 the menus and the world map (the shop
    // enables group 1 while it is open, group 0 off).
    oConfig.m_uGroups = 2;

    oSLegacyInputAction oJump; // released after a press: one pulse
    oJump.m_aBindings[0] = {1, 56, 0};
    oJump.m_uFilterKind = 0;
    oJump.m_vParameters = {0, 0, 255, 1};
    oJump.m_uContinuous = 1;
    oSLegacyInputAction oRun; // four levels of a stick
    oRun.m_aBindings[0] = {0, 1, 0};
    oRun.m_uFilterKind = 1;
    oRun.m_uStates = 4;
    oRun.m_vThresholds = {64, 128, 192};
    oRun.m_vOutputs = {0, 1, 2, 3};
    oRun.m_uContinuous = 1;
    // A direction of the stick: analog with a dead zone, pad entry a_uEntry.
    const auto Stick = [](std::uint8_t a_uEntry) {
        oSLegacyInputAction o;
        o.m_aBindings[0] = {0, a_uEntry, 0};
        o.m_uFilterKind = 2;
        o.m_vParameters = {16};
        o.m_uContinuous = 1;
        return o;
    };
    // A button held: 255 while its key is down, keyboard entry a_uEntry.
    const auto Button = [](std::uint8_t a_uEntry) {
        oSLegacyInputAction o;
        o.m_aBindings[0] = {1, a_uEntry, 0};
        o.m_uFilterKind = 0;
        o.m_vParameters = {0, 0, 255, 0};
        o.m_uContinuous = 1;
        return o;
    };
    const oSLegacyInputAction oNone; // no filter, no binding: reads 0
    // "Torvik Trio" in the heroes' slots: the stick's forward, backward,
    // left and right (0-3), jump (4), punch (5), grab (6), dash (7), launch
    // (8), call (10) and the four buttons that need the player's progress
    // (16, 17, 19, 20); slot 9 keeps a four-level stick, the others read 0.
    oConfig.m_vActions = {Stick(0),    Stick(1),   Stick(2),    Stick(3),    oJump,       Button(44), Button(45),
                          Button(46),  Button(47), oRun,        Button(48),  oNone,       oNone,      oNone,
                          oNone,       oNone,      Button(2),   Button(3),   oNone,       Button(4),  Button(5),
                          oNone};
    // "Camera": the next action, unbound.
    // "Torvik Trio Interface", in the menu group: the interface map that the
    // world map, the interface screens and the shop read, its first six
    // slots (up, down, left, right, validate or buy, back or cancel), each a
    // press read from the bridge (255 in the frame its key goes down), so
    // that one key press is one step of a list. The second up and down
    // (slots 16, 17) lie past the map and read 0. No more: every action adds
    // six bytes to the saved options, whose room on the memory card is 205
    // bytes.
    for (std::uint8_t i = 0; i < oLegacySampleInterfaceActions; ++i)
        oConfig.m_vActions.push_back(oNone);

    oSLegacyCombo oCombo; // the jump, then the stick at level 2 without the camera's action
    oCombo.m_fWindow = 0.5f;
    oCombo.m_vSteps.push_back({{{4, 255, 0.0f}}, {}});
    oCombo.m_vSteps.push_back({{{9, 2, 0.0f}}, {{21, 1, 0.0f}}});
    oConfig.m_vCombos = {oCombo};

    // Cells take the actions in order, dictionary by dictionary and group
    // by group: "Torvik Trio" the first 21 actions and the combo in the
    // play group; "Camera" the next one there; "Torvik Trio Interface" the
    // rest in the menu group.
    oConfig.m_vCells = {{{21, 1}, {0, 0}}, {{1, 0}, {0, 0}}, {{0, 0}, {oLegacySampleInterfaceActions, 0}}};
    oConfig.m_vGroupActions = {{}, {}};
    for (std::uint8_t i = 0; i < 22 + oLegacySampleInterfaceActions; ++i)
        oConfig.m_vGroupActions[i < 22 ? 0 : 1].push_back(i);
    oConfig.m_vGroupCombos = {{0}, {}};
    return oConfig;
}
