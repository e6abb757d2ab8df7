// The payload's index: the state table's saved entries by address, with their places in the payload, built once.
#include "runtime/snapshot/payload.h"

#include <algorithm>
#include <vector>

#include "runtime/snapshot/state_table.h"

namespace {

std::vector<PayloadSpan> saved_spans(void) {
    std::vector<PayloadSpan> spans;
    size_t offset = 0;
    for (size_t i = 0; i < STATE_TABLE_SIZE; i++) {
        const StateEntry &e = STATE_TABLE[i];
        if (e.kind == STATE_SAVED)
            spans.push_back({static_cast<const uint8_t *>(e.address), e.size, offset});
        offset += state_saved_bytes(e);
    }
    std::sort(spans.begin(), spans.end(), [](const PayloadSpan &x, const PayloadSpan &y) { return x.start < y.start; });
    return spans;
}

} // namespace

const PayloadIndex &payload_index(void) {
    static const std::vector<PayloadSpan> spans = saved_spans();
    static const PayloadIndex index = {spans.data(), spans.size()};
    return index;
}
