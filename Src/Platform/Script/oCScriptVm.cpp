/*
 * Owns everything a script machine allocates: it makes the objects, frees them by mark and sweep,
 * and keeps the types, threads and log. Each new object goes through Link, which puts it on one
 * list and counts its bytes; that count charges the running script's step budget and can ask for a
 * collection. Asking only sets a flag and empties the step counter, so an allocation here does not
 * itself collect, and a new object can still be stored or pushed somewhere reachable. Execute
 * shows the usual path: compile, make a thread, push `this` and the function, push a frame, run.
 */
#include "Platform/Script/oCScriptVm.h"

#include "Platform/Script/oCScriptCompiler.h"
#include "Platform/Script/oCScriptVmThread.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
// The machine library.
int ScriptSysCollectGarbage(oCScriptVmThread* a_pThread)
{
    // Collects at once, even though this native is itself in progress; the depth test in MakeRoom
    // applies only to collections made for lack of memory.
    a_pThread->GetMachine().CollectGarbage();
    return 0;
}

int ScriptYield(oCScriptVmThread* a_pThread)
{
    a_pThread->Suspend(oEScriptThreadState::Yielded);
    return 0;
}

int ScriptSleep(oCScriptVmThread* a_pThread)
{
    a_pThread->Suspend(oEScriptThreadState::Sleeping);
    return 0;
}

const oSScriptNativeEntry kScriptMachineLibrary[] = {
    {"sysCollectGarbage", &ScriptSysCollectGarbage, nullptr},
    {"yield", &ScriptYield, nullptr},
    {"sleep", &ScriptSleep, nullptr},
};

// The order matters: Install makes these types first, so each one's index here becomes its type
// identifier, from 0 for null to 5 for function.
const char* const kScriptBuiltInTypes[] = {"null", "int", "float", "string", "table", "function"};

// Size of the formatting buffer, its closing zero included: Log cuts a message at 1023 characters
// and then adds the line ending.
constexpr std::size_t kScriptLogEntryBytes = 1024;
} // namespace

oCScriptVm::oCScriptVm(const oSScriptLimits& a_rLimits) : m_oLimits(a_rLimits) { Install(); }

oCScriptVm::~oCScriptVm() { FreeAll(); }

void oCScriptVm::Install()
{
    // Types come before anything else so that the built-ins take the lowest identifiers, and the
    // globals table must exist before RegisterFunctions writes into it.
    for (const char* pName : kScriptBuiltInTypes)
        CreateUserType(pName);
    m_pGlobals = AllocTable();
    RegisterFunctions(kScriptMachineLibrary, sizeof(kScriptMachineLibrary) / sizeof(kScriptMachineLibrary[0]));
}

// Returns the machine to its empty state without installing anything, so Reset must call Install
// afterwards. Objects are deleted directly, not through FreeObject, because the string map and the
// counters are emptied as a whole.
void oCScriptVm::FreeAll()
{
    // Threads go first, while the memory counter still holds what their stacks added to it and the
    // objects on those stacks still exist.
    m_oThreads.clear();
    oCScriptObject* pObject = m_pObjects;
    m_pObjects = nullptr;
    // The keys are views into the strings' own text, so the map is emptied before the strings are
    // deleted.
    m_oStrings.clear();
    while (pObject)
    {
        // Read before the delete, which destroys the link.
        oCScriptObject* pNext = pObject->m_pNextObject;
        switch (pObject->m_eKind)
        {
        case oEScriptObjectKind::String: delete static_cast<oCScriptString*>(pObject); break;
        case oEScriptObjectKind::Table: delete static_cast<oCScriptTable*>(pObject); break;
        case oEScriptObjectKind::Function: delete static_cast<oCScriptFunction*>(pObject); break;
        case oEScriptObjectKind::User: delete static_cast<oCScriptUserObject*>(pObject); break;
        }
        pObject = pNext;
    }
    // The limits and m_uNextThreadId are left alone: an identifier handed out before a Reset does
    // not come to name a new thread soon after it.
    m_uObjectCount = 0;
    m_uMemoryUsed = 0;
    m_uMemoryKept = 0;
    m_vRooted.clear();
    m_vPermanent.clear();
    m_vTypes.clear();
    m_pGlobals = nullptr;
    m_vLog.clear();
    m_bLogFull = false;
    m_bCollectionEnabled = true;
    m_uCollectAt = oSCRIPT_COLLECT_MIN_BYTES;
    m_bCollectWanted = false;
    m_uCollections = 0;
    m_uMemoryRefusals = 0;
}

bool oCScriptVm::Reset()
{
    // The depth counts natives as well as runs, so a native cannot free the thread that is calling
    // it.
    if (m_uRunDepth != 0)
        return false;
    FreeAll();
    Install();
    return true;
}

// ---------------------------------------------------------------- types

std::uint32_t oCScriptVm::CreateUserType(const char* a_pName)
{
    // A null name is treated as the empty name. The search answers the existing index for a name
    // already used, so making a type twice keeps its methods and operators.
    const std::string sName = a_pName ? a_pName : "";
    for (std::size_t i = 0; i < m_vTypes.size(); ++i)
        if (m_vTypes[i].m_sName == sName)
            return static_cast<std::uint32_t>(i);
    oSType& rType = m_vTypes.emplace_back();
    rType.m_sName = sName;
    rType.m_pMethods = AllocTable();
    return static_cast<std::uint32_t>(m_vTypes.size() - 1);
}

std::uint32_t oCScriptVm::FindType(const char* a_pName) const
{
    if (!a_pName)
        return oSCRIPT_NULL;
    // The search skips null because its identifier is also the answer for no match; asking for
    // "null" gives the same result either way.
    for (std::size_t i = oSCRIPT_INT; i < m_vTypes.size(); ++i)
        if (m_vTypes[i].m_sName == a_pName)
            return static_cast<std::uint32_t>(i);
    return oSCRIPT_NULL;
}

const char* oCScriptVm::GetTypeName(std::uint32_t a_uType) const
{
    // The pointer belongs to the type's entry: making another type may move the entries, so copy
    // the name if it must last.
    return a_uType < m_vTypes.size() ? m_vTypes[a_uType].m_sName.c_str() : "";
}

void oCScriptVm::SetTypeUserData(std::uint32_t a_uType, void* a_pUserData)
{
    if (a_uType < m_vTypes.size())
        m_vTypes[a_uType].m_pUserData = a_pUserData;
}

void* oCScriptVm::GetTypeUserData(std::uint32_t a_uType) const
{
    return a_uType < m_vTypes.size() ? m_vTypes[a_uType].m_pUserData : nullptr;
}

oCScriptTable* oCScriptVm::GetTypeMethods(std::uint32_t a_uType) const
{
    return a_uType < m_vTypes.size() ? m_vTypes[a_uType].m_pMethods : nullptr;
}

void oCScriptVm::SetTypeOperator(std::uint32_t a_uType, oEScriptOperator a_eOperator, oScriptOperatorFn a_pFunction)
{
    // Count is the size of the operator array, not an operator, so it is refused along with larger
    // values.
    if (a_uType < m_vTypes.size() && a_eOperator < oEScriptOperator::Count)
        m_vTypes[a_uType].m_aOperators[static_cast<int>(a_eOperator)] = a_pFunction;
}

oScriptOperatorFn oCScriptVm::GetTypeOperator(std::uint32_t a_uType, oEScriptOperator a_eOperator) const
{
    if (a_uType < m_vTypes.size() && a_eOperator < oEScriptOperator::Count)
        return m_vTypes[a_uType].m_aOperators[static_cast<int>(a_eOperator)];
    return nullptr;
}

void oCScriptVm::RegisterFunctions(const oSScriptNativeEntry* a_pEntries, std::uint32_t a_uCount)
{
    RegisterTypeFunctions(oSCRIPT_NULL, a_pEntries, a_uCount);
}

bool oCScriptVm::RegisterTypeFunctions(std::uint32_t a_uType, const oSScriptNativeEntry* a_pEntries,
                                       std::uint32_t a_uCount)
{
    // Type 0 (null) stands for the globals here.
    oCScriptTable* pTable = a_uType == oSCRIPT_NULL ? m_pGlobals : GetTypeMethods(a_uType);
    if (!pTable || !a_pEntries)
        return false;
    // Stops at a_uCount or at the first null name, whichever comes first. Registering a name again
    // replaces the earlier function under that key.
    for (std::uint32_t i = 0; i < a_uCount && a_pEntries[i].m_pName; ++i)
    {
        oCScriptFunction* pFunction =
            AllocNativeFunction(a_pEntries[i].m_pName, a_pEntries[i].m_pFunction, a_pEntries[i].m_pUserData);
        pTable->Set(oSScriptVar::String(AllocPermanentString(a_pEntries[i].m_pName)), oSScriptVar::Function(pFunction));
    }
    return true;
}

// ---------------------------------------------------------------- objects

void oCScriptVm::Link(oCScriptObject* a_pObject, std::size_t a_uBytes)
{
    // New objects go to the head of the list. The size is stored in the object so that freeing it
    // takes off the same number of bytes that were added.
    a_pObject->m_pNextObject = m_pObjects;
    m_pObjects = a_pObject;
    a_pObject->m_uBytes = a_uBytes;
    ++m_uObjectCount;
    AddMemory(a_uBytes);
}

oCScriptString* oCScriptVm::AllocString(std::string_view a_sText)
{
    // A text of exactly oSCRIPT_SHORT_STRING bytes is still shared. A longer one gets a new object
    // each time, even when a permanent string with the same text exists.
    if (a_sText.size() > oSCRIPT_SHORT_STRING)
        return AdoptString(std::string(a_sText));
    auto it = m_oStrings.find(a_sText);
    if (it != m_oStrings.end())
        return it->second;
    return Intern(new oCScriptString(std::string(a_sText)));
}

oCScriptString* oCScriptVm::AdoptString(std::string&& a_rsText)
{
    oCScriptString* pString = new oCScriptString(std::move(a_rsText));
    // The size is read from the new string because a_rsText has been moved from by now. No lookup
    // is made, so even a short text gets its own object here.
    Link(pString, sizeof(oCScriptString) + pString->m_sText.size());
    return pString;
}

// The caller must have checked that the text is not in the map. With a duplicate, emplace would
// keep the old entry, and freeing the new string would then erase the old string's entry.
oCScriptString* oCScriptVm::Intern(oCScriptString* a_pString)
{
    Link(a_pString, sizeof(oCScriptString) + a_pString->m_sText.size());
    a_pString->m_bInterned = true;
    // The key is a view of the string's own characters, so the text must not change while the
    // string is in the map.
    m_oStrings.emplace(std::string_view(a_pString->m_sText), a_pString);
    return a_pString;
}

oCScriptString* oCScriptVm::AllocPermanentString(std::string_view a_sText)
{
    // Permanent texts are kept once whatever their length.
    auto it = m_oStrings.find(a_sText);
    oCScriptString* pString = it != m_oStrings.end() ? it->second : Intern(new oCScriptString(std::string(a_sText)));
    // A string that was already shared is made permanent in place; the flag keeps it from being
    // listed twice.
    if (!pString->m_bPermanent)
    {
        pString->m_bPermanent = true;
        m_vPermanent.push_back(pString);
    }
    return pString;
}

oCScriptTable* oCScriptVm::AllocTable()
{
    oCScriptTable* pTable = new oCScriptTable(*this);
    Link(pTable, sizeof(oCScriptTable));
    return pTable;
}

oCScriptUserObject* oCScriptVm::AllocUserObject(void* a_pPointer, std::uint32_t a_uType)
{
    // Built-in identifiers are refused as well as unknown ones.
    if (a_uType < oSCRIPT_FIRST_USER_TYPE || a_uType >= m_vTypes.size())
        return nullptr;
    oCScriptUserObject* pObject = new oCScriptUserObject(a_pPointer, a_uType);
    Link(pObject, sizeof(oCScriptUserObject));
    return pObject;
}

oCScriptUserObject* oCScriptVm::AllocUserValue(std::uint32_t a_uType, const void* a_pBytes, std::uint32_t a_uBytes)
{
    if (a_uBytes > oSCRIPT_USER_VALUE_BYTES)
        return nullptr;
    oCScriptUserObject* pObject = AllocUserObject(nullptr, a_uType);
    if (!pObject)
        return nullptr;
    // With a size of zero, a_pBytes is not read and may be null.
    if (a_uBytes)
        std::memcpy(pObject->m_aValue, a_pBytes, a_uBytes);
    // The pointer leads into the object itself, so a copy of the object's bytes elsewhere would
    // still point here.
    pObject->m_pPointer = pObject->m_aValue;
    return pObject;
}

oCScriptUserObject* oCScriptVm::AllocUserTable(std::uint32_t a_uType)
{
    // Tested here as well as in AllocUserObject, so that a bad type leaves no stray table and the
    // object made below cannot be null.
    if (a_uType < oSCRIPT_FIRST_USER_TYPE || a_uType >= m_vTypes.size())
        return nullptr;
    // The table first: the object, once made, holds it from the start.
    oCScriptTable* pTable = AllocTable();
    oCScriptUserObject* pObject = AllocUserObject(nullptr, a_uType);
    pObject->m_pTable = pTable;
    return pObject;
}

oCScriptFunction* oCScriptVm::AllocNativeFunction(const char* a_pName, oScriptNativeFn a_pFunction, void* a_pUserData)
{
    oCScriptFunction* pFunction = new oCScriptFunction();
    pFunction->m_sName = a_pName ? a_pName : "";
    pFunction->m_pNative = a_pFunction;
    pFunction->m_pUserData = a_pUserData;
    Link(pFunction, sizeof(oCScriptFunction));
    return pFunction;
}

oCScriptFunction* oCScriptVm::AllocScriptFunction()
{
    oCScriptFunction* pFunction = new oCScriptFunction();
    Link(pFunction, sizeof(oCScriptFunction));
    return pFunction;
}

// Adds the size of code and constants, which AllocScriptFunction could not know. Call it once,
// when the function is complete: a second call would count everything again. 100 code words and 5
// constants add 800 bytes plus five oSScriptVar.
void oCScriptVm::AccountFunction(oCScriptFunction* a_pFunction)
{
    const std::size_t uBytes = a_pFunction->m_vCode.size() * (sizeof(std::uint32_t) + sizeof(std::int32_t)) +
                               a_pFunction->m_vConstants.size() * sizeof(oSScriptVar);
    a_pFunction->m_uBytes += uBytes;
    AddMemory(uBytes);
}

void oCScriptVm::AddRoot(oCScriptObject* a_pObject)
{
    // Only the step from 0 to 1 lists the object, so two AddRoot calls make one entry with a count
    // of 2.
    if (a_pObject && a_pObject->m_uRootCount++ == 0)
        m_vRooted.push_back(a_pObject);
}

void oCScriptVm::ReleaseRoot(oCScriptObject* a_pObject)
{
    // A release without a matching AddRoot does nothing, so the unsigned count cannot wrap below
    // zero.
    if (!a_pObject || a_pObject->m_uRootCount == 0 || --a_pObject->m_uRootCount != 0)
        return;
    for (std::size_t i = 0; i < m_vRooted.size(); ++i)
        if (m_vRooted[i] == a_pObject)
        {
            // The last entry fills the gap; the order of the roots carries no meaning.
            m_vRooted[i] = m_vRooted.back();
            m_vRooted.pop_back();
            break;
        }
}

// The caller must already have taken the object off the m_pObjects list.
void oCScriptVm::FreeObject(oCScriptObject* a_pObject)
{
    SubMemory(a_pObject->m_uBytes);
    --m_uObjectCount;
    switch (a_pObject->m_eKind)
    {
    case oEScriptObjectKind::String:
    {
        oCScriptString* pString = static_cast<oCScriptString*>(a_pObject);
        // The entry goes before the string does, because its key views the string's text.
        if (pString->m_bInterned)
            m_oStrings.erase(std::string_view(pString->m_sText));
        delete pString;
        break;
    }
    case oEScriptObjectKind::Table: delete static_cast<oCScriptTable*>(a_pObject); break;
    case oEScriptObjectKind::Function: delete static_cast<oCScriptFunction*>(a_pObject); break;
    case oEScriptObjectKind::User: delete static_cast<oCScriptUserObject*>(a_pObject); break;
    }
}

// ---------------------------------------------------------------- collection

void oCScriptVm::CollectGarbage()
{
    if (!m_bCollectionEnabled)
        return;
    // Marking walks with its own list of reached objects, never the C stack:
    // tables nested to any depth cost no recursion.
    std::vector<oCScriptObject*> vGray;
    // What the collection costs the run in progress: every object is swept,
    // every reached table's entries read.
    std::uint64_t uEntriesRead = 0;
    // Taken before the sweep, which lowers the count: the charge covers the objects freed as well
    // as those kept.
    const std::uint32_t uObjects = m_uObjectCount;
    // An object is marked when it is pushed, not when it is popped, so it enters the list once and
    // tables that refer to each other in a circle still end the walk.
    auto Mark = [&vGray](oCScriptObject* a_pObject) {
        if (a_pObject && !a_pObject->m_bMarked)
        {
            a_pObject->m_bMarked = true;
            vGray.push_back(a_pObject);
        }
    };
    auto MarkVar = [&Mark](const oSScriptVar& a_rVar) {
        if (a_rVar.IsObject())
            Mark(a_rVar.m_pObject);
    };
    Mark(m_pGlobals);
    for (const oSType& rType : m_vTypes)
        Mark(rType.m_pMethods);
    for (oCScriptObject* pObject : m_vPermanent)
        Mark(pObject);
    for (oCScriptObject* pObject : m_vRooted)
        Mark(pObject);
    // Each thread adds what its stack holds to the same list, so the loop below follows those
    // objects too.
    for (const auto& rThread : m_oThreads)
        rThread.second->MarkRoots(vGray);
    while (!vGray.empty())
    {
        oCScriptObject* pObject = vGray.back();
        vGray.pop_back();
        if (pObject->m_eKind == oEScriptObjectKind::Table)
        {
            uEntriesRead += static_cast<oCScriptTable*>(pObject)->m_vEntries.Count();
            for (const oCScriptTable::oSEntry& rEntry : static_cast<oCScriptTable*>(pObject)->m_vEntries)
            {
                MarkVar(rEntry.Key());
                MarkVar(rEntry.Value());
            }
        }
        else if (pObject->m_eKind == oEScriptObjectKind::User)
        {
            // Only the table is followed. A script object reached solely through m_pPointer is not
            // kept by this object and needs a root of its own.
            Mark(static_cast<oCScriptUserObject*>(pObject)->m_pTable);
        }
        else if (pObject->m_eKind == oEScriptObjectKind::Function)
        {
            oCScriptFunction* pFunction = static_cast<oCScriptFunction*>(pObject);
            Mark(pFunction->m_pFile);
            for (const oSScriptVar& rConstant : pFunction->m_vConstants)
                MarkVar(rConstant);
        }
    }
    // ppLink points at the link that leads to the current object, so the head of the list needs no
    // special case. It stays put after a removal, since that link then leads to the next object.
    oCScriptObject** ppLink = &m_pObjects;
    while (*ppLink)
    {
        oCScriptObject* pObject = *ppLink;
        if (pObject->m_bMarked)
        {
            // Cleared during the sweep, so each collection starts with no object marked.
            pObject->m_bMarked = false;
            ppLink = &pObject->m_pNextObject;
            continue;
        }
        *ppLink = pObject->m_pNextObject;
        FreeObject(pObject);
    }
    ++m_uCollections;
    m_uMemoryKept = m_uMemoryUsed;
    // With 1000 objects and 4000 entries read, this charges 1000 + 4000 / 8 = 1500 steps. Outside
    // a run it charges nothing.
    Charge(uObjects + uEntriesRead / oSCRIPT_STEP_ENTRIES);
    // Lets WantCollection act again. With 5 MiB kept, the next request comes at 10 MiB; with 200
    // KiB kept, it comes at 1 MiB + 200 KiB.
    m_bCollectWanted = false;
    // The next collection comes when the garbage made since equals what is
    // live now (and is at least the minimum): the time spent collecting
    // stays in proportion to the work that made the garbage.
    m_uCollectAt = m_uMemoryUsed + (m_uMemoryUsed > oSCRIPT_COLLECT_MIN_BYTES ? m_uMemoryUsed : oSCRIPT_COLLECT_MIN_BYTES);
}

void oCScriptVm::ChargeBanked(std::uint64_t a_uSteps)
{
    // Charge calls this only when a_uSteps is greater than m_uStepsLeft, so the subtraction cannot
    // wrap. With 100 steps left and 5000 banked, a charge of 300 leaves 0 and 4800; a charge of
    // 9000 leaves both at 0.
    a_uSteps -= m_uStepsLeft;
    m_uStepsLeft = 0;
    m_uStepsBanked = a_uSteps < m_uStepsBanked ? m_uStepsBanked - static_cast<std::uint32_t>(a_uSteps) : 0;
}

void oCScriptVm::WantCollection()
{
    if (m_bCollectWanted)
        return;
    m_bCollectWanted = true;
    // The run's next step takes the checkpoint, where it collects (a run
    // that starts later takes it at its first step).
    if (m_uActiveRuns == 0)
        return;
    // Steps are moved, not spent: 3000 left and 40000 banked become 0 and 43000.
    m_uStepsBanked += m_uStepsLeft;
    m_uStepsLeft = 0;
}

bool oCScriptVm::MakeRoom()
{
    // A depth of 1 means a single run with no native inside it. Deeper than that, nothing is
    // collected and the answer only tells whether memory is under the cap.
    if (m_uRunDepth == 1)
        CollectGarbage();
    return !OverMemory();
}

// ---------------------------------------------------------------- running

oCScriptFunction* oCScriptVm::Compile(std::string_view a_sSource, const char* a_pFile)
{
    oCScriptCompiler oCompiler(*this, a_sSource, a_pFile);
    return oCompiler.Compile();
}

int oCScriptVm::Execute(std::string_view a_sSource, const char* a_pFile, const oSScriptVar& a_rThis, bool a_bNow,
                        std::uint32_t* a_pThreadId)
{
    if (a_pThreadId)
        *a_pThreadId = 0;
    oCScriptFunction* pFunction = Compile(a_sSource, a_pFile);
    // The compiler stops at its first error, so a failed compile counts as one.
    if (!pFunction)
        return 1;
    std::uint32_t uId = 0;
    oCScriptVmThread* pThread = CreateThread(&uId);
    // The identifier is handed out before the run, because the thread may end and be freed inside
    // Run. It may therefore name a thread that no longer exists when Execute returns.
    if (a_pThreadId)
        *a_pThreadId = uId;
    pThread->Push(a_rThis);
    pThread->Push(oSScriptVar::Function(pFunction));
    // The frame takes no arguments: only `this` and the function are on the stack. If it cannot be
    // entered, the thread is killed, yet the answer is still 0, since only compile errors are
    // counted.
    if (pThread->PushFrame(0) == oEScriptThreadState::Running)
    {
        if (a_bNow)
            pThread->Run();
    }
    else
        pThread->SetKilled();
    return 0;
}

oCScriptVmThread* oCScriptVm::CreateThread(std::uint32_t* a_pThreadId)
{
    // Identifiers are not used again while the machine lives, so a kill by a
    // stale identifier finds nothing.
    std::uint32_t uId = m_uNextThreadId++;
    // Matters once the counter wraps: 0 is kept to mean no thread, and an identifier still held by
    // a live thread is passed over.
    while (uId == 0 || m_oThreads.count(uId))
        uId = m_uNextThreadId++;
    oCScriptVmThread* pThread = new oCScriptVmThread(*this, uId);
    // Empty: the thread's first growth counts the slots it takes.
    pThread->m_vStack.swap(m_vSpareStack);
    if (m_oSpareThreadEntry.empty())
        m_oThreads.emplace(uId, std::unique_ptr<oCScriptVmThread>(pThread));
    else
    {
        // The map's node is used again in place of a new allocation. Its key must be set before
        // the insert, which leaves the spare handle empty.
        m_oSpareThreadEntry.key() = uId;
        m_oSpareThreadEntry.mapped().reset(pThread);
        m_oThreads.insert(std::move(m_oSpareThreadEntry));
    }
    if (a_pThreadId)
        *a_pThreadId = uId;
    return pThread;
}

oCScriptVmThread* oCScriptVm::FindThread(std::uint32_t a_uThreadId) const
{
    auto it = m_oThreads.find(a_uThreadId);
    return it == m_oThreads.end() ? nullptr : it->second.get();
}

void oCScriptVm::KillThread(std::uint32_t a_uThreadId)
{
    if (oCScriptVmThread* pThread = FindThread(a_uThreadId))
        pThread->SetKilled();
}

void oCScriptVm::EndThread(oCScriptVmThread* a_pThread)
{
    // The entry leaves the map before the thread is destroyed, so FindThread can no longer answer
    // it.
    auto oEntry = m_oThreads.extract(a_pThread->GetId());
    if (oEntry.empty())
        return;
    // The stack's storage moves to the spare with its memory given back, as
    // the thread's destructor would; the thread then holds the old spare,
    // empty.
    constexpr std::size_t kSpareStackSlots = 256;
    std::vector<oSScriptVar>& rvStack = a_pThread->m_vStack;
    // Storage is kept only if it is small and larger than the spare already held, so the spare
    // grows toward the limit and does not pass it.
    if (rvStack.capacity() <= kSpareStackSlots && rvStack.capacity() > m_vSpareStack.capacity())
    {
        SubMemory(rvStack.size() * sizeof(oSScriptVar));
        rvStack.swap(m_vSpareStack);
        m_vSpareStack.clear();
        rvStack.clear();
    }
    oEntry.mapped().reset(); // frees this thread
    // One entry is kept at most; when there is already a spare, this one is freed on return.
    if (m_oSpareThreadEntry.empty())
        m_oSpareThreadEntry = std::move(oEntry);
}

// ---------------------------------------------------------------- log

void oCScriptVm::Log(const char* a_pFormat, ...)
{
    if (m_bLogFull)
        return;
    // The notice takes one place past the limit: with a limit of 1000, entries 0 to 999 are
    // messages and entry 1000 is the notice. The flag then drops later messages until the log is
    // emptied.
    if (m_vLog.size() >= m_oLimits.m_uLogEntries)
    {
        m_vLog.emplace_back("log full: later entries are dropped\r\n");
        m_bLogFull = true;
        return;
    }
    char aBuffer[kScriptLogEntryBytes];
    va_list args;
    va_start(args, a_pFormat);
    std::vsnprintf(aBuffer, sizeof(aBuffer), a_pFormat, args);
    va_end(args);
    std::string sEntry(aBuffer);
    sEntry += "\r\n";
    m_vLog.push_back(std::move(sEntry));
}

const char* oCScriptVm::GetLogEntry(std::uint32_t a_uIndex) const
{
    // Null past the end, so a reader can walk until it gets null. Copy the text before logging
    // again: a growing log may move its strings, and short ones hold their characters inside
    // themselves.
    return a_uIndex < m_vLog.size() ? m_vLog[a_uIndex].c_str() : nullptr;
}
