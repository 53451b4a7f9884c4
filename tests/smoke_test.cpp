/*
 * Checks that toolkit::MakeAttr packs foreground 8 on background 7 as 7 * 16 + 8 = 120.
 */
#include <gtest/gtest.h>

#include "toolkit/toolkit.h"

TEST(Toolkit, MakeAttrOfDarkGreyOnLightGrey) { EXPECT_EQ(toolkit::MakeAttr(8, 7), 120); }
