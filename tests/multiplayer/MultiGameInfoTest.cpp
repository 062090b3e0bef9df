/*
 * CopyFrom must leave the last unit of each destination text alone, so that a source without
 * terminators still yields a text that ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "multiplayer/MultiGameInfo.h"

TEST(MultiGameInfoTest, CopyFromKeepsTheLastUnitOfEachField) {
  CMultiConnectGameInfo from;
  // Fill every unit, terminators included, as a hostile sender could.
  for (auto& c : from.m_szPlayerName) c = u'N';
  for (auto& c : from.m_szHostIP) c = u'1';
  for (auto& c : from.m_szPort) c = u'9';
  CMultiConnectGameInfo to;
  to.CopyFrom(from);
  // The eleventh unit of the new object is still zero and ends the string after ten.
  EXPECT_EQ(std::u16string(to.m_szPlayerName), std::u16string(10, u'N'));
  EXPECT_EQ(std::u16string(to.m_szHostIP), std::u16string(20, u'1'));
  EXPECT_EQ(std::u16string(to.m_szPort), std::u16string(9, u'9'));

  CMultiCreateGameInfo a, b;
  WideStrNCopy(a.m_szPlayerName, u"Ten_chars!", 10);
  WideStrNCopy(a.m_szPort, u"80", 9);
  // Old x units would show behind 80 if the copy did not end it.
  for (auto& c : b.m_szPort) c = u'x';
  b.m_szPort[9] = 0;
  b.CopyFrom(a);
  EXPECT_EQ(std::u16string(b.m_szPlayerName), u"Ten_chars!");
  EXPECT_EQ(std::u16string(b.m_szPort), u"80") << "shorter texts are padded with zeros";
}
