// Cursor objects and the cursor stack.
#include <gtest/gtest.h>

#include "engine2d/render/Cursor.h"
#include "platform/Cursor.h"

namespace {

// Checks that a cursor object stores its handle, flags and name and copies all three on
// assignment, that the stack puts the latest cursor first, and that system cursors are found by
// number. Handles are made from small integers and compared only as values. Cursors belong to
// their creator until RemoveAll is told to delete them.
plat::HCURSOR Handle(uintptr_t n) { return reinterpret_cast<plat::HCURSOR>(n); }

TEST(CursorTest, NewCursorHoldsItsHandleWithoutNameOrFlags) {
  CCursor c(Handle(7));
  EXPECT_EQ(c.GetHandle(), Handle(7));
  EXPECT_EQ(c.GetFlags(), 0);
  EXPECT_STREQ(c.GetName(), "");
  EXPECT_FALSE(c.HasName());
  // A name may be a resource number packed into the pointer, which must not be read as text.
  c.SetName(plat::MAKEINTRESOURCEA(plat::IDC_WAIT));
  EXPECT_TRUE(c.HasName());
  EXPECT_TRUE(plat::IS_INTRESOURCE(c.GetName()));
  EXPECT_EQ(plat::RESOURCE_NUMBER(c.GetName()), plat::IDC_WAIT);
  const char* text = "Pointer";
  c.SetName(text);
  // Compares pointers, not letters, so the text has to outlive the cursor.
  EXPECT_EQ(c.GetName(), text) << "the caller's text is kept, not copied";
  EXPECT_FALSE(plat::IS_INTRESOURCE(c.GetName()));
}

TEST(CursorTest, AssignmentCopiesEverythingAndSelfAssignmentChangesNothing) {
  CCursor a(Handle(1)), b(Handle(2));
  b.SetFlags(0x1);
  b.SetName("Wait");
  a = b;
  EXPECT_EQ(a.GetHandle(), Handle(2));
  EXPECT_EQ(a.GetFlags(), 0x1);
  EXPECT_STREQ(a.GetName(), "Wait");
  CCursor& self = a;
  a = self;
  EXPECT_EQ(a.GetHandle(), Handle(2));
  EXPECT_EQ(a.GetFlags(), 0x1);
  EXPECT_STREQ(a.GetName(), "Wait");
}

TEST(CursorTest, StackKeepsTheMostRecentFirstAndIgnoresNull) {
  // These are local objects, so the stack must be emptied without deleting them.
  CCursor a(Handle(1)), b(Handle(2));
  CCursorStack stack;
  EXPECT_TRUE(stack.IsEmpty());
  stack.Push(&a);
  stack.Push(&b);
  // A null cursor adds no entry: the size stays 2.
  stack.Push(nullptr);
  ASSERT_EQ(stack.m_lstCursors.size(), 2u);
  EXPECT_EQ(stack.m_lstCursors.front(), &b);
  EXPECT_EQ(stack.m_lstCursors.back(), &a);
  EXPECT_FALSE(stack.IsEmpty());
  // Without deleting, the objects outlive the stack's entries.
  stack.RemoveAll(false);
  EXPECT_TRUE(stack.IsEmpty());
  EXPECT_EQ(a.GetHandle(), Handle(1));
  EXPECT_EQ(b.GetHandle(), Handle(2));
}

TEST(CursorTest, RemoveAllWithDeleteFreesTheCursors) {
  // The sanitizer build reports a leak here if the objects are not freed.
  CCursorStack stack;
  stack.Push(new CCursor(Handle(1)));
  stack.Push(new CCursor(Handle(2)));
  stack.RemoveAll(true);
  EXPECT_TRUE(stack.IsEmpty());
}

TEST(CursorTest, ResourceCursorsAreTheSystemsNumberedOnes) {
  EXPECT_EQ(plat::LoadCursor(nullptr, plat::MAKEINTRESOURCEA(plat::IDC_CROSS)),
            plat::LoadSystemCursor(plat::IDC_CROSS));
  // An unknown number, a text name and a null name each give a null handle.
  EXPECT_EQ(plat::LoadCursor(nullptr, plat::MAKEINTRESOURCEA(12345)), nullptr);
  EXPECT_EQ(plat::LoadCursor(nullptr, "SWORD"), nullptr);
  EXPECT_EQ(plat::LoadCursor(nullptr, nullptr), nullptr);
}

}  // namespace
