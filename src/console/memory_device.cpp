#include "console/memory_device.hpp"

#include <algorithm>
#include <cstring>

namespace acrewise::console {

std::size_t MemoryDevice::read(char* buffer, std::size_t size) {
  ++read_calls_;
  if (record_reads_) read_marks_.push_back({input_at_, output_.size()});
  const std::size_t count = std::min({size, read_size_, input_.size() - input_at_});
  std::memcpy(buffer, input_.data() + input_at_, count);
  input_at_ += count;
  return count;
}

bool MemoryDevice::write(const char* data, std::size_t size) {
  ++write_calls_;
  if (written_ + size > fail_after_) return false;
  written_ += size;
  if (keep_output_) output_.append(data, size);
  return true;
}

}  // namespace acrewise::console
