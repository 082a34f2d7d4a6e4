// A host reply at the edge of its record's room: after the exchange answered a request, its
// texts are filled to the last character the field holds, and its lengths and counts name
// all the room the record (or the capacity the module gave) allows, for the request and for
// the tariff record inside HR_TARIFF_REQUEST alike. The record layouts of the workbench's
// protocol table say which fields are texts, lengths and counts.
#pragma once

#include <cstdint>
#include <vector>

namespace pt::host::testing {

// The request's record as the module sent it, taken before the exchange answers: the
// capacities the module gave are read from it.
std::vector<std::uint8_t> RecordAsSent(void* record);

// Rewrites the answered record in place; never writes outside Size, or outside the room the
// module named for a block beyond Size (HR_CALL_GET_INFO). False when the request has no
// reply field to push.
bool PushReplyToTheEdge(std::int32_t code, void* record, const std::vector<std::uint8_t>& as_sent);

}  // namespace pt::host::testing
