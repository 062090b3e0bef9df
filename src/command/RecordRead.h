// Checked reading of the small sub-records that battle records embed. Every reader of these
// records must stay inside the file whatever the bytes say: each helper reports a short or
// unknown sub-record instead of leaving the stream somewhere in the middle of it.
#pragma once

#include <cstdint>

class CFileStream;
class COrientation;

// The heading record: version 1 (a 16-direction index) or 2 (a float heading), 8 bytes. False
// for another version, a heading no writer stores (COrientation::IsReadableHeading) or a record
// cut short; the heading is then unchanged.
bool CMD_ReadOrientation(CFileStream& fs, COrientation& heading);

// Whether nCount elements of at least nMinBytes each can still follow in the stream.
bool CMD_CountFits(CFileStream& fs, int32_t nCount, uint32_t nMinBytes);
