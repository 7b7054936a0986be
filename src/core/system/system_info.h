// The machine in words, for the log's header, the first-run options and the options screen.
#pragma once

#include <string>

namespace kv {

class SystemInfo {
 public:
  SystemInfo();

  const std::string& GetProcessorModel() const { return model_; }
  // The vendor and the nominal speed, such as "AMD 1.4 GHz".
  const std::string& GetSystemInfoCpuName() const { return label_; }
  int GetSystemInfoCpuMhz() const { return mhz_; }  // 0 when it cannot be measured.
  int GetSystemInfoCpuFamily() const { return family_; }
  bool GetSystemInfoHasMmx() const { return hasMmx_; }
  bool IsDualProcessor() const { return isDual_; }
  int GetSystemInfoMemoryMb() const { return memoryMb_; }
  const std::string& GetSystemName() const { return systemName_; }

 private:
  std::string model_;
  std::string label_;
  std::string systemName_;
  int mhz_ = 0;
  int family_ = 0;
  int memoryMb_ = 0;
  bool hasMmx_ = false;
  bool isDual_ = false;
};

}  // namespace kv
