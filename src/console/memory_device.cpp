/*
 * Serves reads from a cursor over the scripted input and counts written bytes, testing the fault
 * limits before any byte moves.
 */
#include "console/memory_device.hpp"

#include <algorithm>
#include <cstring>

namespace acrewise::console {

DeviceRead MemoryDevice::read(char* buffer, std::size_t size) {
  ++read_calls_;
  if (record_reads_) read_marks_.push_back({input_at_, output_.size()});
  const std::size_t left = input_.size() - input_at_;
  if (input_at_ >= fail_reads_from_) {
    read_failed_ = true;
    return {DeviceReadStatus::Failed, 0};
  }
  // With 10 input bytes, the cursor at 4 and a fault at 6, a read of 8 gets 2.
  const std::size_t before_fault =
      fail_reads_from_ > input_at_ ? fail_reads_from_ - input_at_ : left;
  const std::size_t count = std::min({size, read_size_, left, before_fault});
  if (count == 0) return {DeviceReadStatus::EndOfInput, 0};
  std::memcpy(buffer, input_.data() + input_at_, count);
  input_at_ += count;
  return {DeviceReadStatus::Bytes, count};
}

bool MemoryDevice::write(const char* data, std::size_t size) {
  ++write_calls_;
  // A write that would cross the limit is refused whole; one ending exactly on it succeeds.
  if (written_ + size > fail_after_) {
    write_failed_ = true;
    return false;
  }
  written_ += size;
  if (keep_output_) output_.append(data, size);
  return true;
}

}  // namespace acrewise::console
