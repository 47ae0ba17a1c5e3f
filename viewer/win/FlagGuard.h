// Sets a flag for the lifetime of the guard, clearing it also when an exception passes; used for
// FIgnoreTreeSelChange around selection changes made by code.
#pragma once

namespace quorin {

class FlagGuard {
 public:
  explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagGuard() { flag_ = false; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace quorin
