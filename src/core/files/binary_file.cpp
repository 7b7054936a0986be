/*
 * Opens one file at a time and remembers its path, so that its size can still be read after
 * closing.
 */
#include "core/files/binary_file.h"

namespace kv {

bool BinaryFile::OpenBinaryFile(std::string_view path, FileMode mode) {
  if (file_.IsOpen() || path.empty()) return false;
  path_ = path;
  file_ = FileHandle(path, mode);
  return file_.IsOpen();
}

std::int64_t BinaryFile::GetBinaryFileSize() const {
  return file_.IsOpen() ? file_.Length() : FileHandle(path_, FileMode::kRead).Length();
}

}  // namespace kv
