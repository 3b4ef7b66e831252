// A batch of profile writes to one settings file that reaches the file as one replacement. Every
// write is one: a single WritePrivateProfileString is a batch of one write.
//
// While a batch is open the file stays locked against every other writer, in any process; reads
// and writes of that file in this process go to the batch's copy of the file as it was on disk
// when the batch began, with the batch's writes in it. Ending the batch writes that copy in one
// atomic replacement (or drops it), so a crash, a kill or a failed write leaves the file as it
// was before the batch or with every write of it, never a part.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kernel/profile_document.h"
#include "kernel/profile_file.h"

namespace win16::profile {

class ProfileBatch {
 public:
  // Locks the file at `path` and reads it; nothing when it cannot be locked or read.
  static std::unique_ptr<ProfileBatch> begin(const std::string& path);

  const std::string& path() const { return path_; }
  ProfileDocument& document() { return document_; }

  // Writes the batch's copy over the file; false, with the file as it was, when that fails.
  bool commit();

 private:
  ProfileBatch(std::string path, LockedProfileFile file, std::string bytes);

  std::string path_;
  LockedProfileFile file_;
  std::string before_;
  ProfileDocument document_;
};

}  // namespace win16::profile
