/*
 * Exercises the lists that hold meshes and mesh instances as raw pointers: lookup by id, removal,
 * deletion on request, reading meshes from bytes, and sorting instances. Records built by
 * MeshRecord pass through ReadFromBytes into CMeshList::Read, and the resulting nodes are then
 * compared with the expected ids and textures. Ownership shapes the order of calls: a list is told
 * to delete only objects made with new, and a unique_ptr that guards the same object must let go
 * of it. Instance defaults, camera defaults and the pulsing emissive colour are checked here too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine3d/Camera.h"
#include "engine3d/Mesh.h"
#include "engine3d/MeshInst.h"
#include "engine3d/MeshList.h"
#include "foundation/io/FileStream.h"
#include "support/RecordBytes.h"
#include "support/TempWorkDir.h"

namespace {

// The base fixture supplies m_dir, the directory handed to ReadFromBytes.
class MeshListTest : public WorkDirTest {};

// A one-triangle mesh record with the given id and texture id.
std::string MeshRecord(int32_t nID, int32_t nTexture) {
  // The seven header words are version, face count, id, vertex count, normal count, frame count
  // and value, then comes the flag byte. The frame follows with its own version 2, then one face
  // of three vertex/normal/texture-coordinate triples, and last the texture-coordinate count and
  // texture id.
  return Ints({1, 1, nID, 3, 1, 1, 0}) + std::string(1, '\1') + Ints({2, 1, 3}) +
         Floats({0, 1, 0}) + Floats({0, 0, 0, 1, 0, 0, 0, 0, 1}) +
         Ints({3, 0, 0, 0, 1, 0, 1, 2, 0, 2}) + Ints({3, nTexture}) + Floats({0, 0, 1, 0, 0, 1});
}

std::unique_ptr<CMesh> MeshWithID(int32_t nID, int32_t nTexture = -1) {
  auto p = std::make_unique<CMesh>();
  p->SetMeshID(nID);
  // The material has to exist first, because SetMaterialTextureID does nothing for an index
  // without one.
  p->m_aMaterials.emplace_back();
  p->SetMaterialTextureID(nTexture, 0);
  return p;
}

// Counts its deletions.
class CountedInst : public CMeshInst {
 public:
  explicit CountedInst(int* pDeleted) : m_pDeleted(pDeleted) {}
  // The counter is written during destruction, so it must outlive the instance.
  ~CountedInst() override { ++*m_pDeleted; }
  int* m_pDeleted;
};

}  // namespace

TEST_F(MeshListTest, FindAndRemoveMeshes) {
  CMeshList list;
  auto a = MeshWithID(4), b = MeshWithID(4), c = MeshWithID(7);
  // The list becomes a, b, c, a: one pointer held twice, and two different meshes sharing id 4.
  // This separates removal by pointer from removal by id.
  list.Append(a.get());
  list.Append(b.get());
  list.Append(c.get());
  list.Append(a.get());
  EXPECT_EQ(list.FindByID(4), a.get()) << "the first appended";
  EXPECT_EQ(list.FindByID(5), nullptr);
  EXPECT_FALSE(list.Remove(5, false));
  EXPECT_EQ(list.m_lstMeshes.size(), 4u);
  // Remove picks the first mesh with the id and drops each node holding that pointer. Mesh b has
  // id 4 as well but stays.
  EXPECT_TRUE(list.Remove(4, false));
  EXPECT_EQ(list.m_lstMeshes, (std::list<CMesh*>{b.get(), c.get()})) << "both nodes of the mesh";
  EXPECT_EQ(list.FindByID(4), b.get());
  EXPECT_TRUE(list.Remove(7, true));
  // The unique_ptr must give up its pointer, or it would delete the mesh a second time at the end
  // of the test.
  c.release();  // deleted by the list
  list.Append(b.get());
  list.Clear(true);  // held twice, deleted once
  b.release();
  EXPECT_TRUE(list.m_lstMeshes.empty());
}

TEST_F(MeshListTest, ReadStreams) {
  {
    // Version 1: one mesh whose record starts with the list's own word; id and texture become 0.
    CMeshList list;
    uint32_t remaining = 1;
    EXPECT_TRUE(ReadFromBytes(
        m_dir, MeshRecord(9, 33) + "x", [&](CFileStream& fs) { return list.Read(fs); },
        &remaining));
    // The trailing "x" is the byte left over, so the read stops exactly at the end of the mesh
    // record.
    EXPECT_EQ(remaining, 1u);
    ASSERT_EQ(list.m_lstMeshes.size(), 1u);
    CMesh* p = list.m_lstMeshes.front();
    EXPECT_EQ(p->m_nMeshID, 0);
    EXPECT_EQ(p->GetMaterialTextureID(0), 0);
    EXPECT_EQ(p->m_nFaceCount, 1);
    list.Clear(true);
  }
  {
    CMeshList list;
    auto kept = MeshWithID(1);
    list.Append(kept.get());
    EXPECT_TRUE(ReadFromBytes(
        m_dir, Ints({20001, 3}) + MeshRecord(10, 1) + MeshRecord(11, 2) + MeshRecord(12, 3),
        [&](CFileStream& fs) { return list.Read(fs); }));
    ASSERT_EQ(list.m_lstMeshes.size(), 4u) << "appended to what the list held";
    std::vector<int32_t> ids;
    for (CMesh* p : list.m_lstMeshes) ids.push_back(p->m_nMeshID);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 10, 11, 12}));
    EXPECT_EQ(list.FindByID(12)->GetMaterialTextureID(0), 3);
    // The unique_ptr still owns this mesh, so it leaves the list undeleted before Clear(true)
    // deletes the three that Read created.
    list.Remove(1, false);
    list.Clear(true);
  }
  // After the word 20001 comes a mesh count and then that many mesh records. The damaged second
  // mesh is a header cut short after version 1 and face count -1.
  struct {
    std::string bytes;
    bool ok;
    const char* what;
  } const kCases[] = {
      {Ints({20001, 0}), true, "no meshes"},
      {Ints({20001, -2}), true, "a negative count reads nothing"},
      {Ints({2}) + MeshRecord(1, 1), false, "unknown version"},
      {Ints({20001, 2}) + MeshRecord(1, 1), false, "a mesh missing"},
      {Ints({20001, 1000000}) + MeshRecord(1, 1), false, "a count beyond the file"},
      {Ints({20001, 2}) + MeshRecord(1, 1) + Ints({1, -1}), false, "a damaged second mesh"},
      {Ints({1, 5}), false, "a cut single mesh"},
      {"", false, "nothing"},
  };
  for (const auto& c : kCases) {
    CMeshList list;
    EXPECT_EQ(ReadFromBytes(m_dir, c.bytes, [&](CFileStream& fs) { return list.Read(fs); }), c.ok)
        << c.what;
    // A failed read also discards the meshes it had already read, such as the good first one when
    // the second is missing or damaged.
    EXPECT_TRUE(list.m_lstMeshes.empty()) << c.what;
  }
}

TEST_F(MeshListTest, InstanceDefaultsAndPulse) {
  const CMeshInst inst;
  EXPECT_EQ(inst.m_nOrderKey, 0);
  EXPECT_EQ(inst.m_fFrameBlend, 1.0f);
  EXPECT_EQ(inst.m_fScale, 1.0f);
  EXPECT_EQ(inst.m_qOrientation.w, 1.0f);
  EXPECT_EQ(inst.m_qOrientation2.w, 1.0f);
  EXPECT_TRUE(inst.m_bVisible);
  EXPECT_FALSE(inst.m_bStatic);
  EXPECT_FALSE(inst.m_bPickable);
  EXPECT_TRUE(inst.m_bPulseRising);
  EXPECT_EQ(inst.m_pMesh, nullptr);
  EXPECT_EQ(inst.m_Material.m_nTextureID, -1);
  EXPECT_EQ(inst.m_dwPickCategories, 0u);

  const CCamera cam;
  // The vectors are compared through operator!=, so EXPECT_FALSE here means that they are equal.
  EXPECT_FALSE(cam.m_vEye != CVector3f(0, 40, 40));
  EXPECT_FALSE(cam.m_vUp != CVector3f(0, 1, -1));
  EXPECT_FALSE(cam.m_vPrevEye != cam.m_vEye);
  EXPECT_FALSE(cam.m_vPrevUp != cam.m_vUp);
  EXPECT_FALSE(cam.m_vPrevTarget != CVector3f());

  CMeshInst pulse;
  pulse.m_bPulsing = true;
  pulse.UpdatePulse();
  // Alpha was already 1: it passes 1 and turns the direction at the last component.
  EXPECT_FLOAT_EQ(pulse.m_Material.m_Emissive.r, 0.1f);
  EXPECT_FLOAT_EQ(pulse.m_Material.m_Emissive.g, 0.1f);
  EXPECT_FLOAT_EQ(pulse.m_Material.m_Emissive.b, 0.1f);
  EXPECT_EQ(pulse.m_Material.m_Emissive.a, 1.0f);
  EXPECT_FALSE(pulse.m_bPulseRising);
  pulse.UpdatePulse();
  // Now falling, red goes from 0.1 back to about 0 without passing it, so the direction stays as
  // it is.
  EXPECT_NEAR(pulse.m_Material.m_Emissive.r, 0.0f, 1e-7f);
  EXPECT_FLOAT_EQ(pulse.m_Material.m_Emissive.a, 0.9f);
  EXPECT_FALSE(pulse.m_bPulseRising);
  // A turn at the first component moves the others the new way in the same step.
  pulse.m_Material.m_Emissive.Set(0.05f, 0.5f, 0.5f, 0.5f);
  pulse.UpdatePulse();
  // Red would reach -0.05, so it is held at 0 and the direction turns to rising. Green and alpha
  // come later in the step and already go up, from 0.5 to 0.6.
  EXPECT_EQ(pulse.m_Material.m_Emissive.r, 0.0f);
  EXPECT_TRUE(pulse.m_bPulseRising);
  EXPECT_FLOAT_EQ(pulse.m_Material.m_Emissive.g, 0.6f);
  EXPECT_FLOAT_EQ(pulse.m_Material.m_Emissive.a, 0.6f);
}

TEST_F(MeshListTest, InstanceOrderAndSort) {
  auto m5 = MeshWithID(1, 5), m9 = MeshWithID(2, 9), m4 = MeshWithID(3, 4);
  CMeshInst a, b, c;
  a.m_nOrderKey = 2;
  a.m_pMesh = m5.get();
  b.m_nOrderKey = 1;
  b.m_pMesh = m9.get();
  c.m_nOrderKey = 1;
  c.m_pMesh = m4.get();
  a.m_nID = 1;
  b.m_nID = 2;
  c.m_nID = 3;
  // The order key outranks the texture: a has key 2 and texture 5, b has key 1 and texture 9, and
  // a still comes after b.
  EXPECT_TRUE(a.IsAfter(b));
  EXPECT_FALSE(b.IsAfter(a));
  EXPECT_TRUE(b.IsAfter(c)) << "equal keys: the texture decides";
  EXPECT_FALSE(a.IsAfter(a));
  CMeshInstList list;
  list.Append(&a);
  list.Append(&b);
  list.Append(&c);
  list.Sort();
  EXPECT_EQ(list.m_lstInsts, (std::list<CMeshInst*>{&c, &b, &a}));

  // Equal keys and textures: by id; a mesh without material counts as untextured.
  CMeshInst d, e, f, g;
  d.m_pMesh = e.m_pMesh = m5.get();
  d.m_nID = 20;
  e.m_nID = 10;
  EXPECT_TRUE(d.IsAfter(e));
  CMesh bare;
  f.m_pMesh = &bare;
  f.m_nID = 99;
  g.m_nID = 98;  // no mesh at all
  CMeshInstList more;
  more.Append(&d);
  more.Append(&f);
  more.Append(&e);
  more.Append(&g);
  more.Sort();
  // Without a texture, g and f rank as -1 and precede texture 5. Their ids 98 and 99 then order
  // them, as 10 and 20 order e and d.
  EXPECT_EQ(more.m_lstInsts, (std::list<CMeshInst*>{&g, &f, &e, &d}));

  // Stable: the same instance twice keeps its two places in order with its equals.
  CMeshInst h = e;
  // The copy h matches e in key, texture and id, so only the order of appending can separate them.
  CMeshInstList dup;
  dup.Append(&e);
  dup.Append(&h);
  dup.Append(&e);
  dup.Sort();
  EXPECT_EQ(dup.m_lstInsts, (std::list<CMeshInst*>{&e, &h, &e}));
}

TEST_F(MeshListTest, InstanceListsFindRemoveAppend) {
  int deleted = 0;
  auto* p1 = new CountedInst(&deleted);
  auto* p2 = new CountedInst(&deleted);
  p1->m_nID = 5;
  p2->m_nID = 5;
  CMeshInstList list;
  list.Append(p1);
  list.Append(p2);
  list.Append(p1);
  EXPECT_EQ(list.FindByID(5), p1);
  EXPECT_EQ(list.FindByID(6), nullptr);
  EXPECT_FALSE(list.Remove(6, true));
  // Both nodes of p1 go but the object is deleted once. A second delete would run the destructor
  // on freed memory.
  EXPECT_TRUE(list.Remove(5, true));
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(list.m_lstInsts, (std::list<CMeshInst*>{p2}));

  CMeshInst x, y;
  CMeshInstList other;
  other.Append(&x);
  other.Append(&y);
  list.AppendAll(other);
  EXPECT_EQ(list.m_lstInsts, (std::list<CMeshInst*>{p2, &x, &y}));
  EXPECT_EQ(other.m_lstInsts.size(), 2u) << "a copy was handed over";
  // This removal must match p2 alone, because x and y live on the stack and may not be deleted.
  EXPECT_TRUE(list.Remove(5, true));
  EXPECT_EQ(deleted, 2);
}
