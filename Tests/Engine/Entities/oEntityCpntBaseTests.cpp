/*
 * Tests what component kinds share: stored settings and their versions, default values, names,
 * pickers, links, look-ups by kind, phases and outputs. The small kinds defined first each bring
 * one trait to test, such as unusual defaults, a derived runtime kind or a fixed array of pickers.
 * The text helpers save and load through memory streams, and the version tests edit the saved text
 * line by line between the two. Run-time tests build on oSLampEntity, whose settings have to be
 * edited before its Spawn call, because the links between components come from the settings'
 * pickers.
 */
#include "oEntitySettingsTestKit.h"
#include "oAddedCpntSettings.h"

#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Common/Files/oTSerializeArray.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using namespace oEntityTestKit;

namespace oCpntBaseTest
{
// A kind that acts once and stops, with a turned default quaternion.
class oCPulseSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCPulseSettings);

public:
    static constexpr std::uint32_t ClassId = 0x7E5E7120;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetLabel(oSStringRef("Pulse")); }
    // The opposite of the false stored in the version test, so a value taken from the kind can be
    // told from one that was read.
    bool GetDefaultAutoDeactivate() const override { return true; }
    bool GetDefaultActivatedOnStart() const override { return true; }
    // With y at 1 and w at 0 this cannot be mistaken for the identity (0, 0, 0, 1).
    oCQuaternion GetDefaultAux() const override { return oCQuaternion(0.0f, 1.0f, 0.0f, 0.0f); }
};

// Lamps and bright lamps (a lamp kind): runtime kinds with meta classes
// that record their phase calls.
class oCLampCpnt : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCLampCpnt);

public:
    static constexpr std::uint32_t ClassId = 0x7E5E7130;
    oMETA_CLASS_VIRTUALS()
    explicit oCLampCpnt(const oIEntityCpntSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

    // One entry per phase call, holding the time as the component received it, so a test can check
    // both the number of calls and the scaling of the delta.
    std::vector<oSTime> m_vLast;
    std::vector<oSTime> m_vUnscaled;
    // Leaves its phases at deactivation unless told not to (a kind that
    // forgets to).
    bool m_bLeavesPhases = true;

protected:
    void _OnActivate() override
    {
        // 5 is the priority. All lamps use the same one, which is what makes them share a step in
        // the scheduler.
        _RegisterLastUpdate(5);
        _RegisterUnscaledUpdate(5);
    }
    void _OnDeactivate() override
    {
        // Leaves both registrations standing, so that removing the component has to clear them.
        if (!m_bLeavesPhases)
            return;
        _UnregisterLastUpdate();
        _UnregisterUnscaledUpdate();
    }
    void OnLastUpdate(const oSTime& a_rTime) override { m_vLast.push_back(a_rTime); }
    void OnUnscaledUpdate(const oSTime& a_rTime) override { m_vUnscaled.push_back(a_rTime); }
};

// Adds nothing but a meta class of its own: a search for lamps finds it, while a search for bright
// lamps passes over plain ones.
class oCBrightLampCpnt : public oCLampCpnt
{
    oMETA_CLASS_DECLARE(oCBrightLampCpnt);

public:
    static constexpr std::uint32_t ClassId = 0x7E5E7131;
    oMETA_CLASS_VIRTUALS()
    using oCLampCpnt::oCLampCpnt;
};

class oCLampSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCLampSettings);

public:
    static constexpr std::uint32_t ClassId = 0x7E5E7110;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}
    // Must name the same class that CreateCpnt makes, so both methods branch on the same flag.
    oIMetaClass* GetCpntMetaClass() const override
    {
        return m_bBright ? oCBrightLampCpnt::GetStaticMetaClass() : oCLampCpnt::GetStaticMetaClass();
    }
    // Hands a new component to the caller, which then owns it. The component keeps a pointer to
    // these settings, so they must outlive it.
    oIEntityCpnt* CreateCpnt() const override
    {
        return m_bBright ? new oCBrightLampCpnt(this) : new oCLampCpnt(this);
    }
    // Read when the component is made, so it has to be set before the entity creates its
    // components.
    bool m_bBright = false;
};
// Settings holding a fixed array of pickers (of 2 or 8).
template <std::uint32_t N, std::uint32_t Id> class oTPickerArraySettings : public oIEntityCpntSettings
{
public:
    static constexpr std::uint32_t ClassId = Id;
    oTPickerArraySettings()
    {
        // Array elements are default constructed, without an owner and not mandatory, so both are
        // filled in here. The copies and loads tested below are expected to leave the owner alone.
        for (oCEntityCpntPicker& r : m_aPickers)
        {
            r.m_pOwner = this;
            r.m_bMandatory = true;
        }
    }
    // The base part comes first and the array after it, for saving and loading alike. If the base
    // part fails, the array is not touched.
    bool Serialize(oISerializer& a_rSerializer) override
    {
        return oIEntityCpntSettings::Serialize(a_rSerializer) &&
               oTSerializePlainArray(a_rSerializer, m_aPickers, "m_aPickers");
    }
    oCEntityCpntPicker m_aPickers[N];
};

// A class and not an alias, because the declared meta class belongs to one class. With ids of
// their own, the text of one array size can be offered to the other.
class oCTwoPickers : public oTPickerArraySettings<2, 0x7E5E7140>
{
    oMETA_CLASS_DECLARE(oCTwoPickers);

public:
    oMETA_CLASS_VIRTUALS()
};

class oCEightPickers : public oTPickerArraySettings<8, 0x7E5E7141>
{
    oMETA_CLASS_DECLARE(oCEightPickers);

public:
    oMETA_CLASS_VIRTUALS()
};
} // namespace oCpntBaseTest

using namespace oCpntBaseTest;

// The base named here decides which searches match: oCBrightLampCpnt names oCLampCpnt and so
// counts as a lamp, while the picker classes name oIEntityCpntSettings and pass over the template
// in between.
oMETA_CLASS_DEFINE_CONCRETE(oCPulseSettings, oCPulseSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCLampCpnt, oCLampCpnt::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBrightLampCpnt, oCBrightLampCpnt::ClassId, oCLampCpnt, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCLampSettings, oCLampSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCTwoPickers, oCTwoPickers::ClassId, oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEightPickers, oCEightPickers::ClassId, oIEntityCpntSettings, oEMetaRoute::Virtual)

namespace oCpntBaseTest
{
std::string CpntStr(const oCString& a_rs)
{
    // An empty string is answered without asking for its text pointer.
    return a_rs.IsEmpty() ? std::string() : std::string(a_rs.GetText(), a_rs.Length());
}

std::string CpntSaveText(oISerializable& a_rObject)
{
    oCMemoryTextStream oStream;
    oCTextSaver oSaver;
    // The header has to come before the object. A failed header skips the object and is reported
    // by the same check.
    EXPECT_TRUE(oSaver.WriteHeader(oStream) && oSaver.Process(&a_rObject, "Object"));
    return std::string(oStream.Text.GetText(), oStream.Text.Length());
}

bool CpntLoadText(const std::string& a_rs, oISerializable& a_rObject)
{
    oCMemoryTextStream oStream;
    oStream.Text.Assign(oSStringRef(a_rs.c_str(), std::uint32_t(a_rs.size()), false, true));
    oCTextLoader oLoader;
    // Gives false when either the header or the object cannot be read; the test with cut texts
    // relies on that.
    return oLoader.ReadHeader(oStream) && oLoader.Process(&a_rObject, "Object");
}

std::vector<std::string> CpntLines(const std::string& a_rs)
{
    std::vector<std::string> v;
    std::istringstream o(a_rs);
    // The line ends are dropped here and put back by CpntJoin, so a text that ends with a newline
    // survives the round trip unchanged.
    for (std::string s; std::getline(o, s);)
        v.push_back(s);
    return v;
}

std::string CpntJoin(const std::vector<std::string>& a_v)
{
    std::string s;
    for (const std::string& r : a_v)
        s += r + "\n";
    return s;
}

// The forced-version writer: the current text form of a settings rewritten
// as version a_uVersion of the base part would have stored it (class table
// stamped, fields of later versions left out, the dropped flags of early
// versions put in, set, so that a reader that skips them misreads).
std::string CpntAsVersion(const std::string& a_rsCurrent, std::uint32_t a_uVersion)
{
    std::string s = a_rsCurrent;
    // Holds the current version, 6. When the base part gets a new version, this stamp no longer
    // matches, and the edits below need a step for the new fields.
    const std::string sStamp = "oIEntityCpntSettings[207651625](1.6)";
    const std::size_t uStamp = s.find(sStamp);
    EXPECT_NE(uStamp, std::string::npos);
    s.replace(uStamp, sStamp.size(), "oIEntityCpntSettings[207651625](1." + std::to_string(a_uVersion) + ")");
    std::vector<std::string> v = CpntLines(s);
    // The root's body: the line after "Object=".
    std::size_t uBody = 0;
    while (uBody < v.size() && v[uBody].rfind("Object=", 0) != 0)
        ++uBody;
    // Steps over the "Object=" line and the line that opens the body, so uBody is field 0, the
    // name.
    uBody += 2;
    EXPECT_LT(uBody + 7, v.size());
    // Fields: 0 name, 1 enabled, 2 activated, 3 auto-deactivate, 4
    // persistent, 5 spare, 6 folder, then the pickers, then four floats
    // before the closing brace.
    const std::size_t uEnd = v.size() - 1;
    EXPECT_EQ(v[uEnd], "}");
    // The edits run from the back of the body to the front, so the positions listed above still
    // hold for every later step. Removing field 3 first would move the folder from 6 to 5.
    if (a_uVersion < 4)
        v.erase(v.begin() + std::ptrdiff_t(uEnd - 4), v.begin() + std::ptrdiff_t(uEnd));
    if (a_uVersion < 1)
        v.erase(v.begin() + std::ptrdiff_t(uBody + 6));
    // Takes out the auto-deactivate flag, which the text of version 4 and before does not have.
    if (a_uVersion <= 4)
        v.erase(v.begin() + std::ptrdiff_t(uBody + 3));
    if (a_uVersion <= 2)
        v.insert(v.begin() + std::ptrdiff_t(uBody + 3), "b|(null)=1");
    // Version 0 and 1 get both inserts. Version 1 then reads name, enabled, activated, 1, 1,
    // persistent, spare, folder.
    if (a_uVersion < 2)
        v.insert(v.begin() + std::ptrdiff_t(uBody + 3), "b|(null)=1");
    return CpntJoin(v);
}
} // namespace oCpntBaseTest

TEST(oIEntityCpntSettings, EveryStoredVersionReadsItsFieldsAndOlderOnesTakeTheKindsAutoDeactivate)
{
    oCPulseSettings oSettings;
    oSettings.SetName(oCString("Door"));
    oSettings.m_bEnabled = false;
    oSettings.m_bActivatedOnStart = true;
    oSettings.m_bAutoDeactivate = false; // the kind says true
    oSettings.m_bPersistent = true;
    // False on purpose: the inserted flags are 1, so a reader that is off by one field would find
    // true here.
    oSettings.m_bSpareFlag = false;
    oSettings.m_sFolder = oCString("Rooms");
    oSettings.m_oActivateOnActivationPicker.m_sSelection.SetNameString(oSStringRef("A"));
    // The selection holds the special id, so the manual name "B" becomes the effective one.
    oSettings.m_oActivateOnDeactivationPicker.m_sSelection = oCEntityCpntPicker::GetManualNameId();
    oSettings.m_oActivateOnDeactivationPicker.m_sManualName.SetNameString(oSStringRef("B"));
    // A manual name without the special selection. It must be stored, yet the effective name stays
    // empty.
    oSettings.m_oLinkedActivationPicker.m_sManualName.SetNameString(oSStringRef("C"));
    oSettings.m_v4Aux = oCQuaternion(0.5f, 0.0f, 0.0f, 0.5f);
    const std::string sCurrent = CpntSaveText(oSettings);
    for (std::uint32_t uVersion = 0; uVersion <= 6; ++uVersion)
    {
        SCOPED_TRACE(uVersion);
        const std::string sText = CpntAsVersion(sCurrent, uVersion);
        oCPulseSettings oRead;
        ASSERT_TRUE(CpntLoadText(sText, oRead)) << sText;
        EXPECT_EQ(CpntStr(oRead.GetName()), "Door");
        EXPECT_EQ(oRead.GetNameId(), oSettings.GetNameId());
        EXPECT_FALSE(oRead.m_bEnabled);
        EXPECT_TRUE(oRead.m_bActivatedOnStart);
        // The saved value is false, so true means the kind's default. Version 5 does have the flag
        // in its text, but its value is still replaced by the default; version 6 is the first
        // whose stored false counts.
        EXPECT_EQ(oRead.m_bAutoDeactivate, uVersion <= 5);
        EXPECT_TRUE(oRead.m_bPersistent);
        EXPECT_FALSE(oRead.m_bSpareFlag);
        EXPECT_EQ(CpntStr(oRead.m_sFolder), uVersion >= 1 ? "Rooms" : "");
        EXPECT_EQ(oRead.m_oActivateOnActivationPicker.GetEffectiveName().GetHash(), oCHashId("A").GetHash());
        EXPECT_EQ(oRead.m_oActivateOnDeactivationPicker.GetEffectiveName().GetHash(),
                  oCHashId("B").GetHash());
        // Without the "(Manual Name)" selection the manual name is not used.
        EXPECT_EQ(oRead.m_oLinkedActivationPicker.GetEffectiveName().GetHash(), 0u);
        EXPECT_EQ(oRead.m_oLinkedActivationPicker.m_sManualName.GetHash(), oCHashId("C").GetHash());
        EXPECT_EQ(oRead.m_v4Aux.m_fX, uVersion >= 4 ? 0.5f : 0.0f);
        // Before version 4 the result is the identity with w at 1, and not the pulse kind's own
        // default, whose w is 0.
        EXPECT_EQ(oRead.m_v4Aux.m_fW, uVersion >= 4 ? 0.5f : 1.0f);
        // The pickers keep their owner.
        EXPECT_EQ(oRead.m_oLinkedActivationPicker.m_pOwner, &oRead);
    }
    // The current form reads back to the same text, and a cut one fails.
    oCPulseSettings oBack;
    ASSERT_TRUE(CpntLoadText(sCurrent, oBack));
    // Covers the fields that the loop does not check one by one.
    EXPECT_EQ(CpntSaveText(oBack), sCurrent);
    // Cuts the text every 9 characters from the start of the object on. The last few characters
    // are left out of the range.
    for (std::size_t u = sCurrent.find("\nObject=C"); u + 4 < sCurrent.size(); u += 9)
    {
        oCPulseSettings oCut;
        EXPECT_FALSE(CpntLoadText(sCurrent.substr(0, u), oCut)) << u;
    }
}

TEST(oIEntityCpntSettings, NewSettingsTakeTheKindsDefaultsAndNameThemselvesFromTheLabel)
{
    oSWorld oWorld;
    oCTemplateGo& rGo = oWorld.Add("Room");
    oCEntitySettings& rTemplate = rGo.GetSettings();
    oIEntityCpntSettings* pFirst = rTemplate.CreateCpntSettings(oCPulseSettings::GetStaticMetaClass());
    oIEntityCpntSettings* pSecond = rTemplate.CreateCpntSettings(oCPulseSettings::GetStaticMetaClass());
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(CpntStr(pFirst->GetName()), "Pulse");
    // The label "Pulse" is taken by the first one, so the second gets the suffix "_1".
    EXPECT_EQ(CpntStr(pSecond->GetName()), "Pulse_1");
    EXPECT_TRUE(pFirst->m_bAutoDeactivate);
    EXPECT_TRUE(pFirst->m_bActivatedOnStart);
    EXPECT_FALSE(pFirst->m_bPersistent);
    // The y of 1 comes from the pulse kind's GetDefaultAux.
    EXPECT_EQ(pFirst->GetAux().m_fY, 1.0f);
    EXPECT_EQ(pFirst->GetOwner(), &rTemplate);
    EXPECT_EQ(pFirst->GetGo(), &rGo);
    // The identity is one shared value.
    oCTestCpntSettings oPlain, oOther;
    // Compares addresses, not values: settings without a quaternion of their own return a
    // reference to the same object.
    EXPECT_EQ(&oPlain.GetAux(), &oOther.GetAux());
    // Abstract or foreign classes make nothing.
    EXPECT_EQ(rTemplate.CreateCpntSettings(oIEntityCpntSettings::GetStaticMetaClass()), nullptr);
    EXPECT_EQ(rTemplate.CreateCpntSettings(oCEntitySettings::GetStaticMetaClass()), nullptr);

    // Full names: owner label and folder when asked for.
    pFirst->m_sFolder = oCString("Fx");
    oCString sFull;
    // Without the owner's label the folder is still put in front. The second settings below has no
    // folder, so its full name is just the label and the name.
    pFirst->GetFullName(sFull, false);
    EXPECT_EQ(CpntStr(sFull), "Fx\\Pulse");
    pSecond->GetFullName(sFull, true);
    oCString sLabel;
    rTemplate.AppendLabel(sLabel);
    EXPECT_EQ(CpntStr(sFull), CpntStr(sLabel) + "\\Pulse_1");

    // The saved state a spawner keeps for it.
    oCEntityCpntPersistentData* pData = pFirst->CreatePersistentData();
    ASSERT_NE(pData, nullptr);
    pFirst->FillPersistentData(*pData);
    EXPECT_EQ(pData->GetNameId(), pFirst->GetNameId());
    // Filled from the settings, whose activated-on-start flag is true for this kind.
    EXPECT_TRUE(pData->m_bActivated);
    // CreatePersistentData hands the object to the caller, who has to destroy it.
    oDestroySerializable(pData);
}

TEST(oIEntityCpntSettings, EditionNotesNameDisabledAndUnresolvedSettings)
{
    // An expected note is the severity, a space and the text: 0 for a disabled settings, 2 for an
    // unresolved one.
    struct oSCase
    {
        bool m_bEnabled;
        bool m_bResolved;
        std::uint32_t m_uMode;
        std::vector<std::string> m_vsNotes;
    };
    // The two conditions are reported independently and in this order. The last row has both, but
    // its mode 1 yields no notes.
    const oSCase aCases[] = {
        {true, true, 0, {}},
        {false, true, 0, {"0 Lamp is disabled"}},
        {true, false, 0, {"2 Lamp is not resolved!"}},
        {false, false, 0, {"0 Lamp is disabled", "2 Lamp is not resolved!"}},
        {false, false, 1, {}},
    };
    for (const oSCase& c : aCases)
    {
        oCTestCpntSettings oSettings;
        oSettings.SetName(oCString("Lamp"));
        oSettings.m_bEnabled = c.m_bEnabled;
        oSettings.m_bResolved = c.m_bResolved;
        oSCheckReport oReport;
        oSettings.CollectEditionNotes(c.m_uMode, oReport, nullptr);
        std::vector<std::string> vs;
        for (const oSCheckReport::oSEntry* p : oReport.GetEntries())
            vs.push_back(std::to_string(p->m_uSeverity) + " " + p->m_sText.GetText());
        EXPECT_EQ(vs, c.m_vsNotes);
    }
}

namespace oCpntBaseTest
{
// A template of lamps B1 (bright), L1, L2 and a plain component named like
// the manual-name selection, spawned in a context.
struct oSLampEntity
{
    // The order matters at destruction: the entity is declared last and goes first, while the
    // templates and the context it points to still exist.
    oSWorld m_oWorld;
    oCEntitySceneContext m_oContext;
    std::unique_ptr<oCEntity> m_pEntity;
    oCLampSettings* m_apLamps[3] = {};

    oSLampEntity()
    {
        oCTemplateGo& rGo = m_oWorld.Add("Lamps");
        const char* apNames[3] = {"B1", "L1", "L2"};
        for (int i = 0; i < 3; ++i)
        {
            m_apLamps[i] = oEntityTestKit::Added<oCLampSettings>(
                rGo.GetSettings().CreateCpntSettings(oCLampSettings::GetStaticMetaClass()));
            if (m_apLamps[i] == nullptr)
                return;
            // Replaces the name that CreateCpntSettings derived from the label, so the tests can
            // look the lamps up by fixed names.
            m_apLamps[i]->SetUniqueName(oCString(apNames[i]));
        }
        m_apLamps[0]->m_bBright = true;
        // Named exactly like the special selection, so a test can see when the selection's own id
        // is used as the key.
        oSWorld::AddCpnt(rGo, "(Manual Name)");
        m_oWorld.RegisterAll();
        m_pEntity = std::make_unique<oCEntity>(&rGo.GetSettings());
    }
    // Kept apart from the constructor so that a test can edit the pickers first.
    void Spawn()
    {
        m_pEntity->m_pSceneContext = &m_oContext;
        // A scale other than 1 separates the scaled phases from the unscaled one.
        m_pEntity->m_fTimeScale = 2.0f;
        m_pEntity->Spawn(nullptr);
    }
    oIEntityCpnt* Named(const char* a_pName) const
    {
        return m_pEntity->FindCpntByName(oCHashId(oSStringRef(a_pName)).GetHash());
    }
    std::string NameOf(const oIEntityCpnt* a_pCpnt) const
    {
        // A miss becomes the text "null", so the tables can expect it like any other name.
        return a_pCpnt == nullptr ? "null" : a_pCpnt->GetSettings()->GetName().GetText();
    }
};
} // namespace oCpntBaseTest

TEST(oCEntity, FindCpntTakesTheFirstOfAKindByNameAndActivity)
{
    oSLampEntity o;
    o.Spawn();
    ASSERT_EQ(o.m_pEntity->GetCpnts().Count(), 4u);
    EXPECT_EQ(o.NameOf(o.m_pEntity->GetCpnts()[0]), "B1");
    const std::uint32_t uL2 = oCHashId("L2").GetHash();
    const std::uint32_t uL1 = oCHashId("L1").GetHash();
    // L2 is the one active component, so each active-only search below ends at L2 or at nothing.
    o.Named("L2")->RequestActivate();
    struct oSCase
    {
        oIMetaClass* m_pClass;
        std::uint32_t m_uKey;
        bool m_bActiveOnly;
        const char* m_pExpected;
    };
    // A null class takes any kind and key 0 any name. All conditions have to hold together: L1
    // asked for as a bright lamp gives nothing, and so does L1 among the active ones.
    const oSCase aCases[] = {
        {oCLampCpnt::GetStaticMetaClass(), 0, false, "B1"},
        {oCBrightLampCpnt::GetStaticMetaClass(), 0, false, "B1"},
        {oCLampCpnt::GetStaticMetaClass(), uL2, false, "L2"},
        {oCBrightLampCpnt::GetStaticMetaClass(), uL1, false, "null"},
        {nullptr, oCHashId("(Manual Name)").GetHash(), false, "(Manual Name)"},
        {oIEntityCpnt::GetStaticMetaClass(), 0, true, "L2"},
        {oCLampCpnt::GetStaticMetaClass(), uL1, true, "null"},
        {oCBrightLampCpnt::GetStaticMetaClass(), 0, true, "null"},
    };
    for (const oSCase& c : aCases)
        EXPECT_EQ(o.NameOf(o.m_pEntity->FindCpnt(c.m_pClass, c.m_uKey, c.m_bActiveOnly)), c.m_pExpected)
            << c.m_uKey << " " << c.m_bActiveOnly;
    EXPECT_EQ(o.m_pEntity->FindCpnt<oCBrightLampCpnt>(), o.Named("B1"));
    oCTVector<oIEntityCpnt*> vpLamps;
    o.m_pEntity->CollectCpnts(vpLamps, oCLampCpnt::GetStaticMetaClass());
    ASSERT_EQ(vpLamps.Count(), 3u);
    EXPECT_EQ(o.NameOf(vpLamps[2]), "L2");
    o.m_pEntity->CollectCpnts(vpLamps, nullptr);
    // Collecting appends and does not clear the list: the three lamps from before plus all four
    // components.
    EXPECT_EQ(vpLamps.Count(), 7u);
    o.m_pEntity->Despawn();
}

TEST(oCEntityCpntPicker, ResolvesByEffectiveNameAndKindAndTheLinksComeFromTheSettingsPickers)
{
    oSLampEntity o;
    // L1 activates L2 (link A) and follows into B1 (link C, by manual name).
    o.m_apLamps[1]->m_oActivateOnActivationPicker.m_sSelection.SetNameString(oSStringRef("L2"));
    o.m_apLamps[1]->m_oLinkedActivationPicker.m_sSelection = oCEntityCpntPicker::GetManualNameId();
    o.m_apLamps[1]->m_oLinkedActivationPicker.m_sManualName.SetNameString(oSStringRef("B1"));
    o.Spawn();
    // The key is the effective name. With a key, name and kind must both match. Without one, a
    // mandatory picker takes the first component of the kind and any other picker gives nothing.
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bMandatory;
        const char* m_pSelection;
        const char* m_pManual;
        oIMetaClass* m_pClass;
        const char* m_pExpected;
    };
    const oSCase aCases[] = {
        {"mandatory, nothing selected: the first of the kind", true, "", "", oCLampCpnt::GetStaticMetaClass(),
         "B1"},
        {"mandatory, any kind", true, "", "", nullptr, "B1"},
        {"not mandatory, nothing selected: none", false, "", "", oCLampCpnt::GetStaticMetaClass(), "null"},
        {"a selection", false, "L2", "", oCLampCpnt::GetStaticMetaClass(), "L2"},
        {"a selection of another kind", false, "L2", "", oCBrightLampCpnt::GetStaticMetaClass(), "null"},
        {"the manual name", false, "(Manual Name)", "L1", nullptr, "L1"},
        {"an empty manual name: the selection's own id is the key", false, "(Manual Name)", "", nullptr,
         "(Manual Name)"},
        {"the same whatever the flag", true, "(Manual Name)", "", nullptr, "(Manual Name)"},
        {"a manual name without the selection is not used", false, "", "L1", nullptr, "null"},
        {"no such name", true, "Nope", "", nullptr, "null"},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        oCEntityCpntPicker oPicker(nullptr, nullptr, c.m_bMandatory);
        oPicker.m_sSelection.SetNameString(oSStringRef(c.m_pSelection));
        oPicker.m_sManualName.SetNameString(oSStringRef(c.m_pManual));
        EXPECT_EQ(o.NameOf(oPicker.Resolve(o.m_pEntity.get(), c.m_pClass)), c.m_pExpected);
        // A copy carries the names, not the flag.
        oCEntityCpntPicker oCopy;
        oCopy = oPicker;
        EXPECT_EQ(oCopy.GetEffectiveName().GetHash(), oPicker.GetEffectiveName().GetHash());
        // Assignment leaves the target's own flag as it was, so the copy of a mandatory picker may
        // resolve to nothing where the original finds the first of the kind.
        EXPECT_FALSE(oCopy.m_bMandatory);
    }
    EXPECT_EQ(oResolveEntityCpntPicker<oCBrightLampCpnt>(oCEntityCpntPicker(nullptr, nullptr, true),
                                                         o.m_pEntity.get()),
              o.Named("B1"));
    // Without an entity even a mandatory picker gives null.
    EXPECT_EQ(oCEntityCpntPicker(nullptr, nullptr, true).Resolve(nullptr), nullptr);

    oIEntityCpnt* pL1 = o.Named("L1");
    EXPECT_TRUE(pL1->AreLinksResolved());
    EXPECT_EQ(pL1->GetOnActivationCpnt(), o.Named("L2"));
    // This picker was left empty, and an empty link stays null and is not filled with the first
    // component.
    EXPECT_EQ(pL1->GetOnDeactivationCpnt(), nullptr);
    EXPECT_EQ(pL1->GetLinkedCpnt(), o.Named("B1"));
    pL1->RequestActivate();
    EXPECT_TRUE(o.Named("L2")->IsActive());
    EXPECT_TRUE(o.Named("B1")->IsActive());
    pL1->RequestDeactivate();
    // L2 hangs on link A, which acts at activation alone, so it stays on. B1 hangs on link C and
    // goes off together with L1.
    EXPECT_TRUE(o.Named("L2")->IsActive());
    EXPECT_FALSE(o.Named("B1")->IsActive());
    o.m_pEntity->Despawn();
}

TEST(oIEntityCpnt, PhasesShareOneStepPerPriorityScaleTheDeltaAndAreLeftWhenTheComponentGoes)
{
    oSLampEntity o;
    o.Spawn();
    oCLampCpnt* pL1 = static_cast<oCLampCpnt*>(o.Named("L1"));
    oCLampCpnt* pL2 = static_cast<oCLampCpnt*>(o.Named("L2"));
    pL1->RequestActivate();
    pL2->RequestActivate();
    EXPECT_TRUE(pL1->IsInPhase(oIEntityCpnt::oEPhase::Last));
    EXPECT_FALSE(pL1->IsInPhase(oIEntityCpnt::oEPhase::Pre));
    // Two lamps are registered, but both use priority 5, so there is one step.
    EXPECT_EQ(o.m_oContext.m_oLastScheduler.GetStepCount(), 1u);
    EXPECT_NE(o.m_oContext.m_oLastScheduler.FindStep(5, oCEntitySceneContext::CpntStepId), nullptr);
    EXPECT_TRUE(o.m_oContext.m_oLastScheduler.Run(oSTime{0.1f, 1.0f}));
    EXPECT_TRUE(o.m_oContext.m_oUnscaledScheduler.Run(oSTime{0.1f, 1.0f}));
    ASSERT_EQ(pL1->m_vLast.size(), 1u);
    // The delta is multiplied by the entity's scale: 0.1 x 2 = 0.2. The total is passed on
    // unscaled.
    EXPECT_FLOAT_EQ(pL1->m_vLast[0].m_fDelta, 0.2f);
    EXPECT_FLOAT_EQ(pL1->m_vLast[0].m_fTotal, 1.0f);
    EXPECT_EQ(pL2->m_vLast.size(), 1u);
    ASSERT_EQ(pL1->m_vUnscaled.size(), 1u);
    EXPECT_FLOAT_EQ(pL1->m_vUnscaled[0].m_fDelta, 0.1f);
    // GetTime now agrees with the unscaled run, the later of the two, and not with the 0.2 of the
    // first.
    EXPECT_FLOAT_EQ(pL1->GetTime().m_fDelta, 0.1f);
    // The last one out removes the step.
    pL1->RequestDeactivate();
    EXPECT_FALSE(pL1->IsInPhase(oIEntityCpnt::oEPhase::Last));
    // L2 is still registered, so the shared step stays.
    EXPECT_EQ(o.m_oContext.m_oLastScheduler.GetStepCount(), 1u);
    // A kind that does not leave its phases is taken out when it goes.
    pL2->m_bLeavesPhases = false;
    o.m_pEntity->Despawn();
    EXPECT_EQ(o.m_oContext.m_oLastScheduler.GetStepCount(), 0u);
    EXPECT_EQ(o.m_oContext.m_oUnscaledScheduler.GetStepCount(), 0u);
    // Running the emptied scheduler must still succeed; a registration left behind would call into
    // a component that is gone.
    EXPECT_TRUE(o.m_oContext.m_oLastScheduler.Run(oSTime{0.1f, 1.1f}));
}

TEST(oCEntitySettings, CopiesOfSettingsAreDeepAndNameConflictsAreFoundThroughTheModels)
{
    oSWorld oWorld;
    // Both templates have a "Door", while "Bell" exists in the model alone. That gives one name
    // conflict and one purely inherited component.
    oCTemplateGo& rModel = oWorld.Add("Model", {"Door", "Bell"});
    oCTemplateGo& rRoom = oWorld.Add("Room", {"Door"});
    oWorld.Model("Room", "Model");
    oWorld.RegisterAll();
    oCEntitySettings& rTemplate = rRoom.GetSettings();
    oIEntityCpntSettings* pRoomDoor = rTemplate.GetCpntSettings()[0];
    // The plain check looks at the room's own list; the deep one also follows the models.
    EXPECT_FALSE(rTemplate.HasNameConflict(*pRoomDoor));
    EXPECT_TRUE(rTemplate.HasNameConflictDeep(*pRoomDoor));
    oCTVector<oIEntityCpntSettings*> vpConflicts;
    rTemplate.CollectNameConflicts(*pRoomDoor, vpConflicts);
    // The list holds the model's door, not the settings that was asked about.
    ASSERT_EQ(vpConflicts.Count(), 1u);
    EXPECT_EQ(vpConflicts[0]->GetOwner(), &rModel.GetSettings());

    // Own and inherited look-ups.
    oCTVector<oIEntityCpntSettings*> vpDoors;
    rTemplate.CollectCpntSettings(vpDoors, pRoomDoor->GetNameId(), nullptr, true);
    EXPECT_EQ(vpDoors.Count(), 1u); // the model's door is hidden by the room's
    // The room has no "Bell" yet, so the look-up goes on into the model and returns the model's
    // own object.
    EXPECT_EQ(rTemplate.FindCpntSettings<oCTestCpntSettings>(oCHashId("Bell").GetHash())->GetOwner(),
              &rModel.GetSettings());

    // A copy of the model's bell: deep, owned by the room; a second one is
    // refused by its name.
    oIEntityCpntSettings* pBell =
        rModel.GetSettings().FindCpntSettings(oCHashId("Bell").GetHash(), nullptr, false);
    ASSERT_NE(pBell, nullptr);
    // Changed before the copy is made, so the copy has to carry more than the kind and the name.
    pBell->m_sFolder = oCString("Ring");
    pBell->m_oLinkedActivationPicker.m_sSelection.SetNameString(oSStringRef("Door"));
    // The model's bell does not stand in the way, although a deep look-up finds it: what counts
    // for a refusal is the room's own list.
    oIEntityCpntSettings* pCopy = rTemplate.AddCpntSettingsCopy(*pBell);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_NE(pCopy, pBell);
    EXPECT_EQ(pCopy->GetMetaClass(), pBell->GetMetaClass());
    EXPECT_EQ(pCopy->GetNameId(), pBell->GetNameId());
    EXPECT_EQ(CpntStr(pCopy->m_sFolder), "Ring");
    EXPECT_EQ(pCopy->m_oLinkedActivationPicker.GetEffectiveName().GetHash(), oCHashId("Door").GetHash());
    // The names are copied but the owner is not: the picker has to point at the new settings, or
    // it would refer back to the model.
    EXPECT_EQ(pCopy->m_oLinkedActivationPicker.m_pOwner, pCopy);
    EXPECT_EQ(pCopy->GetOwner(), &rTemplate);
    EXPECT_EQ(rTemplate.GetCpntSettings().Count(), 2u);
    // The room now has a "Bell" of its own, so the second copy gives null and the count stays at
    // 2.
    EXPECT_EQ(rTemplate.AddCpntSettingsCopy(*pBell), nullptr);
    EXPECT_EQ(rTemplate.GetCpntSettings().Count(), 2u);
}

TEST(oCEntityCpntOutput, TypedValuesReachEveryReceiverAndFlatForwardDropsTheHeight)
{
    oCEntityCpntOutput oOutput;
    std::vector<std::string> vs;
    const oSEntityCpntOutputReceiver oReceiver{&vs, [](void* a_p, const oCEntityValueUnion& a_rValue)
                                               {
                                                   oCString s;
                                                   a_rValue.ToString(s);
                                                   static_cast<std::vector<std::string>*>(a_p)->push_back(
                                                       s.GetText());
                                               }};
    // Publishing without receivers counts as success.
    EXPECT_TRUE(oOutput.PublishFloat(1.0f)); // nobody listens
    oOutput.Add(oReceiver);
    // The same receiver may be added twice and is then called twice. Two published values give the
    // four entries checked below.
    oOutput.Add(oReceiver);
    EXPECT_TRUE(oOutput.PublishInt(-3));
    EXPECT_TRUE(oOutput.PublishVec3(oCVec3(1.0f, 2.0f, 3.0f)));
    ASSERT_EQ(vs.size(), 4u);
    EXPECT_EQ(vs[0], vs[1]);
    EXPECT_EQ(vs[2], vs[3]);
    EXPECT_NE(vs[0], vs[2]);

    struct oSCase
    {
        oCVec3 m_v3In;
        oCVec3 m_v3Out;
    };
    // (3, 5, -4) without its height has length 5 and becomes (0.6, 0, -0.8). A vector with nothing
    // left, too little left (0.001 on both axes) or an undefined part falls back to (0, 0, 1).
    const oSCase aCases[] = {
        {oCVec3(0.0f, 1.0f, 0.0f), oCVec3(0.0f, 0.0f, 1.0f)},
        {oCVec3(3.0f, 5.0f, -4.0f), oCVec3(0.6f, 0.0f, -0.8f)},
        {oCVec3(0.001f, 0.0f, 0.001f), oCVec3(0.0f, 0.0f, 1.0f)},
        {oCVec3(std::nanf(""), 0.0f, 1.0f), oCVec3(0.0f, 0.0f, 1.0f)},
    };
    for (const oSCase& c : aCases)
    {
        const oCVec3 v = oEntityFlatForward(c.m_v3In);
        EXPECT_FLOAT_EQ(v.m_fX, c.m_v3Out.m_fX);
        // An exact comparison: the height is dropped, not merely made small.
        EXPECT_EQ(v.m_fY, 0.0f);
        EXPECT_FLOAT_EQ(v.m_fZ, c.m_v3Out.m_fZ);
    }
}

TEST(oCEntityCpntPicker, EditionNotesNameWhatThePickerCannotFindOrWouldTake)
{
    // A template on its own, without a settings game object. The end of the test shows that one
    // with a game object is treated differently for manual names.
    oCEntitySettings oTemplate;
    for (const char* p : {"L1", "L2"})
    {
        oIEntityCpntSettings* pLamp = oTemplate.CreateCpntSettings(oCLampSettings::GetStaticMetaClass());
        ASSERT_NE(pLamp, nullptr);
        pLamp->SetUniqueName(oCString(p));
    }
    // The one settings of its type in the template, so the last case can find exactly one match:
    // the picker's own owner.
    oIEntityCpntSettings* pOwner = oTemplate.CreateCpntSettings(oCTestCpntSettings::GetStaticMetaClass());
    ASSERT_NE(pOwner, nullptr);
    pOwner->SetUniqueName(oCString("P"));
    oCString sFull;
    pOwner->GetFullName(sFull, true);
    const std::string sName = CpntStr(sFull);
    struct oSCase
    {
        bool m_bMandatory;
        const char* m_pSelection;
        const char* m_pManual;
        oIMetaClass* m_pType;
        std::vector<std::string> m_vsNotes;
    };
    // A chosen name that is not found gives severity 1. "P" exists but is no lamp, so it counts as
    // not found, whereas the manual "L2" passes although it is no pulse. A mandatory picker with
    // nothing chosen depends on the number of matches: exactly one gives severity 1 and names it,
    // none or several give severity 2.
    const oSCase aCases[] = {
        {false, "", "", nullptr, {}},
        {false, "L1", "", oCLampSettings::GetStaticMetaClass(), {}},
        {false,
         "P",
         "",
         oCLampSettings::GetStaticMetaClass(),
         {"1 " + sName + " is unable to find a cpnt with name 'P'"}},
        {false, "Nope", "", nullptr, {"1 " + sName + " is unable to find a cpnt with name 'Nope'"}},
        {false, "(Manual Name)", "L2", oCPulseSettings::GetStaticMetaClass(), {}},
        {false,
         "(Manual Name)",
         "Nope",
         nullptr,
         {"1 " + sName + " is unable to find a cpnt with name 'Nope'"}},
        {true, "(Manual Name)", "", nullptr, {"1 " + sName + " Manual Name is set but is empty."}},
        {true,
         "",
         "",
         oCLampSettings::GetStaticMetaClass(),
         {"2 Mandatory component not set in picker : " + sName +
          " has found many components of type oCLampSettings (2 found)"}},
        {true,
         "",
         "",
         oCPulseSettings::GetStaticMetaClass(),
         {"2 Mandatory component not set in picker : " + sName +
          " need a component of type oCPulseSettings (0 found)"}},
        {true,
         "",
         "",
         oCTestCpntSettings::GetStaticMetaClass(),
         {"1 Mandatory component not set in picker : " + sName +
          " have automatically found a component of type oEntityTestKit::oCTestCpntSettings (P)."}},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(std::string(c.m_pSelection) + "/" + c.m_pManual);
        oCEntityCpntPicker oPicker(pOwner, c.m_pType, c.m_bMandatory);
        oPicker.m_sSelection.SetNameString(oSStringRef(c.m_pSelection));
        oPicker.m_sManualName.SetNameString(oSStringRef(c.m_pManual));
        oSCheckReport oReport;
        oPicker.CollectEditionNotes(0, oReport, oTemplate);
        // Mode 1 writes into the same report. The expected lists hold each note once, so this call
        // must add nothing.
        oPicker.CollectEditionNotes(1, oReport, oTemplate);
        std::vector<std::string> vs;
        for (const oSCheckReport::oSEntry* p : oReport.GetEntries())
            vs.push_back(std::to_string(p->m_uSeverity) + " " + CpntStr(p->m_sText));
        EXPECT_EQ(vs, c.m_vsNotes);
    }
    // The settings' own notes end with their pickers'.
    pOwner->m_oLinkedActivationPicker.m_sSelection.SetNameString(oSStringRef("Gone"));
    oSCheckReport oReport;
    pOwner->CollectEditionNotes(0, oReport, nullptr);
    // The other pickers of the owner are empty and not mandatory, so the one broken link is the
    // only note.
    ASSERT_EQ(oReport.GetEntries().Count(), 1u);
    EXPECT_EQ(CpntStr(oReport.GetEntries()[0]->m_sText),
              sName + " is unable to find a cpnt with name 'Gone'");

    // A template of a settings game object is not checked by manual name.
    oSWorld oWorld;
    oCTemplateGo& rGo = oWorld.Add("T", {"A"});
    oCEntityCpntPicker oManual(rGo.GetSettings().GetCpntSettings()[0]);
    oManual.m_sSelection = oCEntityCpntPicker::GetManualNameId();
    oManual.m_sManualName.SetNameString(oSStringRef("Nope"));
    oSCheckReport oGoReport;
    oManual.CollectEditionNotes(0, oGoReport, rGo.GetSettings());
    // The manual name "Nope" exists nowhere in this template either, yet no note is written.
    EXPECT_TRUE(oGoReport.GetEntries().IsEmpty());
}

TEST(oCEntityCpntPicker, TheDropDownSetterFillsTheManualNameAndFindsSettingsByTheSameRule)
{
    oCEntitySettings oTemplate;
    oIEntityCpntSettings* pLamp = oTemplate.CreateCpntSettings(oCLampSettings::GetStaticMetaClass());
    ASSERT_NE(pLamp, nullptr);
    pLamp->SetUniqueName(oCString("L1"));
    oCEntityCpntPicker oPicker(nullptr, oCLampSettings::GetStaticMetaClass());
    oCString sLabel;
    oPicker.GetDisplayName(sLabel);
    EXPECT_EQ(CpntStr(sLabel), "Entity Cpnt Picker (oCLampSettings)");
    // Nothing is selected and the picker is not mandatory, so no settings is found although a lamp
    // exists.
    EXPECT_EQ(oPicker.FindSettings(oTemplate), nullptr);
    oPicker.SetSelectionText(oCString("L1"));
    // The setter writes the chosen name into the manual name as well, which is what lets the later
    // switch to the manual name keep the component.
    EXPECT_EQ(oPicker.m_sManualName.GetHash(), oCHashId("L1").GetHash());
    EXPECT_EQ(oPicker.FindSettings(oTemplate), oTemplate.GetCpntSettings()[0]);
    // A type given in the call takes the place of the picker's own. "L1" is a lamp, so asking for
    // a pulse finds nothing.
    EXPECT_EQ(oPicker.FindSettings(oTemplate, oCPulseSettings::GetStaticMetaClass()), nullptr);
    // Switching to the manual name keeps the same component.
    oPicker.SetSelectionText(oCString("(Manual Name)"));
    EXPECT_EQ(oPicker.m_sSelection.GetHash(), oCEntityCpntPicker::GetManualNameId().GetHash());
    EXPECT_EQ(oPicker.FindSettings(oTemplate), oTemplate.GetCpntSettings()[0]);
    // Both entries clear the selection, but their text still goes into the manual name. It has no
    // effect there, because the special selection is not set.
    for (const char* p : {"(None)", "(First found)"})
    {
        oPicker.SetSelectionText(oCString(p));
        EXPECT_EQ(oPicker.m_sSelection.GetHash(), 0u);
        EXPECT_EQ(oPicker.m_sManualName.GetHash(), oCHashId(oSStringRef(p)).GetHash());
        EXPECT_EQ(oPicker.FindSettings(oTemplate), nullptr);
    }
    oCEntityCpntPicker oAny;
    // Without a type the label has no bracket part, and the old content of sLabel is replaced.
    oAny.GetDisplayName(sLabel);
    EXPECT_EQ(CpntStr(sLabel), "Entity Cpnt Picker");
}

TEST(oCEntityCpntPicker, FixedArraysDropSurplusStoredPickersAndKeepTheNamesOfMissingOnes)
{
    // The text of one class read as the other: the class line swapped.
    const auto AsOther = [](std::string a_s, const std::string& a_rsFrom, const std::string& a_rsTo) {
        // Replaces the first match, the class line. If there is none, the text comes back
        // unchanged and the check below reports it.
        const std::size_t u = a_s.find(a_rsFrom);
        EXPECT_NE(u, std::string::npos);
        if (u != std::string::npos)
            a_s.replace(u, a_rsFrom.size(), a_rsTo);
        return a_s;
    };
    const std::string sTwo = "oCTwoPickers[" + std::to_string(oCTwoPickers::ClassId) + "]";
    const std::string sEight = "oCEightPickers[" + std::to_string(oCEightPickers::ClassId) + "]";
    oCEightPickers oEight;
    // Each picker is named after its index, so a shifted element would show at once.
    for (std::uint32_t i = 0; i < 8; ++i)
        oEight.m_aPickers[i].m_sSelection.SetNameString(oSStringRef(std::to_string(i).c_str()));
    const std::string sEightText = CpntSaveText(oEight);
    EXPECT_NE(sEightText.find("<array>[7]"), std::string::npos) << sEightText;
    // Eight stored, two held: the first two read, the rest read and dropped.
    oCTwoPickers oTwo;
    ASSERT_TRUE(CpntLoadText(AsOther(sEightText, sEight, sTwo), oTwo));
    EXPECT_EQ(CpntStr(oTwo.m_aPickers[1].m_sSelection.GetNameString()), "1");
    EXPECT_EQ(oTwo.m_aPickers[1].m_pOwner, &oTwo);
    // The owner and the mandatory flag were set by the constructor, and loading must leave both as
    // they are.
    EXPECT_TRUE(oTwo.m_aPickers[1].m_bMandatory);
    // Two stored, eight held: the others keep what they had.
    oTwo.m_aPickers[0].m_sSelection.SetNameString(oSStringRef("A"));
    const std::string sTwoText = CpntSaveText(oTwo);
    oCEightPickers oBack;
    // Index 5 lies beyond the two stored pickers, so this name shows whether the load resets the
    // elements it has no data for.
    oBack.m_aPickers[5].m_sSelection.SetNameString(oSStringRef("Kept"));
    ASSERT_TRUE(CpntLoadText(AsOther(sTwoText, sTwo, sEight), oBack));
    EXPECT_EQ(CpntStr(oBack.m_aPickers[0].m_sSelection.GetNameString()), "A");
    // This "1" has come all the way from the first text: eight pickers into two, and two back into
    // eight.
    EXPECT_EQ(CpntStr(oBack.m_aPickers[1].m_sSelection.GetNameString()), "1");
    EXPECT_EQ(CpntStr(oBack.m_aPickers[5].m_sSelection.GetNameString()), "Kept");
}
