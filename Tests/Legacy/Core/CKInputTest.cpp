/*
 * Exercises the legacy input module from its configuration record to its per-frame results. A test
 * fills an oSLegacyInputConfig, the fixture loads it, and the module builds devices, actions with
 * filters and mappings, combos, and cells addressed by dictionary and group. Values and presses
 * come from a test bridge, and each Frame call lets the module recompute its results; actions do
 * nothing until their group is enabled. Other tests write directly into the device state bytes, to
 * which the mappings point, to check saved bindings and rebinding. A load that fails must leave
 * the module empty.
 */
#include "KInputTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// A configuration of one pad, mouse and keyboard; one dictionary of one
// group holding the given actions and combos.
oSLegacyInputConfig InputTestConfig(std::vector<oSLegacyInputAction> a_vActions, std::vector<oSLegacyCombo> a_vCombos = {})
{
    oSLegacyInputConfig oConfig;
    oConfig.m_vDictionaries = {"Torvik Trio"};
    oConfig.m_uGroups = 1;
    // The one cell takes its first so many entries from the group's lists: actions first, then
    // combos. The counts are stored in a byte, so a list of 256 or more would wrap.
    oConfig.m_vCells = {{{std::uint8_t(a_vActions.size()), std::uint8_t(a_vCombos.size())}}};
    oConfig.m_vGroupActions.resize(1);
    oConfig.m_vGroupCombos.resize(1);
    for (std::size_t i = 0; i < a_vActions.size(); ++i)
        oConfig.m_vGroupActions[0].push_back(std::uint8_t(i));
    for (std::size_t i = 0; i < a_vCombos.size(); ++i)
        oConfig.m_vGroupCombos[0].push_back(std::uint8_t(i));
    // The lists are moved in last because the loops and the cell above still need their sizes.
    oConfig.m_vActions = std::move(a_vActions);
    oConfig.m_vCombos = std::move(a_vCombos);
    return oConfig;
}

oSLegacyInputAction InputTestAction(std::uint8_t a_uContinuous = 1, oSLegacyInputBinding a_oBinding = {1, 10, 0})
{
    oSLegacyInputAction oAction;
    // Only the first binding is set. Its fields are type, entry and device, so the default {1, 10,
    // 0} is entry 10 of the first keyboard.
    oAction.m_aBindings[0] = a_oBinding;
    oAction.m_uContinuous = a_uContinuous;
    oAction.m_uFilterKind = 2; // analog, threshold 0: the value as it is
    oAction.m_vParameters = {0};
    return oAction;
}

void ExpectEmpty(CKInput& a_rInput)
{
    EXPECT_EQ(0, a_rInput.GetActionCount());
    EXPECT_EQ(0, a_rInput.GetComboCount());
    EXPECT_EQ(0, a_rInput.GetDictionaryCount());
    EXPECT_TRUE(a_rInput.m_vPads.empty());
    EXPECT_TRUE(a_rInput.m_vKeyboards.empty());
    EXPECT_EQ(-1, a_rInput.FindActionByName("Torvik Trio"));
    // Even index 0 is refused once nothing is loaded.
    EXPECT_EQ(0, a_rInput.SetMappingEnabled(0, 1));
}
} // namespace

TEST(CKInput, IsTheFactorysInputModule)
{
    KInputFixture oFixture;
    IKBaseClass* pCreated = oGetLegacyFactory()->Create(0, 4);
    ASSERT_NE(nullptr, dynamic_cast<CKInput*>(pCreated));
    for (std::uint32_t uWord : {256u, 830u, 1022u, 12u})
        EXPECT_TRUE(pCreated->IsKindOf(uWord)) << uWord;
    EXPECT_FALSE(pCreated->IsKindOf(76));
    oGetLegacyFactory()->Destroy(pCreated);
}

TEST(CKInput, DictionaryNamesHashByteWise)
{
    const struct
    {
        const char* m_pName;
        // Each character is combined by exclusive or into one of four bytes in turn, starting with
        // the lowest. In "ABCDE" the fifth letter meets the first again: 0x41 and 0x45 leave 0x04,
        // giving 0x44434204.
        std::uint32_t m_uHash;
    } aCases[] = {{"Camera", 0x656D0031u}, {"", 0u}, {"A", 0x41u}, {"ABCDE", 0x44434204u}};
    for (const auto& rCase : aCases)
        EXPECT_EQ(rCase.m_uHash, CKInput::HashName(rCase.m_pName)) << rCase.m_pName;

    KInputFixture oFixture;
    ASSERT_EQ(1, oFixture.Load(oLegacySampleInputConfig()));
    // The lookup compares dictionary names and answers the position of the dictionary, not of an
    // action; an unknown name gives -1.
    EXPECT_EQ(0, oFixture.m_oInput.FindActionByName("Torvik Trio"));
    EXPECT_EQ(1, oFixture.m_oInput.FindActionByName("Camera"));
    EXPECT_EQ(2, oFixture.m_oInput.FindActionByName("Torvik Trio Interface"));
    EXPECT_EQ(-1, oFixture.m_oInput.FindActionByName("MessageBox"));
}

TEST(CKInputFilter, BinaryThresholdAndAnalogReshapeValues)
{
    CKFilterBinary oPulse;
    const std::uint8_t auThreshold[] = {0}, auLowHigh[] = {0, 255};
    // With the last argument 1 the filter answers on release: the high output appears for one call
    // when the value drops from 255 to 0, and the low output otherwise.
    oPulse.Init(0, auThreshold, auLowHigh, 1);
    std::vector<int> vPulse;
    for (std::uint8_t u : {255, 255, 0, 0})
        vPulse.push_back(oPulse.Apply(u));
    EXPECT_EQ((std::vector<int>{0, 0, 255, 0}), vPulse);

    CKFilterBinary oSwitch;
    const std::uint8_t auHalf[] = {127}, auOutputs[] = {10, 200};
    // With the last argument 0 the output follows the value itself. A value equal to the threshold
    // still counts as low, so 127 gives 10 and 128 gives 200.
    oSwitch.Init(0, auHalf, auOutputs, 0);
    EXPECT_EQ(10, oSwitch.Apply(127));
    EXPECT_EQ(200, oSwitch.Apply(128));

    CKFilterThreshold oStairs;
    // Four levels need three thresholds. The level rises when a value is above a threshold, not
    // when it equals it: 64 stays on 0 and 65 gives 1.
    const std::uint8_t auSteps[] = {64, 128, 192}, auLevels[] = {0, 1, 2, 3};
    ASSERT_EQ(1, oStairs.Init(4, auSteps, auLevels, 0));
    const std::pair<int, int> aStairs[] = {{0, 0}, {64, 0}, {65, 1}, {128, 1}, {129, 2}, {200, 3}, {255, 3}};
    for (const auto& rCase : aStairs)
        EXPECT_EQ(rCase.second, oStairs.Apply(std::uint8_t(rCase.first))) << rCase.first;
    // Five levels are more than the filter takes. The call answers an error code and must not
    // touch the earlier setup, which the next line relies on.
    EXPECT_EQ(0x30005, oStairs.Init(5, auSteps, auLevels, 0));
    EXPECT_EQ(3, oStairs.Apply(200)); // unchanged by the refused Init

    CKFilterAnalog oDeadZone;
    // An analog filter has no output list. Values up to the threshold become 0 and higher ones
    // pass unchanged, without rescaling: 128 stays 128.
    oDeadZone.Init(0, auHalf, nullptr, 0);
    EXPECT_EQ(0, oDeadZone.Apply(127));
    EXPECT_EQ(128, oDeadZone.Apply(128));
}

TEST(CKInput, LoadsTheSampleConfiguration)
{
    KInputFixture oFixture;
    CKInput& rInput = oFixture.m_oInput;
    ASSERT_EQ(1, oFixture.Load(oLegacySampleInputConfig()));
    EXPECT_EQ(22 + oLegacySampleInterfaceActions, rInput.GetActionCount());
    EXPECT_EQ(1, rInput.GetComboCount());
    EXPECT_EQ(3, rInput.GetDictionaryCount());
    EXPECT_EQ(2, rInput.GetGroupCount());
    ASSERT_EQ(1u, rInput.m_vPads.size());
    ASSERT_EQ(1u, rInput.m_vMice.size());
    ASSERT_EQ(1u, rInput.m_vKeyboards.size());
    // Device codes are a base for the kind of device plus the entry: 0x1000 for pads, 0x2000 for
    // mice and 0x3000 for keyboards. The entries checked are the last of 24, 14 and 144.
    EXPECT_EQ(0x1000 + 23, rInput.m_vPads[0]->m_aiCodes[23]);
    EXPECT_EQ(0x2000 + 13, rInput.m_vMice[0]->m_aiCodes[13]);
    EXPECT_EQ(0x3000 + 143, rInput.m_vKeyboards[0]->m_aiCodes[143]);
    EXPECT_EQ(1, rInput.m_uVibrationAllowed);

    // Filters by kind, the mapping only where a binding names a device: the
    // heroes' slots (stick directions 0-3, the jump 4, buttons, a four-level
    // stick 9, unbound slots), the camera's unbound action and the interface
    // map's six presses (no filter).
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(nullptr, dynamic_cast<CKFilterAnalog*>(rInput.GetAction(i)->m_pFilter)) << i;
    for (int i : {4, 5, 6, 7, 8, 10, 16, 17, 19, 20})
        EXPECT_NE(nullptr, dynamic_cast<CKFilterBinary*>(rInput.GetAction(i)->m_pFilter)) << i;
    EXPECT_NE(nullptr, dynamic_cast<CKFilterThreshold*>(rInput.GetAction(9)->m_pFilter));
    for (int i : {11, 12, 13, 14, 15, 18, 21, 22, 27})
    {
        EXPECT_EQ(nullptr, rInput.GetAction(i)->m_pFilter) << i;
        EXPECT_EQ(0, rInput.GetAction(i)->m_uContinuous) << i;
        EXPECT_EQ(nullptr, rInput.GetAction(i)->m_pMapping) << i;
    }
    // A mapping holds the address of the device's state byte, not a copy of its value, so these
    // pointers depend on the devices staying in place.
    EXPECT_EQ(&rInput.m_vKeyboards[0]->m_auStates[56], rInput.GetAction(4)->m_pMapping->m_apBindings[0]);
    EXPECT_EQ(&rInput.m_vPads[0]->m_auStates[2], rInput.GetAction(2)->m_pMapping->m_apBindings[0]);

    // Cells: the counters run through the dictionaries; combos are result
    // indices after the actions. Bridge addresses follow the cells.
    const CKInputDico* pTrio = rInput.GetCell(0, 0);
    ASSERT_NE(nullptr, pTrio);
    std::vector<std::uint8_t> vTrio;
    for (std::uint8_t i = 0; i < 21; ++i)
        vTrio.push_back(i);
    // There are 28 actions, 0 to 27, so the result of the first combo has index 28. The cell lists
    // it after its 21 actions.
    vTrio.push_back(22 + oLegacySampleInterfaceActions);
    EXPECT_EQ(vTrio, pTrio->m_vIndices);
    EXPECT_EQ((std::vector<std::uint8_t>{21}), rInput.GetCell(1, 0)->m_vIndices);
    // The interface map: the interface dictionary's cell of the menu group
    // (the one the world map, the interface screens and the shop read), its
    // six actions after the others; no other cell of that group holds an
    // action.
    ASSERT_NE(nullptr, rInput.GetCell(2, 1));
    EXPECT_EQ((std::vector<std::uint8_t>{22, 23, 24, 25, 26, 27}), rInput.GetCell(2, 1)->m_vIndices);
    EXPECT_EQ(26, rInput.GetCell(2, 1)->ActionAt(4)); // validate, the shop's buy
    EXPECT_TRUE(rInput.GetCell(0, 1)->m_vIndices.empty());
    EXPECT_TRUE(rInput.GetCell(2, 0)->m_vIndices.empty());
    int iDictionary = -1, iGroup = -1, iPosition = -1;
    // The reverse lookup: from the index of an action to its dictionary, its group and its place
    // inside the cell. Action 26 is found at place 4 because its cell starts at 22.
    ASSERT_TRUE(rInput.FindActionInDictionaries(21, &iDictionary, &iGroup, &iPosition));
    EXPECT_EQ(1, iDictionary);
    EXPECT_EQ(0, iPosition);
    EXPECT_EQ(1, rInput.GetAction(21)->m_uBridgeContext);
    EXPECT_EQ(2, rInput.GetAction(2)->m_uBridgePosition);
    EXPECT_EQ(20, rInput.GetAction(20)->m_uBridgePosition);
    EXPECT_EQ(2, rInput.GetAction(26)->m_uBridgeContext);
    EXPECT_EQ(4, rInput.GetAction(26)->m_uBridgePosition);
    ASSERT_TRUE(rInput.FindActionInDictionaries(26, &iDictionary, &iGroup, &iPosition));
    EXPECT_EQ(2, iDictionary);
    EXPECT_EQ(1, iGroup);
    EXPECT_EQ(4, iPosition);
    EXPECT_TRUE(rInput.GetCombo(0)->m_uEnabled);
}

TEST(CKInput, ActionsFollowTheBridgeContinuouslyOrOnPress)
{
    KInputFixture oFixture;
    CKInput& rInput = oFixture.m_oInput;
    // The first action is continuous and the second reports presses. Both get the same bridge
    // data, so differences in the results come from that setting.
    ASSERT_EQ(1, oFixture.Load(InputTestConfig({InputTestAction(1), InputTestAction(0)})));
    ASSERT_EQ(1, rInput.SetMappingEnabled(0, 1));
    // The keys are context and position: with one cell, the first action is {0, 0} and the second
    // {0, 1}.
    oFixture.m_oBridge.m_oValues = {{{0, 0}, 200}, {{0, 1}, 200}};
    oFixture.m_oBridge.m_oPressed = {{{0, 0}, true}, {{0, 1}, true}};
    oFixture.Frame();
    EXPECT_EQ(200, rInput.GetResult(0));
    EXPECT_EQ(200, rInput.GetResult(1));
    EXPECT_EQ(oFixture.Now(), rInput.GetAction(1)->m_fLastPressTime);
    // Held: the press was last frame.
    oFixture.m_oBridge.m_oPressed.clear();
    oFixture.Frame();
    EXPECT_EQ(200, rInput.GetResult(0));
    // The press-only action drops to 0 as soon as the bridge reports no new press, although its
    // value is still held. The raw value keeps the 200, and the previous result shows the frame
    // before.
    EXPECT_EQ(0, rInput.GetResult(1));
    EXPECT_EQ(200, rInput.GetAction(1)->m_uPreviousResult);
    EXPECT_EQ(200, rInput.GetAction(1)->m_uRawValue);

    // Time since press, 0 while the bridge reports the action unavailable.
    oFixture.m_oBridge.m_oSincePress[{0, 0}] = 0.75f;
    oFixture.Frame();
    EXPECT_EQ(0.75f, rInput.GetAction(0)->m_fTimeSincePress);
    oFixture.m_oBridge.m_oUnavailable[{0, 0}] = true;
    oFixture.Frame();
    EXPECT_EQ(0.0f, rInput.GetAction(0)->m_fTimeSincePress);
}

TEST(CKInput, GroupsSwitchActionsAndCombos)
{
    KInputFixture oFixture;
    CKInput& rInput = oFixture.m_oInput;
    oSLegacyCombo oCombo;
    oCombo.m_fWindow = 1.0f;
    // Both steps require action 0 at 1 or more with no duration. Since the action stays held, each
    // frame can complete one step.
    oCombo.m_vSteps = {{{{0, 1, 0.0f}}, {}}, {{{0, 1, 0.0f}}, {}}};
    ASSERT_EQ(1, oFixture.Load(InputTestConfig({InputTestAction(1)}, {oCombo})));
    oFixture.m_oBridge.m_oValues[{0, 0}] = 90;

    // Loaded actions start disabled: nothing is read.
    oFixture.Frame();
    EXPECT_EQ(0, oFixture.m_oBridge.m_iValueCalls);
    // Enabling runs two frame updates at once.
    ASSERT_EQ(1, rInput.SetMappingEnabled(0, 1));
    // One action is read once per update, so two calls prove two updates. That is enough for the
    // two-step combo to report 255 right after enabling.
    EXPECT_EQ(2, oFixture.m_oBridge.m_iValueCalls);
    EXPECT_EQ(90, rInput.GetResult(0));
    EXPECT_EQ(255, rInput.GetResult(1)); // two frames held: both steps
    // Disabling zeroes the action at once and the combo on the next frame.
    ASSERT_EQ(1, rInput.SetMappingEnabled(0, 0));
    EXPECT_EQ(0, rInput.GetResult(0));
    oFixture.Frame();
    EXPECT_EQ(0, rInput.GetResult(1));
    // The count is unchanged after another frame, so a disabled action is not read from the
    // bridge.
    EXPECT_EQ(2, oFixture.m_oBridge.m_iValueCalls);

    EXPECT_EQ(0, rInput.SetMappingEnabled(1, 1));
    EXPECT_EQ(0, rInput.SetMappingEnabled(-1, 1));
}

// Records that do not fit: each fails the load and leaves the module empty.
TEST(CKInput, DamagedConfigurationsLeaveTheModuleEmpty)
{
    oSLegacyCombo oCombo;
    oCombo.m_fWindow = 1.0f;
    // Two steps with three conditions in all: the first step lists action 0 in its first list and
    // action 1 in its second, the other step requires action 1. The cases below lower the declared
    // totals to just under these numbers.
    oCombo.m_vSteps = {{{{0, 1, 0.0f}}, {{1, 1, 0.0f}}}, {{{1, 1, 0.0f}}, {}}};
    oSLegacyInputAction oBinary = InputTestAction();
    oBinary.m_uFilterKind = 0;
    oBinary.m_vParameters = {0, 0, 255, 1};
    oSLegacyInputAction oStairs = InputTestAction();
    oStairs.m_uFilterKind = 1;
    oStairs.m_uStates = 2;
    oStairs.m_vThresholds = {100};
    oStairs.m_vOutputs = {0, 1};
    // One action for each kind of filter, so that setting any of the three filter counts to 0
    // leaves a filter without room.
    const oSLegacyInputConfig oGood = InputTestConfig({oBinary, oStairs, InputTestAction()}, {oCombo});
    const std::size_t uGoodSize = oLegacyInputConfigData(oGood).size();

    const struct
    {
        const char* m_pName;
        std::function<void(oSLegacyInputConfig&)> m_fnDamage;
    } aCases[] = {
        {"not present", [](oSLegacyInputConfig& r) { r.m_uPresent = 0; }},
        {"mappings short", [](oSLegacyInputConfig& r) { r.m_iMappingCount = 2; }},
        {"mappings beyond any use", [](oSLegacyInputConfig& r) { r.m_iMappingCount = 100000; }},
        {"binary filters short", [](oSLegacyInputConfig& r) { r.m_iBinaryCount = 0; }},
        {"threshold filters short", [](oSLegacyInputConfig& r) { r.m_iThresholdCount = 0; }},
        {"analog filters short", [](oSLegacyInputConfig& r) { r.m_iAnalogCount = 0; }},
        {"transitions short", [](oSLegacyInputConfig& r) { r.m_iTransitionCount = 1; }},
        {"conditions short", [](oSLegacyInputConfig& r) { r.m_iConditionCount = 2; }},
        {"condition past the actions", [](oSLegacyInputConfig& r) { r.m_vCombos[0].m_vSteps[1].m_vRequired[0].m_uIndex = 3; }},
        {"cell actions past the actions", [](oSLegacyInputConfig& r) { r.m_vCells[0][0].first = 4; }},
        {"cell combos past the combos", [](oSLegacyInputConfig& r) { r.m_vCells[0][0].second = 2; }},
        {"second cell past the counters",
         [](oSLegacyInputConfig& r) {
             // The first cell already uses all three actions. The counters run on through the
             // dictionaries, so one more action for the second cell would be a fourth.
             r.m_vDictionaries.push_back("Camera");
             r.m_vCells.push_back({{1, 0}});
         }},
        {"group action past the actions", [](oSLegacyInputConfig& r) { r.m_vGroupActions[0][2] = 3; }},
        {"group combo past the combos", [](oSLegacyInputConfig& r) { r.m_vGroupCombos[0][0] = 1; }},
    };
    for (const auto& rCase : aCases)
    {
        KInputFixture oFixture;
        ASSERT_EQ(1, oFixture.Load(oGood)); // a load that fails also drops what was there
        oSLegacyInputConfig oConfig = oGood;
        rCase.m_fnDamage(oConfig);
        EXPECT_EQ(0, oFixture.Load(oConfig)) << rCase.m_pName;
        ExpectEmpty(oFixture.m_oInput);
    }

    // Cut anywhere: the record is short.
    const std::vector<std::uint8_t> vBytes = oLegacyInputConfigData(oGood);
    // The lengths cover a cut after the first byte, in the early fields, in the middle and just
    // before the last byte. Even a record that lacks one byte must be refused as a whole.
    for (std::size_t uCut : {std::size_t(1), std::size_t(9), std::size_t(20), std::size_t(40), uGoodSize / 2, uGoodSize - 1})
    {
        KInputFixture oFixture;
        KMemBytes oBytes(std::vector<std::uint8_t>(vBytes.begin(), vBytes.begin() + std::ptrdiff_t(uCut)));
        EXPECT_EQ(0, oFixture.m_oInput.LoadConfiguration(&oBytes.m_oFile)) << uCut;
        ExpectEmpty(oFixture.m_oInput);
    }
}

TEST(CKInput, ActionsAndCombosFitTheByteIndicesOfTheResults)
{
    // 250 actions and 6 combos take results 0-255; a seventh combo's result
    // would need index 256.
    oSLegacyCombo oCombo;
    oCombo.m_fWindow = 1.0f;
    oCombo.m_vSteps = {{{{0, 1, 0.0f}}, {}}};
    for (const std::size_t uCombos : {std::size_t(6), std::size_t(7)})
    {
        KInputFixture oFixture;
        const oSLegacyInputConfig oConfig = InputTestConfig(std::vector<oSLegacyInputAction>(250, InputTestAction()),
                                                            std::vector<oSLegacyCombo>(uCombos, oCombo));
        EXPECT_EQ(uCombos == 6 ? 1 : 0, oFixture.Load(oConfig)) << uCombos;
        if (uCombos == 7)
            ExpectEmpty(oFixture.m_oInput);
    }
}

TEST(CKInput, StaircasesOfNoStateOrMoreThanFourAreSkippedWithoutAFilter)
{
    for (std::uint8_t uStates : {std::uint8_t(0), std::uint8_t(5), std::uint8_t(9)})
    {
        KInputFixture oFixture;
        oSLegacyInputAction oOdd = InputTestAction();
        oOdd.m_uFilterKind = 1;
        oOdd.m_uStates = uStates;
        // Eight thresholds and nine outputs are enough for the largest number of states tried, so
        // the record holds all the bytes its state count announces.
        oOdd.m_vThresholds = {1, 2, 3, 4, 5, 6, 7, 8};
        oOdd.m_vOutputs = {9, 9, 9, 9, 9, 9, 9, 9, 9};
        oSLegacyInputAction oStairs = InputTestAction();
        oStairs.m_uFilterKind = 1;
        oStairs.m_uStates = 1; // one level: its output is 0, not on file
        ASSERT_EQ(1, oFixture.Load(InputTestConfig({oOdd, oStairs, InputTestAction()}))) << int(uStates);
        CKInput& rInput = oFixture.m_oInput;
        EXPECT_EQ(nullptr, rInput.GetAction(0)->m_pFilter);
        EXPECT_EQ(0, rInput.GetAction(0)->m_uContinuous);
        // The two actions after the odd one show that its bytes were skipped by the right length.
        // Had reading resumed at the wrong byte, their filters would not come out as described.
        ASSERT_NE(nullptr, rInput.GetAction(1)->m_pFilter);
        EXPECT_EQ(0, rInput.GetAction(1)->m_pFilter->Apply(255));
        EXPECT_NE(nullptr, rInput.GetAction(2)->m_pFilter);
    }
}

TEST(CKMapping, BindingsOutOfRangeClearTheColumn)
{
    KInputFixture oFixture;
    CKInput& rInput = oFixture.m_oInput;
    ASSERT_EQ(1, oFixture.Load(InputTestConfig({InputTestAction()})));
    CKMapping oMapping;
    const struct
    {
        // Types 0, 1 and 2 are pad, keyboard and mouse, each with its own error code. The entries
        // tried are the last one that exists and the one after it, such as 23 and 24 for the pad.
        // Types 4 and 7 name no device: the call succeeds and the column is empty.
        int m_iDevice, m_iEntry, m_iType, m_iResult;
        bool m_bBound;
    } aCases[] = {
        {0, 23, 0, 1, true},        {0, 24, 0, 0x30001, false}, {0, 143, 1, 1, true},  {0, 144, 1, 0x30003, false},
        {0, 13, 2, 1, true},        {0, 14, 2, 0x30002, false}, {0, 0, 4, 1, false},   {0, 0, 7, 1, false},
        // One device of each kind: a device index past it is refused.
        {1, 0, 0, 0x30001, false},  {1, 0, 1, 0x30003, false},  {1, 0, 2, 0x30002, false},
    };
    for (const auto& rCase : aCases)
    {
        // The column is filled before each case, so an empty column afterwards proves that the
        // call cleared it.
        oMapping.m_apBindings[2] = &rInput.m_vPads[0]->m_auStates[5];
        EXPECT_EQ(rCase.m_iResult, oMapping.BindByValue(rCase.m_iDevice, rCase.m_iEntry, &rInput, rCase.m_iType, 2))
            << rCase.m_iDevice << " " << rCase.m_iEntry << " " << rCase.m_iType;
        EXPECT_EQ(rCase.m_bBound, oMapping.m_apBindings[2] != nullptr) << rCase.m_iEntry;
    }
    const std::uint8_t uDevice = 0, uEntry = 3;
    // Given type 4, Bind answers an error code where BindByValue answered 1. The column is null in
    // both cases.
    EXPECT_EQ(0x30004, oMapping.Bind(&uDevice, &uEntry, &rInput, 4, 1));
    EXPECT_EQ(nullptr, oMapping.m_apBindings[1]);
    EXPECT_EQ(1, oMapping.Bind(&uDevice, &uEntry, &rInput, 0, 1));
    EXPECT_EQ(&rInput.m_vPads[0]->m_auStates[3], oMapping.m_apBindings[1]);

    // A configuration binding to a second pad that does not exist.
    oSLegacyInputAction oFar = InputTestAction(1, {0, 2, 1});
    oFar.m_aBindings[1] = {0, 2, 0};
    ASSERT_EQ(1, oFixture.Load(InputTestConfig({oFar})));
    EXPECT_EQ(nullptr, rInput.GetAction(0)->m_pMapping->m_apBindings[0]);
    EXPECT_EQ(&rInput.m_vPads[0]->m_auStates[2], rInput.GetAction(0)->m_pMapping->m_apBindings[1]);
}

TEST(CKInput, UserBindingsRoundTrip)
{
    KInputFixture oFixture;
    CKInput& rInput = oFixture.m_oInput;
    // No binding is set on this action, so it gets no mapping. It still takes a place in the saved
    // record, as an entry of type 4, because the entries are matched to the actions by position.
    oSLegacyInputAction oUnbound;
    ASSERT_EQ(1, oFixture.Load(InputTestConfig({InputTestAction(1, {1, 10, 0}), InputTestAction(1, {2, 7, 0}), oUnbound})));
    ASSERT_EQ(1, rInput.Prepare(KSaveGame));
    EXPECT_EQ(0, rInput.GetActiveBindingColumn());

    CFileInMem oRecord;
    // The record starts small and grows while it is written, so all 21 field checks below read its
    // final buffer through the used size.
    ASSERT_TRUE(oRecord.Init(4, 16));
    CKFileMem oOut;
    ASSERT_TRUE(oOut.Open(&oRecord, 1, 0));
    ASSERT_EQ(1, rInput.Save(&oOut, KSaveOptions));
    const std::vector<std::uint8_t> vSaved(oRecord.m_pData, oRecord.m_pData + oRecord.m_iUsed);
    EXPECT_EQ(oLegacyInputBindingsData({{1, 10, 0}, {2, 7, 0}, {4, 0, 0}}), vSaved);
    EXPECT_EQ(0x3000 + 10, rInput.GetBoundCode(0));
    EXPECT_EQ(0x2000 + 7, rInput.GetBoundCode(1));
    EXPECT_EQ(-1, rInput.GetBoundCode(2));

    // Into a module with other bindings: column 3 takes the saved entries,
    // a type-4 entry keeps its column 3; the load prepares column 3.
    KInputFixture oOther;
    oSLegacyInputAction oPadTwo = InputTestAction(1, {0, 2, 0});
    // Column 3 is set in advance to show that the type-4 entry saved for this action does not
    // erase it.
    oPadTwo.m_aBindings[3] = {0, 2, 0};
    ASSERT_EQ(1, oOther.Load(InputTestConfig({InputTestAction(1, {0, 1, 0}), oPadTwo, oUnbound})));
    CKInput& rOther = oOther.m_oInput;
    const std::vector<std::uint8_t> vUser = oLegacyInputBindingsData({{1, 10, 0}, {4, 0, 0}, {2, 1, 0}});
    KMemBytes oIn(vUser);
    ASSERT_EQ(1, rOther.Load(&oIn.m_oFile, KSaveOptions));
    ASSERT_EQ(1, rOther.Prepare(KSaveOptions));
    // Preparing after the options were loaded makes column 3 the active one, whereas the prepare
    // for the game file above chose column 0.
    EXPECT_EQ(3, rOther.GetActiveBindingColumn());
    // A loaded entry is stored in column 4 as well as in column 3.
    EXPECT_EQ(&rOther.m_vKeyboards[0]->m_auStates[10], rOther.GetAction(0)->m_pMapping->m_apBindings[4]);
    EXPECT_EQ(&rOther.m_vPads[0]->m_auStates[2], rOther.GetAction(1)->m_pMapping->m_apBindings[3]);
    // The saved entry names a mouse button, but the action has no mapping to hold it, so the entry
    // has no effect.
    EXPECT_EQ(nullptr, rOther.GetAction(2)->m_pMapping);

    // A short record changes nothing.
    KMemBytes oShort(std::vector<std::uint8_t>(vUser.begin(), vUser.end() - 1));
    // With the last byte gone the load answers 0, and the binding from the earlier load must still
    // be there.
    EXPECT_EQ(0, rOther.LoadBindings(&oShort.m_oFile));
    EXPECT_EQ(&rOther.m_vKeyboards[0]->m_auStates[10], rOther.GetAction(0)->m_pMapping->m_apBindings[3]);
}

TEST(CKInput, RebindingWaitsForEveryEntryReleased)
{
    KInputFixture oFixture;
    CKInput& rInput = oFixture.m_oInput;
    oSLegacyInputConfig oConfig = InputTestConfig({InputTestAction(1, {1, 10, 0}), InputTestAction(1, {1, 11, 0})});
    oConfig.m_vDictionaries.push_back("Camera");
    oConfig.m_vCells = {{{1, 0}}, {{1, 0}}};
    ASSERT_EQ(1, oFixture.Load(oConfig));
    // The keyboard-less devices start with every entry set.
    std::int32_t aiResult[2] = {};
    rInput.RebindAction(0, aiResult);
    EXPECT_EQ(0, aiResult[0]);
    EXPECT_EQ(-1, aiResult[1]);
    rInput.ClearKeyboards();
    std::memset(rInput.m_vMice[0]->m_auStates, 0, IKMouse::Entries);
    // A key that is down before the wait begins must not be taken as the new binding. Arming
    // happens in a call that finds the entries up, so a rebind needs at least two calls: one to
    // arm and one that sees the press.
    rInput.m_vKeyboards[0]->m_auStates[30] = 255; // already down
    rInput.RebindAction(0, aiResult);
    EXPECT_EQ(0, aiResult[0]);
    rInput.m_vKeyboards[0]->m_auStates[30] = 0;
    rInput.RebindAction(0, aiResult); // every entry seen up: armed
    EXPECT_EQ(0, aiResult[0]);
    EXPECT_EQ(1, rInput.m_uRebindArmed);

    // One press rebinds the same position in every listed cell.
    rInput.m_vMice[0]->m_auStates[4] = 128;
    CKInputDico* apCells[] = {rInput.GetCell(0, 0), rInput.GetCell(1, 0)};
    // Position 0 is looked up in both cells, which hold actions 0 and 1. The press on mouse entry
    // 4 is taken once and given to both, in columns 3 and 4, and the wait is then disarmed so that
    // the same press is not used again.
    rInput.RebindActions(0, apCells, 2, aiResult);
    EXPECT_EQ(1, aiResult[0]);
    EXPECT_EQ(0x2000 + 4, aiResult[1]);
    EXPECT_EQ(0, rInput.m_uRebindArmed);
    for (int a = 0; a < 2; ++a)
    {
        EXPECT_EQ(&rInput.m_vMice[0]->m_auStates[4], rInput.GetAction(a)->m_pMapping->m_apBindings[3]) << a;
        EXPECT_EQ(&rInput.m_vMice[0]->m_auStates[4], rInput.GetAction(a)->m_pMapping->m_apBindings[4]) << a;
    }
    EXPECT_EQ(0x2000 + 4, rInput.GetBoundCode(1));
}

TEST(CKInput, KeyMessagesAndVibrationGoThroughTheDevicesAndTheBridge)
{
    KInputFixture oFixture;
    CKInput& rInput = oFixture.m_oInput;
    ASSERT_EQ(1, oFixture.Load(InputTestConfig({InputTestAction()})));
    // The strength is scaled from a byte to a fraction: 51 / 255 is 0.2. Motor 0 reaches the
    // bridge as motor 1, with a duration of -1.
    rInput.QueueVibration(0, 0, 51);
    ASSERT_EQ(1u, oFixture.m_oBridge.m_vQueued.size());
    EXPECT_EQ(1, oFixture.m_oBridge.m_vQueued[0].m_iMotor);
    EXPECT_EQ(-1.0f, oFixture.m_oBridge.m_vQueued[0].m_fDuration);
    EXPECT_FLOAT_EQ(0.2f, oFixture.m_oBridge.m_vQueued[0].m_fStrength);
    rInput.m_vPads[0]->SetMotor(1, 200);
    // Stopping has to do two things: drop what the bridge still has queued and set the motor
    // strengths of the pads back to 0.
    rInput.StopVibration();
    EXPECT_TRUE(oFixture.m_oBridge.m_vQueued.empty());
    EXPECT_EQ(1, oFixture.m_oBridge.m_iDrops);
    EXPECT_EQ(0, rInput.m_vPads[0]->m_auStrengths[1]);
    EXPECT_EQ(0.0f, KInputFixture::s_afMotors[0]);
}

// The record's layout typed field by field: the builder writes these bytes
// and the module reads them.
TEST(CKInput, TheConfigurationRecordIsReadInItsFieldOrder)
{
    std::vector<std::uint8_t> vBytes = {
        1,                      // present
        1, 0, 0,                // pads, mice, keyboards
        7, 1, 9,                // pad option A, vibration allowed, pad option B
        1, 0x31, 0, 0x6D, 0x65, // one dictionary: "Camera"
        1, 1,                   // one group of one action
        1, 0, 0, 0,             // mappings
        0, 1, 0,                // binary, threshold, analog filters
        1,                      // actions
        0, 5, 0, 4, 0, 0, 4, 0, 0, 4, 0, 0, // bindings: pad entry 5, then none
        1, 2, 100, 10, 20,      // threshold: 2 states, (100, 10), last 20
        1,                      // continuous
        1, 1,                   // combos enabled; one combo in the group
        1, 1, 1,                // combos, conditions, transitions
        1, 0x00, 0x00, 0x00, 0x3F, // one step, window 0.5
        1, 0, 0, 15, 0, 0, 0, 0, // R 1, F 0: action 0 at 15, no duration
        1, 1,                   // the cell: one action, one combo
        0, 0,                   // the group: action 0, combo 0
    };
    // The record ends with 182 device codes of four bytes, lowest byte first: 24 for the pad, 14
    // for the mouse and 144 for the keyboard. Index 24 is therefore 0x2000 and index 38 is 0x3000;
    // pad entry 5 is stored as 05 10 00 00.
    for (int i = 0; i < 24 + 14 + 144; ++i)
    {
        const std::int32_t iCode = i < 24 ? 0x1000 + i : i < 38 ? 0x2000 + (i - 24) : 0x3000 + (i - 38);
        for (int b = 0; b < 4; ++b)
            vBytes.push_back(std::uint8_t(std::uint32_t(iCode) >> (8 * b)));
    }
    // The mouse and keyboard codes are read even without such devices.
    oSLegacyInputConfig oConfig;
    oConfig.m_uPads = 1;
    oConfig.m_uMice = 0;
    oConfig.m_uKeyboards = 0;
    oConfig.m_uPadOptionA = 7;
    oConfig.m_uPadOptionB = 9;
    oConfig.m_vDictionaries = {"Camera"};
    oConfig.m_uGroups = 1;
    oSLegacyInputAction oAction;
    oAction.m_aBindings[0] = {0, 5, 0};
    oAction.m_uFilterKind = 1;
    oAction.m_uStates = 2;
    oAction.m_vThresholds = {100};
    oAction.m_vOutputs = {10, 20};
    oAction.m_uContinuous = 1;
    oConfig.m_vActions = {oAction};
    oSLegacyCombo oCombo;
    oCombo.m_fWindow = 0.5f;
    oCombo.m_vSteps = {{{{0, 15, 0.0f}}, {}}};
    oConfig.m_vCombos = {oCombo};
    oConfig.m_vCells = {{{1, 1}}};
    oConfig.m_vGroupActions = {{0}};
    oConfig.m_vGroupCombos = {{0}};
    // The typed bytes are compared with the builder's first. If builder and reader shared the same
    // mistake, a test that used just those two would still pass.
    EXPECT_EQ(vBytes, oLegacyInputConfigData(oConfig));

    KInputFixture oFixture;
    KMemBytes oFile(vBytes);
    CKInput& rInput = oFixture.m_oInput;
    ASSERT_EQ(1, rInput.LoadConfiguration(&oFile.m_oFile));
    EXPECT_EQ(0, rInput.FindActionByName("Camera"));
    ASSERT_EQ(1u, rInput.m_vPads.size());
    EXPECT_EQ(9, static_cast<O_CKPad*>(rInput.m_vPads[0].get())->m_uOptionB);
    EXPECT_EQ(0x1000 + 5, rInput.m_vPads[0]->m_aiCodes[5]);
    ASSERT_NE(nullptr, rInput.GetAction(0)->m_pFilter);
    // The threshold itself belongs to the lower level: 100 gives 10, and 101 gives the last
    // output, 20.
    EXPECT_EQ(10, rInput.GetAction(0)->m_pFilter->Apply(100));
    EXPECT_EQ(20, rInput.GetAction(0)->m_pFilter->Apply(101));
    EXPECT_EQ(0.5f, rInput.GetCombo(0)->m_fWindow);
    // Index 0 is the action, and 1 is the combo's result, which follows the single action.
    EXPECT_EQ((std::vector<std::uint8_t>{0, 1}), rInput.GetCell(0, 0)->m_vIndices);
    // The active binding is chosen once the game file is read.
    EXPECT_EQ(-1, rInput.GetBoundCode(0));
    rInput.Prepare(KSaveGame);
    EXPECT_EQ(0x1000 + 5, rInput.GetBoundCode(0));
}

TEST(CKInput, ACaptureBindsTheKeyToEachTargetsOwnAction)
{
    KInputFixture oFixture;
    CKInput& rInput = oFixture.m_oInput;
    // Two cells: the first holds actions 0 and 1, the second action 2.
    oSLegacyInputConfig oConfig = InputTestConfig({InputTestAction(1, {1, 10, 0}), InputTestAction(1, {1, 11, 0}),
                                                   InputTestAction(1, {1, 12, 0})});
    oConfig.m_vDictionaries.push_back("Camera");
    // The first cell takes two actions and the second one, so position 0 of the second cell means
    // action 2.
    oConfig.m_vCells = {{{2, 0}}, {{1, 0}}};
    ASSERT_EQ(1, oFixture.Load(oConfig));
    rInput.ClearKeyboards();
    // Entries that are still set would keep the capture from arming, so the devices are cleared
    // before the first call.
    std::memset(rInput.m_vMice[0]->m_auStates, 0, IKMouse::Entries);
    for (auto& pPad : rInput.m_vPads)
        std::memset(pPad->m_auStates, 0, sizeof(pPad->m_auStates));
    std::int32_t aiResult[2] = {};
    // Position 1 of the first cell, position 0 of the second, a target past
    // its cell's actions and one without a map.
    const KBindingTarget aTargets[] = {{1, rInput.GetCell(0, 0)}, {0, rInput.GetCell(1, 0)}, {5, rInput.GetCell(1, 0)}, {0, nullptr}};
    rInput.CaptureBinding(aTargets, 4, aiResult); // nothing down: armed, no key
    EXPECT_EQ(0, aiResult[0]);
    EXPECT_EQ(-1, aiResult[1]);
    rInput.m_vKeyboards[0]->m_auStates[40] = 255;
    rInput.CaptureBinding(aTargets, 4, aiResult);
    // The two targets that cannot be resolved are passed over and do not spoil the capture:
    // actions 1 and 2 both get keyboard entry 40.
    ASSERT_EQ(1, aiResult[0]);
    EXPECT_EQ(0x3000 + 40, aiResult[1]);
    EXPECT_EQ(0x3000 + 40, rInput.GetBoundCode(1));
    EXPECT_EQ(0x3000 + 40, rInput.GetBoundCode(2));
    EXPECT_NE(0x3000 + 40, rInput.GetBoundCode(0)); // position 0 of the first cell keeps its key
    // No target, or a first target without a map, captures nothing.
    rInput.CaptureBinding(aTargets, 0, aiResult);
    EXPECT_EQ(0, aiResult[0]);
    // The same target without a map was harmless as the last of four; in first place it stops the
    // capture.
    rInput.CaptureBinding(aTargets + 3, 1, aiResult);
    EXPECT_EQ(0, aiResult[0]);
}
