// A deterministic GPS track in GPX form, the shape of the files people record with a watch or a
// phone: one track, one segment, and a long run of points with an elevation and a time each.
#pragma once

#include <cstddef>
#include <string>

namespace quorin {

// A track of `points` trkpt elements (about 134 bytes each, LF line ends, two-space indentation);
// 700 000 points make about 94 MB. The same count always gives the same text.
std::string GenerateGpxTrack(std::size_t points);

}  // namespace quorin
