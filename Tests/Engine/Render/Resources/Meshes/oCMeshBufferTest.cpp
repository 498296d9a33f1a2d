/*
 * Builds mesh buffers, meshes and geometries, saves and loads them as text or binary, and checks
 * what comes back against counts and boxes worked out from simple cubes. Resources are made as
 * dynamic ones, and the fixture keeps a counted reference to them in m_vpHeld, so the raw pointers
 * used in the tests stay valid until that list is cleared. Uploads end in m_oModule, which notes
 * the calls and can be told to fail them, so activation is checked without a device. Several tests
 * edit the saved text by hand to obtain older or broken input, and so depend on the exact form the
 * text saver writes.
 */
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Meshes/oCMeshRecordingRenderModule.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Resources/oIResourceRefMetaClass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class oCMeshBufferTest : public ::testing::Test
{
protected:
    // The thread running the test is named the main thread before the resource manager starts, and
    // both happen before a test body creates its first resource.
    void SetUp() override
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
    }
    void TearDown() override
    {
        // The held references go before the libraries are released. The module is a member of the
        // fixture, so it still exists here and can take any release calls this causes.
        m_vpHeld.clear();
        oReleaseMeshResourceLibraries();
    }
    // Returns a borrowed pointer. The typed reference p ends with this function, so the entry
    // added to m_vpHeld is what keeps the buffer alive for the test.
    oCMeshBuffer* NewBuffer(uint32_t a_uFlags = oRESOURCE_KEEP_SOURCE)
    {
        oCTResourcePtr<oCMeshBuffer> p = oLoadMeshBuffer(oCResourceRef::GetDynamic(), a_uFlags);
        // The list holds base resource pointers so that buffers, meshes, geometries and skeletons
        // fit in one list; hence an empty entry is added first and then assigned from the typed
        // pointer.
        m_vpHeld.push_back(oCTResourcePtr<oIResource>());
        m_vpHeld.back().Assign(p.Get());
        return p.Get();
    }
    // Does for any library what NewBuffer does for buffers. The cast at the end is unchecked and
    // relies on the library of T creating objects of type T.
    template <class T>
    T* NewDynamic(oCTLibrary<T>& a_rLibrary)
    {
        oCTResourcePtr<oIResource> pHolder;
        const uint32_t uFlags = oRESOURCE_KEEP_SOURCE;
        a_rLibrary.FindOrCreateTyped(oCResourceRef::GetDynamic(), &uFlags, pHolder);
        m_vpHeld.push_back(pHolder);
        return static_cast<T*>(pHolder.Get());
    }
    std::string Info(const oIResource* a_pResource)
    {
        oCString s;
        a_pResource->GetInfo(s);
        return s.GetText();
    }

    // Declared before m_vpHeld and therefore destroyed after it, since members are destroyed in
    // reverse order.
    oCMeshRecordingRenderModule m_oModule;
    std::vector<oCTResourcePtr<oIResource>> m_vpHeld;
};

// Adds a cube centred on the origin with sides of 2 * a_fHalf. Its six faces do not share corners,
// so it counts 6 * 4 = 24 vertices and 6 * 2 = 12 triangles, the numbers the tests build on.
void FillBox(oSTriangleMesh* a_pMesh, float a_fHalf)
{
    a_pMesh->AddFacetedBox(oCVec3(-a_fHalf, -a_fHalf, -a_fHalf), oCVec3(a_fHalf, a_fHalf, a_fHalf), oCColor(), nullptr);
}
} // namespace

TEST_F(oCMeshBufferTest, EmptyBufferStoresOneEmptySimpleMesh)
{
    // Nothing asks this buffer for its mesh before the save, yet the file holds one empty mesh,
    // and reading it gives one mesh with one identity part rather than an empty list.
    oCMeshBuffer* pSource = NewBuffer();
    oCString sText;
    ASSERT_TRUE(SaveToText(pSource, sText));
    // The bool false, then a new mesh's stored form.
    EXPECT_NE(std::string::npos, std::string(sText.GetText()).find("{\nb|(null)=0\nu|(null)=4\nuc|(null)=0\n"))
        << sText.GetText();
    oCMeshBuffer* pRead = NewBuffer();
    ASSERT_TRUE(LoadFromText(sText, pRead));
    ASSERT_EQ(1u, pRead->m_oParts.m_vpMeshes.Count());
    ASSERT_EQ(1u, pRead->m_oParts.m_vParts.Count());
    EXPECT_TRUE(pRead->m_oParts.IsSimple());
    EXPECT_EQ(0u, pRead->m_oParts.GetVertexCount());
}

TEST_F(oCMeshBufferTest, PartsRoundTripAndShareTheirMeshes)
{
    oCMeshBuffer* pSource = NewBuffer();
    // AddNewMesh brings a first part along with the mesh. The AddPart below therefore makes a
    // second part on the same mesh, and both are counted: 2 * 24 = 48 vertices.
    oSTriangleMesh* pMesh = pSource->m_oParts.AddNewMesh();
    FillBox(pMesh, 1.0f);
    oCMatrix4 m4Moved;
    // Element 12 is the translation in x. The moved cube spans 9 to 11 and the unmoved one -1 to
    // 1, so the joint box runs from -1 to 11.
    m4Moved.m_afValues[12] = 10.0f;
    pSource->m_oParts.AddPart(pMesh, m4Moved);
    EXPECT_EQ(48u, pSource->m_oParts.GetVertexCount());
    EXPECT_EQ("48 Vx 24 Tri", Info(pSource));
    pSource->UpdateBounds();
    EXPECT_EQ(11.0f, pSource->m_b3Bounds.m_v3Max.m_fX);
    EXPECT_EQ(-1.0f, pSource->m_b3Bounds.m_v3Min.m_fX);
    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(pSource, vBytes));
    oCMeshBuffer* pRead = NewBuffer();
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, pRead));
    ASSERT_EQ(1u, pRead->m_oParts.m_vpMeshes.Count());
    ASSERT_EQ(2u, pRead->m_oParts.m_vParts.Count());
    // Equal pointers show that the file stores the mesh once and that the parts refer to it; a
    // copy for each part would give the same vertex count but fail here.
    EXPECT_EQ(pRead->m_oParts.m_vParts[0].m_pMesh, pRead->m_oParts.m_vParts[1].m_pMesh);
    EXPECT_EQ(10.0f, pRead->m_oParts.m_vParts[1].m_m4Transform.m_afValues[12]);
    // The box is right straight after the load, with no call to UpdateBounds on the buffer that
    // was read.
    EXPECT_EQ(11.0f, pRead->m_b3Bounds.m_v3Max.m_fX);
    // Flattening merges into one identity part.
    pRead->Flatten();
    EXPECT_TRUE(pRead->m_oParts.IsSimple());
    // The count stays at 48 because the moved cube is now made of real vertices in the merged
    // mesh, where before it was a second use of the same 24.
    EXPECT_EQ(48u, pRead->m_oParts.GetVertexCount());
}

TEST_F(oCMeshBufferTest, OneBitOffIdentityIsMultiPart)
{
    oCMeshBuffer* pBuffer = NewBuffer();
    // Asking an empty buffer for its mesh creates the mesh and its identity part, which is why
    // m_vParts[0] can be used below.
    pBuffer->GetMesh();
    EXPECT_TRUE(pBuffer->m_oParts.IsSimple());
    uint32_t uBits;
    // The float is changed through its bits because the step is too small to write as a sum with
    // confidence. Element 5 lies on the diagonal and holds 1.0, or 0x3F800000; flipping the lowest
    // bit gives 0x3F800001, about 1.0000001. IsSimple must compare exactly, without a tolerance.
    std::memcpy(&uBits, &pBuffer->m_oParts.m_vParts[0].m_m4Transform.m_afValues[5], 4);
    uBits ^= 1;
    std::memcpy(&pBuffer->m_oParts.m_vParts[0].m_m4Transform.m_afValues[5], &uBits, 4);
    EXPECT_FALSE(pBuffer->m_oParts.IsSimple());
}

TEST_F(oCMeshBufferTest, UnlockRecomputesBoundsAndUploadsAgain)
{
    // With this flag the buffer is already uploaded, still empty, when it is created. The record
    // is cleared afterwards so that the single upload expected below is the one made by Unlock.
    oCMeshBuffer* pBuffer = NewBuffer(oRESOURCE_CREATE_API_OBJECT);
    EXPECT_EQ(1u, pBuffer->m_uApiObjectCreated);
    m_oModule.m_vpUploads.clear();
    pBuffer->Lock();
    FillBox(pBuffer->GetMesh(), 2.0f);
    pBuffer->MarkDirty();
    // The last upload had 0 vertices and the mesh now has 24. Unlock uploads again and stores 24
    // as the uploaded count, after which the two agree.
    EXPECT_TRUE(pBuffer->HasVertexCountChanged());
    pBuffer->Unlock();
    EXPECT_EQ(2.0f, pBuffer->m_b3Bounds.m_v3Max.m_fY);
    ASSERT_EQ(1u, m_oModule.m_vpUploads.size());
    // The device object is updated in place, not released first.
    EXPECT_TRUE(m_oModule.m_vpReleases.empty());
    EXPECT_EQ(24u, pBuffer->m_uUploadedVertexCount);
    EXPECT_FALSE(pBuffer->HasVertexCountChanged());
    // A failed upload leaves the buffer inactive.
    m_oModule.m_bFailUploads = true;
    // No vertex changes this time; MarkDirty alone is enough to make Unlock upload again. When
    // that fails, the old device object is released and the created mark goes back to 0.
    pBuffer->Lock();
    pBuffer->MarkDirty();
    pBuffer->Unlock();
    EXPECT_EQ(0u, pBuffer->m_uApiObjectCreated);
    EXPECT_EQ(1u, m_oModule.m_vpReleases.size());
}

TEST_F(oCMeshBufferTest, UploadCanDropTheProcessorCopy)
{
    oCMeshBuffer* pBuffer = NewBuffer(oRESOURCE_KEEP_SOURCE);
    // The flags are replaced after creation, so it is the explicit CreateApiObject call below that
    // acts on them.
    pBuffer->m_uLoadFlags = 0x21;
    FillBox(pBuffer->GetMesh(), 1.0f);
    ASSERT_TRUE(pBuffer->CreateApiObject());
    // Under these flags a successful upload frees the meshes. Counts taken from the parts drop to
    // 0, and m_uUploadedVertexCount is where the 24 can still be read.
    EXPECT_TRUE(pBuffer->m_oParts.m_vpMeshes.IsEmpty());
    EXPECT_EQ("0 Vx 0 Tri", Info(pBuffer));
    EXPECT_EQ(24u, pBuffer->m_uUploadedVertexCount);
}

TEST_F(oCMeshBufferTest, InvalidateGivesAUnitBox)
{
    oCMeshBuffer* pBuffer = NewBuffer();
    // Invalidate swaps the content for a placeholder cube of side 1, from -0.5 to 0.5, and sets
    // m_bDefaultContent so that it can be told from real content.
    pBuffer->Invalidate();
    EXPECT_EQ("24 Vx 12 Tri", Info(pBuffer));
    EXPECT_EQ(-0.5f, pBuffer->m_b3Bounds.m_v3Min.m_fZ);
    EXPECT_EQ(0.5f, pBuffer->m_b3Bounds.m_v3Max.m_fZ);
    EXPECT_TRUE(pBuffer->m_bDefaultContent);
}

TEST_F(oCMeshBufferTest, OlderVersionsReadTheirFields)
{
    oCMeshBuffer* pSource = NewBuffer();
    FillBox(pSource->GetMesh(), 1.0f);
    // A value other than 0, so that the 0 expected after reading as version 1.2 proves the field
    // was left alone.
    pSource->m_fStoredScalar = 3.0f;
    oCString sText;
    ASSERT_TRUE(SaveToText(pSource, sText));
    std::string s = sText.GetText();
    // Version 1.2: no bool, one float after the bounds, no stored scalar.
    s.replace(s.find("oCMeshBuffer[5825](1.4)"), 23, "oCMeshBuffer[5825](1.2)");
    // The lengths 23 and 13 are those of the searched texts and must change with them. If a
    // searched text is absent, find gives npos and replace throws, so a changed file format cannot
    // pass unnoticed.
    s.replace(s.find("{\nb|(null)=0\n"), 13, "{\n");
    oCMeshBuffer* pRead = NewBuffer();
    ASSERT_TRUE(LoadFromText(oCString(oSStringRef(s.c_str())), pRead)) << s;
    EXPECT_EQ(24u, pRead->m_oParts.GetVertexCount());
    EXPECT_EQ(0.0f, pRead->m_fStoredScalar);
}

TEST_F(oCMeshBufferTest, BadPartIndexFailsTheLoad)
{
    oCMeshBuffer* pSource = NewBuffer();
    oSTriangleMesh* pMesh = pSource->m_oParts.AddNewMesh();
    oCMatrix4 m4;
    // The second part is moved by 1 in y, so the buffer is not simple and its part list, with mesh
    // indices, has to be written.
    m4.m_afValues[13] = 1.0f;
    pSource->m_oParts.AddPart(pMesh, m4);
    oCString sText;
    ASSERT_TRUE(SaveToText(pSource, sText));
    std::string s = sText.GetText();
    // A stored part is its mesh index followed by its matrix, whose first element is 1. Searching
    // from the end finds the last part; its index becomes 1 while the file holds a single mesh,
    // number 0.
    const size_t uAt = s.rfind("u|(null)=0\nf|value[]=1\n");
    ASSERT_NE(std::string::npos, uAt);
    s.replace(uAt, 10, "u|(null)=1");
    oCMeshBuffer* pRead = NewBuffer();
    EXPECT_FALSE(LoadFromText(oCString(oSStringRef(s.c_str())), pRead));
    // A failed load may leave parts behind, but none without a mesh, so code that walks the parts
    // needs no null check after a failure.
    for (const oSGeometryPart& rPart : pRead->m_oParts.m_vParts)
        EXPECT_NE(nullptr, rPart.m_pMesh);
}

TEST_F(oCMeshBufferTest, GeometryStoresMaterialsInlineOnceAndTwice)
{
    // A material held by two meshes is written in full inside both, so the sharing is lost: meshes
    // 0 and 1 come back with equal but separate materials.
    oCGeometry* pSource = NewDynamic(oCGeometry::GetLibrary());
    oCTResourcePtr<oCMaterial> pShared = oCreateDynamicMaterial();
    pShared->m_eBlendMode = 2;
    for (int i = 0; i < 3; ++i)
    {
        oCMesh* pMesh = NewDynamic(oCMesh::GetLibrary());
        pMesh->m_pMeshBuffer.Assign(NewBuffer());
        FillBox(pMesh->m_pMeshBuffer->GetMesh(), float(i + 1));
        // The cubes have half sizes 1, 2 and 3. Buffer bounds are updated before AddMesh, and the
        // geometry's box then reaches 3, the extent of the largest.
        pMesh->m_pMeshBuffer->UpdateBounds();
        if (i < 2)
            pMesh->m_pMaterial = pShared; // held twice
        else
        {
            pMesh->m_pMaterial = oCreateDynamicMaterial(); // held once
            pMesh->m_pMaterial->m_eCullMode = 0;
        }
        pMesh->m_sText = oCString("part");
        pSource->AddMesh(pMesh);
    }
    pSource->m_vLocators.Add(oCLocator{oCMatrix4(), oCString("Muzzle"), oCString("Hand")});
    oCSkeleton* pSkeleton = NewDynamic(oCSkeleton::GetLibrary());
    // The skeleton needs at least one bone to be stored; one without bones is left out of the
    // file.
    pSkeleton->AddBone(oCString("Hand"));
    pSource->m_pSkeleton.Assign(pSkeleton);
    EXPECT_EQ(3.0f, pSource->m_b3Bounds.m_v3Max.m_fX);
    EXPECT_EQ("3 Meshes", Info(pSource));
    for (bool bBinary : {true, false})
    {
        SCOPED_TRACE(bBinary);
        oCGeometry* pRead = NewDynamic(oCGeometry::GetLibrary());
        if (bBinary)
        {
            oCTVector<uint8_t> vBytes;
            ASSERT_TRUE(SaveToBinaryBuffer(pSource, vBytes));
            ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, pRead));
        }
        else
        {
            oCString sText;
            ASSERT_TRUE(SaveToText(pSource, sText));
            ASSERT_TRUE(LoadFromText(sText, pRead));
        }
        ASSERT_EQ(3u, pRead->m_vpMeshes.Count());
        EXPECT_EQ(2u, pRead->m_vpMeshes[0]->m_pMaterial->m_eBlendMode);
        EXPECT_EQ(2u, pRead->m_vpMeshes[1]->m_pMaterial->m_eBlendMode);
        EXPECT_NE(pRead->m_vpMeshes[0]->m_pMaterial.Get(), pRead->m_vpMeshes[1]->m_pMaterial.Get());
        EXPECT_EQ(0u, pRead->m_vpMeshes[2]->m_pMaterial->m_eCullMode);
        // One mesh has 24 vertices, so the product with 3 is the 72 of all three cubes.
        EXPECT_EQ(72u, pRead->m_vpMeshes[2]->m_pMeshBuffer->m_oParts.GetVertexCount() * 3);
        EXPECT_STREQ("part", pRead->m_vpMeshes[1]->m_sText.GetText());
        EXPECT_EQ(3.0f, pRead->m_b3Bounds.m_v3Max.m_fX);
        ASSERT_TRUE(pRead->m_pSkeleton);
        EXPECT_EQ(1u, pRead->m_pSkeleton->GetBoneCount());
        // Locators are found without regard to case: the stored name is "Muzzle".
        const oCLocator* pLocator = pRead->FindLocator(oCString("mUZZLE"));
        ASSERT_NE(nullptr, pLocator);
        EXPECT_STREQ("Hand", pLocator->m_sBoneName.GetText());
    }
}

TEST_F(oCMeshBufferTest, GeometryWithoutBonesStoresNoSkeleton)
{
    oCGeometry* pSource = NewDynamic(oCGeometry::GetLibrary());
    pSource->m_pSkeleton.Assign(NewDynamic(oCSkeleton::GetLibrary()));
    pSource->UpdateBoundingBox();
    // With no meshes the box keeps its starting state, whose minimum is the largest float, so that
    // the first real point would replace it. Code reading the bounds must expect this inverted
    // box.
    EXPECT_EQ(3.4028235e38f, pSource->m_b3Bounds.m_v3Min.m_fX);
    EXPECT_EQ("0 Meshes", Info(pSource));
    oCString sText;
    ASSERT_TRUE(SaveToText(pSource, sText));
    EXPECT_EQ(std::string::npos, std::string(sText.GetText()).find("oCSkeleton"));
}

TEST_F(oCMeshBufferTest, GeometryActivatesBottomUpWithPlaceholders)
{
    oCGeometry* pGeometry = NewDynamic(oCGeometry::GetLibrary());
    oCMesh* pMesh = NewDynamic(oCMesh::GetLibrary());
    pMesh->m_pMeshBuffer.Assign(NewBuffer());
    FillBox(pMesh->m_pMeshBuffer->GetMesh(), 3.0f);
    pMesh->m_pMaterial = oCreateDynamicMaterial();
    pGeometry->AddMesh(pMesh);
    // The records are cleared here so that the counts below cover the activation alone.
    m_oModule.m_vpUploads.clear();
    m_oModule.m_vpMeshes.clear();
    m_oModule.m_bFailUploads = true;
    ASSERT_TRUE(pGeometry->CreateApiObject());
    // The buffer failed twice (its own content, then the placeholder).
    EXPECT_EQ(2u, m_oModule.m_vpUploads.size());
    EXPECT_TRUE(pMesh->m_pMeshBuffer->m_bDefaultContent);
    EXPECT_EQ(0u, pMesh->m_pMeshBuffer->m_uApiObjectCreated);
    ASSERT_EQ(1u, m_oModule.m_vpMeshes.size());
    ASSERT_EQ(1u, m_oModule.m_vpGeometries.size());
    EXPECT_EQ(1u, pMesh->m_uApiObjectCreated);
    // With uploads working, the placeholder box goes up.
    m_oModule.m_bFailUploads = false;
    // The first pass marked the mesh active although its buffer was not. Taking the mark back lets
    // the second CreateApiObject go down through the mesh to its buffer again.
    pMesh->m_uApiObjectCreated = 0;
    ASSERT_TRUE(pGeometry->CreateApiObject());
    EXPECT_EQ(1u, pMesh->m_pMeshBuffer->m_uApiObjectCreated);
    EXPECT_EQ(24u, pMesh->m_pMeshBuffer->m_uUploadedVertexCount);
}

TEST_F(oCMeshBufferTest, MeshWithoutMaterialReadsBackWithoutOne)
{
    oCMesh* pSource = NewDynamic(oCMesh::GetLibrary());
    pSource->m_pMeshBuffer.Assign(NewBuffer());
    FillBox(pSource->m_pMeshBuffer->GetMesh(), 1.0f);
    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(pSource, vBytes));
    oCMesh* pRead = NewDynamic(oCMesh::GetLibrary());
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, pRead));
    // A missing material stays missing: the read gives null and puts no default in its place.
    EXPECT_EQ(nullptr, pRead->UiGetMaterial());
    ASSERT_NE(nullptr, pRead->UiGetMeshBuffer());
    EXPECT_EQ(24u, pRead->UiGetMeshBuffer()->m_oParts.GetVertexCount());
}

namespace
{
// Records every buffer it is handed with the value it got, and returns the
// value plus the buffer's vertex count.
class oCCountingMeshBufferVisitor : public oIMeshBufferVisitor
{
public:
    std::uintptr_t VisitMeshBuffer(std::uintptr_t a_uValue, oCTResourcePtr<oCMeshBuffer>& a_rpBuffer, void* a_pArg1,
                                   void* a_pArg2) override
    {
        m_vpBuffers.push_back(a_rpBuffer.Get());
        m_vuValues.push_back(a_uValue);
        // Two entries are added per visit, so two visited buffers give four, in the order first
        // argument, second argument.
        m_vpArgs.push_back(a_pArg1);
        m_vpArgs.push_back(a_pArg2);
        return a_uValue + a_rpBuffer->GetMesh()->GetNbVertices();
    }
    std::vector<oCMeshBuffer*> m_vpBuffers;
    std::vector<std::uintptr_t> m_vuValues;
    std::vector<void*> m_vpArgs;
};
} // namespace

TEST_F(oCMeshBufferTest, VisitMeshBuffersThreadsTheValueInMeshOrder)
{
    oCGeometry* pGeometry = NewDynamic(oCGeometry::GetLibrary());
    oCMeshBuffer* apBuffers[2] = {NewBuffer(), NewBuffer()};
    FillBox(apBuffers[0]->GetMesh(), 1.0f);
    // Three vertices without any content are enough, as the visitor just counts; the differing
    // sizes make a swapped order visible.
    apBuffers[1]->GetMesh()->SetNbVertices(3);
    // i / 2 gives mesh 0 the first buffer and mesh 2 the second.
    for (int i = 0; i < 3; ++i)
    {
        oCMesh* pMesh = NewDynamic(oCMesh::GetLibrary());
        // The middle mesh has no buffer and is skipped.
        if (i != 1)
            pMesh->m_pMeshBuffer.Assign(apBuffers[i / 2]);
        pGeometry->AddMesh(pMesh);
    }
    oCCountingMeshBufferVisitor oVisitor;
    int iA = 0, iB = 0;
    // The value passes from one visit to the next: it starts at 100, becomes 124 after the cube
    // and 127 after the three vertices.
    EXPECT_EQ(100u + 24u + 3u, pGeometry->VisitMeshBuffers(oVisitor, 100, &iA, &iB));
    ASSERT_EQ(2u, oVisitor.m_vpBuffers.size());
    EXPECT_EQ(apBuffers[0], oVisitor.m_vpBuffers[0]);
    EXPECT_EQ(apBuffers[1], oVisitor.m_vpBuffers[1]);
    EXPECT_EQ((std::vector<std::uintptr_t>{100u, 124u}), oVisitor.m_vuValues);
    EXPECT_EQ((std::vector<void*>{&iA, &iB, &iA, &iB}), oVisitor.m_vpArgs);
}

TEST_F(oCMeshBufferTest, MeshEditorViewsAreReadOnlyProperties)
{
    struct oSCase
    {
        const char* m_pName;
        uint32_t m_uId;
        const char* m_pLabel;
    } aCases[] = {{"UiGetMaterial", 0xE41CFF9, "Runtime material"}, {"UiGetMeshBuffer", 0xE41CFFA, "Runtime mesh buffer"}};
    for (const oSCase& rCase : aCases)
    {
        // Name, id and label are checked together, so changing one of them in the class makes this
        // test fail.
        oIMetaProperty* pProperty = oCMesh::GetStaticMetaClass()->FindPropertyByName(rCase.m_pName);
        ASSERT_NE(nullptr, pProperty) << rCase.m_pName;
        EXPECT_EQ(rCase.m_uId, pProperty->GetId());
        EXPECT_STREQ(rCase.m_pLabel, pProperty->GetLabelText());
        EXPECT_FALSE(pProperty->HasSetter());
    }
    oIMetaClass* pGeometryRef = oCTResourceRefMetaClass<oCGeometry>::GetStaticMetaClass();
    EXPECT_STREQ("oCTResourceRef<oCGeometry>", pGeometryRef->GetNameText());
}

TEST_F(oCMeshBufferTest, ReleasingALibraryFreesItsQueuedHoldersWhileWhatTheyHoldExists)
{
    oCGeometry* pGeometry = NewDynamic(oCGeometry::GetLibrary());
    // A reference of the test's own, apart from m_vpHeld, so the mesh can still be examined once
    // the geometry is gone.
    oCTResourcePtr<oCMesh> pMesh;
    pMesh.Assign(NewDynamic(oCMesh::GetLibrary()));
    pGeometry->AddMesh(pMesh.Get());
    // Nothing holds the geometry any more: it waits in its library's queue,
    // still holding the mesh.
    m_vpHeld.clear();
    // The two references are pMesh here and the queued geometry: a resource nobody holds keeps its
    // own references until its library frees it.
    const uint32_t uHeld = pMesh->GetRefCount();
    ASSERT_EQ(2u, uHeld);
    oCGeometry::GetLibrary().ReleaseAll();
    EXPECT_EQ(uHeld - 1, pMesh->GetRefCount()) << "the queued geometry let its mesh go";
    // ReleaseAll has already emptied the queue, so nothing is left to free.
    EXPECT_EQ(0u, oCGeometry::GetLibrary().FreeReleaseQueue());
}
