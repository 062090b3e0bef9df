#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ByteOrder.h"

// Fields come out of known bytes low byte first, the top bit set anywhere (no sign spreading
// from the high byte), and go back to the same bytes through the pointer and the append forms.
TEST(ByteOrderTest, FieldsReadAndWriteLowByteFirst) {
  struct Case {
    uint8_t bytes[4];
    uint16_t v16;
    uint32_t v32;
  };
  const Case cases[] = {
      {{0x78, 0x56, 0x34, 0x12}, 0x5678, 0x12345678u},
      {{0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFF, 0xFFFFFFFFu},
      {{0x00, 0x80, 0x00, 0x80}, 0x8000, 0x80008000u},
      {{0x01, 0x00, 0x00, 0x00}, 0x0001, 0x00000001u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v32);
    EXPECT_EQ(plat::ReadLE16(c.bytes), c.v16);
    EXPECT_EQ(plat::ReadLE32(c.bytes), c.v32);

    uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    plat::WriteLE16(out, c.v16);
    EXPECT_EQ(out[0], c.bytes[0]);
    EXPECT_EQ(out[1], c.bytes[1]);
    EXPECT_EQ(out[2], 0xAA) << "a 16-bit write stays in its two bytes";
    plat::WriteLE32(out, c.v32);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), std::vector<uint8_t>(c.bytes, c.bytes + 4));

    std::vector<uint8_t> vec{0x42};
    plat::AppendLE32(vec, c.v32);
    plat::AppendLE16(vec, c.v16);
    EXPECT_EQ(vec, (std::vector<uint8_t>{0x42, c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3],
                                         c.bytes[0], c.bytes[1]}));
    std::string str;
    plat::AppendLE32(str, c.v32);
    EXPECT_EQ(str, std::string(reinterpret_cast<const char*>(c.bytes), 4));
  }
}
