// The probability estimation states of the MQ coder (T.88 Table E.1),
// expanded to one entry per row and MPS sense, so that every transition is
// a move to another entry. The encoder holds a context as the entry it is
// at; the decoder copies the table into its own compact entries
// (JB2MQDecoderState), where a context is an entry number.
#pragma once

#include <cstdint>

namespace ZAV {

struct JB2MQState {
    uint32_t qeShifted;  // Qe << 16, for the decoder's entries: it holds A and C MSB-aligned
    uint16_t qe;
    uint8_t mps;
    const JB2MQState* nextMps;
    const JB2MQState* nextLps;  // with the MPS sense switched where the row says so
};

// Rows of the estimation table, two entries per row (MPS 0, then MPS 1).
constexpr uint32_t kMQStateRows = 47;
constexpr uint32_t kMQStateEntries = 2 * kMQStateRows;

// Fills a table of kMQStateEntries entries.
void JB2MQStatesBuild(JB2MQState* table);

}  // namespace ZAV
