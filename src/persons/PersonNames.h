// The name-list choice by region, shared by the name generator and its tests.
#pragma once

// The name-list file of a region (0..53; "" for any other, which no list serves), with whether
// the Roman composition applies and the name culture code (-1 for lists without a culture of
// their own). Regions split between two lists draw once on random stream 0.
const char* RegionToNameList(int nRegion, bool& bRoman, int& nCode);
