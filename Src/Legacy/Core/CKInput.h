#pragma once

#include "Legacy/Core/CKAction.h"
#include "Legacy/Core/CKCombo.h"
#include "Legacy/Core/CKInputFilter.h"
#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/KInputDevices.h"

#include <cstdint>
#include <memory>
#include <vector>

class CKInput;
class IKFile;
class CKInputDico;
namespace KInputFile
{
struct KConfigRead;
}

// One action a captured key is bound to: the action at a position of an
// input map (a dictionary cell).
struct KBindingTarget
{
    int m_iPosition = 0;
    CKInputDico* m_pMap = nullptr;
};

// One cell of the dictionary grid (dictionary x group): the indices of its
// actions, then the result indices of its combos.
class CKInputDico
{
public:
    virtual ~CKInputDico() = default;
    virtual int GetDicoCategory() const { return 9; }
    virtual int GetDicoId() const { return 5; }
    virtual void Reserved3() {}
    // Writes the two counts. 1; 0 when the file took fewer bytes.
    virtual int Save(IKFile* a_pFile) const;
    // Reads the two counts and takes the next a actions (from
    // *a_puActionCounter) and the next c combo results (from a_uActionCount +
    // *a_puComboCounter), advancing both counters. 0, the cell unchanged,
    // when the counts are not in the file or run past a_uActionCount actions
    // or a_uComboCount combos.
    virtual int Load(IKFile* a_pFile, std::uint8_t a_uActionCount, std::uint8_t a_uComboCount,
                     std::uint32_t* a_puActionCounter, std::uint32_t* a_puComboCounter);

    // The action at a position of the cell, or -1.
    int ActionAt(int a_iPosition) const
    {
        return a_iPosition >= 0 && a_iPosition < m_uActionCount ? m_vIndices[std::size_t(a_iPosition)] : -1;
    }
    // Makes column a_iColumn the active binding of every action of the cell.
    void SelectBindingColumn(int a_iColumn);

    std::uint8_t m_uActionCount = 0;
    std::uint8_t m_uComboCount = 0;
    std::vector<std::uint8_t> m_vIndices;
    CKInput* m_pOwner = nullptr;
};

// The legacy engine's input module (0, 4; class word 256). The legacy game
// reads one result byte per action (index) and per combo (action count +
// index), which BeginFrame refreshes every legacy frame, and switches
// groups of actions and combos on and off. The configuration (devices,
// named dictionaries, groups, actions with filters and bindings, combos,
// entry codes) comes from the game file (kind 1); the player's bindings are
// saved and loaded with the options (kind 6). Raw values come from the game
// layer's input bridge. Main thread only.
//
// Configuration record (little-endian): present flag (1); pad, mouse,
// keyboard counts; pad option A; vibration allowed; pad option B;
// dictionary count D and D name hashes (32-bit); group count G and G
// actions-per-group bytes; mapping count (32-bit); binary, threshold and
// analog filter counts; action count A and A action definitions; combos
// enabled; G combos-per-group bytes; combo count C, condition count,
// transition count and C combo definitions; D x G cells (action count,
// combo count; dictionaries outer); per group its action then combo
// indices; 24 pad, 14 mouse and 144 keyboard entry codes (32-bit).
//
// Action definition: four bindings (device type 0 pad, 1 keyboard, 2 mouse,
// other none; entry; device index), filter kind (0 binary: threshold, low,
// high, pulse; 1 threshold: n, n - 1 pairs (threshold, output), the last
// output when n > 1; 2 analog: threshold; other none), continuous flag.
// Combo definition: step count S, window (float), per step R, F, then R + F
// conditions (action index, threshold, duration float).
//
// Every count, index and hand-out of the record is checked: filters and
// mappings past their counts, transitions and conditions past theirs,
// condition, group and cell indices past the actions or combos, a short
// record. A record that does not fit fails the load and leaves the module
// empty. A threshold count of 0 or above 4 is skipped: the action gets no
// filter.
class CKInput : public IKModule
{
public:
    static constexpr int Category = 0;
    static constexpr int ClassId = 4;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int ErrNoEntry = 0x30028;
    static constexpr int BindingsRecordSize = 6;
    // Results are named by one-byte indices: actions then combos.
    static constexpr std::size_t MaxResults = 256;

    CKInput();
    ~CKInput() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKModule::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }

    // Kinds 0, 1 and 6.
    int DeclareSave(int a_iKind) override;
    // Kind 6: SaveBindings.
    int Save(IKFile* a_pFile, int a_iKind) override;
    // Kind 1: LoadConfiguration; kind 6: LoadBindings.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Kind 1: column 0 active; kind 6: column 3.
    int Prepare(int a_iKind) override;

    // Resets the pads, runs two frame updates, devices no longer fresh.
    void Start() override;
    void Restart() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void Update(IKTime* a_pTime) override { (void)a_pTime; }

    // Empties the module, keeps the start parameter. 1.
    int Init(void* a_pStartParams) override;
    // Destroys every device, action, filter, mapping, combo and cell.
    void Shutdown() override;
    void BeginFrame(IKTime* a_pTime) override;
    void EndFrame(IKTime* a_pTime) override { (void)a_pTime; }

    // The configuration record. 1; 0 when the present flag is not 1 or the
    // record does not fit (the module is then empty): among others, when its
    // actions and combos together need a result index past 255. The record
    // is read and checked section by section; the pads, mice and keyboards
    // are made, and the mappings bound to them, only once all of it is.
    int LoadConfiguration(IKFile* a_pFile);
    // Six bytes per action: device index, entry, device type (32-bit; 4 none).
    int SaveBindings(IKFile* a_pFile);
    // Binds column 3 of each action's mapping to its saved entry (type 4
    // leaves it). 1; 0, nothing changed, when the record is short.
    int LoadBindings(IKFile* a_pFile);

    // The dictionary whose name hash equals the name's, or -1.
    int FindActionByName(const char* a_pName) const;
    static std::uint32_t HashName(const char* a_pName);
    // 1; 0 when the group does not exist or no actions are loaded.
    int SetMappingEnabled(int a_iGroup, std::uint8_t a_uEnabled);
    void SetActiveBindingColumn(int a_iColumn);
    bool FindActionInDictionaries(int a_iAction, int* a_piDictionary, int* a_piGroup, int* a_piPosition) const;
    // The code of the entry the action's active binding points at, or -1.
    std::int32_t GetBoundCode(int a_iAction) const;
    // 1 (type 4, device and entry 0 when the active binding is empty);
    // ErrNoEntry when it points at no entry of the devices.
    int FindBoundEntry(const CKMapping* a_pMapping, int* a_piDevice, int* a_piEntry, int* a_piType) const;
    // The rebinding query (see the Part on rebinding: a key already down
    // when the query starts is ignored until every entry was seen up).
    bool FindPressedEntry(int a_iAction, int* a_piDevice, int* a_piEntry, int* a_piType, std::int32_t* a_piCode);
    // {found, code}: a found entry binds column 3 of the action's mapping.
    void RebindAction(int a_iAction, std::int32_t a_aiResult[2]);
    // The query for the action at a_iPosition of the first cell; a found
    // entry binds columns 3 and 4 of the action at that position of every
    // listed cell.
    void RebindActions(int a_iPosition, CKInputDico* const* a_ppCells, int a_iCount, std::int32_t a_aiResult[2]);
    // The capture of a command's key: the query for the first target's
    // action; a found entry binds columns 3 and 4 of every target's action
    // (targets without a map or an action at their position are skipped).
    // {1, code} then, else {0, -1}.
    void CaptureBinding(const KBindingTarget* a_pTargets, int a_iCount, std::int32_t a_aiResult[2]);

    void ClearKeyboards();
    void SendKeyMessage(int a_iVirtualKey, bool a_bDown);
    void StopVibration();
    void QueueVibration(int a_iIgnored1, int a_iIgnored2, int a_iStrength);

    // The device that owns a state byte (for bindings), or false.
    bool LocateEntry(const std::uint8_t* a_puState, int* a_piType, int* a_piDevice, int* a_piEntry) const;
    // The state byte of an entry of a device, or null.
    std::uint8_t* EntryAddress(int a_iType, int a_iDevice, int a_iEntry) const;

    std::uint8_t GetResult(int a_iIndex) const
    {
        return a_iIndex >= 0 && std::size_t(a_iIndex) < m_vResults.size() ? m_vResults[std::size_t(a_iIndex)] : 0;
    }
    // The address of an action's result byte (nonzero while it is pressed),
    // which stays valid while the actions are loaded; null past the table.
    const std::uint8_t* GetResultState(int a_iIndex) const
    {
        return a_iIndex >= 0 && std::size_t(a_iIndex) < m_vResults.size() ? &m_vResults[std::size_t(a_iIndex)] : nullptr;
    }
    std::uint8_t GetActionCount() const { return m_uActionCount; }
    std::uint8_t GetComboCount() const { return m_pComboManager ? m_pComboManager->m_uComboCount : 0; }
    std::uint8_t GetDictionaryCount() const { return m_uDictionaryCount; }
    std::uint8_t GetGroupCount() const { return m_uGroupCount; }
    CKAction* GetAction(int a_iIndex)
    {
        return a_iIndex >= 0 && a_iIndex < m_uActionCount ? &m_vActions[std::size_t(a_iIndex)] : nullptr;
    }
    CKCombo* GetCombo(int a_iIndex)
    {
        return a_iIndex >= 0 && std::size_t(a_iIndex) < m_vCombos.size() ? &m_vCombos[std::size_t(a_iIndex)] : nullptr;
    }
    CKInputDico* GetCell(int a_iDictionary, int a_iGroup)
    {
        return a_iDictionary >= 0 && a_iDictionary < m_uDictionaryCount && a_iGroup >= 0 && a_iGroup < m_uGroupCount
                   ? &m_vCells[std::size_t(a_iDictionary) * m_uGroupCount + std::size_t(a_iGroup)]
                   : nullptr;
    }
    CKComboManager* GetComboManager() const { return m_pComboManager.get(); }
    int GetActiveBindingColumn() const { return m_iActiveColumn; }

    std::vector<std::unique_ptr<IKPad>> m_vPads;
    std::vector<std::unique_ptr<IKMouse>> m_vMice;
    std::vector<std::unique_ptr<IKKeyboard>> m_vKeyboards;
    std::uint8_t m_uPadOptionA = 0;
    std::uint8_t m_uPadOptionB = 0;
    std::uint8_t m_uVibrationAllowed = 0;
    std::uint8_t m_uDevicesFresh = 0;
    std::uint8_t m_uReserved = 0;
    void* m_pStartParams = nullptr;
    std::uint8_t m_uRebindArmed = 0;

private:
    // Releases the configuration, keeping the start parameter and an empty
    // combo manager.
    void ReleaseConfiguration();
    // The sections of the configuration record (LoadConfiguration); false
    // at the first fault.
    bool ReadConfigHeader(KInputFile::KConfigRead& a_rConfig);
    bool ReadConfigActions(KInputFile::KConfigRead& a_rConfig);
    bool ReadConfigCombos(KInputFile::KConfigRead& a_rConfig);
    bool ReadConfigCells(KInputFile::KConfigRead& a_rConfig, IKFile* a_pFile);
    bool ReadConfigGroups(KInputFile::KConfigRead& a_rConfig);
    bool ReadConfigCodes(KInputFile::KConfigRead& a_rConfig);
    // The devices with their codes, the mappings bound, the results.
    void MakeConfigDevices(const KInputFile::KConfigRead& a_rConfig);
    void FrameUpdate(IKTime* a_pTime);
    IKTime* CurrentTime() const;

    std::vector<CKAction> m_vActions;
    std::vector<std::uint8_t> m_vResults;
    std::vector<CKFilterBinary> m_vBinaryFilters;
    std::vector<CKFilterThreshold> m_vThresholdFilters;
    std::vector<CKFilterAnalog> m_vAnalogFilters;
    std::vector<CKMapping> m_vMappings;
    std::unique_ptr<CKComboManager> m_pComboManager;
    std::uint8_t m_uDictionaryCount = 0;
    std::uint8_t m_uGroupCount = 0;
    std::uint8_t m_uActionCount = 0;
    std::vector<std::uint8_t> m_vActionsPerGroup;
    std::vector<CKInputDico> m_vCells; // dictionary-major
    std::vector<std::vector<std::uint8_t>> m_vGroupActions;
    std::vector<std::uint8_t> m_vCombosPerGroup;
    std::vector<std::vector<std::uint8_t>> m_vGroupCombos;
    std::vector<CKCombo> m_vCombos;
    std::vector<CKComboTransition> m_vTransitions;
    std::vector<KComboCondition> m_vConditions;
    std::vector<std::uint32_t> m_vDictionaryHashes;
    int m_iActiveColumn = 0;
};
