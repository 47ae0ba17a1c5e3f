#pragma once

namespace quorin {

// Fills an 8-bit buffer of maxLength bytes with the detect string as UTF-8: at most maxLength bytes,
// NUL included (a cut may fall inside a multi-byte sequence); nothing when maxLength is below 1.
void CopyDetectString(char* buffer, int maxLength);

}  // namespace quorin
