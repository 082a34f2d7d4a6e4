/*
 * Zero-fills the whole allocated block, then records the declared size, which may be smaller.
 */
#include "src/plugin/request_record.h"

#include "src/plugin/message_record.h"

namespace pt::plugin {

tRequestRecord::tRequestRecord(std::size_t allocated, std::uint32_t declared_size) : bytes_(allocated, 0) {
    InitRecord(View(), declared_size);
}

}  // namespace pt::plugin
