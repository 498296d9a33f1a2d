/*
 * Loads an input configuration, builds the pads, mice and keyboards it asks for, and turns their
 * entry states into one result byte per action on each frame, with combos evaluated after them.
 * LoadConfiguration reads the sections in file order into the module's tables and makes devices
 * and bindings only when all sections have passed; a failure releases everything. FrameUpdate then
 * polls devices, updates enabled actions and runs the combo manager, in that order. Actions,
 * combos and mappings hold raw pointers into tables and devices owned here, so those must not move
 * while a configuration is loaded. Rebinding captures a fresh press into column 3, the column that
 * LoadBindings also fills.
 */
#include "Legacy/Core/CKInput.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKGameLoop.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"

#include <cstring>
#include <functional>

namespace
{
const CKTClassRegistration<CKInput> s_oInputRegistration(CKInput::Category, CKInput::ClassId);
}

namespace KInputFile
{
// A cursor over the configuration: every read checks that the bytes came,
// and the first short read fails the whole record.
struct KReader
{
    IKFile* m_pFile;
    bool m_bOk = true;

    // A failure sticks: after one short read the file is not read again and each output is zeroed.
    // Callers can therefore read several values in a row and test m_bOk once, and a count read
    // after the fault is 0, so its loop does not run.
    bool Bytes(void* a_pOut, int a_iCount)
    {
        if (m_bOk && m_pFile->Read(a_pOut, a_iCount) != a_iCount)
            m_bOk = false;
        if (!m_bOk)
            std::memset(a_pOut, 0, std::size_t(a_iCount));
        return m_bOk;
    }
    std::uint8_t U8()
    {
        std::uint8_t u = 0;
        Bytes(&u, 1);
        return u;
    }
    // Assembled low byte first, whatever the byte order of the machine: the bytes 1, 2, 0, 0 give
    // 513.
    std::uint32_t U32()
    {
        std::uint8_t a[4];
        Bytes(a, 4);
        return std::uint32_t(a[0]) | std::uint32_t(a[1]) << 8 | std::uint32_t(a[2]) << 16 | std::uint32_t(a[3]) << 24;
    }
    float F32()
    {
        const std::uint32_t u = U32();
        float f;
        // The bits are copied, not converted: 0x3F800000 becomes 1.0.
        std::memcpy(&f, &u, 4);
        return f;
    }
};

bool WriteU8(IKFile* a_pFile, std::uint8_t a_u) { return a_pFile->Write(&a_u, 1) == 1; }
bool WriteI32(IKFile* a_pFile, std::int32_t a_i)
{
    // Low byte first, the order in which LoadBindings puts the value together again.
    const std::uint8_t a[4] = {std::uint8_t(a_i), std::uint8_t(a_i >> 8), std::uint8_t(a_i >> 16),
                               std::uint8_t(a_i >> 24)};
    return a_pFile->Write(a, 4) == 4;
}

// Turns the address of a state back into a device and an entry, since a binding is kept as that
// address alone. The address of m_auStates[5] in the second device returns 5 and sets *a_piDevice
// to 1. On a miss *a_piDevice is not written, which lets LocateEntry try one device list after
// another.
template<class TDevice>
int FindEntry(const std::vector<std::unique_ptr<TDevice>>& a_rDevices, const std::uint8_t* a_puState, int* a_piDevice)
{
    for (std::size_t i = 0; i < a_rDevices.size(); ++i)
    {
        const std::uint8_t* pFirst = a_rDevices[i]->m_auStates;
        if (a_puState >= pFirst && a_puState < pFirst + TDevice::Entries)
        {
            *a_piDevice = int(i);
            return int(a_puState - pFirst);
        }
    }
    return -1;
}

// The first entry of the devices whose (filtered) state is not 0, or -1.
template<class TDevice>
int FirstPressed(const std::vector<std::unique_ptr<TDevice>>& a_rDevices, IKFilter* a_pFilter, int* a_piDevice)
{
    for (std::size_t i = 0; i < a_rDevices.size(); ++i)
        for (int e = 0; e < TDevice::Entries; ++e)
        {
            const std::uint8_t uState = a_rDevices[i]->m_auStates[e];
            if ((a_pFilter ? a_pFilter->Apply(uState) : uState) != 0)
            {
                *a_piDevice = int(i);
                return e;
            }
        }
    return -1;
}

// Each device gets its Shutdown before its owner pointer is destroyed. The list ends up empty, so
// a second call does nothing.
template<class TDevice>
void ShutdownDevices(std::vector<std::unique_ptr<TDevice>>& a_rDevices)
{
    for (auto& rpDevice : a_rDevices)
        rpDevice->Shutdown();
    a_rDevices.clear();
}
} // namespace KInputFile

// The two counts are enough: Load derives the indices from running counters, so they are not
// stored.
int CKInputDico::Save(IKFile* a_pFile) const
{
    return KInputFile::WriteU8(a_pFile, m_uActionCount) && KInputFile::WriteU8(a_pFile, m_uComboCount) ? 1 : 0;
}

// Cells take consecutive index ranges in file order, and the counters carry what earlier cells
// have taken. A cell that would pass either total is refused before anything changes. Combo
// indices come after all action indices, as in the results array. With 10 actions in all and
// counters at 4 and 1, a cell of 2 actions and 1 combo gets the indices 4, 5 and 11, and the
// counters move to 6 and 2.
int CKInputDico::Load(IKFile* a_pFile, std::uint8_t a_uActionCount, std::uint8_t a_uComboCount,
                      std::uint32_t* a_puActionCounter, std::uint32_t* a_puComboCounter)
{
    std::uint8_t au[2];
    if (a_pFile->Read(au, 2) != 2 || *a_puActionCounter + au[0] > a_uActionCount
        || *a_puComboCounter + au[1] > a_uComboCount)
        return 0;
    m_uActionCount = au[0];
    m_uComboCount = au[1];
    m_vIndices.clear();
    for (std::uint32_t i = 0; i < au[0]; ++i)
        m_vIndices.push_back(std::uint8_t(*a_puActionCounter + i));
    for (std::uint32_t i = 0; i < au[1]; ++i)
        m_vIndices.push_back(std::uint8_t(a_uActionCount + *a_puComboCounter + i));
    *a_puActionCounter += au[0];
    *a_puComboCounter += au[1];
    return 1;
}

void CKInputDico::SelectBindingColumn(int a_iColumn)
{
    if (!m_pOwner)
        return;
    // The action indices come first in m_vIndices; the combo indices behind them are left out, as
    // they name no action.
    for (int i = 0; i < m_uActionCount; ++i)
        if (CKAction* pAction = m_pOwner->GetAction(m_vIndices[std::size_t(i)]))
            pAction->SelectBindingColumn(a_iColumn);
}

CKInput::CKInput() = default;

CKInput::~CKInput()
{
    ReleaseConfiguration();
}

// The start parameters are only kept here. MakeConfigDevices passes them to the Init of each
// device it makes.
int CKInput::Init(void* a_pStartParams)
{
    ReleaseConfiguration();
    m_pStartParams = a_pStartParams;
    m_uDevicesFresh = 1;
    m_uReserved = 20;
    return 1;
}

// Brings the module back to its empty state, both before a load and after a failed one. The
// actions' pointers to filters and mappings, and the combos' pointers to transitions and
// conditions, go together with the tables they point into, so no table may be cleared alone while
// the others stay in use.
void CKInput::ReleaseConfiguration()
{
    KInputFile::ShutdownDevices(m_vPads);
    KInputFile::ShutdownDevices(m_vMice);
    KInputFile::ShutdownDevices(m_vKeyboards);
    m_uPadOptionA = m_uPadOptionB = m_uVibrationAllowed = 0;
    m_vActions.clear();
    m_vResults.clear();
    m_vBinaryFilters.clear();
    m_vThresholdFilters.clear();
    m_vAnalogFilters.clear();
    m_vMappings.clear();
    // Replaced, not kept, because the manager holds a pointer into m_vCombos, which is emptied
    // below. ReadConfigCombos uses the manager without a test and relies on this line having made
    // one.
    m_pComboManager = std::make_unique<CKComboManager>();
    m_uDictionaryCount = m_uGroupCount = m_uActionCount = 0;
    m_vActionsPerGroup.clear();
    m_vCells.clear();
    m_vGroupActions.clear();
    m_vCombosPerGroup.clear();
    m_vGroupCombos.clear();
    m_vCombos.clear();
    m_vTransitions.clear();
    m_vConditions.clear();
    m_vDictionaryHashes.clear();
    m_uRebindArmed = 0;
    m_iActiveColumn = 0;
}

// The release makes a new combo manager, so it has to be dropped afterwards. FrameUpdate tests for
// its absence, and a later load creates one again.
void CKInput::Shutdown()
{
    ReleaseConfiguration();
    m_pComboManager.reset();
}

// Registers the object for the three kinds named here. Another kind, or the lack of a saving
// manager, is not an error and also gives 1.
int CKInput::DeclareSave(int a_iKind)
{
    if (a_iKind != KSaveLevel && a_iKind != KSaveGame && a_iKind != KSaveOptions)
        return 1;
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    if (IKSavingInterfaces* pSaving = pPages ? pPages->GetSavingManager() : nullptr)
        pSaving->RegisterObject(this, nullptr);
    return 1;
}

// Only the bindings are written. For the game kind nothing goes to the file, although Load reads a
// whole configuration under that kind.
int CKInput::Save(IKFile* a_pFile, int a_iKind)
{
    return a_iKind == KSaveOptions ? SaveBindings(a_pFile) : 1;
}

int CKInput::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveGame)
        return LoadConfiguration(a_pFile);
    if (a_iKind == KSaveOptions)
        return LoadBindings(a_pFile);
    return 1;
}

// The options kind selects column 3, the one LoadBindings writes, while the game kind goes back to
// column 0.
int CKInput::Prepare(int a_iKind)
{
    if (a_iKind == KSaveGame)
        SetActiveBindingColumn(0);
    else if (a_iKind == KSaveOptions)
        SetActiveBindingColumn(3);
    return 1;
}

// Null when there is no game loop; FrameUpdate accepts that and counts it as time 0.
IKTime* CKInput::CurrentTime() const
{
    const IKGameLoop* pLoop = KFindInPages<const IKGameLoop>(&CKYellowPages::GetGameLoop);
    return pLoop ? pLoop->GetTime() : nullptr;
}

void CKInput::Start()
{
    for (auto& rpPad : m_vPads)
        rpPad->Reset();
    // Two updates for the same reason as in SetMappingEnabled: a key already held at the start
    // should not be reported as a new press.
    BeginFrame(CurrentTime());
    BeginFrame(CurrentTime());
    m_uDevicesFresh = 0;
}

void CKInput::Restart()
{
    for (auto& rpPad : m_vPads)
        rpPad->RestartHook();
}

void CKInput::Stop()
{
    for (auto& rpPad : m_vPads)
        rpPad->StopHook();
}

void CKInput::Pause()
{
    for (auto& rpPad : m_vPads)
        rpPad->PauseVibration();
}

void CKInput::Resume()
{
    for (auto& rpPad : m_vPads)
        rpPad->ResumeVibration();
}

void CKInput::BeginFrame(IKTime* a_pTime)
{
    FrameUpdate(a_pTime);
}

void CKInput::FrameUpdate(IKTime* a_pTime)
{
    // A null time, or one that is not a CKTime, gives 0, so timed motors with a later end time
    // keep running in such a frame.
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    const float fNow = pTime ? pTime->GetTotal() : 0.0f;
    for (std::size_t i = 0; i < m_vPads.size(); ++i)
    {
        IKPad& rPad = *m_vPads[i];
        // A pad that is not created is tried again on each frame, after a Shutdown that clears the
        // previous attempt. The flag is tested a second time below because the attempt may fail,
        // and such a pad is not polled.
        if (!rPad.m_uCreated)
        {
            rPad.Shutdown();
            rPad.Create(0, int(i), 0, 0, 0);
        }
        if (rPad.m_uCreated)
            rPad.Poll(fNow);
    }
    // A motor with end time 12.0 stops in the first frame whose time is 12.0 or more. This depends
    // on frames being run; nothing else here watches the end time.
    for (auto& rpPad : m_vPads)
        for (int m = 0; m < IKPad::Motors; ++m)
            if (rpPad->m_aMotors[m].m_uTimed && rpPad->m_aMotors[m].m_fEndTime <= fNow)
            {
                // The request is over: a later untimed request must not be
                // stopped by this one's end time.
                rpPad->m_aMotors[m].m_uTimed = 0;
                rpPad->StopMotor(m);
            }
    for (auto& rpMouse : m_vMice)
        if (rpMouse->m_uCreated)
            rpMouse->Update();
    for (auto& rpKeyboard : m_vKeyboards)
        if (rpKeyboard->m_uCreated)
            rpKeyboard->Update();
    // Runs after all devices are updated, so the actions see this frame's states. A disabled
    // action is skipped and its result byte keeps the last value stored in it.
    for (std::size_t i = 0; i < m_vActions.size(); ++i)
        if (m_vActions[i].m_uEnabled)
            m_vActions[i].Update(m_vResults[i], a_pTime);
    // Combos come last because their conditions refer to the action results just made. The array
    // holds the actions first, so the action count passed here is also the index of the first
    // combo result.
    if (m_pComboManager && !m_vResults.empty())
        m_pComboManager->Update(m_vResults.data(), m_vActions.data(), m_uActionCount, fNow);
}

namespace KInputFile
{
// What a configuration record holds beyond the module's own tables while it
// is read: the devices and their codes, and each mapping's bindings, made
// and bound only once the whole record is checked.
struct KConfigRead
{
    explicit KConfigRead(const KReader& a_rRead) : m_oRead(a_rRead) {}

    // This is a copy of the reader given to the constructor, but it points to the same IKFile. The
    // read position is therefore shared with code that reads the file directly, as ReadConfigCells
    // does.
    KReader m_oRead;
    bool m_bFits = true;
    std::uint8_t m_uPads = 0, m_uMice = 0, m_uKeyboards = 0;
    std::int32_t m_aiPadCodes[IKPad::Entries] = {};
    std::int32_t m_aiMouseCodes[IKMouse::Entries] = {};
    std::int32_t m_aiKeyboardCodes[IKKeyboard::Entries] = {};
    struct KBindings
    {
        std::size_t m_uMapping;
        // Four binding columns of three bytes each: type, entry, device. MakeConfigDevices hands
        // them to BindByValue in another order.
        std::uint8_t m_auColumns[4][3];
    };
    std::vector<KBindings> m_vBindings;

    void Fail() { m_bFits = false; }
    bool Good() const { return m_bFits && m_oRead.m_bOk; }
};

template<std::size_t TCount>
void ReadCodes(KReader& a_rReader, std::int32_t (&a_raiCodes)[TCount])
{
    for (std::int32_t& riCode : a_raiCodes)
        riCode = std::int32_t(a_rReader.U32());
}

// Fills a list of base-class pointers with devices of the concrete class TMade. The codes are
// copied after a_fnCreate, so the values from the file replace what creation may have set. Each
// device of a kind receives the same code table.
template<class TDevice, class TMade, std::size_t TCount>
void MakeDevices(std::vector<std::unique_ptr<TDevice>>& a_rDevices, int a_iCount, void* a_pStartParams,
                 const std::int32_t (&a_raiCodes)[TCount], const std::function<void(TMade&)>& a_fnCreate)
{
    // The memcpy below copies the whole table, so its length is tied to the device's number of
    // entries at compile time.
    static_assert(TCount == std::size_t(TDevice::Entries));
    for (int i = 0; i < a_iCount; ++i)
    {
        auto pDevice = std::make_unique<TMade>();
        pDevice->Init(a_pStartParams);
        a_fnCreate(*pDevice);
        std::memcpy(pDevice->m_aiCodes, a_raiCodes, sizeof(a_raiCodes));
        a_rDevices.push_back(std::move(pDevice));
    }
}
} // namespace KInputFile

// The old configuration is gone as soon as this is called, even for a null file or a record that
// turns out bad. On 0 the module is left empty, not half loaded.
int CKInput::LoadConfiguration(IKFile* a_pFile)
{
    ReleaseConfiguration();
    if (!a_pFile)
        return 0;
    KInputFile::KConfigRead oConfig(KInputFile::KReader{a_pFile});
    // The record must begin with the byte 1. A file that yields nothing reads as 0 and is refused
    // by the same test.
    if (oConfig.m_oRead.U8() != 1 || !oConfig.m_oRead.m_bOk)
        return 0;
    // Section by section; each stops at the first fault.
    if (!ReadConfigHeader(oConfig) || !ReadConfigActions(oConfig) || !ReadConfigCombos(oConfig)
        || !ReadConfigCells(oConfig, a_pFile) || !ReadConfigGroups(oConfig) || !ReadConfigCodes(oConfig))
    {
        ReleaseConfiguration();
        return 0;
    }
    MakeConfigDevices(oConfig);
    return 1;
}

bool CKInput::ReadConfigHeader(KInputFile::KConfigRead& a_rConfig)
{
    KInputFile::KReader& rRead = a_rConfig.m_oRead;
    a_rConfig.m_uPads = rRead.U8();
    a_rConfig.m_uMice = rRead.U8();
    a_rConfig.m_uKeyboards = rRead.U8();
    m_uPadOptionA = rRead.U8();
    m_uVibrationAllowed = rRead.U8();
    m_uPadOptionB = rRead.U8();
    m_uDictionaryCount = rRead.U8();
    for (int i = 0; i < m_uDictionaryCount && rRead.m_bOk; ++i)
        m_vDictionaryHashes.push_back(rRead.U32());
    m_uGroupCount = rRead.U8();
    return a_rConfig.Good();
}

// Reads the action count of each group, the sizes of the pools, then one definition per action: 12
// binding bytes, a filter kind, that kind's parameters and a continuous flag. Filters and mappings
// are handed out from the pools in order, and a definition that needs one more than its pool holds
// fails the load.
bool CKInput::ReadConfigActions(KInputFile::KConfigRead& a_rConfig)
{
    KInputFile::KReader& rRead = a_rConfig.m_oRead;
    for (int g = 0; g < m_uGroupCount; ++g)
        m_vActionsPerGroup.push_back(rRead.U8());
    // Each mapping serves one action: more than 255 cannot be used.
    const std::uint32_t uMappings = rRead.U32();
    const std::uint8_t uBinary = rRead.U8(), uThreshold = rRead.U8(), uAnalog = rRead.U8();
    m_uActionCount = rRead.U8();
    if (!rRead.m_bOk || uMappings > 255)
        return false;
    // All pools get their final size before an address is taken from them. Actions keep pointers
    // to these elements, and a later resize could leave those pointers dangling.
    m_vMappings.resize(uMappings);
    m_vBinaryFilters.resize(uBinary);
    m_vThresholdFilters.resize(uThreshold);
    m_vAnalogFilters.resize(uAnalog);
    m_vActions.resize(m_uActionCount);

    std::size_t uNextMapping = 0, uNextBinary = 0, uNextThreshold = 0, uNextAnalog = 0;
    for (std::size_t a = 0; a < m_vActions.size(); ++a)
    {
        CKAction& rAction = m_vActions[a];
        KInputFile::KConfigRead::KBindings oBindings{};
        rRead.Bytes(oBindings.m_auColumns, 12);
        const std::uint8_t uKind = rRead.U8();
        IKFilter* pFilter = nullptr;
        int iCount = 0, iFlag = 0;
        std::uint8_t auThresholds[4] = {}, auOutputs[4] = {};
        if (uKind == 0)
        {
            auThresholds[0] = rRead.U8();
            auOutputs[0] = rRead.U8();
            auOutputs[1] = rRead.U8();
            iFlag = rRead.U8();
            if (uNextBinary >= m_vBinaryFilters.size())
                return false;
            pFilter = &m_vBinaryFilters[uNextBinary++];
        }
        else if (uKind == 1)
        {
            iCount = rRead.U8();
            // A staircase of n states is stored as n - 1 pairs of threshold and output, then one
            // last output: 3 states take 5 bytes. Counts above 4 are read to their end too, with
            // the surplus dropped, because the next field would otherwise be taken from the wrong
            // place. A count of 1 has no bytes and keeps output 0.
            for (int i = 0; i + 1 < iCount; ++i)
            {
                const std::uint8_t uThresholdValue = rRead.U8(), uOutput = rRead.U8();
                if (i < 3)
                {
                    auThresholds[i] = uThresholdValue;
                    auOutputs[i] = uOutput;
                }
            }
            if (iCount > 1)
            {
                const std::uint8_t uLast = rRead.U8();
                if (iCount <= 4)
                    auOutputs[iCount - 1] = uLast;
            }
            // A staircase of no state or of more than four has no room in
            // the filter: the definition is skipped and the action has none.
            if (iCount >= 1 && iCount <= CKFilterThreshold::MaxStates)
            {
                if (uNextThreshold >= m_vThresholdFilters.size())
                    return false;
                pFilter = &m_vThresholdFilters[uNextThreshold++];
            }
        }
        else if (uKind == 2)
        {
            auThresholds[0] = rRead.U8();
            if (uNextAnalog >= m_vAnalogFilters.size())
                return false;
            pFilter = &m_vAnalogFilters[uNextAnalog++];
        }
        const std::uint8_t uContinuous = rRead.U8();
        if (!rRead.m_bOk)
            return false;
        // The filter stays null for an unusable staircase and for a kind other than 0, 1 and 2.
        // The continuous byte has then been read only to keep the place in the file, and its value
        // is not used.
        if (pFilter)
            rAction.SetFilter(pFilter, iCount, auThresholds, auOutputs, iFlag, uContinuous);
        else
            rAction.m_uContinuous = 0;

        // One column with a type up to TypeMouse is enough to take a mapping, and all four columns
        // are then kept. An action with no such column uses none from the pool, and GetBoundCode
        // answers -1 for it.
        bool bBound = false;
        for (const auto& rBinding : oBindings.m_auColumns)
            bBound = bBound || rBinding[0] <= CKMapping::TypeMouse;
        if (bBound)
        {
            if (uNextMapping >= m_vMappings.size())
                return false;
            // Bound to its device entries once the devices are made.
            oBindings.m_uMapping = uNextMapping;
            rAction.m_pMapping = &m_vMappings[uNextMapping++];
            a_rConfig.m_vBindings.push_back(oBindings);
        }
    }
    return true;
}

// Combos, transitions and conditions lie in three flat tables. Each combo takes the next run of
// transitions and each transition the next run of conditions, so the tables must have their final
// size before the loop stores pointers into them.
bool CKInput::ReadConfigCombos(KInputFile::KConfigRead& a_rConfig)
{
    KInputFile::KReader& rRead = a_rConfig.m_oRead;
    m_pComboManager->m_uEnabled = rRead.U8();
    for (int g = 0; g < m_uGroupCount; ++g)
        m_vCombosPerGroup.push_back(rRead.U8());
    const std::uint8_t uCombos = rRead.U8(), uConditions = rRead.U8(), uTransitions = rRead.U8();
    if (!rRead.m_bOk)
        return false;
    // The results are one byte per action then per combo, named by byte
    // indices (the dictionary cells): together they fit 256.
    if (std::size_t(m_uActionCount) + uCombos > MaxResults)
        return false;
    m_vCombos.resize(uCombos);
    m_vConditions.resize(uConditions);
    m_vTransitions.resize(uTransitions);
    std::size_t uNextTransition = 0, uNextCondition = 0;
    for (std::size_t c = 0; c < m_vCombos.size(); ++c)
    {
        CKCombo& rCombo = m_vCombos[c];
        const std::uint8_t uSteps = rRead.U8();
        const float fWindow = rRead.F32();
        // The window has already been read, so the file stands at the next combo. This one takes
        // no transitions and is not enabled here.
        if (uSteps == 0)
            continue;
        if (uNextTransition + uSteps > m_vTransitions.size())
            return false;
        rCombo.m_uStepCount = uSteps;
        rCombo.m_fWindow = fWindow;
        rCombo.m_pTransitions = &m_vTransitions[uNextTransition];
        uNextTransition += uSteps;
        for (int s = 0; s < uSteps; ++s)
        {
            CKComboTransition& rStep = rCombo.m_pTransitions[s];
            rStep.m_uRequiredCount = rRead.U8();
            rStep.m_uForbiddenCount = rRead.U8();
            const std::size_t uConditionsOfStep = std::size_t(rStep.m_uRequiredCount) + rStep.m_uForbiddenCount;
            if (!rRead.m_bOk || uNextCondition + uConditionsOfStep > m_vConditions.size())
                return false;
            // Required conditions come first in the run, forbidden ones right behind. With 2
            // required and 1 forbidden from index 5, m_pRequired points to 5, m_pForbidden to 7,
            // and the next step begins at 8. The address is made from data() because a step
            // without conditions may start exactly at the end of the table, where indexing would
            // not be allowed.
            KComboCondition* pFirst = m_vConditions.data() + uNextCondition;
            rStep.m_pRequired = rStep.m_uRequiredCount ? pFirst : nullptr;
            rStep.m_pForbidden = rStep.m_uForbiddenCount ? pFirst + rStep.m_uRequiredCount : nullptr;
            uNextCondition += uConditionsOfStep;
            for (std::size_t i = 0; i < uConditionsOfStep; ++i)
            {
                pFirst[i].m_uIndex = rRead.U8();
                pFirst[i].m_uThreshold = rRead.U8();
                pFirst[i].m_fDuration = rRead.F32();
                pFirst[i].m_uLatch = 0;
                // A condition reads an action's result and press time.
                if (pFirst[i].m_uIndex >= m_uActionCount)
                    return false;
            }
        }
        rCombo.m_uEnabled = 1;
        if (!rRead.m_bOk)
            return false;
    }
    // The combo count was read from a single byte, so the cast loses nothing.
    m_pComboManager->m_uComboCount = std::uint8_t(m_vCombos.size());
    m_pComboManager->m_pCombos = m_vCombos.empty() ? nullptr : m_vCombos.data();
    return true;
}

bool CKInput::ReadConfigCells(KInputFile::KConfigRead& a_rConfig, IKFile* a_pFile)
{
    (void)a_rConfig;
    // The dictionary grid, cell by cell as the counts arrive.
    std::uint32_t uActionCounter = 0, uComboCounter = 0;
    // Groups vary fastest, so the cell of dictionary d and group g lies at d * group count + g:
    // with 3 groups, dictionary 2 and group 1 give cell 7. FindActionInDictionaries computes the
    // same index.
    for (int d = 0; d < m_uDictionaryCount; ++d)
        for (int g = 0; g < m_uGroupCount; ++g)
        {
            CKInputDico oCell;
            oCell.m_pOwner = this;
            if (!oCell.Load(a_pFile, m_uActionCount, std::uint8_t(m_vCombos.size()), &uActionCounter, &uComboCounter))
                return false;
            m_vCells.push_back(std::move(oCell));
        }
    return true;
}

// Reads the lists of actions and combos that SetMappingEnabled switches for each group. The
// indices are checked here because that method uses them without a test. Combo indices count from
// 0 here, not from the end of the actions as in the dictionary cells.
bool CKInput::ReadConfigGroups(KInputFile::KConfigRead& a_rConfig)
{
    KInputFile::KReader& rRead = a_rConfig.m_oRead;
    for (int g = 0; g < m_uGroupCount; ++g)
    {
        std::vector<std::uint8_t> vActions, vCombos;
        for (int i = 0; i < m_vActionsPerGroup[std::size_t(g)]; ++i)
        {
            vActions.push_back(rRead.U8());
            if (vActions.back() >= m_uActionCount)
                return false;
        }
        for (int i = 0; i < m_vCombosPerGroup[std::size_t(g)]; ++i)
        {
            vCombos.push_back(rRead.U8());
            if (vCombos.back() >= m_vCombos.size())
                return false;
        }
        m_vGroupActions.push_back(std::move(vActions));
        m_vGroupCombos.push_back(std::move(vCombos));
    }
    return rRead.m_bOk;
}

bool CKInput::ReadConfigCodes(KInputFile::KConfigRead& a_rConfig)
{
    KInputFile::ReadCodes(a_rConfig.m_oRead, a_rConfig.m_aiPadCodes);
    KInputFile::ReadCodes(a_rConfig.m_oRead, a_rConfig.m_aiMouseCodes);
    KInputFile::ReadCodes(a_rConfig.m_oRead, a_rConfig.m_aiKeyboardCodes);
    return a_rConfig.Good();
}

void CKInput::MakeConfigDevices(const KInputFile::KConfigRead& a_rConfig)
{
    KInputFile::MakeDevices<IKPad, O_CKPad>(m_vPads, a_rConfig.m_uPads, m_pStartParams, a_rConfig.m_aiPadCodes,
                                            [this](O_CKPad& a_rPad) { a_rPad.Create(0, 0, 0, m_uPadOptionA, m_uPadOptionB); });
    KInputFile::MakeDevices<IKMouse, O_CKMouse>(m_vMice, a_rConfig.m_uMice, m_pStartParams, a_rConfig.m_aiMouseCodes,
                                                [](O_CKMouse& a_rMouse) { a_rMouse.Create(); });
    KInputFile::MakeDevices<IKKeyboard, O_CKKeyboard>(m_vKeyboards, a_rConfig.m_uKeyboards, m_pStartParams,
                                                      a_rConfig.m_aiKeyboardCodes,
                                                      [](O_CKKeyboard& a_rKeyboard) { a_rKeyboard.Create(); });
    // A mapping refers to addresses inside the devices' state arrays, so the devices have to exist
    // before this loop. Each device is held by its own pointer, and growth of the lists does not
    // move it.
    for (const KInputFile::KConfigRead::KBindings& rBindings : a_rConfig.m_vBindings)
        for (int c = 0; c < 4; ++c)
            m_vMappings[rBindings.m_uMapping].BindByValue(rBindings.m_auColumns[c][2], rBindings.m_auColumns[c][1], this,
                                                          rBindings.m_auColumns[c][0], c);

    // One byte per action, then one per combo, all 0 until the first update.
    m_vResults.assign(std::size_t(m_uActionCount) + m_vCombos.size(), 0);
    for (std::size_t a = 0; a < m_vActions.size(); ++a)
    {
        int iDictionary = 0, iGroup = 0, iPosition = 0;
        // Only the first cell that contains the action counts. An action found in no cell is
        // marked with NoContext instead of a position.
        if (FindActionInDictionaries(int(a), &iDictionary, &iGroup, &iPosition))
            m_vActions[a].SetBridgeIndex(iDictionary, iPosition);
        else
            m_vActions[a].m_uBridgeContext = CKAction::NoContext;
    }
}

// XORs each character into one of four bytes in turn. "ab" gives 0x6261, and in "abcda" the fifth
// character falls on the first and cancels it, giving 0x64636200. Case matters, a null name gives
// 0 like an empty one, and different names can share a hash.
std::uint32_t CKInput::HashName(const char* a_pName)
{
    std::uint32_t uHash = 0;
    for (std::size_t i = 0; a_pName && a_pName[i]; ++i)
        uHash ^= std::uint32_t(std::uint8_t(a_pName[i])) << (8 * (i % 4));
    return uHash;
}

// The result is a position in m_vDictionaryHashes, that is a dictionary number, and not an index
// into m_vActions. If two entries have the same hash, the first one wins.
int CKInput::FindActionByName(const char* a_pName) const
{
    const std::uint32_t uHash = HashName(a_pName);
    for (std::size_t i = 0; i < m_vDictionaryHashes.size(); ++i)
        if (m_vDictionaryHashes[i] == uHash)
            return int(i);
    return -1;
}

int CKInput::SetMappingEnabled(int a_iGroup, std::uint8_t a_uEnabled)
{
    if (a_iGroup < 0 || a_iGroup >= m_uGroupCount || m_vActions.empty())
        return 0;
    const std::uint8_t uFlag = a_uEnabled ? 1 : 0;
    for (std::uint8_t uAction : m_vGroupActions[std::size_t(a_iGroup)])
    {
        m_vActions[uAction].m_uEnabled = uFlag;
        // FrameUpdate skips disabled actions, so without this a button held at the moment of
        // disabling would go on reading as pressed.
        if (!uFlag)
            m_vResults[uAction] = 0;
    }
    for (std::uint8_t uCombo : m_vGroupCombos[std::size_t(a_iGroup)])
        m_vCombos[uCombo].m_uEnabled = uFlag;
    // These are complete frame updates: every created device and the enabled actions of other
    // groups advance as well, not just this group.
    if (uFlag)
    {
        // Two updates, so that no action reports a press from before.
        BeginFrame(CurrentTime());
        BeginFrame(CurrentTime());
    }
    return 1;
}

void CKInput::SetActiveBindingColumn(int a_iColumn)
{
    m_iActiveColumn = a_iColumn;
    for (CKAction& rAction : m_vActions)
        rAction.SelectBindingColumn(a_iColumn);
}

bool CKInput::FindActionInDictionaries(int a_iAction, int* a_piDictionary, int* a_piGroup, int* a_piPosition) const
{
    for (int d = 0; d < m_uDictionaryCount; ++d)
        for (int g = 0; g < m_uGroupCount; ++g)
        {
            const std::size_t uCell = std::size_t(d) * m_uGroupCount + std::size_t(g);
            if (uCell >= m_vCells.size())
                return false;
            const CKInputDico& rCell = m_vCells[uCell];
            // Only the action part of m_vIndices is searched. The combo indices behind it are
            // numbered after the actions and are not wanted here.
            for (int p = 0; p < rCell.m_uActionCount; ++p)
                if (rCell.m_vIndices[std::size_t(p)] == a_iAction)
                {
                    *a_piDictionary = d;
                    *a_piGroup = g;
                    *a_piPosition = p;
                    return true;
                }
        }
    return false;
}

// Tries pads, then mice, then keyboards; the state arrays do not overlap, so at most one device
// can match. On a miss with a non-null address *a_piType is left at the keyboard type and
// *a_piEntry at -1, so the return value has to be tested before the outputs are used.
bool CKInput::LocateEntry(const std::uint8_t* a_puState, int* a_piType, int* a_piDevice, int* a_piEntry) const
{
    if (!a_puState)
        return false;
    int iEntry = KInputFile::FindEntry(m_vPads, a_puState, a_piDevice);
    *a_piType = CKMapping::TypePad;
    if (iEntry < 0)
    {
        iEntry = KInputFile::FindEntry(m_vMice, a_puState, a_piDevice);
        *a_piType = CKMapping::TypeMouse;
    }
    if (iEntry < 0)
    {
        iEntry = KInputFile::FindEntry(m_vKeyboards, a_puState, a_piDevice);
        *a_piType = CKMapping::TypeKeyboard;
    }
    *a_piEntry = iEntry;
    return iEntry >= 0;
}

// The inverse of LocateEntry: pad type, device 0, entry 3 gives the address of m_auStates[3] in
// the first pad. Numbers out of range and unknown types give null. The address is good only until
// ReleaseConfiguration destroys the devices.
std::uint8_t* CKInput::EntryAddress(int a_iType, int a_iDevice, int a_iEntry) const
{
    if (a_iDevice < 0 || a_iEntry < 0)
        return nullptr;
    const std::size_t uDevice = std::size_t(a_iDevice);
    switch (a_iType)
    {
    case CKMapping::TypePad:
        return uDevice < m_vPads.size() && a_iEntry < IKPad::Entries ? &m_vPads[uDevice]->m_auStates[a_iEntry] : nullptr;
    case CKMapping::TypeKeyboard:
        return uDevice < m_vKeyboards.size() && a_iEntry < IKKeyboard::Entries
                   ? &m_vKeyboards[uDevice]->m_auStates[a_iEntry]
                   : nullptr;
    case CKMapping::TypeMouse:
        return uDevice < m_vMice.size() && a_iEntry < IKMouse::Entries ? &m_vMice[uDevice]->m_auStates[a_iEntry]
                                                                       : nullptr;
    default: return nullptr;
    }
}

// Follows the active column's state address back to its device and reads the code at the same
// entry, as states and codes are parallel arrays. An action without a mapping, an empty active
// column and an address found in no device all give -1.
std::int32_t CKInput::GetBoundCode(int a_iAction) const
{
    if (a_iAction < 0 || a_iAction >= m_uActionCount || !m_vActions[std::size_t(a_iAction)].m_pMapping)
        return -1;
    const std::uint8_t* pActive =
        m_vActions[std::size_t(a_iAction)].m_pMapping->m_apBindings[CKMapping::ActiveColumn];
    int iType = 0, iDevice = 0, iEntry = 0;
    if (!LocateEntry(pActive, &iType, &iDevice, &iEntry))
        return -1;
    const std::size_t uDevice = std::size_t(iDevice);
    switch (iType)
    {
    case CKMapping::TypePad: return m_vPads[uDevice]->m_aiCodes[iEntry];
    case CKMapping::TypeMouse: return m_vMice[uDevice]->m_aiCodes[iEntry];
    default: return m_vKeyboards[uDevice]->m_aiCodes[iEntry];
    }
}

// An unbound mapping is a success: 1, with TypeNone and zeros. ErrNoEntry is kept for an address
// that lies in none of the current devices.
int CKInput::FindBoundEntry(const CKMapping* a_pMapping, int* a_piDevice, int* a_piEntry, int* a_piType) const
{
    *a_piDevice = 0;
    *a_piEntry = 0;
    *a_piType = CKMapping::TypeNone;
    const std::uint8_t* pActive = a_pMapping ? a_pMapping->m_apBindings[CKMapping::ActiveColumn] : nullptr;
    if (!pActive)
        return 1;
    int iType = 0, iDevice = 0, iEntry = 0;
    if (!LocateEntry(pActive, &iType, &iDevice, &iEntry))
        return ErrNoEntry;
    *a_piDevice = iDevice;
    *a_piEntry = iEntry;
    *a_piType = iType;
    return 1;
}

// Meant to be called again and again until it returns true. It first waits until nothing is
// pressed on any device, as seen through the action's filter, and only then accepts a press. A key
// still held on the first call gives false; once it is up, the next call arms and also gives
// false; a call that finds a new key down returns true.
bool CKInput::FindPressedEntry(int a_iAction, int* a_piDevice, int* a_piEntry, int* a_piType, std::int32_t* a_piCode)
{
    *a_piDevice = 0;
    *a_piEntry = 0;
    *a_piType = CKMapping::TypeNone;
    *a_piCode = -1;
    if (a_iAction < 0 || a_iAction >= m_uActionCount)
        return false;
    IKFilter* pFilter = m_vActions[std::size_t(a_iAction)].m_pFilter;
    int iDevice = 0;
    if (!m_uRebindArmed && KInputFile::FirstPressed(m_vPads, pFilter, &iDevice) < 0
        && KInputFile::FirstPressed(m_vKeyboards, pFilter, &iDevice) < 0
        && KInputFile::FirstPressed(m_vMice, pFilter, &iDevice) < 0)
        m_uRebindArmed = 1;
    if (!m_uRebindArmed)
        return false;
    // When several entries are pressed at once, pads win over keyboards and keyboards over mice,
    // then the lower device and entry number.
    int iEntry = KInputFile::FirstPressed(m_vPads, pFilter, &iDevice);
    int iType = CKMapping::TypePad;
    std::int32_t iCode = iEntry >= 0 ? m_vPads[std::size_t(iDevice)]->m_aiCodes[iEntry] : -1;
    if (iEntry < 0 && (iEntry = KInputFile::FirstPressed(m_vKeyboards, pFilter, &iDevice)) >= 0)
    {
        iType = CKMapping::TypeKeyboard;
        iCode = m_vKeyboards[std::size_t(iDevice)]->m_aiCodes[iEntry];
    }
    if (iEntry < 0 && (iEntry = KInputFile::FirstPressed(m_vMice, pFilter, &iDevice)) >= 0)
    {
        iType = CKMapping::TypeMouse;
        iCode = m_vMice[std::size_t(iDevice)]->m_aiCodes[iEntry];
    }
    if (iEntry < 0)
        return false;
    // Disarmed after a capture, so that the same press, still held, cannot answer the next request
    // as well.
    m_uRebindArmed = 0;
    *a_piDevice = iDevice;
    *a_piEntry = iEntry;
    *a_piType = iType;
    *a_piCode = iCode;
    return true;
}

// While no press is captured the result is 0 and -1, then 1 and the code of the entry. Only column
// 3 is written, whereas CaptureBinding writes the active column too. A press on an action without
// a mapping is still reported, but binds nothing.
void CKInput::RebindAction(int a_iAction, std::int32_t a_aiResult[2])
{
    int iDevice = 0, iEntry = 0, iType = 0;
    std::int32_t iCode = -1;
    a_aiResult[0] = 0;
    a_aiResult[1] = -1;
    if (!FindPressedEntry(a_iAction, &iDevice, &iEntry, &iType, &iCode))
        return;
    if (CKMapping* pMapping = m_vActions[std::size_t(a_iAction)].m_pMapping)
        pMapping->BindByValue(iDevice, iEntry, this, iType, 3);
    a_aiResult[0] = 1;
    a_aiResult[1] = iCode;
}

// Pairs the same position with each cell and leaves the work to CaptureBinding. The first cell
// must not be null, because it supplies the action whose filter judges the press; later null cells
// are skipped there.
void CKInput::RebindActions(int a_iPosition, CKInputDico* const* a_ppCells, int a_iCount, std::int32_t a_aiResult[2])
{
    std::vector<KBindingTarget> vTargets;
    for (int i = 0; a_ppCells && i < a_iCount; ++i)
        vTargets.push_back({a_iPosition, a_ppCells[i]});
    if (vTargets.empty() || !vTargets[0].m_pMap)
    {
        a_aiResult[0] = 0;
        a_aiResult[1] = -1;
        return;
    }
    CaptureBinding(vTargets.data(), int(vTargets.size()), a_aiResult);
}

// One captured press is bound to all targets. Only the first target's action is used for detecting
// it, so its filter decides what counts as pressed for the whole set. Targets without an action or
// a mapping are passed over without failing the call.
void CKInput::CaptureBinding(const KBindingTarget* a_pTargets, int a_iCount, std::int32_t a_aiResult[2])
{
    a_aiResult[0] = 0;
    a_aiResult[1] = -1;
    if (!a_pTargets || a_iCount <= 0 || !a_pTargets[0].m_pMap)
        return;
    int iDevice = 0, iEntry = 0, iType = 0;
    std::int32_t iCode = -1;
    if (!FindPressedEntry(a_pTargets[0].m_pMap->ActionAt(a_pTargets[0].m_iPosition), &iDevice, &iEntry, &iType, &iCode))
        return;
    for (int i = 0; i < a_iCount; ++i)
    {
        const KBindingTarget& rTarget = a_pTargets[i];
        CKAction* pAction = rTarget.m_pMap ? GetAction(rTarget.m_pMap->ActionAt(rTarget.m_iPosition)) : nullptr;
        if (pAction && pAction->m_pMapping)
        {
            // Column 3 is the one that LoadBindings restores. Writing the active column as well
            // puts the new binding in force without another column selection.
            pAction->m_pMapping->BindByValue(iDevice, iEntry, this, iType, 3);
            pAction->m_pMapping->BindByValue(iDevice, iEntry, this, iType, CKMapping::ActiveColumn);
        }
    }
    a_aiResult[0] = 1;
    a_aiResult[1] = iCode;
}

// Writes six bytes per action: device, entry, then the type in four bytes, taken from the active
// column. An unbound action is written too, as zeros with TypeNone, because LoadBindings finds a
// record only by its position. A failed write returns 0 with the earlier records already in the
// file.
int CKInput::SaveBindings(IKFile* a_pFile)
{
    if (!a_pFile)
        return 0;
    for (const CKAction& rAction : m_vActions)
    {
        int iDevice = 0, iEntry = 0, iType = CKMapping::TypeNone;
        if (rAction.m_pMapping)
            FindBoundEntry(rAction.m_pMapping, &iDevice, &iEntry, &iType);
        if (!KInputFile::WriteU8(a_pFile, std::uint8_t(iDevice)) || !KInputFile::WriteU8(a_pFile, std::uint8_t(iEntry))
            || !KInputFile::WriteI32(a_pFile, iType))
            return 0;
    }
    return 1;
}

// The record carries no count, so it has to be read with as many actions loaded as when it was
// written. The configuration must therefore be loaded before the bindings.
int CKInput::LoadBindings(IKFile* a_pFile)
{
    if (!a_pFile)
        return 0;
    // The whole record first: a short one changes nothing.
    std::vector<std::uint8_t> vRecord(m_vActions.size() * BindingsRecordSize);
    if (!vRecord.empty() && a_pFile->Read(vRecord.data(), int(vRecord.size())) != int(vRecord.size()))
        return 0;
    for (std::size_t a = 0; a < m_vActions.size(); ++a)
    {
        const std::uint8_t* p = &vRecord[a * BindingsRecordSize];
        const std::int32_t iType =
            std::int32_t(std::uint32_t(p[2]) | std::uint32_t(p[3]) << 8 | std::uint32_t(p[4]) << 16 | std::uint32_t(p[5]) << 24);
        // TypeNone leaves column 3 as it is and does not clear it, so an action saved without a
        // binding keeps the one from the configuration.
        if (iType != CKMapping::TypeNone && m_vActions[a].m_pMapping)
            m_vActions[a].m_pMapping->BindByValue(p[0], p[1], this, iType, 3);
    }
    return 1;
}

// The arrays are zeroed in place, so the bindings that point into them remain valid.
void CKInput::ClearKeyboards()
{
    for (auto& rpKeyboard : m_vKeyboards)
        std::memset(rpKeyboard->m_auStates, 0, sizeof(rpKeyboard->m_auStates));
}

void CKInput::SendKeyMessage(int a_iVirtualKey, bool a_bDown)
{
    for (auto& rpKeyboard : m_vKeyboards)
        rpKeyboard->OnKeyMessage(a_iVirtualKey, a_bDown);
}

// The vibration held by the bridge is dropped first, then motor 1 of the first pad is stopped.
// Other pads and motors are not touched.
void CKInput::StopVibration()
{
    if (IKInputBridge* pBridge = KGetLegacyGameLayer().m_pInputBridge)
        pBridge->DropVibration();
    if (!m_vPads.empty())
        m_vPads[0]->StopMotor(1);
}

void CKInput::QueueVibration(int a_iIgnored1, int a_iIgnored2, int a_iStrength)
{
    (void)a_iIgnored1;
    (void)a_iIgnored2;
    // Limited to 0..255 before scaling, so the bridge gets a strength from 0.0 to 1.0: 51 gives
    // 0.2, 300 gives 1.0 and -5 gives 0.0. Without a bridge the request is dropped.
    const int iStrength = a_iStrength < 0 ? 0 : a_iStrength > 255 ? 255 : a_iStrength;
    if (IKInputBridge* pBridge = KGetLegacyGameLayer().m_pInputBridge)
        pBridge->QueueVibration(1, -1.0f, float(iStrength) / 255.0f);
}
