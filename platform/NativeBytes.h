#pragma once
// A path as bytes, as archives and byte-wise keys hold names: its own bytes
// on POSIX, UTF-8 on Windows; and back.

#include "platform/NativePath.h"

#include <string>

std::string nativeBytes(const PathString& path);
PathString fromNativeBytes(const std::string& bytes);
