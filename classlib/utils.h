// The empty root of the library's controls and managed objects.
#pragma once

class CUtils {
 public:
  CUtils() {}
  virtual ~CUtils() {}
};
